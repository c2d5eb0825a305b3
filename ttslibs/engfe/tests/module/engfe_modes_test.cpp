/*
 * Checks how the input mode word is built from five option values and how input and number modes
 * are printed as text. The word is a set of bits, so the building tests compare whole hexadecimal
 * values, and the printing tests feed such values back in and read the lines. Number modes are
 * packed differently, as two-bit levels side by side. The functions are called directly with no
 * front end set up, so the tests share no state.
 */
#include "engfe/module/engfe_modes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cppbase/exception.h"

namespace {

// A newline at the end of the text adds no empty last entry, so the size is the number of lines
// printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

struct aConstructCase {
  anInputModeValue alphabetic, caseSignificance, abbreviations, numeric, acronyms;
  anInputMode expected;
};

TEST(ConstructInputModeTest, OptionValuesBuildTheDefaultInputMode) {
  // The third case spells out the defaults and so gives the same 0x180 as the first. In the
  // second, 0x200 stands for verbose alphabetic hyphens and 0x400 for case being ignored: turning
  // case significance off sets a bit, while turning abbreviations off clears one.
  const aConstructCase cases[] = {
      {useDefaultForMode, useDefaultForMode, useDefaultForMode, useDefaultForMode, useDefaultForMode, 0x180},
      {useVerboseMode, turnModeOff, turnModeOff, useTerseMode, useDefaultForMode, 0x600},
      {useTerseMode, turnModeOn, turnModeOn, useVerboseMode, turnModeOff, 0x180},
      // Acronym spelling is switched on by its option, not only by escapes.
      {useDefaultForMode, useDefaultForMode, useDefaultForMode, useDefaultForMode, turnModeOn, 0x1C0},
  };
  for (const aConstructCase& c : cases)
    EXPECT_EQ(ConstructInputMode(c.alphabetic, c.caseSignificance, c.abbreviations, c.numeric, c.acronyms),
              c.expected)
        << std::hex << c.expected;
}

TEST(ConstructInputModeTest, AValueAnArgumentDoesNotAllowIsThrown) {
  const anInputModeValue d = useDefaultForMode;
  const struct {
    // All but the tested argument hold the default, which each position accepts, so the number
    // tells which argument was refused. Hyphen arguments refuse on and off; the other three refuse
    // terse or verbose.
    anInputModeValue values[5];
    uint16_t number;
  } cases[] = {
      {{turnModeOn, d, d, d, d}, 38701},
      {{turnModeOff, d, d, d, d}, 38701},
      {{d, useTerseMode, d, d, d}, 38702},
      {{d, d, useVerboseMode, d, d}, 38703},
      {{d, d, d, turnModeOff, d}, 38704},
      {{d, d, d, d, useTerseMode}, 38705},
      {{d, d, d, d, static_cast<anInputModeValue>(7)}, 38705},
      // The first bad argument wins.
      {{turnModeOn, useTerseMode, d, d, d}, 38701},
  };
  for (const auto& c : cases) {
    try {
      ConstructInputMode(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4]);
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "no exception for " << c.number;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.kind(), valueError);
      EXPECT_EQ(failure.message().messageNumber(), c.number);
      EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
    }
  }
}

TEST(InputModeValueImageTest, NamesTheFiveValues) {
  EXPECT_EQ(InputModeValueImage(useDefaultForMode), "useDefaultForMode");
  EXPECT_EQ(InputModeValueImage(useVerboseMode), "useVerboseMode");
  // A value without a name still gives printable text, with its number in it.
  EXPECT_EQ(InputModeValueImage(static_cast<anInputModeValue>(5)), "??? anInputModeValue = 5 ???");
}

TEST(PrintInputModesTest, DefaultModeLines) {
  std::ostringstream out;
  PrintInputModes(0x180, out, false);
  EXPECT_EQ(out.str(),
            "Raw mode is off.\nMath mode is off.\nSpell mode is off.\nProof mode is off.\n"
            "Acronym spell mode is off.\nAbbreviation expansion mode is on.\n"
            "Numeric hyphen mode is verbose.\nAlphabetic hyphen mode is terse.\nCase is signficant.\n");
}

TEST(PrintInputModesTest, SetBitsAndTheTwoFlags) {
  std::ostringstream plain;
  // 0x402 is 0x400, case ignored, plus 0x2, raw mode: the first and last of the nine lines.
  PrintInputModes(0x402, plain, false);
  const auto lines = Lines(plain.str());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "Raw mode is on.");
  EXPECT_EQ(lines.back(), "Case is not signficant.");

  std::ostringstream flagged;
  // The last argument asks for the two flag lines, which raise the count from nine to eleven;
  // 0x820 has both flags set.
  PrintInputModes(0x820, flagged, true);
  const auto withFlags = Lines(flagged.str());
  ASSERT_EQ(withFlags.size(), 11u);
  EXPECT_EQ(withFlags[9], "The several words flag is on.");
  EXPECT_EQ(withFlags[10], "The proper name flag is on.");
}

TEST(PrintNumberModesTest, OneLinePerFieldWithItsLevel) {
  std::ostringstream out;
  // Fields are read from the lowest bits up. 0x2AAAB ends in binary 11, level 3 or risky, for
  // addresses; the eight pairs above it are 10, level 2 or conservative.
  PrintNumberModes(0x2AAAB, out, "> ");
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "> The number mode for addresses is risky.");
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(" is conservative."), std::string::npos) << lines[i];
  EXPECT_EQ(lines[4], "> The number mode for phone numbers is conservative.");

  std::ostringstream levels;
  // Binary 0100: the lowest pair is 0, off, and the next is 1, ultra-conservative, which completes
  // the four levels.
  PrintNumberModes(0x4, levels, "");
  const auto levelLines = Lines(levels.str());
  EXPECT_EQ(levelLines[0], "The number mode for addresses is off.");
  EXPECT_EQ(levelLines[1], "The number mode for dates is ultra-conservative.");
}

}  // namespace
