// The public tagger statistics into the tagger's four files, read back
// through the engine's readers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cppbase/message_list.h"
#include "engdata/tag_map.h"
#include "engdata/tagger_kit.h"
#include "engfe/tagging/string_hash_table.h"
#include "engfe/tagging/tagger_data.h"

namespace {

// Reads the file in binary mode so the doubles in the trigram table arrive byte for byte. A file
// that cannot be opened gives an empty string, not an error here, so a wrong test data folder
// shows up later as a failed parse.
std::string Fixture(const char *Name) {
  std::ifstream in(std::string(TTS_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The trigram fixture's 27 cells over "nn punc vbz", written with runs.
const std::vector<double> TinyCells{0, 3, 4, 3, 4, 5, 4, 5, 0, 4, 5, 6, 6, 7, 0, 8, 0, 10, 6, 7, 0, 9, 0, 11, 0, 13, 14};

// Parses both fixture sources anew for each test, so a test may alter its lexicon, trigrams or
// problems without touching another. The scratch folder comes into being only when a test first
// calls write.
class TaggerKitTest : public ::testing::Test {
protected:
  // Both parsers append to the same problems list, so a test that counts its entries checks the
  // two sources together. A fatal failure of the ASSERT keeps the test body from running, and so
  // no test sees an empty trigram table.
  void SetUp() override {
    lexicon = ParseTaggerLexicon(Fixture("tiny.poslexR"), "tiny.poslexR", problems);
    auto table = ParseTrigramCounts(Fixture("tiny.tri.ngrambin"), "tiny.tri.ngrambin", problems);
    ASSERT_TRUE(table);
    trigrams = std::move(*table);
  }
  // remove_all on a path that does not exist is no error, so tests that never wrote a file need no
  // special case.
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string write(const char *Name, const std::string &Bytes) {
    std::filesystem::create_directories(folder);
    const std::string path = (folder / Name).string();
    // The stream is a temporary that dies at the end of this statement, which flushes and closes
    // the file before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }

  aLineProblems problems;
  std::vector<aTaggerLexiconEntry> lexicon;
  aTrigramCounts trigrams;
  // The process id keeps test processes running at the same time out of each other's folder. Tests
  // within one process share the name, which works because each TearDown empties it before the
  // next test starts.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("engdata_tagger_" + std::to_string(getpid()));
};

TEST_F(TaggerKitTest, ReadsBothSourcesAndReportsTheBadLine) {
  // The one problem comes from the lexicon; the trigram table added none. The bad line is passed
  // over and the other entries are still returned.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(LineProblemImage(problems[0]), "tiny.poslexR:8: not a tagger lexicon entry");
  ASSERT_EQ(lexicon.size(), 7u);
  EXPECT_EQ(lexicon[5].word, "lead");
  EXPECT_EQ(lexicon[5].logProbabilities[1], (std::pair<std::string, double>("nn", -2.0)));
  EXPECT_EQ(trigrams.tags, (std::vector<std::string>{"nn", "punc", "vbz"}));
  EXPECT_EQ(trigrams.counts, TinyCells);
}

TEST_F(TaggerKitTest, RefusesDamagedTrigramTables) {
  const std::string good = Fixture("tiny.tri.ngrambin");
  // The header must be as long as the fixture's own, since the second case below cuts the fixture
  // at header.size() to get its cells without their tag lines.
  const std::string header = "NgramBin_2 3\nnn punc vbz \nnn punc vbz \n";
  // Each case breaks one thing. Cells are eight bytes wide, so cutting or repeating the last eight
  // bytes changes the table by a whole cell, while the added "x" leaves a length that no longer
  // divides by eight. The two run cases put a single value after a good header.
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"no header lines", "NgramBin_2 3\n"},
      {"tag lines differ", "NgramBin_2 3\nnn punc vbz \nnn vbz punc \n" + good.substr(header.size())},
      {"a cell short", good.substr(0, good.size() - 8)},
      {"a cell over", good + good.substr(good.size() - 8)},
      {"half a double", good + "x"},
      {"a run past the end", header + std::string("\xC0\x8F\x40\x00\x00\x00\x00\x00", 8)},
      {"a run below one", header + std::string("\xBF\xE0\x00\x00\x00\x00\x00\x00", 8)},
  };
  for (const auto &c : cases) {
    // A fresh list for each case, so the count of one shows that a refused table reports exactly
    // one problem, whatever the damage.
    aLineProblems found;
    EXPECT_FALSE(ParseTrigramCounts(c.bytes, "t", found)) << c.what;
    EXPECT_EQ(found.size(), 1u) << c.what;
  }
}

TEST(TagMapTest, SplitsByWordTokenAndShare) {
  using aShares = std::vector<std::pair<aPartOfSpeechTag, double>>;
  // The same corpus tag goes to different tagger tags depending on the word: "vbz" is BEZ for "is"
  // but VBZ for "runs". Where a tag is split, as for "to", the shares add up to one. An empty list
  // means the pair has no tagger tag at all.
  const struct {
    const char *word;
    const char *corpusTag;
    aShares tags;
  } cases[] = {
      {"dog", "nn", {{K_NN, 1.0}}},         {"smith", "nnp", {{K_NP, 1.0}}},  {"the", "dt", {{K_AT, 1.0}}},
      {"this", "dt", {{K_DT, 1.0}}},        {"is", "vbz", {{K_BEZ, 1.0}}},    {"runs", "vbz", {{K_VBZ, 1.0}}},
      {"had", "vbd", {{K_HVD, 1.0}}},       {"had", "vbn", {{K_HVN, 1.0}}},   {"said", "vbd", {{K_SAIDVBD, 1.0}}},
      {"of", "of", {{K_OFIN, 1.0}}},        {"in", "in", {{K_ININ, 1.0}}},    {"because", "in", {{K_CS, 1.0}}},
      {"nothing", "nn", {{K_PN, 1.0}}},     {"not", "rb", {{K_AST, 1.0}}},    {"their", "prp", {{K_PP_PS, 1.0}}},
      {"themselves", "prp", {{K_PPLS, 1.0}}}, {"he", "prp", {{K_PPS, 1.0}}},  {".", "punc", {{K_PERIOD, 1.0}}},
      {",", "punc", {{K_COMMA, 1.0}}},      {"``", "punc", {{K_OPENQ, 1.0}}}, {"#", "punc", {}},
      {"to", "to", {{K_TO, 0.35}, {K_TOIN, 0.65}}}, {"x", "sym", {}},        {"x", "1", {}},
  };
  // Shares are compared exactly, not within a tolerance, so a change to the 0.35 and 0.65 split
  // has to be made here too.
  for (const auto &c : cases) EXPECT_EQ(MapCorpusTag(c.word, c.corpusTag), c.tags) << c.word << " " << c.corpusTag;
}

TEST_F(TaggerKitTest, CountsWordsAndTrigramsInTheTaggersTags) {
  const aTaggerCounts counts = TaggerCounts(lexicon, trigrams);
  // Marginals of the third tag: nn 40, punc 44, vbz 50.
  std::map<std::string, std::map<aPartOfSpeechTag, double>> words;
  for (const auto &word : counts.words) words[word.word] = word.counts;
  // A word's count is the marginal of its corpus tag times e to the word's log probability. For
  // "is" under "vbz" that is 50 * 0.607, about 30.3, and under "nn" 40 * 0.050, about 2.0, which
  // EntryText below rounds to BEZ/30 and NN/2.
  EXPECT_NEAR(words["is"][K_BEZ], 50 * std::exp(-0.5), 1e-9);
  EXPECT_NEAR(words["is"][K_NN], 40 * std::exp(-3.0), 1e-9);
  EXPECT_NEAR(words[","][K_COMMA], 44 * std::exp(-0.5), 1e-9);
  EXPECT_EQ(words["lead"].size(), 1u) << "tags the trigram table lacks have no count";
  EXPECT_EQ(EntryText(words["is"]), "BEZ/30\tNN/2");
  // The value 0.2 rounds to 0, yet the leading tag is written with at least 1, so a rare word
  // keeps an entry.
  EXPECT_EQ(EntryText({{K_NN, 0.2}}), "NN/1") << "the first value stays";
  // After the first, a value that rounds to 0 is dropped: VB at 0.4 goes, JJ at 0.6 becomes 1.
  EXPECT_EQ(EntryText({{K_NN, 9}, {K_VB, 0.4}, {K_JJ, 0.6}}), "NN/9\tJJ/1");
  // At most five tags are written, and the sixth, the least frequent here, is left out.
  EXPECT_EQ(EntryText({{K_NN, 9}, {K_VB, 8}, {K_JJ, 7}, {K_RB, 6}, {K_CD, 5}, {K_NP, 4}}),
            "NN/9\tVB/8\tJJ/7\tRB/6\tCD/5");
  // "nn" gives NN alone; "vbz" is spread over BEZ, HVZ and VBZ by its words' counts.
  const double bez = 50 * std::exp(-0.5), hvz = 50 * std::exp(-1.5), vbz = 50 * std::exp(-3.0);
  // A trigram's place is (first * 80 + second) * 80 + third. The fixture cell for nn, nn, vbz is
  // 4, and BEZ holds about 0.69 of the vbz words' counts, so it gets about 2.76.
  EXPECT_NEAR(counts.trigrams[(K_NN * 80 + K_NN) * 80 + K_BEZ], 4.0 * bez / (bez + hvz + vbz), 1e-9);
  const double comma = 44 * std::exp(-0.5), period = 44 * std::exp(-0.7);
  // Where two of the tags are spread, the shares multiply. The cell for punc, vbz, nn is 8; the
  // period has about 0.45 of punc and BEZ about 0.69 of vbz, which leaves about 2.48.
  EXPECT_NEAR(counts.trigrams[(K_PERIOD * 80 + K_BEZ) * 80 + K_NN], 8.0 * period / (comma + period) * bez / (bez + hvz + vbz),
              1e-9);
  // An empty cell stays exactly zero; no smoothing is added at this stage.
  EXPECT_EQ(counts.trigrams[(K_NN * 80 + K_NN) * 80 + K_NN], 0.0);
}

// The entry text the compacted lexicon gives a word, or none.
std::optional<std::string> CompactedEntry(const aCompactedDisambiguation &Data, const char *Word) {
  uint32_t code = 0;
  for (size_t j = 0; j < Data.deltaCodes.size(); ++j) {
    // The codes are stored as differences, so the running sum must take in every entry from the
    // first on. The word itself is not stored, only its hash code, and partCodes leads from the
    // entry to a text in partsOfSpeech that several words may share.
    code += Data.deltaCodes[j];
    if (code == static_cast<uint32_t>(hash_code(Word))) return Data.partsOfSpeech[Data.partCodes[j]];
  }
  return std::nullopt;
}

TEST_F(TaggerKitTest, FilesReadBackThroughTheEnginesReaders) {
  // The 1 asks for one most frequent word in the uncompacted file. Here that is "is", with about
  // 32 occurrences in all.
  const aTaggerFiles files = TaggerFiles(TaggerCounts(lexicon, trigrams), 1);
  aMessageList messages;
  const auto uncompacted = ReadUncompactedDisambiguationFile(aString(write("u", files.uncompacted)), messages);
  const auto compacted = ReadCompactedDisambiguationFile(aString(write("c", files.compacted)));
  const auto nGrams = ReadCompactedNGramFile(aString(write("n", files.nGrams)));
  const auto endings = ReadEndingsFile(aString(write("e", files.endings)), messages);
  // Only the uncompacted and endings readers take the message list, so this covers those two
  // files. For the endings it is the whole check.
  EXPECT_EQ(messages.messageCount(), 0u);
  // The most frequent word and those the hash code cannot tell, in byte order.
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < uncompacted->count; ++i) lines.emplace_back(uncompacted->entry(i));
  EXPECT_EQ(lines, (std::vector<std::string>{",\t,/27", ".\t./22", "is\tBEZ/30\tNN/2"}));
  EXPECT_EQ(CompactedEntry(*compacted, "dogs"), "VBZ/2");
  // Counts in the compacted file are coarser than in the uncompacted one: the HVZ count of about
  // 11.2 used in the trigram test reads back as 8 for "has".
  EXPECT_EQ(CompactedEntry(*compacted, "dog"), "NN/16");
  EXPECT_EQ(CompactedEntry(*compacted, "has"), "HVZ/8");
  // A word kept in the uncompacted file is not repeated in the compacted one.
  EXPECT_FALSE(CompactedEntry(*compacted, "is"));
  // The sentinel keeps every word's code inside the index.
  EXPECT_EQ(compacted->hashCodesIndex.back(), static_cast<uint32_t>(invalidHashCode - 1));
  // Trigram values are 20 ln c, bigrams and unigrams of the marginals.
  uint32_t key = 0;
  std::map<uint32_t, uint8_t> values;
  // Keys are stored as differences too, and each sum is the trigram's place in the 80 by 80 by 80
  // table.
  for (size_t j = 0; j < nGrams->deltas.size(); ++j) values[key += nGrams->deltas[j]] = nGrams->values[j];
  const aTaggerCounts counts = TaggerCounts(lexicon, trigrams);
  double commaThenNoun = 0;
  for (size_t k = 0; k < counts.trigrams.size(); ++k) {
    if (counts.trigrams[k] <= 0) continue;
    // The value has to fit a byte, and the floor of 1 keeps a seen trigram apart from an unseen
    // one even where its logarithm is zero or negative. A count of 2.76 gives 20 * 1.015, so 20. A
    // trigram missing from the file would read as 0 from the map and fail.
    EXPECT_EQ(values[static_cast<uint32_t>(k)],
              std::clamp<long long>(std::llround(20 * std::log(counts.trigrams[k])), 1, 255));
    // Dividing by 80 drops the third tag, so this sums all trigrams that start with a comma and a
    // noun. The fixture's 4 + 5 + 6, times the comma's share of about 0.55, is about 8.25, which
    // makes the bigram value 42.
    if (k / 80 == K_COMMA * 80 + K_NN) commaThenNoun += counts.trigrams[k];
  }
  EXPECT_EQ(nGrams->biArray[K_COMMA * 80 + K_NN], std::llround(20 * std::log(commaThenNoun)));
  // A pair with no trigram keeps 0.
  EXPECT_EQ(nGrams->biArray[K_JJ * 80 + K_NN], 0);
  // The last key is 511999, so the closing index value is 80 cubed, one past it.
  EXPECT_EQ(nGrams->trigramIndex.back(), 512000u) << "the last key, (JJR, JJR, JJR), has an entry";
}

// No value the trigram search reads lies above the value it is conditioned
// on: a trigram's above its bigram's, a bigram's above its first tag's
// unigram's. Rounded counts below one broke this; the raises are reported.
TEST(NGramClampTest, ConditioningValuesAreRaisedAndCounted) {
  constexpr size_t T = StatisticalTagCount;
  aCompactedNGramContents tables;
  const auto key = [](size_t A, size_t B, size_t C) { return static_cast<int32_t>((A * T + B) * T + C); };
  // Two trigrams share the bigram CS, HVD, so the raise must reach the larger of their values, 3,
  // and count as one raise. The last entry has value 0 and asks for none.
  tables.trigrams = {{key(K_CS, K_HVD, K_VBD), 1}, {key(K_CS, K_HVD, K_VBN), 3}, {key(K_NN, K_VBZ, K_IN), 40},
                     {key(T - 1, T - 1, T - 1), 0}};
  tables.bigrams[K_CS * T + K_HVD] = 0;   // a count below one rounded to 0
  tables.bigrams[K_NN * T + K_VBZ] = 60;  // consistent
  tables.bigrams[K_HVD * T + K_VBN] = 9;  // above an empty unigram
  tables.unigrams[K_NN] = 80;
  // This unigram is 2, above its bigram's starting value of 0. It needs raising only once that
  // bigram has become 3, so the test fails if unigrams are handled before bigrams.
  tables.unigrams[K_CS] = 2;
  // The tables are changed in place, and the result only counts the raises.
  const aNGramClamps clamps = KeepNGramsConditional(tables);
  EXPECT_EQ(tables.bigrams[K_CS * T + K_HVD], 3);
  EXPECT_EQ(tables.bigrams[K_NN * T + K_VBZ], 60);
  EXPECT_EQ(tables.unigrams[K_CS], 3);
  EXPECT_EQ(tables.unigrams[K_HVD], 9);
  EXPECT_EQ(tables.unigrams[K_NN], 80);
  EXPECT_EQ(clamps.bigramsRaised, 1u);
  EXPECT_EQ(clamps.unigramsRaised, 2u);
  EXPECT_EQ(NGramClampsImage(clamps),
            "tagger n-grams: 0 trigram counts below one read as one; 1 bigram and 2 unigram values raised to the "
            "highest value they condition\n");
}

TEST_F(TaggerKitTest, WrittenNGramsKeepEveryValueConditional) {
  aTaggerCounts counts = TaggerCounts(lexicon, trigrams);
  // The counts before the change serve as a baseline, so the checks below hold whatever clamps the
  // fixture needs by itself.
  const aNGramClamps before = TaggerFiles(counts, 1).nGramClamps;
  // A trigram seen a quarter of a time under a bigram seen as little.
  counts.trigrams[(K_CS * 80 + K_HVD) * 80 + K_VBD] = 0.25;
  const aTaggerFiles files = TaggerFiles(counts, 1);
  EXPECT_EQ(files.nGramClamps.trigramsBelowOne, before.trigramsBelowOne + 1);
  EXPECT_EQ(files.nGramClamps.bigramsRaised, before.bigramsRaised + 1);
  const auto nGrams = ReadCompactedNGramFile(aString(write("n", files.nGrams)));
  uint32_t key = 0;
  for (size_t j = 0; j < nGrams->deltas.size(); ++j) {
    key += nGrams->deltas[j];
    EXPECT_LE(nGrams->values[j], nGrams->biArray[key / 80]) << key;
  }
  // Every tag pair is checked, including those that no trigram in the file reaches.
  for (size_t b = 0; b < 80 * 80; ++b) EXPECT_LE(nGrams->biArray[b], nGrams->uniArray[b / 80]) << b;
}

} // namespace

namespace {

TEST(TaggerCountRepairTest, CaseFoldedProperNounsAndAttributiveNounsAreRepaired) {
  aTaggerCounts counts;
  // "boston" has only the proper noun and keeps it; "brown" has another use as well, so its NP
  // count goes. "lead" has no adjective reading in the lexicon below, so its 17 JJ join the 39 NN
  // to make 56. "present" has such a reading and stays as it is. "open" has no noun count for its
  // adjectives to join.
  counts.words = {{"boston", {{K_NP, 40}}},
                  {"brown", {{K_NP, 90}, {K_JJ, 30}}},
                  {"lead", {{K_VB, 67}, {K_NN, 39}, {K_JJ, 17}}},
                  {"present", {{K_JJ, 50}, {K_NN, 20}, {K_VB, 10}}},
                  {"open", {{K_JJ, 50}, {K_VB, 10}}}};
  aLineProblems problems;
  const auto lexicon = ParseCmuLexicon("(\"lead\" n (((l eh d) 1)))\n(\"lead\" v (((l iy d) 1)))\n"
                                       "(\"present\" n (((p r eh) 1) ((z ax n t) 0)))\n"
                                       "(\"present\" j (((p r eh) 1) ((z ax n t) 0)))\n"
                                       "(\"open\" nil (((ow) 1) ((p ax n) 0)))\n",
                                       "t", problems);
  RepairCaseFoldedCounts(counts, lexicon);
  // Matched to counts.words by position, so the repair has to leave the words in their order.
  const std::map<aPartOfSpeechTag, double> expected[] = {{{K_NP, 40}},
                                                         {{K_JJ, 30}},
                                                         {{K_VB, 67}, {K_NN, 56}},
                                                         {{K_JJ, 50}, {K_NN, 20}, {K_VB, 10}},
                                                         {{K_JJ, 50}, {K_VB, 10}}};
  for (size_t i = 0; i < counts.words.size(); ++i) EXPECT_EQ(counts.words[i].counts, expected[i]) << counts.words[i].word;
}

} // namespace

namespace {

// A heteronym gets the readings the corpus never gave it, a word said alike
// in every use gets none.
TEST(TaggerCountRepairTest, HeteronymsGetTheReadingsTheCorpusLacks) {
  aTaggerCounts counts;
  // "desert", "object" and "tears" each lack one of two readings that the lexicon says
  // differently. "lives" already has both, and "open" sounds the same as adjective and verb, so
  // these two must come out unchanged.
  counts.words = {{"desert", {{K_NN, 8}}}, {"lives", {{K_NNS, 3}, {K_VBZ, 4}}}, {"object", {{K_VB, 2}}},
                  {"open", {{K_JJ, 50}}},  {"tears", {{K_VBZ, 1}}}};
  aLineProblems problems;
  const auto lexicon = ParseCmuLexicon("(\"desert\" n (((d eh) 1) ((z er t) 0)))\n"
                                       "(\"desert\" v (((d ih) 0) ((z er t) 1)))\n"
                                       "(\"lives\" n (((l ay v z) 1)))\n(\"lives\" v (((l ih v z) 1)))\n"
                                       "(\"object\" n (((aa b) 1) ((jh eh k t) 0)))\n"
                                       "(\"object\" v (((ax b) 0) ((jh eh k t) 1)))\n"
                                       "(\"open\" j (((ow) 1) ((p ax n) 0)))\n(\"open\" v (((ow) 1) ((p ax n) 0)))\n"
                                       "(\"tears\" n (((t iy r z) 1)))\n(\"tears\" v (((t eh r z) 1)))\n",
                                       "t", problems);
  AddHeteronymReadings(counts, lexicon);
  // The added count stays small beside the one the corpus gave: 8 brings 2, while 2 and 1 each
  // bring 1, so a new reading never gets zero here. The added tag follows the form of the existing
  // one: VBZ for "tears" brings the plural NNS, not NN.
  const std::map<aPartOfSpeechTag, double> expected[] = {{{K_NN, 8}, {K_VB, 2}},
                                                         {{K_NNS, 3}, {K_VBZ, 4}},
                                                         {{K_VB, 2}, {K_NN, 1}},
                                                         {{K_JJ, 50}},
                                                         {{K_VBZ, 1}, {K_NNS, 1}}};
  for (size_t i = 0; i < counts.words.size(); ++i) EXPECT_EQ(counts.words[i].counts, expected[i]) << counts.words[i].word;
}

} // namespace
