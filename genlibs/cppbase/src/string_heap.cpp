// The quick-fit heap: life cycle, pools, reserve and the general search.
// Release, merging and the checks of blocks are in string_heap_release.cpp.
//
// Block layout (every block starts at an address 4 more than a multiple of
// 8, so that the payload after its 32-bit start tag is 8-aligned):
//   start tag | payload ... | end tag
// A free general block keeps its next and previous links (8 bytes each) at
// the start of its payload, a free quick-fit block its next link. Tags hold
// the block's total size with the low three bits replaced by the flags.
#include "cppbase/string_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "string_heap_blocks.h"

// Pool layout from its 8-aligned start: this header, the opening tag, the
// block area (one free block at first), the closing tag.
struct alignas(8) aQuickFitHeap::aPoolHeader {
  aPoolHeader* next;      // next older pool
  aQuickFitHeap* heap;    // owner
  void* raw;              // what the system allocator gave
  uint64_t size;          // capacity + 56: everything from here to the closing tag's end
  uint32_t id;            // poolId
  uint32_t reserved;
};

constinit aQuickFitHeap theStringHeap{aQuickFitHeap::aZeroedStaticHeap{}};

static constexpr uint64_t RoundUp8(uint64_t Value) { return (Value + 7) & ~uint64_t{7}; }

aQuickFitHeap::aQuickFitHeap(bool Static, uint32_t Size, uint32_t GrowSize) {
  if (Size < minimumPoolSize || Size > maximumSize)
    HeapFailure(valueError, 15201, "heapkq", __LINE__,
                "Size is %(1), but must be in the range %(2) .. %(3).", UnsignedImage(Size),
                UnsignedImage(minimumPoolSize), UnsignedImage(maximumSize));
  if (GrowSize < minimumPoolSize || GrowSize > maximumSize)
    HeapFailure(valueError, 15202, "heapkq", __LINE__,
                "GrowSize is %(1), but must be in the range %(2) .. %(3).", UnsignedImage(GrowSize),
                UnsignedImage(minimumPoolSize), UnsignedImage(maximumSize));
  heapIdField = 0;
  std::lock_guard<std::mutex> Guard(lockField);
  grow(RoundUp8(Size));  // resets the zeroed heap first
  staticField = Static;
  growSizeField = static_cast<uint32_t>(RoundUp8(GrowSize));
}

aQuickFitHeap::~aQuickFitHeap() {
  std::lock_guard<std::mutex> Guard(lockField);
  if (heapIdField == liveHeapId) freePools();
  std::free(poolRangesField);
  poolRangesField = nullptr;
  poolRangeCountField = poolRangeCapacityField = 0;
  if (staticField) resetToStaticState();
  // The lists pointed into the freed pools: a later reserve must grow, and
  // growing a destroyed heap fails with 15208.
  freeListField = roverField = nullptr;
  std::fill(std::begin(quickFitField), std::end(quickFitField), nullptr);
  // Volatile, so that the mark survives as a store into an object whose life
  // ends here: releases that come later read it.
  *static_cast<volatile uint32_t*>(&heapIdField) = destroyedHeapId;
  growSizeField = 0;
}

void aQuickFitHeap::freePools() noexcept {
  for (aPoolHeader* Pool = poolListField; Pool != nullptr;) {
    aPoolHeader* Next = Pool->next;
    std::free(Pool->raw);
    Pool = Next;
  }
  poolListField = nullptr;
  poolRangeCountField = 0;
}

void aQuickFitHeap::resetToStaticState() noexcept {
  poolListField = nullptr;
  growSizeField = staticGrowSize;
  heapIdField = liveHeapId;
  freeListField = nullptr;
  roverField = nullptr;
  std::fill(std::begin(quickFitField), std::end(quickFitField), nullptr);
  staticField = true;
  poolRangeCountField = 0;
}

