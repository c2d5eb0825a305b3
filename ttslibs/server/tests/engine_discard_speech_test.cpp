// DISCARDSPEECH as clients send it around PAUSE, RESUME and texts on the
// English channel, in-line and threaded: each text gets one end of speech,
// naming it; nothing of a discarded text follows the discard's end; a
// discard with nothing to end names no text; and the text sent next is
// spoken whole and alone. The moments of the requests vary with a fixed
// seed; TTS_DISCARD_REPEAT runs every sequence more often. Skipped when the
// build made no voice data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "default_voice_client.h"
#include "speech_ledger.h"

using namespace std::chrono_literals;

namespace {

const std::string shortText = "Good morning to you all.";

// One request of a sequence, sent a random number of milliseconds (from
// the least to the most) after the one before, or in the same write.
struct aStep {
  enum aKind { longText, mediumText, text, pause, resume, discard, textDiscard, waitForEnds } kind;
  uint16_t textId = 0; // of a text
  unsigned least = 0, most = 0;
  bool sameWrite = false;
};

struct aSequence {
  const char *name;
  std::vector<aStep> steps;
  size_t endsNamingNoText = 0;
};

class aDiscardClient {
public:
  explicit aDiscardClient(uint8_t threadingModel) : engineField({"-dir", DefaultVoiceSetupFolder()}) {
    ledger.opening(1);
    engineField.send(EnglishOpenPackage(1, threadingModel));
  }

  // Whether channel 1 opened; waits for its answer.
  bool opened() {
    for (const auto deadline = std::chrono::steady_clock::now() + 120s;
         !openedField && std::chrono::steady_clock::now() < deadline;)
      listen(20ms);
    return openedField;
  }

  // Collects output for the time given.
  void listen(std::chrono::milliseconds time) {
    engineField.collectFor(time);
    for (const aDecodedPackage &package : DecodePackages(engineField.takeWholePackages())) {
      ledger.heard(package);
      openedField = openedField || (package.type() == channelOpenNotifyPacketType && package.openChannelId() == 1);
    }
  }
  // Waits until every text sent on channel 1 has ended; false in time.
  bool waitForEnds(std::chrono::seconds limit = 120s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ledger.allEnded(1)) {
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      listen(20ms);
    }
    return true;
  }

  // Runs the steps, text ids offset by base; false when some text did not
  // end in time.
  bool run(const std::vector<aStep> &steps, uint16_t base, std::mt19937 &random) {
    static const std::string longText = LongEnglishText();
    aPackageBytes write;
    for (const aStep &step : steps) {
      if (!step.sameWrite) {
        engineField.send(write);
        write.clear();
        const unsigned span = step.most - step.least + 1;
        listen(std::chrono::milliseconds(step.least + static_cast<unsigned>(random() % span)));
      }
      const uint16_t id = static_cast<uint16_t>(base + step.textId);
      switch (step.kind) {
      case aStep::longText:
      case aStep::mediumText:
      case aStep::text:
        ledger.sent(1, id);
        Append(write, TextPackage(1,
                                  step.kind == aStep::longText     ? longText
                                  : step.kind == aStep::mediumText ? longText.substr(0, 400)
                                                                   : shortText,
                                  id));
        break;
      case aStep::pause:
        ledger.paused(1);
        Append(write, CommandPackage(1, pauseCommandId));
        break;
      case aStep::resume:
        ledger.resumed(1);
        Append(write, CommandPackage(1, resumeCommandId));
        break;
      case aStep::discard:
        ledger.discarded(1);
        Append(write, CommandPackage(1, discardSpeechCommandId));
        break;
      case aStep::textDiscard:
        ledger.discarded(1, true);
        Append(write, CommandStringPackage(0, "channel 1 discardspeech"));
        break;
      case aStep::waitForEnds:
        if (!waitForEnds())
          return false;
        break;
      }
    }
    engineField.send(write);
    return waitForEnds();
  }

