// Every text gets one end of speech, or is named cut, whatever PAUSE,
// RESUME, DISCARDSPEECH and the end of input do around it, over the engine
// process on both models. The engine's race windows (race_windows.h) are
// widened so that a PAUSE lands within the step that speaks, and a
// threaded channel wakes late to a RESUME: the server loop, at the end of
// input, looks at the channel before the channel ships what the PAUSE held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listening_client.h"
#include "speech_ledger.h"

using namespace std::chrono_literals;

namespace speech_ends_test {

// One sentence: the front end makes it in one step, the synthesizer in one.
std::string OneSentence(const aChannelKind &kind) {
  const std::string text = kind.text;
  return text.substr(0, text.find('.'));
}

std::string Unwrapped(std::string errors) {
  for (char &character : errors)
    if (character == '\n')
      character = ' ';
  return errors;
}

class EngineSpeechEndsTest : public aKindOnModelTest {};

// A PAUSE within the step, a RESUME, and the end of input at once: the text
// ends once, spoken as without the pause (channel 2's text).
TEST_P(EngineSpeechEndsTest, AResumeRightBeforeTheEndOfInputLosesNothing) {
  aListeningClient client({{"TTS_WIDEN_AUDIO_MS", "50"}, {"TTS_WIDEN_WAKE_MS", "300"}});
  ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())}, {2, OpenKind(kind(), 2, model())}})) << at();
  const std::string text = OneSentence(kind());
  client.send(TextPackage(2, text, 200));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(200); })) << at();
  client.send(TextPackage(1, text, 100));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.sampleBytes(100) != 0; })) << at();
  client.send(CommandPackage(1, pauseCommandId, 9));
  // The step ends meanwhile, the rest of its speech held for the RESUME.
  client.listen(200ms);
  const size_t beforeResume = client.record.sampleBytes(100);
  client.send(CommandPackage(1, resumeCommandId, 10));
  const aTTSRunResult result = client.engine().finish(true, 60s);
  client.record.heard(client.engine().takeWholePackages());
  EXPECT_EQ(client.record.endsByText[100], 1u)
      << at() << ": " << client.record.sampleBytes(100) << " of " << client.record.sampleBytes(200)
      << " bytes, " << beforeResume << " before the RESUME\n"
      << result.errors;
  EXPECT_TRUE(client.record.samplesByText[100] == client.record.samplesByText[200])
      << at() << ": " << client.record.sampleBytes(100) << " bytes, without the pause "
      << client.record.sampleBytes(200);
  EXPECT_EQ(result.exitCode, 0) << at() << '\n' << result.errors;
}

// What a client sends after its text: a command after some milliseconds.
struct aTimedCommand {
  enum aKind { pause, resume, discard, discardText, text } kind;
  int afterMs;
};

const char *CommandName(aTimedCommand::aKind kind) {
  static const char *const names[] = {"PAUSE", "RESUME", "DISCARDSPEECH", "DISCARDSPEECH (text)", "TEXT"};
  return names[kind];
}

// One to three commands, PAUSE and RESUME drawn most often, each 0 to 60 ms
// after the one before (the first after the text's first audio).
std::vector<aTimedCommand> DrawCommands(std::mt19937 &random) {
  std::discrete_distribution<int> kinds({3, 3, 1, 1, 1});
  std::vector<aTimedCommand> commands;
  const int count = std::uniform_int_distribution<int>(1, 3)(random);
  for (int i = 0; i < count; ++i)
    commands.push_back({static_cast<aTimedCommand::aKind>(kinds(random)),
                        std::uniform_int_distribution<int>(0, 60)(random)});
  return commands;
}

std::string Describe(const std::vector<aTimedCommand> &commands, int endAfterMs) {
  std::string line = "TEXT, its first audio";
  for (const aTimedCommand &command : commands)
    line += ", " + std::to_string(command.afterMs) + " ms, " + CommandName(command.kind);
  return line + ", " + std::to_string(endAfterMs) + " ms, end of input";
}

