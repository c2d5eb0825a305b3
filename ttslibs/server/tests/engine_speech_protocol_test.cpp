// A client of the packet protocol on several English channels (in-line,
// threaded, or both kinds at once) that sends texts and, at random moments,
// PAUSE, RESUME, DISCARDSPEECH (numeric and text) and CLOSE, several
// requests to a write at times: every speech ends once, naming its text; no
// audio of a text follows its end; no audio of a text sent after a PAUSE
// comes before the RESUME after it; once the channels are resumed every
// text sent ends; and the DISCARDSPEECH and PAUSE requests sent with the
// EXIT that ends the run are carried out first. The random choices come
// from a fixed seed; TTS_PROTOCOL_TEXTS (texts per threading model),
// TTS_PROTOCOL_CHANNELS and TTS_PROTOCOL_SEED make a longer run locally.
// Skipped when the build made no voice data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "default_voice_client.h"
#include "speech_ledger.h"

using namespace std::chrono_literals;

namespace {

size_t EnvironmentCount(const char *name, size_t otherwise) {
  const char *value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? static_cast<size_t>(std::atoi(value)) : otherwise;
}

// Short and long texts, and one without a sentence end, which the front end
// holds for what follows.
const std::vector<std::string> &Texts() {
  static const std::vector<std::string> texts = {
      "Good morning.",
      "The quick brown fox jumps over the lazy dog. It was a bright cold day in April.",
      "and then there were none",
      "Call me at five. The meeting moved to the second floor, next to the library, "
      "where the old maps are kept. Bring the report, the slides and a pen. We will start "
      "on time and finish before lunch. Questions go to the end. Thank you all for coming.",
      "Is it raining?",
  };
  return texts;
}

// The threading model of the checker's runs that stands for both: the
// channels take the in-line and the threaded model in turn.
constexpr uint8_t bothModels = 0;

class aProtocolClient {
public:
  aProtocolClient(uint8_t threadingModel, unsigned seed)
      : modelField(threadingModel), randomField(seed), engineField({"-dir", DefaultVoiceSetupFolder()}) {}

  // Opens the channels; false when one did not open in time.
  bool open(size_t channels) {
    aPackageBytes bytes;
    for (size_t slot = 0; slot < channels; ++slot) {
      slotsField.push_back({0, nextIdField});
      ledger.opening(nextIdField);
      Append(bytes, EnglishOpenPackage(nextIdField++, modelOf(slot)));
    }
    engineField.send(bytes);
    return listenUntil([&] { return opened(); }, 120s);
  }

  // Sends texts and commands until the texts are sent.
  void play(size_t texts) {
    aPackageBytes batch;
    while (textsSent < texts) {
      const size_t slotIndex = pick(slotsField.size());
      aSlot &slot = slotsField[slotIndex];
      if (slot.channel == 0) {
        listen(5ms);
        continue;
      }
      const uint16_t channel = slot.channel;
      const unsigned draw = pick(100);
      if (draw < 45) {
        const uint16_t id = nextIdField++;
        ledger.sent(channel, id);
        Append(batch, TextPackage(channel, Texts()[pick(Texts().size())], id));
        ++textsSent;
        trace(channel, "TEXT " + std::to_string(id));
      } else if (draw < 58) {
        ledger.paused(channel);
        Append(batch, pick(2) == 0 ? CommandPackage(channel, pauseCommandId)
                                   : CommandStringPackage(0, "channel " + std::to_string(channel) + " pause"));
        trace(channel, "PAUSE");
      } else if (draw < 75) {
        ledger.resumed(channel);
        Append(batch, pick(2) == 0 ? CommandPackage(channel, resumeCommandId)
                                   : CommandStringPackage(0, "channel " + std::to_string(channel) + " resume"));
        trace(channel, "RESUME");
      } else if (draw < 86) {
        ledger.discarded(channel);
        Append(batch, CommandPackage(channel, discardSpeechCommandId));
        trace(channel, "DISCARDSPEECH");
      } else if (draw < 97) {
        ledger.discarded(channel, true);
        Append(batch, CommandStringPackage(0, "channel " + std::to_string(channel) + " discardspeech"));
        trace(channel, "discardspeech");
      } else {
        ledger.closed(channel);
        Append(batch, CommandPackage(channel, closeCommandId));
        Append(batch, EnglishOpenPackage(nextIdField, modelOf(slotIndex)));
        ledger.opening(nextIdField);
        slot = {0, nextIdField++};
        trace(channel, "CLOSE");
      }
      // Several requests in one write at times.
      if (pick(3) != 0) {
        engineField.send(batch);
        batch.clear();
        listen(std::chrono::milliseconds(pick(40)));
      }
    }
    engineField.send(batch);
  }

