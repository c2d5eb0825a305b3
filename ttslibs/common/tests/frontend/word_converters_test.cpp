/*
 * Checks the conversion of a front end's word flags, stress codes and prominences into the tree's
 * own sets and values. Source bits are given as plain numbers and the results compared as whole
 * words, so a stray extra bit fails a test as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "common/frontend/word_converters.h"

TEST(WordConverters, FateBitsMoveToTheirMembersAndDeletedIsDropped) {
  // 0x35 is 0x20 + 0x10 + 0x04 + 0x01; the lowest bit is dropped and the other three become 0x8 +
  // 0x4 + 0x2 = 0xE.
  EXPECT_EQ(convertWordFlags(0x35).word(), 0xEu);  // DELETED, ACCENTED, MARKED, PMARKED
  EXPECT_EQ(convertWordFlags(0x02).word(), 0x20u);
  EXPECT_EQ(convertWordFlags(0x08).word(), 0x40u);
  EXPECT_EQ(convertWordFlags(0x40).word(), 0x10u);
  EXPECT_EQ(convertWordFlags(0x80).word(), 0x80u);
  EXPECT_EQ(convertWordFlags(0x01).word(), 0u);
}

TEST(WordConverters, FeatureBitsKeepOnlyTheTreeMembers) {
  EXPECT_EQ(convertWordFeatureFlags(0x20418).word(), 0xE4u);  // PREPUNCT, TONE, TRANSCRIPTION, QUOTED
  EXPECT_EQ(convertWordFeatureFlags(0x800 | 0x4000 | 0x8000).word(), 0x10u | 0x8u | 0x2u);
  EXPECT_EQ(convertWordFeatureFlags(0x1 | 0x20 | 0x40 | 0x100 | 0x1000 | 0x2000).word(), 0u);
}

TEST(WordConverters, SyntaxTakesThePhraseBitsAndTheLowTokenBits) {
  // The bits do not keep their order: 1 becomes 4, 2 stays 2 and 4 becomes 8, so a plain shift
  // would not do.
  EXPECT_EQ(convertWordSyntaxFlags(0x1, 0).word(), 0x4u);
  EXPECT_EQ(convertWordSyntaxFlags(0x2, 0).word(), 0x2u);
  EXPECT_EQ(convertWordSyntaxFlags(0x4, 0).word(), 0x8u);
  EXPECT_EQ(convertWordSyntaxFlags(0, 0x80).word(), 0x10u);
  EXPECT_EQ(convertWordSyntaxFlags(0, 0x40).word(), 0x20u);
  // 0xFFFFFF3F has every bit except 0x80 and 0x40, the two token bits that count.
  EXPECT_EQ(convertWordSyntaxFlags(0xF8, 0xFFFFFF3Fu).word(), 0u);
}

TEST(WordConverters, StressCodesMapToTreeLevels) {
  EXPECT_EQ(convertStressLevel(1), primaryStress);
  EXPECT_EQ(convertStressLevel(2), secondaryStress);
  EXPECT_EQ(convertStressLevel(3), tertiaryStress);
  EXPECT_EQ(convertStressLevel(0), unstressed);
  // Codes other than 1 to 3, negative ones included, fall back to unstressed.
  EXPECT_EQ(convertStressLevel(-7), unstressed);
  EXPECT_EQ(static_cast<int>(convertStressLevel(1)), 4);
  EXPECT_EQ(static_cast<int>(convertStressLevel(0)), 1);
}

TEST(WordConverters, ProminencesOutsideTheShortRangeAreNone) {
  EXPECT_EQ(identity(0xDEADBEEFu), 0xDEADBEEFu);
  EXPECT_EQ(toUnsignedShortOrNone(-99000), 65535);
  EXPECT_EQ(toUnsignedShortOrNone(-1), 65535);
  EXPECT_EQ(toUnsignedShortOrNone(0), 0);
  // 65534 is the largest prominence kept, since 65535 itself means none.
  EXPECT_EQ(toUnsignedShortOrNone(65534), 65534);
  EXPECT_EQ(toUnsignedShortOrNone(65535), 65535);
  EXPECT_EQ(toUnsignedShortOrNone(1 << 20), 65535);
  EXPECT_EQ(toneValue(-1), FLT_MAX);
  // Tones use the 1024 scale: 512 / 1024 = 0.5.
  EXPECT_FLOAT_EQ(toneValue(512), 0.5f);
}
