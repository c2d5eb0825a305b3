// The older multilingual front end inside the running engine: a channel
// whose set-up file names it with toy machines turns text into a tree.

#ifdef TTS_EXE

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mlfe_test_support.h"
#include "tts_test_client.h"

namespace {

constexpr uint16_t notifyType = 13;
constexpr uint16_t treeMadeNotification = 2;

uint16_t NotificationId(const aDecodedPackage& package) { return GetU16(package.body.data() + 4); }

TEST(MultiLingualEngine, TextPacketGivesATreePacketWithWordsPhrasesAndTones) {
  aDataFolder data("oldmlfe_engine");
  WriteIdentityModels(data, 5, "## 1\na 2\n.. 3\nACC:+ 4\n,, 5\n");
  data.write("x.chn", "frontend mlfrend -german -dd " + data.path() + " -printtree\n");

  aTTSProcess engine({"-dir", data.path()});
  engine.send(OpenPackage(5, "x.chn"));
  ASSERT_TRUE(engine.waitForPackages(1));
  EXPECT_EQ(DecodePackages(engine.soFar().output).at(0).resultCode(), 0) << engine.soFar().errors;
  engine.send(TextPackage(1, "a a", 30));
  ASSERT_TRUE(engine.waitForPackages(5)) << engine.soFar().errors;
  engine.send(CommandStringPackage(0, "EXIT"));
  const aTTSRunResult result = engine.finish(false);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  const auto replies = DecodePackages(result.output);
  const aDecodedPackage* made = nullptr;
  for (const auto& reply : replies)
    if (reply.type() == notifyType && NotificationId(reply) == treeMadeNotification) made = &reply;
  ASSERT_NE(made, nullptr) << result.errors;
  // No module follows the front end: its tree goes to the client, and the
  // text's end of speech after it.
  ASSERT_GE(replies.size(), 2u);
  EXPECT_EQ(replies[replies.size() - 2].type(), channelSpeechTreePacketType);
  EXPECT_EQ(replies.back().type(), waveSyntPacketType);
  EXPECT_EQ(replies.back().referenceId(), 30);
  // The printed tree: two words in a minor phrase with all three tones.
  EXPECT_EQ(result.errors.find("[TTS438"), std::string::npos) << result.errors;
  EXPECT_EQ(CountOccurrences(result.errors, "orthographyField is \"a\";"), 2u) << result.errors;
  for (const char* tone : {"initialBoundaryToneField is node", "finalBoundaryToneField is node",
                           "phraseAccentField is node"})
    EXPECT_NE(result.errors.find(tone), std::string::npos) << tone << '\n' << result.errors;
}

}  // namespace

#endif
