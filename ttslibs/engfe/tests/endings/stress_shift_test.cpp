// The stress shift of a join and the reduction of one syllable, driven
// through the pronouncer's working state as the join leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "endings/join_state_setup.h"
#include "engfe/morphology/syllable_table.h"
#include "morphology/pronouncer_fixture.h"

namespace {

class aStressShiftTest : public aPronouncerFixture {
 protected:
  void prepare(const std::string& letters, const std::string& text, int endingStart, const std::string& ending,
               int endingClass, const char* rootTags = "") {
    PrepareJoin(pronouncer, letters, text, endingStart, ending, endingClass, rootTags);
  }
  std::string text() const { return pronouncer.pronunciationPointer->text; }
  bool retracted() const { return (pronouncer.word.candidateFlags & 0x100000) != 0; }
};

// --- reduce

TEST_F(aStressShiftTest, ReduceOutsideTheTableChangesNothing) {
  prepare("seven", "\"sev&n", 6, "", 0);
  for (int mode : {0, 1, 2})
    for (int syllable : {0, -1, 3}) {
      pronouncer.reduce(syllable, mode);
      EXPECT_EQ(text(), "\"sev&n") << "mode " << mode << " syllable " << syllable;
      EXPECT_EQ(pronouncer.syllables.syllable[1].stress, 4);
    }
}

struct aReduction {
  const char* letters;
  const char* text;
  int syllable;
  int mode;
  const char* expected;
};

class aReductionTest : public aStressShiftTest, public ::testing::WithParamInterface<aReduction> {};

TEST_P(aReductionTest, ReducesOrKeepsTheVowel) {
  const aReduction& r = GetParam();
  prepare(r.letters, r.text, static_cast<int>(std::strlen(r.letters)) + 1, "", 0);
  pronouncer.reduce(r.syllable, r.mode);
  EXPECT_EQ(text(), r.expected);
  EXPECT_EQ(pronouncer.syllables.syllable[static_cast<size_t>(r.syllable)].stress, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, aReductionTest,
    ::testing::Values(
        // Mode 0: "e" before a consonant letter becomes "i", a mark at the
        // text start becomes "-".
        aReduction{"seven", "\"sev&n", 1, 0, "-siv&n"},
        // ... a final "e" becomes "&" and a mark inside the text goes.
        aReduction{"cafe", "k&f\"e", 2, 0, "k&f&"},
        // Mode 2 reduces a lone vowel before a consonant like mode 0.
        aReduction{"cafe", "k&f\"e", 2, 2, "k&f&"},
        // Two vowel letters: the vowel stays, only the stress goes ...
        aReduction{"poison", "\"pYz&n", 1, 0, "-pYz&n"},
        // ... except "ae", which becomes "i".
        aReduction{"caesar", "\"sEz&r", 1, 0, "-siz&r"},
        // Mode 1 protects a later syllable unless its letters are listed.
        aReduction{"lemon", "l\"emon", 2, 1, "l\"emon"},
        aReduction{"sallat", "s\"al.at", 2, 1, "s\"alat"},
        // Mode 1 gives the syllable before its mark and vowel back when the
        // part's text begins with "-".
        aReduction{"develop", "-d&v\"ElUp", 2, 1, ".devElUp"},
        // A lone "R" becomes "&r".
        aReduction{"urban", "\"Rb&n", 1, 2, "-&rb&n"},
        // A first syllable spelled "com" is reduced, "contac" is kept.
        aReduction{"combat", "kom\"b@t", 1, 1, "k&m\"b@t"},
        aReduction{"contact", "kon\"t@kt", 1, 1, "kon\"t@kt"}));

TEST_F(aStressShiftTest, ListedLettersLoseTheVowelInModeOne) {
  prepare("sallat", "s\"al.at", 7, "", 0);
  pronouncer.syllables.syllable[2].letter = 2;  // the syllable is spelled "llat"
  pronouncer.reduce(2, 1);
  EXPECT_EQ(text(), "s\"al&t");
}

TEST_F(aStressShiftTest, ReduceKeepsTheTablePositionsInStep) {
  prepare("sallat", "s\"al.at", 7, "", 0);
  pronouncer.reduce(2, 0);
  ASSERT_EQ(text(), "s\"al&t");
  const aSyllableEntry& s = pronouncer.syllables.syllable[2];
  EXPECT_EQ(text()[static_cast<size_t>(s.vowel)], '&');
  EXPECT_EQ(s.vowelEnd, s.vowel + 1);
}

TEST_F(aStressShiftTest, ReduceTracesItsCallAndResult) {
  debugFlags = 0x40000;
  prepare("seven", "\"sev&n", 6, "", 0);
  testing::internal::CaptureStderr();
  pronouncer.reduce(1, 0);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace.rfind("[engartic.reduce] REDUCE 1 0\n", 0), 0u) << trace;
  EXPECT_NE(trace.find("[engartic.reduce] ->  -siv&n\n"), std::string::npos) << trace;
}

// --- ending2: class 4

TEST_F(aStressShiftTest, RootTaggedGDropsClassFourToZero) {
  prepare("critic", "kr\"itik", 7, "*Iz", 4, "g");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.join.endingClass, 0);
  EXPECT_EQ(text(), "kr\"itik");
}

