/*
 * Feeds hand-made images of index and context tables through string streams and checks what the
 * two table classes make of them. A good image must give the same items and links in either byte
 * order, with record numbers turned into pointers and 0 meaning no link. A bad image must leave
 * the table without items. Index tables may also be read against a context table, which has to be
 * loaded first because the index items then point into it.
 */
#include "getaie/index_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "getaie/context_table.h"
#include "getaie/index_table_resource.h"
#include "selection_files.h"

namespace {

// The bytes are copied into the stream, so the writer may be changed or destroyed afterwards.
std::istringstream Stream(const aTestFileWriter& w) {
  return std::istringstream(std::string(w.bytes.begin(), w.bytes.end()));
}

TEST(IndexTableTest, RecordCountIgnoresRemainderAndEitherByteOrderReadsAlike) {
  for (bool swapped : {false, true}) {
    for (size_t extra : {0u, 10u}) {
      // The records not set below keep zero levels and links, so they give no hint of the byte
      // order.
      std::vector<anIndexRecord> records(100, anIndexRecord{'x'});
      records[0] = {'*', 1, 0};
      // The bytes of these values differ, so a missed swap shows: 0x01020304 would read as
      // 0x04030201, and 3 levels as 0x0300.
      records[1] = {'*', 0, 2, 0x01020304, 0x0506, 3};
      records[2] = {'b', 0, 0, 77, 5, 2};
      aTestFileWriter w = IndexFile(records, swapped);
      // Ten more bytes make 2410, which is still 100 records of 24 bytes, and the rest must be
      // ignored.
      w.bytes.resize(w.bytes.size() + extra, 0xEE);
      ASSERT_EQ(w.bytes.size(), 2400 + extra);
      auto in = Stream(w);
      aNdxTable t;
      ASSERT_TRUE(t.read(in, nullptr)) << swapped << extra;
      EXPECT_EQ(t.itemCount(), 100u);
      EXPECT_TRUE(t.hasStatus(loadedTableStatus));
      // This holds for the swapped file too, because it describes the items in memory after
      // reading.
      EXPECT_TRUE(t.nativeByteOrder());
      const aNdxTableItem* root = t.root('*');
      ASSERT_EQ(root, &t.items()[1]);
      EXPECT_EQ(root->offset(), 0x01020304u);
      EXPECT_EQ(root->length(), 0x0506u);
      EXPECT_EQ(root->inventoryLevels(), 3u);
      ASSERT_NE(root->nextSibling(), nullptr);
      EXPECT_EQ(root->nextSibling()->symbol, 'b');
      EXPECT_EQ(root->nextSibling()->offset(), 77u);
    }
  }
}

TEST(IndexTableTest, ALongTableKeepsEveryRecordAndLinkWhereverItsByteOrderFirstShows) {
  // Many records (read in pieces), links forward and back, the first
  // non-zero levels field far in, the table after other bytes of the stream.
  constexpr uint32_t count = 1000;
  for (bool swapped : {false, true}) {
    for (uint32_t firstLevels : {0u, 640u, 999u}) {
      std::vector<anIndexRecord> records(count, anIndexRecord{'x'});
      for (uint32_t i = 0; i < count; ++i) {
        // The child numbers start at 3 and step by 7 modulo 1000, so they lie both ahead and
        // behind; record 571 gets 4000 % 1000 = 0, no child. Siblings mirror the position: record
        // 1 links to 999, record 999 back to 1, and record 0 has none. The reader therefore has to
        // resolve links to records it has not yet reached.
        records[i] = {char('a' + i % 26), (i * 7 + 3) % count, (count - i) % count, i * 11 + 1,
                      uint16_t(i % 300), 0};
        // Levels run from 1 to 3 once they start. With firstLevels 999 only the last record can
        // show the byte order, so everything read before it depends on that late finding.
        if (i >= firstLevels) records[i].levels = uint16_t(1 + i % 3);
      }
      aTestFileWriter w = IndexFile(records, swapped);
      const std::string prefix = "ahead";
      std::istringstream in(prefix + std::string(w.bytes.begin(), w.bytes.end()));
      // Reading has to begin at the stream's current position, here byte 5, and not at its start.
      in.seekg(static_cast<std::streamoff>(prefix.size()));
      aNdxTable t;
      ASSERT_TRUE(t.read(in, nullptr)) << swapped << firstLevels;
      ASSERT_EQ(t.itemCount(), count);
      for (uint32_t i = 0; i < count; ++i) {
        const aNdxTableItem& item = t.items()[i];
        ASSERT_EQ(item.symbol, records[i].symbol) << i;
        ASSERT_EQ(item.offset(), records[i].offset) << i;
        ASSERT_EQ(item.length(), records[i].length) << i;
        ASSERT_EQ(item.inventoryLevels(), records[i].levels) << i;
        const aNdxTableItem* child = records[i].child != 0 ? &t.items()[records[i].child] : nullptr;
        const aNdxTableItem* sibling = records[i].sibling != 0 ? &t.items()[records[i].sibling] : nullptr;
        ASSERT_EQ(item.firstChild(), child) << i;
        ASSERT_EQ(item.nextSibling(), sibling) << i;
      }
    }
  }
}

// Without any levels there is nothing to judge the byte order by. A wrong swap would turn the
// offset 0x100 into 0x10000 and the length 2 into 0x200.
TEST(IndexTableTest, AllLevelsZeroReadsInHostOrder) {
  auto in = Stream(IndexFile({{'*', 1, 0}, {'*', 0, 0, 0x100, 2, 0}}));
  aNdxTable t;
  ASSERT_TRUE(t.read(in, nullptr));
  EXPECT_EQ(t.items()[1].offset(), 0x100u);
  EXPECT_EQ(t.items()[1].length(), 2u);
}

TEST(IndexTableTest, BadFilesAreNotLoadable) {
  struct Case { const char* what; std::vector<anIndexRecord> records; size_t cut; };
  // The short file keeps 14 of 24 bytes. Levels 0x1234 become 0x3412 when swapped, so neither
  // order gives an acceptable value. In the sibling case the file has records 0 and 1, so link 2
  // is the first number past the end.
  const Case cases[] = {
      {"empty", {}, 0},
      {"short", {{'*', 1, 0}}, 10},
      {"levels too big both ways", {{'*', 1, 0, 0, 0, 0x1234}}, 0},
      {"child beyond the file", {{'*', 5, 0}}, 0},
      {"sibling beyond the file", {{'*', 0, 1}, {'a', 0, 2}}, 0},
  };
  for (const Case& c : cases) {
    aTestFileWriter w = IndexFile(c.records);
    // The comparison keeps the unsigned subtraction from wrapping when there are fewer bytes than
    // the cut.
    w.bytes.resize(w.bytes.size() > c.cut ? w.bytes.size() - c.cut : 0);
    auto in = Stream(w);
    aNdxTable t;
    EXPECT_FALSE(t.read(in, nullptr)) << c.what;
    EXPECT_FALSE(t.hasStatus(loadedTableStatus)) << c.what;
    EXPECT_EQ(t.items(), nullptr) << c.what;
    EXPECT_EQ(t.root('*'), nullptr) << c.what;
  }
}

// The root is the '*' among the children of a top-level '*'. In the first case the search passes
// 'a' to reach record 1, enters its children at record 2 and follows the sibling link to record 3.
TEST(IndexTableTest, RootNeedsWildcardUnderWildcardAndCyclesEnd) {
  struct Case { const char* what; std::vector<anIndexRecord> records; int root; };
  const Case cases[] = {
      {"second top node", {{'a', 0, 1}, {'*', 2, 0}, {'b', 0, 3}, {'*', 0, 0}}, 3},
      {"no wildcard child", {{'*', 1, 0}, {'a', 0, 0}}, -1},
      {"cyclic siblings", {{'a', 0, 1}, {'b', 0, 2}, {'c', 0, 1}}, -1},
      {"cyclic children", {{'*', 1, 0}, {'a', 0, 2}, {'b', 0, 1}}, -1},
  };
  for (const Case& c : cases) {
    auto in = Stream(IndexFile(c.records));
    aNdxTable t;
    // The cyclic files load, since each link lies within the file, so root() itself has to stop on
    // a loop.
    ASSERT_TRUE(t.read(in, nullptr)) << c.what;
    const aNdxTableItem* root = t.root('*');
    EXPECT_EQ(root, c.root < 0 ? nullptr : &t.items()[c.root]) << c.what;
  }
}

TEST(ContextTableTest, EitherByteOrderSetsAndLinks) {
  // The explicit length 6 keeps the leading NUL and the literal's closing one, where a plain C
  // string would end at once. "ab" then starts at offset 1 and "c" at offset 4.
  const std::string pool = std::string("\0ab\0c", 6);
  const std::vector<aContextRecord> records = {
      {}, {1, 7, 2, 0x10000, 2, 3}, {4, 8, 0, 500, 0, 0}, {0, 9, 1, 600, 0, 0}};
  for (bool swapped : {false, true}) {
    auto in = Stream(ContextFile(records, pool, swapped));
    aCtxTable t;
    t.read(in);
    ASSERT_TRUE(t.hasStatus(loadedTableStatus)) << swapped;
    ASSERT_EQ(t.itemCount(), 4u);
    const aCtxTableItem& left = t.items()[1];
    EXPECT_EQ(left.offset(), 0x10000u);
    EXPECT_EQ(left.length(), 7u);
    EXPECT_EQ(left.inventoryLevels(), 2u);
    EXPECT_EQ(left.nextLeft, &t.items()[2]);
    EXPECT_EQ(left.right, &t.items()[3]);
    EXPECT_STREQ(left.symbolSet, "ab");
    EXPECT_TRUE(left.containsSymbol('b'));
    EXPECT_FALSE(left.containsSymbol('c'));
    EXPECT_TRUE(left.containsSymbol(0)) << "a missing neighbour is in every set";
    EXPECT_STREQ(t.items()[2].symbolSet, "c");
    EXPECT_TRUE(t.items()[3].containsSymbol('z')) << "no set matches every neighbour";
  }
}

TEST(ContextTableTest, BadFilesGiveNoContexts) {
  struct Case { const char* what; std::vector<aContextRecord> records; std::string pool; size_t cut; };
  // Two records take 8 + 2 * 20 = 48 bytes, of which the short file keeps 43. In the last case the
  // set at offset 1 runs to the end of the pool without a NUL, so it has no end as a C string.
  const Case cases[] = {
      {"short", {{}, {}}, "", 5},
      {"link beyond the file", {{}, {0, 0, 0, 0, 2, 0}}, "", 0},
      {"set offset beyond the pool", {{}, {9}}, std::string("\0a", 3), 0},
      {"set without its NUL", {{}, {1}}, std::string("\0ab", 3), 0},
  };
  for (const Case& c : cases) {
    aTestFileWriter w = ContextFile(c.records, c.pool);
    w.bytes.resize(w.bytes.size() - c.cut);
    auto in = Stream(w);
    aCtxTable t;
    t.read(in);
    EXPECT_FALSE(t.hasStatus(loadedTableStatus)) << c.what;
    EXPECT_EQ(t.items(), nullptr) << c.what;
  }
  aTestFileWriter huge(false);
  // Swapped, this word is 0x78563412, so neither order gives a believable record count.
  huge.word32(0x12345678);
  auto in = Stream(huge);
  aCtxTable t;
  t.read(in);
  EXPECT_TRUE(t.hasStatus(emptyTableStatus)) << "first word too big both ways";
}

TEST(IndexTableTest, ContextLinksResolveOnlyWithLoadedContexts) {
  auto ctxIn = Stream(ContextFile({{}, {0, 1, 0, 5, 0, 0}}, ""));
  aCtxTable contexts;
  contexts.read(ctxIn);
  ASSERT_TRUE(contexts.hasStatus(loadedTableStatus));
  // The last number of the second record is its first context, record 1 of the context table.
  const std::vector<anIndexRecord> tree = {{'*', 1, 0}, {'*', 0, 0, 1, 1, 0, 1}};
  auto in = Stream(IndexFile(tree));
  aNdxTable t;
  ASSERT_TRUE(t.read(in, &contexts));
  EXPECT_EQ(t.items()[1].firstContext, &contexts.items()[1]);
  // The same table is read again without contexts. The file still names context 1, but the link
  // must now be null and not keep the pointer from the first read.
  auto plain = Stream(IndexFile(tree));
  ASSERT_TRUE(t.read(plain, nullptr));
  EXPECT_EQ(t.items()[1].firstContext, nullptr);
  // The context table holds records 0 and 1, so 2 is one past its end.
  auto bad = Stream(IndexFile({{'*', 1, 0}, {'*', 0, 0, 1, 1, 0, 2}}));
  EXPECT_FALSE(t.read(bad, &contexts)) << "first context beyond the context table";
}

}  // namespace