// Drawn sequences: a text, then PAUSE, RESUME, DISCARDSPEECH (numeric or
// text form) and further texts, each some milliseconds after the one
// before, then the end of input. A text that has not ended by then must be
// one a paused channel holds, named by 46708 (or, never taken, counted by
// 46705). TTS_SPEECH_ENDS_CASES sets how many sequences are drawn.
TEST_P(EngineSpeechEndsTest, EveryTextEndsOnceOrIsNamedCut) {
  const char *asked = std::getenv("TTS_SPEECH_ENDS_CASES");
  const int cases = asked != nullptr ? std::atoi(asked) : 16;
  // The draws that end paused, and those that resume a pause.
  int endedPaused = 0, resumedPause = 0;
  std::mt19937 random(146u * 4 + model() * 2 + (kind().languageCode == 9 ? 1 : 0));
  const std::string text = OneSentence(kind());
  for (int round = 0; round < cases; ++round) {
    const std::vector<aTimedCommand> commands = DrawCommands(random);
    const int endAfterMs = std::uniform_int_distribution<int>(0, 60)(random);
    const std::string what = at() + ": " + Describe(commands, endAfterMs);
    aListeningClient client({{"TTS_WIDEN_AUDIO_MS", "40"}, {"TTS_WIDEN_WAKE_MS", "80"}});
    aSpeechLedger ledger;
    ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())}})) << what;
    const auto hear = [&] {
      for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages())) {
        ledger.heard(package);
        client.record.heard(package);
      }
    };
    // Waits while taking the engine's output, so that it never waits for us.
    const auto wait = [&](std::chrono::milliseconds time) {
      for (const auto until = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < until;)
        client.engine().collectFor(2ms);
      hear();
    };
    const auto send = [&](const aPackageBytes &bytes, std::chrono::milliseconds after) {
      wait(after);
      client.send(bytes);
    };
    uint16_t nextText = 100, nextCommand = 10;
    bool paused = false, resumed = false;
    ledger.sent(1, nextText);
    client.send(TextPackage(1, text, nextText++));
    // The audio comes as the step makes it: the first commands meet the step.
    for (const auto until = std::chrono::steady_clock::now() + 30s;
         client.record.sampleBytes(100) == 0 && std::chrono::steady_clock::now() < until;)
      wait(1ms);
    ASSERT_NE(client.record.sampleBytes(100), 0u) << what << ": no audio in 30 s";
    for (const aTimedCommand &command : commands) {
      const std::chrono::milliseconds after(command.afterMs);
      switch (command.kind) {
      case aTimedCommand::pause:
        ledger.paused(1);
        paused = true;
        send(CommandPackage(1, pauseCommandId, nextCommand++), after);
        break;
      case aTimedCommand::resume:
        ledger.resumed(1);
        resumed = resumed || paused;
        paused = false;
        send(CommandPackage(1, resumeCommandId, nextCommand++), after);
        break;
      case aTimedCommand::discard:
        ledger.discarded(1);
        paused = false;
        send(CommandPackage(1, discardSpeechCommandId, nextCommand++), after);
        break;
      case aTimedCommand::discardText:
        ledger.discarded(1, true);
        paused = true;
        send(CommandStringPackage(1, "DISCARDSPEECH", nextCommand++), after);
        break;
      case aTimedCommand::text:
        ledger.sent(1, nextText);
        send(TextPackage(1, text, nextText++), after);
        break;
      }
    }
    wait(std::chrono::milliseconds(endAfterMs));
    const aTTSRunResult result = client.engine().finish(true, 60s);
    hear();
    const aSpeechRecord &record = client.record;
    for (const auto &fault : ledger.faults)
      ADD_FAILURE() << what << ": " << fault.what;
    const std::string errors = Unwrapped(result.errors);
    for (const auto &open : ledger.openTexts()) {
      const uint16_t id = static_cast<uint16_t>(std::stoi(open.what.substr(5)));
      const bool named = errors.find("[TTS46708]") != std::string::npos &&
                         errors.find("paused in the middle of " + open.what + ";") != std::string::npos;
      const bool counted = record.taken.count(id) == 0 && errors.find("[TTS46705]") != std::string::npos;
      EXPECT_TRUE(paused && (named || counted))
          << what << ": " << open.what << " has no end and is not named cut\n"
          << result.errors;
    }
    EXPECT_EQ(result.exitCode, 0) << what << '\n' << result.errors;
    endedPaused += paused ? 1 : 0;
    resumedPause += resumed ? 1 : 0;
  }
  EXPECT_GT(endedPaused, 0) << at() << ": no draw ends paused";
  EXPECT_GT(resumedPause, 0) << at() << ": no draw resumes a pause";
}

INSTANTIATE_TEST_SUITE_P(EnglishAndItalianOnBothModels, EngineSpeechEndsTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &italianKind)),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

} // namespace speech_ends_test
