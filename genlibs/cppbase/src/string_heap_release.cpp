// The quick-fit heap: release with merging, and the checks that every block
// passes before the heap trusts its tags or links. Nothing in the heap
// changes before a check fails, and no tag is read outside a pool.
#include <algorithm>

#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/string_heap.h"
#include "string_heap_blocks.h"

static const char* const TagMismatchText =
    "The heap block at %(1) has a starting boundary tag of %(2) and an ending boundary tag of %(3).  "
    "Both boundary tags must be identical.  It is possible that storage has been overwritten or that "
    "the heap block pointer is invalid.";

void HeapFailure(anExceptionKind Kind, uint16_t Number, const char* File, uint32_t Line, const char* Text,
                 std::string Insert1, std::string Insert2, std::string Insert3) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, File, Line, std::move(Insert1),
                             std::move(Insert2), std::move(Insert3)))
      .raise();
}

static uintptr_t Numeric(const void* Address) { return reinterpret_cast<uintptr_t>(Address); }

const aQuickFitHeap::aPoolRange* aQuickFitHeap::poolOf(const void* Address) const noexcept {
  const aPoolRange* Begin = poolRangesField;
  const aPoolRange* After = std::upper_bound(
      Begin, Begin + poolRangeCountField, Numeric(Address),
      [](uintptr_t Value, const aPoolRange& Range) { return Value < Numeric(Range.first); });
  if (After == Begin) return nullptr;
  const aPoolRange* Range = After - 1;
  return Numeric(Address) < Numeric(Range->end) ? Range : nullptr;
}

const aQuickFitHeap::aPoolRange& aQuickFitHeap::checkedPoolOf(const void* Address) const {
  const aPoolRange* Pool = poolOf(Address);
  if (Pool == nullptr)
    HeapFailure(validationError, 15217, "heapkq", __LINE__,
                "The heap block at %(1) does not lie in any pool of this heap.  It is possible that "
                "storage has been overwritten or that the heap block pointer is invalid.",
                AddressImage(Address));
  return *Pool;
}

void aQuickFitHeap::checkBlockBounds(const char* Block, uint32_t Tag, const aPoolRange& Pool) const {
  const uint32_t Size = BlockSizeOf(Tag);
  if (Size < 16 || Numeric(Pool.end) - Numeric(Block) < Size)
    HeapFailure(validationError, 16503, "heapblk", __LINE__,
                "The heap block at %(1) has a starting boundary tag of %(2), whose size would take the "
                "block past the end of its pool.  It is possible that storage has been overwritten or "
                "that the heap block pointer is invalid.",
                AddressImage(Block), UnsignedImage(Tag));
}

void aQuickFitHeap::checkLink(const char* Link) const {
  if (Link != nullptr) checkedPoolOf(Link);
}

// A block met on a free list: inside a pool, both tags identical, marked
// free with the expected flags, large enough, and linked only into pools.
void aQuickFitHeap::checkFreeBlock(const char* Block, uint32_t Flags) const {
  const aPoolRange& Pool = checkedPoolOf(Block);
  const uint32_t Tag = ReadWord(Block);
  const bool Free = BlockFlagsOf(Tag) == Flags &&
                    (Flags != freeGeneralBlockFlags || BlockSizeOf(Tag) >= generalBlockMinimum);
  if (BlockFlagsOf(Tag) != poolFlags) {
    checkBlockBounds(Block, Tag, Pool);
    const uint32_t EndTag = ReadWord(Block + BlockSizeOf(Tag) - 4);
    if (EndTag != Tag)
      HeapFailure(validationError, 15210, "heapkq", __LINE__, TagMismatchText, AddressImage(Block),
                  UnsignedImage(Tag), UnsignedImage(EndTag));
  }
  if (!Free)
    HeapFailure(validationError, 15203, "heapkq", __LINE__,
                "The heap block at %(1) is in the list of free blocks, but is not marked as a free "
                "block:  its boundary tags are %(2).",
                AddressImage(Block), UnsignedImage(Tag));
  checkLink(ReadLink(Block + 4));
  if (Flags == freeGeneralBlockFlags) checkLink(ReadLink(Block + 12));
}

