/*
 * Checks how a table's status, gender, byte order and file name change together, and how a word
 * read from a table header decides the byte order. The checks call a table's methods directly and
 * compare the status as a raw bit word, so they depend on the bit position of each status member.
 * The word checks try values on both sides of a limit, in both byte orders.
 */
#include "cataie/table_status.h"

#include <gtest/gtest.h>

namespace {

class aTestTable : public aTableStatus {
 public:
  bool checkHeader(uint32_t& Word) override { return checkCountWord(Word, nativeByteOrder()); }
};

TEST(TableStatusTest, StartsEmptyAndHasStatusIsExact) {
  aTestTable t;
  EXPECT_TRUE(t.hasStatus(emptyTableStatus));
  // Member k is bit k of the word: the empty status is member 1, hence 1 << 1 = 2.
  EXPECT_EQ(t.status().word(), 2u);
  EXPECT_EQ(t.genderCode(), neutralVoice);
  EXPECT_TRUE(t.nativeByteOrder());
  t.setStatus(aTableStatusSet(aTableStatusSet(loadedTableStatus), noRootTableStatus));
  EXPECT_FALSE(t.hasStatus(loadedTableStatus)) << "another member present";
  t.setStatus(aTableStatusSet(loadedTableStatus));
  EXPECT_TRUE(t.hasStatus(loadedTableStatus));
}

TEST(TableStatusTest, ResetSetsMemberWithEmptyAndClearsGenderOrderAndMaybeName) {
  for (bool keep : {false, true}) {
    aTestTable t;
    t.setFileName(aString("/x/inv.inv"));
    t.setGenderCode(femaleVoice);
    t.setNativeByteOrder(false);
    t.reset(notLoadableTableStatus, keep);
    EXPECT_EQ(t.status().word(), (1u << notLoadableTableStatus) | 2u);
    EXPECT_EQ(t.genderCode(), neutralVoice);
    EXPECT_TRUE(t.nativeByteOrder());
    EXPECT_EQ(std::string(t.fileName().text()), keep ? "/x/inv.inv" : "");
  }
}

TEST(TableStatusTest, CountWordInEitherOrderOrRefused) {
  struct Case { uint32_t word; bool readNative, accepted; uint32_t after; bool nativeAfter; };
  const Case cases[] = {
      {0x100, true, true, 0x100, true},
      {0xFFFF, true, true, 0xFFFF, true},
      {0x00010000, true, true, 0x100, false},  // 00 00 01 00 read least significant first
      {0x00010000, false, true, 0x100, true},
      {0x00012345, true, false, 0x00012345, true},
      {0x01000100, true, false, 0x01000100, true},
  };
  // 0x00012345 swaps to 0x45230100 and 0x01000100 to 0x00010001. Both exceed 0xFFFF in either
  // order, so word and order flag must stay as they were.
  for (const Case& c : cases) {
    aTestTable t;
    t.setNativeByteOrder(true);
    uint32_t word = c.word;
    EXPECT_EQ(t.checkCountWord(word, c.readNative), c.accepted) << std::hex << c.word;
    EXPECT_EQ(word, c.after) << std::hex << c.word;
    EXPECT_EQ(t.nativeByteOrder(), c.nativeAfter) << std::hex << c.word;
  }
}

TEST(TableStatusTest, LevelWordBelow255InEitherOrder) {
  struct Case { uint32_t word; bool accepted, nativeAfter; };
  // The swap covers 16 bits: 0x0300 turns into 3 and is accepted, while 0xFF00 turns into 255, the
  // first refused level.
  const Case cases[] = {{3, true, true}, {254, true, true}, {0x0300, true, false}, {255, false, true},
                        {0xFFFF, false, true}, {0xFF00, false, true}};
  for (const Case& c : cases) {
    aTestTable t;
    EXPECT_EQ(t.checkLevelWord(c.word), c.accepted) << c.word;
    EXPECT_EQ(t.nativeByteOrder(), c.nativeAfter) << c.word;
  }
}

}  // namespace
