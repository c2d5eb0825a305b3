// A client that stops an Italian channel in the middle of a long text
// without a sentence end: EXIT, CLOSE and DISCARDSPEECH (numeric and text)
// are honoured at once, whatever the channel is doing, and the engine goes
// on serving.
// Skipped when the build did not generate the Italian voices and kit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chanpack/channel_open_packet.h"
#include "default_voice_client.h"
#include "reply_watch.h"

using namespace std::chrono_literals;

namespace {

// Long enough that analysing it in one piece would take minutes; the
// engine only ever gets to its first pieces here.
constexpr size_t longTextBytes = 100 * 1000;
// A stop honoured in a second on a quiet machine; the bound leaves room for
// the sanitizers and a loaded machine, and is far below a text's whole run.
constexpr auto stopBound = 15s;

std::string LongItalianText() {
  const std::string words = "la citta di roma ha una storia lunga e ricca di arte che attira ogni anno molti "
                            "visitatori da tutto il mondo e il fiume scorre lento sotto i ponti ";
  std::string text;
  while (text.size() < longTextBytes)
    text += words;
  return text;
}

aPackageBytes ItalianOpen(uint16_t packetId, uint8_t threadingModel) {
  aSpeakerParameterBlock voice;
  voice.genderCode = 2;
  const aChannelOpenPacket request(0, 0, packetId, 9, defaultVoiceFormat, threadingModel, 2, 0, voice, "");
  return OpenRequestPackage(request);
}

bool IsAudio(const aDecodedPackage &reply) { return reply.type() == waveSyntPacketType && !reply.data.empty(); }

class EngineHostileLongTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasItalianVoiceData())
      GTEST_SKIP() << "the build generated no Italian voice data";
  }
};

// One engine per threading model, so that the channel is opened (and its
// machines loaded) twice only: each command is sent while the channel is
// speaking the long text, and each must be honoured in bounded time.
TEST_F(EngineHostileLongTextTest, StopCommandsAreHonouredWhileTheChannelSpeaks) {
  const std::string text = LongItalianText();
  for (const uint8_t threadingModel : {uint8_t(1), ownThreadModel}) {
    const std::string model = threadingModel == ownThreadModel ? "threaded: " : "in-line: ";
    aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
    aReplyWatch watch(engine);
    engine.send(ItalianOpen(1, threadingModel));
    uint16_t channel = 0;
    const auto opened = [&](uint16_t reference) {
      return [&channel, reference](const aDecodedPackage &reply) {
        return reply.type() == channelOpenNotifyPacketType && reply.referenceId() == reference &&
               (channel = reply.openChannelId()) != 0;
      };
    };
    ASSERT_TRUE(watch.waitFor(opened(1), 120s)) << model << engine.soFar().errors;
    // A short sentence first: its audio comes at once, while the engine is
    // still to read the long text after it.
    const auto speaking = [&](uint16_t packetId) {
      engine.send(TextPackage(channel, "Ciao. " + text, packetId));
      return watch.waitFor(IsAudio, 120s);
    };

    // DISCARDSPEECH: the channel answers a request sent after it.
    ASSERT_TRUE(speaking(2)) << model << engine.soFar().errors;
    engine.send(Concatenate({CommandPackage(channel, discardSpeechCommandId, 20),
                             GetValuePackage(channel, 21, "QVOX_LANGUAGE_SUBDIR")}));
    EXPECT_TRUE(watch.waitFor(
        [](const aDecodedPackage &reply) { return reply.type() == channelValuePacketType && reply.referenceId() == 21; },
        stopBound))
        << model << "DISCARDSPEECH";

    // The text form: after RESUME the channel goes on with the next text,
    // nothing of the long one (which the front end had in hand) follows its
    // one end.
    ASSERT_TRUE(speaking(5)) << model << engine.soFar().errors;
    engine.send(Concatenate({CommandStringPackage(0, "channel " + std::to_string(channel) + " discardspeech"),
                             CommandPackage(channel, resumeCommandId, 25), TextPackage(channel, "Ciao.", 26)}));
    size_t endsOfLong = 0, audioAfterEnd = 0;
    EXPECT_TRUE(watch.waitFor(
        [&](const aDecodedPackage &reply) {
          if (reply.type() != waveSyntPacketType)
            return false;
          const bool ends = (GetU16(reply.body.data() + 8) & endOfSpeechBoundary) != 0;
          if (reply.referenceId() == 5) {
            audioAfterEnd += endsOfLong != 0 ? reply.data.size() : 0;
            endsOfLong += ends;
          }
          return ends && reply.referenceId() == 26;
        },
        stopBound))
        << model << "discardspeech";
    EXPECT_EQ(endsOfLong, 1u) << model;
    EXPECT_EQ(audioAfterEnd, 0u) << model;

    // CLOSE: a new open is answered.
    ASSERT_TRUE(speaking(3)) << model << engine.soFar().errors;
    engine.send(Concatenate({CommandPackage(channel, closeCommandId, 22), ItalianOpen(23, threadingModel)}));
    EXPECT_TRUE(watch.waitFor(opened(23), stopBound)) << model << "CLOSE";

    // EXIT: the engine ends.
    ASSERT_TRUE(speaking(4)) << model << engine.soFar().errors;
    engine.send(CommandPackage(0, exitCommandId, 24));
    const aTTSRunResult result = engine.finish(false, stopBound);
    EXPECT_FALSE(result.timedOut) << model << "EXIT";
    EXPECT_EQ(result.exitCode, 0) << model;
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << model << result.errors;
    EXPECT_EQ(result.errors.find("Fatal"), std::string::npos) << model << result.errors;
  }
}

} // namespace
