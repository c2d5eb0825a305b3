// Symbol maps built through their operations: hashing, refusals, value
// table order, look-ups both ways, freezing, block growth, dump and traces.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "ovfsl/symbol_map.h"
#include "ovfsl_test_support.h"

namespace {

// Hashing is done on a map without storage: no create() comes before it, so the code depends on
// the symbol's bytes and length and not on a table size.
std::uint32_t HashOf(const char *Symbol) {
  anFSMSymbolMap map;
  return map.hash(Symbol);
}

// A map with the given (symbol, value) pairs added at line 0.
struct aMapping {
  // Held as a bare pointer, and the map keeps that pointer too, so the text has to outlive the
  // map. The string literals that the tests list here do.
  const char *symbol;
  std::uint16_t value;
};

void Fill(anFSMSymbolMap &Map, std::initializer_list<aMapping> Mappings) {
  for (const aMapping &m : Mappings) Map.addMapping(m.symbol, m.value, 0);
}

// The "size is N" lines of a detailed dump, in order: map blocks, then text blocks.
std::vector<unsigned> BlockSizes(const anFSMSymbolMap &Map) {
  // Works from the printed dump because the tests see no block sizes otherwise. The empty prefix
  // keeps the indentation fixed, so the search text below is nine spaces plus "size is ", 17
  // characters, and stoul stops at the ';' after the number.
  std::ostringstream dump;
  Map.print(dump, "", true);
  std::vector<unsigned> sizes;
  std::istringstream lines(dump.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("         size is ", 0) == 0) sizes.push_back(std::stoul(line.substr(17)));
  return sizes;
}

} // namespace

// Whole four-byte words are rotated left by one bit and XORed together; the last 0 to 3 bytes are
// shifted up by 8 and ORed with the length. For "abcde" the word 0x61626364 becomes 0xc2c4c6c8,
// the tail is 0x6505, and their XOR is 0xc2c4a3cd.
TEST(SymbolMapHash, FoldsBigEndianWordsAndTheWholeLength) {
  struct {
    const char *symbol;
    std::uint32_t code;
  } cases[] = {
      {"abc", 0x61626303u},
      {"abcde", 0xc2c4a3cdu},
      {"abcd", 0xc2c4c6ccu}, // one rotated word, tail is the length alone
      {"a", 0x00006101u},
      {"\xff\xff", 0x00ffff02u}, // bytes taken unsigned
  };
  for (const auto &c : cases) EXPECT_EQ(HashOf(c.symbol), c.code) << c.symbol;
  // Above 255 bytes the length's high bits overlap the tail's data bits.
  const std::string longSymbol(257, 'a');
  // 257 letters make 64 equal words and a tail of one 'a'. An even number of equal words cancels
  // to 0, so the result is 0x6100 | 0x0101 = 0x6101, the same code as for "a". Adding the length
  // instead of ORing it would give 0x6201.
  std::uint32_t h = 0;
  const std::uint32_t w = 0x61616161u;
  for (int i = 0; i < 64; ++i) h ^= (w << 1) | (w >> 31);
  EXPECT_EQ(HashOf(longSymbol.c_str()), ((0x61u << 8) | 257u) ^ h);
}

// For a blank or control character the first insert is its zero-based position, as 2 for the tab
// in "ab\t". The case with both a control character and the value 65534 fixes the order: the
// symbol's characters are judged before the value.
TEST(SymbolMapAddMapping, RefusalsInOrderLeaveTheMapUnchanged) {
  struct {
    const char *name;
    const char *symbol;
    std::uint16_t value;
    unsigned number;
    const char *insert1;
  } cases[] = {
      {"null", nullptr, 1, 14016, ""},
      {"empty", "", 1, 14017, ""},
      {"blank", "a b", 1, 14018, "1"},
      {"tab", "ab\t", 1, 14018, "2"},
      {"delete", "\x7f", 1, 14018, "0"},
      {"control before bad value", "a\x01", 65534, 14018, "1"},
      {"value", "q", 65534, 14019, "65534"},
      {"eps", "Eps", 7, 14020, "7"},
      {"duplicate", "x", 9, 14021, "x"},
  };
  for (const auto &c : cases) {
    // A fresh map for each case, so one refusal cannot hide damage done by another. It holds "x"
    // already, which the duplicate case needs and the checks after the refusal look for.
    anFSMSymbolMap map;
    map.create(4, 16);
    map.addMapping("x", 3, 0);
    // A placeholder that ThrownNumber fills from the exception, so that the inserts can be checked
    // as well as the number.
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber([&] { map.addMapping(c.symbol, c.value, 0); }, &message), c.number) << c.name;
    EXPECT_EQ(message.insertImage(1), c.insert1) << c.name;
    EXPECT_EQ(map.symbolMappingCount(), 1u) << c.name;
    EXPECT_EQ(map.numberOfMappings(), 1u) << c.name;
    EXPECT_EQ(map.symbolValue("x"), 3) << c.name;
  }
}

