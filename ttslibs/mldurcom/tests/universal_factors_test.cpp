/*
 * Checks the table of factors that describe a phone by its context in the tree, such as
 * neighbours, stress, position, boundaries and tone. Values finds a row by name, calls its access
 * function on a cursor and joins the operands it writes into a string. The fixture builds one
 * small tree and lists its phonemes, so a case can name a phone by index and state the expected
 * string.
 */
#include "mldurcom/universal_factors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../qinton/tests/intonation_tree.h"

namespace {

// The values a factor writes, joined by ","; feature sets as "high|low".
std::string Values(const char *factor, const aPhoneCursor &phone) {
  uint32_t row = 0;
  while (row < UniversalFactorCount() && std::strcmp(UniversalFactorName(row), factor) != 0) ++row;
  EXPECT_LT(row, UniversalFactorCount()) << factor;
  // The access function fills this array from the front and returns how many operands it wrote;
  // the rest are not looked at.
  anOperand values[16];
  uint16_t n = UniversalFactorAccessFunction(row)(phone, values);
  std::string image;
  for (uint16_t i = 0; i < n; ++i) {
    // The type written must agree with the type the table declares for the row.
    EXPECT_EQ(values[i].type, UniversalFactorValueType(row)) << factor;
    if (i > 0) image += ",";
    if (values[i].type == integerOperand) image += std::to_string(values[i].integer);
    if (values[i].type == stringOperand) image += values[i].text;
    if (values[i].type == featureSetOperand)
      image += std::to_string(values[i].requiredHigh) + "|" + std::to_string(values[i].requiredLow);
  }
  return image;
}

// Two minor phrases: [ "tta"(stressed) "na" ] [ "a" ] | [ "ti" ].
class UniversalFactorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    aTestWord first({{"tta", primaryStress}, {"na", unstressed}});
    // The fates drive WordAccent: the accented word reads 1 and the clitic reads -1.
    first.fate.insert(isAccentedFate);
    aTestWord clitic({{"a", unstressed}});
    clitic.fate.insert(isCliticFate);
    tree.minorPhrase({first, clitic});
    tree.minorPhrase({aTestWord({{"ti", secondaryStress}})});
    // This list holds the eight phonemes without the silences around the phrases, so a test that
    // needs a silence takes it from its minor phrase.
    for (aTreeNode *node = tree.tree->phonemeLevel().first(); node != nullptr; node = node->nextNodeField)
      phones.push_back(static_cast<aPhoneme *>(node));
  }
  // At puts a cursor for a stop on its closure, so the burst has to be asked for. With the default
  // part, the position chosen by At is kept.
  aPhoneCursor at(std::size_t index, uint32_t part = wholePhone) {
    aPhoneCursor cursor = aPhoneCursor::At(phones[index]);
    if (part != wholePhone) cursor.part = part;
    return cursor;
  }

  anIntonationTreeBuilder tree;
  // These pointers refer to nodes of the tree above and are valid while it lives.
  std::vector<aPhoneme *> phones; // t t a n a a t i
};

TEST_F(UniversalFactorsTest, TableRows) {
  EXPECT_EQ(UniversalFactorCount(), 107u);
  uint32_t without = 0;
  // Some rows have a name and type but no access function. Each comparison adds 0 or 1, giving 23
  // such rows out of 107.
  for (uint32_t row = 0; row < UniversalFactorCount(); ++row) without += UniversalFactorAccessFunction(row) == nullptr;
  EXPECT_EQ(without, 23u);
  EXPECT_STREQ(UniversalFactorName(0), "Phone");
  EXPECT_STREQ(UniversalFactorName(106), "SylTypeCollapsedCVG");
  EXPECT_EQ(UniversalFactorValueType(5), featureSetOperand);
  EXPECT_EQ(UniversalFactorValueType(62), integerOperand);
}