void aQuickFitHeap::grow(uint64_t Bytes) {
  if (Bytes > maximumSize)
    HeapFailure(valueError, 15207, "heapkq", __LINE__, "Size is %(1), but must be less than %(2).",
                std::to_string(Bytes), UnsignedImage(maximumSize));
  if (heapIdField != liveHeapId) {
    if (heapIdField != 0)
      HeapFailure(operationError, 15208, "heapkq", __LINE__,
                  "The heap id field is %(1), so this heap object appears neither to have been "
                  "initialized nor to be statically-allocated.",
                  UnsignedImage(heapIdField));
    resetToStaticState();
  }
  const uint64_t Capacity = Bytes <= growSizeField ? growSizeField : RoundUp8(Bytes);
  const uint64_t PoolBytes = sizeof(aPoolHeader) + 4 + (Capacity + 8) + 4;

  if (poolRangeCountField == poolRangeCapacityField) {
    const size_t NewCapacity = poolRangeCapacityField == 0 ? 8 : poolRangeCapacityField * 2;
    void* Ranges = std::realloc(poolRangesField, NewCapacity * sizeof(aPoolRange));
    if (Ranges == nullptr)
      HeapFailure(allocationError, 15216, "heapkq", __LINE__,
                  "A pool of %(1) bytes could not be obtained for the heap.", std::to_string(PoolBytes));
    poolRangesField = static_cast<aPoolRange*>(Ranges);
    poolRangeCapacityField = NewCapacity;
  }
  void* Raw = std::malloc(PoolBytes + 8);
  if (Raw == nullptr)
    HeapFailure(allocationError, 15216, "heapkq", __LINE__,
                "A pool of %(1) bytes could not be obtained for the heap.", std::to_string(PoolBytes));

  char* Start = reinterpret_cast<char*>(RoundUp8(reinterpret_cast<uintptr_t>(Raw)));
  aPoolHeader* Pool = reinterpret_cast<aPoolHeader*>(Start);
  Pool->next = poolListField;
  Pool->heap = this;
  Pool->raw = Raw;
  Pool->size = PoolBytes;
  Pool->id = poolId;
  Pool->reserved = 0;
  char* OpeningTag = Start + sizeof(aPoolHeader);
  char* First = OpeningTag + 4;
  char* ClosingTag = First + Capacity + 8;
  const uint32_t PoolTag = static_cast<uint32_t>(Capacity + 16) | poolFlags;
  WriteWord(OpeningTag, PoolTag);
  WriteWord(ClosingTag, PoolTag);
  WriteTags(First, static_cast<uint32_t>(Capacity + 8), freeGeneralBlockFlags);

  poolListField = Pool;
  addPoolRange(First, ClosingTag);
  linkFree(First);
}

void aQuickFitHeap::addPoolRange(const char* First, const char* End) noexcept {
  aPoolRange* Ranges = poolRangesField;
  aPoolRange* Place = std::upper_bound(
      Ranges, Ranges + poolRangeCountField, First, [](const char* Address, const aPoolRange& Range) {
        return reinterpret_cast<uintptr_t>(Address) < reinterpret_cast<uintptr_t>(Range.first);
      });
  std::memmove(Place + 1, Place, (Ranges + poolRangeCountField - Place) * sizeof(aPoolRange));
  *Place = aPoolRange{First, End};
  ++poolRangeCountField;
}

void aQuickFitHeap::linkFree(char* Block) noexcept {
  WriteLink(Block + 4, freeListField);
  WriteLink(Block + 12, nullptr);
  if (freeListField != nullptr) WriteLink(freeListField + 12, Block);
  freeListField = Block;
  if (roverField == nullptr) roverField = Block;
}

void aQuickFitHeap::unlinkFree(char* Block) noexcept {
  char* Next = ReadLink(Block + 4);
  char* Previous = ReadLink(Block + 12);
  if (Previous != nullptr)
    WriteLink(Previous + 4, Next);
  else
    freeListField = Next;
  if (Next != nullptr) WriteLink(Next + 12, Previous);
  if (roverField == Block) roverField = nullptr;
}