// The accepted side of the limits above: 65533 is the largest value taken, bytes from 0x80 up are
// not control characters, and "Eps" may be mapped as long as its value is 0.
TEST(SymbolMapAddMapping, AcceptsHighBytesAndEpsWithZero) {
  anFSMSymbolMap map;
  map.create(4, 16);
  map.addMapping("\xe4\x80\xff", 65533, 0);
  map.addMapping("Eps", 0, 0);
  EXPECT_EQ(map.symbolValue("\xe4\x80\xff"), 65533);
  EXPECT_STREQ(map.symbol(0), "Eps");
}

TEST(SymbolMapAddMapping, DuplicateNamesTheEarlierLineWithoutAPath) {
  anFSMSymbolMap map;
  map.create(4, 16);
  map.addMapping("x", 5, 3);
  aMessage message(0, informationSeverity, "", "", 0);
  EXPECT_EQ(ThrownNumber([&] { map.addMapping("x", 6, 9); }, &message), 14022u);
  EXPECT_EQ(message.insertImage(1), "x");
  EXPECT_EQ(message.insertImage(2), "3");
  EXPECT_EQ(message.insertImage(3), "5");
  EXPECT_EQ(message.severity(), fatalErrorSeverity);
}

TEST(SymbolMapValues, ContiguityAndGaps) {
  anFSMSymbolMap map;
  map.create(8, 32);
  Fill(map, {{"a", 0}, {"b", 1}, {"c", 2}});
  // Started at values that the expected answers differ from, so the call has to set all three for
  // the checks to pass.
  std::uint16_t least = 9, largest = 9;
  bool gaps = true;
  map.symbolValueRange(least, largest, gaps);
  EXPECT_EQ(least, 0);
  EXPECT_EQ(largest, 2);
  EXPECT_FALSE(gaps);

  // Value 5 after 0, 1, 2 leaves 3 and 4 unused. That ends direct indexing by value, and look-ups
  // by value have to search from here on.
  map.addMapping("e", 5, 0);
  map.symbolValueRange(least, largest, gaps);
  EXPECT_EQ(largest, 5);
  EXPECT_TRUE(gaps);
  // Values 3 and 4 are absent; found values still come back after searching.
  EXPECT_EQ(map.symbol(3), nullptr);
  EXPECT_EQ(map.symbol(4), nullptr);
  EXPECT_STREQ(map.symbol(5), "e");
  EXPECT_STREQ(map.symbol(1), "b");
  // Freezing adds nothing here, since 0 is already mapped to "a", and it does not close the gap at
  // 3 and 4.
  map.freeze();
  map.symbolValueRange(least, largest, gaps);
  EXPECT_TRUE(gaps);

  // Contiguous means starting at 0 with no value left out. 1, 2, 3 follow each other but lack 0,
  // so they count as having gaps: an index into the value table would not equal the value.
  anFSMSymbolMap fromOne;
  fromOne.create(8, 32);
  Fill(fromOne, {{"a", 1}, {"b", 2}, {"c", 3}});
  fromOne.symbolValueRange(least, largest, gaps);
  EXPECT_EQ(least, 1);
  EXPECT_EQ(largest, 3);
  EXPECT_TRUE(gaps);
}

