// Arc work spaces: one block holding all arrays, grown by +100 or x10.
#include "ovfsl/arcs.h"

#include <cstring>

#include "cppbase/images.h"
#include "fsm_failures.h"

// Keeps the arc arrays of a work space in one allocation of 32-bit words, with pointers into it
// for each component the view contains. Both reserve and grow end in the same reallocation, which
// copies the first count arcs and moves every array, so pointers taken earlier become stale.
// Without an output component, outputLabels points at the input labels, and setArc tests for that.
anArcsWorkSpace::anArcsWorkSpace(anFSMArcView ArcView, std::uint32_t InitialCapacity)
    : arcViewField(ArcView), initialCapacityField(InitialCapacity) {}

// Two words an arc cover the next state and a pair of 16-bit labels. Without output labels half a
// word an arc is saved, rounded so that an odd capacity still fits: capacity 5 needs 5 + 3 = 8
// words, and 10 - 2 gives 8.
std::uint32_t anArcsWorkSpace::blockWords(std::uint32_t Capacity) const {
  const std::uint64_t perArc = 2 + (arcViewField.contains(annotationFSMArcComponent) ? 1 : 0) +
                               (arcViewField.contains(costFSMArcComponent) ? 1 : 0);
  std::uint64_t words = perArc * Capacity;
  if (!arcViewField.contains(outputLabelFSMArcComponent)) words -= Capacity / 2;
  return static_cast<std::uint32_t>(words);
}

std::uint32_t anArcsWorkSpace::reserve(std::uint32_t Capacity) {
  if (Capacity > FSMMaximumCount)
    RaiseFSMError("fslarcws", capacityError, 13106, "[reserve] Capacity is %(1), but must be less than %(2).",
                  UnsignedImage(Capacity), UnsignedImage(FSMMaximumCount));
  if (Capacity == 0)
    RaiseFSMError("fslarcws", zeroError, 13107, "[reserve] Capacity is %(1), but must be positive.", "0");
  if (initialCapacityField == 0) initialCapacityField = Capacity;
  if (Capacity <= capacityField) return capacityField;
  // The old block stays in place until the copies are done, so a failed allocation leaves the
  // stored arcs intact.
  std::unique_ptr<std::uint32_t[]> added(new std::uint32_t[blockWords(Capacity)]);
  std::uint32_t *p = added.get();
  anFSMAnnotation *newAnnotations = nullptr;
  anFSMCost *newCosts = nullptr;
  if (arcViewField.contains(annotationFSMArcComponent)) {
    newAnnotations = reinterpret_cast<anFSMAnnotation *>(p);
    p += Capacity;
  }
  if (arcViewField.contains(costFSMArcComponent)) {
    newCosts = reinterpret_cast<anFSMCost *>(p);
    p += Capacity;
  }
  auto *newNext = p;
  // The 16-bit labels come last, so the 32-bit arrays before them start on whole words.
  auto *newInput = reinterpret_cast<anFSMLabel *>(p + Capacity);
  auto *newOutput = arcViewField.contains(outputLabelFSMArcComponent) ? newInput + Capacity : newInput;
  if (count != 0) {
    if (newAnnotations) std::memcpy(newAnnotations, annotations, count * sizeof(anFSMAnnotation));
    if (newCosts) std::memcpy(newCosts, costs, count * sizeof(anFSMCost));
    std::memcpy(newNext, nextStates, count * sizeof(anFSMState));
    std::memcpy(newInput, inputLabels, count * sizeof(anFSMLabel));
    if (newOutput != newInput) std::memcpy(newOutput, outputLabels, count * sizeof(anFSMLabel));
  }
  block = std::move(added);
  annotations = newAnnotations;
  costs = newCosts;
  nextStates = newNext;
  inputLabels = newInput;
  outputLabels = newOutput;
  capacityField = Capacity;
  return Capacity;
}

// With no initial capacity the sizes run 100, 1000, 10000; with an initial capacity of 50 they run
// 50, 150, 250. Required overrides a smaller step, and a step beyond FSMMaximumCount is cut back
// to it if Required still fits.
void anArcsWorkSpace::grow(std::uint32_t Required) {
  std::uint64_t next;
  if (capacityField == 0)
    next = initialCapacityField > 0 ? initialCapacityField : 100;
  else
    next = initialCapacityField > 0 ? std::uint64_t(capacityField) + 100 : std::uint64_t(capacityField) * 10;
  if (next < Required) next = Required;
  if (next > FSMMaximumCount && Required <= FSMMaximumCount) next = FSMMaximumCount;
  // A zero here selects growth by ten, but reserve replaces zero with the capacity it is given, so
  // the old value is put back afterwards.
  const std::uint32_t initial = initialCapacityField;
  reserve(static_cast<std::uint32_t>(next > 0xFFFFFFFFu ? 0xFFFFFFFFu : next));
  initialCapacityField = initial;
}

// Neither checks Index against the capacity nor changes count. A caller wanting another cost or
// output label writes it afterwards, as FSMBestPath does.
void anArcsWorkSpace::setArc(std::uint32_t Index, anFSMAnnotation Annotation, anFSMState NextState,
                             anFSMLabel Label) {
  if (annotations) annotations[Index] = Annotation;
  if (costs) costs[Index] = 0.0F;
  nextStates[Index] = NextState;
  inputLabels[Index] = Label;
  if (outputLabels != inputLabels) outputLabels[Index] = Label;
}

void anArcsWorkSpace::destroy() {
  block.reset();
  annotations = nullptr;
  costs = nullptr;
  nextStates = nullptr;
  inputLabels = outputLabels = nullptr;
  count = 0;
  capacityField = 0;
}
