// Channels in the running engine: opened from a set-up directory, asked for
// values, given text and commands, threaded and in-line side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tts_test_client.h"

namespace {

// Runs the engine as a separate process, sends it packages and checks what comes back on two
// paths: reply packages and error text. Most tests start from the fixture, which opens channel 1
// on x.chn, then send requests and wait for a package count or a piece of text before going on.
// The waits keep the order certain, since the engine works while the test runs. Each test ends
// through finish, which sends EXIT and decodes the replies for the closing checks.
constexpr uint16_t notifyType = 13;

// Reads two bytes at offset 4, so the body must hold at least 6 bytes; WaveBoundary reads at
// offset 8 and needs 10. Tests check the reply count before indexing into it.
uint16_t NotificationId(const aDecodedPackage &package) { return GetU16(package.body.data() + 4); }
uint16_t WaveBoundary(const aDecodedPackage &package) { return GetU16(package.body.data() + 8); }

class EngineChannelTest : public ::testing::Test {
protected:

  // The engine with channel 1 open on x.chn (its open-notify already read).
  std::unique_ptr<aTTSProcess> engineWithChannel(uint8_t threadingModel = 1) {
    auto engine = std::make_unique<aTTSProcess>(std::vector<std::string>{"-dir", folder});
    engine->send(OpenPackage(5, "x.chn", threadingModel));
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning a
    // pointer cannot do.
    EXPECT_TRUE(engine->waitForPackages(1));
    return engine;
  }
  // The decoded list goes back to the engine's start, so replies[0] is the open-notify and a
  // test's own replies begin at index 1.
  static std::vector<aDecodedPackage> finish(aTTSProcess &engine, aTTSRunResult &result) {
    engine.send(CommandStringPackage(0, "EXIT"));
    result = engine.finish(false);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    return DecodePackages(result.output);
  }

  // Must stay declared before folder, which is bound to this object's path as the members are
  // initialized in order.
  aSetupFolder setup{"chn"};
  const std::string &folder = setup.path();
};

TEST_F(EngineChannelTest, OpenRequestsAreAnsweredWithTheNewChannelId) {
  // Without a name: American English, male, 11 kHz, no e-mail.
  std::ofstream(folder + "/xengusg.11m.chn") << "champ source\n";
  auto engine = engineWithChannel();
  // The failed open uses up no channel id: request 6 is answered with id 0, and request 7 then
  // gets channel 2.
  engine->send(Concatenate({OpenPackage(6, "missing.chn"), OpenPackage(7, "")}));
  ASSERT_TRUE(engine->waitForPackages(3));
  engine->send(CommandStringPackage(0, "channel 2 getinfo"));
  // The file name printed for channel 2 shows which file the empty name was resolved to.
  ASSERT_TRUE(engine->waitForErrorText("File name: " + folder + "/xengusg.11m.chn"));
  aTTSRunResult result;
  auto replies = finish(*engine, result);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[2].resultCode(), 0);
  EXPECT_EQ(replies[2].openChannelId(), 2);
  EXPECT_EQ(replies[0].type(), channelOpenNotifyPacketType);
  EXPECT_EQ(replies[0].referenceId(), 5);
  EXPECT_EQ(replies[0].resultCode(), 0);
  EXPECT_EQ(replies[0].openChannelId(), 1);
  EXPECT_EQ(replies[1].referenceId(), 6);
  EXPECT_EQ(replies[1].resultCode(), 1);
  EXPECT_EQ(replies[1].openChannelId(), 0);
  EXPECT_NE(result.errors.find(">>>>>>>>>   [TTS46507]   Error   <<<<<<<<<\n"
                               "aModuleSequence::loadChannelInitializationFile: " +
                               folder + "/missing.chn\n"),
            std::string::npos)
      << result.errors;
}

TEST_F(EngineChannelTest, NamedValues) {
  auto engine = engineWithChannel();
  // The set goes ahead of the get in the same write, so request 21 reads back what request 20
  // stored. The third value is never set here, yet the channel answers it.
  engine->send(Concatenate({SetValuePackage(1, 20, "Foo", "bar"), GetValuePackage(1, 21, "Foo"),
                            GetValuePackage(1, 22, "QVOX_LANGUAGE_SUBDIR")}));
  ASSERT_TRUE(engine->waitForPackages(4));
  aTTSRunResult result;
  auto replies = finish(*engine, result);
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[1].type(), notifyType);
  EXPECT_EQ(NotificationId(replies[1]), 1);
  EXPECT_EQ(replies[1].referenceId(), 20);
  EXPECT_EQ(replies[1].resultCode(), 0);
  EXPECT_EQ(replies[2].type(), channelValuePacketType);
  EXPECT_EQ(replies[2].referenceId(), 21);
  EXPECT_EQ(std::string(replies[2].data.begin(), replies[2].data.end()), "bar");
  EXPECT_EQ(std::string(replies[3].data.begin(), replies[3].data.end()), "engusg");
}

