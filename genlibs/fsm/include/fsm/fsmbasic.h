// The editable "basic" class and the word-sized file operations of the
// class read and write methods.
#pragma once
#include <cstdio>

#include "fsm/fsm.h"

extern const FSMClass FSMBasicClass;
extern const FSMArcIteratorClass FSMBasicArcsClass;

// Hands a basic machine one block of the library's block cache (taken by
// composition, given back when the machine is freed) holding the arcs of all its states:
// state i's end before block[ends[i]] and begin where state i - 1's end (state
// 0's at the block's start). The machine frees the block; a state edited
// later copies its arcs out.
void FSMBasicTakeArcBlock(FSM* fsm, FSMArc* block, const int64_t* ends);

// One little-endian int32; a short read leaves the stream's end or error flag set.
int32_t FSMReadInt(std::FILE* file);
void FSMWriteInt(std::FILE* file, int32_t value);
