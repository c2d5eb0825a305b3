/*
 * Prints the names of the set flags in table order, joined by bars, or 0 when none is set.
 */
#include "common/frontend/flag_names.h"

#include <iostream>

void printFlagNames(std::ostream& stream, uint32_t flags, const aFlagMaskName* table) {
  if (flags == 0) {
    stream << '0';
    return;
  }
  uint32_t remaining = flags;
  for (const aFlagMaskName* entry = table; entry->name != nullptr && entry->name[0] != '\0'; ++entry) {
    if ((entry->mask & remaining) == 0) continue;
    stream << entry->name;
    // Clearing the bits keeps a later entry with an overlapping mask from naming them again.
    remaining &= ~entry->mask;
    if (remaining == 0) return;
    stream << '|';
  }
}

void printFlagNames(uint32_t flags, const aFlagMaskName* table) { printFlagNames(std::cerr, flags, table); }
