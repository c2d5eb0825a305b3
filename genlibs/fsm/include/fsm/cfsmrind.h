// Row-indexed machines: large read-only machines whose arcs are stored as a
// bit-packed row-indexed matrix and unpacked per state on demand, shared by
// every channel thread through an arc-list cache or a per-thread array.
#pragma once
#include "cppbase/astring.h"
#include "fsm/cfsmarclists.h"
#include "fsm/fsm.h"

extern const FSMClass FSMRiFsmClass;
extern const FSMArcIteratorClass FSMRiFsmArcsClass;

enum : uint32_t {
  RiFsmStoresEpsilons = 1u << 0,
  RiFsmNoInputEpsilons = 1u << 1,
  RiFsmNoOutputEpsilons = 1u << 2,
  RiFsmLabelPairs = 1u << 3,
  RiFsmRho = 1u << 4,
};

// Loads a row-indexed file (recognised by its signature) or any text-headed
// machine file; isRowIndexed tells which.
FSM* FSMSuperLoad(const aString& path, unsigned char useCache, uint32_t trace, unsigned char* isRowIndexed,
                  FSMStatus* status);
bool FSMIsRiFsm(const FSM* fsm);
FSM* RiFSMLoadFile(const aString& path, FSMStatus* status);
// The per-thread arc list array of a row-indexed machine, or null (a cached
// machine or another class).
aPerThreadArcListArray* RiFSMPerThreadArcListArray(FSM* fsm);
