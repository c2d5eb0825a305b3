// The twelve classes that keep a machine's arcs in an order fit for search
// by label: "indexed" (sorted), "epsilon" (epsilon arcs first), "grouped"
// (equal labels together), each on both sides, the input or the output
// side, and three of them over "const".
#pragma once
#include "fsm/fsm.h"

extern const FSMClass FSMIndexedClass;
extern const FSMClass FSMInputIndexedClass;
extern const FSMClass FSMOutputIndexedClass;
extern const FSMClass FSMConstIndexedClass;
extern const FSMClass FSMConstInputIndexedClass;
extern const FSMClass FSMConstOutputIndexedClass;
extern const FSMClass FSMEpsilonClass;
extern const FSMClass FSMInputEpsilonClass;
extern const FSMClass FSMOutputEpsilonClass;
extern const FSMClass FSMGroupedClass;
extern const FSMClass FSMInputGroupedClass;
extern const FSMClass FSMOutputGroupedClass;

extern const FSMArcIteratorClass FSMInputIndexedArcsClass;
extern const FSMArcIteratorClass FSMOutputIndexedArcsClass;
extern const FSMArcIteratorClass FSMUnindexedArcsClass;

// Rearranges a state's arcs in place; side 0 input labels, 1 output labels.
using FSMRearrange = void (*)(FSMArc* arcs, int32_t count, int32_t side, void* work);

// Wraps fsm (consumed) in cls; with wrapped given, every state's arcs are
// rearranged first. Null on failure (fsm released).
FSM* make_index(FSM* fsm, const FSMClass* cls, const FSMClass* wrapped, const FSMArcIteratorClass* iterators,
                FSMRearrange rearrange, FSMStatus* status);
