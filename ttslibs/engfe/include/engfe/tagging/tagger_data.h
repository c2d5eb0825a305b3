// The tagger's read-only data, one object per process: the two lexicon
// files, the n-gram tables and the word tables. The readers build an object
// from its file; the tagger's loaders record it for every channel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cppbase/astring.h"
#include "engfe/module/read_only_mapping.h"
#include "engfe/tagging/string_hash_table.h"

class aMessageList;

// Entries of 20 per block of the hash-code and key indexes.
constexpr uint32_t TaggerIndexBlock = 20;

// A 16-bit number in the machine's order (as the kit writes it), read in
// place at any byte address.
struct anUnalignedWord16 {
  uint8_t bytes[2];
  operator uint32_t() const {
    uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};

// The compacted lexicon: ascending hash codes as 16-bit differences, each
// with a byte choosing one of 256 entry texts. Both are read in place in
// the mapped file.
struct aCompactedDisambiguation {
  aReadOnlyMapping file;
  std::span<const anUnalignedWord16> deltaCodes;
  std::span<const uint8_t> partCodes;
  std::vector<std::string> partsOfSpeech;  // 256 entry texts
  std::vector<const char *> partsOfSpeechTexts;
  // N / 20 + 2 block starts: in place in a file as the kit wrote it (its
  // index after the file's end), else built into builtHashCodesIndex.
  std::span<const uint32_t> hashCodesIndex;
  std::vector<uint32_t> builtHashCodesIndex;
};

// The header of the block index a compacted lexicon carries after its end.
constexpr const char *HashCodesBlockIndexHeader = "Hash Codes Block Index";

// The uncompacted lexicon: the file's text with every line end and dropped
// line overwritten by NULs, and the offsets of the valid lines ("word",
// tab, values). Read from the text file, or mapped from its image.
struct anUncompactedDisambiguation {
  const char *entry(uint32_t Index) const { return text + offsets[Index]; }

  const char *text = nullptr;
  uint32_t textSize = 0;            // the last byte is a NUL
  const uint32_t *offsets = nullptr;
  uint32_t count = 0;
  std::unique_ptr<char[]> builtText;
  std::vector<uint32_t> builtOffsets;
  aReadOnlyMapping image;
};

// Trigram keys ((t1 x 80 + t2) x 80 + t3) as byte differences with a value
// each; dense bigram and unigram arrays.
// The two trigram arrays are read in place from the mapped file.
struct aCompactedNGramTables {
  aReadOnlyMapping file;
  std::span<const uint8_t> deltas;
  std::span<const uint8_t> values;
  std::vector<uint8_t> biArray;      // 6400
  std::vector<uint16_t> uniArray;    // 80
  // D / 20 + 2 block starts: in place in a file as the kit wrote it (its
  // index after the table's end), else built into builtTrigramIndex.
  std::span<const uint32_t> trigramIndex;
  std::vector<uint32_t> builtTrigramIndex;
};

// The header of the block index an n-gram file carries after its end.
constexpr const char *NGramBlockIndexHeader = "Trigram Block Index";

// The endings table: open-addressed slots of two text offsets (the ending's
// plus one, 0 for an empty slot; its values') over a text of NUL-ended
// endings and values. Read from the text file, or mapped from its image.
struct anEndingsTable {
  // The values text of Ending, or null.
  const char *find(const char *Ending) const;

  const uint32_t *slots = nullptr;  // 2 x slotCount
  uint32_t slotCount = 0;
  const char *text = nullptr;
  uint32_t textSize = 0;            // the last byte is a NUL
  std::vector<uint32_t> builtSlots;
  std::unique_ptr<char[]> builtText;
  aReadOnlyMapping image;
};

struct aHyphenatedWordsTables {
  aHyphenatedWordsTables() = default;
  ~aHyphenatedWordsTables();
  aHyphenatedWordsTables(const aHyphenatedWordsTables &) = delete;
  aHyphenatedWordsTables &operator=(const aHyphenatedWordsTables &) = delete;
  Hashtable *firstPieceOfHyphenatedNouns = nullptr;
  Hashtable *firstPieceOfHyphenatedAdjectives = nullptr;
  Hashtable *lastPieceOfHyphenatedNouns = nullptr;
  Hashtable *lastPieceOfHyphenatedAdjectives = nullptr;
};

// Readers: each failure throws its numbered exception; the text readers add
// their warnings about single lines to Messages.
std::unique_ptr<aCompactedDisambiguation> ReadCompactedDisambiguationFile(const aString &Path);
std::unique_ptr<anUncompactedDisambiguation> ReadUncompactedDisambiguationFile(const aString &Path,
                                                                               aMessageList &Messages);
std::unique_ptr<aCompactedNGramTables> ReadCompactedNGramFile(const aString &Path);
std::unique_ptr<anEndingsTable> ReadEndingsFile(const aString &Path, aMessageList &Messages);
// The same of a text's bytes already read (Path names it in the messages):
// the kit stamps and reads one reading of the text.
std::unique_ptr<anUncompactedDisambiguation> ReadUncompactedDisambiguationText(const std::string &Bytes,
                                                                               const aString &Path,
                                                                               aMessageList &Messages);
std::unique_ptr<anEndingsTable> ReadEndingsText(const std::string &Bytes, const aString &Path, aMessageList &Messages);

// The tables built from compiled-in lists.
Hashtable_with_values *MakeHashedTagsTable();
std::unique_ptr<aHyphenatedWordsTables> MakeHyphenatedWordsTables();
Hashtable *MakeUnlikelyProperNounsTable();

// The sum of 8 bytes, added in pairs within one word.
inline uint32_t ByteSum(const uint8_t *Bytes) {
  uint64_t word;
  std::memcpy(&word, Bytes, sizeof word);
  const uint64_t pairs = (word & 0x00FF00FF00FF00FFu) + ((word >> 8) & 0x00FF00FF00FF00FFu);
  return static_cast<uint32_t>((pairs * 0x0001000100010001u) >> 48);
}

// Slot k of a block index over the running sums of Deltas: the sum of the
// deltas before entry 20k while 20k < N; every later slot LastSlot (the
// sum of all deltas plus Extra).
template <typename aDelta> std::vector<uint32_t> MakeBlockIndex(std::span<const aDelta> Deltas, uint32_t Extra) {
  const size_t n = Deltas.size();
  std::vector<uint32_t> index(n / TaggerIndexBlock + 2);
  uint32_t sum = 0;
  size_t slot = 0;
  size_t block = 0;
  if constexpr (sizeof(aDelta) == 1) {
    static_assert(TaggerIndexBlock == 20);
    // Whole blocks straight through: two words of 8 and four bytes.
    for (const uint8_t *at = Deltas.data(); block + TaggerIndexBlock <= n; block += TaggerIndexBlock, at += TaggerIndexBlock) {
      index[slot++] = sum;
      sum += ByteSum(at) + ByteSum(at + 8) + at[16] + at[17] + at[18] + at[19];
    }
  }
  for (; block < n; block += TaggerIndexBlock) {
    index[slot++] = sum;
    const size_t end = std::min(n, block + TaggerIndexBlock);
    for (size_t j = block; j < end; ++j) sum += Deltas[j];
  }
  for (; slot < index.size(); ++slot) index[slot] = sum + Extra;
  return index;
}

// Compares two texts that each end at a NUL or a tab, by unsigned bytes.
int CompareDisambiguationWords(const char *A, const char *B);