  aTTSRunResult finish() {
    engineField.send(CommandPackage(0, exitCommandId));
    return engineField.finish();
  }

  // Sends the text and waits for its first audio; false when none came in time.
  bool startSpeaking(const std::string &text, uint16_t id) {
    ledger.sent(1, id);
    engineField.send(TextPackage(1, text, id));
    for (const auto deadline = std::chrono::steady_clock::now() + 120s; ledger.audioByText[id] == 0;)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        listen(10ms);
    return true;
  }

  // The requests and an EXIT in one write, the input left open: what the
  // engine said until it ended.
  aTTSRunResult exitWith(aPackageBytes requests, bool numericExit) {
    Append(requests, numericExit ? CommandPackage(0, exitCommandId) : CommandStringPackage(0, "EXIT"));
    engineField.send(requests);
    const aTTSRunResult result = engineField.finish(false, 60s);
    for (const aDecodedPackage &package : DecodePackages(engineField.takeWholePackages())) {
      ledger.heard(package);
      if (package.type() != waveSyntPacketType)
        replies.push_back(package.referenceId());
    }
    return result;
  }

  aSpeechLedger ledger;
  // The reference ids of the packets other than audio, in the order read.
  std::vector<uint16_t> replies;

private:
  aTTSProcess engineField;
  bool openedField = false;
};

size_t Repeats() {
  const char *value = std::getenv("TTS_DISCARD_REPEAT");
  return value != nullptr && std::atoi(value) > 0 ? static_cast<size_t>(std::atoi(value)) : 1;
}