void aQuickFitHeap::release(void* Address) {
  if (heapIdField == destroyedHeapId || Address == nullptr) return;
  std::lock_guard<std::mutex> Guard(lockField);
  if (Numeric(Address) % 8 != 0)
    HeapFailure(validationError, 15213, "heapkq", __LINE__,
                "The object at %(1) is not aligned to a boundary which is a multiple of the size of a "
                "double; it could not therefore have been allocated by a reserve operation.",
                AddressImage(Address));
  char* Block = static_cast<char*>(Address) - 4;
  const aPoolRange& Pool = checkedPoolOf(Block);
  const uint32_t Tag = ReadWord(Block);
  const uint32_t Flags = BlockFlagsOf(Tag);
  if (Flags == freePoolFlags || Flags == freeQuickFitGroupFlags)
    HeapFailure(validationError, 16608, "heapbtag", __LINE__,
                "The heap block at %(1) has a starting boundary tag of %(2), whose flags component is "
                "%(3).  The flags mark the block as a free pool or a free QuickFit group, neither of "
                "which can validly exist.",
                AddressImage(Block), UnsignedImage(Tag), UnsignedImage(Flags));
  // Tested before the end tag: a block released twice may since have been
  // merged into its neighbour, whose end tag then differs from its stale one.
  const bool QuickFit = Flags == reservedQuickFitBlockFlags;
  if ((Flags != reservedGeneralBlockFlags && !QuickFit) ||
      (QuickFit && BlockSizeOf(Tag) >= generalBlockMinimum))
    HeapFailure(validationError, 15214, "heapkq", __LINE__,
                "The object at %(1) is not now marked as allocated.  If it was returned by a reserve "
                "operation, either it has subsequently been released or storage has been overwritten.",
                AddressImage(Address));
  checkBlockBounds(Block, Tag, Pool);
  const uint32_t EndTag = ReadWord(Block + BlockSizeOf(Tag) - 4);
  if (EndTag != Tag)
    HeapFailure(validationError, 16502, "heapblk", __LINE__, TagMismatchText, AddressImage(Block),
                UnsignedImage(Tag), UnsignedImage(EndTag));

  if (QuickFit) {
    const uint32_t Size = BlockSizeOf(Tag);
    WriteTags(Block, Size, freeQuickFitBlockFlags);
    WriteLink(Block + 4, quickFitField[Size / 8]);
    quickFitField[Size / 8] = Block;
  } else {
    releaseGeneral(Block, Tag, Pool);
  }
}

// Merges with free neighbours in constant time through their tags; the pool
// tags and group tags are never free, so nothing merges across them.
void aQuickFitHeap::releaseGeneral(char* Block, uint32_t Tag, const aPoolRange& Pool) {
  const uint32_t Size = BlockSizeOf(Tag);
  char* Previous = nullptr;
  const uint32_t PreviousTag = ReadWord(Block - 4);  // the pool's opening tag for the first block
  if (BlockFlagsOf(PreviousTag) == freeGeneralBlockFlags) {
    if (Numeric(Block) - Numeric(Pool.first) < BlockSizeOf(PreviousTag))
      HeapFailure(validationError, 16503, "heapblk", __LINE__,
                  "The heap block at %(1) has an ending boundary tag of %(2), whose size would take the "
                  "block past the start of its pool.  It is possible that storage has been overwritten "
                  "or that the heap block pointer is invalid.",
                  AddressImage(Block - 4), UnsignedImage(PreviousTag));
    Previous = Block - BlockSizeOf(PreviousTag);
    checkFreeBlock(Previous, freeGeneralBlockFlags);
  }
  char* Next = Block + Size;  // the pool's closing tag after the last block
  const uint32_t NextTag = ReadWord(Next);
  const bool NextFree = BlockFlagsOf(NextTag) == freeGeneralBlockFlags;
  if (NextFree) checkFreeBlock(Next, freeGeneralBlockFlags);

  // Stale tags left inside a merged block still say free, so a second
  // release of this block is refused.
  WriteTags(Block, Size, freeGeneralBlockFlags);
  uint32_t Merged = Size;
  if (NextFree) {
    unlinkFree(Next);
    Merged += BlockSizeOf(NextTag);
  }
  if (Previous != nullptr) {
    WriteTags(Previous, Merged + BlockSizeOf(PreviousTag), freeGeneralBlockFlags);
  } else {
    WriteTags(Block, Merged, freeGeneralBlockFlags);
    linkFree(Block);
  }
}
