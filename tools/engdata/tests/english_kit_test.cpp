// The whole kit from small sources: every file read back, and an English
// front end set up on it.

#include "engdata/english_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engdata/spelling_table.h"
#include "engdata/stub_files.h"
#include "engfe/pronounce/speakm_table.h"
#include "module/engfe_test_support.h"

namespace {

// Reads a whole file as raw bytes, so the size and content checks below see what is on disk. A
// file that cannot be opened gives an empty string, not a failure.
std::string Fixture(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each test gets a new object, so changes it makes to the sources do not reach the next test.
class EnglishKitTest : public ::testing::Test {
protected:
  // The phoneme definitions and the held-out tenth stay unset here; tests that need them set them.
  // The source names are given apart from the text because they appear in the reported problems,
  // as in "twenty.cmu:25".
  void SetUp() override {
    sources.lexicon = Fixture(TTS_TEST_DATA_DIR "/twenty.cmu");
    sources.lexiconName = "twenty.cmu";
    sources.taggerLexicon = Fixture(TTS_TEST_DATA_DIR "/tiny.poslexR");
    sources.taggerLexiconName = "tiny.poslexR";
    sources.trigrams = Fixture(TTS_TEST_DATA_DIR "/tiny.tri.ngrambin");
    sources.trigramsName = "tiny.tri.ngrambin";
    sources.notice = "Test notice.\nSecond line.";
  }
  // Runs after a failed assertion too, and a folder that was never made is no error.
  void TearDown() override { std::filesystem::remove_all(folder); }

  anEnglishKitSources sources;
  // The process id keeps tests run in parallel processes apart. Tests in one process share the
  // path, so each must remove it.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("engdata_kit_" + std::to_string(getpid()));
};

TEST_F(EnglishKitTest, WritesEveryFileAndReportsTheBadLines) {
  aLineProblems problems;
  std::string failure;
  ASSERT_TRUE(WriteEnglishKit(sources, folder.string(), problems, failure)) << failure;
  std::vector<std::string> images;
  for (const auto &problem : problems) images.push_back(LineProblemImage(problem));
  // A bad line is reported but does not fail the kit. The lexicon's problems come before the
  // tagger lexicon's.
  EXPECT_EQ(images, (std::vector<std::string>{"twenty.cmu:25: not a lexicon entry",
                                              "tiny.poslexR:8: not a tagger lexicon entry"}));
  const std::string cache = Fixture((folder / "xengusg.cache").string());
  EXPECT_EQ(cache.substr(0, 18), "// Converted by th");
  EXPECT_NE(cache.find("\n// Test notice.\n// Second line.\n"), std::string::npos);
  // The leading newline ties the match to the start of a line. For "lead" below no blank follows
  // the word, so the check rules out longer words with that beginning too.
  EXPECT_NE(cache.find("\nsmith \"smiT\n"), std::string::npos);
  EXPECT_EQ(cache.find("\nlead"), std::string::npos) << "a homograph";
  EXPECT_NE(Fixture((folder / "engusg.NOTICE").string()).find("Test notice."), std::string::npos);
  // The pronouncer's stems.
  const std::string stems = Fixture((folder / "yengusg.dict_ci").string());
  EXPECT_NE(stems.find("\nrecord \"re-kRd/n r&\"k>rd/v\n"), std::string::npos) << stems;
  EXPECT_NE(stems.find("\nsmith \"smiT\n"), std::string::npos) << stems;
  EXPECT_EQ(Fixture((folder / "lengusg.dict_ci.tab").string()).size(), 37908u);
  EXPECT_EQ(Fixture((folder / "lengusg.dict_ci.rym").string()).size(), 135500u);
  EXPECT_EQ(Fixture((folder / "lengusg.ftspec.b").string()), RuleFileStub());
  EXPECT_EQ(RuleFileStub().size(), 48u);
  // The length is passed because the bytes hold zeros: built from the literal alone, the string
  // would end before its first byte.
  EXPECT_EQ(RuleFileStub().substr(0, 12), std::string("\x00\x03\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00", 12));
}

// The kit that ships learns from every word; a measuring kit leaves its
// tenth out of the stems and the letter rules and reports on it. "seven" is
// word 9 of the fixture's letter-rule words.
TEST_F(EnglishKitTest, OnlyAHeldOutTenthIsLeftOutAndMeasured) {
  // Tenth 9 drops "seven"; tenth 8 keeps it but still yields figures, which shows that the figures
  // depend on a tenth being held out, not on this word.
  const struct {
    std::optional<size_t> tenth;
    bool sevenIsAStem;
  } cases[] = {{std::nullopt, true}, {9, false}, {8, true}};
  // Every pass writes into the same folder, so the stems read below are those of the latest kit.
  for (const auto &kit : cases) {
    SCOPED_TRACE(kit.tenth ? std::to_string(*kit.tenth) : "none");
    sources.heldOutTenth = kit.tenth;
    sources.phonemeDefinitions = Fixture(TTS_DATA_DIR "/languages/engusg/xengusg.phondef");
    aLineProblems problems;
    std::string failure, notes;
    ASSERT_TRUE(WriteEnglishKit(sources, folder.string(), problems, failure, &notes)) << failure;
    const std::string stems = Fixture((folder / "yengusg.dict_ci").string());
    EXPECT_EQ(stems.find("\nseven \"se-v&n\n") != std::string::npos, kit.sevenIsAStem) << stems;
    EXPECT_NE(stems.find("\nsmith \"smiT\n"), std::string::npos) << stems;
    // Figures only where words were held out, from the rules and the pronouncer both.
    EXPECT_EQ(notes.find("letter-to-sound rules: ") != std::string::npos, kit.tenth.has_value()) << notes;
    EXPECT_EQ(notes.find("pronouncer, then letter rules: ") != std::string::npos, kit.tenth.has_value()) << notes;
    EXPECT_EQ(notes.find("the same, said as names: ") != std::string::npos, kit.tenth.has_value()) << notes;
  }
}

TEST_F(EnglishKitTest, SpellingTableNamesLettersAndDigitsAndCoversEveryLetter) {
  aLineProblems problems;
  std::string failure;
  ASSERT_TRUE(WriteEnglishKit(sources, folder.string(), problems, failure)) << failure;
  const aSpeakMFileInformation table = ReadSpeakMFile((folder / "lengusg.speak.m").string());
  const struct {
    const char *key;
    const char *american;
  } names[] = {{"*a", "\"A"}, {"*b", "\"bE"}, {"*c", "\"sE"}, {"*0", "\"zi,rO"}, {"*7", "\"se-v&n"}, {"*9", "\"nIn"},
               {"%x", "ks"},  {"%A", "A"},    {"%#", ""},     {"%|", ""}};
  for (const auto &name : names) {
    // An entry with no sounds, such as "%#", must still be present: null means no entry, and
    // building a string from null is undefined.
    ASSERT_NE(table.find(name.key), nullptr) << name.key;
    EXPECT_EQ(std::string(table.find(name.key)), LetterToSoundCodes(name.american)) << name.key;
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) EXPECT_NE(table.find(std::string("%") + letter), nullptr) << letter;
  EXPECT_EQ(table.find("*d"), nullptr) << "no lexicon word names it";
  // One byte for each symbol, eight here; "." and "," both become 0x2d. A symbol without a code
  // gives no value at all, as the next line checks.
  EXPECT_EQ(LetterToSoundCodes("\"k@r.&,E"), std::string("\x22\x2e\x06\x12\x2d\x0b\x2d\x02"));
  EXPECT_FALSE(LetterToSoundCodes("x"));
}

TEST_F(EnglishKitTest, FrontEndSetsUpOnTheKitAndFindsItsWords) {
  aLineProblems problems;
  std::string failure;
  sources.phonemeDefinitions = Fixture(TTS_DATA_DIR "/languages/engusg/xengusg.phondef");
  // Catches an unreadable definitions file here, since a kit can be written without definitions,
  // as the first test does.
  ASSERT_FALSE(sources.phonemeDefinitions.empty());
  ASSERT_TRUE(WriteEnglishKit(sources, folder.string(), problems, failure)) << failure;
  anEnglishSetupRun run({"-dd", folder.string()});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  EXPECT_LT(run.messages.highestSeverity(), errorSeverity) << ::testing::PrintToString(run.numbers());
  const struct {
    const char *word;
    char tag;
    const char *pronunciation;
  } words[] = {{"smith", NoLLCTag, "\"smiT"}, {"record", 'v', "r&\"k>rd"}, {"record", 'n', "\"re-kRd"},
               {"record", NoLLCTag, "\"re-kRd"}, {"quick", 'j', "\"kwik"}, {"lead", 'n', ""}};
  for (const auto &word : words) {
    // Declared anew for each word, so that "lead", which is expected to stay empty, cannot inherit
    // the reading of "quick".
    std::string pronunciation;
    run.frontEnd()->auxiliaryDictionaries.has(word.word, word.tag, pronunciation);
    EXPECT_EQ(pronunciation, word.pronunciation) << word.word << " " << word.tag;
  }
}

TEST_F(EnglishKitTest, KitOnWhichNoFrontEndSetsUpFails) {
  aLineProblems problems;
  std::string failure;
  sources.phonemeDefinitions = "not a phoneme definition file\n";
  EXPECT_FALSE(WriteEnglishKit(sources, folder.string(), problems, failure));
  // Only the start of the message is checked.
  EXPECT_EQ(failure.rfind("the front end", 0), 0u) << failure;
  // Cleared so that the second failure comes from the trigrams, which are a header with no data
  // after it. The message must replace the one left by the first call.
  sources.phonemeDefinitions.clear();
  sources.trigrams = "NgramBin_2 3\n";
  EXPECT_FALSE(WriteEnglishKit(sources, folder.string(), problems, failure));
  EXPECT_EQ(failure, "a source holds no usable data");
}

} // namespace