  // Resumes every channel and waits for the end of every text; false when
  // some text did not end in time.
  bool finish(std::chrono::seconds limit) {
    listenUntil([&] { return opened(); }, 120s);
    aPackageBytes bytes;
    for (const aSlot &slot : slotsField) {
      ledger.resumed(slot.channel);
      Append(bytes, CommandPackage(slot.channel, resumeCommandId));
    }
    engineField.send(bytes);
    return listenUntil([&] { return ledger.openTexts().empty(); }, limit);
  }

  // A long text on every channel; once each is heard, one write with a
  // DISCARDSPEECH (either form) or a PAUSE for each channel and the EXIT
  // (either form). The channels discarded and those paused with their
  // texts; false when the texts were not heard in time.
  bool exitWhileSpeaking(std::vector<uint16_t> &discarded, std::map<uint16_t, uint16_t> &paused) {
    static const std::string longText = LongEnglishText();
    aPackageBytes bytes;
    std::map<uint16_t, uint16_t> texts;
    for (const aSlot &slot : slotsField) {
      const uint16_t id = nextIdField++;
      ledger.sent(slot.channel, id);
      texts[slot.channel] = id;
      Append(bytes, TextPackage(slot.channel, longText, id));
    }
    engineField.send(bytes);
    bytes.clear();
    if (!listenUntil([&] { return heardAll(texts); }, 120s))
      return false;
    listen(std::chrono::milliseconds(pick(30)));
    for (const aSlot &slot : slotsField) {
      const std::string channel = std::to_string(slot.channel);
      const unsigned draw = pick(3);
      if (draw < 2)
        discarded.push_back(slot.channel);
      switch (draw) {
      case 0:
        ledger.discarded(slot.channel);
        Append(bytes, CommandPackage(slot.channel, discardSpeechCommandId));
        break;
      case 1:
        ledger.discarded(slot.channel, true);
        Append(bytes, CommandStringPackage(0, "channel " + channel + " discardspeech"));
        break;
      default:
        ledger.paused(slot.channel);
        paused[slot.channel] = texts[slot.channel];
        Append(bytes, pick(2) == 0 ? CommandPackage(slot.channel, pauseCommandId)
                                   : CommandStringPackage(0, "channel " + channel + " pause"));
      }
    }
    Append(bytes, pick(2) == 0 ? CommandPackage(0, exitCommandId, 1) : CommandStringPackage(0, "EXIT"));
    engineField.send(bytes);
    result = engineField.finish(false, 60s);
    hear();
    return true;
  }

  aSpeechLedger ledger;
  aTTSRunResult result;
  size_t textsSent = 0;
  // By channel: what the client sent and the ends it heard, in order.
  std::map<uint16_t, std::string> traces;

private:
  struct aSlot {
    uint16_t channel;     // 0 while its open is on its way
    uint16_t openRequest; // the packet id of its last open
  };

  unsigned pick(size_t below) { return static_cast<unsigned>(randomField() % below); }
  uint8_t modelOf(size_t slot) const {
    return modelField != bothModels ? modelField : slot % 2 == 0 ? uint8_t(1) : ownThreadModel;
  }
  bool heardAll(const std::map<uint16_t, uint16_t> &texts) {
    for (const auto &[channel, text] : texts)
      if (ledger.audioByText[text] == 0)
        return false;
    return true;
  }
  void trace(uint16_t channel, const std::string &what) { traces[channel] += what + ", "; }

  void hear() {
    const std::vector<uint8_t> bytes = engineField.takeWholePackages();
    for (const aDecodedPackage &package : DecodePackages(bytes)) {
      ledger.heard(package);
      if (package.type() == waveSyntPacketType && (GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0)
        trace(package.header.channelId, "(end " + std::to_string(package.referenceId()) + ")");
      if (package.type() == channelOpenNotifyPacketType)
        for (aSlot &slot : slotsField)
          if (slot.channel == 0 && slot.openRequest == package.referenceId())
            slot.channel = package.openChannelId();
    }
  }
  void listen(std::chrono::milliseconds time) {
    engineField.collectFor(time);
    hear();
  }
  template <class aTest> bool listenUntil(aTest done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      listen(20ms);
    }
    return true;
  }
  bool opened() const {
    for (const aSlot &slot : slotsField)
      if (slot.channel == 0)
        return false;
    return true;
  }

