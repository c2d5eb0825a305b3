// The English duration model: names, classes, tables, case selection,
// evaluation, rate scaling, output mapping and its failures.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "duration_tables.h"
#include "edur/duration_model.h"
#include "prosody_trees.h"

namespace {

// Checks the duration model from its small helpers up to get_duration. The first tests feed
// literal values to the rounding, naming and class functions and walk the static tables without a
// tree. The fixture tests fill an aDurationContext by hand, alter a few fields and pass it on with
// a phoneme whose word holds the speech rate. Their expected numbers are seconds after the final
// cubic mapping, and failures are expected as anException with message 34001.
TEST(DurationRoundingTest, PlainHalvesRoundDownBurstsUp) {
  struct aCase {
    double seconds;
    uint32_t plain;
    uint32_t burst;
  };
  // 0.125 s lies halfway between 120 and 130 ms, so the two functions part there; 0.1234 s is
  // nearer to 120 ms and both agree.
  const aCase cases[] = {
      {0.125, 120, 130}, {0.135, 130, 140}, {0.02, 20, 20}, {0.0, 0, 0}, {0.1234, 120, 120},
  };
  for (const aCase& c : cases) {
    EXPECT_EQ(RoundPlainDuration(c.seconds), c.plain) << c.seconds;
    EXPECT_EQ(RoundBurstDuration(c.seconds), c.burst) << c.seconds;
  }
  // A result beyond any utterance stays a number below the unset mark.
  EXPECT_LT(RoundPlainDuration(1e30), UndefinedTiming);
}

TEST(DurationPhoneNameTest, SymbolsMapToModelNames) {
  // The clitic flag matters for "^", which becomes "&" only when it is set; the "t" row shows that
  // the flag leaves other symbols alone.
  const struct {
    char symbol;
    bool clitic;
    char name;
  } cases[] = {{'1', false, 'l'}, {'L', false, 'l'}, {'2', false, 'r'}, {'9', false, 'r'},
               {'4', false, 'I'}, {'@', false, 'o'}, {'J', false, 'j'}, {'N', false, 'G'},
               {'~', false, '&'}, {'^', false, '^'}, {'^', true, '&'},  {'t', true, 't'}};
  for (const auto& c : cases) EXPECT_EQ(DurationPhoneName(c.symbol, c.clitic), c.name) << c.symbol;
}

TEST(DurationPhoneClassTest, LiteralComparisonFirstMatchWins) {
  // A closure name can share the class of its stop, as "p" and "pcl" do with 7, while names as
  // unlike as "en", "x" and "?" all give 11.
  const struct {
    const char* name;
    int32_t phoneClass;
  } cases[] = {{"p", 7},    {"pcl", 7}, {"Ccl", 1}, {"jcl", 0}, {"dcl", 6}, {")tcl", 6},
               {"s", 2},    {"h", 3},   {"a", 9},   {"&", 9},   {"*", 10},  {"si", 10},
               {"en", 11},  {"x", 11},  {"M", 5},   {"?", 11},
               // Only the first and third characters of two long names are compared.
               {"~n", 4},   {"sx", 10}, {"Gcl", 11}};
  for (const auto& c : cases) EXPECT_EQ(DurationPhoneClass(c.name), c.phoneClass) << c.name;
}

TEST(DurationTablesTest, LevelsAreNumberedByPositionAndCasesAreComplete) {
  unsigned named = 0;
  for (unsigned number = 0; number < aDurationCaseCount; ++number) {
    const aDurationCase& durationCase = theDurationCases[number];
    if (durationCase.name == nullptr) {
      // An unnamed case must have no first factor, so that a loop over its factors stops at once.
      EXPECT_EQ(durationCase.factors[0].factor, nullptr) << number;
      continue;
    }
    ++named;
    for (const aDurationFactorEntry& entry : durationCase.factors) {
      // The factor array has a fixed size, and a null factor ends the entries in use.
      if (entry.factor == nullptr) break;
      for (uint32_t i = 0; i < entry.table.count; ++i) {
        const aDurationLevel& level = entry.table.levels[i];
        // An empty level name closes a table: it carries -1 instead of its position, and nothing
        // may follow it.
        if (level.name[0] == '\0') {
          EXPECT_EQ(level.number, -1) << durationCase.name;
          EXPECT_EQ(i + 1, entry.table.count) << durationCase.name;
        } else {
          EXPECT_EQ(level.number, static_cast<int32_t>(i)) << durationCase.name << " " << level.name;
        }
      }
    }
  }
  // Three vowel cases, 24 of the four classes with closures, 12 of the
  // classes without, and the onset "h".
  EXPECT_EQ(named, 3u + 24u + 12u + 1u);
  EXPECT_STREQ(theDurationCases[45].name, "onset_USTOP_ccl_bursts");
  EXPECT_STREQ(theDurationCases[46].name, "onset_USTOP_ccl_closures");
  EXPECT_STREQ(theDurationCases[21].name, "onset_H_ccl_h");
  EXPECT_EQ(theDurationCases[23].name, nullptr);
  EXPECT_EQ(theDurationCases[25].name, nullptr);
  // The name array holds one entry more than aConsonantCount, an empty name at the end. The class
  // table below differs: aPhoneClassCount includes its empty last entry.
  EXPECT_STREQ(theConsonantNames[aConsonantCount], "");
  EXPECT_STREQ(thePhoneClassTable[aPhoneClassCount - 1].name, "");
}

// A one-word tree gives the model a phoneme whose word carries the speech rate.
class DurationModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    builder.majorPhrase({{{"ta", {{"ta"}}}}});
    // Index 0 is the "t" and index 1 the vowel. The contexts carry their own phone names, so this
    // same phoneme serves the consonant tests too.
    phoneme = builder.phonemes()[1];
  }

  // An accented vowel "a" in the middle of a phrase, before "t", in a word
  // of its own.
  static aDurationContext MedialVowel() {
    aDurationContext c;
    // Fields not set below keep the values that clearing gives them, so a test has to state only
    // what it changes.
    clearDurationContext(c);
    std::strcpy(c.name, "a");
    std::strcpy(c.previousName, "*");
    std::strcpy(c.secondPreviousName, "*");
    std::strcpy(c.nextName, "t");
    std::strcpy(c.secondNextName, "*");
    // These two flags place the vowel away from both phrase ends; the minor phrase end test clears
    // them.
    c.notLastInMinorPhrase = 1;
    c.notLastInMajorPhrase = 1;
    c.remaining = 10;
    c.syllableStress = 1;
    c.wordAccent = 1;
    c.previousWordAccent = 1;
    c.nextWordAccent = 1;
    return c;
  }

  // A consonant with the given neighbours and syllable vowels.
  static aDurationContext Consonant(const char* name, const char* previous, const char* next,
                                    int32_t syllableVowelsBefore, int32_t syllableVowelsAfter) {
    // Phrase position, accents and the "*" second neighbours are inherited from the vowel context.
    aDurationContext c = MedialVowel();
    std::strcpy(c.name, name);
    std::strcpy(c.previousName, previous);
    std::strcpy(c.nextName, next);
    c.remaining = 5;
    // The counts tell the place in the syllable: 0 before and 1 after is an onset, 1 before and 0
    // after a coda.
    c.syllable.vowelsBefore = syllableVowelsBefore;
    c.syllable.vowelsAfter = syllableVowelsAfter;
    return c;
  }

  anEnglishTreeBuilder builder;
  // Points into the builder's tree and is not owned here.
  aPhoneme* phoneme = nullptr;
};

