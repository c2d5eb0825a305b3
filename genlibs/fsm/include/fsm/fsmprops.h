// Property test, trimming and structural verification.
#pragma once
#include "fsm/fsm.h"

// Property flags as single bits, so FSMTest can take a set of them joined by OR in one 32-bit
// word; the three functions work on a whole machine and get the same status argument.
enum : uint32_t {
  FSMInputSorted = 0x1,
  FSMOutputSorted = 0x2,
  FSMCostSorted = 0x4,
  FSMTrim = 0x8,
  FSMAcyclic = 0x10,
  FSMInputEpsilonAcyclic = 0x20,
  FSMEpsilonAcyclic = 0x40,
  FSMTopSorted = 0x80,
  FSMInputEpsilonTopSorted = 0x100,
  FSMEpsilonTopSorted = 0x200,
  FSMNoInputEpsilons = 0x400,
  FSMNoInputEpsilonsToo = 0x800,
  FSMNoOutputEpsilons = 0x1000,
  FSMCostless = 0x2000,
  FSMNonNegative = 0x4000,
  FSMDeterministic = 0x8000,
};

uint32_t FSMTest(FSM* fsm, uint32_t wanted, FSMStatus* status);
FSM* FSMConnect(FSM* fsm, int32_t mode, FSMStatus* status);
void FSMVerify(FSM* fsm, const char* name, FSMStatus* status);
