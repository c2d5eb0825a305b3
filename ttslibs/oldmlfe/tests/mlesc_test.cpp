// Escape processing in both modes on hand-built sentences.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cppbase/exception.h"
#include "oldmlfe/mlesc.h"
#include "oldmlfe/mlphrase.h"
#include "sentence_fixture.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Runs do_escapes over small hand-built word chains and compares the words, phrases and carried
// state it leaves. A test adds words, escapes and boundaries in text order, then calls one of two
// helpers. Mode 1 works on the linked words alone. Mode 2 works on phrases, so its helper first
// runs mode 1 and vtreePhrases. Each helper returns the standard error text of its last do_escapes
// call, so an empty string means that nothing was complained about there. Settings meant to
// outlast a sentence are read from stores->escapes.
class EscapeTest : public SentenceTest {
 protected:
  // Mode 1 over the linked chain; the standard error text.
  std::string modeOne() {
    CaptureStderr();
    do_escapes(*stores, link(), 1, tree, messages);
    return GetCapturedStderr();
  }
  // Mode 1, the phrases, then mode 2; the standard error text of mode 2.
  std::string modeTwo() {
    // This run is outside the capture, so complaints of mode 1 never show in the returned text.
    do_escapes(*stores, link(), 1, tree, messages);
    // Mode 2 throws when the words have no phrases, so they must be built between the two runs.
    vtreePhrases(*stores, first, false);
    CaptureStderr();
    do_escapes(*stores, first, 2, tree, messages);
    return GetCapturedStderr();
  }
};

TEST(EscapeNumbers, ScaledThousandthsAndRates) {
  // Numbers are scaled by 1024 and cut to whole numbers: 0.6 * 1024 = 614.4 gives 614.
  EXPECT_EQ(parseScaled("0.6"), 614);
  EXPECT_EQ(parseScaled("1"), 1024);
  EXPECT_EQ(parseScaled("200"), 204800);
  EXPECT_EQ(parseScaled(".5"), 512);
  // A negative number gives the same -99000 as text that is no number or is empty, so callers can
  // use that value to mean that no number was given.
  EXPECT_EQ(parseScaled("-1"), -99000);
  EXPECT_EQ(parseScaled("x"), -99000);
  EXPECT_EQ(parseScaled(""), -99000);
  // A larger rate value means slower speech: 75 words per minute gives 2048, twice the normal
  // 1024, and 310 gives 102, about a tenth of it.
  EXPECT_EQ(wordsPerMinuteToRate(75), 2048);
  EXPECT_EQ(wordsPerMinuteToRate(310), 102);
  // For 180 the polynomial gives about 0.8662; times 1024 plus 0.5 is 887.49, cut to 887.
  EXPECT_EQ(wordsPerMinuteToRate(180), static_cast<int32_t>(
                                           (0.000020869 * 180 * 180 - 0.01611967 * 180 + 3.091587) * 1024 + 0.5));
}

TEST(EscapeNumbers, PitchParameterForms) {
  // One unit of the operand is 102.4 in the stored value. A plain number replaces the value (200
  // gives 20480), a signed one is added (7700 + 2048 = 9748), a percentage scales it (half of 9600
  // is 4800), and a signed percentage changes it by that share (9600 + 960 = 10560).
  struct {
    const char* operand;
    int32_t before, after;
  } const cases[] = {{"200", 0, 20480},   {"+20", 7700, 9748},  {"-20", 7700, 5652},
                     {"50%", 9600, 4800}, {"+10%", 9600, 10560}, {"-10%", 9600, 8640}};
  for (const auto& c : cases) {
    int32_t value = c.before;
    setPitchParameter(c.operand, value);
    EXPECT_EQ(value, c.after) << c.operand;
  }
}

TEST_F(EscapeTest, AccentEscapeGivesTheNextWordItsLabelAndProminence) {
  // The operand holds a label and a prominence without a separator: H* and then 0.6, which becomes
  // 614.
  aMLCDSWord* e = escape("\\!*H*0.6");
  aMLCDSWord* w = word("tag");
  EXPECT_EQ(modeOne(), "");
  ASSERT_NE(w->accent, nullptr);
  EXPECT_STREQ(w->accent->lex, "H*");
  EXPECT_EQ(w->accent->prom, 614);
  // mlPMarkedFate is set here, where the escape gives a number. The focus escape L* further down
  // gives none and leaves that flag out.
  EXPECT_EQ(w->fate, mlAccentedFate | mlMarkedFate | mlPMarkedFate);
  EXPECT_EQ(e->fate & mlDeletedFate, mlDeletedFate);
}

