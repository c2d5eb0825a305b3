// The standard machine's storage pool, state table and state layouts.
#include <sys/mman.h>

#include <bit>
#include <new>
#include <cstring>
#include <functional>

#include "cppbase/images.h"
#include "cppbase/utilities.h"
#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

namespace {

// A free region: words 0-1 the next region (by address), word 2 its size.
std::uint32_t *NextRegion(const std::uint32_t *Region) {
  // A region is aligned for 32-bit words, not necessarily for a 64-bit pointer, so the link that
  // spans two words is moved with memcpy instead of being read through a pointer cast.
  std::uint32_t *next;
  std::memcpy(&next, Region, sizeof next);
  return next;
}
void SetNextRegion(std::uint32_t *Region, std::uint32_t *Next) { std::memcpy(Region, &Next, sizeof Next); }
// The regions compared may lie in different blocks. The built-in < gives no specified order for
// such pointers, while std::less gives a total one, which the address-ordered list depends on.
bool Below(const std::uint32_t *A, const std::uint32_t *B) { return std::less<const std::uint32_t *>()(A, B); }

// Two words of link and one of size must fit into a region before it can be listed, so three words
// is the smallest piece the pool can take back.
constexpr std::uint32_t minimumRegion = 3;

// Blocks from this size on are mapped on their own and may use large pages:
// a large machine's pool then costs a few hundred page faults, not tens of
// thousands.
constexpr std::size_t largeBlockBytes = std::size_t(4) << 20;
constexpr std::size_t largePage = std::size_t(2) << 20;

// Rounds Count words up to whole large pages. 1,048,577 words are 4,194,308 bytes and become three
// pages, 6,291,456 bytes. Mapping and unmapping must both take their length from here.
std::size_t MappedBytes(std::size_t Count) { return (Count * 4 + largePage - 1) / largePage * largePage; }

} // namespace