TEST_F(DurationModelTest, MedialVowelIsTheProductOfItsSixFactorsMapped) {
  aDurationContext c = MedialVowel();
  // acc_1stress × "a" × "P"/other × OTHER × open × open, then the cubic mapping.
  EXPECT_NEAR(get_duration(c, *phoneme), 0.15783175739761018, 1e-12);
}

TEST_F(DurationModelTest, SilenceNameTakesNoTime) {
  aDurationContext c = MedialVowel();
  std::strcpy(c.name, "*");
  // The rate is set to show that it has no effect here. The output mapping must be passed by as
  // well, since it would raise a zero to its floor of 0.02.
  phoneme->syllable()->word()->speechRateField = 2048;
  EXPECT_EQ(get_duration(c, *phoneme), 0.0);
}

TEST_F(DurationModelTest, UnnamedCaseUsesTheDefaultDurationAndTheRate) {
  // A coda "h" (case 23) before rate scaling is 0.066625 s.
  aDurationContext c = Consonant("h", "a", "t", 1, 0);
  // The cubic mapping, written out in the intervocalic test below, turns 0.066625 into about
  // 0.058889.
  EXPECT_NEAR(get_duration(c, *phoneme), 0.05888877713931915, 1e-12);
  phoneme->syllable()->word()->speechRateField = 2048;
  // The rate applies before the mapping: 0.066625 × 2.330343 is about 0.155259, which maps to
  // 0.136761. The result is therefore not simply 2.33 times the first one.
  c = Consonant("h", "a", "t", 1, 0);
  // Rate index 6 (coda, no closure, no stop): 1.526546 squared.
  EXPECT_NEAR(get_duration(c, *phoneme), 0.13676122037734162, 1e-12);
}

TEST_F(DurationModelTest, OutputMappingFloorsShortResults) {
  // An onset "b" before a vowel: 0.009364 × 0.874999 maps below 0.02.
  aDurationContext c = Consonant("b", "*", "a", 0, 1);
  // The product is about 0.00819 and maps to about 0.00795, so the floor itself comes back and can
  // be compared exactly.
  EXPECT_EQ(get_duration(c, *phoneme), 0.02);
}

