// The heap behind every aString text: quick-fit lists for small blocks, a
// next-fit general pool with splitting and merging above them, and a 32-bit
// boundary tag at both ends of every block so that bad pointers, double
// releases and overwritten storage are reported instead of spreading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// The low three bits of a boundary tag.
enum aHeapBlockFlags : uint32_t {
  freeGeneralBlockFlags = 0,
  reservedGeneralBlockFlags = 1,
  freeQuickFitBlockFlags = 2,
  reservedQuickFitBlockFlags = 3,
  freePoolFlags = 4,      // never valid
  poolFlags = 5,          // the two tags enclosing a pool's block area
  freeQuickFitGroupFlags = 6,  // never valid
  quickFitGroupFlags = 7
};

class aQuickFitHeap {
public:
  static constexpr uint32_t liveHeapId = 0x68656170;       // "heap"
  static constexpr uint32_t destroyedHeapId = 0x68656178;  // "heax"
  static constexpr uint32_t poolId = 0x706F6F6C;           // "pool"
  static constexpr uint32_t maximumSize = 0xFFFFFFD7;
  static constexpr uint32_t minimumPoolSize = 0x10000;
  static constexpr uint32_t staticGrowSize = 0x10000;
  // Block sizes below this come from the quick-fit lists; it is also the
  // smallest free general block.
  static constexpr uint32_t generalBlockMinimum = 136;
  static constexpr uint32_t quickFitListCount = 17;  // indices 2..16 used
  static constexpr uint32_t quickFitGroupBlocks = 10;

  // Size and GrowSize in 0x10000 .. 0xFFFFFFD7 (15201, 15202). Static records
  // that the heap has static storage: its destruction leaves it reset.
  aQuickFitHeap(bool Static, uint32_t Size, uint32_t GrowSize);

  // A heap with static storage that is usable from constant initialisation
  // on, before any constructor of any unit has run: it starts with no pool
  // and grows by 0x10000 on first use. Declare it constinit.
  struct aZeroedStaticHeap {};
  constexpr explicit aQuickFitHeap(aZeroedStaticHeap) noexcept {}

  ~aQuickFitHeap();
  aQuickFitHeap(const aQuickFitHeap&) = delete;
  aQuickFitHeap& operator=(const aQuickFitHeap&) = delete;

  // An 8-aligned payload of at least Size bytes. Size above 0xFFFFFFD7 fails
  // with 15215.
  void* reserve(uint32_t Size);
  // Gives back a payload that reserve returned; null does nothing, and so
  // does any release after the heap was destroyed.
  void release(void* Address);

  // Inspection, for diagnostics and tests; the tag readers take a payload
  // address that this heap handed out.
  static uint32_t blockTag(const void* Address) noexcept;
  static uint32_t blockSize(const void* Address) noexcept { return blockTag(Address) & ~7u; }
  static uint32_t blockFlags(const void* Address) noexcept { return blockTag(Address) & 7u; }
  uint32_t heapId() const noexcept { return heapIdField; }
  uint32_t growSize() const noexcept { return growSizeField; }
  bool isStatic() const noexcept { return staticField; }

  struct aStatistics {
    size_t poolCount;
    uint64_t poolCapacity;             // usable bytes of all pools
    size_t freeGeneralBlocks;          // on the free list
    uint64_t freeGeneralBytes;
    size_t freeQuickFitBlocks[quickFitListCount];  // per list index
  };
  aStatistics statistics() const;

private:
  struct aPoolHeader;
  struct aPoolRange {
    const char* first;  // the pool's first block
    const char* end;    // its closing tag
  };

  char* generalSearch(uint64_t BlockSize);
  char* takeFreeBlock(char* Block, uint64_t BlockSize) noexcept;
  void buildQuickFitGroup(uint32_t BlockSize);
  void grow(uint64_t Bytes);
  void resetToStaticState() noexcept;
  void linkFree(char* Block) noexcept;
  void unlinkFree(char* Block) noexcept;
  void releaseGeneral(char* Block, uint32_t Tag, const aPoolRange& Pool);
  const aPoolRange* poolOf(const void* Address) const noexcept;
  const aPoolRange& checkedPoolOf(const void* Address) const;
  void checkBlockBounds(const char* Block, uint32_t Tag, const aPoolRange& Pool) const;
  void checkFreeBlock(const char* Block, uint32_t Flags) const;
  void checkLink(const char* Link) const;
  void addPoolRange(const char* First, const char* End) noexcept;
  void freePools() noexcept;

  aPoolHeader* poolListField = nullptr;  // newest pool first
  uint32_t growSizeField = 0;
  uint32_t heapIdField = 0;
  char* freeListField = nullptr;         // block start addresses
  char* roverField = nullptr;
  char* quickFitField[quickFitListCount] = {};
  bool staticField = true;
  // Sorted by address, so that any pointer can be checked against the pools
  // before its tags are read.
  aPoolRange* poolRangesField = nullptr;
  size_t poolRangeCountField = 0;
  size_t poolRangeCapacityField = 0;
  mutable std::mutex lockField;
};

// The one heap of all aString texts.
extern aQuickFitHeap theStringHeap;
