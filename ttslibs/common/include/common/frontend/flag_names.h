#pragma once
// Printing a flag word by the names of its bits, for the front ends' traces
// and structure dumps.

#include <cstdint>
#include <iosfwd>

// One named mask; a table ends with an entry whose name is empty.
struct aFlagMaskName {
  uint32_t mask;
  const char* name;
};

// "0" for no flags; else the names of the table entries that share bits
// with what remains, in table order, "|" between them. Bits no entry names
// are not printed, so the output may end in "|".
void printFlagNames(std::ostream& stream, uint32_t flags, const aFlagMaskName* table);
// The same to the standard error stream.
void printFlagNames(uint32_t flags, const aFlagMaskName* table);
