// Numbered messages kept as one table per reader: number, severity and text
// together, looked up by number when the message is issued.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "cppbase/message.h"

struct aMessageTableEntry {
  uint16_t number;
  aMessageSeverity severity;
  const char* text;
};

// The message `number` of a table ordered by number. Every caller names a
// number of its table; an unknown one is a bug and still gets a message
// that says which number it was.
// The entry of `number` in a table ordered by number, or null.
template <std::size_t N>
const aMessageTableEntry* FindTableEntry(const aMessageTableEntry (&table)[N], uint16_t number) {
  const auto* entry = std::lower_bound(
      std::begin(table), std::end(table), number,
      [](const aMessageTableEntry& e, uint16_t n) { return e.number < n; });
  return entry == std::end(table) || entry->number != number ? nullptr : entry;
}

// What a caller that names a number missing from its table gets.
inline aMessage UndefinedTableMessage(uint16_t number, const char* sourceFile,
                                      uint32_t sourceLine) {
  return aMessage(number, fatalErrorSeverity, "Message %(1) is not defined.",
                  SourceFileBaseName(sourceFile), sourceLine, std::to_string(number));
}

template <std::size_t N>
aMessage TableMessage(const aMessageTableEntry (&table)[N], uint16_t number, std::string insert1,
                      std::string insert2, std::string insert3, std::string insert4,
                      const char* sourceFile, uint32_t sourceLine) {
  const aMessageTableEntry* entry = FindTableEntry(table, number);
  if (entry == nullptr) return UndefinedTableMessage(number, sourceFile, sourceLine);
  return aMessage(number, entry->severity, entry->text, SourceFileBaseName(sourceFile), sourceLine,
                  std::move(insert1), std::move(insert2), std::move(insert3), std::move(insert4));
}
