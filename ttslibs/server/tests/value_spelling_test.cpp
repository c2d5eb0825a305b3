// Value spellings drawn from their grammar, against a reference apart from
// the engine's reader: whether it is a number, where it stands to each
// bound, the double the standard reader makes of it, and the verdict
// SETVALUE gives each value the channel passes on.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "decimal_spellings.h"
#include "server/channel.h"
#include "server/decimal_text.h"
#include "cppbase/value_image.h"

namespace {

constexpr unsigned spellingSeed = 146; // CI's
constexpr size_t draws = 2500;

const char *const bounds[] = {"0", "0.01", "4", "8", "0.0049", "639.99", "4294967295", "-3"};

std::string Shown(const std::string &text) { return "\"" + ValueImage(text) + "\""; }

TEST(ValueSpelling, TheReaderTakesTheGrammarAndComparesAsTheReference) {
  aSpellingDraw draw(spellingSeed);
  size_t numbers = 0, tiny = 0, huge = 0;
  for (size_t n = 0; n < draws; ++n) {
    const aDrawnSpelling drawn = draw.below(5) == 0 ? draw.broken() : draw.number();
    const std::string at = "draw " + std::to_string(n) + ", " + Shown(drawn.text);
    const std::optional<aDecimalNumber> read = ReadDecimal(drawn.text);
    const bool expected = drawn.number || aSpellingDraw::Grammatical(drawn.text);
    ASSERT_EQ(read.has_value(), expected) << at;
    if (!read)
      continue;
    ++numbers;
    for (const char *bound : bounds)
      ASSERT_EQ(CompareDecimal(drawn.text, bound), ReferenceCompare(drawn, bound)) << at << " against " << bound;

    // The standard reader, where the double range holds the number.
    const char *first = drawn.text.data() + (drawn.text[0] == '+' ? 1 : 0);
    double standard = 0.0;
    const auto [end, error] = std::from_chars(first, drawn.text.data() + drawn.text.size(), standard);
    ASSERT_EQ(end, drawn.text.data() + drawn.text.size()) << at;
    const double nearest = NearestDouble(*read);
    if (error == std::errc()) {
      ASSERT_EQ(nearest, standard) << at;
    } else {
      ASSERT_EQ(error, std::errc::result_out_of_range) << at;
      const bool above = ReferenceCompare(drawn, "1") > 0 || ReferenceCompare(drawn, "-1") < 0;
      (above ? huge : tiny) += 1;
      ASSERT_TRUE(above ? std::isinf(nearest) : std::abs(nearest) <= std::numeric_limits<double>::min()) << at;
    }
    // Nothing but 0 reads as 0.
    ASSERT_EQ(nearest == 0.0, ReferenceCompare(drawn, "0") == 0) << at;

    // A 32-bit word: a whole number from 0 to 4294967295.
    const bool word = ReferenceWhole(drawn) && ReferenceCompare(drawn, "0") >= 0 &&
                      ReferenceCompare(drawn, "4294967295") <= 0;
    const aDecimalWord decimalWord = DecimalWord(drawn.text);
    ASSERT_EQ(decimalWord.verdict, word ? wordTaken : wordOutOfRange) << at;
    if (word) {
      ASSERT_EQ(decimalWord.value, static_cast<uint32_t>(std::strtod(drawn.text.c_str(), nullptr))) << at;
    }
  }
  // The draw reaches what it is for.
  EXPECT_GT(numbers, draws / 2);
  EXPECT_GT(tiny, 20u);
  EXPECT_GT(huge, 20u);
}

// What a SETVALUE of each value the channel passes on makes of a spelling:
// no number off the grammar, out of range past the channel's own bounds,
// however long the digits or far out the exponent.
TEST(ValueSpelling, EachValuesVerdictIsTheReferencesWhateverTheSpelling) {
  aSpellingDraw draw(spellingSeed + 1);
  size_t outOfRange = 0, taken = 0;
  for (size_t n = 0; n < draws; ++n) {
    const aDrawnSpelling drawn = draw.below(6) == 0 ? draw.broken() : draw.number();
    const bool number = drawn.number || aSpellingDraw::Grammatical(drawn.text);
    const auto below = [&](const char *bound) { return ReferenceCompare(drawn, bound) < 0; };
    const auto above = [&](const char *bound) { return ReferenceCompare(drawn, bound) > 0; };
    for (const char *name : {"Speed", "Volume", "AudioFormat", "Pitch"}) {
      const std::string at = "draw " + std::to_string(n) + ", " + name + " " + Shown(drawn.text);
      const aValueCheck check = CheckValue(name, drawn.text);
      ASSERT_TRUE(check.passedOn) << at;
      if (!number) {
        ASSERT_EQ(check.verdict, valueNoNumber) << at;
        continue;
      }
      bool out = false;
      const std::string_view value = name;
      if (value == "Speed")
        out = below(fastestSpeechRate);
      else if (value == "Volume")
        out = below("0") || above(loudestVolumeText);
      else if (value == "AudioFormat")
        out = !ReferenceWhole(drawn) || below("0") || above("4294967295");
      else if (!below("-0.00488") && !above("0.00488")) // a Pitch of line value 0
        out = true;
      else if (!below("-0.00489") && !above("0.00489")) // at the line's rounding: not judged here
        continue;
      ASSERT_EQ(check.verdict, out ? valueOutOfRange : valueTaken) << at;
      (out ? outOfRange : taken) += 1;
      // The synthesis module checks a Volume again in single precision:
      // one out of range must be out of its range too.
      if (value == "Volume") {
        const float single = static_cast<float>(check.real);
        ASSERT_EQ(out, !(single >= 0.0f && single <= loudestVolume)) << at << ": given as " << single;
      }
    }
  }
  EXPECT_GT(outOfRange, draws / 4);
  EXPECT_GT(taken, draws / 4);
}

} // namespace
