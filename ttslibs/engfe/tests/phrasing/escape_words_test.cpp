/*
 * Checks the helpers that turn the text of an escape into numbers, tags and word positions. The
 * number tests feed strings through the parsers and pin the scaling, the limits and the result for
 * unreadable text. The last test builds a tagged sentence and walks it both ways from chosen words
 * to find their neighbours.
 */
#include "engfe/phrasing/escape_words.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/controls/escape_operands.h"
#include "tagging/tagged_sentence.h"

namespace {

TEST(EscapeOperands, ThousandthsAndTractScaling) {
  EXPECT_EQ(parseThousandths("1.5"), 1500);
  EXPECT_EQ(parseThousandths("-0.25"), -250);
  struct aCase {
    const char *text;
    int32_t scaling;
  } cases[] = {{"0.03", 25000}, {"200", 10}, {"0", 0}, {"-1", 25000}, {"0.04", 25000},
               {"0.041", 24390}, {"1", 1000}, {"99999999999", 10}, {"x", 0}};
  // The result is 1,000,000 divided by the text's thousandths, cut to a whole number and held
  // between 10 and 25000: "0.041" is 41, giving 24390, while "200" would give 5 and is raised to
  // 10. Zero and "x" give 0.
  for (const aCase &c : cases) EXPECT_EQ(tractScalingValue(c.text), c.scaling) << c.text;
}

TEST(EscapeOperands, RatioValueNeedsADigitOrAPoint) {
  EXPECT_EQ(parseScaled("1.5"), 1536);
  EXPECT_EQ(parseScaled(".5"), 512);
  EXPECT_EQ(parseScaled("-1"), UnsetEscapeValue);
  EXPECT_EQ(parseScaled("H"), UnsetEscapeValue);
  EXPECT_EQ(parseScaled(""), UnsetEscapeValue);
  // Large input stops at 2,000,000 before the scaling by 1024, so the product still fits a signed
  // 32-bit integer.
  EXPECT_EQ(parseScaled("99999999999"), 2048000000);
}

TEST(EscapeOperands, PartOfSpeechWords) {
  struct aCase {
    const char *word;
    aPartOfSpeechTag tag;
  } cases[] = {{"N", K_NN},     {"n", K_NN},    {"V", K_VB},      {"adv", K_RB},   {"ADJ", K_JJ},
               {"Propn", K_NP}, {"Pron", K_PPS}, {"Conj", K_CS},  {"Card", K_CD},  {"Ord", K_CD},
               {"Quant", K_CD}, {"Det", K_WDT}, {"Punct", K_PERIOD}, {"Prep", K_IN}, {"Unk", K_NONE},
               {"Cont", K_NONE}, {"Interj", K_NONE}, {"Abbr", K_NONE}, {"Noun", K_NONE}, {"", K_NONE}};
  // Letter case is ignored, but a longer spelling is not matched: "n" gives K_NN and "Noun" gives
  // K_NONE.
  for (const aCase &c : cases) EXPECT_EQ(partOfSpeechFromWord(c.word), c.tag) << c.word;
}

TEST(EscapeOperands, LineValues) {
  struct aCase {
    const char *text;
    int32_t before, after;
    bool permanent;
    uint32_t flag;
  } cases[] = {
      {"100", 5000, 10240, false, 1},     // absolute hertz
      {"+10", 5000, 6024, true, 3},       // relative hertz
      {"-10", 5000, 3976, false, 1},
      {"+10%", 5000, 5500, false, 1},     // relative percent
      {"-10%", 5000, 4500, false, 1},
      {"50%", 5000, 2500, false, 1},      // absolute percent
      {"x", 5000, UnsetEscapeValue / 10, false, 1},
      {"1e300%", 5000, 2000000000, false, 1},
  };
  for (const aCase &c : cases) {
    int32_t value = c.before;
    uint32_t flag = 0;
    // One hertz is 102.4 units, so "+10" adds 1024 to 5000. The flag becomes 3 for a permanent
    // change and 1 otherwise.
    setLineValue(c.text, value, flag, c.permanent);
    EXPECT_EQ(value, c.after) << c.text;
    EXPECT_EQ(flag, c.flag) << c.text;
  }
}

TEST(EscapeOperands, RealWordsStopAtBoundaries) {
  auto stores = std::make_unique<engfecds>();
  aTaggedSentence sentence(*stores);
  sentence.build({{"one"}, Escape("\\!*"), {"gone", K_NN, nullptr, 0, DELETED}, {"white", K_NN, nullptr, 0, 0, MUCHOWHITE},
                  {"two"}, {"-", K_DASH, nullptr, PUNCTUATION}, Comma(), {"three"}});
  aCDSWord &escape = *sentence.words[1];
  // The search passes over the deleted word and the white space that lie between the escape and
  // "two".
  EXPECT_EQ(nextRealWord(&escape), &sentence["two"]);
  EXPECT_EQ(previousRealWord(&escape), &sentence["one"]);
  EXPECT_EQ(nextRealWord(&sentence["two"]), &sentence["-"]); // punctuation counts
  EXPECT_EQ(nextRealWord(&sentence["-"]), nullptr);          // the comma is a boundary
  EXPECT_EQ(previousRealWord(&sentence["three"]), nullptr);
  EXPECT_EQ(previousRealWord(&sentence["one"]), nullptr);
  EXPECT_EQ(nextRealWord(nullptr), nullptr);
}

} // namespace
