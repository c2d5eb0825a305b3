// The state-pair map: creation checks, bucket sizing, numbering across
// blocks and the block list, and entry access.
#include <gtest/gtest.h>

#include "cppbase/utilities.h"
#include "ovfsl/bimap.h"
#include "ovfsl_test_support.h"

TEST(BiMapCreate, ChecksInOrder) {
  struct {
    std::uint32_t estimate, initial;
    unsigned number;
    const char *insert1;
  } cases[] = {
      {0, 0, 13904, ""},          {5, 0, 13905, ""},           {100, 101, 13906, "101"},
      {16777215, 1, 13907, "16777215"}, {16777215, 16777216, 13906, "16777216"}, {100, 100, 0, ""},
      {16777214, 1, 0, ""},
  };
  for (const auto &c : cases) {
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber([&] { anFSMBiMap map(c.estimate, c.initial); }, &message), c.number) << c.estimate;
    EXPECT_EQ(message.insertImage(1), c.insert1);
  }
}

TEST(BiMapCreate, BucketCountFollowsTheDivisorRule) {
  struct {
    std::uint32_t estimate, argument;
  } cases[] = {
      {1, 1},          {499, 250},       {500, 167},        {999, 334},      {1000, 251},
      {4000, 572},     {10000, 1112},    {500000, 27778},   {999999, 55556}, {1000000, 52632},
      {16777214, 883012},
  };
  for (const auto &c : cases) {
    anFSMBiMap map(c.estimate, 1);
    EXPECT_EQ(map.bucketCount(), NextPrimeSize(c.argument)) << c.estimate;
  }
}

TEST(BiMapNumbers, PairsAreNumberedInOrderAcrossBlocks) {
  anFSMBiMap map(1000, 3);
  EXPECT_EQ(map.numberOfBlocks(), 1u);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(map.addMapping(i, 7), i);
  EXPECT_EQ(map.numberOfBlocks(), 1u);
  EXPECT_EQ(map.addMapping(3, 7), 3u);
  EXPECT_EQ(map.numberOfBlocks(), 2u);
  // Eight blocks live in the bucket array's spare words; the ninth needs a list.
  for (std::uint32_t i = 4; i < 24; ++i) map.addMapping(i, 7);
  EXPECT_EQ(map.numberOfBlocks(), 8u);
  EXPECT_FALSE(map.hasOwnBlockList());
  anFSMBiMap::anEntry &early = map[1];
  early.flag1 = 1;
  for (std::uint32_t i = 24; i < 100; ++i) map.addMapping(i, 7);
  EXPECT_TRUE(map.hasOwnBlockList());
  EXPECT_EQ(map.numberOfBlocks(), 34u);
  // Entries never move.
  EXPECT_EQ(&map[1], &early);
  EXPECT_EQ(map[1].flag1, 1);
  for (std::uint32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(map[i].first, i);
    EXPECT_EQ(map[i].second, 7u);
    EXPECT_EQ(map[i].number, i);
    EXPECT_EQ(map.findOrAddMapping(i, 7), i);
  }
  EXPECT_EQ(map.numberOfEntries(), 100u);
}

// An estimate far below the real size: the buckets grow with the entries
// (the chains stay short), while the blocks, including the first eight kept
// in the bucket array's spare words, and every number stay as they were.
TEST(BiMapNumbers, BucketsGrowPastTheEstimate) {
  for (std::uint32_t blockSize : {3u, 5000u}) {
    anFSMBiMap map(blockSize, blockSize);
    const std::uint32_t initial = map.bucketCount();
    const std::uint32_t total = 20000;
    for (std::uint32_t i = 0; i < total; ++i) {
      EXPECT_EQ(map.findOrAddMapping(i % 300, i / 300 + 0x10000 * (i % 2)), i);
      if (i == 7) map[0].flag2 = 1;
      ASSERT_LE(map.numberOfEntries(), 2 * std::uint64_t(map.bucketCount()) + 1) << i;
    }
    EXPECT_GT(map.bucketCount(), initial);
    EXPECT_EQ(map.hasOwnBlockList(), blockSize == 3);
    EXPECT_EQ(map[0].flag2, 1);
    for (std::uint32_t i = 0; i < total; ++i) {
      ASSERT_EQ(map.findMapping(i % 300, i / 300 + 0x10000 * (i % 2)), i);
      ASSERT_EQ(map[i].number, i);
    }
    EXPECT_EQ(map.findMapping(300, 0), anFSMBiMap::NoMapping);
  }
}

TEST(BiMapNumbers, DuplicatesAndCollidingPairs) {
  anFSMBiMap map(10, 10);
  EXPECT_EQ(map.addMapping(0, 0), 0u);
  // Pairs that differ only above bit 15 of the first value are distinct pairs.
  EXPECT_EQ(map.addMapping(0x10000, 0), 1u);
  EXPECT_EQ(map.findOrAddMapping(0x20000, 0), 2u);
  aMessage message(0, informationSeverity, "", "", 0);
  EXPECT_EQ(ThrownNumber([&] { map.addMapping(0x10000, 0); }, &message), 13902u);
  EXPECT_EQ(message.insertImage(1), "1");
  EXPECT_EQ(map.findOrAddMapping(0x10000, 0), 1u);
  EXPECT_EQ(map.findMapping(0, 0), 0u);
  EXPECT_EQ(map.findMapping(0, 1), anFSMBiMap::NoMapping);
  EXPECT_EQ(map.numberOfEntries(), 3u);
  EXPECT_EQ(map[2].flag1 + map[2].flag2, 0);
}

TEST(BiMapAccess, OutsideTheEntriesFails) {
  anFSMBiMap map(10, 2);
  EXPECT_EQ(ThrownNumber([&] { map[0]; }), 13908u);
  for (std::uint32_t i = 0; i < 5; ++i) map.addMapping(i, i);
  aMessage message(0, informationSeverity, "", "", 0);
  EXPECT_EQ(ThrownNumber([&] { map[5]; }, &message), 13909u);
  EXPECT_EQ(message.insertImage(1), "5");
  EXPECT_EQ(message.insertImage(2), "4");
  EXPECT_NE(message.messageText().find("range 0 .. %(2).."), std::string::npos);
  map.destroy();
  EXPECT_EQ(map.numberOfEntries(), 0u);
  EXPECT_EQ(map.findMapping(0, 0), anFSMBiMap::NoMapping);
}