  uint8_t modelField;
  std::mt19937 randomField;
  aTTSProcess engineField;
  std::vector<aSlot> slotsField;
  uint16_t nextIdField = 10;
};

class EngineSpeechProtocolTest : public ::testing::TestWithParam<uint8_t> {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

TEST_P(EngineSpeechProtocolTest, EverySpeechEndsOnceNamingItsTextAndNothingFollowsItsEnd) {
  const uint8_t model = GetParam();
  const size_t texts = EnvironmentCount("TTS_PROTOCOL_TEXTS", 40);
  const size_t channels = EnvironmentCount("TTS_PROTOCOL_CHANNELS", 4);
  const unsigned seed = static_cast<unsigned>(EnvironmentCount("TTS_PROTOCOL_SEED", 106)) * 16 + model;
  const auto started = std::chrono::steady_clock::now();
  aProtocolClient client(model, seed);
  ASSERT_TRUE(client.open(channels)) << client.result.errors;
  client.play(texts);
  const bool ended = client.finish(std::chrono::seconds(120 + texts / 10));
  aSpeechLedger &ledger = client.ledger;
  const std::vector<aSpeechLedger::aFinding> open = ledger.openTexts();
  EXPECT_TRUE(ended && open.empty()) << open.size() << " texts never ended, the first on " << open[0].channel
                                     << ": " << open[0].what << "; the channel's requests and ends: "
                                     << client.traces[open[0].channel];
  // EXIT comes after the requests sent with it: each discard ends its
  // channel's text, each PAUSE leaves its text to be named at the end.
  std::vector<uint16_t> discarded;
  std::map<uint16_t, uint16_t> paused;
  ASSERT_TRUE(client.exitWhileSpeaking(discarded, paused)) << "the last long texts were not heard";
  for (const uint16_t channel : discarded)
    EXPECT_TRUE(ledger.allEnded(channel)) << "channel " << channel << ": the DISCARDSPEECH sent with EXIT gave no end; "
                                          << client.traces[channel];
  // A paused text still in progress is named; one a threaded channel
  // finished before the PAUSE ended.
  for (const auto &[channel, text] : paused)
    EXPECT_NE(client.result.errors.find("channel " + std::to_string(channel) + " is paused in the middle of text " +
                                        std::to_string(text)) != std::string::npos,
              ledger.allEnded(channel))
        << "channel " << channel << ": the PAUSE before EXIT was not carried out\n"
        << client.result.errors;
  EXPECT_TRUE(ledger.faults.empty()) << ledger.faults.size() << " faults, the first on " << ledger.faults[0].channel
                                     << ": " << ledger.faults[0].what << "; the channel's requests and ends: "
                                     << client.traces[ledger.faults[0].channel];
  EXPECT_EQ(client.result.exitCode, 0);
  EXPECT_FALSE(client.result.timedOut);
  EXPECT_EQ(client.result.errors.find("Sanitizer"), std::string::npos) << client.result.errors;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << (model == ownThreadModel ? "threaded" : model == bothModels ? "both models" : "in-line") << ": " << client.textsSent << " texts on "
            << channels << " channels, " << ledger.endCount << " ends (" << ledger.zeroEnds << " naming no text), "
            << ledger.audioBytes / 2 / defaultVoiceRate << " s of audio, " << ledger.faults.size() << " faults, "
            << open.size() << " texts without an end, " << seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(InLineThreadedAndBoth, EngineSpeechProtocolTest,
                         ::testing::Values(uint8_t(1), ownThreadModel, bothModels));

// A request for channel A and a text for A in one write, while channel B
// speaks a long text (the server loop busy with B's step when B is in-line):
// the text takes effect after the request, whichever models A and B have.
struct anOrderCase {
  const char *name;
  uint16_t pauseForm; // 0: none, else the request before the text
  bool held;          // the text waits for a RESUME
};

class EngineRequestOrderTest : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

TEST_P(EngineRequestOrderTest, ATextTakesEffectAfterTheRequestsSentBeforeIt) {
  const auto [modelA, modelB] = GetParam();
  enum : uint16_t { none, numericPause, textPause, textDiscard, numericDiscard, pauseAndResume };
  const anOrderCase cases[] = {
      {"PAUSE and a text", numericPause, true},
      {"text pause and a text", textPause, true},
      {"text discardspeech and a text", textDiscard, true},
      {"DISCARDSPEECH and a text", numericDiscard, false},
      {"PAUSE, RESUME and a text", pauseAndResume, false},
  };
  const std::string longSentence = LongEnglishSentence(100);
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  aSpeechLedger ledger;
  const auto listen = [&](std::chrono::milliseconds time) {
    engine.collectFor(time);
    for (const aDecodedPackage &package : DecodePackages(engine.takeWholePackages()))
      ledger.heard(package);
  };
  const auto listenUntil = [&](const std::function<bool()> &done, std::chrono::seconds limit) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit; !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        listen(2ms); // less is no poll at all
    return true;
  };
  ledger.opening(1);
  ledger.opening(2);
  engine.send(Concatenate({EnglishOpenPackage(1, modelA), EnglishOpenPackage(2, modelB)}));
  // Channel ids follow the order of the opens.
  constexpr uint16_t a = 1, b = 2;
  std::mt19937 random(111 + modelA * 2 + modelB);
  uint16_t id = 100;
  // Each case a few times, at other moments of B's steps; TTS_ORDER_REPEAT
  // asks for more.
  std::vector<anOrderCase> rounds;
  for (size_t round = 0; round < EnvironmentCount("TTS_ORDER_REPEAT", 3); ++round)
    rounds.insert(rounds.end(), std::begin(cases), std::end(cases));
  for (const anOrderCase &c : rounds) {
    const uint16_t busy = id++, text = id++;
    ledger.sent(b, busy);
    engine.send(TextPackage(b, longSentence, busy));
    // Somewhere in B's steps, some of which take tens of milliseconds.
    listen(std::chrono::milliseconds(2 + random() % 120));
    aPackageBytes write;
    switch (c.pauseForm) {
    case numericPause:
      ledger.paused(a);
      Append(write, CommandPackage(a, pauseCommandId));
      break;
    case textPause:
      ledger.paused(a);
      Append(write, CommandStringPackage(0, "channel 1 pause"));
      break;
    case textDiscard:
      ledger.discarded(a, true);
      Append(write, CommandStringPackage(0, "channel 1 discardspeech"));
      break;
    case numericDiscard:
      ledger.discarded(a);
      Append(write, CommandPackage(a, discardSpeechCommandId));
      break;
    default:
      ledger.paused(a);
      ledger.resumed(a);
      Append(write, Concatenate({CommandPackage(a, pauseCommandId), CommandPackage(a, resumeCommandId)}));
    }
    ledger.sent(a, text);
    Append(write, TextPackage(a, "Good morning to you all.", text));
    engine.send(write);
    if (c.held) {
      // Long enough for the short text to be spoken whole had it slipped past.
      listen(800ms);
      EXPECT_EQ(ledger.audioByText[text], 0u) << c.name << ": spoken before any RESUME";
      ledger.resumed(a);
      engine.send(CommandPackage(a, resumeCommandId));
    }
    EXPECT_TRUE(listenUntil([&] { return ledger.allEnded(a); }, 120s)) << c.name << ": the text never ended";
    EXPECT_EQ(ledger.endsByText[text], 1u) << c.name;
    ledger.discarded(b);
    engine.send(CommandPackage(b, discardSpeechCommandId));
    ASSERT_TRUE(listenUntil([&] { return ledger.allEnded(b); }, 120s)) << c.name;
  }
  EXPECT_TRUE(ledger.faults.empty()) << ledger.faults.size() << " faults, the first on " << ledger.faults[0].channel
                                     << ": " << ledger.faults[0].what;
  engine.send(CommandPackage(0, exitCommandId));
  const aTTSRunResult result = engine.finish();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryPairOfModels, EngineRequestOrderTest,
                         ::testing::Values(std::pair<uint8_t, uint8_t>(ownThreadModel, 1),
                                           std::pair<uint8_t, uint8_t>(1, ownThreadModel),
                                           std::pair<uint8_t, uint8_t>(ownThreadModel, ownThreadModel),
                                           std::pair<uint8_t, uint8_t>(1, 1)));

} // namespace
