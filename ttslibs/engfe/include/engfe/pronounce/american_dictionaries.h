#pragma once
// The three American dictionary files: the main dictionary (sorted text
// lines), its index table of the first three letters and the rhyming
// dictionary of line offsets. Each is read once per process and shared
// read-only by every American English front end.

#include <cstdint>
#include <memory>
#include <string_view>

namespace AmericanDictionaryFiles {
constexpr int indexWords = 18954;     // 16-bit words of the index table
constexpr int rhymingFirst = 33255;   // 32-bit elements of each rhyming part
constexpr int rhymingSecond = 618;
constexpr int rhymingThird = 2;
}  // namespace AmericanDictionaryFiles

// What the search reads. Each rhyming part is followed by two zero words.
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
struct aRhymingDictionaryRecord {
  std::unique_ptr<uint32_t[]> dictRym, dictRym1, dictRym2;
};

// The index table, little-endian (37128 open, 37129 short read).
std::unique_ptr<uint16_t[]> ReadDictionaryTable(const char* name);
// The three parts, little-endian, each with its two zero words (37131
// open, 37132 to 37134 short reads).
std::unique_ptr<aRhymingDictionaryRecord> ReadRhymingDictionary(const char* name);
