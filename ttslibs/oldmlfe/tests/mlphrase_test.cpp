// The phrase tree, the break predictor and the phrase phonology.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oldmlfe/mlphrase.h"
#include "oldmlfe/mlphrphon.h"
#include "sentence_fixture.h"

namespace {

using Chain = std::vector<std::string>;

// Builds on the sentence fixture: a test adds words and boundaries, and phrases() then links them
// and builds the phrase tree.
class PhraseTest : public SentenceTest {
 protected:
  aMLCDSMajorPhrase* phrases() { return vtreePhrases(*stores, link(), false); }
  // The tree has to exist before vphrphon adds tone words to it. Anything printed to stderr
  // meanwhile is kept in `diagnostics`, so a test can require silence.
  void phonology() {
    phrases();
    testing::internal::CaptureStderr();
    vphrphon(*stores, tree, messages);
    diagnostics = testing::internal::GetCapturedStderr();
  }
  std::string diagnostics;
};

TEST_F(PhraseTest, WordsWithoutPunctuationMakeOnePhraseOfEachLevel) {
  aMLCDSWord* a = word("one");
  aMLCDSWord* b = word("two");
  aMLCDSMajorPhrase* major = phrases();
  // Only the last word predicts a break, since nothing but the sentence end follows it.
  EXPECT_EQ(predictBreak(a), NOTB);
  EXPECT_EQ(predictBreak(b), UB);
  EXPECT_EQ(stores->majorStore.count, 1u);
  EXPECT_EQ(stores->minorStore.count, 1u);
  EXPECT_EQ(stores->iphraseStore.count, 1u);
  EXPECT_EQ(stores->aphraseStore.count, 1u);
  EXPECT_EQ(major->start, a);
  // The test adds only two words; the closing ".." comes in during phrases().
  EXPECT_STREQ(major->end->orthography, "..");
  // The only minor phrase of a major is its first and its last at once, so it carries both bits.
  EXPECT_EQ(major->initial->type, mlInitialPhrase | mlTerminalPhrase);
  EXPECT_EQ(major->initial->end->minor, major->initial);
  // The accentual phrase spans the syllables of all its words, from the first of "one" to the last
  // of "two".
  EXPECT_EQ(a->aphrase->first_syl, a->first_syl);
  EXPECT_EQ(a->aphrase->last_syl, b->last_syl);
}

TEST_F(PhraseTest, BoundaryLabelsEndTheirLevel) {
  // The levels nest, so a break also closes every level below it. "ii" splits the intermediate and
  // accentual phrases but leaves one minor and one major, while ".." splits all four.
  struct {
    const char* label;
    aBreakKind kind;
    uint32_t majors, minors, iphrases, aphrases;
  } const cases[] = {{"aa", AB, 1, 1, 1, 2}, {"ii", IB, 1, 1, 2, 2}, {",,", MB, 1, 2, 2, 2}, {"..", UB, 2, 2, 2, 2}};
  for (const auto& c : cases) {
    stores = std::make_unique<mlfecds>(nullptr);
    // These pointers lead into the store that was just replaced, so they are reset before new
    // words are added.
    first = lastWord = nullptr;
    aMLCDSWord* before = word("one");
    boundary(c.label);
    aMLCDSWord* after = word("two");
    phrases();
    // The break is asked of the word before the boundary word.
    EXPECT_EQ(predictBreak(before), c.kind) << c.label;
    EXPECT_EQ(stores->majorStore.count, c.majors) << c.label;
    EXPECT_EQ(stores->minorStore.count, c.minors) << c.label;
    EXPECT_EQ(stores->iphraseStore.count, c.iphrases) << c.label;
    EXPECT_EQ(stores->aphraseStore.count, c.aphrases) << c.label;
    EXPECT_EQ(after->aphrase->start, after) << c.label;
    // The boundary word belongs to the phrase it closes, not to the one that follows.
    EXPECT_EQ(before->next->aphrase, before->aphrase) << c.label;
  }
}

TEST_F(PhraseTest, MinorBreakOpensAPlainMinorAndMajorBreakMarksTheClosingOne) {
  aMLCDSWord* a = word("one");
  boundary(",,");
  aMLCDSWord* b = word("two");
  boundary("..");
  aMLCDSWord* c = word("three");
  phrases();
  // The word in front of a punctuation boundary is marked.
  EXPECT_EQ(a->type & mlPrepunctWord, mlPrepunctWord);
  // Within the first major, "one" has the initial minor and "two" the terminal one. "three" is
  // alone in the second major, so its minor carries both bits.
  EXPECT_EQ(b->minor->type, mlTerminalPhrase);
  EXPECT_EQ(b->minor->major, a->minor->major);
  EXPECT_EQ(a->minor->type, mlInitialPhrase);
  EXPECT_NE(c->minor->major, a->minor->major);
  EXPECT_EQ(c->minor->type, mlInitialPhrase | mlTerminalPhrase);
  EXPECT_EQ(c->minor->major->type, mlInitialPhrase);
  EXPECT_EQ(c->iphrase->type, mlInitialPhrase);
  EXPECT_EQ(c->aphrase->type, mlInitialPhrase);
}

TEST_F(PhraseTest, QuestionGetsItsEscapeBeforeTheBoundary) {
  word("yes");
  boundary("??");
  phrases();
  // Building the tree inserts the escape word, and it joins the minor phrase of the question.
  EXPECT_EQ(chain(), (Chain{"yes", "\\!?", "??"}));
  EXPECT_EQ(lastWord->last->type, mlEscapeWord);
  EXPECT_EQ(lastWord->last->minor, first->minor);
}

TEST_F(PhraseTest, BoundaryAfterAnEscapeEndsNothing) {
  aMLCDSWord* a = word("one");
  escape("\\!*");
  boundary(",,");
  word("two");
  phrases();
  // An escape standing between the word and the comma hides the boundary: no break is predicted
  // and the minor phrase runs on.
  EXPECT_EQ(predictBreak(a), NOTB);
  EXPECT_EQ(stores->minorStore.count, 1u);
}

TEST_F(PhraseTest, OneWordSentenceGetsItsToneWordsInOrder) {
  word("tag");
  phonology();
  EXPECT_EQ(diagnostics, "");
  // The opening tone goes before the word, while the phrase accent and final tone go between the
  // word and its boundary.
  EXPECT_EQ(chain(), (Chain{"I_BT", "tag", "PHR_A", "F_BT", ".."}));
  // `first` still points to "tag", although I_BT now stands in front of it.
  const aMLCDSMinorPhrase* minor = first->minor;
  // The starts of both the minor and the major phrase move back to the new tone word.
  EXPECT_STREQ(minor->start->orthography, "I_BT");
  EXPECT_STREQ(minor->end->orthography, "..");
  EXPECT_STREQ(minor->major->start->orthography, "I_BT");
  // Tone words and the boundary do not count as lexical words.
  EXPECT_EQ(minor->lex_count, 1);
  EXPECT_EQ(minor->i_bt_word->accent, minor->i_bt);
  EXPECT_EQ(minor->i_bt->prom, -99000);
  EXPECT_EQ(minor->phostart, minor->i_bt_word->first_phon);
  EXPECT_EQ(minor->i_bt_word->first_phon->name, '*');
  EXPECT_EQ(minor->i_bt_word->rnext, first);
  // The sentence's phonemes are one chain through the tone carriers.
  EXPECT_EQ(minor->i_bt_word->first_phon->next, first->first_phon);
  // The phonemes run from "tag" straight to the final tone's carrier, so PHR_A adds none to the
  // chain.
  EXPECT_EQ(first->last_phon->next, minor->f_bt_word->first_phon);
  // Accents in word order, each naming its word.
  EXPECT_EQ(minor->i_bt->next, minor->phr_a);
  EXPECT_EQ(minor->phr_a->last, minor->i_bt);
  EXPECT_EQ(minor->f_bt->last, minor->phr_a);
  EXPECT_EQ(minor->f_bt->myword, minor->f_bt_word);
}

TEST_F(PhraseTest, SecondCountChangesNothingAndMinorsKeepTheirPhonemesApart) {
  aMLCDSWord* a = word("one");
  boundary(",,");
  aMLCDSWord* b = word("two");
  aMLCDSMajorPhrase* major = phrases();
  // Counting starts afresh on each call rather than adding up: two words give 2 both times, and
  // boundary words are left out.
  countPhraseWords(major);
  const int32_t count = major->lex_count;
  aMLCDSWord* start = major->lex_start;
  countPhraseWords(major);
  EXPECT_EQ(major->lex_count, count);
  EXPECT_EQ(major->lex_start, start);
  EXPECT_EQ(count, 2);
  makeBoundaryToneCarriers(*stores, major->start);
  // The carriers break the phoneme chain at the minor phrase boundary, so neither side can be
  // followed into the other.
  EXPECT_EQ(a->last_phon->next, nullptr);
  EXPECT_EQ(b->first_phon->last, nullptr);
}

}  // namespace
