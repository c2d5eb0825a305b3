// The file-format classes by format id. Ids whose class is not part of the
// library are not defined formats.
#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"

FSMClassTableEntry FSMClassTable[FSMClassTableSize] = {
    {nullptr, 0},        //
    {nullptr, 8},        // 1 "fsm1"
    {&FSMBasicClass, 8}, // 2 "basic"
    {nullptr, 17},       // 3 "packed"
    {nullptr, 8},        // 4 "indexed"
    {nullptr, 8},        // 5 "input indexed"
    {nullptr, 8},        // 6 "output indexed"
    {nullptr, 16},       // 7 "const"
    {nullptr, 16},       // 8 "const indexed"
    {nullptr, 16},       // 9 "const input indexed"
    {nullptr, 16},       // 10 "const output indexed"
    {nullptr, 9},        // 11 "epsilon"
    {nullptr, 9},        // 12 "input epsilon"
    {nullptr, 9},        // 13 "output epsilon"
    {nullptr, 9},        // 14 "grouped"
    {nullptr, 9},        // 15 "input grouped"
    {nullptr, 9},        // 16 "output grouped"
};
