// Insertion sort for short lists, Shell sort with a fixed gap table for
// longer ones, then one pass that merges equal keys.
#include "arc_sort.h"

namespace {

// Sorts parallel arc arrays in place by packing an arc's two labels and next state into one 64-bit
// key, then folds runs of equal keys. SortArcs runs insertion passes over the arrays and hands
// them to merge, which relies on equal keys standing side by side. StrictlyInArcOrder compares the
// same keys without writing.
struct anArc {
  anFSMAnnotation annotation;
  anFSMCost cost;
  anFSMState nextState;
  anFSMLabel input;
  anFSMLabel output;
};

class aSorter {
public:
  aSorter(const anArcArrays &Arcs, anFSMArcOrder Order)
      : a(Arcs), ownOutput(Arcs.outputLabels != Arcs.inputLabels), byOutput(Order == outputLabelFSMArcOrder) {}

  anArc get(std::uint32_t i) const {
    return {a.annotations ? a.annotations[i] : FSMNoAnnotation, a.costs ? a.costs[i] : 0.0F, a.nextStates[i],
            a.inputLabels[i], a.outputLabels[i]};
  }
  void set(std::uint32_t i, const anArc &arc) const {
    if (a.annotations) a.annotations[i] = arc.annotation;
    if (a.costs) a.costs[i] = arc.cost;
    a.nextStates[i] = arc.nextState;
    a.inputLabels[i] = arc.input;
    if (ownOutput) a.outputLabels[i] = arc.output;
  }
  // The leading label fills the top 16 bits, the other label the next 16 and the next state the
  // low 32. In input order, labels 2 and 5 with next state 7 give 0x0002000500000007.
  std::uint64_t key(const anArc &arc) const {
    const std::uint64_t first = byOutput ? arc.output : arc.input;
    const std::uint64_t second = byOutput ? arc.input : arc.output;
    return (first << 48) | (second << 32) | arc.nextState;
  }
  std::uint64_t key(std::uint32_t i) const {
    const std::uint64_t first = byOutput ? a.outputLabels[i] : a.inputLabels[i];
    const std::uint64_t second = byOutput ? a.inputLabels[i] : a.outputLabels[i];
    return (first << 48) | (second << 32) | a.nextStates[i];
  }
  void gappedInsertion(std::uint32_t Count, std::uint32_t Gap) const {
    for (std::uint32_t i = Gap; i < Count; ++i) {
      const anArc arc = get(i);
      const std::uint64_t k = key(arc);
      std::uint32_t j = i;
      while (j >= Gap && k < key(j - Gap)) {
        set(j, get(j - Gap));
        j -= Gap;
      }
      if (j != i) set(j, arc);
    }
  }
  // Keys 3, 3, 5 fold to 3, 5 and the result is 2. The kept arc ends with the lowest cost of its
  // run and the first annotation that is not FSMNoAnnotation.
  std::uint32_t merge(std::uint32_t Count) const {
    if (Count == 0) return 0;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 1; i < Count; ++i) {
      if (key(i) == key(kept)) {
        if (a.costs && a.costs[i] < a.costs[kept]) a.costs[kept] = a.costs[i];
        if (a.annotations && a.annotations[kept] == FSMNoAnnotation) a.annotations[kept] = a.annotations[i];
        continue;
      }
      ++kept;
      if (kept != i) set(kept, get(i));
    }
    return kept + 1;
  }

private:
  anArcArrays a;
  bool ownOutput;
  bool byOutput;
};

constexpr std::uint32_t gaps[] = {1093, 364, 121, 40, 13, 4, 1};

} // namespace

std::uint32_t SortArcs(const anArcArrays &Arcs, std::uint32_t Count, anFSMArcOrder Order) {
  const aSorter sorter(Arcs, Order);
  if (Count < 18) {
    sorter.gappedInsertion(Count, 1);
  } else {
    // 18 arcs use gaps 4 and 1, 40 arcs use 13, 4 and 1. The last pass, with gap 1, is the one
    // that guarantees the order merge needs.
    for (std::uint32_t gap : gaps)
      if (gap <= Count / 3 || gap == 1) sorter.gappedInsertion(Count, gap);
  }
  return sorter.merge(Count);
}

bool StrictlyInArcOrder(const anArcArrays &Arcs, std::uint32_t Count, anFSMArcOrder Order) {
  const aSorter sorter(Arcs, Order);
  // Equal neighbours also fail, because SortArcs would merge them; zero or one arc passes.
  for (std::uint32_t i = 1; i < Count; ++i)
    if (sorter.key(i - 1) >= sorter.key(i)) return false;
  return true;
}
