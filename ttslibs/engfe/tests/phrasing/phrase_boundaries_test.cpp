/*
 * Tests how a linked list of tagged words is cut into minor and major phrases, and which numbers
 * the boundary prediction reads. build() makes the list, divideIntoPhrases walks it and decides
 * after which real words to cut, and image() turns the phrases back into text for comparison.
 * Punctuation in the text can settle a boundary; elsewhere a prediction tree decides, fed by
 * computeJunctureFeature. Some features are running counts kept in the phraser, so earlier calls
 * affect them.
 */
#include "engfe/phrasing/phrase_boundaries.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fields left out of a braced entry give an untagged word with no flags, so a test lists just what
// matters to it.
struct aWordSpec {
  const char *orthography;
  aPartOfSpeechTag tag = K_UNSET;
  uint32_t type = 0;
  uint8_t syntax = 0;
  uint32_t tokflags = 0;
};

// A sentence linked as the scanner links it: every word along next, the real
// ones along rnext too.
class PhraseBoundariesTest : public ::testing::Test {
protected:
  // Members are initialised in the order declared, so the store, the flags and the trace stream
  // must stay above the phraser that is built from them.
  std::unique_ptr<engfecds> owned = std::make_unique<engfecds>();
  engfecds &stores = *owned;
  uint32_t debugFlags = 0;
  std::ostringstream trace;
  engphras phraser{stores, debugFlags, trace};
  std::vector<aCDSWord *> words;

  // Appends to words, so a second call in one test needs words cleared first; otherwise the new
  // sentence is linked onto the old one.
  void build(const std::vector<aWordSpec> &Specs) {
    aCDSWord *lastReal = nullptr;
    for (const aWordSpec &spec : Specs) {
      aCDSWord *word = stores.newWord();
      word->orthography = engctree::newString(stores, spec.orthography, 0);
      word->fpart = spec.tag;
      word->type = spec.type;
      word->syntax = spec.syntax;
      word->tokflags = spec.tokflags;
      word->nsyl = 1;
      if (!words.empty()) {
        words.back()->next = word;
        word->last = words.back();
      }
      // The check judges the word by its fields, so it must come after they are filled in. A word
      // that fails it is left out of the rnext and rlast links.
      if (isPhrasingRealWord(*word)) {
        if (lastReal != nullptr) lastReal->rnext = word;
        word->rlast = lastReal;
        lastReal = word;
      }
      words.push_back(word);
    }
  }

  // "a b , | c" with "|" between minor phrases and "||" between major ones.
  static std::string image(const aCDSMajorPhrase *Major) {
    std::string text;
    for (; Major != nullptr; Major = Major->next) {
      if (!text.empty()) text += " ||";
      // The two inner loops stop at the member named by final or end, not at null, since word
      // links run on into the next phrase.
      for (const aCDSMinorPhrase *minor = Major->initial;; minor = minor->next) {
        if (minor != Major->initial) text += " |";
        for (const aCDSWord *word = minor->start;; word = word->next) {
          text += std::string(text.empty() ? "" : " ") + word->orthography;
          EXPECT_EQ(word->minor, minor) << word->orthography;
          if (word == minor->end) break;
        }
        EXPECT_EQ(minor->major, Major);
        if (minor == Major->final) break;
      }
      EXPECT_EQ(Major->end, Major->final->end);
    }
    return text;
  }
};

constexpr uint32_t Punctuation = PUNCTUATION | BOUNDARY;

TEST_F(PhraseBoundariesTest, OneRealWordIsOneMinorPhraseWithoutAnyFeature) {
  build({{"yes", K_UH}, {".", K_PERIOD, Punctuation | MAJOR}});
  const aCDSMajorPhrase *major = phraser.divideIntoPhrases(words[0]);
  ASSERT_NE(major, nullptr);
  EXPECT_EQ(image(major), "yes .");
  EXPECT_EQ(major->type, INITIAL);
  EXPECT_EQ(major->initial, major->final);
  EXPECT_EQ(major->initial->type, INITIAL | TERMINAL);
  // A lone real word is settled without computing features, so both counters stay at zero.
  EXPECT_EQ(phraser.wordOrdinal, 0u);
  EXPECT_EQ(phraser.sentenceWordCount, 0u);
  EXPECT_EQ(stores.wordStore.count, 2u);
  EXPECT_EQ(phraser.divideIntoPhrases(nullptr), nullptr);
}

