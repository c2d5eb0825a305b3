// Read-mostly storage classes: "const" (all states in one table, all arcs in
// another), "proto const indexed" (the same with same-length arc rewrites)
// and the older per-state "fsm1".
#pragma once
#include "fsm/fsm.h"

extern const FSMClass FSMConstClass;
extern const FSMClass FSMProtoConstIndexedClass;
extern const FSMClass FSMFsm1Class;
extern const FSMArcIteratorClass FSMConstArcsClass;

// The property method of the classes that keep a property word and mask:
// computed once by FSMTest, -1 while that runs.
uint32_t FSMStoredProps(FSM* fsm, int32_t& word, int32_t& mask, uint32_t* known, FSMStatus* status);
