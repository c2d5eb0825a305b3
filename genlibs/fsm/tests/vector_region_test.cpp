#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "cppbase/exception.h"
#include "fsm/fsmvec.h"
#include "fsm/vmalloc.h"
#include "fsm_fixture.h"
#include "region/vmpages.h"

namespace {

TEST(MachineVector, GrowsByDoubling) {
  aStatus status;
  void* v = FSMVecCreate(8, 16, nullptr, &status);
  EXPECT_EQ(FSMVecCapacity(v), 8);
  EXPECT_EQ(FSMVecHeaderOf(v)->templateIndex, 0);
  FSMVecExtend(&v, 9, &status);
  EXPECT_EQ(FSMVecCapacity(v), 16);
  void* same = v;
  FSMVecExtend(&v, 16, &status);
  EXPECT_EQ(v, same);
  EXPECT_EQ(FSMVecCapacity(v), 16);
  FSMVecFree(v);

  void* three = FSMVecCreate(3, 4, nullptr, &status);
  FSMVecExtend(&three, 13, &status);
  EXPECT_EQ(FSMVecCapacity(three), 24);
  FSMVecFree(three);
  FSMVecFree(nullptr);
}

TEST(MachineVector, InitialElementFillsEverySlotAfterEachGrowth) {
  aStatus status;
  const int32_t initial = -7;
  int32_t* v = FSMVecCreateOf<int32_t>(2, &initial, &status);
  EXPECT_EQ(FSMVecHeaderOf(v)->templateIndex, 2);
  v[0] = 1;
  FSMVecExtendOf(v, 3, &status);
  FSMVecExtendOf(v, 9, &status);
  ASSERT_EQ(FSMVecCapacity(v), 16);
  EXPECT_EQ(FSMVecHeaderOf(v)->templateIndex, 16);
  EXPECT_EQ(v[0], 1);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(v[i], -7) << i;  // the template slot too
  FSMVecFree(v);
}

TEST(MachineVector, RefusesZeroAndImpossibleSizes) {
  aStatus status;
  const struct {
    int32_t count, size;
    uint16_t number;
    const char* text;
  } cases[] = {
      {0, 4, 23901, "[fsmvec.FSMVecCreate]  The value of count is zero; it must be positive."},
      {4, 0, 23902, "[fsmvec.FSMVecCreate]  The value of entrysz is zero; it must be positive."},
      {0x7FFFFFFF, 0x7FFFFFFF, 23903, nullptr},
  };
  for (const auto& c : cases) {
    try {
      FSMVecCreate(c.count, c.size, nullptr, &status);
      ADD_FAILURE() << c.number;
    } catch (const anException& e) {
      EXPECT_EQ(e.message().messageNumber(), c.number);
      EXPECT_EQ(e.message().severity(), fatalErrorSeverity);
      if (c.text != nullptr) {
        EXPECT_EQ(e.message().messageText(), c.text);
      }
    }
  }
  void* v = FSMVecCreate(1, 0x40000000, nullptr, &status);
  try {
    FSMVecExtend(&v, 0x7FFFFFFF, &status);
    ADD_FAILURE();
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 23904);
    EXPECT_EQ(e.kind(), storageError);
  }
  FSMVecFree(v);  // still the vector after a failed extension
}

class FixedRegion : public ::testing::Test {
 protected:
  void SetUp() override { pool = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0); }
  void TearDown() override { EXPECT_EQ(VMPoolClose(pool), 0); }
  VMPool* pool = nullptr;
};

TEST_F(FixedRegion, FirstAllocationFixesTheBlockSize) {
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(VMAlloc(pool, 0), nullptr);
  void* a = VMAlloc(pool, 24);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(VMAlloc(pool, 32), nullptr);
  EXPECT_EQ(VMAlloc(pool, 23), nullptr);
  void* b = VMAlloc(pool, 24);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(VMSize(pool, a), 24);
  EXPECT_EQ(VMAddr(pool, static_cast<char*>(a) + 5), 5);
  std::memset(a, 0x55, 24);  // a live block may hold the free mark
  EXPECT_EQ(VMAddr(pool, a), 0);
}

TEST_F(FixedRegion, SmallBlocksGrowTwoPagesAtATime) {
  std::vector<void*> blocks;
  while (VMSegmentCount(pool) == 1) blocks.push_back(VMAlloc(pool, 8));
  EXPECT_EQ(VMSegmentCount(pool), 2);
  // The blocks of one growth fill two pages less the segment record.
  const size_t firstGrowth = blocks.size();
  while (VMSegmentCount(pool) == 2) blocks.push_back(VMAlloc(pool, 8));
  const size_t perGrowth = blocks.size() - firstGrowth;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  EXPECT_GT(perGrowth * 16, page);
  EXPECT_LE(perGrowth * 16, 2 * page);
  for (void* block : blocks) ASSERT_NE(block, nullptr);
}

