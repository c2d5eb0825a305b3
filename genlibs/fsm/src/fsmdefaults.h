// A class record whose every slot holds the library's default; a class
// starts from it and sets the methods it provides.
#pragma once
#include "fsm/fsm.h"

constexpr FSMClass FSMClassWithDefaults(const char* name, uint32_t capabilities) {
  return FSMClass{name,
                  FSMDefaultNumStates,
                  nullptr,  // every class provides start
                  FSMDefaultFinal,
                  FSMDefaultStateLabel,
                  FSMDefaultNumArcs,
                  FSMDefaultNumInputEps,
                  FSMDefaultNumOutputEps,
                  FSMDefaultArcsMethod,
                  FSMDefaultArcsOpen,
                  FSMDefaultFree,
                  FSMDefaultProps,
                  FSMDefaultSetType,
                  FSMDefaultSetStart,
                  FSMDefaultSetFinal,
                  FSMDefaultSetStateLabel,
                  FSMDefaultAddStates,
                  FSMDefaultDeleteStates,
                  FSMDefaultSetArcs,
                  FSMDefaultAddArcs,
                  FSMDefaultCopy,
                  FSMDefaultRead,
                  FSMDefaultWrite,
                  capabilities};
}
