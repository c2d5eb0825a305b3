/*
 * Checks the pool that hands out frames, the reader that fills it from an inventory, and the
 * cursor that maps sample positions to contour values. Reading takes two steps: locateUnit turns a
 * selection item into a cursor, and readFrames moves along it, adding frames and a closing one.
 * readPhonemeFrames does this for the items of a phoneme and carries the position in a unit over
 * to the next phoneme. Frames take their values from the inventory when asked, so the pool must be
 * given one first. The expected numbers follow from the two units built in makeInventory.
 */
#include "cataie/frame_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "inventory_files.h"
#include "tree/tree_fixture.h"

namespace {

// Gain is base + 50 and the coefficients count up from base, so a value read back tells which
// record and which word it came from.
aTestRecord Record(uint16_t length, uint8_t type, int16_t base, std::vector<uint16_t> residuals = {}) {
  aTestRecord r;
  r.length = length;
  r.type = type;
  r.coefficients = Coefficients(base);
  r.gain = static_cast<uint16_t>(base + 50);
  r.residuals = std::move(residuals);
  return r;
}

// Returns an empty string when nothing is thrown, so comparing with the expected text also fails
// if the exception is missing. Exceptions other than std::runtime_error pass through.
std::string ThrownText(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(FramePoolTest, AllocatesWholeBlocksCountedFromTheRequest) {
  struct Case { uint32_t freeBefore, request, freeAfter; };
  // A block holds 113 frames. With 100 free, a request for 114 adds two whole blocks, 100 + 226 =
  // 326, although 14 more frames would do: the blocks are counted from the request, not from the
  // shortfall. With 113 free, a request for 113 adds none.
  const Case cases[] = {{0, 1, 113}, {0, 114, 226}, {100, 114, 326}, {113, 113, 113}};
  for (const Case& c : cases) {
    aFramePool pool;
    if (c.freeBefore > 0) {
      // Any request up to 113 brings in one whole block, so after the release 113 frames are free;
      // for the case of 100, taking 13 again leaves the wanted number.
      pool.appendFrames(c.freeBefore);
      pool.releaseAllUsed();
      // The block's other nodes stay free: trim the count to the case.
      pool.appendFrames(113 - c.freeBefore);
    }
    ASSERT_EQ(pool.freeCount(), c.freeBefore);
    pool.allocate(c.request);
    EXPECT_EQ(pool.freeCount(), c.freeAfter) << c.request << " with " << c.freeBefore << " free";
  }
}

TEST(FramePoolTest, FramesMoveBetweenListsAndAreReused) {
  aFramePool pool;
  aFramePool::aNode* first = pool.appendFrames(3);
  // Leaves a mark in the frame that must be gone when the frame is handed out again.
  first->frame.setLength(9);
  EXPECT_EQ(pool.usedCount(), 3u);
  EXPECT_EQ(pool.freeCount(), 110u);
  pool.releaseLastUsed();
  EXPECT_EQ(pool.usedCount(), 2u);
  pool.releaseAllUsed();
  EXPECT_EQ(pool.usedCount(), 0u);
  EXPECT_EQ(pool.freeCount(), 113u);
  aFramePool::aNode* again = pool.appendFrames(113);
  EXPECT_EQ(pool.freeCount(), 0u) << "no new block while frames are free";
  // Reused frames come back reset, including the one whose length was 9.
  for (aFramePool::aNode* n = again; n != pool.usedEnd(); n = n->next) EXPECT_EQ(n->frame.length(), 0);
}

class FrameReaderTest : public ::testing::Test {
 protected:
  // Unit 0: three level words, four records; unit 1: two records with
  // residual words.
  void makeInventory(bool swapped) {
    aTestFileWriter w = InventoryHeader(11025, "01.00", swapped);
    // In a level word the high byte is the boundary count and the low byte the mark or frame
    // count. The second record has length 0 on purpose, to show what the reader makes of it.
    unit0 = w.unit({0x0102, 0x0203, 0x0004},
                   {Record(10, 3, 1000), Record(0, 1, 2000), Record(20, 3, 3000), Record(30, 2, 4000, {7, 8})});
    unit1 = w.unit({0x0001}, {Record(40, 2, 5000, {11, 12, 13}), Record(5, 1, 6000)});
    const std::string folder = FreshTestFolder();
    w.save(folder + "/inv012345m.inv");
    inventory = aCatAIEInventory::create(anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString()));
    ASSERT_NE(inventory, nullptr);
    // Without this, reading a coefficient or residual from a frame throws, as ThrownTexts shows.
    pool.setInventory(inventory.get());
  }
  // levels is the number of level words in the unit and goes into the datum; stateLevels picks
  // among them and goes to the tree. The two are passed on in the opposite order.
  anAIESelectionItem* item(aPhoneme* p, anAIESelectionKind kind, uint16_t levels, uint16_t stateLevels,
                           uint32_t offset, uint32_t actions = 0) {
    aReadActionSet set;
    set.import(actions);
    return tree->appendAIESelectionItem(p, kind, stateLevels, set, anAIEDatum(levels, 0, offset));
  }
  std::vector<uint16_t> lengths() {
    std::vector<uint16_t> all;
    for (aFramePool::aNode* n = pool.usedBegin(); n != pool.usedEnd(); n = n->next) all.push_back(n->frame.length());
    return all;
  }
  std::vector<uint16_t> positions() {
    std::vector<uint16_t> all;
    for (aFramePool::aNode* n = pool.usedBegin(); n != pool.usedEnd(); n = n->next) all.push_back(n->frame.position());
    return all;
  }
  aPhoneme* phoneme(uint16_t id) { return static_cast<aPhoneme*>(tree->phonemeLevel().locate(id)); }

  std::unique_ptr<aTTSTree> tree = MakeTree();
  aTreeBuilder build{*tree};
  // Declared before pool, so it is destroyed after it and the frames' source outlives them.
  std::unique_ptr<aCatAIEInventory> inventory;
  aFramePool pool;
  anInventoryFrameReader reader{pool};
  uint32_t unit0 = 0, unit1 = 0;
};

TEST_F(FrameReaderTest, FramesDecodeOnAccessInEitherByteOrder) {
  for (bool swapped : {false, true}) {
    makeInventory(swapped);
    build.minorPhrase({"a"});
    anAIEUnitCursor cursor;
    reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 1, 1, unit1), cursor);
    reader.readFrames(cursor.frameCount, cursor, 0, 0);
    const anAIEFrame::anIAIEFrameImpl& f = pool.usedBegin()->frame;
    EXPECT_EQ(f.length(), 40);
    EXPECT_EQ(f.type(), 2u);
    // Three residual words were stored; the gain in front of them counts as the first of the four.
    EXPECT_EQ(f.residualCount(), 4);
    EXPECT_EQ(f.gain(), 5050);
    EXPECT_EQ(f.lpcCoef(0), 5000);
    EXPECT_EQ(f.lpcCoef(15), 5015);
    EXPECT_EQ(f.residual(0), 5050) << "word 0 after the coefficients is the gain";
    EXPECT_EQ(f.residual(3), 13);
    EXPECT_EQ(f.residual(4), 0) << "nothing past the record";
    // The closing frame has no record behind it and gets the gain 4096.
    EXPECT_EQ(pool.lastUsed()->frame.gain(), 4096);
    pool.releaseAllUsed();
  }
}

