// Sorting parallel arc arrays in place by input or output label order, then
// merging arcs of equal key into the first of their run.
#pragma once

#include <cstdint>

#include "ovfsl/fsm.h"

struct anArcArrays {
  anFSMAnnotation *annotations; // may be null
  anFSMCost *costs;             // may be null
  anFSMState *nextStates;
  anFSMLabel *inputLabels;
  anFSMLabel *outputLabels; // the input labels in an acceptor
};

// Sorts Count arcs in Order (not noFSMArcOrder) and merges duplicates;
// returns the number of distinct arcs.
std::uint32_t SortArcs(const anArcArrays &Arcs, std::uint32_t Count, anFSMArcOrder Order);

// Whether Count arcs already stand in Order with no two of equal key: sorting
// them would change nothing.
bool StrictlyInArcOrder(const anArcArrays &Arcs, std::uint32_t Count, anFSMArcOrder Order);