TEST_F(EscapeTest, AccentEscapeRefusesWhatNoProfileNames) {
  // A refused label changes nothing on the next word, but the escape itself is still deleted, and
  // the run goes on to the second escape.
  escape("\\!*H+L*");
  aMLCDSWord* w = word("tag");
  aMLCDSWord* e2 = escape("\\!*zz");
  aMLCDSWord* w2 = word("tug");
  EXPECT_EQ(modeOne(),
            "Illegal accent/prominence specification: H+L*.\nIllegal accent/prominence specification: zz.\n");
  EXPECT_EQ(w->accent, nullptr);
  EXPECT_EQ(w->fate, 0);
  EXPECT_EQ(w2->accent, nullptr);
  EXPECT_EQ(e2->fate & mlDeletedFate, mlDeletedFate);
}

TEST_F(EscapeTest, EscapesNeedingANextWordSayWhenThereIsNone) {
  // The word stands before the escapes, and the search only looks forward, so it must not be taken
  // as their target.
  word("tag");
  escape("\\!*H*");
  escape("\\!CNote");
  EXPECT_EQ(modeOne(), "Couldn't find next word after \\!*H*.\nCouldn't find next word after \\!CNote. Not adding "
                       "comment.\n");
}

TEST_F(EscapeTest, RateIsHeldToTheSlowestAndCarriedToLaterWords) {
  aMLCDSWord* before = word("one");
  // 3 * 1024 would be 3072, above the slowest rate of 2048, so the value is held there and
  // reported. The word before the escape keeps the rate of the tree, and the pitch scale stays at
  // 1024.
  escape("\\!R3");
  aMLCDSWord* after = word("two");
  EXPECT_EQ(modeOne(), "Rate too slow: setting to slowest.\n");
  EXPECT_EQ(before->rate, tree.rateScalar());
  EXPECT_EQ(after->rate, 2048);
  EXPECT_EQ(after->pscale, 1024);
}

TEST_F(EscapeTest, NamedAndWordsPerMinuteRates) {
  escape("\\!Rfastest");
  aMLCDSWord* a = word("a");
  escape("\\!Rw75");
  aMLCDSWord* b = word("b");
  // A huge number of words per minute is held silently at the fastest rate. Put straight into the
  // quadratic formula it would give a huge, slow value instead of 102.
  escape("\\!Rw1e300");
  aMLCDSWord* c = word("c");
  EXPECT_EQ(modeOne(), "");
  EXPECT_EQ(a->rate, 102);
  EXPECT_EQ(b->rate, 2048);
  EXPECT_EQ(c->rate, 102);
}

TEST_F(EscapeTest, ForcedBoundaryStopsTheSearchForTheNextWord) {
  aMLCDSWord* before = word("one");
  aMLCDSWord* b = escape("\\!}");
  aMLCDSWord* w = word("tag");
  EXPECT_EQ(modeOne(), "");
  // The escape is rewritten in place into a boundary word and is not deleted, since it has to stay
  // in the chain to divide it.
  EXPECT_STREQ(b->orthography, "}");
  EXPECT_EQ(b->type, mlBoundaryWord);
  EXPECT_EQ(b->fate, mlDeaccentedFate);
  EXPECT_EQ(b->strength, 1000);
  // The searches give up at the boundary from either side, while a search that starts on the
  // boundary itself finds the word after it.
  EXPECT_EQ(nextRealWord(before), nullptr);
  EXPECT_EQ(previousRealWord(w), nullptr);
  EXPECT_EQ(nextRealWord(b), w);
}

TEST_F(EscapeTest, DeaccentCliticFocusAndFloatingTone) {
  escape("\\!c");
  aMLCDSWord* clitic = word("le");
  escape("\\!!L*");
  aMLCDSWord* focus = word("big");
  aMLCDSWord* later = word("dog");
  aMLCDSWord* tone = escape("\\!fH0.5");
  EXPECT_EQ(modeOne(), "");
  EXPECT_STREQ(clitic->accent->lex, "-");
  EXPECT_EQ(clitic->fate, mlDeaccentedFate | mlMarkedFate | mlCliticFate);
  EXPECT_STREQ(focus->accent->lex, "L*");
  // Without a number in the escape the prominence keeps the -99000 mark, whereas the words after
  // the focus are deaccented with a real prominence of 0.
  EXPECT_EQ(focus->accent->prom, -99000);
  EXPECT_EQ(focus->fate, mlAccentedFate | mlMarkedFate);
  EXPECT_EQ(later->fate, mlDeaccentedFate | mlMarkedFate);
  EXPECT_EQ(later->accent->prom, 0);
  // A floating tone belongs to no neighbouring word: the escape itself becomes the tone word and
  // carries the label and the prominence, 0.5 * 1024 = 512.
  EXPECT_EQ(tone->type, mlToneWord | mlPhraseAccentWord | mlFloatingWord);
  EXPECT_STREQ(tone->accent->lex, "H");
  EXPECT_EQ(tone->accent->prom, 512);
  EXPECT_EQ(tone->pscale, -1);
}

