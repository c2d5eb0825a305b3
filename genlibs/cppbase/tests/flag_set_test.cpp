/*
 * Exercises the one-word, two-word and one-byte flag sets: range construction, membership, import
 * of raw bits and the printed image. Member n is held as bit n, counted across words in the wide
 * form, and the template's last argument is the largest member that import accepts. An import with
 * a higher bit raises a setError whose inserts show the rejected bits and that largest member.
 */
#include <gtest/gtest.h>

#include "cppbase/flag_set.h"
#include "message_test_support.h"

namespace {

// m8 and m9 lie above the largest member of both sets built on this type, so contains can be asked
// about members that have no place there.
enum aTestMember : std::uint32_t { m0, m1, m2, m3, m4, m5, m6, m7, m8, m9 };
using aSmallSet = aFlagSet<aTestMember, m7>;
using aFullSet = aFlagSet<std::uint32_t, 31>;
using aFeatureSet = aWideFlagSet<std::uint32_t, 54>;
using aStateSet = aByteFlagSet<aTestMember, m5>;

TEST(FlagSet, ConstructorsHoldExactlyTheirMembers) {
  aSmallSet range(m3, m5);
  for (std::uint32_t m = 0; m < 10; ++m)
    EXPECT_EQ(range.contains(static_cast<aTestMember>(m)), m >= 3 && m <= 5) << m;
  EXPECT_EQ(aSmallSet(m4, m4).word(), 0x10u);
  EXPECT_EQ(aSmallSet(m5, m3).word(), 0u) << "a reversed range is empty";
  // Adding member 6 to the set {1} gives 0x02 + 0x40 = 0x42.
  EXPECT_EQ(aSmallSet(aSmallSet(m1), m6).word(), 0x42u);
  EXPECT_EQ(aSmallSet(m1), aSmallSet(m1, m1));
  EXPECT_FALSE(aFullSet(0, 31).contains(32)) << "a member without a bit is never contained";
  EXPECT_EQ(aFullSet(0, 31).word(), 0xFFFFFFFFu);
}

TEST(FlagSet, ImportIsBoundedByTheLargestMember) {
  aSmallSet set(m2);
  // With 7 as largest member, bits 0 to 7 are legal, so 0xFF is the highest word accepted and
  // 0x100 the first refused.
  set.import(0xFF);
  EXPECT_EQ(set.word(), 0xFFu);
  try {
    set.import(0x100);
    FAIL() << "a bit above the largest member was imported";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), setError);
    EXPECT_EQ(e.message().messageNumber(), 16401u);
    EXPECT_EQ(e.message().insertImage(1), "0x00000100");
    EXPECT_EQ(e.message().insertImage(2), "7");
  }
  EXPECT_EQ(set.word(), 0xFFu) << "a failed import keeps the old set";

  // The smallest possible set: bit 0 is legal and bit 1 is already too high.
  aFlagSet<aTestMember, m0> presence;
  presence.import(1);
  EXPECT_EQ(RaisedMessageNumber([&] { presence.import(2); }), 16401u);
  // At the other extreme, member 31 makes the whole word legal, so the bound must not be computed
  // by shifting a 32-bit value by 32.
  aFullSet full;
  full.import(0xFFFFFFFF);
  EXPECT_EQ(full.word(), 0xFFFFFFFFu);
}

TEST(WideFlagSet, RangesAcrossBothWords) {
  // Members 30 and 31 are the top two bits of the low word; 32 and 33 are bits 0 and 1 of the high
  // word.
  aFeatureSet set(30, 33);
  EXPECT_EQ(set.lowWord(), 0xC0000000u);
  EXPECT_EQ(set.highWord(), 0x3u);
  set.clear();
  // The high word is the first argument, so bit 8 there means member 32 + 8 = 40.
  set.import(0x100, 0);
  EXPECT_TRUE(set.contains(40)) << "member 40 is bit 8 of the first word";
  EXPECT_FALSE(set.contains(8));
  EXPECT_TRUE(aFeatureSet(0, 63).includes(aFeatureSet(30, 33)));
  // Each word must be compared: {31, 32} lacks 30 in the low word and 33 in the high one.
  EXPECT_FALSE(aFeatureSet(31, 32).includes(aFeatureSet(30, 33)));
}

TEST(WideFlagSet, ImportChecksTheHighWord) {
  aFeatureSet set;
  // Member 54 is bit 54 - 32 = 22 of the high word, so its legal mask is bits 0 to 22, or
  // 0x007FFFFF. The low word has no limit.
  set.import(0x007FFFFF, 0xFFFFFFFF);
  EXPECT_TRUE(set.contains(54));
  try {
    set.import(0x00800000, 0);
    FAIL() << "member 55 was imported";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), setError);
    EXPECT_EQ(e.message().messageNumber(), 18301u);
    EXPECT_EQ(e.message().insertImage(1), "0x00800000");
    EXPECT_EQ(e.message().insertImage(2), "0x00000000");
    EXPECT_EQ(e.message().insertImage(3), "54");
  }
  EXPECT_EQ(set.highWord(), 0x007FFFFFu);
}

TEST(ByteFlagSet, MembersAndImport) {
  aStateSet set;
  set.import(0x3F);
  EXPECT_TRUE(set.contains(m5));
  EXPECT_FALSE(set.contains(m9)) << "members 8 and above are never contained";
  try {
    // The largest member is 5, so the legal byte is 0x3F and bit 6 is the first one refused.
    set.import(0x40);
    FAIL() << "member 6 was imported";
  } catch (const anException &e) {
    EXPECT_EQ(e.message().messageNumber(), 16301u);
    EXPECT_EQ(e.message().insertImage(1), "0x00000040");
    EXPECT_EQ(e.message().insertImage(2), "5");
  }
  EXPECT_EQ(set.byte(), 0x3Fu);
}

TEST(FlagSetImage, BracesAroundTheMembers) {
  EXPECT_EQ(aSmallSet().image(), "{ }");
  EXPECT_EQ(aSmallSet(m3, m5).image(), "{ 3 4 5 }");
  EXPECT_EQ(aFeatureSet(31, 33).image(), "{ 31 32 33 }");
  EXPECT_EQ(aStateSet(m0).image(), "{ 0 }");
}

} // namespace
