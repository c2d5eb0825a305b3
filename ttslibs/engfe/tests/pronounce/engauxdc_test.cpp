// The auxiliary dictionaries: the line editor, sorting, merging and the
// look-up rules.

#include "engfe/pronounce/engauxdc.h"
#include "engfe/pronounce/auxiliary_dictionary_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "module/engfe_test_support.h"

namespace {

class AuxiliaryDictionaryTest : public ::testing::Test {
 protected:
  // A test may call start several times, so each folder is remembered and removed here, after the
  // test body has ended.
  void TearDown() override {
    for (const auto& folder : kits) std::filesystem::remove_all(folder);
  }

  // A front end over a data folder of its own (a dictionary once loaded
  // stays for the process under its path) with these two dictionaries; an
  // empty custom text names no custom dictionary.
  anEnglishFrontEnd& start(const std::string& system, const std::string& custom = std::string(),
                           std::vector<std::string> words = {}, const std::string& image = std::string()) {
    // The counter is shared by the whole process, so each start gets a path not used before and
    // cannot be handed a dictionary already loaded by an earlier test.
    static int made = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("engfe_auxdc_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    kits.push_back(folder);
    // Files are copied by name and not as a whole folder, so the kit's own dictionaries and their
    // images stay out and a test sees just what it passed in.
    for (const char* name : {"xengusg.phondef", "xenggbr.phondef", "lengusg.speak.m", "lenggbr.speak.m",
                             "lengusg.ftspec.b", "lenggbr.ftspec.b", "yenggbr.trie", "yengusg.dict_ci",
                             "lengusg.dict_ci.tab", "lengusg.dict_ci.rym"})
      std::filesystem::copy_file(theKit + "/" + name, folder / name);
    for (const char* name : KitTaggerFiles) std::filesystem::copy_file(theKit + "/" + name, folder / name);
    // Both languages get the same text, so a test can choose either. An image is written for the
    // American one alone, and after the text it belongs to.
    std::ofstream(folder / "xengusg.cache", std::ios::binary) << system;
    std::ofstream(folder / "xenggbr.cache", std::ios::binary) << system;
    if (!image.empty()) std::ofstream(folder / "xengusg.cache.image", std::ios::binary) << image;
    // The data folder goes in front of the caller's words. The custom dictionary is named without
    // a folder, though it is written into the data folder.
    words.insert(words.begin(), {"-dd", folder.string()});
    if (!custom.empty()) {
      std::ofstream(folder / "user.dic", std::ios::binary) << custom;
      words.insert(words.end(), {"-cud", "user.dic"});
    }
    if (beforeRun) beforeRun(folder);
    // The new run is built before the old one is let go, and the assignment then destroys the old.
    // A reference returned by an earlier start is therefore dead after this line.
    run = std::make_unique<anEnglishSetupRun>(words);
    EXPECT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
    return *run->frontEnd();
  }

  // Gives "-" for a word not found, so that hits and misses compare as strings. The start value
  // "stale" shows that a miss clears the pronunciation.
  std::string lookUp(const std::string& word, char tag) {
    std::string pronunciation = "stale";
    if (!run->frontEnd()->auxiliaryDictionaries.has(word, tag, pronunciation)) {
      EXPECT_EQ(pronunciation, "");
      return "-";
    }
    return pronunciation;
  }

  std::unique_ptr<anEnglishSetupRun> run;
  std::vector<std::filesystem::path> kits;
  // Called with the kit folder once its files are written.
  std::function<void(const std::filesystem::path&)> beforeRun;
};

TEST_F(AuxiliaryDictionaryTest, TheEditorRepairsOrRefusesEachLine) {
  // One line goes in, with the message numbers it should give in their order.
  const struct {
    std::string line;
    std::vector<uint16_t> messages;
    // Number of usable entries left. A repaired line counts, a refused one does not.
    uint32_t valid;
    // Always as long as the input, since the editor works in place: what it drops becomes blanks.
    // A lone carriage return becomes a line feed, while one before a line feed becomes a blank.
    std::string edited;
  } cases[] = {
      {"Tomato  ed\n", {37208}, 1, "tomato  ed\n"},
      {"record$v\ted\n", {}, 1, "record$v ed\n"},
      {"record$v/ ed\n", {37215}, 0, ""},
      {"record$. ed\n", {37213}, 0, ""},
      {"record$v// x\n", {37214}, 0, ""},
      {"2nd  ed\n", {37207}, 0, ""},
      // An elision's apostrophe opens its word; alone it opens none.
      {"'tis  ed\n", {}, 1, "'tis  ed\n"},
      {"'2nd  ed\n", {37207}, 0, ""},
      {"'  ed\n", {37207}, 0, ""},
      {"a&b  ed\n", {37212}, 0, ""},
      {"word  ed extra\n", {37224}, 1, "word  ed      \n"},
      {"pat  Pat\n", {37220}, 0, ""},
      {"word\n", {37210}, 0, ""},
      {"word   \n", {37216}, 0, ""},
      {"word // c\n", {37217}, 0, ""},
      {"word// c\n", {37209}, 0, ""},
      {"word  e?d\n", {37222}, 0, ""},
      {"word  ?\n", {37219}, 0, ""},
      {"  // a comment\n", {}, 0, ""},
      {"\x01word  ed\n", {37206}, 1, " word  ed\n"},
      {"word\x02  ed\n", {37211}, 1, "word   ed\n"},
      {"word  \x03 ed\n", {37218}, 1, "word    ed\n"},
      {"word  ed\x04\n", {37221}, 1, "word  ed \n"},
      {"word  ed \x05\n", {37223}, 1, "word  ed  \n"},
      {"word  ed // c\x06\n", {37225}, 1, "word  ed      \n"},
      {"a  e\rb  d\r\nc  l\n", {}, 3, "a  e\nb  d \nc  l\n"},
  };
  anEnglishFrontEnd& frontEnd = start("");
  for (const auto& c : cases) {
    aMessageList messages(true);
    // The front end gets a list that lives for one round only, so the pointer is taken back at the
    // end of the round, before the list is destroyed.
    frontEnd.messageListField = &messages;
    std::string text = c.line;
    // The buffer itself is changed, which is why a copy of the line is passed and compared
    // afterwards.
    EXPECT_EQ(frontEnd.auxiliaryDictionaries.editAndCountLines(text.data(),
                                                               static_cast<uint32_t>(text.size()), "f"),
              c.valid)
        << c.line;
    EXPECT_EQ(MessageNumbers(messages), c.messages) << c.line;
    // A refused line is blanked whole, its line end included.
    EXPECT_EQ(text, c.valid > 0 ? c.edited : std::string(c.line.size(), ' ')) << c.line;
    frontEnd.messageListField = nullptr;
  }
}

TEST_F(AuxiliaryDictionaryTest, EditorMessagesNameLineFileCharacterAndColumn) {
  anEnglishFrontEnd& frontEnd = start("");
  aMessageList messages(true);
  frontEnd.messageListField = &messages;
  std::string text = "ok  ed\nTomato  ed\n";
  frontEnd.auxiliaryDictionaries.editAndCountLines(text.data(), static_cast<uint32_t>(text.size()),
                                                   "user.dic");
  frontEnd.messageListField = nullptr;
  EXPECT_EQ(MessageText(messages, 37208),
            "[engauxdc.editAndCountLines] Line 2 of the auxiliary dictionary file \"user.dic\" "
            "contains the upper case letter T in column 1.  It has been replaced by the "
            "corresponding lower case letter.");
}

// A zeroed or junk dictionary is edited whole, but its warnings stop at a
// bound: one per byte would take gigabytes.
TEST_F(AuxiliaryDictionaryTest, ADamagedDictionaryGivesBoundedWarnings) {
  anEnglishFrontEnd& frontEnd = start("");
  // Two kinds of control bytes, then 2000 capitals in one word followed by empty lines. Without
  // the bound these would give a warning for a byte many thousand times over.
  for (const std::string& damaged : {std::string(100000, '\0'), std::string(100000, '\x01'),
                                     std::string(2000, 'A') + std::string(20000, '\n')}) {
    aMessageList messages(true);
    frontEnd.messageListField = &messages;
    std::string text = damaged;
    EXPECT_EQ(frontEnd.auxiliaryDictionaries.editAndCountLines(text.data(), static_cast<uint32_t>(text.size()),
                                                               "zeroed.dic"),
              0u);
    frontEnd.messageListField = nullptr;
    // Fifty warnings and the one message saying that there are more.
    EXPECT_LE(messages.messageCount(), 51u);
    EXPECT_NE(MessageText(messages, 37229).find("\"zeroed.dic\" has more than 50 faults"), std::string::npos);
  }
}

TEST_F(AuxiliaryDictionaryTest, TagsChooseBetweenEntries) {
  // "lead" has an untagged entry beside its tagged one, "only" has just a tagged one, and "plain"
  // just an untagged one.
  start("// Both forms.\nlead  \"led\nlead$v  \"lEd\nonly$v  \"lEd\nplain  pat\n");
  // A matching tag wins, and otherwise the untagged entry answers: "lead" gives "\"lEd" for v and
  // "\"led" for n. A tagged entry does not stand in for another tag or for none, so "only" with n
  // is a miss. "plai" and "plains" show that the whole word must match.
  const struct {
    const char* word;
    char tag;
    const char* expected;
  } cases[] = {
      {"lead", 'v', "\"lEd"}, {"lead", 'n', "\"led"}, {"lead", NoLLCTag, "\"led"},
      {"lead", '1', "\"led"},  // a number word never matches a tag
      {"only", 'v', "\"lEd"},  {"only", 'n', "-"},      {"only", NoLLCTag, "-"},
      {"plain", 'v', "pat"},   {"plai", NoLLCTag, "-"}, {"plains", NoLLCTag, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(lookUp(c.word, c.tag), c.expected) << c.word << c.tag;
}

// An all-capitals abbreviation that the dictionary holds untagged is read
// as that word; a tagged entry, or a word not all in capitals, is still
// expanded.
TEST_F(AuxiliaryDictionaryTest, AnAllCapitalsWordInTheDictionaryIsNotExpanded) {
  // The rows differ from the first in one point each: the case of the text, a tag on the entry,
  // and an entry for a longer word.
  const struct {
    const char* dictionary;
    const char* text;
    std::vector<std::string> words;
    bool cacheHit;
  } cases[] = {
      {"dr  \"dEd\n", "DR Smith came.", {"DR", "Smith", "came", "."}, true},
      {"dr  \"dEd\n", "Dr Smith came.", {"Doctor", "Smith", "came", "."}, false},
      {"dr$n  \"dEd\n", "DR Smith came.", {"Doctor", "Smith", "came", "."}, false},
      {"drs  \"dEdz\n", "DR Smith came.", {"Doctor", "Smith", "came", "."}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dictionary) + c.text);
    anEnglishFrontEnd& frontEnd = start(c.dictionary);
    // As the tagger's lexicon would know "dr" as a common word: no initials.
    frontEnd.lexicalAnalysis.services.knownAsCommonWord = [](anEnglishFrontEnd&, const char*) { return true; };
    frontEnd.takeText(noTextPosition, c.text, static_cast<uint32_t>(std::strlen(c.text)));
    const aCDSWord* first = frontEnd.lexicalAnalysis.getSentence();
    std::vector<std::string> words;
    // The words are linked through next, and the list ends in a null pointer. An empty sentence
    // gives an empty vector, so the comparison below fails before first is used.
    for (const aCDSWord* w = first; w != nullptr; w = w->next) words.emplace_back(w->orthography);
    EXPECT_EQ(words, c.words);
    // Stops the test here on a null sentence, since the next line reads through the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((first->tokflags & CACHE_HIT) != 0, c.cacheHit);
  }
}

TEST_F(AuxiliaryDictionaryTest, CustomEntriesReplaceSystemEntries) {
  // Word and tag together make the key. The custom "pat" replaces the system's, but the custom
  // untagged "lead" stands beside the system's "lead$v", so v still gives the system's
  // pronunciation.
  start("pat  pat\nlead$v  \"lEd\nmid  mad\n", "pat  pet\nlead  \"led\nzed  dEd\n");
  EXPECT_EQ(lookUp("pat", NoLLCTag), "pet");
  EXPECT_EQ(lookUp("lead", 'v'), "\"lEd");
  EXPECT_EQ(lookUp("lead", 'n'), "\"led");
  EXPECT_EQ(lookUp("mid", NoLLCTag), "mad");
  EXPECT_EQ(lookUp("zed", NoLLCTag), "dEd");
}

TEST_F(AuxiliaryDictionaryTest, SortingOrdersAndDropsDuplicates) {
  // The lines are out of order and hold two pairs with the same word and tag. The later line of a
  // pair wins: "dad" over "pat" for "bat", and "d" over "e" for "bat$v".
  start("tam  pat\nbat  pat\nbat  dad\nbat$v  e\nbat$v  d\n\xFFt  e\n");
  EXPECT_TRUE(HasMessage(run->messages, 37227));
  EXPECT_TRUE(HasMessage(run->messages, 37226));
  EXPECT_EQ(lookUp("tam", NoLLCTag), "pat");
  EXPECT_EQ(lookUp("bat", NoLLCTag), "dad");
  EXPECT_EQ(lookUp("bat", 'v'), "d");
  // A word beginning with 0xFF stays in front of the closing sentinel.
  EXPECT_EQ(lookUp("\xFFt", NoLLCTag), "e");
}

TEST_F(AuxiliaryDictionaryTest, MissingAndEmptyDictionaries) {
  // The option is passed by hand because start adds it only together with a file it writes. A
  // missing custom dictionary is reported, yet the set-up still succeeds, as start itself checks.
  start("", "", {"-cud", "absent.dic"});
  EXPECT_TRUE(HasMessage(run->messages, 37204));
  EXPECT_NE(MessageText(run->messages, 37228).find("absent.dic"), std::string::npos);
  EXPECT_EQ(lookUp("lead", NoLLCTag), "-");

  start("a  e\n");
  EXPECT_FALSE(HasMessage(run->messages, 37228));
  EXPECT_EQ(lookUp("a", NoLLCTag), "e");
}

TEST_F(AuxiliaryDictionaryTest, TracesOfLoadingAndLookingUp) {
  ::testing::internal::CaptureStderr();
  // One entry makes three elements: a sentinel at 0, the entry at 1 and the closing sentinel at 2.
  // That is why the last index in the lines below is 2, while an absent custom dictionary counts
  // as two sentinels with last index 1.
  start("lead$v  \"lEd\n", "", {"-dfl", "0x80000408"});
  // The capture is still open, so the rule by which this look-up fails is in the same trace.
  lookUp("lead", 'n');
  const std::string trace = ::testing::internal::GetCapturedStderr();
  for (const char* line :
       {"The dictionary was obtained by reading the file; 3 elements.",
        "was obtained by creating the shared resource:",
        // Without custom entries the merge uses the system elements as they are.
        "[engauxdc.MergeDictionaries] Entered with LastResult = 1; LastLeft = 1; LastRight = 2",
        "[engauxdc.MergeDictionaries] Exited with LastResult = 2",
        "indexOfLastDictionaryElement is 2.",
        "   element[1] is {word = \"lead\"; tag = v; pronunciation = /\"lEd/}.",
        "[engauxdc.has] Failure [rule 2]:  No element has a tag of n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

TEST_F(AuxiliaryDictionaryTest, AMergeWithCustomEntriesIsTracedLikeOneWithout) {
  // A custom file without entries leaves the system elements as they are.
  const struct {
    const char *custom, *entered, *exited, *mid;
  } cases[] = {
      {"// nothing but a comment\n", "Entered with LastResult = 1; LastLeft = 1; LastRight = 3",
       "Exited with LastResult = 3", "mad"},
      {"mid  mEd\nzed  dEd\n", "Entered with LastResult = 1; LastLeft = 3; LastRight = 3",
       "Exited with LastResult = 4", "mEd"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    start("lead$v  \"lEd\nmid  mad\n", c.custom, {"-dfl", "0x400"});
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(c.entered), std::string::npos) << trace;
    EXPECT_NE(trace.find(c.exited), std::string::npos) << trace;
    EXPECT_EQ(lookUp("mid", NoLLCTag), c.mid);
    EXPECT_EQ(lookUp("lead", 'v'), "\"lEd");
  }
}

TEST_F(AuxiliaryDictionaryTest, OneFileIsReadOncePerProcessUntilItIsReplaced) {
  start("a  e\n");
  // kits.back() is the folder of the latest start, so this is the file just read.
  const std::filesystem::path dictionary = kits.back() / "xengusg.cache";
  // Another file of the same size and times, seen only if read again.
  const std::filesystem::path twin = kits.back() / "twin.cache";
  std::filesystem::copy_file(dictionary, twin);
  // The same folder named another way still finds the dictionary already read.
  run = std::make_unique<anEnglishSetupRun>(
      std::vector<std::string>{"-dd", (kits.back() / "." / "").string()});
  ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
  EXPECT_EQ(lookUp("a", NoLLCTag), "e");
  // A file put in its place is another file: the next front end reads it.
  std::ofstream(twin, std::ios::binary) << "a  d\n";
  // The rename puts a different file under the old name in one step. The text has the same five
  // bytes in length, so its size alone cannot give the change away.
  std::filesystem::rename(twin, dictionary);
  // The run is made directly and not through start, which would use a new folder and so prove
  // nothing about a path already read.
  run = std::make_unique<anEnglishSetupRun>(std::vector<std::string>{"-dd", kits.back().string()});
  ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
  EXPECT_EQ(lookUp("a", NoLLCTag), "d");
}

// Images: the dictionary as the kit writes it beside the text.
class AuxiliaryDictionaryImageTest : public AuxiliaryDictionaryTest {
 protected:
  // Five entries, so seven elements with the two sentinels. They are out of order and "lead" comes
  // with and without a tag, so the image must reproduce both the sorting and the choice by tag.
  static constexpr const char* text =
      "// Both forms.\nplain  pat\nlead$v  \"lEd\nlead  \"led\nonly$v  \"lEd\nzed  dEd\n";

  // The image the kit would write of `system` for a front end's syntax
  // (the American one unless another is given).
  std::string imageOf(const std::string& system,
                      const std::function<void(anAuxiliaryDictionarySyntax&)>& change = nullptr) {
    // The syntax comes from a real front end and is copied, so that a change made for the test
    // leaves that front end alone. This start also replaces run and adds a folder, so a test must
    // call start again before it looks anything up.
    anAuxiliaryDictionarySyntax syntax = start("a  e\n").auxiliaryDictionaries.syntax();
    if (change) change(syntax);
    const std::string path = (kits.back() / "scratch.dic").string();
    std::ofstream(path, std::ios::binary) << system;
    // Older than any text a test writes later, so that only the hash can
    // make the image theirs.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    std::string problem;
    EXPECT_TRUE(WriteAuxiliaryDictionaryImage(path, syntax, problem)) << problem;
    // The writer puts the image beside its text under the name TextImageName gives; its bytes are
    // read back so that tests can alter them.
    std::ifstream image(TextImageName(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>()};
  }

  // A fixed set of hits and misses, with "-" for a miss. Two dictionaries that give equal vectors
  // agree on the choice by tag and on words that are absent, cut short or too long.
  std::vector<std::string> answers() {
    std::vector<std::string> all;
    for (const auto& [word, tag] : std::vector<std::pair<const char*, char>>{
             {"lead", 'v'}, {"lead", 'n'}, {"lead", NoLLCTag}, {"only", 'v'}, {"only", NoLLCTag},
             {"plain", NoLLCTag}, {"plai", NoLLCTag}, {"zed", NoLLCTag}, {"zeds", NoLLCTag}, {"a", NoLLCTag}})
      all.push_back(lookUp(word, tag));
    return all;
  }

  // The messages of the last run with the kit folder's name taken out.
  std::vector<std::string> messageTexts() {
    // Each start has a folder of its own, so messages that quote a path would differ between two
    // runs that are otherwise alike.
    std::vector<std::string> texts;
    for (const uint16_t number : run->numbers()) {
      std::string message = MessageText(run->messages, number);
      const std::string folder = kits.back().string();
      if (const std::size_t at = message.find(folder); at != std::string::npos) message.erase(at, folder.size());
      texts.push_back(message);
    }
    return texts;
  }
};

TEST_F(AuxiliaryDictionaryImageTest, AnImageGivesTheTextsAnswersAndMessages) {
  const std::string image = imageOf(text);
  ::testing::internal::CaptureStderr();
  start(text, "", {"-verbose", "-dfl", "0x400"});
  ::testing::internal::GetCapturedStderr();
  // Taken before the next start, which replaces the run that both helpers read from.
  const std::vector<std::string> fromText = answers();
  const std::vector<std::string> textMessages = messageTexts();
  EXPECT_TRUE(HasMessage(run->messages, 37205));

  ::testing::internal::CaptureStderr();
  start(text, "", {"-verbose", "-dfl", "0x400"}, image);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("The dictionary was obtained from the file's image; 7 elements."), std::string::npos)
      << trace;
  EXPECT_EQ(answers(), fromText);
  // A front end using the image must say the same as one using the text, so the source of the
  // dictionary shows in the trace and not in the messages.
  EXPECT_EQ(messageTexts(), textMessages);

  // Custom entries are merged into the image's as into the text's.
  start(text, "plain  pet\nlead$n  lEd\n", {}, image);
  EXPECT_EQ(lookUp("plain", NoLLCTag), "pet");
  // Without the custom "lead$n" this look-up would fall to the untagged entry and give "\"led".
  EXPECT_EQ(lookUp("lead", 'n'), "lEd");
  EXPECT_EQ(lookUp("lead", 'v'), "\"lEd");
  EXPECT_EQ(lookUp("zed", NoLLCTag), "dEd");
}

TEST_F(AuxiliaryDictionaryImageTest, ADamagedImageIsReportedAndTheTextRead) {
  const std::string image = imageOf(text);
  // The layout is a header of 88 bytes, a text area three bytes longer than the source text,
  // padding to a multiple of four, then two offsets for each element. Here the source has 72
  // bytes: 72 + 6 = 78, cut to 76, puts the offsets at 164. Element 1 starts 8 further on, its
  // pronunciation offset 12.
  const std::size_t offsetsAt = 88 + ((std::strlen(text) + 3 + 3) & ~std::size_t{3});
  auto putWord = [](std::string& bytes, std::size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
  const struct {
    // Part of the reason quoted in message 37230. It shows that the intended check refused the
    // image and not another one that happens to come earlier.
    const char* problem;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"shorter than its header", [](std::string& bytes) { bytes.resize(40); }},
      {"not that of an image", [](std::string& bytes) { bytes[0] = 'X'; }},
      {"its length is wrong", [](std::string& bytes) { bytes.pop_back(); }},
      {"its sizes do not agree", [&](std::string& bytes) { putWord(bytes, 24, 99); }},
      {"does not end in a NUL", [](std::string& bytes) { bytes[88 + std::strlen(text) + 2] = 'x'; }},
      {"outside its text", [&](std::string& bytes) { putWord(bytes, offsetsAt + 8, 0x7FFFFFFF); }},
      {"its sentinels are wrong", [&](std::string& bytes) { putWord(bytes, offsetsAt, 0); }},
      // A letter of a pronunciation: the structure stays sound, the speech would change.
      {"not those written", [](std::string& bytes) { bytes[bytes.find("dEd", 88)] = 'b'; }},
      {"not those written", [&](std::string& bytes) { putWord(bytes, offsetsAt + 12, 0); }},
      {"out of order", [&](std::string& bytes) {
         // Elements 1 and 2 change places.
         std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(offsetsAt + 8),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offsetsAt + 16),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offsetsAt + 16));
       }},
  };
  // The answers from the text alone are the measure for each round: a refused image may cost a
  // message but must not change a pronunciation.
  start(text);
  const std::vector<std::string> fromText = answers();
  for (const auto& c : cases) {
    // Each round damages a fresh copy, so the changes do not add up.
    std::string damaged = image;
    c.damage(damaged);
    start(text, "", {}, damaged);
    EXPECT_NE(MessageText(run->messages, 37230).find(c.problem), std::string::npos)
        << c.problem << ": " << MessageText(run->messages, 37230);
    EXPECT_EQ(answers(), fromText) << c.problem;
  }
}

TEST_F(AuxiliaryDictionaryImageTest, LookUpsInAnImageWhoseTextIsDamagedEnd) {
  // An image made to pass the hash with its words changed out of order
  // gives other answers, but every search ends inside it.
  std::string image = imageOf(text);
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"zed", "aaa"}, {"plain", "zzzzz"},
                                 {"lead", "only"}}) {
    // The NUL is part of what is sought, so a longer word with the same beginning is not hit, and
    // starting at 88 skips the header. The replacements are as long as the originals, which keeps
    // the offsets valid.
    const std::size_t at = image.find(from + '\0', 88);
    ASSERT_NE(at, std::string::npos) << from;
    image.replace(at, from.size(), to);
  }
  // The hash covers what follows the header and is stored in the header's last eight bytes, 80 to
  // 87. Without renewing it the image would be refused and the searches would run on the text.
  const uint64_t hash = TextHash(&image[88], image.size() - 88);
  std::memcpy(&image[80], &hash, sizeof hash);
  start(text, "", {}, image);
  EXPECT_FALSE(HasMessage(run->messages, 37230));
  // No answers are compared, since the order is broken: the check is that each search returns. The
  // words lie before, between and after the entries.
  for (const char* word : {"a", "aaa", "b", "lead", "only", "plain", "zed", "zzzzz", "\xFE"})
    for (const char tag : {NoLLCTag, 'v', 'n'}) lookUp(word, tag);
}