// Look-up by value uses a binary search once there are gaps, so each insertion must keep the value
// table sorted. The starting size of 2 makes the table grow several times while values arrive out
// of order.
TEST(SymbolMapValues, UnsortedValuesAreKeptInOrderForSearch) {
  anFSMSymbolMap map;
  map.create(2, 8);
  // Includes both ends, 0 and 65533. With 65533 mapped, no absent value tried below is above the
  // largest, so each one goes through the search; they sit next to mapped values, as 39 and 42 do
  // around 40 and 41.
  const std::uint16_t values[] = {40, 7, 1000, 3, 65533, 8, 41, 6, 0, 500};
  // The map keeps a caller's text, so each symbol is stored in the map first.
  for (std::uint16_t v : values) map.addMapping(map.appendSymbol(("s" + std::to_string(v)).c_str()), v, 0);
  for (std::uint16_t v : values) EXPECT_STREQ(map.symbol(v), ("s" + std::to_string(v)).c_str()) << v;
  for (std::uint16_t absent : {1, 2, 9, 39, 42, 999, 1001, 65532}) EXPECT_EQ(map.symbol(absent), nullptr) << absent;
  EXPECT_EQ(map.numberOfMappings(), 10u);
  EXPECT_EQ(map.largestSymbolValue(), 65533);
}

// Symbols sharing a value are chained behind one value table entry. Hence the two counts differ:
// numberOfMappings() counts distinct values, 1 here, and symbolMappingCount() counts symbols, 3
// here.
TEST(SymbolMapValues, SharedValueGivesTheFirstSymbol) {
  anFSMSymbolMap map;
  map.create(4, 16);
  Fill(map, {{"first", 4}, {"second", 4}, {"third", 4}});
  EXPECT_STREQ(map.symbol(4), "first");
  EXPECT_EQ(map.symbolValue("second"), 4);
  EXPECT_EQ(map.symbolValue("third"), 4);
  EXPECT_EQ(map.numberOfMappings(), 1u);
  EXPECT_EQ(map.symbolMappingCount(), 3u);
}

// Before create() the two look-ups answer "not found", while calls that need at least one mapping
// throw. A null or empty symbol is refused even though the map has nothing to search.
TEST(SymbolMapLookUp, EmptyMapAnswersAndRefuses) {
  anFSMSymbolMap map;
  EXPECT_EQ(map.symbol(0), nullptr);
  EXPECT_EQ(map.symbolValue("a"), anFSMSymbolMap::NotAValue);
  std::uint16_t least, largest;
  bool gaps;
  EXPECT_EQ(ThrownNumber([&] { map.symbolValueRange(least, largest, gaps); }), 14035u);
  EXPECT_EQ(ThrownNumber([&] { map.largestSymbolValue(); }), 14032u);
  EXPECT_EQ(ThrownNumber([&] { map.freeze(); }), 14029u);
  EXPECT_EQ(ThrownNumber([&] { map.symbolValue(nullptr); }), 14033u);
  EXPECT_EQ(ThrownNumber([&] { map.symbolValue(""); }), 14034u);
  // Storage alone is not enough: with room for four mappings but none added, freeze() refuses just
  // as before.
  map.create(4, 4);
  EXPECT_EQ(ThrownNumber([&] { map.freeze(); }), 14029u);
}

// The trace shows which path the look-up took, which the null result alone could not. The limit is
// the largest mapped value, 10, and not the 20 entries of room asked of create().
TEST(SymbolMapLookUp, ValueAboveTheLargestIsNotSearched) {
  anFSMSymbolMap map(true);
  map.create(20, 64);
  for (std::uint16_t v = 0; v <= 10; ++v) map.addMapping(map.appendSymbol(("v" + std::to_string(v)).c_str()), v, 0);
  // Only the look-up is captured, so the trace lines of create() and addMapping() stay out of the
  // comparison.
  const std::string trace = CapturedErrorOutput([&] { EXPECT_EQ(map.symbol(65533), nullptr); });
  EXPECT_EQ(trace, "[symbol] Entered with Number = 65533.\n"
                   "[symbol] Returned NULL [Number > largest symbol value in symbol map object (10)].\n");
}

