// The British trie: loading and its checks, searches with variant and tag
// criteria, a damaged image, and the fall-backs of spelling variation,
// morphemic and segmental decomposition.

#include <gtest/gtest.h>

#include <cstring>

#include "cppbase/exception.h"
#include "engfe/pronounce/british_trie.h"
#include "pronounce/pronunciation_fixture.h"
#include "pronounce/trie_writer.h"

namespace {

// Writes bytes to a file of the test's own folder.
class aTrieFiles {
 public:
  // The process id keeps the folders of test processes running side by side apart, and the static
  // counter keeps apart those made within one process, so two objects do not write into the same
  // folder.
  aTrieFiles() {
    static int made = 0;
    folderField = std::filesystem::temp_directory_path() /
                  ("engfe_trie_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    std::filesystem::create_directories(folderField);
  }
  // The folder goes with the object, so a path returned by kit or write is good only while the
  // object lives. The tests keep it as a local for that reason.
  ~aTrieFiles() { std::filesystem::remove_all(folderField); }

  // The kit's files, with the trie given.
  std::string kit(const std::string& trie) const {
    for (const auto& file : std::filesystem::directory_iterator(theKit))
      std::filesystem::copy_file(file.path(), folderField / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    // The given trie is written after the copying. In the other order the kit's own yenggbr.trie
    // would be copied over it.
    write("yenggbr.trie", trie);
    return folderField.string();
  }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string path = (folderField / name).string();
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller gets its path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  std::filesystem::path folderField;
};

// Builds the sixteen bytes before the Character Table: eight of magic, then the two offsets with
// the high byte first. Header(16, 20) ends in 00 00 00 10 00 00 00 14. The length 8 is given
// because the magic holds a NUL, at which a plain literal would stop.
std::string Header(uint32_t characterTable, uint32_t initialNode) {
  std::string text("TRIEF\0\x01\x01", 8);
  for (uint32_t value : {characterTable, initialNode})
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(value >> shift & 0xFF);
  return text;
}

// Four bytes, which with the sixteen of the header make the least file size of 20.
const std::string theTrailer = "\xE0\xF0\xF0\xE0";

// The number and formatted text of the failure a file gives, or 0.
std::pair<uint16_t, std::string> LoadFailure(const std::string& path) {
  // Calls the loader without a front end. The caught message goes into a list of its own because
  // MessageText formats from a list.
  try {
    ReadTrieFile(aString(path.c_str()));
  } catch (const anException& failure) {
    aMessageList list(true);
    list.addMessage(failure.message());
    return {failure.message().messageNumber(), MessageText(list, failure.message().messageNumber())};
  }
  return {0, ""};
}

TEST(BritishTrieFileTest, LoadingChecksSizeMagicTrailerAndOffsets) {
  aTrieFiles files;
  // Nineteen x's break the magic as well, so getting 37143 and not 37144 shows that the size is
  // checked first.
  const std::string short19 = files.write("short.trie", std::string(19, 'x'));
  const auto [number, text] = LoadFailure(short19);
  EXPECT_EQ(number, 37143);
  EXPECT_EQ(text, "[engartic.initializeTrie] The size of the trie file \"" + short19 +
                      "\" is 19 bytes, but can not be less than 20.");
  // The refused files from here on break one rule each, so the number tells which check stopped
  // them. This one has 16 + 2 + 4 bytes and differs from a good file in the case of one letter.
  std::string magic = Header(16, 16) + "ab" + theTrailer;
  magic[0] = 't';
  EXPECT_EQ(LoadFailure(files.write("magic.trie", magic)).first, 37144);
  EXPECT_EQ(LoadFailure(files.write("trailer.trie", Header(16, 16) + "ab" + "\xE0\xF0\xF0\xE1")).first, 37145);
  // Offset 15 still lies inside the sixteen header bytes; 16 is the first place the Character
  // Table may start.
  EXPECT_EQ(LoadFailure(files.write("table.trie", Header(15, 16) + "ab" + theTrailer)).first, 37146);
  // Size 24: the initial node may lie at 20 (size - 4) but not at 21, nor
  // before the Character Table.
  EXPECT_EQ(LoadFailure(files.write("last.trie", Header(16, 20) + "abcd" + theTrailer)).first, 0);
  EXPECT_EQ(LoadFailure(files.write("past.trie", Header(16, 21) + "abcd" + theTrailer)).first, 37147);
  EXPECT_EQ(LoadFailure(files.write("before.trie", Header(18, 17) + "abcd" + theTrailer)).first, 37147);
  EXPECT_EQ(LoadFailure(files.write("empty.trie", Header(16, 16) + "\x20\0" + theTrailer)).first, 0);
}

TEST(BritishTrieFileTest, ASetUpFailsOnABadTrieAndSharesAGoodOne) {
  aTrieFiles bad;
  anEnglishSetupRun refused({"-ukenglish", "-dd", bad.kit(std::string(19, 'x'))});
  EXPECT_TRUE(refused.failed());
  EXPECT_TRUE(HasMessage(refused.messages, 37143));
  aTrieFiles good;
  // The explicit length 2 keeps the NUL as the second byte of the node.
  const std::string folder = good.kit(Header(16, 16) + std::string("\x20\0", 2) + theTrailer);
  // One capture spans both set-ups, so that the order of the two trace lines can be compared
  // below. The first run is still alive while the second is set up.
  testing::internal::CaptureStderr();
  anEnglishSetupRun first({"-ukenglish", "-dd", folder, "-debugflags", "0x400"});
  anEnglishSetupRun second({"-ukenglish", "-dd", folder, "-debugflags", "0x400"});
  const std::string trace = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(first.failed());
  ASSERT_FALSE(second.failed());
  // The two spaces before "the file" belong to the expected text.
  const std::size_t read = trace.find("[engartic.initializeTrie] The trie was obtained by reading  the file:");
  const std::size_t shared = trace.find("[engartic.initializeTrie] The trie was obtained from the shared resource:");
  EXPECT_NE(read, std::string::npos) << trace;
  EXPECT_NE(shared, std::string::npos) << trace;
  EXPECT_LT(read, shared);
}

// A search over an image written by the test.
struct aSearchResult {
  // False does not mean that the pronunciation is empty: when the word is there but the tag or
  // variant is not, the search still hands back an entry's pronunciation.
  bool satisfied;
  std::string pronunciation;
  // Length of the longest entry that begins the spelling, 0 if there is none.
  uint32_t longestMatch;
  int failure;
};

aSearchResult Search(const aTrieFileInformation& trie, std::string_view spelling, int tag = 0, int variant = 0) {
  aTrieSearch search(trie);
  aSearchResult result;
  result.satisfied = search.search(spelling, tag, variant, result.pronunciation, result.longestMatch);
  result.failure = search.failure();
  return result;
}

std::unique_ptr<aTrieFileInformation> Image(const std::string& bytes) {
  // The block is allocated with new[] and never freed here: CheckTrieImage takes it over, so it
  // must not be a pointer into the caller's string.
  char* block = new char[bytes.size()];
  std::memcpy(block, bytes.data(), bytes.size());
  // read_map frees what it gave with delete[].
  return CheckTrieImage(aString("test.trie"), block, static_cast<int32_t>(bytes.size()));
}

aTrieWriter SmallLexicon() {
  // The three entries for "lead" get variants 1, 2 and 3 in the order they are added, and the
  // variant tests depend on that order. "cat" begins "catherine", which gives an entry in the
  // middle of a path, and "read" has no tags at all.
  aTrieWriter writer;
  writer.add("cat", "k\"a+", {K_NN})
      .add("catherine", "k\"a-T6-rin", {K_NP})
      .add("lead", "l\"ed", {K_NN})
      .add("lead", "l\"Ed", {K_VB})
      .add("lead", "l\"Ed-", {K_NN, K_VB, K_JJ})
      .add("read", "r\"Ed")
      .add("a", "&", {K_AT, K_NN});
  return writer;
}

TEST(BritishTrieSearchTest, WordsPrefixesAndLongestMatches) {
  const auto trie = Image(SmallLexicon().image());
  // The longest match is kept even when the search fails: "catherines" gives 9 for "catherine",
  // and "catx" and "cath" give 3 for "cat". "rea" gives 0, because "read" is not a beginning of
  // it.
  const struct {
    const char* spelling;
    const char* pronunciation;
    uint32_t longest;
    int failure;
  } cases[] = {
      {"cat", "k\"a+", 3, 0},  {"catherine", "k\"a-T6-rin", 9, 0}, {"read", "r\"Ed", 4, 0},
      {"a", "&", 1, 0},        {"cath", "", 3, 1},                  {"catherines", "", 9, 4},
      {"rea", "", 0, 3},       {"cab", "", 0, 3},       {"x", "", 0, 5},                   {"", "", 0, 1},
      {"catx", "", 3, 5},      {"leads", "", 4, 4},
  };
  for (const auto& c : cases) {
    const aSearchResult r = Search(*trie, c.spelling);
    EXPECT_EQ(r.pronunciation, c.pronunciation) << c.spelling;
    EXPECT_EQ(r.longestMatch, c.longest) << c.spelling;
    EXPECT_EQ(r.failure, c.failure) << c.spelling;
  }
}

TEST(BritishTrieSearchTest, VariantAndPartOfSpeechChooseTheEntry) {
  const auto trie = Image(SmallLexicon().image());
  // Zero sets no condition. With a tag alone the first entry listing it wins, so K_VB gives
  // variant 2 although variant 3 lists it too. When not everything can be met, an existing variant
  // is kept (K_NN with 2 gives variant 2), a missing one falls back to the tag (K_VB with 4 gives
  // variant 2), and failing both the first entry is given.
  const struct {
    int tag, variant;
    bool satisfied;
    const char* pronunciation;
  } cases[] = {
      {0, 0, true, "l\"ed"},       {0, 2, true, "l\"Ed"},     {0, 3, true, "l\"Ed-"},
      {K_VB, 0, true, "l\"Ed"},    {K_JJ, 0, true, "l\"Ed-"}, {K_NP, 0, false, "l\"ed"},
      {K_VB, 4, false, "l\"Ed"},   {K_NP, 4, false, "l\"ed"}, {K_NN, 2, false, "l\"Ed"},
      {K_JJ, 3, true, "l\"Ed-"},   {0, 4, false, "l\"ed"},
  };
  for (const auto& c : cases) {
    const aSearchResult r = Search(*trie, "lead", c.tag, c.variant);
    EXPECT_EQ(r.satisfied, c.satisfied) << c.tag << " " << c.variant;
    EXPECT_EQ(r.pronunciation, c.pronunciation) << c.tag << " " << c.variant;
  }
  // Two tags inline (prefix kind 2), either one listed.
  EXPECT_TRUE(Search(*trie, "a", K_NN).satisfied);
  EXPECT_FALSE(Search(*trie, "a", K_VB).satisfied);
}

TEST(BritishTrieSearchTest, ALargeTrieWithWideOffsetsAndReferences) {
  aTrieWriter writer;
  // Writes i in base 7 with the letters a to g, lowest digit first, padded with a to four letters:
  // 0 is "aaaa" and 8 is "bbaa". The words are distinct, since from 2401 on they have five letters
  // and end in something other than a. "aaaa" is also the beginning of "aaaab", the word for 2401.
  const auto spell = [](int i) {
    std::string text;
    for (int n = i; n > 0 || text.size() < 4; n /= 7) text += static_cast<char>('a' + n % 7);
    return text;
  };
  for (int i = 0; i < 12000; ++i) writer.add(spell(i), "p\"r-" + std::to_string(i), {K_NN});
  const auto trie = Image(writer.image());
  // Guards the point of the test: unless the initial node lies more than 65536 bytes beyond the
  // table, two bytes would do for the offsets.
  ASSERT_GT(trie->initialNode - trie->characterTable, 0x10000u);
  // The checked indexes are multiples of 7, so these words begin with a. The number inside each
  // pronunciation tells which entry came back.
  for (int i = 0; i < 12000; i += 7)
    EXPECT_EQ(Search(*trie, spell(i)).pronunciation, "p\"r-" + std::to_string(i)) << i;
}

TEST(BritishTrieSearchTest, DamagedImagesEndTheSearchAsNotFound) {
  // Character Table "abcd" at 16; a leaf at 20 whose entry refers to it; the
  // initial node at 25 leads to the leaf through "x".
  const std::string leaf = std::string("\x21\x00\xA4\x00\x02", 5);
  // The last byte counts back from the node: 25 - 5 = 20, the leaf. The damage below makes it
  // 0x1F, and 25 - 31 = -6 lies before the file.
  const std::string root = std::string("\x20\x01x\x05", 4);
  const std::string good = Header(16, 25) + "abcd" + leaf + root + theTrailer;
  // The four characters start two into the table, so they run on past "cd" into the first two
  // bytes of the leaf. The length is given because the last of them is a NUL.
  EXPECT_EQ(Search(*Image(good), "x").pronunciation, std::string("cd\x21\x00", 4));
  struct {
    std::size_t at;
    char byte;
  } damage[] = {
      {25, '\x00'},  // child offset width 0
      {28, '\x1F'},  // a child before the file
      {24, '\x40'},  // a reference past the Character Table
      {26, '\xC8'},  // 200 characters run out of the file
  };
  // Each damage is made to a fresh copy and leaves header and trailer alone, so the image still
  // passes the checks at loading and the walk itself has to notice.
  for (const auto& d : damage) {
    std::string bytes = good;
    bytes[d.at] = d.byte;
    const auto trie = Image(bytes);
    aTrieSearch search(*trie);
    // A value left from before shows that a failing search clears the result.
    std::string result = "old";
    uint32_t longest = 0;
    EXPECT_FALSE(search.search("x", 0, 0, result, longest)) << d.at;
    EXPECT_EQ(result, "") << d.at;
    EXPECT_TRUE(search.damaged()) << d.at;
    EXPECT_EQ(search.failure(), 6) << d.at;
  }
}

TEST(BritishTrieSearchTest, PluralEndings) {
  // A closing X or E is replaced, not followed: "t\"E-6X" becomes "t\"E-6z" and "b\"E" becomes
  // "b\"iz". Otherwise s, z or iz is appended according to the last sound, and an empty
  // pronunciation stays empty.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},         {"k\"a+", "k\"a+s"}, {"t\"E-6X", "t\"E-6z"}, {"b\"E", "b\"iz"},
               {"b\"As", "b\"Asiz"}, {"d\"Og", "d\"Ogz"}, {"l\"ef", "l\"efs"},   {"X", "z"}};
  for (const auto& c : cases) {
    std::string text = c.in;
    AppendPluralSuffix(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The speak.m table spells b, i and m; no letter-to-sound rule knows more
// than "o".
const aSpeakMEntryList theLetterTable = {
    {"%", ""}, {"%#", ""}, {"%o", "o"}, {"*b", "bE"}, {"*i", "I"}, {"*m", "em"},
};

class BritishTrieTest : public aPronunciationFixture {
 protected:
  void SetUp() override {
    // The added words are the pieces the fall-backs must find: "colour" for "color", "amples" for
    // "examples", "mc" and "donald" for "McDonald". "happy" is there so that "unhappy" is refused
    // for its length and not for want of a stem.
    aTrieWriter writer = SmallLexicon();
    writer.add("fish", "f\"iS", {K_NN})
        .add("colour", "k\"^-l6X", {K_NN})
        .add("e", "\"Es")
        .add("amples", "'am-Plz")
        .add("change", "+S\"AndZ")
        .add("builder", "b\"il-d6X")
        .add("operator", "'o-p6-rA-+6X")
        .add("happy", "h\"a-PE")
        .add("mc", "m&k")
        .add("donald", "d\"o-nLd")
        .add("cnews", "k-nyUz")
        .add("ba", "b\"a");
    trieImage = writer.image();
    start(theLetterTable, "", true);
  }

  // The cascade for a word in mid-sentence.
  aResult cascade(const char* text, aPartOfSpeechTag tag = 0, uint32_t type = 0) {
    // A fresh sentence with a word in front keeps the tested word from being the first. The base
    // class's cascade is hidden by this one, hence the qualified call.
    newSentence();
    word("the", K_AT);
    return aPronunciationFixture::cascade(word(text, tag, type));
  }
};

TEST_F(BritishTrieTest, TheCascadeTriesTheTrieAndItsFallBacks) {
  // The method is checked beside the pronunciation to show which fall-back answered. In segmental
  // results "#" stands between segments and "-*-" between spelled letters: "BBCnews" splits into
  // BB and Cnews, giving "bE-*-bE#k-nyUz". A plural ending goes on the last letter only, as in
  // "emz".
  const struct {
    const char* text;
    aPartOfSpeechTag tag;
    anArticulationMethod method;
    const char* pronunciation;
  } cases[] = {
      {"cat", K_NN, FromTheTrie, "k\"a+"},
      {"Catherine", K_NP, FromTheTrie, "k\"a-T6-rin"},
      {"cats", K_NNS, FromSpellingVariation, "k\"a+s"},
      {"cat's", K_NN_PS, FromSpellingVariation, "k\"a+s"},
      {"cats'", K_NNS_PS, FromSpellingVariation, "k\"a+s"},
      {"color", K_NN, FromSpellingVariation, "k\"^-l6X"},
      {"colors", K_NNS, FromSpellingVariation, "k\"^-l6z"},
      {"es", K_NNS, FromSpellingVariation, "\"EsEz"},
      {"catfish", K_NN, FromMorphemicDecomposition, "k\"a+-f\"iS"},
      {"catfishly", K_RB, FromMorphemicDecomposition, "k\"a+-f\"iS-lE"},
      {"catafish", K_NN, FromMorphemicDecomposition, "k\"a+-&-f\"iS"},
      {"cooperator", K_NN, FromMorphemicDecomposition, "kO-'o-p6-rA-+6X"},
      {"examples", K_NNS, FromMorphemicDecomposition, "eg-z'am-Plz"},
      {"exchange", K_NN, FromMorphemicDecomposition, "eKs-+S\"AndZ"},
      {"rebuilder", K_NN, FromMorphemicDecomposition, "rE-b\"il-d6X"},
      {"McDonald", K_NP, FromSegmentalDecomposition, "m&k#d\"o-nLd"},
      {"IBMs", K_NNS, FromSegmentalDecomposition, "I-*-bE-*-emz"},
      {"IBM's", K_NN_PS, FromSegmentalDecomposition, "I-*-bE-*-emz"},
      {"BBCnews", K_NN, FromSegmentalDecomposition, "bE-*-bE#k-nyUz"},
  };
  for (const auto& c : cases) {
    const aResult r = cascade(c.text, c.tag);
    EXPECT_EQ(r.method, c.method) << c.text;
    EXPECT_EQ(r.pronunciation, c.pronunciation) << c.text;
  }
  // Seven letters are too few for a fixed prefix.
  EXPECT_NE(cascade("unhappy", K_JJ).method, FromMorphemicDecomposition);
}

TEST_F(BritishTrieTest, SegmentalDecompositionRefusesWhatItCannotSplit) {
  // In turn: no lower case, digits, an apostrophe inside, a part the trie lacks ("foo"), and no
  // capital.
  for (const char* text : {"IBMS", "R2D2", "I'BM", "McFoo", "ebay"})
    EXPECT_NE(cascade(text, K_NP).method, FromSegmentalDecomposition) << text;
  // Twenty case runs are examined, twenty-one are not.
  std::string twenty;
  // Each "Ba" is two case runs and one segment, so ten of them make twenty runs. The result is ten
  // times the three characters of "b\"a" with nine "#" between them, 39 in all; one "a" in front
  // makes the twenty-first run.
  for (int i = 0; i < 10; ++i) twenty += "Ba";
  const aResult examined = cascade(twenty.c_str(), K_NP);
  EXPECT_EQ(examined.method, FromSegmentalDecomposition);
  EXPECT_EQ(examined.pronunciation.size(), 10 * 3 + 9u) << examined.pronunciation;
  EXPECT_NE(cascade(("a" + twenty).c_str(), K_NP).method, FromSegmentalDecomposition);
}

TEST_F(BritishTrieTest, AProperNounMarkerIsNeededAndTracingChangesNothing) {
  // With the flag set, the same name is decomposed when it carries its "$C" and refused without
  // it.
  EXPECT_EQ(cascade("McDonald$C", K_NP, LEX_MARKED_AS_PROPER_NOUN).method, FromSegmentalDecomposition);
  EXPECT_NE(cascade("McDonald", K_NP, LEX_MARKED_AS_PROPER_NOUN).method, FromSegmentalDecomposition);
  // Set after the untraced calls, so that the last one repeats the refused call with nothing
  // changed but the flag. Its output is captured and dropped; what counts is that the method is
  // still not segmental.
  frontEnd().debugFlags |= 0x800000;
  testing::internal::CaptureStderr();
  const aResult traced = cascade("McDonald", K_NP, LEX_MARKED_AS_PROPER_NOUN);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(traced.method, FromSegmentalDecomposition);
  EXPECT_FALSE(HasMessage(run->messages, 37152));
}

TEST_F(BritishTrieTest, HomographsComeBeforeTheTrieAndHerbIsNotOne) {
  // "read" and "lead" are both in the trie, so another method or pronunciation shows that the trie
  // was not asked first: for a noun it would have given "l\"ed".
  EXPECT_EQ(cascade("read", K_VB).method, FromHomographProcessing);
  EXPECT_EQ(cascade("lead", K_NN).pronunciation, "l\"Ed") << "the homograph's DEFAULT";
  EXPECT_NE(cascade("Herb", K_NN).method, FromHomographProcessing);
}

TEST_F(BritishTrieTest, TheWalkTraceShowsNodesAndSegments) {
  frontEnd().debugFlags |= 0x10000000;
  std::string result;
  uint32_t longest = 0;
  testing::internal::CaptureStderr();
  // Calls the search directly, so the captured text holds the walk of "cat" without the rest of
  // the cascade.
  pronunciation().searchTrie("cat", 0, 0, result, longest);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, "k\"a+");
  EXPECT_NE(trace.find("[engartic.searchTrie] With character c at node 1:  c=0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[engartic.searchTrie] Segment 1:  r=1 w=0 f=1 b=4 offset: "), std::string::npos) << trace;
}

class BritishDamagedTrieTest : public aPronunciationFixture {};

TEST_F(BritishDamagedTrieTest, ADamagedTrieIsReportedOncePerFrontEnd) {
  // The image of the damaged-image test with the first byte of its initial node set to 0. Header
  // and trailer are sound, so the set-up succeeds and the damage shows only in a search.
  std::string bytes = Header(16, 25) + "abcd" + std::string("\x21\x00\xA4\x00\x02", 5) +
                      std::string("\x00\x01x\x05", 4) + theTrailer;
  trieImage = bytes;
  start(theLetterTable, "", true);
  std::string result;
  uint32_t longest = 0;
  EXPECT_FALSE(pronunciation().searchTrie("x", 0, 0, result, longest));
  EXPECT_FALSE(pronunciation().searchTrie("x", 0, 0, result, longest));
  // Two failing searches leave one message, and comparing the whole list shows that no other was
  // given.
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37156});
}

}  // namespace