TEST_F(FrameReaderTest, CodeBookFramesSumTheirStages) {
  const std::string folder = FreshTestFolder();
  aTestFileWriter cb;
  // The header gives 16 coefficients, 2 stages and 2 codes per stage. Each entry is 1000 per
  // stage, 100 per code and its own index, so every sum can be traced to its parts.
  cb.word32(16);
  cb.word32(2);
  cb.word32(2);
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < 16; ++i) cb.word16(static_cast<uint16_t>((s + 1) * 1000 + k * 100 + i));
  cb.save(folder + "/cdb012345m.cdb");
  aTestFileWriter w = InventoryHeader(11025, "04.94CS", true);
  aTestRecord r;
  r.length = 12;
  r.coefficients = {0x0100};  // stage 0 code 1, stage 1 code 0
  r.gain = 77;
  const uint32_t offset = w.unit({}, {r}, true);
  w.save(folder + "/inv012345m.inv");
  inventory = aCatAIEInventory::create(
      anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString(folder + "/cdb012345m.cdb")));
  ASSERT_NE(inventory, nullptr);
  pool.setInventory(inventory.get());
  build.minorPhrase({"a"});
  anAIEUnitCursor cursor;
  reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 0, 0, offset), cursor);
  reader.readFrames(cursor.frameCount, cursor, 0, 0);
  const anAIEFrame::anIAIEFrameImpl& f = pool.usedBegin()->frame;
  // The record holds only a code for each stage; the coefficients are the entries added up: 1100
  // from stage 0, code 1 and 2000 from stage 1, code 0.
  EXPECT_EQ(f.lpcCoef(0), 1100 + 2000);
  EXPECT_EQ(f.lpcCoef(15), 1115 + 2015);
  // The book has 16 coefficients, so index 16 is past the end and reads as 0.
  EXPECT_EQ(f.lpcCoef(16), 0);
  EXPECT_EQ(f.gain(), 77);
  EXPECT_EQ(f.length(), 12);
}