TEST_F(FixedRegion, BadFreesAreRefusedAndChangeNothing) {
  EXPECT_EQ(VMFree(pool, nullptr), 0);
  int outside = 0;
  EXPECT_EQ(VMFree(pool, &outside), -1);  // no block size yet
  void* a = VMAlloc(pool, 16);
  void* b = VMAlloc(pool, 16);
  EXPECT_EQ(VMFree(pool, &outside), -1);
  EXPECT_EQ(VMFree(pool, static_cast<char*>(a) + 8), -1);
  EXPECT_EQ(VMFree(pool, a), 0);
  EXPECT_EQ(VMFree(pool, a), -1);  // already free
  EXPECT_EQ(VMAddr(pool, a), -1);
  EXPECT_EQ(VMSize(pool, a), -1);
  // The free list is unchanged: the next block handed out is a, then a fresh one.
  EXPECT_EQ(VMAlloc(pool, 16), a);
  void* c = VMAlloc(pool, 16);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

// The address check finds the right segment among many, also for pages that
// came back from a closed region and were handed out again.
TEST_F(FixedRegion, AddressChecksAcrossManySegments) {
  VMPool* other = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  std::vector<void*> foreign;
  for (int i = 0; i < 2000; ++i) foreign.push_back(VMAlloc(other, 48));
  ASSERT_EQ(VMPoolClose(other), 0);
  other = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  void* stranger = VMAlloc(other, 48);
  std::vector<void*> blocks;
  for (int i = 0; i < 3000; ++i) blocks.push_back(VMAlloc(pool, 48));
  ASSERT_GT(VMSegmentCount(pool), 10);
  EXPECT_EQ(VMFree(pool, stranger), -1);
  for (size_t i = 0; i < blocks.size(); i += 97) {
    EXPECT_EQ(VMAddr(pool, static_cast<char*>(blocks[i]) + 40), 40);
    EXPECT_EQ(VMFree(pool, static_cast<char*>(blocks[i]) + 8), -1);
  }
  // Every other block, from the last segment to the first, then again.
  for (size_t i = blocks.size(); i >= 2; i -= 2) EXPECT_EQ(VMFree(pool, blocks[i - 2]), 0);
  for (size_t i = 0; i < blocks.size(); i += 2) EXPECT_EQ(VMFree(pool, blocks[i]), -1);
  EXPECT_EQ(VMSize(pool, blocks[1]), 48);
  EXPECT_EQ(VMPoolClose(other), 0);
}

TEST_F(FixedRegion, ResizeAllocatesFreesOrKeeps) {
  void* a = VMResize(pool, nullptr, 32, VMResizeZero);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::memcmp(a, std::vector<char>(32, 0).data(), 32), 0);
  EXPECT_EQ(VMResize(pool, a, 32, 0), a);
  EXPECT_EQ(VMResize(pool, a, 64, 0), nullptr);
  EXPECT_EQ(VMResize(pool, a, 0, 0), nullptr);
  EXPECT_EQ(VMSize(pool, a), -1);
}

// Pages given back are kept for the next region and come back zeroed;
// pieces too large to keep go straight back to the system.
TEST(Region, GivenBackPagesComeBackZeroed) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t pages : {size_t{1}, size_t{2}, size_t{64}}) {
    auto* piece = static_cast<unsigned char*>(vmpages::take(pages * page));
    ASSERT_NE(piece, nullptr);
    std::memset(piece, 0xAB, pages * page);
    ASSERT_TRUE(vmpages::give(piece, pages * page));
    auto* again = static_cast<unsigned char*>(vmpages::take(pages * page));
    ASSERT_NE(again, nullptr);
    if (pages <= 2) {
      EXPECT_EQ(again, piece);
    }
    EXPECT_EQ(std::count(again, again + pages * page, 0), static_cast<std::ptrdiff_t>(pages * page));
    EXPECT_TRUE(vmpages::give(again, pages * page));
  }
}

