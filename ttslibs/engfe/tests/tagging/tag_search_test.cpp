/*
 * Tests how the tagger picks one tag per word: counts become scaled logarithms, parseEntry turns a
 * word's candidates into scores, and the search weighs those scores against the tags before them.
 * The early tests call single steps; the later ones tag a whole sentence and read the chosen tags,
 * or the warnings, back.
 */
#include <gtest/gtest.h>

#include <string>

#include "tagging/tagging_fixture.h"

TEST(TagSearch, LogCountsAreTwentyTimesTheNaturalLogarithm) {
  // Results are rounded, not cut off: 20 ln 1023 is 138.6 and gives 139. From 1024 on the answer
  // is a flat 150, so larger counts no longer differ.
  const struct {
    int32_t count, log;
  } cases[] = {{1, 0}, {2, 14}, {10, 46}, {1000, 138}, {1023, 139}, {1024, 150}, {100000, 150}};
  for (const auto &c : cases) EXPECT_EQ(LogCount(c.count), c.log) << c.count;
}

TEST(TagSearch, ParseEntryScoresCandidatesAgainstTheWordsSum) {
  aCompactedNGramContents tables;
  tables.unigrams[K_NN] = 5;
  tables.unigrams[K_VB] = 2;
  aTaggerSentence s("a\tAT/1\n", tables);
  aCDSWord *word = s.add("x");
  // A score is the candidate's log count, less its unigram value, less the sum of the word's log
  // counts. With counts 7 and 3 the logs are 39 and 22, so NN gets 39 - 5 - 61 = -27 and VB 22 - 2
  // - 61 = -41. A tag number that is too high ends the list with a warning, so the NN after it
  // adds nothing to the sum and VB gets 22 - 2 - 22 = -2. With no usable candidate the slot holds
  // ILLEGAL alone, with score 0.
  const struct {
    std::vector<std::pair<uint8_t, int32_t>> candidates;
    std::vector<std::pair<uint8_t, int32_t>> slot;
    std::vector<uint16_t> messages;
  } cases[] = {
      {{{K_NN, 7}, {K_VB, 3}},
       {{K_NN, LogCount(7) - 5 - LogCount(7) - LogCount(3)}, {K_VB, LogCount(3) - 2 - LogCount(7) - LogCount(3)}}, {}},
      {{{K_NN, 4}}, {{K_NN, -5}}, {}},
      {{{K_NN, 0}, {K_VB, -2}}, {{K_ILLEGAL, 0}}, {}},
      {{{K_VB, 3}, {K_NN_PS, 2}, {K_NN, 4}}, {{K_VB, -2}}, {38234}},
      {{{K_NN, 0}, {K_VB, 3}}, {{K_VB, -2}}, {}},   // a count of 0 is skipped
      {{{K_PERIOD, 0}, {K_VB, 3}}, {{K_ILLEGAL, 0}}, {}},  // an empty place ends the list
  };
  for (const auto &c : cases) {
    s.messages.clear();
    for (int i = 0; i < 5; ++i) {
      word->parts[i] = static_cast<uint8_t>(K_ILLEGAL);
      word->part_counts[i] = 0;
    }
    for (size_t i = 0; i < c.candidates.size(); ++i) {
      word->parts[i] = c.candidates[i].first;
      word->part_counts[i] = c.candidates[i].second;
    }
    aTagSearchSlot slot{};
    s.tagger->parseEntry(slot, *word);
    ASSERT_EQ(slot.count, c.slot.size());
    for (size_t m = 0; m < c.slot.size(); ++m) {
      EXPECT_EQ(slot.tags[m], c.slot[m].first);
      EXPECT_EQ(slot.lexical[m], c.slot[m].second);
    }
    EXPECT_EQ(s.messageNumbers(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(s.messageText(0), "[engparts.parseEntry]  The string \"x\" has a tag number of 81, which exceeds the maximum allowed number of parts of 80.");
    }
  }
}

// VB stands second but has a log count of 78 against 0 for NN, so taking the first candidate would
// show here.
TEST(TagSearch, TheLastWordGetsItsBestCandidateNotItsFirst) {
  aTaggerSentence s("x\tNN/1\tVB/50\n");
  s.add("x");
  s.tag();
  EXPECT_EQ(s.image(), "x/VB");
}

TEST(TagSearch, ContextDecidesBetweenCandidates) {
  aCompactedNGramContents tables;
  const auto key = engparts::trigramKey;
  // After "the" (AT), a noun is far likelier than a verb.
  tables.bigrams[K_PERIOD * 80 + K_AT] = 40;
  // The context score is the trigram less its bigram: 39 - 40 = -1 for the noun and 1 - 40 = -39
  // for the verb. That gap of 38 outweighs the verb's lead in log counts, 36 against 32.
  tables.trigrams[key(K_PERIOD, K_AT, K_NN)] = 39;
  tables.trigrams[key(K_PERIOD, K_AT, K_VB)] = 1;
  aTaggerSentence s("run\tVB/6\tNN/5\nthe\tAT/9\n", tables);
  s.add("the");
  s.add("run");
  s.tag();
  EXPECT_EQ(s.image(), "the/AT run/NN");
}

TEST(TagSearch, ATrigramAboveItsBigramIsCountedAsZeroWithAWarning) {
  aCompactedNGramContents tables;
  // The first word is scored as if ILLEGAL and a period stood before it. No bigram is set for that
  // pair, so 10 - 0 is above zero; the search warns twice, uses zero and still tags the word.
  tables.trigrams[engparts::trigramKey(K_ILLEGAL, K_PERIOD, K_NN)] = 10;
  aTaggerSentence s("x\tNN/1\n", tables);
  s.add("x");
  s.tag();
  ASSERT_EQ(s.messageNumbers(), (std::vector<uint16_t>{38235, 38236}));
  EXPECT_EQ(s.messageText(0), "[engparts.triPartsSearch]  Log contextual prob (10 = 10 - 0 for ILLEGAL, ., NN is greater than zero.  It will be set to zero.  Don't worry about it if the value is small (0 .. 32)--it probably resulted from quantization errors.");
  EXPECT_EQ(s.messageText(1), "[engparts.triPartsSearch]  Trigram freq = 10; estimated = 0.");
  EXPECT_EQ(s.image(), "x/NN");
}

// A hundred words with two candidates each are too many for the lattice. The test asks for a
// single warning and a tag from each word's own list, not for the best path, and checks that the
// rnext chain still ends at the last word.
TEST(TagSearch, AFullLatticeGoesOnAndTagsEveryWordFromItsOwnCandidates) {
  aTaggerSentence s("x\tNN/3\tVB/2\ny\tJJ/2\tRB/3\n");
  for (int i = 0; i < 100; ++i) s.add(i % 2 == 0 ? "x" : "y");
  s.tag();
  const std::vector<uint16_t> numbers = s.messageNumbers();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0], 38238);
  EXPECT_EQ(s.messageText(0).rfind("[engparts.triPartsSearch]  The sentence \"x y x y ", 0), 0u);
  for (size_t i = 0; i < s.words.size(); ++i) {
    const aPartOfSpeechTag tag = s.words[i]->fpart;
    if (i % 2 == 0)
      EXPECT_TRUE(tag == K_NN || tag == K_VB) << i << " " << PartOfSpeechTagImage(tag);
    else
      EXPECT_TRUE(tag == K_JJ || tag == K_RB) << i << " " << PartOfSpeechTagImage(tag);
  }
  EXPECT_EQ(s.words.back()->rnext, nullptr);
}