TEST_F(AuxiliaryDictionaryImageTest, AnImageOfAnotherTextOrSyntaxIsPassedOver) {
  // The images are made here, before the loop, because imageOf calls start itself. None of them is
  // damaged, so they are passed over without message 37230 and the text is read.
  const struct {
    const char* name;
    std::string image;
  } cases[] = {
      // The same length, another pronunciation.
      {"another text", imageOf("a  d\n")},
      {"another inventory", imageOf("a  e\n", [](auto& syntax) { syntax.defined['d'] = false; })},
      {"British refusals", imageOf("a  e\n", [](auto& syntax) { syntax.american = false; })},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    start("a  e\n", "", {"-dfl", "0x400"}, c.image);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("obtained by reading the file"), std::string::npos) << c.name;
    EXPECT_FALSE(HasMessage(run->messages, 37230)) << c.name;
    EXPECT_EQ(lookUp("a", NoLLCTag), "e") << c.name;
  }
}

TEST_F(AuxiliaryDictionaryImageTest, TheTextIsHashedOnlyWhenItsStampChanged) {
  using std::chrono::seconds;
  // A copy, needed after the front end it came from has been replaced by the starts in the loop.
  const anAuxiliaryDictionarySyntax syntax = start("a  e\n").auxiliaryDictionaries.syntax();
  auto spoilHash = [](std::string& image) { image[16] = static_cast<char>(image[16] ^ 1); };
  auto touch = [](const std::filesystem::path& file) {
    // Moves the time a full second from its old value, so the change shows even where file times
    // are coarse.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + seconds(1));
  };
  const struct {
    const char* name;
    // Gets the text file on disk and the image in memory, and may alter either. The image is
    // written back afterwards.
    std::function<void(const std::filesystem::path&, std::string&)> change;
    const char* source;
    const char* answer;
  } cases[] = {
      // Unchanged since the image: the hash is not even looked at.
      {"unchanged", [&](auto&, std::string& image) { spoilHash(image); }, "from the file's image", "e"},
      {"touched", [&](auto& file, auto&) { touch(file); }, "from the file's image", "e"},
      {"touched, hash spoiled", [&](auto& file, std::string& image) { touch(file); spoilHash(image); },
       "by reading the file", "e"},
      {"rewritten, same size",
       [&](auto& file, auto&) {
         std::ofstream(file, std::ios::binary) << "a  d\n";
         touch(file);
       },
       "by reading the file", "d"},
  };
  for (const auto& c : cases) {
    // Runs inside start, between the writing of the files and the set-up, which is the only moment
    // when text and image can be altered together before they are read.
    beforeRun = [&](const std::filesystem::path& folder) {
      const std::filesystem::path file = folder / "xengusg.cache";
      std::string problem;
      ASSERT_TRUE(WriteAuxiliaryDictionaryImage(file.string(), syntax, problem)) << problem;
      std::string image;
      {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(TextImageName(file.string()), std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      c.change(file, image);
      std::ofstream(TextImageName(file.string()), std::ios::binary | std::ios::trunc) << image;
    };
    ::testing::internal::CaptureStderr();
    start("a  e\n", "", {"-dfl", "0x400"});
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(std::string("The dictionary was obtained ") + c.source), std::string::npos)
        << c.name << ": " << trace;
    EXPECT_FALSE(HasMessage(run->messages, 37230)) << c.name;
    EXPECT_EQ(lookUp("a", NoLLCTag), c.answer) << c.name;
  }
  // The function refers to locals of this test, while the member lives on in the fixture.
  beforeRun = nullptr;
}

// The kit marks the image it writes by its last change: such an image is
// not read whole at a start; an image written since is checked whole.
TEST_F(AuxiliaryDictionaryImageTest, OnlyAnImageAsTheKitWroteItSkipsTheWholeCheck) {
  const anAuxiliaryDictionarySyntax syntax = start("a  e\n").auxiliaryDictionaries.syntax();
  // The pronunciation field of element 1, the only entry.
  auto pronunciationAt = [](const std::string& image) {
    uint32_t edited = 0, offset = 0;
    std::memcpy(&edited, &image[64], 4);
    std::memcpy(&offset, &image[88 + ((edited + 3) & ~3u) + 12], 4);
    return 88 + offset;
  };
  // Gives the place of element 1's word offset, not of the word: 104 in the same example. Eight
  // bytes before it is the word offset of the first sentinel.
  auto wordAt = [](const std::string& image) {
    uint32_t edited = 0;
    std::memcpy(&edited, &image[64], 4);
    return 88 + ((edited + 3) & ~std::size_t{3}) + 8;
  };
  const struct {
    const char* name;
    // Null leaves the image exactly as the writer left it. An empty function still has the file
    // written anew, which gives it another time.
    std::function<void(std::string&)> change;
    bool timeKept;
    const char* source;
    // Null where the altered offsets leave no particular answer to expect, just that the look-ups
    // return.
    const char* answer;
  } cases[] = {
      {"as written", nullptr, true, "from the file's image", "e"},
      {"a copy without its times", [](std::string&) {}, false, "from the file's image", "e"},
      {"a letter changed", [&](std::string& image) { image[pronunciationAt(image)] = 'd'; }, false,
       "by reading the file", "e"},
      // What the mark trusts: a change whose writer gave the time back.
      {"a letter changed, time given back", [&](std::string& image) { image[pronunciationAt(image)] = 'd'; },
       true, "from the file's image", "d"},
      // Never read outside the image, even so.
      {"an offset past the text, time given back",
       [&](std::string& image) {
         const uint32_t far = 0x7FFFFFFF;
         std::memcpy(&image[wordAt(image)], &far, 4);
       },
       true, "from the file's image", nullptr},
      {"the first sentinel's offset past the text, time given back",
       [&](std::string& image) {
         const uint32_t far = 0x7FFFFFFF;
         std::memcpy(&image[wordAt(image) - 8], &far, 4);
       },
       true, "from the file's image", nullptr},
  };
  for (const auto& c : cases) {
    beforeRun = [&](const std::filesystem::path& folder) {
      const std::filesystem::path file = folder / "xengusg.cache";
      const std::string imageName = TextImageName(file.string());
      std::string problem;
      ASSERT_TRUE(WriteAuxiliaryDictionaryImage(file.string(), syntax, problem)) << problem;
      if (!c.change) return;
      // Read before the file is replaced, for the rows that give the time back.
      const auto written = std::filesystem::last_write_time(imageName);
      std::string image;
      {
        std::ifstream in(imageName, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      c.change(image);
      std::filesystem::remove(imageName);
      std::ofstream(imageName, std::ios::binary) << image;
      // Must come last, since writing the file sets its time again.
      if (c.timeKept) std::filesystem::last_write_time(imageName, written);
    };
    ::testing::internal::CaptureStderr();
    start("a  e\n", "", {"-dfl", "0x400"});
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find(std::string("The dictionary was obtained ") + c.source), std::string::npos)
        << c.name << ": " << trace;
    if (c.answer == nullptr) {
      // The words lie at, after and far beyond the one entry, so the searches meet the altered
      // offset from different sides.
      for (const char* word : {"a", "b", "\xFE"}) lookUp(word, NoLLCTag);
      continue;
    }
    // The message goes with a refused image: it must be there when the text was read in its place,
    // and absent when the image was used.
    EXPECT_EQ(HasMessage(run->messages, 37230), std::string(c.source) == "by reading the file") << c.name;
    EXPECT_EQ(lookUp("a", NoLLCTag), c.answer) << c.name;
  }
  beforeRun = nullptr;
}

TEST(AuxiliaryDictionaryImageWriter, TextsWithMessagesGetNoImage) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("engfe_auxdc_image_" + std::to_string(getpid()) + ".dic");
  // The second line has a capital, which the editor repairs with a warning. An image could not
  // repeat that warning, so the writer must refuse such a text.
  std::ofstream(path, std::ios::binary) << "a  e\nA  e\n";
  anAuxiliaryDictionarySyntax syntax;
  // The pronunciations use "e" alone, so defining it leaves the capital and the repeated entry as
  // what is left to report.
  syntax.defined['e'] = true;
  std::string problem;
  EXPECT_FALSE(WriteAuxiliaryDictionaryImage(path.string(), syntax, problem));
  EXPECT_NE(problem.find("does not load without messages"), std::string::npos) << problem;
  // A refusal must leave no image file behind for a later set-up to find.
  EXPECT_FALSE(std::filesystem::exists(TextImageName(path.string())));
  std::filesystem::remove(path);
}

}  // namespace
