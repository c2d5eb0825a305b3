// The two holders in which arcs travel between machines and algorithms, as
// parallel arrays: a growable work space its user fills, and a read-only
// access object a machine fills with a view of one state's arcs (its own
// storage, or a sorted copy in room the access object keeps).
#pragma once

#include <cstdint>
#include <memory>

#include "ovfsl/fsm.h"

class anArcsWorkSpace {
public:
  anArcsWorkSpace(anFSMArcView ArcView, std::uint32_t InitialCapacity);
  anArcsWorkSpace(const anArcsWorkSpace &) = delete;
  anArcsWorkSpace &operator=(const anArcsWorkSpace &) = delete;
  ~anArcsWorkSpace() = default;

  // Room for Capacity arcs (13106 above 16777215, 13107 for 0); the capacity in force.
  std::uint32_t reserve(std::uint32_t Capacity);
  void grow(std::uint32_t Required);
  // Index of a new arc at the end; the caller fills its entries.
  std::uint32_t newArc() {
    if (count >= capacityField) grow(count + 1);
    return count++;
  }
  // Stores one arc: annotation and cost 0 where kept, Label on both sides.
  void setArc(std::uint32_t Index, anFSMAnnotation Annotation, anFSMState NextState, anFSMLabel Label);
  void destroy();

  bool hasOwnOutputLabels() const { return outputLabels != inputLabels; }
  anFSMArcView arcView() const { return arcViewField; }
  std::uint32_t capacity() const { return capacityField; }
  std::uint32_t initialCapacity() const { return initialCapacityField; }
  // Words of the block for Capacity arcs of this view.
  std::uint32_t blockWords(std::uint32_t Capacity) const;

  anFSMAnnotation *annotations = nullptr;
  anFSMCost *costs = nullptr;
  anFSMState *nextStates = nullptr;
  anFSMLabel *inputLabels = nullptr;
  anFSMLabel *outputLabels = nullptr;
  std::uint32_t count = 0;

private:
  std::unique_ptr<std::uint32_t[]> block;
  anFSMArcView arcViewField;
  std::uint32_t capacityField = 0;
  std::uint32_t initialCapacityField;
};

class anFSMArcsAccess {
public:
  anFSMArcsAccess() = default;
  anFSMArcsAccess(const anFSMArcsAccess &) = delete;
  anFSMArcsAccess &operator=(const anFSMArcsAccess &) = delete;
  ~anFSMArcsAccess() { release(); }

  anFSMAnnotation annotation(std::uint32_t Index) const {
    return annotations ? annotations[Index] : FSMNoAnnotation;
  }
  anFSMCost cost(std::uint32_t Index) const { return costs ? costs[Index] : 0.0F; }
  anFSMState nextState(std::uint32_t Index) const { return nextStates[Index]; }
  anFSMLabel inputLabel(std::uint32_t Index) const { return inputLabels[Index]; }
  anFSMLabel outputLabel(std::uint32_t Index) const { return outputLabels[Index]; }
  // Gives a sorted copy back to the machine that made it.
  void release() {
    if (!holding) return;
    if (ownsCopy && machine != nullptr) machine->releaseArcs(*this);
    holding = false;
  }
  // Room for a sorted copy of Words words, kept from one copy to the next so
  // that a walk over many states does not allocate one per state.
  std::uint32_t *copyRoom(std::uint32_t Words) {
    if (Words > copyCapacity) {
      copyBlock.reset(new std::uint32_t[Words]);
      copyCapacity = Words;
    }
    return copyBlock.get();
  }

  std::uint32_t count = 0;
  anFSMArcOrder arcOrder = noFSMArcOrder;
  anFSMArcView arcView = DefaultFSMArcView();
  std::uint32_t changeId = 0;
  anFSM *machine = nullptr;
  bool holding = false;
  bool ownsCopy = false;
  anFSMState state = FSMNoState;
  const anFSMAnnotation *annotations = nullptr;
  const anFSMCost *costs = nullptr;
  const anFSMState *nextStates = nullptr;
  const anFSMLabel *inputLabels = nullptr;
  const anFSMLabel *outputLabels = nullptr;

private:
  std::unique_ptr<std::uint32_t[]> copyBlock;
  std::uint32_t copyCapacity = 0;
};
