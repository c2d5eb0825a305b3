#pragma once
// The three American dictionary files: the main dictionary (sorted text
// lines), its index table of the first three letters and the rhyming
// dictionary of line offsets. Each is read once per process and shared
// read-only by every American English front end.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engfe/module/read_only_mapping.h"

namespace AmericanDictionaryFiles {
constexpr int indexWords = 18954;     // 16-bit words of the index table
constexpr int rhymingFirst = 33255;   // 32-bit elements of each rhyming part
constexpr int rhymingSecond = 618;
constexpr int rhymingThird = 2;
}  // namespace AmericanDictionaryFiles

// What the search reads. Each rhyming part ends in two zero words and the
// word after it reads zero, so every walk from inside a part stops in it.
struct anAmericanDictionaries {
  const char* dictName = "";  // the main dictionary's file name, for messages
  const char* dict = nullptr;
  const char* dictEnd = nullptr;
  int32_t dictSize = 0;
  const uint16_t* tindex = nullptr;
  const uint32_t* dictRym = nullptr;   // first part
  const uint32_t* dictRym2 = nullptr;  // second part
  const uint32_t* dictRym1 = nullptr;  // third part
};

// A view over a dictionary text and tables that the caller keeps.
inline anAmericanDictionaries AmericanDictionariesOver(std::string_view text, const uint16_t* tindex,
                                                       const uint32_t* first, const uint32_t* second,
                                                       const uint32_t* third) {
  anAmericanDictionaries d;
  d.dict = text.data();
  d.dictEnd = text.data() + text.size();
  d.dictSize = static_cast<int32_t>(text.size());
  d.tindex = tindex;
  d.dictRym = first;
  d.dictRym2 = second;
  d.dictRym1 = third;
  return d;
}

// The recorded objects of the shared-resource registry.
struct aMainDictionaryRecord {
  char* dict = nullptr;
  char* dictEnd = nullptr;
  int32_t dictSize = -1;
};
// A table is used in place in its mapped file where the machine is
// little-endian and the file long enough (and, for the rhyming parts,
// closed as the search needs); else it is read into a copy.
struct aDictionaryTableRecord {
  aReadOnlyMapping mapping;
  std::unique_ptr<uint16_t[]> copy;
  const uint16_t* words = nullptr;
};
struct aRhymingDictionaryRecord {
  aReadOnlyMapping mapping;
  std::unique_ptr<uint32_t[]> firstCopy, secondCopy;
  uint32_t third[AmericanDictionaryFiles::rhymingThird + 2] = {};
  const uint32_t* dictRym = nullptr;
  const uint32_t* dictRym2 = nullptr;
};

// The index table, little-endian (37128 open, 37129 short read).
std::unique_ptr<aDictionaryTableRecord> ReadDictionaryTable(const char* name);
// The three parts, little-endian, each with its closing zero words (37131
// open, 37132 to 37134 short reads).
std::unique_ptr<aRhymingDictionaryRecord> ReadRhymingDictionary(const char* name);
