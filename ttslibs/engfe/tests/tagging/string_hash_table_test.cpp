/*
 * Tests the tagger's string tables from the bottom up: the choice of a size, storing and finding
 * keys, the hash function, and then the tag and word lists built on them. Who owns the keys runs
 * through all of it, because the flag given when a table is freed must match the way its keys were
 * put in.
 */
#include "engfe/tagging/string_hash_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_fixture.h"

TEST(StringHashTable, SizesComeFromTheListedTable) {
  // The size is the smallest listed one not below the request: 17 fits exactly, while 18 moves on
  // to 31. The largest entry is still granted, and a request for one more fails with 37701.
  const struct {
    uint32_t requested, size;
  } cases[] = {{0, 17}, {17, 17}, {18, 31}, {172, 179}, {609, 613}, {1000, 1009}, {45490273, 45490273}};
  for (const auto &c : cases) EXPECT_EQ(choose_new_size(c.requested), c.size) << c.requested;
  const aFailure failure = FailureOf([] { choose_new_size(45490274); });
  EXPECT_EQ(failure.number, 37701);
  EXPECT_EQ(failure.text, "[enghasht.choose_new_size]  A request was made to create a table with 45490274 entries, but this exceeds the maximum of 45490273 entries.");
}

TEST(StringHashTable, PutAndGetKeysAndValues) {
  Hashtable_with_values *table = make_Hashtable_with_values(3);
  puthash_with_value(7, "ing", table);
  puthash_with_value(9, "ed", table);
  puthash_with_value(8, "ing", table);  // the last put wins
  EXPECT_EQ(gethash_value("ing", table), 8);
  EXPECT_EQ(gethash_value("ed", table), 9);
  // A missing key reads as 0, just as a stored 0 would; only gethash_value_ptr, which gives null,
  // can tell the two apart.
  EXPECT_EQ(gethash_value("s", table), 0);
  EXPECT_EQ(gethash_value_ptr("s", table), nullptr);
  EXPECT_STREQ(gethash("ed", table->keys), "ed");
  EXPECT_EQ(gethash("e", table->keys), nullptr);
  free_Hashtable_with_values(table);
  free_Hashtable_with_values(nullptr);
}

TEST(StringHashTable, KeysPutInPlaceStayTheCallersOwn) {
  // The three keys start at offsets 0, 4 and 7, each ended by its own NUL. The pointer comparisons
  // below show that the table holds these very addresses and not copies.
  char text[] = "ing\0ed\0ing";
  Hashtable_with_values *table = make_Hashtable_with_values(3);
  puthash_key_with_value(7, text, table);
  puthash_key_with_value(9, text + 4, table);
  puthash_key_with_value(8, text + 7, table);  // the last put wins, the first key stays
  EXPECT_EQ(gethash_value("ing", table), 8);
  EXPECT_EQ(gethash_value("ed", table), 9);
  EXPECT_EQ(gethash("ing", table->keys), text);
  EXPECT_EQ(gethash("ed", table->keys), text + 4);
  // Freeing the keys here would free the caller's text.
  free_Hashtable_with_values(table, false);
}

TEST(StringHashTable, AFullTableAndANullKeyFail) {
  Hashtable *table = make_Hashtable(1);
  // A request for 1 gives 17 slots, so the keys 0 to 16 fill the table. Looking up a missing key
  // must still end, with null, and only the eighteenth put fails. Each key is a temporary string
  // gone after its put, so finding "16" later needs the table's own copy, which the final true
  // frees.
  for (int i = 0; i < 17; ++i) puthash(std::to_string(i).c_str(), table);
  EXPECT_STREQ(gethash("16", table), "16");
  EXPECT_EQ(gethash("17", table), nullptr);
  const aFailure full = FailureOf([&] { puthash("17", table); });
  EXPECT_EQ(full.number, 37703);
  EXPECT_EQ(full.kind, capacityError);
  EXPECT_EQ(full.text.rfind("[enghasht.gethash_key_ptr]  The table at 0x", 0), 0u);
  EXPECT_EQ(FailureOf([&] { puthash(nullptr, table); }).number, 37702);
  free_Hashtable(table, true);
}