TEST_F(FrameReaderTest, ThrownTexts) {
  // A frame made outside a pool has no inventory, which the last two checks rely on. The overloads
  // with a second argument throw regardless.
  anAIEFrame::anIAIEFrameImpl frame;
  EXPECT_EQ(ThrownText([&] { frame.lpcCoef(0, 1); }),
            "anAIEFrame :: anIAIEFrameImpl :: lpcCoef (anIndex, aLPCType) MUST NOT BE CALLED");
  EXPECT_EQ(ThrownText([&] { frame.residual(0, 1); }),
            "anAIEFrame :: anIAIEFrameImpl :: residual (anIndex, aResidual) MUST NOT BE CALLED");
  EXPECT_EQ(ThrownText([&] { frame.lpcCoef(0); }), "inventory was not set");
  EXPECT_EQ(ThrownText([&] { frame.residual(0); }), "inventory was not set");
}

TEST_F(FrameReaderTest, UnitLocationByStateLevels) {
  makeInventory(false);
  build.minorPhrase({"a"});
  struct Case { uint16_t stateLevels, count; };
  // The count is the low byte of the level word that stateLevels selects: 0x0102 gives 2 for 0,
  // 0x0203 gives 3 for 1 and 0x0004 gives 4 for 2. The value 3 lies past the last word and uses
  // that word too.
  const Case cases[] = {{3, 4}, {1, 3}, {0, 2}, {2, 4}};
  for (const Case& c : cases) {
    anAIEUnitCursor cursor;
    reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 3, c.stateLevels, unit0), cursor);
    EXPECT_EQ(cursor.frameCount, c.count) << c.stateLevels;
    // The records start at the same place whatever the state levels: 8 bytes in, behind the 6
    // bytes of level words.
    EXPECT_EQ(cursor.recordPointer, inventory->table.data() + unit0 + 8);
  }
}