std::uint32_t *aStandardFSM::aWordAllocator::allocate(std::size_t Count) {
  if (Count * 4 < largeBlockBytes) return std::allocator<std::uint32_t>::allocate(Count);
  void *words = mmap(nullptr, MappedBytes(Count), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, not with null, and the caller of an allocator expects an
  // exception.
  if (words == MAP_FAILED) throw std::bad_alloc();
  // This is a hint, so its result is ignored: if the kernel declines, the mapping still works with
  // ordinary pages.
  madvise(words, MappedBytes(Count), MADV_HUGEPAGE);
  return static_cast<std::uint32_t *>(words);
}

// Count must be the number given to allocate, because it alone decides whether the words go back
// to the heap or are unmapped, and how long the mapping is.
void aStandardFSM::aWordAllocator::deallocate(std::uint32_t *Words, std::size_t Count) noexcept {
  if (Count * 4 < largeBlockBytes)
    std::allocator<std::uint32_t>::deallocate(Words, Count);
  else
    munmap(Words, MappedBytes(Count));
}

// Recomputes what follows from arcViewField. A header is the capacity word plus one word for each
// optional part. An arc needs a next state, a word for its two 16-bit labels and the same optional
// parts, hence headerWords + 1. With costs alone that gives 2 header words and 3 words per arc.
void aStandardFSM::setDerivedFields() {
  const bool annotations = arcViewField.contains(annotationFSMArcComponent);
  const bool costs = arcViewField.contains(costFSMArcComponent);
  headerWords = 1 + (annotations ? 1 : 0) + (costs ? 1 : 0);
  wordsPerArc = headerWords + 1;
  allowedStateFlags = arcCapacityFlag | (annotations ? stateAnnotationFlag | arcAnnotationsFlag : 0) |
                      (costs ? stateCostFlag | arcCostsFlag : 0);
}

// Adds a block whose payload starts behind its first two words and puts the payload on the free
// lists. A first block gets the requested size unless growBlocks is set. A later one is rounded to
// 2048 words and, once growBlocks is on, also grows by the size of the block before it: with that
// flag set, two requests for 100 words give blocks of 2048 and then 4096 words.
void aStandardFSM::newBlock(std::uint32_t Words) {
  std::uint64_t s = std::uint64_t(Words) + 2;
  // Two leading words and a minimum region of three; a smaller payload would be dropped by
  // freeRegion.
  if (s < 5) s = 5;
  bool round = growBlocks;
  if (!blockChain.empty()) {
    if (growBlocks)
      s += blockChain.back().size;
    else
      growBlocks = round = true;
  }
  if (round) {
    const std::uint64_t rounded = (s + 2047) / 2048 * 2048;
    // A slack below three words could not be listed as a region of its own, so another 2048 words
    // are added. s = 2045 gives 2048, but s = 2046 gives 4096.
    s = rounded - s < 3 ? rounded + 2048 : rounded;
  }
  // Block and region sizes are kept in 32 bits, so the 64-bit sum is checked before it is
  // narrowed.
  if (s > 0xFFFFFFFFu) RaiseFSMError(fsmUnit, capacityError, 18202, "An overflow occurred while rounding %(1) to the next multiple of %(2).", std::to_string(s), "2048");
  aStorageBlock block{aWordVector(s), static_cast<std::uint32_t>(s)};
  // Taken before the move and used after it, which relies on the move handing over the same word
  // buffer.
  std::uint32_t *payload = block.words.data() + 2;
  blockChain.push_back(std::move(block));
  freeRegion(payload, static_cast<std::uint32_t>(s - 2), false);
}

// Gives Words words back to the pool. Small regions go on top of the list for their exact size and
// are not merged; larger ones are inserted by address and, with Merge, joined to the neighbours
// they touch. The two words in front of each payload keep regions of different blocks from
// touching. Pieces under three words are not recorded.
void aStandardFSM::freeRegion(std::uint32_t *Region, std::uint32_t Words, bool Merge) {
  if (Words < minimumRegion) return;
  // Small regions are kept by size: in the address-ordered list they made
  // every search walk past them.
  if (Words <= smallRegionLimit) {
    Region[2] = Words;
    SetNextRegion(Region, smallRegions[Words]);
    smallRegions[Words] = Region;
    // One bit per size tells which lists are not empty. The mask has 64 bits, so smallRegionLimit
    // must stay below 64.
    smallRegionSizes |= std::uint64_t(1) << Words;
    return;
  }
  std::uint32_t *below = nullptr;
  std::uint32_t *above = freeRegions;
  while (above != nullptr && Below(above, Region)) {
    below = above;
    above = NextRegion(above);
  }
  // With below at offset 100 holding 200 words, Region at 300 holding 100 and above at 400 holding
  // 150, below ends up with 450 words. It keeps its place in the list, so its own link changes
  // only when above is absorbed.
  if (Merge && below != nullptr && below + below[2] == Region) {
    below[2] += Words;
    if (above != nullptr && below + below[2] == above) {
      below[2] += above[2];
      SetNextRegion(below, NextRegion(above));
    }
    return;
  }
  Region[2] = Words;
  if (Merge && above != nullptr && Region + Words == above) {
    Region[2] += above[2];
    above = NextRegion(above);
  }
  SetNextRegion(Region, above);
  if (below != nullptr)
    SetNextRegion(below, Region);
  else
    freeRegions = Region;
}

// Looks in the small lists, then takes the first fit by address, and otherwise adds a block and
// searches again. Words are cut from the tail of a region, so the link and size at its front stay
// where they are.
std::uint32_t *aStandardFSM::allocateWords(std::uint32_t Words) {
  for (;;) {
    if (Words <= smallRegionLimit) {
      // The exact size, else the smallest that leaves a whole region.
      std::uint64_t fit = smallRegionSizes & (std::uint64_t(1) << Words);
      // Clears the bits below Words + 3. For Words = 5 the mask drops bits 0 to 7, so regions of 6
      // or 7 words, which would leave an unlistable rest, are passed over and 8 is the first size
      // accepted.
      if (fit == 0 && Words + minimumRegion <= smallRegionLimit)
        fit = smallRegionSizes & ~((std::uint64_t(2) << (Words + minimumRegion - 1)) - 1);
      if (fit != 0) {
        const auto size = static_cast<std::uint32_t>(std::countr_zero(fit));
        std::uint32_t *r = smallRegions[size];
        smallRegions[size] = NextRegion(r);
        // The bit must go with the last region of its size, or a later search would take a null
        // list head for a region.
        if (smallRegions[size] == nullptr) smallRegionSizes &= ~(std::uint64_t(1) << size);
        if (size > Words) freeRegion(r, size - Words, false);
        return r + (size - Words);
      }
    }
    std::uint32_t *previous = nullptr;
    for (std::uint32_t *r = freeRegions; r != nullptr; previous = r, r = NextRegion(r)) {
      const std::uint32_t size = r[2];
      // Passes over regions that are too small, and also those one or two words too large, whose
      // rest could not be listed.
      if (size != Words && std::uint64_t(size) < std::uint64_t(Words) + minimumRegion) continue;
      // Nothing, or only a small region, would remain, so this one leaves the address-ordered list
      // and the rest moves to the list for its size.
      if (size == Words || size - Words <= smallRegionLimit) {
        if (previous != nullptr)
          SetNextRegion(previous, NextRegion(r));
        else
          freeRegions = NextRegion(r);
        if (size > Words) freeRegion(r, size - Words, false);
        return r + (size - Words);
      }
      // The rest is still large. Its address and link do not change, so the list stays in order
      // without relinking.
      r[2] = size - Words;
      return r + (size - Words);
    }
    newBlock(Words);
  }
}

// Asks the same questions as allocateWords without taking anything. The two must agree on what
// fits, or reserve would add a block needlessly or leave one out.
bool aStandardFSM::freeRegionHolds(std::uint32_t Words) const {
  if (Words <= smallRegionLimit &&
      ((smallRegionSizes >> Words) & 1 || (Words + minimumRegion <= smallRegionLimit &&
                                           (smallRegionSizes >> (Words + minimumRegion)) != 0)))
    return true;
  for (const std::uint32_t *r = freeRegions; r != nullptr; r = NextRegion(r))
    if (r[2] == Words || std::uint64_t(r[2]) >= std::uint64_t(Words) + minimumRegion) return true;
  return false;
}

// Replaces the state table with a larger one. The first table has exactly StateCount entries; a
// later one gets 100 spare entries up to FSMMaximumCount, so asking for 250 usually yields 350.
void aStandardFSM::newStateTable(std::uint32_t StateCount) {
  if (StateCount <= statesAllocated)
    RaiseFSMError(fsmUnit, valueError, 13309,
                  "[newStateTable] StateCount is %(1), but must be greater than %(2), the current value of the "
                  "states allocated field.",
                  UnsignedImage(StateCount), UnsignedImage(statesAllocated));
  if (StateCount > FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13310,
                  "[newStateTable] StateCount is %(1), but must be less than or equal to %(2), the maximum number "
                  "of states allowed in any finite state machine.",
                  UnsignedImage(StateCount), UnsignedImage(FSMMaximumCount));
  std::uint32_t entries = StateCount;
  if (statesAllocated > 0) entries = StateCount + 100 > FSMMaximumCount ? FSMMaximumCount : StateCount + 100;
  // Entries that still come from fileTable must be in stateTable before the copy below reads them.
  ownStateTable();
  std::unique_ptr<aStateEntry[]> table(new aStateEntry[entries]);
  if (stateCountField != 0) std::memcpy(table.get(), stateTable.get(), sizeof(aStateEntry) * stateCountField);
  stateTable = std::move(table);
  statesAllocated = entries;
  ++changeIdField;
}

// Estimates the pool words for T states sharing E arcs, in 64 bits and clamped at the end. The 5
// words per state for headerWords == 2 match the one-arc block that relayoutState makes for an
// empty state.
std::uint32_t aStandardFSM::reserveEstimate(std::uint32_t T, std::uint32_t E) const {
  const std::uint64_t t = T;
  const std::uint64_t e = E;
  std::uint64_t words = 0;
  if (E == 0) {
    words = headerWords == 3 ? 3 * t : headerWords == 2 ? 5 * t : 0;
  } else {
    // A machine that is not a transducer stores one 16-bit label per arc, saving half a word, but
    // an odd count wastes the other half. The last formula allows half a word per state for that:
    // 10 arcs in 4 states at 2 words per arc give 71 / 4 = 17.
    if (isTransducer())
      words = e * wordsPerArc;
    else if (T == 1)
      words = e * wordsPerArc - e / 2;
    else
      words = (4 * wordsPerArc * e - 2 * e + 2 * t + 3) / 4;
    // 5t - 3 is 2 + 5(t - 1): a plain header for one state and a one-arc block for the others.
    words += headerWords == 2 && T > 1 ? 5 * t - 3 : headerWords * t;
  }
  return words > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<std::uint32_t>(words);
}

void aStandardFSM::reserve(std::uint32_t StateCount, std::uint32_t ArcCount) {
  checkMutable("reserve");
  if (StateCount > FSMMaximumCount)
    RaiseFSMError(fsmUnit, capacityError, 13360,
                  "[reserve] StateCount is %(1), but must be less than or equal to %(2), the maximum number of "
                  "states allowed in any object of the standard finite state machine class.",
                  UnsignedImage(StateCount), UnsignedImage(FSMMaximumCount));
  ++changeIdField;
  // Keeps a first block at the estimated size instead of rounding it.
  growBlocks = false;
  if (blockChain.empty()) {
    if (StateCount == 0) return;
    newBlock(reserveEstimate(StateCount, ArcCount));
  } else if (ArcCount > arcCountField) {
    // New arcs may all go to existing states, so the estimate counts at least one state.
    const std::uint32_t states = StateCount > stateCountField ? StateCount - stateCountField : 1;
    const std::uint32_t words = reserveEstimate(states, ArcCount - arcCountField);
    if (!freeRegionHolds(words)) newBlock(words);
  }
  if (StateCount > statesAllocated) newStateTable(StateCount);
  // newBlock turns growBlocks on when it extends a chain. Turning it off again means the next
  // extra block is rounded but not enlarged by its predecessor.
  growBlocks = false;
}

// Computes the length of an existing block from its own flags. It must match the parts layoutOf
// walks over, because relayoutState returns this many words to the pool. Without a transducer, 4
// arcs with arc costs and a capacity word take 4 * 3 + 1 - 2 = 11 words.
std::uint32_t aStandardFSM::blockWords(std::uint32_t Flags, std::uint32_t Count, std::uint32_t Capacity) const {
  // A block without a capacity word was laid out for Count arcs; layouts give that as Capacity.
  (void)Count;
  const bool growable = (Flags & arcCapacityFlag) != 0;
  const std::uint32_t c = Capacity;
  const std::uint32_t header = ((Flags & stateAnnotationFlag) ? 1 : 0) + ((Flags & stateCostFlag) ? 1 : 0) +
                               (growable ? 1 : 0);
  const std::uint32_t perArc = 2 + ((Flags & arcAnnotationsFlag) ? 1 : 0) + ((Flags & arcCostsFlag) ? 1 : 0);
  return c * perArc + header - (isTransducer() ? 0 : c / 2);
}

// While fileTable is set, the entries are read from there. This copies them into a table of the
// machine's own so that they can be changed; fileTable is cleared only after the last entry has
// been read.
void aStandardFSM::ownStateTable() {
  if (fileTable == nullptr) return;
  std::unique_ptr<aStateEntry[]> table(new aStateEntry[statesAllocated]);
  for (anFSMState s = 0; s < stateCountField; ++s) table[s] = {entryFlags(s), entryBlock(s)};
  stateTable = std::move(table);
  fileTable = nullptr;
}

// Decodes a state's entry and block into pointers. The parts lie in the order of the steps below,
// and an absent part takes no room. The pointers lead into the block itself, so they go stale once
// relayoutState moves the state.
aStandardFSM::aStateLayout aStandardFSM::layoutOf(anFSMState State) const {
  const std::uint32_t flags = entryFlags(State);
  aStateLayout l{};
  l.state = State;
  l.flags = flags & ~arcCountMask;
  l.count = flags & arcCountMask;
  l.block = entryBlock(State);
  l.annotation = FSMNoAnnotation;
  // The value for a state without a stored cost: zero if final, the worst cost if not.
  l.cost = (l.flags & finalStateFlag) ? 0.0F : FSMWorstCost;
  l.capacity = l.count;
  l.headerCount = 0;
  std::uint32_t *p = l.block;
  if (p == nullptr) return l;
  if (l.flags & stateAnnotationFlag) {
    std::memcpy(&l.annotation, p++, 4);
    ++l.headerCount;
  }
  if (l.flags & stateCostFlag) {
    // The cost word of a state that is not final is stepped over but not read, so FSMWorstCost
    // stays in place.
    if (l.flags & finalStateFlag) std::memcpy(&l.cost, p, 4);
    ++p;
    ++l.headerCount;
  }
  if (l.flags & arcCapacityFlag) {
    l.capacity = *p++;
    ++l.headerCount;
  }
  // The arrays are spaced by capacity, not by count, which lets arcs be appended without moving
  // the later arrays.
  const std::uint32_t c = l.capacity;
  if (l.flags & arcAnnotationsFlag) {
    l.arcAnnotations = reinterpret_cast<anFSMAnnotation *>(p);
    p += c;
  }
  if (l.flags & arcCostsFlag) {
    l.arcCosts = reinterpret_cast<anFSMCost *>(p);
    p += c;
  }
  l.nextStates = p;
  l.inputLabels = reinterpret_cast<anFSMLabel *>(p + c);
  // Without a transducer both label pointers name the same array, so a write through one shows in
  // the other.
  l.outputLabels = isTransducer() ? l.inputLabels + c : l.inputLabels;
  return l;
}

void aStandardFSM::writeBack(const aStateLayout &Layout) {
  ownStateTable();
  stateTable[Layout.state].flags = (Layout.flags & ~arcCountMask) | Layout.count;
  stateTable[Layout.state].block = Layout.block;
}

// Moves a state to a block with room for Capacity arcs and updates Layout to match. A block that
// has a capacity word and enough room is kept; one without that word is rebuilt whatever its size.
// When a block is rebuilt, Capacity must not be below the arc count, because all existing arcs are
// copied.
void aStandardFSM::relayoutState(aStateLayout &Layout, std::uint32_t Capacity) {
  if ((Layout.flags & arcCapacityFlag) && Layout.capacity >= Capacity) return;
  const aStateLayout old = Layout;
  std::uint32_t c = Capacity;
  // The new block has exactly the parts the arc view allows, whatever the old one had.
  const std::uint32_t flags = (Layout.flags & (finalStateFlag | inputEpsilonsFlag | outputEpsilonsFlag)) | allowedStateFlags;
  // A header of one or two words would be too short for freeRegion to take back later. Room for
  // one arc raises it to 3 or 5 words.
  if (c == 0 && headerWords < 3) c = 1;
  std::uint32_t *block = allocateWords(c * wordsPerArc + headerWords - (isTransducer() ? 0 : c / 2));
  std::uint32_t *p = block;
  if (flags & stateAnnotationFlag) std::memcpy(p++, &Layout.annotation, 4);
  if (flags & stateCostFlag) std::memcpy(p++, &Layout.cost, 4);
  *p++ = c;
  Layout.flags = flags;
  Layout.block = block;
  Layout.capacity = c;
  Layout.headerCount = headerWords;
  Layout.arcAnnotations = nullptr;
  Layout.arcCosts = nullptr;
  if (flags & arcAnnotationsFlag) {
    Layout.arcAnnotations = reinterpret_cast<anFSMAnnotation *>(p);
    p += c;
  }
  if (flags & arcCostsFlag) {
    Layout.arcCosts = reinterpret_cast<anFSMCost *>(p);
    p += c;
  }
  Layout.nextStates = p;
  Layout.inputLabels = reinterpret_cast<anFSMLabel *>(p + c);
  Layout.outputLabels = isTransducer() ? Layout.inputLabels + c : Layout.inputLabels;
  const std::uint32_t n = old.count;
  if (n != 0) {
    // The old block may lack a part that the new one has. Its arcs then get the neutral value, no
    // annotation here and zero cost below.
    if (Layout.arcAnnotations) {
      if (old.arcAnnotations)
        std::memcpy(Layout.arcAnnotations, old.arcAnnotations, n * 4);
      else
        for (std::uint32_t i = 0; i < n; ++i) Layout.arcAnnotations[i] = FSMNoAnnotation;
    }
    if (Layout.arcCosts) {
      if (old.arcCosts)
        std::memcpy(Layout.arcCosts, old.arcCosts, n * 4);
      else
        for (std::uint32_t i = 0; i < n; ++i) Layout.arcCosts[i] = 0.0F;
    }
    std::memcpy(Layout.nextStates, old.nextStates, n * 4);
    std::memcpy(Layout.inputLabels, old.inputLabels, n * 2);
    if (isTransducer()) std::memcpy(Layout.outputLabels, old.outputLabels, n * 2);
  }
  // The entry is switched to the new block before the old one is released. Release must also
  // follow the copying, since freeRegion writes its link and size over the old words.
  writeBack(Layout);
  if (old.block != nullptr) {
    // Measured with the old flags and capacity, because the new block may have other parts.
    const std::uint32_t oldWords = blockWords(old.flags, old.count, old.capacity);
    if (oldWords >= 3) freeRegion(old.block, oldWords, true);
  }
}
