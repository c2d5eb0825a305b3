// The quick-fit heap on heaps of its own: block sizes, groups, growth,
// merging, and every check that turns a bad pointer or overwritten storage
// into its numbered message instead of a corrupted heap.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/string_heap.h"

namespace {

struct aFailure {
  uint16_t number = 0;
  anExceptionKind kind = noException;
  std::string text;
};

template <class Operation>
aFailure FailureOf(Operation&& Run) {
  try {
    Run();
  } catch (const anException& Failure) {
    return {Failure.message().messageNumber(), Failure.kind(), Failure.message().messageText()};
  }
  return {};
}

uint32_t Word(const void* Address) {
  uint32_t Value;
  std::memcpy(&Value, Address, sizeof Value);
  return Value;
}
void SetWord(void* Address, uint32_t Value) { std::memcpy(Address, &Value, sizeof Value); }

// The end tag of the block whose payload is at Payload.
char* EndTagOf(void* Payload) {
  return static_cast<char*>(Payload) - 4 + aQuickFitHeap::blockSize(Payload) - 4;
}

class StringHeapTest : public ::testing::Test {
protected:
  aQuickFitHeap heap{false, 0x10000, 0x10000};
};

}  // namespace

TEST_F(StringHeapTest, BlockSizeAndKindFollowTheRequest) {
  struct aCase {
    uint32_t request;
    uint32_t smallest, largest, flags;
  };
  const aCase Cases[] = {
      {0, 16, 16, reservedQuickFitBlockFlags},     {1, 16, 16, reservedQuickFitBlockFlags},
      {8, 16, 16, reservedQuickFitBlockFlags},     {9, 24, 24, reservedQuickFitBlockFlags},
      {120, 128, 128, reservedQuickFitBlockFlags}, {121, 136, 136 + 135, reservedGeneralBlockFlags},
      {1000, 1008, 1008 + 135, reservedGeneralBlockFlags},
  };
  for (const aCase& Case : Cases) {
    SCOPED_TRACE(Case.request);
    void* Payload = heap.reserve(Case.request);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Payload) % 8, 0u);
    EXPECT_GE(aQuickFitHeap::blockSize(Payload), Case.smallest);
    EXPECT_LE(aQuickFitHeap::blockSize(Payload), Case.largest);
    EXPECT_EQ(aQuickFitHeap::blockFlags(Payload), Case.flags);
    EXPECT_EQ(Word(EndTagOf(Payload)), aQuickFitHeap::blockTag(Payload));
    std::memset(Payload, 0xA5, Case.request);  // the whole payload is usable
    heap.release(Payload);
  }
}

TEST_F(StringHeapTest, QuickFitListsFillTenBlocksAtATime) {
  std::vector<void*> Blocks;
  Blocks.push_back(heap.reserve(40));  // block size 48: list 6
  EXPECT_EQ(heap.statistics().freeQuickFitBlocks[6], 9u);
  while (Blocks.size() < 10) Blocks.push_back(heap.reserve(40));
  EXPECT_EQ(heap.statistics().freeQuickFitBlocks[6], 0u);
  Blocks.push_back(heap.reserve(40));  // the eleventh builds a second group
  EXPECT_EQ(heap.statistics().freeQuickFitBlocks[6], 9u);
  for (void* Block : Blocks) heap.release(Block);
  EXPECT_EQ(heap.statistics().freeQuickFitBlocks[6], 20u);
  // A released block is handed out again before the list is refilled.
  void* Again = heap.reserve(40);
  EXPECT_EQ(Again, Blocks.back());
  heap.release(Again);
}

TEST_F(StringHeapTest, SizeChecksAreMadeWithoutWrapping) {
  aFailure Failure = FailureOf([&] { heap.reserve(0xFFFFFFD8); });
  EXPECT_EQ(Failure.number, 15215);
  EXPECT_EQ(Failure.kind, valueError);
  EXPECT_EQ(Failure.text, "Size is %(1), but must be less than %(2).");
  // 0xFFFFFFD7 passes the size check; its block would need a growth beyond the limit.
  Failure = FailureOf([&] { heap.reserve(0xFFFFFFD7); });
  EXPECT_EQ(Failure.number, 15207);
  EXPECT_EQ(heap.statistics().poolCount, 1u);  // nothing changed

  EXPECT_EQ(FailureOf([] { aQuickFitHeap Small(false, 0xFFFF, 0x10000); }).number, 15201);
  EXPECT_EQ(FailureOf([] { aQuickFitHeap Huge(false, 0x10000, 0xFFFFFFD8); }).number, 15202);
  EXPECT_EQ(FailureOf([] { aQuickFitHeap Zero(false, 0x10000, 0); }).number, 15202);
}