TEST_F(DurationModelTest, MinorPhraseEndMovesTowardTheMedialValue) {
  aDurationContext medial = MedialVowel();
  std::strcpy(medial.nextName, "s");
  std::strcpy(medial.secondNextName, "t");
  const double middle = get_duration(medial, *phoneme);

  // Both ends use the same vowel before "*"; only the boundary and the major phrase flag differ
  // between the two calls.
  const auto atEnd = [&](int32_t boundary, int32_t notLastInMajor) {
    aDurationContext c = MedialVowel();
    std::strcpy(c.nextName, "*");
    c.notLastInMinorPhrase = 0;
    c.notLastInMajorPhrase = notLastInMajor;
    c.remaining = 3;
    c.boundary = boundary;
    return get_duration(c, *phoneme);
  };
  const double majorEnd = atEnd(3, 0);
  const double minorEnd = atEnd(1, 1);
  // The two values must differ first, or nothing could lie strictly between them.
  EXPECT_NE(majorEnd, middle);
  EXPECT_GT(minorEnd, std::min(majorEnd, middle));
  EXPECT_LT(minorEnd, std::max(majorEnd, middle));
}

TEST_F(DurationModelTest, FailuresAreMessage34001WithTheirInserts) {
  // The inserts are compared literally, so their double spaces, open quote and trailing newlines
  // count.
  const struct {
    aDurationContext context;
    const char* insert1;
    const char* insert2;
  } cases[] = {
      {Consonant("?", "a", "a", 0, 1), "get_duration (p)", "casenumber <= -1"},
      {Consonant("si", "a", "t", 0, 1), "get_duration (p)", "casenumber <= -1"},
      {Consonant("t", "s", "s", 1, 1), "weird location", ""},
      {Consonant("M", "a", "a", 0, 1), "ID_CSTS_POS_ivc_f()  j_ID", ""},
      {Consonant("M", "*", "a", 0, 1), "ID_ccl_f()  l_pt->name=='", ""},
      {Consonant("t", "*", "?", 0, 1), "NXT_ccl_f()\n", ""},
      {Consonant("t", "?", "a", 0, 1), "PRV_POS_ccl()     j_PRV\n", ""},
      {Consonant("t", "?", "*", 1, 0), "PRV_ccl_f()     j_PRV\n", ""},
      {Consonant("t", "a", "?", 1, 0), "NXT_POS_ccl()\n", ""},
  };
  for (const auto& c : cases) {
    // Each run works on its own copy, as the table is const.
    aDurationContext context = c.context;
    try {
      get_duration(context, *phoneme);
      // Reached only when nothing was thrown; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.insert1;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.kind(), unexpectedResultError);
      EXPECT_EQ(failure.message().messageNumber(), 34001);
      EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
      EXPECT_EQ(failure.message().messageText(), "%(1)\t%(2)");
      EXPECT_EQ(failure.message().insertImage(1), c.insert1);
      EXPECT_EQ(failure.message().insertImage(2), c.insert2);
    }
  }
  aDurationContext both = Consonant("t", "a", "a", 0, 1);
  // A consonant that both starts and ends its word while standing between two vowels is refused.
  both.startsWord = both.endsWord = 1;
  EXPECT_THROW(get_duration(both, *phoneme), anException);

  double product = 1.0;
  aDurationContext unknown = MedialVowel();
  std::strcpy(unknown.name, "x");
  try {
    // Called directly, because the inserts expected here are the function's own and not those of
    // get_duration.
    get_default_dur(unknown, &product);
    ADD_FAILURE();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().insertImage(1), "get_default_dur()");
    EXPECT_EQ(failure.message().insertImage(2), "COULD NOT IDENTIFY PHONE");
  }
}

TEST_F(DurationModelTest, IntervocalicConsonantUsesItsOwnCase) {
  // Between two vowels "t" takes the IVC base 0.026274 (t_10_WI) rather than
  // the onset burst tables; at the phrase start it does not.
  aDurationContext between = Consonant("t", "a", "a", 0, 1);
  between.startsWord = 1;
  between.stressBefore = 1;
  between.stressAfter = 0;
  // Only the previous name differs from the other context, so a different result comes from the
  // lost vowel before the "t".
  aDurationContext atStart = between;
  std::strcpy(atStart.previousName, "*");
  const double ivc = get_duration(between, *phoneme);
  // acc × t_10_WI × UM, mapped.
  const double product = 1.00975 * 0.026274 * 1.0;
  const double mapped = -0.7769787 * product * product * product + 0.2254672 * product * product +
                        0.8587714 * product + 0.0009020929;
  // The product of about 0.02653 maps to about 0.02383, just above the floor, so the table value
  // really decides the result.
  EXPECT_NEAR(ivc, std::max(mapped, 0.02), 1e-12);
  EXPECT_NE(get_duration(atStart, *phoneme), ivc);
}

}  // namespace