// Freezing guarantees that value 0 has a symbol. With only "a" at 1 it adds "Eps" and the count
// goes from 1 to 2; a second freeze returns the same 2 and adds nothing. Look-ups still work
// afterwards, but adding a mapping or text is refused.
TEST(SymbolMapFreeze, AddsEpsOnlyWhenZeroIsUnmappedAndIsFinal) {
  anFSMSymbolMap map;
  map.create(4, 16);
  Fill(map, {{"a", 1}});
  EXPECT_EQ(map.freeze(), 2u);
  EXPECT_STREQ(map.symbol(0), "Eps");
  EXPECT_TRUE(map.isFrozen());
  EXPECT_EQ(map.freeze(), 2u);
  EXPECT_EQ(ThrownNumber([&] { map.addMapping("b", 2, 0); }), 14015u);
  EXPECT_EQ(ThrownNumber([&] { map.appendSymbol("b"); }), 14026u);
  EXPECT_EQ(map.symbolMappingCount(), 2u);
  EXPECT_EQ(map.symbolValue("b"), anFSMSymbolMap::NotAValue);

  // Here 0 already has the symbol "nothing", so freezing leaves "Eps" out and the count stays 1.
  anFSMSymbolMap zero;
  zero.create(4, 16);
  Fill(zero, {{"nothing", 0}});
  EXPECT_EQ(zero.freeze(), 1u);
  EXPECT_EQ(zero.symbolValue("Eps"), anFSMSymbolMap::NotAValue);

  // Destroying is the way back from frozen: the flag is cleared and the mappings are gone, so even
  // value 0 finds nothing.
  zero.destroy();
  EXPECT_FALSE(zero.isFrozen());
  EXPECT_EQ(zero.symbol(0), nullptr);
}

// Each size is checked on its own. appendSymbol() reports its bad argument although no create()
// has succeeded on this map.
TEST(SymbolMapStorage, CreateRefusesZeroSizes) {
  anFSMSymbolMap map;
  EXPECT_EQ(ThrownNumber([&] { map.create(0, 4); }), 14027u);
  EXPECT_EQ(ThrownNumber([&] { map.create(4, 0); }), 14028u);
  EXPECT_EQ(ThrownNumber([&] { map.appendSymbol(nullptr); }), 14024u);
  EXPECT_EQ(ThrownNumber([&] { map.appendSymbol(""); }), 14025u);
}

// New blocks are chained to the old ones and nothing is moved, so pointers handed out earlier stay
// valid. After the first block of 2 the sizes are 2 plus 10, 20, 40 and 80.
TEST(SymbolMapStorage, BlocksGrowAndLookUpsSpanThem) {
  anFSMSymbolMap map;
  map.create(2, 6);
  // 2 + 12 + 22 + 42 entries fill four map blocks; the 79th opens a fifth of 82.
  for (unsigned i = 0; i < 79; ++i) map.addMapping(map.appendSymbol(("symbol" + std::to_string(i)).c_str()), i, 0);
  const std::vector<unsigned> sizes = BlockSizes(map);
  // Map blocks newest first, then text blocks newest first.
  ASSERT_GE(sizes.size(), 5u);
  EXPECT_EQ(std::vector<unsigned>(sizes.begin(), sizes.begin() + 5), (std::vector<unsigned>{82, 42, 22, 12, 2}));
  // The 6 bytes asked for became a first block of 8, which is just enough for "symbol0" and its
  // closing null.
  EXPECT_EQ(std::vector<unsigned>(sizes.begin() + 5, sizes.end()), (std::vector<unsigned>{412, 212, 112, 8}));
  // Goes through every mapping in both directions, so entries in the oldest block and in the
  // newest one are reached alike.
  for (unsigned i = 0; i < 79; ++i) {
    const std::string symbol = "symbol" + std::to_string(i);
    EXPECT_EQ(map.symbolValue(symbol.c_str()), i);
    EXPECT_EQ(map.symbol(static_cast<std::uint16_t>(i)), symbol);
  }
}

// A symbol longer than the usual growth step gets a block that fits it: 500 characters and the
// null are 501 bytes, rounded up to 504.
TEST(SymbolMapStorage, LongSymbolIsStoredWhole) {
  anFSMSymbolMap map;
  map.create(2, 4);
  const std::string longSymbol(500, 'z');
  const char *copy = map.appendSymbol(longSymbol.c_str());
  EXPECT_EQ(copy, longSymbol);
  EXPECT_EQ(map.appendSymbol("short"), std::string("short"));
  // Checked again after another symbol was stored, since the earlier copy must not move or be
  // overwritten.
  EXPECT_EQ(copy, longSymbol);
  // Counted from the back because the oldest block is printed last. "short" needs 6 bytes and the
  // 504-byte block has 3 left, so it opened a newer block that stands before these two.
  const std::vector<unsigned> sizes = BlockSizes(map);
  EXPECT_EQ(sizes.back(), 4u);
  EXPECT_EQ(sizes[sizes.size() - 2], 504u);
}