TEST_F(StringHeapTest, ConstructorRoundsSizesToEightBytes) {
  aQuickFitHeap Odd(false, 0x10001, 0x10003);
  EXPECT_EQ(Odd.growSize(), 0x10008u);
  EXPECT_EQ(Odd.statistics().poolCapacity, 0x10008u);
  EXPECT_EQ(Odd.statistics().freeGeneralBytes, 0x10008u + 8);
  EXPECT_FALSE(Odd.isStatic());
}

TEST_F(StringHeapTest, BadReleasesAreRefusedWithTheirMessages) {
  heap.release(nullptr);  // nothing happens

  void* Small = heap.reserve(10);
  EXPECT_EQ(FailureOf([&] { heap.release(static_cast<char*>(Small) + 4); }).number, 15213);

  alignas(8) char Elsewhere[32] = {};
  const aFailure Foreign = FailureOf([&] { heap.release(Elsewhere + 8); });
  EXPECT_EQ(Foreign.number, 15217);
  EXPECT_EQ(Foreign.kind, validationError);

  heap.release(Small);
  const aFailure Twice = FailureOf([&] { heap.release(Small); });
  EXPECT_EQ(Twice.number, 15214);
  EXPECT_EQ(Twice.kind, validationError);
}

TEST_F(StringHeapTest, DoubleReleaseOfGeneralBlocksIsDetectedAfterMerging) {
  void* A = heap.reserve(300);
  void* B = heap.reserve(300);  // carved from the tail: B lies before A
  heap.release(A);
  EXPECT_EQ(FailureOf([&] { heap.release(A); }).number, 15214);
  heap.release(B);  // merges with the pool's free block and with A
  EXPECT_EQ(FailureOf([&] { heap.release(A); }).number, 15214);
  EXPECT_EQ(FailureOf([&] { heap.release(B); }).number, 15214);
  EXPECT_EQ(heap.statistics().freeGeneralBlocks, 1u);
}

TEST_F(StringHeapTest, OverwrittenTagsAreReportedAndChangeNothing) {
  struct aCase {
    const char* name;
    uint32_t request;
    bool startTag;   // else the end tag
    uint32_t value;  // 0: the tag plus 8 (a wrong size)
    uint16_t number;
  };
  const aCase Cases[] = {
      {"end tag of a quick-fit block", 20, false, 0, 16502},
      {"end tag of a general block", 500, false, 0, 16502},
      {"start tag with free pool flags", 20, true, 16 | freePoolFlags, 16608},
      {"start tag with free group flags", 500, true, 504 | freeQuickFitGroupFlags, 16608},
      {"start tag running past the pool", 500, true, 0x7FFFFFF8 | reservedGeneralBlockFlags, 16503},
      {"start tag of size zero", 20, true, reservedQuickFitBlockFlags, 16503},
      {"quick-fit flags on a large block", 500, true, 504 | reservedQuickFitBlockFlags, 15214},
      {"start tag marked free", 20, true, 24 | freeQuickFitBlockFlags, 15214},
  };
  for (const aCase& Case : Cases) {
    SCOPED_TRACE(Case.name);
    void* Payload = heap.reserve(Case.request);
    char* Tag = Case.startTag ? static_cast<char*>(Payload) - 4 : EndTagOf(Payload);
    const uint32_t Saved = Word(Tag);
    const aQuickFitHeap::aStatistics Before = heap.statistics();
    SetWord(Tag, Case.value != 0 ? Case.value : Saved + 8);
    const aFailure Failure = FailureOf([&] { heap.release(Payload); });
    EXPECT_EQ(Failure.number, Case.number);
    EXPECT_EQ(Failure.kind, validationError);
    const aQuickFitHeap::aStatistics After = heap.statistics();
    EXPECT_EQ(After.freeGeneralBlocks, Before.freeGeneralBlocks);
    EXPECT_EQ(After.freeGeneralBytes, Before.freeGeneralBytes);
    SetWord(Tag, Saved);
    heap.release(Payload);  // still intact after the refusal
  }
}

