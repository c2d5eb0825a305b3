// The editable "basic" class and the word-sized file operations of the
// class read and write methods.
#pragma once
#include <cstdio>

#include "fsm/fsm.h"

extern const FSMClass FSMBasicClass;
extern const FSMArcIteratorClass FSMBasicArcsClass;

// One little-endian int32; a short read leaves the stream's end or error flag set.
int32_t FSMReadInt(std::FILE* file);
void FSMWriteInt(std::FILE* file, int32_t value);
