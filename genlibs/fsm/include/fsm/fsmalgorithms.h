// The algorithms over machines: composition, best path, epsilon removal,
// compaction, determinization, minimization, pruning, language models.
#pragma once
#include "fsm/fsm.h"

// mode 0: the trimmed result as a new "basic" machine; 1: the same, and both
// operands freed; 2: the lazy composition itself (operands must outlive it).
FSM* FSMCompose(FSM* first, FSM* second, int32_t mode, FSMStatus* status);
FSM* FSMBestPath(FSM* fsm, FSMStatus* status);
// mode 1 consumes the input; mode 2 leaves the result untrimmed.
FSM* FSMRmEpsilon(FSM* fsm, int32_t mode, FSMStatus* status);
FSM* FSMCompact(FSM* fsm, int32_t mode, FSMStatus* status);
FSM* determinize(FSM* fsm, FSMStatus* status);
FSM* fsmminimize(FSM* fsm, FSMStatus* status);
FSM* fsmacycmin(FSM* fsm, FSMStatus* status);
FSM* fsmencode(FSM* fsm, uint32_t properties, FSMArc** table, int32_t* count, FSMStatus* status);
FSM* FSMDeterminize(FSM* fsm, int32_t mode, FSMStatus* status);
FSM* FSMMinimize(FSM* fsm, int32_t mode, FSMStatus* status);
FSM* FSMPrune(FSM* fsm, float threshold, FSMStatus* status);
FSM* FSMZeroCosts(FSM* fsm, FSMStatus* status);
int32_t FSMHasLabel(FSM* fsm, int32_t label, int32_t inputSide, FSMStatus* status);

// Sorts a machine's arcs by input, output, next state and merges arcs equal
// in those, keeping the least cost and dropping infinite ones; in place.
void FSMMergeDuplicateArcs(FSM* fsm, FSMStatus* status);

// The older front end's language models.
struct FSMLanguageModelGroup {
  FSM** models;
  int32_t modelCount;
  FSM* groupMachine;
};
struct FSMLanguageModelSet {
  FSMLanguageModelGroup* groups = nullptr;
  int32_t groupCount = 0;
  FSM* first = nullptr;
  FSM* second = nullptr;
  FSM* third = nullptr;
  int32_t markerLabel = 0;
  int32_t on = 0;
};
FSM* ApplyLanguageModels(FSM* lattice, const FSMLanguageModelSet* models, FSMStatus* status);