// A block given back serves the thread's next request of about its size,
// its bytes kept; a much smaller request gets a block of its own, and a
// block that grows keeps its bytes (moved, or copied into a kept block).
TEST(Region, GivenBackBlocksServeTheNextRequestOfTheirSize) {
  std::thread([] {
    size_t bytes = size_t{1} << 20;
    auto* block = static_cast<unsigned char*>(vmpages::takeBlock(bytes));
    ASSERT_NE(block, nullptr);
    ASSERT_GE(bytes, size_t{1} << 20);
    std::memset(block, 0x5A, bytes);
    vmpages::giveBlock(block);
    size_t again = 900000;
    EXPECT_EQ(vmpages::takeBlock(again), block);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(block[bytes - 1], 0x5A);
    size_t small = 4096;
    auto* other = static_cast<unsigned char*>(vmpages::takeBlock(small));
    EXPECT_NE(other, block);
    vmpages::giveBlock(block);  // kept: the first growth takes it
    for (size_t wanted : {size_t{512} << 10, size_t{3} << 20}) {
      std::memset(other, 0x33, small);
      const size_t had = small;
      small = wanted;
      other = static_cast<unsigned char*>(vmpages::growBlock(other, small));
      ASSERT_NE(other, nullptr);
      EXPECT_GE(small, wanted);
      EXPECT_EQ(std::count(other, other + had, 0x33), static_cast<std::ptrdiff_t>(had));
      if (wanted == size_t{512} << 10) {
        EXPECT_EQ(other, block);
      }
    }
    vmpages::giveBlock(other);
    vmpages::giveBlock(nullptr);
  }).join();
}

TEST(Region, RequestsNearFourGigabytesFail) {
  VMPool* pool = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  EXPECT_EQ(VMAlloc(pool, 0xFFFFFFB4u), nullptr);
  EXPECT_EQ(VMSegmentCount(pool), 1);
  EXPECT_EQ(VMPoolClose(pool), 0);
  VMPool* heap = VMPoolOfThread();
  EXPECT_EQ(VMAlloc(heap, 0xFFFFFFFCu), nullptr);
}

TEST(Region, OpeningRefusesMissingParts) {
  VMDiscipline noMemory{nullptr, nullptr, 0};
  EXPECT_EQ(VMPoolOpen(nullptr, VMFixedBlocks, 0), nullptr);
  EXPECT_EQ(VMPoolOpen(VMPageDiscipline, nullptr, 0), nullptr);
  EXPECT_EQ(VMPoolOpen(&noMemory, VMFixedBlocks, 0), nullptr);
}

TEST(ThreadHeap, CannotBeClosedAndIsOnePerThread) {
  VMPool* heap = VMPoolOfThread();
  EXPECT_EQ(VMPoolOfThread(), heap);
  EXPECT_EQ(VMPoolClose(heap), -1);
  VMPool* other = nullptr;
  std::thread([&] { other = VMPoolOfThread(); }).join();
  EXPECT_NE(other, heap);
}

TEST(ThreadHeap, BestFitAllocatesResizesAndFrees) {
  VMPool* heap = VMPoolOpen(VMPageDiscipline, VMBestFit, 0);  // an untrusted best-fit region
  ASSERT_NE(heap, nullptr);
  char* a = static_cast<char*>(VMAlloc(heap, 100));
  char* b = static_cast<char*>(VMAlloc(heap, 40));
  char* c = static_cast<char*>(VMAlloc(heap, 100));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(VMSize(heap, a), 104);
  EXPECT_EQ(VMAddr(heap, a + 10), 10);
  std::memset(a, 'x', 100);
  EXPECT_EQ(VMFree(heap, b), 0);
  EXPECT_EQ(VMFree(heap, b), -1);
  EXPECT_EQ(VMAddr(heap, b), -1);
  // a grows in place into b's freed block.
  char* grown = static_cast<char*>(VMResize(heap, a, 140, 0));
  EXPECT_EQ(grown, a);
  // Without a move flag a block that cannot grow in place is not moved.
  EXPECT_EQ(VMResize(heap, a, 5000, 0), nullptr);
  char* moved = static_cast<char*>(VMResize(heap, a, 5000, VMResizeMove | VMResizeZero));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, a);
  EXPECT_EQ(moved[99], 'x');
  EXPECT_EQ(moved[4999], 0);
  // The smallest fitting block is taken: a's old place.
  char* small = static_cast<char*>(VMAlloc(heap, 60));
  EXPECT_EQ(small, a);
  void* aligned = VMAlign(heap, 50, 256);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
  EXPECT_EQ(VMPoolClose(heap), 0);
}

TEST(ThreadHeap, ManyRegionsComeAndGo) {
  for (int round = 0; round < 3; ++round) {
    std::vector<VMPool*> pools;
    for (int i = 0; i < 200; ++i) pools.push_back(VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0));
    for (VMPool* pool : pools) {
      ASSERT_NE(pool, nullptr);
      EXPECT_NE(VMAlloc(pool, 12), nullptr);
    }
    for (VMPool* pool : pools) EXPECT_EQ(VMPoolClose(pool), 0);
  }
}

}  // namespace