void* aQuickFitHeap::reserve(uint32_t Size) {
  std::lock_guard<std::mutex> Guard(lockField);
  if (Size > maximumSize)
    HeapFailure(valueError, 15215, "heapkq", __LINE__, "Size is %(1), but must be less than %(2).",
                UnsignedImage(Size), UnsignedImage(maximumSize));
  const uint64_t BlockSize = std::max<uint64_t>(RoundUp8(Size) + 8, 16);
  if (BlockSize >= generalBlockMinimum) return generalSearch(BlockSize) + 4;

  const uint32_t Index = static_cast<uint32_t>(BlockSize / 8);
  if (quickFitField[Index] == nullptr) buildQuickFitGroup(static_cast<uint32_t>(BlockSize));
  char* Block = quickFitField[Index];
  checkFreeBlock(Block, freeQuickFitBlockFlags);
  if (BlockSizeOf(ReadWord(Block)) != BlockSize)
    HeapFailure(validationError, 15203, "heapkq", __LINE__,
                "The heap block at %(1) is in the list of free blocks, but is not marked as a free "
                "block:  its boundary tags are %(2).",
                AddressImage(Block), UnsignedImage(ReadWord(Block)));
  quickFitField[Index] = ReadLink(Block + 4);
  WriteTags(Block, static_cast<uint32_t>(BlockSize), reservedQuickFitBlockFlags);
  return Block + 4;
}

void aQuickFitHeap::buildQuickFitGroup(uint32_t BlockSize) {
  char* Group = generalSearch(uint64_t{quickFitGroupBlocks} * BlockSize + 16);
  WriteTags(Group, BlockSizeOf(ReadWord(Group)), quickFitGroupFlags);
  char* Block = Group + 8;
  for (uint32_t Count = 0; Count < quickFitGroupBlocks; ++Count, Block += BlockSize) {
    WriteTags(Block, BlockSize, freeQuickFitBlockFlags);
    WriteLink(Block + 4, Count + 1 < quickFitGroupBlocks ? Block + BlockSize : nullptr);
  }
  quickFitField[BlockSize / 8] = Group + 8;
}

// Next fit from the rover; grows the heap when no free block is large enough.
char* aQuickFitHeap::generalSearch(uint64_t BlockSize) {
  char* const Rover = roverField;
  for (char* Block = Rover != nullptr ? Rover : freeListField; Block != nullptr;) {
    checkFreeBlock(Block, freeGeneralBlockFlags);
    if (BlockSizeOf(ReadWord(Block)) >= BlockSize) return takeFreeBlock(Block, BlockSize);
    Block = ReadLink(Block + 4);
  }
  if (Rover != nullptr && freeListField != Rover) {
    // The blocks from the rover on were too small: look at those before it.
    for (char* Block = freeListField; Block != nullptr && Block != Rover;) {
      checkFreeBlock(Block, freeGeneralBlockFlags);
      if (BlockSizeOf(ReadWord(Block)) >= BlockSize) return takeFreeBlock(Block, BlockSize);
      Block = ReadLink(Block + 4);
    }
  }
  grow(BlockSize - 8);
  return takeFreeBlock(freeListField, BlockSize);
}

// Splits from the tail, so that the remainder keeps its list position.
char* aQuickFitHeap::takeFreeBlock(char* Block, uint64_t BlockSize) noexcept {
  roverField = ReadLink(Block + 4);
  const uint32_t Size = BlockSizeOf(ReadWord(Block));
  uint32_t Taken = static_cast<uint32_t>(BlockSize);
  char* Reserved = Block;
  if (Size - BlockSize >= generalBlockMinimum) {
    WriteTags(Block, Size - Taken, freeGeneralBlockFlags);
    Reserved = Block + (Size - Taken);
  } else {
    unlinkFree(Block);
    Taken = Size;
  }
  WriteTags(Reserved, Taken, reservedGeneralBlockFlags);
  return Reserved;
}

uint32_t aQuickFitHeap::blockTag(const void* Address) noexcept {
  return ReadWord(static_cast<const char*>(Address) - 4);
}

aQuickFitHeap::aStatistics aQuickFitHeap::statistics() const {
  std::lock_guard<std::mutex> Guard(lockField);
  aStatistics Result{};
  for (const aPoolHeader* Pool = poolListField; Pool != nullptr; Pool = Pool->next) {
    ++Result.poolCount;
    Result.poolCapacity += Pool->size - 56;
  }
  for (const char* Block = freeListField; Block != nullptr; Block = ReadLink(Block + 4)) {
    ++Result.freeGeneralBlocks;
    Result.freeGeneralBytes += BlockSizeOf(ReadWord(Block));
  }
  for (uint32_t Index = 0; Index < quickFitListCount; ++Index)
    for (const char* Block = quickFitField[Index]; Block != nullptr; Block = ReadLink(Block + 4))
      ++Result.freeQuickFitBlocks[Index];
  return Result;
}
