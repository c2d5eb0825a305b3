// The file-format classes by format id.
#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmconst.h"
#include "fsm/fsmindex.h"
#include "fsm/fsmpacked.h"

// Looks a class up by format id, the id being the index, so the order of the rows is the mapping
// and a new class goes at the position of its id. Row 0 holds a null class pointer, so a lookup
// must test for it before use; id 3, for example, gives FSMPackedClass with 17.
FSMClassTableEntry FSMClassTable[FSMClassTableSize] = {
    {nullptr, 0},                       //
    {&FSMFsm1Class, 8},                 // 1
    {&FSMBasicClass, 8},                // 2
    {&FSMPackedClass, 17},              // 3
    {&FSMIndexedClass, 8},              // 4
    {&FSMInputIndexedClass, 8},         // 5
    {&FSMOutputIndexedClass, 8},        // 6
    {&FSMConstClass, 16},               // 7
    {&FSMConstIndexedClass, 16},        // 8
    {&FSMConstInputIndexedClass, 16},   // 9
    {&FSMConstOutputIndexedClass, 16},  // 10
    {&FSMEpsilonClass, 9},              // 11
    {&FSMInputEpsilonClass, 9},         // 12
    {&FSMOutputEpsilonClass, 9},        // 13
    {&FSMGroupedClass, 9},              // 14
    {&FSMInputGroupedClass, 9},         // 15
    {&FSMOutputGroupedClass, 9},        // 16
};