TEST_F(StringHeapTest, OverwrittenFreeBlocksAreReportedBySearchAndMerge) {
  void* A = heap.reserve(300);
  void* B = heap.reserve(300);  // B lies before A
  void* C = heap.reserve(300);  // C before B; the pool's free block before C
  heap.release(A);              // A is free and listed at the head
  char* FreeA = static_cast<char*>(A) - 4;

  // An end tag that differs from the start tag: found by the walk, and by
  // the merge when B, A's neighbour, is released.
  const uint32_t Saved = Word(EndTagOf(A));
  SetWord(EndTagOf(A), Saved + 8);
  aFailure Failure = FailureOf([&] { heap.reserve(200); });
  EXPECT_EQ(Failure.number, 15210);
  EXPECT_EQ(Failure.kind, validationError);
  EXPECT_EQ(FailureOf([&] { heap.release(B); }).number, 15210);
  SetWord(EndTagOf(A), Saved);

  // Identical tags that do not say free, on a block of the free list.
  SetWord(FreeA, Saved | 1);
  SetWord(EndTagOf(A), Saved | 1);
  EXPECT_EQ(FailureOf([&] { heap.reserve(200); }).number, 15203);
  SetWord(FreeA, Saved);
  SetWord(EndTagOf(A), Saved);

  // A link out of every pool is not followed.
  char* SavedLink;
  std::memcpy(&SavedLink, FreeA + 4, sizeof SavedLink);
  alignas(8) static char Wild[64];
  char* WildLink = Wild + 4;
  std::memcpy(FreeA + 4, &WildLink, sizeof WildLink);
  EXPECT_EQ(FailureOf([&] { heap.reserve(0x8000); }).number, 15217);
  std::memcpy(FreeA + 4, &SavedLink, sizeof SavedLink);

  heap.release(B);
  heap.release(C);
  EXPECT_EQ(heap.statistics().freeGeneralBlocks, 1u);
}

TEST_F(StringHeapTest, ReleasingBetweenFreeNeighboursLeavesOneBlock) {
  const aQuickFitHeap::aStatistics Empty = heap.statistics();
  ASSERT_EQ(Empty.freeGeneralBlocks, 1u);
  void* A = heap.reserve(200);
  void* B = heap.reserve(200);
  void* C = heap.reserve(200);  // order in the pool: free, C, B, A, closing tag
  heap.release(A);               // next to the closing tag: no merge across it
  EXPECT_EQ(heap.statistics().freeGeneralBlocks, 2u);
  heap.release(C);  // merges into the free block before it
  EXPECT_EQ(heap.statistics().freeGeneralBlocks, 2u);
  heap.release(B);  // between two free blocks: all three become one
  const aQuickFitHeap::aStatistics After = heap.statistics();
  EXPECT_EQ(After.freeGeneralBlocks, 1u);
  EXPECT_EQ(After.freeGeneralBytes, Empty.freeGeneralBytes);
}

TEST_F(StringHeapTest, SmallRemaindersAreNotSplitOff) {
  const uint64_t Whole = heap.statistics().freeGeneralBytes;
  // Leaves 100 bytes, too few for a free block: the whole block is reserved.
  void* Payload = heap.reserve(static_cast<uint32_t>(Whole - 8 - 100));
  EXPECT_EQ(aQuickFitHeap::blockSize(Payload), Whole);
  EXPECT_EQ(heap.statistics().freeGeneralBlocks, 0u);
  heap.release(Payload);
  EXPECT_EQ(heap.statistics().freeGeneralBytes, Whole);
}

TEST_F(StringHeapTest, GrowthAddsPoolsOfGrowSizeOrOfTheRequest) {
  void* Big = heap.reserve(0x20000);
  aQuickFitHeap::aStatistics Stats = heap.statistics();
  EXPECT_EQ(Stats.poolCount, 2u);
  EXPECT_EQ(Stats.poolCapacity, 0x10000u + 0x20000u);
  EXPECT_EQ(aQuickFitHeap::blockSize(Big), 0x20008u);

  std::vector<void*> Blocks;  // fill the first pool, then one more of GrowSize
  for (int Count = 0; Count < 70; ++Count) Blocks.push_back(heap.reserve(1000));
  EXPECT_EQ(heap.statistics().poolCount, 3u);
  EXPECT_EQ(heap.statistics().poolCapacity, 0x10000u + 0x20000u + 0x10000u);

  heap.release(Big);
  for (void* Block : Blocks) heap.release(Block);
  // One free block per pool: pool tags are never merged across.
  Stats = heap.statistics();
  EXPECT_EQ(Stats.freeGeneralBlocks, 3u);
  EXPECT_EQ(Stats.freeGeneralBytes, Stats.poolCapacity + 3 * 8);
}