// The symbols are added in falling value order, yet the table lists "a" first, as it is sorted by
// value. Values 1 and 2 count as not contiguous because 0 is missing.
TEST(SymbolMapPrint, DumpWithoutDetails) {
  anFSMSymbolMap map;
  map.create(3, 8);
  Fill(map, {{"b", 2}, {"a", 1}});
  std::ostringstream dump;
  EXPECT_EQ(map.print(dump, "> ", false), 2u);
  EXPECT_EQ(dump.str(), "> FSM symbol map object {\n"
                        ">    debugField is false;\n"
                        ">    estimatedMappingCountField is 3;\n"
                        ">    hasContiguousValuesField is false;\n"
                        ">    hashBucketsField is 7;\n"
                        ">    hashTableField points to an array with bounds 0 .. 6;\n"
                        ">    isFrozenField is false;\n"
                        ">    largestSymbolValueField is 2;\n"
                        ">    pathField is NULL;\n"
                        ">    storeSymbolsField is false;\n"
                        ">    symbolMapBlockField is NON-NULL;\n"
                        ">    symbolMappingCountField is 2;\n"
                        ">    symbolTextBlockField is NON-NULL;\n"
                        ">    symbolValueMappingCountField is 2;\n"
                        ">    symbolValueTableField points to an array with bounds 0 .. 2;\n"
                        ">    symbol value table information {\n"
                        ">       // active entries\n"
                        ">       [0] = { \"a\" <=> 1 }\n"
                        ">       [1] = { \"b\" <=> 2 }\n"
                        ">       // there is one unused symbol value table entry\n"
                        ">    } // end symbol value table information\n"
                        "> } // end FSM symbol map object\n");
}

