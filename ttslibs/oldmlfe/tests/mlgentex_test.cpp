// The analysis driver end to end with identity models over a tiny label set.

#include <gtest/gtest.h>

#include <string>

#include "common/tree/tts_tree.h"
#include "mlfe_test_support.h"

namespace {

// Shares one data folder among all tests of the suite, while each run() builds and drops its own
// front end.
class AnalysisDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new aDataFolder("oldmlfe_gentex");
    // The four names cover the labels 1 to 4 that the identity machines copy. Text that has no
    // name here cannot become a word.
    WriteIdentityModels(*folder, 4, "## 1\na 2\n.. 3\nACC:+ 4\n");
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  // The structure dump of one text.
  std::string run(const char* text, std::vector<std::string> words = {}) {
    // The common words go in front, so a test's own options follow them.
    words.insert(words.begin(), {"-german", "-dd", folder->path(), "-printstructures"});
    aSetupRun setup(words);
    EXPECT_FALSE(setup.failed()) << ::testing::PrintToString(setup.numbers());
    if (setup.failed()) return "";
    aMultiLingualFrontEnd& frontEnd = *setup.frontEnd();
    // Messages raised during analysis go to the fixture's list, not to the set-up's;
    // HasMessage(messages, ...) in the tests depends on this.
    frontEnd.tree()->setMessageHandler(&messages);
    frontEnd.takeText(0, text, static_cast<uint32_t>(std::strlen(text)));
    // The structures are printed to stderr, so the capture is opened just before execute() and
    // read right after it.
    testing::internal::CaptureStderr();
    frontEnd.execute();
    const std::string dump = testing::internal::GetCapturedStderr();
    // Detaches the fixture's list again before the front end goes away with `setup`.
    frontEnd.tree()->setMessageHandler(nullptr);
    // After a call the driver must hold nothing of the sentence: no words, no regions and no text
    // automaton.
    EXPECT_EQ(frontEnd.stores->wordStore.count, 0u);
    EXPECT_TRUE(frontEnd.regions.empty());
    EXPECT_EQ(frontEnd.textMachine->textFsa(), nullptr);
    return dump;
  }
  static aDataFolder* folder;
  aMessageList messages{true};
};
aDataFolder* AnalysisDriverTest::folder = nullptr;

TEST_F(AnalysisDriverTest, WordsReachTheStoresWithDefaultAccents) {
  // The text has no punctuation, yet a ".." word is expected, because the driver closes the
  // sentence itself.
  const std::string dump = run("a a");
  EXPECT_NE(dump.find("          orthography\ta\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("          orthography\t..\n"), std::string::npos);
  EXPECT_NE(dump.find("          fate\tACCENTED\n"), std::string::npos);
  EXPECT_NE(dump.find("                 prom\t-99000\n"), std::string::npos);
  EXPECT_NE(dump.find("                name\ta\n"), std::string::npos);
  EXPECT_NE(dump.find("endsentence\n"), std::string::npos);
  // The structures are printed once the tone words are in place.
  EXPECT_NE(dump.find("          orthography\tI_BT\n"), std::string::npos);
  EXPECT_NE(dump.find("          orthography\tF_BT\n"), std::string::npos);
}

TEST_F(AnalysisDriverTest, TextWithoutLabelsGivesNoWords) {
  // Neither label file entry matches "qq", so the sentence has no words. This is reported by
  // messages, and no structure is printed.
  const std::string dump = run("qq");
  EXPECT_EQ(dump.find("endsentence"), std::string::npos);
  EXPECT_TRUE(HasMessage(messages, 43316));
  EXPECT_TRUE(HasMessage(messages, 43001));
}

TEST_F(AnalysisDriverTest, ParagraphBreaksEndChunksOrTheCall) {
  auto count = [](const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  };
  // Short paragraphs: each is a chunk of the same call.
  const std::string late = run("a\n\na", {"-dfl", "16", "-breakmin", "1000"});
  // With a minimum of 1000 the break is not forced: a single execute() handles both paragraphs,
  // giving two chunks and two sentences.
  EXPECT_EQ(count(late, "[processInput] AtEnd is 0\n"), 2u) << late;
  EXPECT_EQ(count(late, "endsentence"), 2u);
  // A break after enough text is forced: the call ends there.
  const std::string forced = run("a\n\na", {"-dfl", "16", "-breakmin", "1"});
  // With a minimum of 1 the first "a" is already enough text, so execute() returns after one
  // sentence and the second paragraph is not printed.
  EXPECT_EQ(count(forced, "[processInput] AtEnd is 1\n"), 1u) << forced;
  EXPECT_EQ(count(forced, "AtEnd is 0"), 0u);
  EXPECT_EQ(count(forced, "endsentence"), 1u);
}

}  // namespace
