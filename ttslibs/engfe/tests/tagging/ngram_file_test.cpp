/*
 * Covers the compacted n-gram tables from file bytes to lookups, together with the block index
 * that the compacted lexicon shares. Test tables are turned into file bytes, written to a fresh
 * folder and loaded by a tagger or by a reader function. Sound files are then queried for trigram
 * values and bigram estimates, while damaged ones must fail with a given message. The block index
 * holds running sums of byte deltas, and the last tests check both its arithmetic and the choice
 * between using the index in the file and building a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "engfe/module/text_stamp.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_fixture.h"

namespace {

// The minimal files come first and the n-gram file is then written over its path; in the other
// order the minimal set could replace the tables under test.
aTestTagger TaggerWith(const aCompactedNGramContents &Tables) {
  aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("ngram"));
  WriteTestFile(paths.comNGram, CompactedNGramBytes(Tables));
  return aTestTagger(paths);
}

} // namespace

TEST(NGramTables, TrigramsAreFoundByTheirKeysOnly) {
  aCompactedNGramContents tables;
  // The keys run 3, 14, 25 and so on up to 487, with the values 100 to 144.
  for (int i = 0; i < 45; ++i) tables.trigrams[3 + 11 * i] = static_cast<uint8_t>(100 + i);  // blocks of 20 end inside
  // The gap from 487 to 19282 is 18795, far more than the 255 that one byte delta can express.
  tables.trigrams[engparts::trigramKey(K_AT, K_NN, K_IN)] = 77;  // far away: fillers between
  aTestTagger t = TaggerWith(tables);
  t.loadAll();
  engparts &tagger = *t.tagger;
  EXPECT_EQ(engparts::trigramKey(K_AT, K_NN, K_IN), 19282);
  for (int i = 0; i < 45; ++i) EXPECT_EQ(tagger.logTrigramFreq(3 + 11 * i), 100 + i) << i;
  EXPECT_EQ(tagger.logTrigramFreq(19282), 77);
  // Key 4 lies between the stored keys 3 and 14, so a search that stops at the nearest key would
  // wrongly return 100.
  EXPECT_EQ(tagger.logTrigramFreq(4), 0);        // between two keys
  EXPECT_EQ(tagger.logTrigramFreq(0), 0);        // the first key is 3
  // The index ends one above the last key, so 19283 is still in range: it yields 0 without a
  // message.
  EXPECT_EQ(tagger.logTrigramFreq(19283), 0);    // T + 1
  // Must stand before the next two lookups, which do add messages.
  EXPECT_TRUE(t.messageNumbers().empty());
  EXPECT_EQ(tagger.logTrigramFreq(19284), 0);
  EXPECT_EQ(tagger.logTrigramFreq(-1), 0);
  // Out of range also yields 0 but leaves a message, with one number for too high and another for
  // too low, in the order of the calls.
  EXPECT_EQ(t.messageNumbers(), (std::vector<uint16_t>{38227, 38226}));
  EXPECT_EQ(t.messageText(0), "[engparts.logTrigramFreq]  The trigram parameter value 19284 is not in the index, whose highest value is 19283.");
  EXPECT_EQ(t.messageText(1), "[engparts.logTrigramFreq]  The trigram parameter value -1 is not in the index, whose lowest value is 0.");
}

// Key 0 equals the running sum before any delta is added, so it could be mistaken for a match.
// Here it is a real entry worth 9; in a table whose first key is 3 it must give 0.
TEST(NGramTables, KeyZeroIsTheFirstEntryOnlyWhenItsKeyIsZero) {
  aCompactedNGramContents tables;
  tables.trigrams[0] = 9;
  tables.trigrams[5] = 4;
  aTestTagger t = TaggerWith(tables);
  t.loadAll();
  EXPECT_EQ(t.tagger->logTrigramFreq(0), 9);
  EXPECT_EQ(t.tagger->logTrigramFreq(5), 4);
}

TEST(NGramTables, EstimateFromBigramsIsCappedAt32) {
  aCompactedNGramContents tables;
  // Bigrams lie in rows of 80, the first tag choosing the row. Returning a reference lets the
  // lines below assign through it.
  const auto bigram = [&](int x, int y) -> uint8_t & { return tables.bigrams[static_cast<size_t>(x * 80 + y)]; };
  bigram(K_AT, K_NN) = 30;
  bigram(K_NN, K_IN) = 20;
  // The estimate adds the two bigrams and takes off the unigram of the middle tag: 30 + 20 - 10 =
  // 40, which is cut to 32.
  tables.unigrams[K_NN] = 10;  // 40: capped
  bigram(K_AT, K_VB) = 5;
  bigram(K_VB, K_IN) = 6;
  // 5 + 6 - 20 = -9: the cap works upwards only, and negative estimates are returned unchanged.
  tables.unigrams[K_VB] = 20;  // -9
  aTestTagger t = TaggerWith(tables);
  t.loadAll();
  // The tags go in last to first here, whereas trigramKey takes them first to last.
  EXPECT_EQ(t.tagger->estimateLogTrigramFreq(K_IN, K_NN, K_AT), 32);
  EXPECT_EQ(t.tagger->estimateLogTrigramFreq(K_IN, K_VB, K_AT), -9);
}

TEST(NGramTables, DamagedFilesFailWithTheirMessages) {
  aCompactedNGramContents tables;
  tables.trigrams[7] = 1;
  tables.trigrams[9] = 2;
  const std::string sound = CompactedNGramBytes(tables);
  // The header is 14 characters long and is followed by a terminating byte, so the values start 15
  // bytes after its beginning.
  const size_t valuesAt = sound.find("Trigram Values") + 15;
  std::string hugeCount = sound;
  const uint32_t huge = 0x7FFFFFF0;
  // Overwrites the four-byte count that follows the 16 characters of the header and their
  // terminator. The count becomes 2147483632, and the read must stop at the end of the file.
  std::memcpy(&hugeCount[sound.find("Number of Deltas") + 17], &huge, 4);
  // Keeps one of the two values, hence "2 element(s)" and "elementsRead is 1" in the message.
  std::string shortValues = sound.substr(0, valuesAt + 1);
  std::string badHeader = sound;
  badHeader[sound.find("Bigram Array")] = 'b';
  // An empty text means that only the number is checked. The cut at "Number of Deltas" + 19 leaves
  // two of the count's four bytes, so not even one whole element is read.
  const struct {
    std::string bytes;
    uint16_t number;
    std::string text;
  } cases[] = {
      {shortValues, 38207,
       "[engparts.initializeCompactedNGramTables]  The fread for 2 element(s) of size 1 failed with errno 0 (\"Success\"); elementsRead is 1."},
      {hugeCount, 38206,
       "[engparts.initializeCompactedNGramTables]  The fread for 2147483632 element(s) of size 1 failed with errno 0 (\"Success\"); elementsRead is " +
           std::to_string(sound.size() - (sound.find("Trigram Deltas") + 15)) + "."},
      {sound.substr(0, sound.find("Number of Deltas") + 19), 38205,
       "[engparts.initializeCompactedNGramTables]  The fread for one element of size 4 failed with errno 0 (\"Success\"); elementsRead is 0."},
      {badHeader, 38501,
       "[engutils.assert_header]  Found an invalid header:  expected \"Bigram Array\" with length 12, but found \"bigram Array\" with length 13."},
      {sound.substr(0, sound.size() - 100), 38209, ""},
      {sound.substr(0, sound.find("Unigram Array") - 10), 38208, ""},
  };
  for (const auto &c : cases) {
    aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("ngrambad"));
    WriteTestFile(paths.comNGram, c.bytes);
    aTestTagger t(paths);
    // Calls the one loading step directly, so that the failure can come from no other tagger file.
    const aFailure failure = FailureOf([&] { t.tagger->initializeCompactedNGramTables(aString(paths.comNGram)); });
    EXPECT_EQ(failure.number, c.number) << failure.text;
    if (!c.text.empty()) {
      EXPECT_EQ(failure.text, c.text);
    }
    // A failed load must not leave the bigram pointer set.
    EXPECT_EQ(t.tagger->cngrmBiArray, nullptr);
  }
}

TEST(NGramTables, BlockIndexSumsEveryTwentyDeltas) {
  // Byte deltas are summed eight at a time: large values and lengths that
  // are not multiples of 8 or 20 must give the sums one at a time would.
  for (const size_t length : {size_t{0}, size_t{7}, size_t{20}, size_t{61}, size_t{1000}}) {
    // Length 61 gives 61 / 20 + 2 = 5 entries: the sums before deltas 0, 20, 40 and 60, then the
    // closing entry. Length 0 still gives two.
    std::vector<uint8_t> deltas(length);
    // Every third delta is the largest byte, so sums kept in too narrow a type would overflow.
    for (size_t i = 0; i < length; ++i) deltas[i] = static_cast<uint8_t>(i % 3 == 0 ? 255 : (i * 37) % 256);
    const std::vector<uint32_t> index = MakeBlockIndex(std::span<const uint8_t>(deltas), 1);
    ASSERT_EQ(index.size(), length / 20 + 2) << length;
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
      if (i % 20 == 0) {
        EXPECT_EQ(index[i / 20], sum) << length << " at " << i;
      }
      sum += deltas[i];
    }
    // With 1 as the second argument the closing entry is the total plus one, an exclusive upper
    // bound for keys.
    EXPECT_EQ(index.back(), sum + 1) << length;
  }
}

namespace {

// What a reader made of a file's block index.
struct aReadIndex {
  std::vector<uint32_t> index;     // as read or built
  std::vector<uint32_t> expected;  // built from the deltas read
  bool inPlace = false;
  bool built = false;
};

// Serves both readers, whose table types differ. The index is copied because the tables it may
// point into are gone once the calling lambda returns. It counts as in place when its address
// falls within the bytes of the loaded file.
template <typename aTables>
aReadIndex IndexOf(const aTables &Read, std::span<const uint32_t> Index, const std::vector<uint32_t> &Built,
                   std::vector<uint32_t> Expected) {
  const uint8_t *at = reinterpret_cast<const uint8_t *>(Index.data());
  return {std::vector<uint32_t>(Index.begin(), Index.end()), std::move(Expected),
          at >= Read.file.data() && at < Read.file.data() + Read.file.size(), !Built.empty()};
}

} // namespace

TEST(TaggerBlockIndexes, ACarriedIndexIsReadInPlaceOnlyFromAFileAsTheKitWroteIt) {
  aCompactedNGramContents tables;
  for (int i = 0; i < 300; ++i) tables.trigrams[2 + 7 * i] = static_cast<uint8_t>(i);
  tables.trigrams[200000] = 5;  // fillers
  // Codes 40000 apart cannot be reached by one byte delta, so this file needs fillers too.
  std::vector<std::pair<uint32_t, std::string>> entries;
  for (uint32_t i = 0; i < 300; ++i) entries.emplace_back(i * 40000u + 3, i % 2 ? "NN/1" : "VB/1");
  const struct {
    const char *file;
    std::string sound;
    const char *end;
    std::function<aReadIndex(const std::string &)> read;
  } kinds[] = {
      {"n-grams", CompactedNGramBytes(tables), "End of Compact Ngram Table",
       [](const std::string &Path) {
         const auto read = ReadCompactedNGramFile(aString(Path));
         return IndexOf(*read, read->trigramIndex, read->builtTrigramIndex, MakeBlockIndex(read->deltas, 1));
       }},
      {"compacted lexicon", CompactedDisambiguationBytes(entries), "End of Compact Disamb",
       [](const std::string &Path) {
         const auto read = ReadCompactedDisambiguationFile(aString(Path));
         return IndexOf(*read, read->hashCodesIndex, read->builtHashCodesIndex, MakeBlockIndex(read->deltaCodes, 0));
       }},
  };
  const std::string folder = NewTestFolder("blockindex");
  for (const auto &kind : kinds) {
    const std::string &sound = kind.sound;
    // The position just past the end marker and its terminator: the older layout stops here, and
    // the carried index section follows.
    const size_t end = sound.find(kind.end) + std::strlen(kind.end) + 1;
    std::string wrongIndex = sound;
    // Flips one bit near the end of the carried index and leaves the length alone, so the size
    // cannot give the change away.
    wrongIndex[wrongIndex.size() - 8] ^= 0x40;
    std::string otherSection = sound;
    otherSection[end] = '~';
    // Using the index in place takes both a mark made for these bytes and an index section of the
    // right name and length. Failing either, the reader must build its own, and the load still
    // succeeds.
    const struct {
      const char *what;
      std::string bytes;
      bool marked;
      bool inPlace;
    } cases[] = {
        {"as written", sound, true, true},
        {"written since", sound, false, false},
        {"changed index written since", wrongIndex, false, false},
        {"no index: the older layout", sound.substr(0, end), true, false},
        {"index cut short", sound.substr(0, sound.size() - 4), true, false},
        {"index longer", sound + std::string(4, '\0'), true, false},
        {"another section", otherSection, true, false},
    };
    for (const auto &c : cases) {
      const std::string path = folder + "/file";
      // The cases share one path, so the previous file is removed and the next one is created anew
      // rather than rewritten.
      std::remove(path.c_str());
      WriteTestFile(path, c.bytes);
      // The mark has to follow the write, as it describes the file with its final contents.
      if (c.marked) MarkAsWritten(path, c.bytes);
      const aReadIndex read = kind.read(path);
      EXPECT_EQ(read.inPlace, c.inPlace) << kind.file << ": " << c.what;
      EXPECT_EQ(read.built, !c.inPlace) << kind.file << ": " << c.what;
      // Holds for either source. For the changed index it proves that the bad entry was not used,
      // as the expected sums come from the deltas.
      EXPECT_EQ(read.index, read.expected) << kind.file << ": " << c.what;
    }
  }
}
