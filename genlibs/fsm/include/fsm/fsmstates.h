// Enumerating the states of any machine, also of lazily computed ones that
// cannot tell their number; concatenation, projection and partial copy.
#pragma once
#include "fsm/fsm.h"

struct FSMStates {
  int32_t (*next)(FSMStates* it, FSMStatus* status);  // next state, -1 at the end
  void (*close)(FSMStates* it, FSMStatus* status);
  FSM* fsm;
  int32_t bound;
  int32_t position;
  unsigned char* marks;  // machine vector of visited marks (exploring form only)
};

FSMStates* FSMStatesOpen(FSM* fsm, FSMStates* it, FSMStatus* status);
inline int32_t FSMStatesNext(FSMStates* it, FSMStatus* status) { return it->next(it, status); }
inline void FSMStatesClose(FSMStates* it, FSMStatus* status) { it->close(it, status); }

int32_t FSMNumStates(FSM* fsm, FSMStatus* status);
// Appends the states of second to first and frees second; 0 on failure.
int32_t append(FSM* first, FSM* second, FSMStatus* status);
FSM* FSMConcat(FSM* first, FSM* second, int32_t inPlace, FSMStatus* status);
// side 1 keeps the input labels, side 2 the output labels.
FSM* FSMProject(FSM* fsm, int32_t side, int32_t inPlace, FSMStatus* status);
FSM* FSMPartialCopy(FSM* fsm, const FSMClass* cls, const int32_t* states, int32_t count, FSMStatus* status);