TEST_F(FrameReaderTest, ReadActions) {
  makeInventory(false);
  build.minorPhrase({"a"});
  anAIEUnitCursor cursor;
  reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 3, 3, unit0), cursor);

  // Boundary (2) and mark (4) from level word 0x0102: C = 1, M = min(2, 1).
  EXPECT_EQ(reader.readFrames(4, cursor, 0, boundaryReadAction | markReadAction), 1);
  // The stored length 0 is raised to 1, and a closing frame of length 1 ends the list.
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{10, 1, 20, 30, 1}));
  // Each position is the sum of the lengths before it, so the raised length moves the later frames
  // by one.
  EXPECT_EQ(positions(), (std::vector<uint16_t>{0, 10, 11, 31, 61}));
  EXPECT_EQ(reader.firstFrame(), pool.usedBegin());
  EXPECT_EQ(reader.boundaryFrame(), pool.usedBegin()->next);
  // The mark count 2 is limited to the boundary count 1, so both point at the same frame.
  EXPECT_EQ(reader.markFrame(), pool.usedBegin()->next);
  EXPECT_EQ(cursor.levelPointer, inventory->table.data() + unit0 + 4);
  pool.releaseAllUsed();

  // Skip (0x40) with boundary: level word 0x0203 gives C = 2; K0 = 2 skipped,
  // N - K0 = 1 frame read, C becomes 0.
  reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 3, 3, unit0), cursor);
  // Steps over the first level word so that the next read takes its counts from 0x0203.
  cursor.levelPointer += 2;
  EXPECT_EQ(reader.readFrames(3, cursor, 0, boundaryReadAction | skipReadAction), 0);
  // The records of length 10 and 0 are passed over without entering the pool, so the third record
  // comes first.
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{20, 1}));
  pool.releaseAllUsed();

  // Remainder (0x10): N = C - A, never below 0; drop the closing frame (8).
  reader.locateUnit(*inventory, *item(phoneme(1), completedElement, 3, 3, unit0), cursor);
  // Leaves two records read and a closing frame, the state from which the next two calls go on.
  EXPECT_EQ(reader.readFrames(2, cursor, 0, 0), 2);
  EXPECT_EQ(pool.usedCount(), 3u);
  // The third argument is the number of frames already read: 4 - 5 is below 0, so nothing is read.
  // The result is still the full count of 4, not the number read.
  EXPECT_EQ(reader.readFrames(4, cursor, 5, remainderReadAction | dropClosingReadAction), 4);
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{10, 1, 1})) << "closing frame replaced, nothing read";
  // 4 - 3 = 1 frame is read, and the cursor goes on with the third record because the call before
  // did not move it.
  EXPECT_EQ(reader.readFrames(4, cursor, 3, remainderReadAction | dropClosingReadAction | restartReadAction), 4);
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{10, 1, 20, 1}));
  EXPECT_EQ(reader.firstFrame(), pool.usedBegin()->next->next) << "0x20 restarts at this read";
}

TEST_F(FrameReaderTest, UnitsOutsideTheInventoryReadNothing) {
  makeInventory(false);
  build.minorPhrase({"a"});
  const uint32_t size = inventory->table.size();
  struct Case { const char* what; uint16_t levels; uint32_t offset; uint16_t count; };
  // unit1 is the last unit and has two records, so nine run off the end. Its level word fits, so
  // it is readFrames and not locateUnit that has to refuse it.
  const Case cases[] = {
      {"offset past the end", 1, size + 100, 1},
      {"level words past the end", 200, size - 4, 1},
      {"records past the end", 1, unit1, 9},
  };
  for (const Case& c : cases) {
    anAIEUnitCursor cursor;
    try {
      reader.locateUnit(*inventory, *item(phoneme(1), completedElement, c.levels, c.levels, c.offset), cursor);
      reader.readFrames(c.count, cursor, 0, 0);
      ADD_FAILURE() << c.what;
    } catch (const anException& e) {
      EXPECT_EQ(e.message().messageNumber(), 31104) << c.what;
      EXPECT_EQ(e.message().severity(), errorSeverity);
      // The text stays a template; offset and file name are kept apart as inserts, so the offset
      // is checked separately.
      EXPECT_EQ(e.message().messageText(), "The inventory unit at offset %(1) does not fit in \"%(2)\".");
      EXPECT_EQ(e.message().insertImage(1), std::to_string(c.offset)) << c.what;
    }
    // Nothing may stay in the used list after a refusal, even when the read failed partway through
    // the records.
    EXPECT_EQ(pool.usedCount(), 0u) << c.what;
  }
}