TEST_F(EscapeTest, NumbersFromTheTextSaturateInsteadOfOverflowing) {
  aMLCDSWord* mark = escape("\\Mrk=99999999999999\\");
  word("tag");
  EXPECT_EQ(modeOne(), "");
  // The bookmark number is far beyond 32 bits and must stop at the largest value instead of
  // wrapping round.
  EXPECT_EQ(mark->bookmark, INT32_MAX);
  EXPECT_EQ(mark->fate & mlDeletedFate, mlDeletedFate);
}

TEST_F(EscapeTest, ControlTagsOfModeOne) {
  escape("\\Emp\\");
  aMLCDSWord* emphasised = word("tag");
  escape("\\Prt=Adv\\");
  aMLCDSWord* adverb = word("fast");
  escape("\\Spd=slowest\\");
  aMLCDSWord* slow = word("slow");
  // The values of one tag are handled one by one: Falsetto doubles the pitch scale from 1024 to
  // 2048, and the unknown Squeaky is reported without undoing that.
  escape("\\Chr=Falsetto,Squeaky\\");
  aMLCDSWord* high = word("high");
  escape("\\Foo=1\\");
  EXPECT_EQ(modeOne(), "Don't know how to set Chr=Squeaky\nIgnoring SAPI tag 'Foo=1\\'\n");
  EXPECT_EQ(emphasised->fate, mlAccentedFate | mlMarkedFate | mlPMarkedFate);
  EXPECT_EQ(adverb->fpart, 9);
  EXPECT_EQ(slow->rate, 2048);
  EXPECT_EQ(high->pscale, 2048);
  // The scale is also kept in the escape state, which is how it reaches words that come later.
  EXPECT_EQ(stores->escapes.pitchScaling, 2048);
}

TEST_F(EscapeTest, StateCarriesIntoTheNextSentence) {
  escape("\\!%%0.5");
  escape("\\!wH0.3");
  word("one");
  EXPECT_EQ(modeOne(), "");
  // Clearing the stores drops the sentence but must keep the escape state. The fixture's pointers
  // are reset with it so that the next word starts a new chain.
  stores->clear();
  first = lastWord = nullptr;
  aMLCDSWord* next = word("two");
  EXPECT_EQ(modeOne(), "");
  EXPECT_EQ(next->pscale, 512);
  // This operand is counted in thousandths, not in 1024ths: 0.3 gives 300, while the pitch scale
  // 0.5 gives 512.
  EXPECT_EQ(next->add_aspiration, 300);
  EXPECT_EQ(next->rate, tree.rateScalar());
}

TEST_F(EscapeTest, PitchTagSetsStickyLinesInModeTwo) {
  escape("\\Pit=200\\");
  word("tag");
  EXPECT_EQ(modeTwo(), "");
  const aMLCDSMinorPhrase* minor = first->minor;
  // The tag sets the middle line to 200 * 102.4 = 20480 and places the baseline at 0.8 and the top
  // at 1.2 times that.
  EXPECT_EQ(minor->params.values[0], 16384);
  EXPECT_EQ(minor->params.values[1], 20480);
  EXPECT_EQ(minor->params.values[2], 24576);
  // The defaults are changed as well as the phrase, which makes the setting last.
  EXPECT_EQ(stores->escapes.maleDefaults.values[1], 20480);
  EXPECT_EQ(stores->escapes.pitchScaling, 1024);
}

TEST_F(EscapeTest, StickyBaselineCarriesToTheNextMinorPhrase) {
  escape("\\!{!B+20");
  word("one");
  boundary(",,");
  aMLCDSWord* second = word("two");
  EXPECT_EQ(modeTwo(), "");
  EXPECT_EQ(first->minor->params.values[0], 7700 + 2048);
  EXPECT_NE(second->minor, first->minor);
  // The step of 20 units, 2048, is added once to the default 7700. The second phrase takes over
  // the result and must not add the step again, which would give 11796.
  EXPECT_EQ(second->minor->params.values[0], 7700 + 2048);
  EXPECT_EQ(first->minor->major->params.values[0], 615);
}

TEST_F(EscapeTest, GenderEscapeMakesThisAndLaterPhrasesFemale) {
  word("one");
  // The escape stands after the word, yet it governs the whole minor phrase that the word is in.
  // The boundary then gives the second word a phrase of its own, to show that the gender carries
  // over.
  escape("\\!uSf");
  boundary(",,");
  aMLCDSWord* second = word("two");
  EXPECT_EQ(modeTwo(), "");
  EXPECT_EQ(first->minor->u_gender, 'f');
  EXPECT_EQ(first->minor->params.values[0], 14336);
  EXPECT_EQ(second->minor->u_gender, 'f');
  EXPECT_EQ(second->minor->params.values[2], 19968);
}