TEST_F(UniversalFactorsTest, FactorValues) {
  struct aCase {
    const char *factor;
    std::size_t phone;
    uint32_t part;
    const char *values;
  };
  // Several syllable factors count opposite to their names: PrecedingSylsInWord1 is 1 in "tta",
  // which has "na" after it, and FollowingSylsInMajor3 is 3 in "ti", which has three syllables
  // before it. PrecedingPhonesInSyl3 does look back, giving 2 for the first "a". Boundary letters
  // report the strongest edge: phone 0 also starts a syllable and a word but reads M. In
  // LeftContextWSLocP the burst has its own closure before it, hence 0,0,1 against 0,0,0.
  const aCase cases[] = {
      {"Phone", 0, closurePart, "tcl"},
      {"Phone", 0, burstPart, "t"},
      {"NextPhone", 0, closurePart, "t"},
      {"NextPhoneWithClosure", 0, closurePart, "tcl"},
      {"PrevPhone", 0, closurePart, "*"},
      {"NextPhone", 5, wholePhone, "*"},
      {"NextNextPhone", 5, wholePhone, "*"},
      {"PhoneType", 2, wholePhone, "3|268435464"},
      {"NextNextNextPhoneType", 7, wholePhone, "0|4"},
      {"PhoneStress", 0, closurePart, "1"},
      {"SyllableStress2", 7, wholePhone, "2"},
      {"SyllableStress1", 3, wholePhone, "0"},
      {"WordAccent", 0, closurePart, "1"},
      {"WordAccent", 5, wholePhone, "-1"},
      {"SylTypeCV", 0, closurePart, "CCV"},
      {"SylTypeCollapsedCV", 0, closurePart, "CXV"},
      {"SylTypeCollapsedCVG", 3, wholePhone, "CV"},
      {"PrecedingSylsInWord1", 0, closurePart, "1"},
      {"PrecedingSylsInWord1", 3, wholePhone, "0"},
      {"FollowingSylsInWord1", 3, wholePhone, "1"},
      {"PrecedingSylsInMinor3", 0, closurePart, "2"},
      {"FollowingSylsInMajor3", 7, wholePhone, "3"},
      {"PrecedingPhonesInSyl3", 2, wholePhone, "2"},
      {"FollowingPhonesInSyl1", 1, closurePart, "1"},
      {"SylPrecedesStressedSyl2", 3, wholePhone, "1"},
      {"SylFollowsStressedSyl2", 3, wholePhone, "0"},
      {"LeftBoundary", 0, closurePart, "M"},
      {"ALTLeftBoundary", 0, closurePart, "m"},
      {"LeftBoundary", 3, wholePhone, "S"},
      {"LeftBoundary", 5, wholePhone, "W"},
      {"LeftBoundary", 6, closurePart, "m"},
      {"RightBoundary", 5, wholePhone, "m"},
      {"RightBoundary", 7, wholePhone, "M"},
      {"RightBoundary", 1, closurePart, "N"},
      {"LeftContextPSW", 2, wholePhone, "1,0,0"},
      {"RightContextPSW3", 0, closurePart, "2,1,2"},
      {"LeftContextPSWMaj", 6, closurePart, "0,0,0,1"},
      {"RightContextPSWMaj", 0, closurePart, "1,1,1,1"},
      {"LeftContextWSLocP", 0, closurePart, "0,0,0"},
      {"LeftContextWSLocP", 0, burstPart, "0,0,1"},
      {"RightContextWSLocP", 2, wholePhone, "1,1,0"},
      {"LocationInSyllable", 2, wholePhone, "N"},
      {"OpenSyllable", 2, wholePhone, "1"},
      {"OnsetType", 2, wholePhone, "X"},
      {"SpanishPhraseLength", 2, wholePhone, "1"},
      {"Prominence", 2, wholePhone, "65535"},
      {"Tone", 2, wholePhone, ""},
      {"ToneWith1Default", 2, wholePhone, "13"},
      {"NextTone", 7, wholePhone, "0"},
      {"GermanLowSchwaFlag", 2, wholePhone, "0"},
      {"FrenchLiaisonFollows", 2, wholePhone, ""},
      {"FAKENonsense", 2, wholePhone, "JUNK"},
  };
  for (const aCase &c : cases)
    EXPECT_EQ(Values(c.factor, at(c.phone, c.part)), c.values) << c.factor << " at phone " << c.phone;
}

TEST_F(UniversalFactorsTest, SilencesAndTheEndOfTheTree) {
  // This is the silence between "a" and "ti", reached from its minor phrase because phones does
  // not list it.
  aPhoneCursor silence = aPhoneCursor::At(&tree.firstMajor()->firstMinorPhrase()->finalSilence());
  EXPECT_EQ(Values("Phone", silence), "*");
  EXPECT_EQ(Values("LeftContextPSWMaj", silence), "0,0,0,0") << "context counts are 0 for a silence";
  EXPECT_EQ(Values("PrevToneWith1Default", silence), "13");
  EXPECT_EQ(Values("SyllableStress2", silence), "") << "no value for a silence";
  EXPECT_EQ(Values("LeftBoundary", silence), "N");
  EXPECT_EQ(Values("Phone", aPhoneCursor()), "") << "nothing for a cursor off the tree";
}

TEST_F(UniversalFactorsTest, TonesAndProminence) {
  struct aCase {
    uint16_t prominence;
    const char *value;
  };
  aSyllable *first = tree.firstMajor()->firstSyllable();
  anAccent *accent = tree.tree->accentLevel().createNode<anAccent>(*tree.tree, nullptr, tree.tree.get(), accentDigit3,
                                                                   first->word(), first, phones[2], nullptr, uint16_t{0});
  // Creating the accent does not attach it to the syllable; the link is set here so that the
  // factors can find it from a phone.
  first->accentField = accent;
  // Prominence changes from 1 to 2 between 1535 and 1536. An accent holding NoProminence reads 0,
  // whereas the same phone without an accent reads 65535 in the cases above.
  for (aCase c : {aCase{1536, "2"}, aCase{1535, "1"}, aCase{NoProminence, "0"}}) {
    accent->prominenceField = c.prominence;
    EXPECT_EQ(Values("Prominence", at(2)), c.value) << c.prominence;
  }
  EXPECT_EQ(Values("Tone", at(2)), "15");
  // Phone 3 is in "na", so the previous syllable is the accented one. Phone 2 lies in the accented
  // syllable itself, which has none before it, so the default 13 appears below.
  EXPECT_EQ(Values("PrevTone", at(3)), "15");
  EXPECT_EQ(Values("PrevToneWith1Default", at(2)), "13");
}

} // namespace