TEST_F(PhraseBoundariesTest, PunctuationAfterAWordEndsItsPhraseAndAMajorBoundaryItsMajorPhrase) {
  const struct {
    uint32_t boundaryType;
    const char *expected;
  } cases[] = {
      {MINOR, "some , | dogs bark ."},
      {MAJOR, "some , || dogs bark ."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    // The words of the previous round belong to the store being reset, so the pointers to them
    // must go too.
    stores.reset();
    words.clear();
    build({{"some", K_DTI, PREPUNCT},
           {",", K_COMMA, Punctuation | c.boundaryType},
           {"dogs", K_NNS},
           {"bark", K_VB},
           {".", K_PERIOD, Punctuation | MAJOR}});
    const aCDSMajorPhrase *major = phraser.divideIntoPhrases(words[0]);
    EXPECT_EQ(image(major), c.expected);
    EXPECT_EQ(stores.wordStore.count, 5u) << "no comma word is inserted";
    EXPECT_EQ(major->initial->type, INITIAL);
    // With a MAJOR comma the last minor phrase sits in a second major phrase. It is marked
    // TERMINAL without INITIAL, although it opens that major phrase.
    const aCDSMinorPhrase *last = major->next == nullptr ? major->final : major->next->final;
    EXPECT_EQ(last->type, TERMINAL);
  }
}

TEST_F(PhraseBoundariesTest, PredictedBoundaryWithoutPunctuationInsertsAMinorComma) {
  // A noun before a coordinating conjunction and a noun: the tree's
  // shortest road to a boundary.
  build({{"dogs", K_NNS}, {"and", K_CC}, {"cats", K_NNS}, {"run", K_VB}, {".", K_PERIOD, Punctuation | MAJOR}});
  const aCDSMajorPhrase *major = phraser.divideIntoPhrases(words[0]);
  EXPECT_EQ(image(major), "dogs , | and cats run .");
  EXPECT_EQ(major->next, nullptr) << "an inserted comma never ends a major phrase";
  // The inserted comma is in the linked list but not in words, so it is reached through next. Its
  // type lacks PUNCTUATION, unlike a comma from the text.
  const aCDSWord *comma = words[0]->next;
  EXPECT_EQ(comma->type, BOUNDARY | MINOR);
  EXPECT_EQ(comma->last, words[0]);
  EXPECT_EQ(words[1]->last, comma);
  EXPECT_EQ(words[0]->rnext, words[1]) << "the comma is no real word";
}

TEST_F(PhraseBoundariesTest, OnlyRealWordsAreAskedAbout) {
  build({{"go", K_VB},
         {"\\!esc", K_UNSET, ESCAPE},
         {"  ", K_UNSET, 0, 0, MUCHOWHITE},
         {"home", K_NN},
         {"now", K_RB},
         {"!", K_PERIOD, Punctuation | MAJOR},
         {")", K_CLOSP, PUNCTUATION}});
  // The escape and the white space come between "go" and "home" yet raise neither counter.
  const aCDSMajorPhrase *major = phraser.divideIntoPhrases(words[0]);
  EXPECT_EQ(phraser.wordOrdinal, 2u) << "go and home; now is the last real word";
  EXPECT_EQ(phraser.sentenceWordCount, 3u);
  // The last real word never ends a phrase: the closing marks stay in it.
  EXPECT_EQ(major->final->end, words.back());
  EXPECT_NE(major->final->type & TERMINAL, 0u);
}

// Feeds the words in turn, each with the listed features in order.
std::vector<uint32_t> FeatureRun(engphras &Phraser, const std::vector<aCDSWord *> &Words,
                                 const std::vector<int> &Features) {
  std::vector<uint32_t> values;
  // Results come out word by word: for features 34, 35 and 36 the first three values belong to the
  // first word. Counting features depend on earlier calls, so the words must be fed in sentence
  // order.
  for (const aCDSWord *word : Words)
    for (int feature : Features)
      values.push_back(Phraser.computeJunctureFeature(feature, JunctureMissingValue(feature), *word));
  return values;
}

TEST_F(PhraseBoundariesTest, CountingFeaturesFollowTheWordsAskedAbout) {
  // The first three words form one noun phrase. Feature 36 is the whole-number quotient of 34 and
  // 35, so 1/3 and 2/3 give 0, and 3/3 gives 1 at "dog".
  build({{"the", K_AT, 0, NPHRASE | NPHRASE_LEFT},
         {"big", K_JJ, 0, NPHRASE},
         {"dog", K_NN, 0, NPHRASE | NPHRASE_RIGHT},
         {"ran", K_VBD, PREPUNCT},
         {"off", K_RP}});
  // 34, 35, 36: the run within the noun phrase over its length.
  EXPECT_EQ(FeatureRun(phraser, words, {34, 35, 36}),
            (std::vector<uint32_t>{1, 3, 0, 2, 3, 0, 3, 3, 1, 0, 0, 0, 0, 0, 0}));
  // 30, 31, 32: fixed sentence count, ordinal, words remaining.
  EXPECT_EQ(FeatureRun(phraser, {words[0], words[1], words[2]}, {30, 31, 32}),
            (std::vector<uint32_t>{5, 1, 4, 5, 2, 3, 5, 3, 2}));
  // 41: words since punctuation over the previous stretch.
  engphras fresh(stores, debugFlags, trace);
  // PREPUNCT on "ran" closes a stretch of four words, so at "off" feature 41 is 1 over 4, cut to
  // 0.
  EXPECT_EQ(FeatureRun(fresh, words, {41, 42}), (std::vector<uint32_t>{0, 1, 0, 1, 0, 1, 0, 2, 0, 1}));
  EXPECT_EQ(fresh.previousStretchLength, 4u);
}

TEST_F(PhraseBoundariesTest, TagClassFeaturesUseTheirMissingValues) {
  build({{"there", K_EX}, {"is", K_BEZ}});
  const struct {
    int feature;
    int word;
    uint32_t expected;
  } cases[] = {
      {2, 0, 12},  // no previous word: A2 of K_NONE
      {2, 1, 1},   // K_EX is read as K_DO
      {3, 1, 9},   {9, 1, 12}, {10, 1, 8}, {12, 0, 8},
      {12, 1, 18},             // class D of K_BEZ
      {19, 1, 3},  {26, 0, 3}, // class D of a missing word
      {1, 1, 4},   {0, 0, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.feature);
    EXPECT_EQ(phraser.computeJunctureFeature(c.feature, JunctureMissingValue(c.feature), *words[c.word]),
              c.expected);
  }
  // The previous word has a tag, so the class 0 of that tag is returned and not the missing value
  // 12.
  words[0]->fpart = K_NP_PS;
  EXPECT_EQ(phraser.computeJunctureFeature(2, 12, *words[1]), 0u);
}

TEST_F(PhraseBoundariesTest, UnmarkedNominals) {
  const struct {
    aPartOfSpeechTag tag;
    uint8_t syntax;
    bool expected;
  } cases[] = {{K_NN, 0, true}, {K_PPLS, NPHRASE_LEFT, true}, {K_NN, NPHRASE, false}, {K_NN_PS, 0, false},
               {K_JJ, 0, false}};
  // NPHRASE rules a noun out, but NPHRASE_LEFT alone does not, as K_PPLS shows. K_NN_PS is
  // rejected even with no syntax bits set.
  for (const auto &c : cases) {
    aCDSWord word{};
    word.fpart = c.tag;
    word.syntax = c.syntax;
    EXPECT_EQ(isUnmarkedNominal(word), c.expected) << PartOfSpeechTagImage(c.tag);
  }
}

TEST_F(PhraseBoundariesTest, TracesShowTheFeaturesAndTheRoadThroughTheTree) {
  // Set after the phraser was built and still obeyed, so the phraser refers to this variable
  // rather than holding a copy.
  debugFlags = PhrasingTraceFlag;
  build({{"dogs", K_NNS}, {"and", K_CC}, {"cats", K_NNS}});
  phraser.divideIntoPhrases(words[0]);
  const std::string text = trace.str();
  // Each text is searched for on its own, so the order of the lines is not checked. The inserted
  // comma is word 3 because it is stored after "dogs", "and" and "cats", which are 0 to 2.
  for (const char *line : {
           "[engphras.divideIntoPhrases]  Examining word 0 with orthography \"dogs\"   nphon is 0; nsyl is 1; type is "
           "0; is a real word.\n",
           "[engphras.getBoundaryPrediction]  CARTArray:\n   [0 .. 9] =      4",
           "\n   [40 .. 43] =      3     0     1     3\n",
           "[engphras.getBoundaryPrediction]  index is 0; CARTNodes[index] -> any.type is 2\n",
           "[engphras.getBoundaryPrediction]  index is 4; CARTNodes[index] -> any.type is 1\n",
           "[engphras.getBoundaryPrediction]  returned true (CART model prediction).\n",
           "[engphras.divideIntoPhrases]  There is a phrase boundary after \"dogs\".\n",
           "[engphras.divideIntoPhrases]  Ending minor phrase with word 3 \",\".\n",
           "[engphras.getBoundaryPrediction]  returned true (no following real word).\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

} // namespace
