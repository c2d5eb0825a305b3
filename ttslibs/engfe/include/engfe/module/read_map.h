// Whole files as one block, for the front end's large read-only data files:
// read into the heap, so that nothing done to the file on disk afterwards
// reaches the block.
#pragma once

#include <cstdint>

#include "cppbase/astring.h"

namespace read_map {
// Address and Size start as null and -1; then the whole file becomes a new
// block, writable without changing the file. Every failure throws: 38001 empty path, 38002 no file status,
// 38003 open failed, 38004 no block (files of 2 GiB or more included),
// 38005 short read.
bool MapFile(const aString &PathName, char *&Address, int32_t &Size);
// Frees a block of MapFile when Size is 0 or more; Address keeps its value.
bool UnmapFile(char *Address, int32_t Size);
} // namespace read_map