class EngineDiscardSpeechTest : public ::testing::TestWithParam<uint8_t> {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

TEST_P(EngineDiscardSpeechTest, EachTextEndsOnceAndNothingOfADiscardedTextFollows) {
  using S = aStep;
  // Text 11, short, comes last in every sequence, the channel running: it
  // must be spoken as it is when alone.
  const S last[] = {{S::resume, 0, 0, 20}, {S::waitForEnds}, {S::text, 11, 0, 20}};
  const aSequence sequences[] = {
      {"RESUME and DISCARDSPEECH in one write, 10 to 50 ms into a long text",
       {{S::longText, 10}, {S::resume, 0, 10, 50}, {S::discard, 0, 0, 0, true}}},
      {"DISCARDSPEECH, PAUSE, RESUME",
       {{S::longText, 10}, {S::discard, 0, 10, 50}, {S::pause, 0, 0, 20}, {S::resume, 0, 0, 20}}},
      {"text discardspeech, RESUME", {{S::longText, 10}, {S::textDiscard, 0, 10, 50}, {S::resume, 0, 0, 30}}},
      {"text discardspeech, the next text, RESUME",
       {{S::longText, 10}, {S::textDiscard, 0, 10, 50}, {S::text, 12, 0, 10}, {S::resume, 0, 0, 30}}},
      {"DISCARDSPEECH in the write of the text", {{S::longText, 10}, {S::discard, 0, 0, 0, true}}},
      {"text discardspeech in the write of the text",
       {{S::longText, 10}, {S::textDiscard, 0, 0, 0, true}, {S::resume, 0, 0, 20}}},
      {"PAUSE, then DISCARDSPEECH", {{S::longText, 10}, {S::pause, 0, 10, 50}, {S::discard, 0, 0, 30}}},
      {"DISCARDSPEECH after the text ended", {{S::text, 10}, {S::waitForEnds}, {S::discard, 0, 0, 20}}, 1},
      {"RESUME at 30 ms, PAUSE at 40 and 50 ms, RESUME, after a paused and discarded text",
       {{S::longText, 8},
        {S::pause, 0, 10, 30},
        {S::textDiscard, 0, 0, 20},
        {S::resume, 0, 0, 20},
        {S::mediumText, 10, 0, 10},
        {S::resume, 0, 30, 30},
        {S::pause, 0, 10, 10},
        {S::pause, 0, 10, 10},
        {S::resume, 0, 0, 30}}},
  };
  aDiscardClient client(GetParam());
  ASSERT_TRUE(client.opened());
  std::mt19937 random(106 + GetParam());
  // The short text alone, as the sequences' last text must sound.
  ASSERT_TRUE(client.run({{S::text, 1}}, 0, random));
  const size_t alone = client.ledger.audioByText[1];
  ASSERT_GT(alone, 0u);

  uint16_t base = 100;
  for (size_t repeat = 0; repeat < Repeats(); ++repeat)
    for (const aSequence &sequence : sequences) {
      std::vector<aStep> steps = sequence.steps;
      steps.insert(steps.end(), std::begin(last), std::end(last));
      const size_t zeroEnds = client.ledger.endsByText[0];
      const size_t textOpenZeroEnds = client.ledger.zeroEndsWithTextOpen;
      ASSERT_TRUE(client.run(steps, base, random)) << sequence.name;
      for (const aStep &step : steps) {
        if (step.textId != 0) {
          EXPECT_EQ(client.ledger.endsByText[static_cast<uint16_t>(base + step.textId)], 1u)
              << sequence.name << ": the ends of text " << step.textId;
        }
      }
      // A busy machine may let a text end before a discard sent into it
      // is read: that discard then names no text, as it should.
      const size_t zeroEndsNow = client.ledger.endsByText[0] - zeroEnds;
      const size_t discards = static_cast<size_t>(std::count_if(steps.begin(), steps.end(), [](const aStep &step) {
        return step.kind == aStep::discard || step.kind == aStep::textDiscard;
      }));
      EXPECT_GE(zeroEndsNow, sequence.endsNamingNoText) << sequence.name;
      EXPECT_LE(zeroEndsNow, discards) << sequence.name;
      EXPECT_EQ(client.ledger.zeroEndsWithTextOpen - textOpenZeroEnds, 0u)
          << sequence.name << ": a discard named no text while the text it ends was open";
      // A few samples may differ from the first speech after the open; the
      // rest of a discarded text would be seconds.
      for (uint16_t text : {11, 12}) {
        const uint16_t id = static_cast<uint16_t>(base + text);
        if (client.ledger.audioByText.count(id) != 0) {
          EXPECT_NEAR(double(client.ledger.audioByText[id]), double(alone), double(alone) / 10)
              << sequence.name << ": text " << text << " spoken with what was discarded";
        }
      }
      base = static_cast<uint16_t>(base + 100);
    }
  EXPECT_TRUE(client.ledger.faults.empty()) << client.ledger.faults.size() << " faults, the first: "
                                            << client.ledger.faults[0].what;
  const aTTSRunResult result = client.finish();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

TEST_P(EngineDiscardSpeechTest, RequestsSentWithExitAreCarriedOutBeforeTheEngineEnds) {
  // In the write of the EXIT, a few milliseconds into a long text (which a
  // threaded channel may have finished meanwhile): a discard ends the text
  // once, or names no text when it had ended; a PAUSE leaves the text in
  // progress to be named by 46708 instead of ended; a CLOSE takes the
  // channel away; a request for a value or a transcription on a running
  // channel gets its reply, in the order sent, even behind a text, which is
  // not spoken (46705 counts it); nothing else is left queued.
  const aPackageBytes pause = CommandPackage(1, pauseCommandId);
  const aPackageBytes discard = CommandPackage(1, discardSpeechCommandId);
  const aPackageBytes textDiscard = CommandStringPackage(0, "channel 1 discardspeech");
  const aPackageBytes valuesAroundAText =
      Concatenate({GetValuePackage(1, 21, "QVOX_LANGUAGE_SUBDIR"), TextPackage(1, shortText, 22),
                   GetTranscriptionPackage(1, 23, shortText), SetValuePackage(1, 24, "Speed", "1.0")});
  const std::vector<uint16_t> valueReplies{21, 23, 24};
  enum anOutcome { discarded, paused, unnamed };
  const struct {
    const char *name;
    aPackageBytes requests;
    bool numericExit;
    anOutcome outcome;
    std::vector<uint16_t> replies = {}; // the reference ids, in order
    bool textQueued = false;       // 46705 may count text 22
  } cases[] = {
      {"DISCARDSPEECH, EXIT", discard, true, discarded},
      {"text discardspeech, EXIT", textDiscard, true, discarded},
      {"DISCARDSPEECH, text EXIT", discard, false, discarded},
      {"text discardspeech, text EXIT", textDiscard, false, discarded},
      {"PAUSE, EXIT", pause, true, paused},
      {"text pause, text EXIT", CommandStringPackage(0, "channel 1 pause"), false, paused},
      {"PAUSE, RESUME, EXIT", Concatenate({pause, CommandPackage(1, resumeCommandId)}), true, unnamed},
      {"PAUSE, CLOSE, EXIT", Concatenate({pause, CommandPackage(1, closeCommandId)}), true, unnamed},
      {"EXIT alone", {}, true, unnamed},
      {"GETVALUE, a text, a transcription, SETVALUE, EXIT", valuesAroundAText, true, unnamed, valueReplies, true},
      {"GETVALUE, a text, a transcription, SETVALUE, text EXIT", valuesAroundAText, false, unnamed, valueReplies,
       true},
      {"DISCARDSPEECH, GETVALUE, text EXIT", Concatenate({discard, GetValuePackage(1, 21, "QVOX_LANGUAGE_SUBDIR")}),
       false, discarded, {21}},
  };
  std::mt19937 random(111 + GetParam());
  for (const auto &c : cases) {
    aDiscardClient client(GetParam());
    ASSERT_TRUE(client.opened()) << c.name;
    ASSERT_TRUE(client.startSpeaking(LongEnglishText(), 10)) << c.name;
    client.listen(std::chrono::milliseconds(random() % 10));
    const bool endedBefore = client.ledger.endsByText[10] != 0;
    if (c.outcome == discarded)
      client.ledger.discarded(1);
    if (c.textQueued)
      client.ledger.sent(1, 22);
    const aTTSRunResult result = client.exitWith(c.requests, c.numericExit);
    const bool ended = client.ledger.endsByText[10] != 0;
    const bool named = result.errors.find("channel 1 is paused in the middle of text 10") != std::string::npos;
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, 0) << c.name << '\n' << result.errors;
    if (c.outcome == discarded) {
      EXPECT_TRUE(ended) << c.name << ": the discard gave no end";
      if (endedBefore) {
        EXPECT_EQ(client.ledger.endsByText[0], 1u) << c.name << ": the discard gave no end";
      }
    }
    if (c.outcome == paused) {
      EXPECT_NE(ended, named) << c.name << ": the text neither ended nor was named as paused\n" << result.errors;
    } else {
      EXPECT_FALSE(named) << c.name << '\n' << result.errors;
    }
    // Text 22's notifications aside (the front end may take it before the EXIT).
    std::vector<uint16_t> replies;
    for (uint16_t id : client.replies)
      if (id > 20 && id != 22)
        replies.push_back(id);
    EXPECT_EQ(replies, c.replies) << c.name;
    const size_t queued = result.errors.find("[TTS46705]");
    if (c.textQueued && queued != std::string::npos) {
      EXPECT_NE(result.errors.find("with 1 requests still queued", queued), std::string::npos) << c.name << '\n'
                                                                                                << result.errors;
    } else {
      EXPECT_EQ(queued, std::string::npos) << c.name << '\n' << result.errors;
    }
    EXPECT_TRUE(client.ledger.faults.empty()) << c.name << ": " << client.ledger.faults[0].what;
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineDiscardSpeechTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
