// The English front end inside the running engine: a channel whose set-up
// file names it speaks text and says when its speech ends.

#ifdef TTS_EXE

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "chanpack/wave_synt_packet.h"
#include "module/engfe_test_support.h"
#include "tts_test_client.h"

namespace {

constexpr uint16_t notifyType = 13;
constexpr uint16_t treeMadeNotification = 2;

uint16_t NotificationId(const aDecodedPackage& package) { return GetU16(package.body.data() + 4); }

class EnglishFrontEndEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("engfe_engine_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Opens x.chn holding `line`; the open reply.
  aDecodedPackage open(aTTSProcess& engine, const std::string& line) {
    std::ofstream(folder / "x.chn") << line << "\n";
    engine.send(OpenPackage(5, "x.chn"));
    EXPECT_TRUE(engine.waitForPackages(1));
    return DecodePackages(engine.soFar().output).at(0);
  }
  std::vector<aDecodedPackage> finish(aTTSProcess& engine, aTTSRunResult& result) {
    engine.send(CommandStringPackage(0, "EXIT"));
    result = engine.finish(false);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    return DecodePackages(result.output);
  }

  std::filesystem::path folder;
};

TEST_F(EnglishFrontEndEngineTest, TextGivesATreeNotificationAndTheEndOfSpeech) {
  aTTSProcess engine({"-dir", folder.string()});
  const aDecodedPackage opened = open(engine, "frontend vezudeza -dd " + theKit);
  EXPECT_EQ(opened.resultCode(), 0);
  EXPECT_EQ(opened.openChannelId(), 1);
  engine.send(TextPackage(1, "Hello world.", 30));
  // Open notify, two notifications, the tree and the end of speech: no
  // module follows the front end, so its tree goes to the client, and the
  // text ends with no samples.
  ASSERT_TRUE(engine.waitForPackages(5));
  aTTSRunResult result;
  const auto replies = finish(engine, result);
  ASSERT_GE(replies.size(), 4u);
  const aDecodedPackage* tree = nullptr;
  for (const auto& reply : replies)
    if (reply.type() == notifyType && NotificationId(reply) == treeMadeNotification) tree = &reply;
  ASSERT_NE(tree, nullptr) << result.errors;
  ASSERT_EQ(tree->data.size(), 8u);
  EXPECT_EQ(GetU32(tree->data.data()), 0u);
  EXPECT_EQ(GetU32(tree->data.data() + 4), 12u);
  ASSERT_GE(replies.size(), 5u);
  EXPECT_EQ(replies[replies.size() - 2].type(), channelSpeechTreePacketType);
  const aDecodedPackage& end = replies.back();
  EXPECT_EQ(end.type(), waveSyntPacketType);
  EXPECT_EQ(end.referenceId(), 30);
  EXPECT_TRUE(end.data.empty());
  EXPECT_NE(GetU16(end.body.data() + 8) & endOfSpeechBoundary, 0);
}

TEST_F(EnglishFrontEndEngineTest, ASetUpLineWithoutDataDirectoryIsRefused) {
  aTTSProcess engine({"-dir", folder.string()});
  const aDecodedPackage opened = open(engine, "frontend vezudeza");
  EXPECT_EQ(opened.resultCode(), 1);
  aTTSRunResult result;
  finish(engine, result);
  EXPECT_NE(result.errors.find("[TTS37548]"), std::string::npos) << result.errors;
}

}  // namespace

#endif
