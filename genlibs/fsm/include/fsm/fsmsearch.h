// Depth-first search over a machine with a visitor, topological order and
// arc sorting.
#pragma once
#include "fsm/fsm.h"

enum : int32_t {
  FSMVisitBlack = 0,   // the arc leads to a finished state
  FSMVisitGrey = 1,    // the arc leads to a state on the current path (back arc)
  FSMVisitWhite = 2,   // a new state is reached; answer 2 to leave it unexpanded
  FSMVisitFinish = 3,  // the state entered by the arc is finished
};

// Returns 0 to stop the whole search.
using FSMVisitor = int32_t (*)(int32_t event, int32_t source, const FSMArc* arc, void* data, FSMStatus* status);

// Returns the state bound (the number of states, or the highest state met + 1);
// 0 when there is no start state or the search could not run.
int32_t FSMDepthFirstSearch(FSM* fsm, FSMVisitor visitor, void* data, FSMStatus* status);

using FSMArcFilter = bool (*)(const FSMArc& arc);
bool FSMEveryArc(const FSMArc& arc);
bool FSMInputEpsilonArc(const FSMArc& arc);
bool FSMEpsilonArc(const FSMArc& arc);

// 1 when the arcs passing the filter form no cycle. order (optional, a
// machine vector the caller frees) gives each state its position.
int32_t fsmtoporder(FSM* fsm, FSMArcFilter filter, int32_t** order, int32_t* count, FSMStatus* status);

using FSMArcComparison = int (*)(const void* a, const void* b);
int FSMCompareInputFirst(const void* a, const void* b);
int FSMCompareOutputFirst(const void* a, const void* b);
FSM* FSMArcSort(FSM* fsm, FSMArcComparison comparison, int32_t inPlace, FSMStatus* status);
