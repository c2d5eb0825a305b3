/*
 * Checks how the tagger loads its uncompacted and compacted disambiguation lexicons and how words
 * are then looked up in them. A test hands lexicon bytes to aLexiconTagger, which writes them to a
 * fresh folder; loadAll, or one initializer alone, reads them back, and the test compares
 * messages, failures, entry counts and lookups. Damaged input comes in two grades: a bad line is
 * reported and dropped, while a file that cannot be used ends the load with an exception. The last
 * tests cover the tables that taggers on the same paths share, also when two threads load at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_fixture.h"

namespace {

// A tagger on the minimal files with the given lexicons in place of theirs.
struct aLexiconTagger : aTestTagger {
  aLexiconTagger(const std::string &Uncompacted, const std::string &Compacted)
      : aTestTagger(Write(Uncompacted, Compacted)) {}
  // Static because it runs before the base class is constructed: the files must be on disk by the
  // time aTestTagger receives their paths. The n-gram and endings files keep their minimal
  // contents, so what a test sees comes from the two lexicons it supplies.
  static aTaggerFilePaths Write(const std::string &Uncompacted, const std::string &Compacted) {
    aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("lexicon"));
    WriteTestFile(paths.disambUnc, Uncompacted);
    WriteTestFile(paths.disambCom, Compacted);
    return paths;
  }
};

// Every table of the two taggers is the one shared object.
void ExpectSameSharedData(const engparts &A, const engparts &B) {
  EXPECT_EQ(A.udisEntries, B.udisEntries);
  EXPECT_EQ(A.cdisPartsOfSpeech, B.cdisPartsOfSpeech);
  EXPECT_EQ(A.cdisHashCodesIndex, B.cdisHashCodesIndex);
  EXPECT_EQ(A.cngrmBiArray, B.cngrmBiArray);
  EXPECT_EQ(A.cngrmTrigramIndex, B.cngrmTrigramIndex);
  EXPECT_EQ(A.endingsTable, B.endingsTable);
  EXPECT_EQ(A.hashedTagsHashTable, B.hashedTagsHashTable);
  EXPECT_EQ(A.UnlikelyProperNounsTable, B.UnlikelyProperNounsTable);
  EXPECT_EQ(A.firstPieceOfHyphenatedNounsHashTable, B.firstPieceOfHyphenatedNounsHashTable);
}

std::string Lookup(engparts &Tagger, const char *Word) {
  // A null result becomes "(none)", since building a std::string from a null pointer is undefined.
  const char *entry = yrblook::lookup_internal(Tagger, Word);
  return entry == nullptr ? "(none)" : entry;
}

} // namespace

TEST(UncompactedDisambiguation, BadLinesAreReportedAndDropped) {
  aLexiconTagger t("cat\tNN/3\n\ndog NN/5\n", CompactedDisambiguationBytes({}));
  t.loadAll();
  ASSERT_EQ(t.messageNumbers(), (std::vector<uint16_t>{38220, 38221}));
  const std::string path = t.files.disambUnc;
  EXPECT_EQ(t.messageText(0), "[engparts.initializeUncompactedDisambiguationFile]  Line 2 of file \"" + path +
                                  "\" begins with the control character \"0x0a\".  The first character of uncompacted disambiguation file lines must start a \"word\" and cannot therefore be a control character.  This character has been ignored.");
  EXPECT_EQ(t.messageText(1), "[engparts.initializeUncompactedDisambiguationFile]  Column 9 of line 2 of file \"" + path +
                                  "\" is the control character \"0x0a\".  It is supposed to be a tab character following the \"word\" \"dog NN/5\".  Every uncompacted disambiguation file lines must begin with a \"word\" and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.");
  EXPECT_EQ(Lookup(*t.tagger, "cat"), "NN/3");
  EXPECT_EQ(Lookup(*t.tagger, "dog"), "(none)");
  EXPECT_EQ(t.tagger->udisNumberOfEntries, 1u);
}

// A zeroed file is refused by name with a bounded number of warnings before.
TEST(UncompactedDisambiguation, AZeroedFileGivesBoundedWarningsAndIsRefused) {
  aLexiconTagger t(std::string(100000, '\0'), CompactedDisambiguationBytes({}));
  EXPECT_THROW(t.loadAll(), anException);
  const std::vector<uint16_t> numbers = t.messageNumbers();
  // Each zero stands where a word should start and draws 38220. After 50 of these the load gives
  // up with 38240, the 51st message, at index 50. The assertion stops the test here if the count
  // differs, which keeps the index below within range.
  ASSERT_EQ(numbers.size(), 51u);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 38220), 50);
  EXPECT_EQ(numbers.back(), 38240);
  EXPECT_NE(t.messageText(50).find("\"" + t.files.disambUnc + "\" has more than 50"), std::string::npos);
}

TEST(UncompactedDisambiguation, ValueChecksOfALine) {
  // Where a line is faulty, a good line b follows it, so the load still succeeds and an entry
  // count of 1 shows that just the faulty line was dropped. In the last case \x01 ends the value
  // "NN" before any slash, which gives 38222 and then 38223 for one line. A hex escape takes in
  // all hex digits after it, so the character following \x01 must not be 0-9 or a-f in either
  // case.
  const struct {
    std::string file;
    std::vector<uint16_t> messages;
    uint32_t entries;
  } cases[] = {
      {"a\tNN/1\tJJ\nb\tNN/2\n", {38222}, 1},       // a value without a slash
      {"a\tNN/1\t\nb\tNN/2\n", {38222}, 1},         // a trailing tab
      {"a\tNN/1\x01JJ/2\nb\tNN/2\n", {38223}, 1},   // another control character
      {"a\tNN/1\r\nb\tNN/2\rc\tVB/1", {}, 3},        // every line end, and none at the end
      {"a b\tNN/1\nb\tNN/2\n", {}, 2},              // blanks are ordinary characters
      {"a\tNN\x01x\nb\tNN/2\n", {38222, 38223}, 1}, // one line, both faults
  };
  for (const auto &c : cases) {
    aLexiconTagger t(c.file, CompactedDisambiguationBytes({}));
    t.loadAll();
    EXPECT_EQ(t.messageNumbers(), c.messages) << c.file;
    EXPECT_EQ(t.tagger->udisNumberOfEntries, c.entries) << c.file;
  }
  // With its single line dropped the file has nothing left, so the warning is followed by failure
  // 38225. Column 10 in the warning is the line end that closes "JJ": a, tab, NN/1 and tab fill
  // columns 1 to 7, JJ fills 8 and 9.
  aLexiconTagger t("a\tNN/1\tJJ\n", CompactedDisambiguationBytes({}));
  const aFailure failure = FailureOf([&] { t.loadAll(); });
  EXPECT_EQ(failure.number, 38225);
  EXPECT_EQ(failure.text, "[engparts.initializeUncompactedDisambiguationFile]  There are no valid lines in the file \"" +
                              t.files.disambUnc + "\".");
  EXPECT_EQ(t.messageText(0), "[engparts.initializeUncompactedDisambiguationFile]  Line 1 of file \"" + t.files.disambUnc +
                                  "\" begins with the text \"a\tNN/1\tJJ\".  The \"ps/n\" value preceding column 10 has no slash in it.  Every uncompacted disambiguation file line must begin with a \"word\" and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.");
}

TEST(UncompactedDisambiguation, WordsCompareUpToATabOrTheEnd) {
  // A tab ends a word just as the terminating zero does, so "a\tb" counts as "a" and sorts before
  // "a b". The \xE9 case requires bytes to compare as unsigned: 233 is above 'z' (122), while as a
  // signed char it would be -23 and sort below.
  const struct {
    const char *a, *b;
    int sign;
  } cases[] = {{"cat", "cat\tNN/3", 0}, {"cat\tX", "cat\tY", 0}, {"ca", "cat", -1}, {"cat", "ca", 1},
               {"\xE9", "z", 1},        {"a b", "a\tb", 1}};
  for (const auto &c : cases) {
    const int result = CompareDisambiguationWords(c.a, c.b);
    // Reduces the result to -1, 0 or 1, because the sign is what the cases fix, not the size: a
    // result of -7 gives 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(CompactedDisambiguation, EveryEntryIsFoundByItsOwnCode) {
  // 45 words, so that blocks of 20 end inside the list; sorted by code.
  std::vector<std::pair<int32_t, std::string>> words;
  // Makes one word more than the lexicon needs; the one with the highest code is taken out again
  // to serve as the lookup beyond the range.
  for (int i = 0; i < 46; ++i) {
    const std::string word = "w" + std::to_string(i);
    words.emplace_back(hash_code(word.c_str()), word);
  }
  std::sort(words.begin(), words.end());
  const auto outside = words.back();  // above every entry's code
  words.pop_back();
  std::vector<std::pair<std::string, std::string>> lexicon;
  // The number in each entry is the word's place in code order, so a lookup that lands on a
  // neighbour returns a different text and fails.
  for (size_t i = 0; i < words.size(); ++i) lexicon.emplace_back(words[i].second, "NN/" + std::to_string(i));
  aLexiconTagger t("zzz\tNN/1\n", CompactedDisambiguationBytesOfWords(lexicon));
  t.loadAll();
  engparts &tagger = *t.tagger;
  // The index has a slot for each 20 deltas and ends with the highest code; 45 deltas, for
  // example, would give 45 / 20 + 2 = 4 slots. That last slot is also the upper limit quoted in
  // message 38230 below.
  EXPECT_EQ(tagger.cdisHashCodesIndexSize, tagger.cdisNumberOfDeltas / 20 + 2);
  EXPECT_EQ(tagger.cdisHashCodesIndex[tagger.cdisHashCodesIndexSize - 1], static_cast<uint32_t>(words.back().first));
  for (size_t i = 0; i < words.size(); ++i) {
    const char *entry = tagger.lookUpInCompactedDisambiguationFile(words[i].second.c_str());
    ASSERT_NE(entry, nullptr) << words[i].second;
    EXPECT_EQ(std::string(entry), "NN/" + std::to_string(i)) << words[i].second;
  }
  EXPECT_TRUE(t.messageNumbers().empty());
  EXPECT_EQ(tagger.lookUpInCompactedDisambiguationFile("x%"), nullptr);  // no code: no message
  EXPECT_TRUE(t.messageNumbers().empty());
  // A code above the last entry is reported as well as not found, unlike "x%", which returns null
  // silently.
  EXPECT_EQ(tagger.lookUpInCompactedDisambiguationFile(outside.second.c_str()), nullptr);
  ASSERT_EQ(t.messageNumbers(), std::vector<uint16_t>{38230});
  EXPECT_EQ(t.messageText(0), "[engparts.lookUpInCompactedDisambiguationFile]  The hash code " + std::to_string(outside.first) +
                                  " for the string \"" + outside.second + "\" is suspect; the required range is 0 .. " +
                                  std::to_string(words.back().first) + ".");
}

TEST(CompactedDisambiguation, CodesBetweenEntriesAndSharedCodes) {
  // Three words by code: entries for the outer two only, and the lowest
  // code given twice.
  std::vector<std::pair<int32_t, std::string>> words;
  for (const char *word : {"b", "c", "d"}) words.emplace_back(hash_code(word), word);
  // Which of the three letters has the lowest code depends on hash_code, so the order is computed
  // rather than assumed.
  std::sort(words.begin(), words.end());
  const std::vector<std::pair<uint32_t, std::string>> entries = {
      {words[0].first, "NN/2"}, {words[0].first, "JJ/9"}, {words[2].first, "VB/4"}};
  aLexiconTagger t("zzz\tNN/1\n", CompactedDisambiguationBytes(entries));
  t.loadAll();
  engparts &tagger = *t.tagger;
  // The middle word's code lies inside the range but has no entry, so it must give null and not
  // the entry of the next code. For the repeated lowest code the first entry given, NN/2, wins
  // over JJ/9.
  EXPECT_EQ(tagger.lookUpInCompactedDisambiguationFile(words[1].second.c_str()), nullptr);
  EXPECT_STREQ(tagger.lookUpInCompactedDisambiguationFile(words[2].second.c_str()), "VB/4");
  EXPECT_STREQ(tagger.lookUpInCompactedDisambiguationFile(words[0].second.c_str()), "NN/2");
}

TEST(CompactedDisambiguation, DamagedFilesFailWithTheirMessages) {
  const std::string sound = CompactedDisambiguationBytesOfWords({{"dog", "NN/5"}});
  // The header text has 15 characters and a terminating zero, so the first line starts 16 bytes
  // on. The count below is found the same way: 17 characters and a zero put it 18 bytes after the
  // start of its header.
  const size_t linesStart = sound.find("Parts of Speech") + 16;
  std::string longLine = sound;
  longLine.insert(linesStart, std::string(300, 'x'));
  std::string hugeCount = sound;
  const uint32_t huge = 0x7FFFFFFF;
  std::memcpy(&hugeCount[sound.find("Number of Entries") + 18], &huge, 4);
  std::string noLineEnd = sound.substr(0, sound.find("End of Compact Disamb") - 1);  // last line cut
  // In the line failures i is the index of the line that could not be read: 3 after three complete
  // lines, 0 for the first line grown to 304 characters, 255 for the last one without its end.
  // "Start of Compact Disamb" fails although both texts in the message look equal, because the
  // terminating zero is absent. The last case passes the length 41 explicitly, since a plain
  // literal would stop at its first embedded zero.
  const struct {
    std::string bytes;
    uint16_t number;
    std::string text;
  } cases[] = {
      {sound.substr(0, linesStart + 7), 38203,  // "NN/5", two empty lines, then nothing
       "[engparts.initializeCompactedDisambiguationFile]  The compacted disambiguation file is invalid; i is 3."},
      {longLine, 38203,
       "[engparts.initializeCompactedDisambiguationFile]  The compacted disambiguation file is invalid; i is 0."},
      {noLineEnd, 38203,
       "[engparts.initializeCompactedDisambiguationFile]  The compacted disambiguation file is invalid; i is 255."},
      {hugeCount, 38501,
       "[engutils.assert_header]  Found an invalid header:  expected \"Part of Speech Codes\" with length 20, but found \"\" with length 0."},
      {"Start of Compact Disamb", 38501,
       "[engutils.assert_header]  Found an invalid header:  expected \"Start of Compact Disamb\" with length 23, but found \"Start of Compact Disamb\" with length 23."},
      {std::string("Start of Compact Disamb\0Number of Entrie\0", 41), 38501,
       "[engutils.assert_header]  Found an invalid header:  expected \"Number of Entries\" with length 17, but found \"Number of Entrie\" with length 17."},
  };
  for (const auto &c : cases) {
    aLexiconTagger t("a\tNN/1\n", c.bytes);
    // Calls the one initializer directly, so the other files play no part in the failure.
    const aFailure failure = FailureOf([&] { t.tagger->initializeCompactedDisambiguationFile(aString(t.files.disambCom)); });
    EXPECT_EQ(failure.number, c.number) << failure.text;
    EXPECT_EQ(failure.text, c.text);
    // A failed load must leave the table pointer null, not pointing at a partly read table.
    EXPECT_EQ(t.tagger->cdisPartsOfSpeech, nullptr);
  }
  aLexiconTagger missing("a\tNN/1\n", sound);
  const std::string path = missing.files.disambCom + ".gone";
  const aFailure failure = FailureOf([&] { missing.tagger->initializeCompactedDisambiguationFile(aString(path)); });
  EXPECT_EQ(failure.number, 38202);
  EXPECT_EQ(failure.kind, pathOpenError);
  EXPECT_EQ(failure.text, "[engparts.initializeCompactedDisambiguationFile]  A request to open file \"" + path +
                              "\" for binary read failed:  errno is 2 (\"No such file or directory\").");
}

TEST(TaggerLexicon, WordLookupOrder) {
  aLexiconTagger t("Apple\tNP/7\napple\tNN/9\ncat\tNN/3\n",
                   CompactedDisambiguationBytesOfWords({{"cat", "VB/1"}, {"dog", "NN/5"}}));
  t.loadAll();
  engparts &tagger = *t.tagger;
  // The uncompacted lexicon comes before the compacted one, so cat gives NN/3 and not VB/1. A word
  // is tried as written before its lower-case form: Apple has its own entry, APPLE falls back to
  // apple, and DOG reaches dog in the compacted lexicon. zzzq is in neither and gets the default
  // tags.
  const struct {
    const char *word;
    const char *entry;
  } cases[] = {{"cat", "NN/3"},   {"dog", "NN/5"},   {"Apple", "NP/7"}, {"APPLE", "NN/9"},
               {"DOG", "NN/5"},   {"zzzq", "NN/10\tVB/1\tJJ/1"}};
  for (const auto &c : cases) EXPECT_STREQ(tagger.lookUpWord(c.word), c.entry) << c.word;
}

TEST(TaggerLexicon, SharedDataIsBuiltOnceAndAFailedBuildRecordsNothing) {
  const aTaggerFilePaths files = WriteMinimalTaggerFiles(NewTestFolder("shared"));
  aTestTagger first(files);
  aTestTagger second(files);
  first.loadAll();
  second.loadAll();
  ExpectSameSharedData(*first.tagger, *second.tagger);

  aTaggerFilePaths broken = WriteMinimalTaggerFiles(NewTestFolder("retry"));
  // A lone line end leaves no valid line, so the build fails with 38225. The same path is then
  // rewritten, and a second tagger must read the new contents instead of meeting a remembered
  // failure.
  WriteTestFile(broken.disambUnc, "\n");
  aTestTagger failing(broken);
  EXPECT_EQ(FailureOf([&] { failing.loadAll(); }).number, 38225);
  WriteTestFile(broken.disambUnc, "a\tAT/1\n");
  aTestTagger later(broken);
  later.loadAll();  // builds again
  EXPECT_EQ(later.tagger->udisNumberOfEntries, 1u);
}

TEST(TaggerLexicon, ChannelsLoadingAtOnceShareOneBuild) {
  const aTaggerFilePaths files = WriteMinimalTaggerFiles(NewTestFolder("together"));
  aTestTagger first(files);
  aTestTagger second(files);
  // Two taggers on the same paths load from two threads, and whichever gets there first, both must
  // end up with the same tables.
  std::thread other([&] { first.loadAll(); });
  second.loadAll();
  // The join must come before the comparison, which reads tables that the other thread may still
  // be setting.
  other.join();
  ExpectSameSharedData(*first.tagger, *second.tagger);
}