TEST_F(EscapeTest, ModeTwoEscapesOnThePhrase) {
  word("one");
  escape("\\!?");
  escape("\\!bH0.5");
  escape("\\!iL");
  escape("\\!si5000");
  escape("\\!sf20");
  escape("\\!sx");
  escape("\\!Mw12");
  aMLCDSWord* caret = escape("\\!^");
  EXPECT_EQ(modeTwo(),
            "Setting initial silence to max of 1000\nBad pause escape: \\!sx; ignoring.\n");
  const aMLCDSMinorPhrase* minor = first->minor;
  EXPECT_EQ(minor->type & (mlQuestionPhrase | mlFreePhraseAccentsPhrase), mlQuestionPhrase | mlFreePhraseAccentsPhrase);
  ASSERT_NE(minor->f_bt, nullptr);
  EXPECT_STREQ(minor->f_bt->lex, "H");
  EXPECT_EQ(minor->f_bt->prom, 512);
  // The initial tone gets a percent sign added to its label; the final tone above keeps the bare
  // H.
  EXPECT_STREQ(minor->i_bt->lex, "L%");
  EXPECT_EQ(minor->i_bt->prom, -99000);
  // 5000 is cut to the limit of 1000 with a message, while the bad pause escape is reported and
  // leaves the final pause at 20.
  EXPECT_EQ(minor->i_pause, 1000);
  EXPECT_EQ(minor->f_pause, 20);
  EXPECT_EQ(caret->fate & mlDeletedFate, 0);
}

TEST_F(EscapeTest, VoiceCharacterAndResetTagsOnThePhrase) {
  // Pitch lines expected for each tag. Monotone puts all three on the male middle line of 9600,
  // and the age is accepted without changing the male lines.
  struct {
    const char* tag;
    char gender;
    int32_t baseline, halfway, top;
  } const cases[] = {{"\\Vce=Gender=Female\\", 'f', 14336, 16896, 19968},
                     {"\\Vce=Age=3,Gender=male\\", 'm', 7700, 9600, 13824},
                     {"\\Chr=Monotone\\", 'm', 9600, 9600, 9600},
                     {"\\Rst\\", 'm', 7700, 9600, 13824}};
  for (const auto& c : cases) {
    // Gender and pitch settings are sticky, so each case needs fresh stores, or it would inherit
    // those of the case before.
    stores = std::make_unique<mlfecds>(nullptr);
    first = lastWord = nullptr;
    escape(c.tag);
    word("one");
    EXPECT_EQ(modeTwo(), "") << c.tag;
    const aMLCDSMinorPhrase* minor = first->minor;
    EXPECT_EQ(minor->u_gender, c.gender) << c.tag;
    EXPECT_EQ(minor->params.values[0], c.baseline) << c.tag;
    EXPECT_EQ(minor->params.values[1], c.halfway) << c.tag;
    EXPECT_EQ(minor->params.values[2], c.top) << c.tag;
  }
}

TEST_F(EscapeTest, ParagraphInitialSentenceRaisesTheTopAndLowersTheEnd) {
  aMLCDSWord* w = word("one");
  // The flag is set by hand and must be there before the run, which reads it to choose the pitch
  // lines.
  w->type |= mlParainitialWord;
  EXPECT_EQ(modeTwo(), "");
  // 13824 * 1.13 = 15621.12, cut to 15621.
  EXPECT_EQ(first->minor->params.values[2], static_cast<int32_t>(13824 * 1.13));
  EXPECT_EQ(first->minor->major->params.values[1], 870);
  EXPECT_EQ(first->minor->major->params.values[0], 615);
}

TEST_F(EscapeTest, UnknownAndNeutralEscapesAreReported) {
  word("one");
  escape("\\!Z");
  escape("\\!uSn");
  escape("\\!uSx");
  // These complaints go to the message list, not to standard error, so the returned text is
  // dropped. The numbers below follow the order of the escapes.
  modeTwo();
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{43204, 43202, 43203}));
  EXPECT_EQ(InsertOf(messages, 43204), "\\!Z");
}

TEST_F(EscapeTest, ModeTwoWithoutPhrasesThrows) {
  word("one");
  try {
    do_escapes(*stores, link(), 2, tree, messages);
    // FAIL returns from the test and throws nothing, so the handler below cannot mistake it for
    // the expected exception.
    FAIL() << "no exception";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43201);
    EXPECT_EQ(failure.kind(), operationError);
  }
}

}  // namespace
