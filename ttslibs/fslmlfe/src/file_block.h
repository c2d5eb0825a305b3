#pragma once
// Reading a whole data file into one block with a NUL after it, as the
// front end's table readers do. Each reader has its own message numbers for
// the same five failures; they follow one another from the first.

#include <cstdint>
#include <memory>

#include "cppbase/astring.h"

struct aFileBlockMessages {
  const char* tag;         // "[unit.operation]"
  uint16_t firstNumber;    // open; then bad read, fail, short read, close
};

// Reads Size bytes of Path; the block holds Size + 1 bytes, the last a NUL.
// Failures are thrown as anException with the reader's numbers.
std::unique_ptr<char[]> ReadFileBlock(const aString& Path, uint32_t Size,
                                      const aFileBlockMessages& Messages);