TEST_F(aStressShiftTest, IcBeforeIzeTakesClassThreeAndRetracts) {
  prepare("criticize", "\"kri.tik", 7, "*Iz", 4);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.join.endingClass, 3);
  EXPECT_TRUE(retracted());
  EXPECT_EQ(text(), "\"kri.tis");  // "k" before "iciz" becomes "s"
}

TEST_F(aStressShiftTest, ThetBeforeIzeIsLightAndRetracts) {
  prepare("synthetize", "\"sin.TEt", 8, "*Iz", 4);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.join.endingClass, 3);
  EXPECT_EQ(pronouncer.word.rootTags[0], 'L');
  EXPECT_TRUE(retracted());
}

TEST_F(aStressShiftTest, GreekRootOpensItsLastSyllableAndTakesClassThree) {
  prepare("phonic", "\"fOn", 5, "*ik", 4, "-*");
  // The opening "&" has no letter: only a stem the join already changed
  // may go on after the parse fails.
  pronouncer.attempt.changeCounter = 1;
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_TRUE(pronouncer.join.singlePart);
  EXPECT_EQ(pronouncer.word.rootTags[0], 'L');
  EXPECT_EQ(text().substr(0, 2), "-&");
  EXPECT_EQ(pronouncer.syllables.count, 2);
}

TEST_F(aStressShiftTest, AStemThatNoLongerParsesIsRefusedUnlessChanged) {
  debugFlags = 0x40000;
  prepare("phonic", "\"fOn", 5, "*ik", 4, "-*");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pronouncer.ending2());
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("engartic.ending2  QUITTING; PARSWD FAILED -  call 41\n"), std::string::npos);
}

TEST_F(aStressShiftTest, TToCIsRefusedOnAOneSyllableWord) {
  debugFlags = 0x40000;
  prepare("party", "p\"@rC", 5, "*E", 4);
  pronouncer.word.candidateFlags |= 0x40000;
  pronouncer.syllables.markPattern = 49;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pronouncer.ending2());
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engartic.ending2] T => C not allowed on 1 - syllable word\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[engartic.ending2] EXITING endi2\n"), std::string::npos) << trace;
}

TEST_F(aStressShiftTest, TToCBeforeCyBecomesS) {
  prepare("piracy", "p\"Ir&C", 6, "*E", 4);
  pronouncer.word.candidateFlags |= 0x40000;
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.join.endingClass, 0);
  EXPECT_EQ(text(), "p\"Ir&s");
}