TEST(StringHeapLifeTest, ZeroedStaticHeapGrowsOnFirstUse) {
  aQuickFitHeap Heap{aQuickFitHeap::aZeroedStaticHeap{}};
  EXPECT_EQ(Heap.heapId(), 0u);
  void* Payload = Heap.reserve(5);
  EXPECT_EQ(Heap.heapId(), aQuickFitHeap::liveHeapId);
  EXPECT_EQ(Heap.growSize(), 0x10000u);
  EXPECT_TRUE(Heap.isStatic());
  EXPECT_EQ(Heap.statistics().poolCount, 1u);
  Heap.release(Payload);
}

TEST(StringHeapLifeTest, ADestroyedHeapIgnoresReleasesAndRefusesToGrow) {
  alignas(aQuickFitHeap) unsigned char Storage[sizeof(aQuickFitHeap)];
  aQuickFitHeap* Heap = new (Storage) aQuickFitHeap(false, 0x10000, 0x10000);
  void* Small = Heap->reserve(3);
  void* Large = Heap->reserve(700);
  Heap->~aQuickFitHeap();
  // Strings with static storage are destroyed after the heap at exit: their
  // releases must not touch the freed pools.
  EXPECT_EQ(Heap->heapId(), aQuickFitHeap::destroyedHeapId);
  Heap->release(Small);
  Heap->release(Large);
  const aFailure Failure = FailureOf([&] { Heap->reserve(3); });
  EXPECT_EQ(Failure.number, 15208);
  EXPECT_EQ(Failure.kind, operationError);
}

TEST(StringHeapThreadTest, SeveralThreadsReserveAndReleaseAtOnce) {
  aQuickFitHeap Heap(false, 0x10000, 0x10000);
  constexpr int ThreadCount = 8;
  std::vector<std::thread> Threads;
  std::vector<int> Damaged(ThreadCount, 0);
  for (int Thread = 0; Thread < ThreadCount; ++Thread) {
    Threads.emplace_back([&Heap, &Damaged, Thread] {
      std::vector<std::pair<unsigned char*, uint32_t>> Held;
      for (uint32_t Round = 0; Round < 3000; ++Round) {
        const uint32_t Size = (Round * 37 + Thread * 11) % 600;
        auto* Payload = static_cast<unsigned char*>(Heap.reserve(Size));
        std::memset(Payload, Thread + 1, Size);
        Held.emplace_back(Payload, Size);
        if (Held.size() > 40 || Round % 3 == 0) {
          auto [Old, OldSize] = Held.front();
          for (uint32_t At = 0; At < OldSize; ++At)
            if (Old[At] != Thread + 1) ++Damaged[Thread];
          Heap.release(Old);
          Held.erase(Held.begin());
        }
      }
      for (auto [Old, OldSize] : Held) Heap.release(Old);
    });
  }
  for (std::thread& Thread : Threads) Thread.join();
  for (int Thread = 0; Thread < ThreadCount; ++Thread) EXPECT_EQ(Damaged[Thread], 0) << Thread;
  // Every block came back: what is not free general storage is quick-fit
  // groups (each 10 blocks, 16 bytes of tags and spare word, and at most 135
  // bytes of unsplit remainder).
  const aQuickFitHeap::aStatistics Stats = Heap.statistics();
  uint64_t GroupBytes = 0, Groups = 0;
  for (uint32_t Index = 2; Index < aQuickFitHeap::quickFitListCount; ++Index) {
    EXPECT_EQ(Stats.freeQuickFitBlocks[Index] % 10, 0u) << Index;
    Groups += Stats.freeQuickFitBlocks[Index] / 10;
    GroupBytes += Stats.freeQuickFitBlocks[Index] / 10 * (10 * 8 * Index + 16);
  }
  const uint64_t Whole = Stats.poolCapacity + 8 * Stats.poolCount;
  EXPECT_LE(Stats.freeGeneralBytes + GroupBytes, Whole);
  EXPECT_GE(Stats.freeGeneralBytes + GroupBytes + 135 * Groups, Whole);
}
