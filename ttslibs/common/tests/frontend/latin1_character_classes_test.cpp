/*
 * Checks the Latin-1 case maps and character classes, mostly at codes on the edges of the letter
 * ranges. Letter pairs are mapped in both directions, codes without a partner must come back
 * unchanged, and the classes are probed with ASCII as well as codes above 0x7F.
 */
#include "common/frontend/latin1_character_classes.h"

#include <gtest/gtest.h>

namespace {

struct CaseRow {
  unsigned char upper;
  unsigned char lower;
};

TEST(Latin1CaseMaps, LettersMapBothWays) {
  // Each pair lies 0x20 apart, as in 0xC0 and 0xE0. The rows take the ends of the ranges and both
  // sides of the gap at 0xD7.
  const CaseRow rows[] = {{'A', 'a'}, {'Z', 'z'}, {0xC0, 0xE0}, {0xC7, 0xE7}, {0xD0, 0xF0}, {0xDE, 0xFE}};
  for (const auto& row : rows) {
    // Where char is signed, 0xE0 would compare as -32 and not 224, hence the cast back.
    EXPECT_EQ(static_cast<unsigned char>(Latin1LowerCase(static_cast<char>(row.upper))), row.lower) << int(row.upper);
    EXPECT_EQ(static_cast<unsigned char>(Latin1UpperCase(static_cast<char>(row.lower))), row.upper) << int(row.lower);
  }
}

TEST(Latin1CaseMaps, CodesWithoutPartnerStay) {
  // Micro sign, sharp s and y with diaeresis have no Latin-1 capital; the
  // multiplication and division signs sit among the letters but are none.
  for (const unsigned code : {0xB5u, 0xDFu, 0xFFu, 0xD7u, 0xF7u, unsigned('1'), unsigned(' '), unsigned('@'), unsigned('[')}) {
    EXPECT_EQ(static_cast<unsigned char>(Latin1LowerCase(static_cast<char>(code))), code) << int(code);
    EXPECT_EQ(static_cast<unsigned char>(Latin1UpperCase(static_cast<char>(code))), code) << int(code);
  }
}

TEST(Latin1Classes, LettersVowelsAndSpaces) {
  EXPECT_TRUE(HasLatin1Class('e', latin1VowelClass | latin1LowerCaseClass));
  EXPECT_TRUE(HasLatin1Class(static_cast<char>(0xC9), latin1VowelClass));
  EXPECT_FALSE(HasLatin1Class(static_cast<char>(0xD7), latin1UpperCaseClass | latin1LowerCaseClass));
  EXPECT_TRUE(IsLatin1Space(static_cast<char>(0xA0)));
  EXPECT_FALSE(IsLatin1Control(static_cast<char>(0xA0)));
  // Classes may overlap: a tab is both control and space, while the no-break space 0xA0 is only a
  // space.
  EXPECT_TRUE(IsLatin1Control('\t') && IsLatin1Space('\t'));
  EXPECT_TRUE(HasLatin1Class('F', latin1HexadecimalDigitClass));
  EXPECT_FALSE(HasLatin1Class('G', latin1HexadecimalDigitClass));
}

}  // namespace