TEST_F(EngineChannelTest, TextWithoutAFrontEndEndsItsSpeechAndTheChannelStaysOpen) {
  auto engine = engineWithChannel();
  engine->send(TextPackage(1, "Hello.", 30));
  // Three counts from the start: the open-notify, the notification for text 30 and the closing
  // wave packet, which carries no samples.
  ASSERT_TRUE(engine->waitForPackages(3));
  engine->send(CommandStringPackage(0, "channel 1 getinfo"));
  ASSERT_TRUE(engine->waitForErrorText("ChannelID: 1"));
  aTTSRunResult result;
  auto replies = finish(*engine, result);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[1].type(), notifyType);
  EXPECT_EQ(NotificationId(replies[1]), 3);
  EXPECT_EQ(replies[1].referenceId(), 30);
  EXPECT_EQ(replies[2].type(), waveSyntPacketType);
  EXPECT_EQ(WaveBoundary(replies[2]), 4);
  EXPECT_TRUE(replies[2].data.empty());
  EXPECT_NE(result.errors.find("[TTS46302]"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("[TTS46124]"), std::string::npos) << result.errors;
}

TEST_F(EngineChannelTest, DiscardSpeechPausesUntilResume) {
  auto engine = engineWithChannel();
  engine->send(Concatenate({CommandStringPackage(0, "channel 1 discardspeech"),
                            CommandStringPackage(0, "channel 1 getinfo")}));
  // Waited for before resume is sent, so the paused state is seen on its own.
  ASSERT_TRUE(engine->waitForErrorText("Paused: Yes"));
  engine->send(Concatenate({CommandStringPackage(0, "channel 1 resume"), CommandStringPackage(0, "channel 1 getinfo")}));
  ASSERT_TRUE(engine->waitForErrorText("Paused: No"));
  aTTSRunResult result;
  auto replies = finish(*engine, result);
  // Four string commands add just one package, the wave packet with boundary 4; getinfo answers in
  // the error text.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[1].type(), waveSyntPacketType);
  EXPECT_EQ(WaveBoundary(replies[1]), 4);
  EXPECT_NE(result.errors.find("File name: " + folder + "/x.chn\nPaused: Yes\nModules:\n~~~~~~~~\n\n"
                               "INTERNAL MODULE, ID: 0Name: source\n\n\n----------------------\n"),
            std::string::npos)
      << result.errors;
}

TEST_F(EngineChannelTest, NumericDiscardSpeechRestartsAndResumes) {
  for (uint8_t threadingModel : {uint8_t(1), ownThreadModel}) {
    auto engine = engineWithChannel(threadingModel);
    // Unlike the string form above, the numeric command leaves the channel running: getinfo says
    // "Paused: No" with no resume sent.
    engine->send(CommandPackage(1, 5, 40));
    ASSERT_TRUE(engine->waitForPackages(2));
    // Holds getinfo back until the discard has been reported, on the threaded model too.
    ASSERT_TRUE(engine->waitForErrorText("[TTS46124]"));
    engine->send(CommandStringPackage(0, "channel 1 getinfo"));
    ASSERT_TRUE(engine->waitForErrorText("Paused: No"));
    aTTSRunResult result;
    auto replies = finish(*engine, result);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(WaveBoundary(replies[1]), 4);
  }
}

TEST_F(EngineChannelTest, ThreadedAndInLineChannelsOpenAndCloseInAnyOrder) {
  for (const char *closing : {"channel 1 close", "channel 2 close"}) {
    aTTSProcess engine({"-dir", folder});
    engine.send(Concatenate({OpenPackage(5, "x.chn", ownThreadModel), OpenPackage(6, "x.chn", 1)}));
    ASSERT_TRUE(engine.waitForPackages(2));
    engine.send(Concatenate({TextPackage(1, "one", 7), TextPackage(2, "two", 8)}));
    // Two open replies and two packages for each text: 2 + 2 * 2 = 6.
    ASSERT_TRUE(engine.waitForPackages(6));
    // Index 8 is the channel digit: in "channel 1 close" it is '1', so the other command closes
    // channel 2.
    const std::string other = closing[8] == '1' ? "channel 2 close" : "channel 1 close";
    engine.send(Concatenate({CommandStringPackage(0, closing), CommandStringPackage(0, other),
                             CommandStringPackage(0, "CHANNELS")}));
    // The empty list shows that both closes took effect before CHANNELS was answered.
    ASSERT_TRUE(engine.waitForErrorText("Open channels: \n\n\nE n d"));
    aTTSRunResult result;
    auto replies = finish(engine, result);
    // Still six: closing the channels sends the client no package.
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0].openChannelId(), 1);
    EXPECT_EQ(replies[1].openChannelId(), 2);
  }
}

} // namespace