TEST_F(FrameReaderTest, FrameClasses) {
  makeInventory(false);
  build.minorPhrase({"at*n*"});
  // The limit is 800: a silence of 801 is class 1 like a vowel, one of exactly 800 is class 2.
  phoneme(3)->durationField = 801;
  phoneme(5)->durationField = 800;
  struct Case { uint16_t id; int frameClass; };
  const Case cases[] = {{1, 1}, {2, 3}, {3, 1}, {4, 1}, {5, 2}};
  for (const Case& c : cases) EXPECT_EQ(reader.readPhonemeFrames(*phoneme(c.id)), c.frameClass) << c.id;
}

TEST_F(FrameReaderTest, PhonemeItemsByKind) {
  makeInventory(false);
  build.minorPhrase({"a*a"});
  // Phoneme 1 reads unit 0 up to its boundary (one frame); a fricative
  // element reads unit 1 on a fresh cursor.
  item(phoneme(1), completedElement, 3, 3, unit0, remainderReadAction | boundaryReadAction);
  // Dropping the closing frame first joins the two reads into one list with a single closing frame
  // at its end.
  item(phoneme(1), fricativeElement, 1, 1, unit1, dropClosingReadAction);
  EXPECT_EQ(reader.readPhonemeFrames(*phoneme(1)), 1);
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{10, 40, 5, 1}));
  // Counts the frame taken from unit 0 only, not the two of the fricative element, so the next
  // phoneme knows where to go on in that unit.
  EXPECT_EQ(reader.numberRead(), 1);
  pool.releaseAllUsed();

  // Phoneme 2 continues unit 0 where phoneme 1 stopped.
  item(phoneme(2), readFromPreviousElement, 3, 3, unit0);
  EXPECT_EQ(reader.readPhonemeFrames(*phoneme(2)), 2);
  // One of unit 0's four records is used up, which leaves three, the zero-length one again raised
  // to 1. Releasing the frames in between did not disturb the reader's place in the unit.
  EXPECT_EQ(lengths(), (std::vector<uint16_t>{1, 20, 30, 1}));
  EXPECT_EQ(reader.numberRead(), 3);
  pool.releaseAllUsed();

  // Phoneme 3 steps into unit 0: the level word's high byte records skipped.
  item(phoneme(3), stepIntoMultiPhoneElement, 3, 3, unit0);
  EXPECT_EQ(reader.readPhonemeFrames(*phoneme(3)), 2);
  // The one record stepped over, from the high byte of 0x0102, is counted as read although no
  // frame reaches the pool.
  EXPECT_EQ(reader.numberRead(), 1);
  EXPECT_EQ(pool.usedCount(), 0u);
}

TEST(FrameContourCursorTest, FrameIndexAndValues) {
  const std::string folder = FreshTestFolder();
  InventoryHeader(11025, "01.00").save(folder + "/inv012345m.inv");
  auto inventory = aCatAIEInventory::create(anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString()));
  ASSERT_NE(inventory, nullptr);
  aFramePool pool(inventory.get());
  const std::vector<int32_t> contour{5, 6, 7};
  aFrameContourCursor cursor(&contour, pool);
  // 4410 samples at 11025 Hz are 400 ms, so index 80 means one contour value for every 5 ms.
  EXPECT_EQ(cursor.frameIndexOf(4410), 80u);
  EXPECT_EQ(cursor.frameCount(), 3u);
  EXPECT_EQ(cursor.valueAt(2), 7);
  // Past the last value the cursor gives 0; it neither repeats the last value nor fails.
  EXPECT_EQ(cursor.valueAt(3), 0);
  aFramePool empty;
  aFrameContourCursor none(nullptr, empty);
  EXPECT_EQ(none.frameIndexOf(4410), 0u) << "no rate, no division";
  EXPECT_EQ(none.frameCount(), 0u);
  EXPECT_EQ(none.valueAt(0), 0);
}

}  // namespace
