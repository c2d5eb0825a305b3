#pragma once
// The speak.m table: letter names for spelling, letter-to-sound rules and
// whole-word pronunciations, keyed by sorted NUL-terminated strings. The
// file is little-endian: a 16-bit entry count, that many (key offset, value
// offset) pairs of 32 bits, a 16-bit string-table size and the string table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t speakMMaximumEntries = 1200;
constexpr uint32_t speakMMaximumStringTableSize = 12000;
// A rule key ("%" and the text it consumes) and a rule value.
constexpr uint32_t speakMMaximumRuleKeyLength = 31;
constexpr uint32_t speakMMaximumValueLength = 32;

struct aSpeakMTableEntry {
  uint32_t keyOffset;
  uint32_t valueOffset;
};

// The object shared by every front end of the process.
struct aSpeakMFileInformation {
  uint32_t dgTableEntryCount = 0;
  std::vector<aSpeakMTableEntry> dgTable;
  uint32_t dgStringTableSize = 0;
  std::vector<char> dgStringTable;

  const char* key(uint32_t entry) const { return &dgStringTable[dgTable[entry].keyOffset]; }
  const char* value(uint32_t entry) const { return &dgStringTable[dgTable[entry].valueOffset]; }
  // The value recorded for key, or null.
  const char* find(std::string_view key) const;
};

// Decodes and checks a whole file's bytes: 37136 and 37139 for counts above
// the limits, 37137/37138/37140/37141 for bytes that end too soon, 37155
// (dataError) for offsets outside the string table, unterminated strings,
// keys out of order and rule keys or values that are too long.
aSpeakMFileInformation DecodeSpeakMFile(const std::string& bytes, const std::string& fileName);

// Reads and decodes the file (37135 when it cannot be opened).
aSpeakMFileInformation ReadSpeakMFile(const std::string& fileName);

// A string table that holds each NUL-terminated string once: a string
// equal to another, or its tail, points into it. Offsets follow the order
// of the strings given.
struct aPackedSpeakMStrings {
  std::string table;
  std::vector<uint32_t> offsets;
};
aPackedSpeakMStrings PackSpeakMStrings(const std::vector<std::string_view>& strings);

// The file bytes of a table: entries in the order given (callers give them
// sorted), keys and values in a packed string table.
std::string EncodeSpeakMFile(const std::vector<std::pair<std::string, std::string>>& entries);
