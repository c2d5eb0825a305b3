#pragma once
// The British lexicon: one trie file read whole into memory, searched in
// place. Numbers in the file are big-endian; offsets count bytes from its
// start. Children lie before their parents and the initial node last.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "cppbase/astring.h"

struct aTrieFileInformation {
  aTrieFileInformation() = default;
  aTrieFileInformation(const aTrieFileInformation&) = delete;
  aTrieFileInformation& operator=(const aTrieFileInformation&) = delete;
  ~aTrieFileInformation();

  aString path;
  char* image = nullptr;
  int32_t size = -1;
  // Offsets in the image.
  uint32_t partsOfSpeechTable = 16;
  uint32_t characterTable = 0;
  uint32_t initialNode = 0;
  uint32_t maximumValidOffset = 0;
};

// Reads and checks a trie file: the image, its magic and trailer and the
// two offsets (37142 to 37147, Fatal Error).
std::unique_ptr<aTrieFileInformation> ReadTrieFile(const aString& path);
// The same checks on an image already read; the record takes the block
// (freed as read_map frees it).
std::unique_ptr<aTrieFileInformation> CheckTrieImage(const aString& path, char* image, int32_t size);

// One search of a trie image. Every read is checked against the image: a
// damaged node ends the search as "not found" and is remembered.
class aTrieSearch {
 public:
  // With a trace stream, every node of the walk and every segment of the
  // entry taken is written to it.
  explicit aTrieSearch(const aTrieFileInformation& trie, std::ostream* trace = nullptr)
      : trieField(trie), traceField(trace) {}

  // The pronunciation of the spelling's entry in result (emptied first;
  // empty when not found); partOfSpeech 0 takes any, variant 0 any entry.
  // True when the entry taken satisfies both.
  bool search(std::string_view spelling, int partOfSpeech, int variant, std::string& result, uint32_t& longestMatch);
  // Whether the prefix (kind K) of the entry at that offset lists the tag.
  bool listsPartOfSpeech(uint32_t entry, unsigned kind, int partOfSpeech);

  bool damaged() const { return damagedField; }
  uint32_t damageOffset() const { return damageOffsetField; }
  // Why the last search failed: 1 end of input without entries, 2 node
  // without characters, 3 path mismatch, 4 input after a path leaf, 5
  // character not found, 6 damaged; 0 found.
  int failure() const { return failureField; }
  bool satisfiesVariant() const { return variantField; }
  bool satisfiesPartOfSpeech() const { return partOfSpeechField; }

 private:
  uint8_t byte(uint32_t at, uint32_t limit);
  uint8_t byte(uint32_t at) { return byte(at, imageSize()); }
  uint32_t number(uint32_t at, unsigned width, uint32_t limit);
  uint32_t imageSize() const { return static_cast<uint32_t>(trieField.size); }
  void damage(uint32_t at);
  // The offset just past the entry's prefix, and past the whole entry.
  uint32_t skipPrefix(uint32_t entry, unsigned kind);
  uint32_t skipEntry(uint32_t entry, unsigned kind);
  void appendSegments(uint32_t at, std::string& result);
  bool fail(int why, std::string& result);

  const aTrieFileInformation& trieField;
  std::ostream* traceField;
  bool damagedField = false;
  uint32_t damageOffsetField = 0;
  int failureField = 0;
  bool variantField = false;
  bool partOfSpeechField = false;
};

// The plural ending for a British pronunciation: a final "X" goes first;
// "s" after a voiceless stop or "f", "iz" after a sibilant, "E" turns to
// "iz", else "z".
void AppendPluralSuffix(std::string& pronunciation);

// Spelling variations of tryVariation: {letter, flags, variation, successor}.
struct aVariationEntry {
  char letter;
  uint8_t flags;
  uint8_t variation;
  uint8_t successor;
};
extern const aVariationEntry theVariationTable[99];
extern const char* const theVariationStrings[29];