TEST_F(aStressShiftTest, ClassFourOnALongStemMovesThePrimaryStressByTheMarks) {
  struct aCase {
    const char* text;
    const char* expected;
  };
  for (const aCase& c : {aCase{"\"pa.ta.ka.la", ".pa.ta.ka\"la"},   // a marked last syllable takes it
                         aCase{"\"pa.ta.kala", ".pa.ta\"kala"},     // marked, then unmarked: the one before
                         aCase{"\"pa.takala", ".pa\"takala"}}) {   // marked, then two unmarked
    prepare("patakalaum", c.text, 9, "*&m", 4);
    EXPECT_TRUE(pronouncer.ending2()) << c.text;
    EXPECT_EQ(pronouncer.join.endingClass, 0);
    EXPECT_EQ(text(), c.expected);
  }
}

// --- ending2: weight and retraction

TEST_F(aStressShiftTest, OneStressableSyllableNeverRetracts) {
  prepare("atomic", "\"a.t&m", 5, "*ik", 3);
  pronouncer.join.prefixSyllables = 1;
  pronouncer.join.stressableSyllables = 1;
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_FALSE(retracted());
  EXPECT_EQ(pronouncer.join.endingClass, 1);
  EXPECT_EQ(pronouncer.join.stressTarget, 2);
  // The schwa under the new stress takes its letter's short vowel.
  EXPECT_EQ(text(), ".a\"tom");
}

TEST_F(aStressShiftTest, PromotingASchwaCostsMoreInAName) {
  for (const bool name : {false, true}) {
    prepare("atomic", "\"a.t&m", 5, "*ik", 3);
    pronouncer.word.capitalised = name;
    pronouncer.join.prefixSyllables = 1;
    pronouncer.join.stressableSyllables = 1;
    pronouncer.word.penaltyTotal = 0;
    EXPECT_TRUE(pronouncer.ending2());
    EXPECT_EQ(pronouncer.word.penaltyTotal, name ? 20 : 8);
  }
}

TEST_F(aStressShiftTest, RootWeightDecidesTheRetraction) {
  // "L" retracts, "H" keeps the stress on the target syllable.
  prepare("parental", "\"pe.r&nt", 7, "*&l", 3, "L");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_TRUE(retracted());
  EXPECT_EQ(pronouncer.join.stressTarget, 1);
  EXPECT_EQ(pronouncer.join.retractionTarget, 2);
  EXPECT_EQ(text(), "\"pa.r&nt");  // the short vowel of the letter "a"

  prepare("parental", "\"pe.r&nt", 7, "*&l", 3, "H");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_FALSE(retracted());
  EXPECT_EQ(pronouncer.join.endingClass, 1);
  EXPECT_EQ(text(), ".pe\"rent");
}

TEST_F(aStressShiftTest, RootWeightICancelsTheShift) {
  prepare("parental", "\"pe.r&nt", 7, "*&l", 3, "I");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_FALSE(retracted());
  EXPECT_EQ(pronouncer.join.endingClass, 3);
  EXPECT_EQ(text(), "\"pe.r&nt");
  EXPECT_NE(pronouncer.word.candidateFlags & 0x100, 0u);
}

TEST_F(aStressShiftTest, FinalLongERetractsExceptAfterEe) {
  struct aCase {
    const char* letters;
    int endingStart;
    bool retracts;
  };
  for (const aCase& c : {aCase{"kiwiic", 5, true}, aCase{"kiweeic", 6, false}}) {
    prepare(c.letters, "\"kE.wE", c.endingStart, "*ik", 3);
    EXPECT_TRUE(pronouncer.ending2()) << c.letters;
    EXPECT_EQ(retracted(), c.retracts) << c.letters;
    // A cancelled shift changes nothing else.
    if (!c.retracts) {
      EXPECT_EQ(text(), "\"kE.wE");
      EXPECT_EQ(pronouncer.join.endingClass, 3);
    }
  }
}

TEST_F(aStressShiftTest, StressedSchwaTakesItsLettersVowel) {
  struct aCase {
    int endingClass;
    const char* letters;
    const char* text;
    const char* expected;
  };
  for (const aCase& c : {
           aCase{2, "tonal", "t&n", "\"tOn"},  // class 2, an open syllable: the long form
           aCase{1, "tonal", "t&n", "\"ton"},  // any other class: the short form
           aCase{2, "toral", "t&r", "\"t>r"},  // a one-letter "o" before "r"
       }) {
    prepare(c.letters, c.text, 4, "&l", c.endingClass);
    EXPECT_TRUE(pronouncer.ending2()) << c.letters;
    EXPECT_EQ(text(), c.expected) << c.letters << " class " << c.endingClass;
  }
}

