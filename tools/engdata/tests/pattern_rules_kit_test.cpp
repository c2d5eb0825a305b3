// The pattern rules in the written kit: the front end a channel sets up on
// it reads with them; a malformed source stops the kit; a damaged rule file
// stops the set-up with a numbered message.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engdata/english_kit.h"
#include "engfe/text/english_lexer_token.h"
#include "module/engfe_test_support.h"

namespace {

std::string Bytes(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PatternRulesKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<std::string *, const char *> files[] = {
        {&sources.lexicon, TTS_TEST_DATA_DIR "/twenty.cmu"},
        {&sources.taggerLexicon, TTS_TEST_DATA_DIR "/tiny.poslexR"},
        {&sources.trigrams, TTS_TEST_DATA_DIR "/tiny.tri.ngrambin"},
        {&sources.phonemeDefinitions, TTS_DATA_DIR "/languages/engusg/xengusg.phondef"},
        {&sources.patternRules, TTS_ENGLISH_RULES}};
    for (const auto &[bytes, path] : files) *bytes = Bytes(path);
    sources.patternRulesName = "engusg.rules";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  bool write() { return WriteEnglishKit(sources, folder.string(), problems, failure); }

  anEnglishKitSources sources;
  aLineProblems problems;
  std::string failure;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("engdata_rules_kit_" + std::to_string(getpid()));
};

TEST_F(PatternRulesKitTest, ChannelFrontEndReadsWithTheCompiledRules) {
  ASSERT_TRUE(write()) << failure;
  anEnglishSetupRun run({"-dd", folder.string()});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  englex &lex = run.frontEnd()->lexicalAnalysis;
  const std::string text = "It costs $3.50 at 9 a.m.";
  run.frontEnd()->takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  std::string words;
  for (const aCDSWord *word = lex.getSentence(); word != nullptr; word = word->next)
    if (word->toktype != S_WHITE) words += std::string(words.empty() ? "" : " ") + word->orthography;
  EXPECT_EQ(words, "it costs three dollars and fifty cents at nine A M .");
}

TEST_F(PatternRulesKitTest, MalformedSourceStopsTheKitWithItsLine) {
  sources.patternRules = "layer a\n# fine so far\nnode top: \"$\" [num len=]\n";
  EXPECT_FALSE(write());
  EXPECT_EQ(failure, "engusg.rules:3: \"len=\" needs a number");
  EXPECT_FALSE(std::filesystem::exists(folder / "lengusg.ftspec.b"));
}

TEST_F(PatternRulesKitTest, DamagedRuleFileStopsTheSetUpWithItsNumber) {
  // No front end may load the file before it is damaged: once loaded, it
  // stays shared under its path. So the kit is written without the phoneme
  // definitions (and the check they bring), which are then added.
  folder += "_damaged";
  const std::string definitions = sources.phonemeDefinitions;
  sources.phonemeDefinitions.clear();
  ASSERT_TRUE(write()) << failure;
  std::ofstream(folder / "xengusg.phondef", std::ios::binary) << definitions;
  const std::filesystem::path rules = folder / "lengusg.ftspec.b";
  std::filesystem::resize_file(rules, std::filesystem::file_size(rules) - 1);
  anEnglishSetupRun run({"-dd", folder.string()});
  EXPECT_TRUE(run.failed());
  EXPECT_TRUE(HasMessage(run.messages, 38106)) << ::testing::PrintToString(run.numbers());
}

}  // namespace