TEST(SymbolMapPrint, DetailsNameBlocksEntriesAndText) {
  anFSMSymbolMap map;
  map.create(3, 8);
  // Only this symbol is copied into the map's text block, so the dump can give its place, 0[0],
  // and counts 3 bytes used: a, b and the null. The literal "Eps" lies outside the blocks and
  // prints as ?[?].
  map.addMapping(map.appendSymbol("ab"), 1, 4);
  // Added second but linked in at the head of the shared bucket, so the bucket lists 0[1] before
  // 0[0] and the new entry's hashChain points to the old one.
  map.addMapping("Eps", 0, 0);
  std::ostringstream dump;
  map.print(dump, "", true);
  const std::string text = dump.str();
  // "ab" hashes to 0x00616202 and "Eps" to 0x45707303: both in bucket 0.
  for (const char *line : {
           "      [0] = { \"Eps\" <=> 0:  symbolValue is 0; symbol is 0[1] }\n",
           "      [1] = { \"ab\" <=> 1:  symbolValue is 1; symbol is 0[0] }\n",
           "      // there is one unused symbol value table entry\n",
           "      hash bucket 0 has 2 entries { 0[1], 0[0] }\n",
           "      hash buckets 1 .. 6 are empty { }\n",
           "   } // end hash table information {\n",
           "      symbol map block 0 {\n         previousBlock is NULL;\n         size is 3;\n"
           "         firstUnusedEntry is 2;\n         mapEntryBlock is 0[0];\n      } // end symbol map block 0\n",
           "      symbol map entry 0[0] { // in hash bucket 0\n         hashChain is NULL;\n"
           "         valueChain is NULL;\n         hashCode is 0x00616202;\n         symbol is 0[0] (\"ab\");\n"
           "         symbolValue is 1;\n         lineNumber is 4;\n      } // end symbol map entry 0[0]\n",
           "      symbol map entry 0[1] { // in hash bucket 0\n         hashChain is 0[0];\n",
           "         symbol is ?[?] (\"Eps\");\n",
           "      text 0[0 .. 2] = { a, b, \\x00 }\n",
           "      there are 7 hash buckets, of which 6 are empty;\n",
           "      the average used hash bucket size is 2;\n",
           "      the maximum hash bucket size is 2;\n",
           "      the number of unused symbol table map entries is 1;\n",
           "      the amount of text space allocated is 8;\n",
           "      the amount of text space used in bytes is 3;\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

// The cases run in order on one map, and each relies on what those before it left behind, so they
// cannot be reordered. A bucket is the hash code modulo the 7 buckets: 0x6201 is 25089, which
// leaves 1.
TEST(SymbolMapTrace, LinesOfTheLookUpsAndOfAddingASharedValue) {
  anFSMSymbolMap map(true);
  // Captured only to keep the set-up's trace lines out of the test output; the text is dropped.
  CapturedErrorOutput([&] {
    map.create(4, 16);
    Fill(map, {{"a", 0}, {"b", 1}});
  });
  struct {
    std::function<void()> action;
    std::string trace;
  } cases[] = {
      {[&] { map.symbol(1); }, "[symbol] Entered with Number = 1.\n[symbol] Returned \"b\" [direct look-up].\n"},
      {[&] { map.symbolValue("b"); },
       "[symbolValue] Entered with Symbol = \"b\".\n[hash] Symbol \"b\" hashes to 0x00006201.\n"
       "[symbolValue] Returned 1; hash bucket is 1; hash code is 0x00006201.\n"},
      {[&] { map.symbolValue("zz"); },
       "[symbolValue] Entered with Symbol = \"zz\".\n[hash] Symbol \"zz\" hashes to 0x007a7a02.\n"
       "[symbolValue] Returned NotAValue [not found]; hash bucket is 6; hash code is 0x007a7a02.\n"},
      {[&] { map.addMapping("c", 1, 7); },
       "[addMapping] Entered with Symbol = \"c\"; Number = 1; Line = 7.\n[hash] Symbol \"c\" hashes to 0x00006301.\n"
       "[addMapping] Number 1 was previously mapped to symbol \"b\".\n"
       "[addMapping] Ended for Symbol = \"c\"; hashBucket = 5; duplicate = true; symbolMappingCountField = 3.\n"},
      {[&] { map.addMapping("d", 9, 7); }, ""},
      {[&] { map.symbol(9); },
       "[symbol] Entered with Number = 9.\n[symbol] Returned \"d\" [found using binary search].\n"},
      {[&] { map.symbol(5); }, "[symbol] Entered with Number = 5.\n[symbol] Returned NULL [binary search failed (mid <= low)].\n"},
      {[&] { map.destroy(); }, "[destroy] Completed successfully.\n"},
      {[&] { map.symbol(5); }, "[symbol] Entered with Number = 5.\n[symbol] Returned NULL [empty symbol map object].\n"},
  };
  // An empty expected trace marks a step that only changes the map. Adding "d" at 9 is one: it
  // opens a gap, so the look-ups of 9 and 5 after it use the binary search where the look-up of 1
  // was direct.
  for (const auto &c : cases) {
    const std::string trace = CapturedErrorOutput(c.action);
    if (!c.trace.empty()) {
      EXPECT_EQ(trace, c.trace);
    }
  }
}

// rfind with position 0 matches only at the start, so the trace must begin with these lines. The
// dump's middle is left unchecked; its closing line, indented by three spaces, shows that it was
// printed to the end.
TEST(SymbolMapTrace, CreateDumpsTheNewStorage) {
  anFSMSymbolMap map(true);
  const std::string trace = CapturedErrorOutput([&] { map.create(5, 7); });
  EXPECT_EQ(trace.rfind("[create] Entered with Mappings = 5; TextSize = 7; hashBuckets = 7.\n"
                        "[create] Completed successfully;\n   FSM symbol map object {\n",
                        0),
            0u)
      << trace;
  EXPECT_NE(trace.find("   } // end FSM symbol map object\n"), std::string::npos);
}

// 70000 does not fit in 16 bits and would be cut to 4464 there. 69999 is below the largest value,
// so its null result comes from the search and not from the early limit check.
TEST(SymbolMapWide, ThirtyTwoBitValues) {
  anFSMWideSymbolMap map;
  map.create(4, 16);
  map.addMapping("state-big", 70000, 0);
  map.addMapping("state-zero", 0, 0);
  EXPECT_STREQ(map.symbol(70000), "state-big");
  EXPECT_EQ(map.symbol(69999), nullptr);
  EXPECT_EQ(map.path(), nullptr);
}
