// A client of the packet protocol on several English channels that sends
// texts and, at random moments, PAUSE, RESUME, DISCARDSPEECH (numeric and
// text) and CLOSE, several requests to a write at times: every speech ends
// once, naming its text; no audio of a text follows its end; and once the
// channels are resumed every text sent ends. The random choices come from
// a fixed seed; TTS_PROTOCOL_TEXTS (texts per threading model),
// TTS_PROTOCOL_CHANNELS and TTS_PROTOCOL_SEED make a longer run locally.
// Skipped when the build made no voice data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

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

aPackageBytes EnglishOpen(uint16_t packetId, uint8_t threadingModel) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, 4, defaultVoiceFormat, threadingModel, 2, 0,
                                               aSpeakerParameterBlock(), ""));
}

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
      Append(bytes, EnglishOpen(nextIdField++, modelField));
    }
    engineField.send(bytes);
    return listenUntil([&] { return opened(); }, 120s);
  }

  // Sends texts and commands until the texts are sent.
  void play(size_t texts) {
    aPackageBytes batch;
    while (textsSent < texts) {
      aSlot &slot = slotsField[pick(slotsField.size())];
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
        Append(batch, CommandPackage(channel, pauseCommandId));
        trace(channel, "PAUSE");
      } else if (draw < 75) {
        Append(batch, CommandPackage(channel, resumeCommandId));
        trace(channel, "RESUME");
      } else if (draw < 86) {
        ledger.discarded(channel);
        Append(batch, CommandPackage(channel, discardSpeechCommandId));
        trace(channel, "DISCARDSPEECH");
      } else if (draw < 97) {
        ledger.discarded(channel);
        Append(batch, CommandStringPackage(0, "channel " + std::to_string(channel) + " discardspeech"));
        trace(channel, "discardspeech");
      } else {
        ledger.closed(channel);
        Append(batch, CommandPackage(channel, closeCommandId));
        Append(batch, EnglishOpen(nextIdField, modelField));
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
    for (const aSlot &slot : slotsField)
      Append(bytes, CommandPackage(slot.channel, resumeCommandId));
    engineField.send(bytes);
    const bool ended = listenUntil([&] { return ledger.openTexts().empty(); }, limit);
    engineField.send(CommandPackage(0, exitCommandId, 1));
    result = engineField.finish();
    hear();
    return ended;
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
  const aSpeechLedger &ledger = client.ledger;
  const std::vector<aSpeechLedger::aFinding> open = ledger.openTexts();
  EXPECT_TRUE(ended && open.empty()) << open.size() << " texts never ended, the first on " << open[0].channel
                                     << ": " << open[0].what << "; the channel's requests and ends: "
                                     << client.traces[open[0].channel];
  EXPECT_TRUE(ledger.faults.empty()) << ledger.faults.size() << " faults, the first on " << ledger.faults[0].channel
                                     << ": " << ledger.faults[0].what << "; the channel's requests and ends: "
                                     << client.traces[ledger.faults[0].channel];
  EXPECT_EQ(client.result.exitCode, 0);
  EXPECT_FALSE(client.result.timedOut);
  EXPECT_EQ(client.result.errors.find("Sanitizer"), std::string::npos) << client.result.errors;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << (model == ownThreadModel ? "threaded" : "in-line") << ": " << client.textsSent << " texts on "
            << channels << " channels, " << ledger.endCount << " ends (" << ledger.zeroEnds << " naming no text), "
            << ledger.audioBytes / 2 / defaultVoiceRate << " s of audio, " << ledger.faults.size() << " faults, "
            << open.size() << " texts without an end, " << seconds << " s\n";
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineSpeechProtocolTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
