// Filing the built-in prefix lines into the found-line slots.
#include <gtest/gtest.h>

#include "morphology/pronouncer_fixture.h"

namespace {

class PrefixFilingTest : public aPronouncerFixture {
 protected:
  void SetUp() override { pronouncer.resetLineBuffers(); }
};

TEST_F(PrefixFilingTest, PrefixAndShortWordReadingsGoToTheirOwnSlots) {
  setWord("unbend");
  pronouncer.readPrefixTags(25);
  EXPECT_EQ(line(slotP), "un .^n/++V");
  EXPECT_EQ(pronouncer.found[slotP].length, 2);
  EXPECT_EQ(line(slotS), "");
  pronouncer.readPrefixTags(18);  // "be": prefix and short-word readings
  EXPECT_EQ(line(slotP2), "be -bi/++c bE/++Cr bE/Cr");
  EXPECT_EQ(line(slotS), "be -bi/++c bE/++Cr bE/Cr");
  pronouncer.readPrefixTags(1);
  EXPECT_EQ(line(slotP3), "a -&/++ -a/++Cr");
  EXPECT_EQ(pronouncer.found[slotP3].length, 1);
  // The prefix slots are full: a fourth prefix line is not filed.
  pronouncer.readPrefixTags(3);
  EXPECT_EQ(line(slotP3), "a -&/++ -a/++Cr");
  EXPECT_EQ(line(slotS2), "");
}

TEST_F(PrefixFilingTest, ANameSkipsReadingsTaggedForCommonWords) {
  setWord("upton", -1, true);
  pronouncer.readPrefixTags(26);  // "up .^p/++'c"
  EXPECT_EQ(line(slotP), "");
  pronouncer.readPrefixTags(20);  // "co": only ".kO/++Cr" counts
  EXPECT_EQ(line(slotP), "co .kO/++c .kO/++Cr");
  pronouncer.readPrefixTags(31);  // "go": its readings are not prefixes
  EXPECT_EQ(line(slotS), "go go gO/v<## gO/C2");
  EXPECT_EQ(line(slotP2), "");
}

}  // namespace