// Characters are digits of base 64, lowest first, with & as 0, f as 1 and 0 as 2, so "f0" is 1 +
// 64 x 2 = 129. The number's remainder by 16381 goes above bit 14 and its remainder by 16369
// below. A character outside the alphabet, such as % or a space, gives 0x0FFFFFFF, which no valid
// text reaches because the upper remainder stops at 16380, not 16383.
TEST(StringHashTable, HashCodeReadsBase4096ReducedByTwoPrimes) {
  const std::string seventy(70, 'a');
  const struct {
    std::string text;
    int32_t code;
  } cases[] = {{"", 0},
               {"&", 0},
               {"f", (1 << 14) ^ 1},
               {"f0", ((1 + 64 * 2) << 14) ^ (1 + 64 * 2)},
               {"x%", 0x0FFFFFFF},
               {"a b", 0x0FFFFFFF},
               {seventy, hash_code(seventy.substr(0, 64).c_str())}};
  for (const auto &c : cases) EXPECT_EQ(hash_code(c.text.c_str()), c.code) << c.text;
  // Pair 1 counts 4096 times pair 0, reduced: "&&f" is 1 x 4096.
  EXPECT_EQ(hash_code("&&f"), static_cast<int32_t>(((4096u % 16381) << 14) ^ (4096u % 16369)));
  EXPECT_NE(hash_code(seventy.substr(0, 63).c_str()), hash_code(seventy.c_str()));
  // A character past the 64th is never looked at.
  EXPECT_EQ(hash_code((seventy.substr(0, 64) + "%").c_str()), hash_code(seventy.c_str()));
}

TEST(TaggerWordTables, TagTableMapsTextsAndTheExtraNames) {
  Hashtable_with_values *tags = MakeHashedTagsTable();
  // JJT and JJR both give 5, so a number does not lead back to one text. XX is not in the table
  // and reads as 0.
  const struct {
    const char *text;
    intptr_t tag;
  } cases[] = {{"RP", 2},  {"JJT", 5}, {"JJR", 5}, {"RBR", 9}, {"OD", 17}, {"PP$$", 16},
               {"NPS", 4}, {"NRS", 51}, {"NN", 1}, {"PART", 84}, {"NP$", 83}, {"XX", 0}};
  for (const auto &c : cases) EXPECT_EQ(gethash_value(c.text, tags), c.tag) << c.text;
  EXPECT_EQ(tags->keys->size, 179u);
  free_Hashtable_with_values(tags);
}

TEST(TaggerWordTables, CompiledListsAreComplete) {
  Hashtable *unlikely = MakeUnlikelyProperNounsTable();
  EXPECT_EQ(unlikely->size, 613u);
  // Counting the occupied slots catches a word dropped from the list even when the sampled words
  // below are still found. A repeated word takes one slot, so it counts once.
  uint32_t used = 0;
  for (uint32_t i = 0; i < unlikely->size; ++i) used += unlikely->slots[i] != nullptr;
  EXPECT_EQ(used, 405u);  // "she's" stands twice
  for (const char *word : {"a", "a.d.", "your", "you've", "she's", "nobody's", "tv"})
    EXPECT_NE(gethash(word, unlikely), nullptr) << word;
  EXPECT_EQ(gethash("boston", unlikely), nullptr);
  free_Hashtable(unlikely, false);

  auto hyphenated = MakeHyphenatedWordsTables();
  const struct {
    const Hashtable *table;
    uint32_t words;
    const char *first, *last;
  } cases[] = {{hyphenated->firstPieceOfHyphenatedNouns, 41, "water", "field"},
               {hyphenated->firstPieceOfHyphenatedAdjectives, 52, "less", "million"},
               {hyphenated->lastPieceOfHyphenatedNouns, 50, "fish", "bearer"},
               {hyphenated->lastPieceOfHyphenatedAdjectives, 93, "hearted", "full"}};
  for (const auto &c : cases) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < c.table->size; ++i) count += c.table->slots[i] != nullptr;
    EXPECT_EQ(count, c.words) << c.first;
    EXPECT_NE(gethash(c.first, c.table), nullptr);
    EXPECT_NE(gethash(c.last, c.table), nullptr);
  }
}