// The vowel revised is the one after a "y" glide, and an "i" stays short
// before "-ity".
TEST_F(aStressShiftTest, TheRevisedVowelFollowsAGlideAndIStaysShortBeforeIty) {
  prepare("cubic", "\"kyUb", 4, "ik", 1);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(text(), "\"kyUb");
  prepare("active", "\"ak-tiv", 6, "&tE", 1);  // the mute "e" shows again
  pronouncer.word.currentEnding = 2543;  // "ity"
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(text(), ".ak\"tiv");
}

TEST_F(aStressShiftTest, TBeforeIalBecomesSAndTakesTheEndingsFirstPhoneme) {
  prepare("partial", "\"p@rt", 5, "E&l", 1);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(text(), "\"p@rS");
  EXPECT_EQ(pronouncer.endingBuffer.view(), "&l");
}

// A stem with its mute "e" shown again ends the word's letters there; the
// consonant at the join still sees the ending's letters. After "n" or "s"
// a "t" before "-ial" is "C".
TEST_F(aStressShiftTest, AConsonantBeforeIalSeesTheEndingAfterARestoredMuteE) {
  const struct {
    const char* stem;
    const char* word;
    const char* text;
    const char* said;
  } cases[] = {
      {"prudente", "prudential", "prU\"dent", "prU\"denC"},
      {"parte", "partial", "\"p@rt", "\"p@rS"},
  };
  for (const auto& c : cases) {
    prepare(c.stem, c.text, static_cast<int>(std::strlen(c.stem)), "E&l", 1);
    std::strcpy(pronouncer.join.letters, c.word);
    pronouncer.join.restoredE = true;
    EXPECT_TRUE(pronouncer.ending2());
    EXPECT_EQ(text(), c.said) << c.word;
    EXPECT_EQ(pronouncer.endingBuffer.view(), "&l") << c.word;
  }
}

TEST_F(aStressShiftTest, AMorphBoundaryBeforeTheSyllableAheadOfTheStressBecomesPlain) {
  // The stress stays on the last syllable: the "_" ahead of the one before it is written "-".
  prepare("parental", "_pe.r&nt", 7, "*&l", 3, "H");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(text(), "-pe\"rent");
  // Retracted onto the first syllable there is no syllable before: its
  // boundary takes the stress mark.
  prepare("parental", "_pe.r&nt", 7, "*&l", 3, "L");
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(text(), "\"pa.r&nt");
}

// --- ending2: hiatus, traces

TEST_F(aStressShiftTest, TwoLettersReadAsOneSchwaAreSplit) {
  prepare("malarian", ".m&\"le.r&", 8, "n", 1);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.syllables.count, 4);
  EXPECT_NE(text().find("rE"), std::string::npos) << text();
  // "ui" stays one vowel.
  prepare("tenuin", "\"te.n&", 6, "n", 1);
  EXPECT_TRUE(pronouncer.ending2());
  EXPECT_EQ(pronouncer.syllables.count, 2);
}

TEST_F(aStressShiftTest, TracesItsStages) {
  debugFlags = 0x40000;
  prepare("parental", "\"pe.r&nt", 7, "*&l", 3, "H");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pronouncer.ending2());
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace.rfind("[engartic.ending2] 32\n", 0), 0u) << trace;
  for (const char* stage : {"40", "42", "44", "47", "49"})
    EXPECT_NE(trace.find(std::string("[engartic.ending2] ") + stage + "\n"), std::string::npos) << stage;
  EXPECT_NE(trace.find("[engartic.ending2] Penalty 8:  promoting schwa to full vowel\n"), std::string::npos) << trace;
  const std::string exit = "[engartic.ending2] EXITING endi2\n";
  EXPECT_EQ(trace.substr(trace.size() - exit.size()), exit);
}

}  // namespace
