/*
 * Builds the bytes of the compacted disambiguation and n-gram files in memory. Sorted keys are
 * stored as small differences beside one-byte codes, with filler entries where a gap is too wide,
 * and named sections follow in a fixed order. A block index goes after the end header, where
 * CarriedBlockIndex looks for it.
 */
#include "engfe/tagging/tagger_file_writers.h"

#include <algorithm>
#include <cstring>

#include "engfe/tagging/string_hash_table.h"
#include "engfe/tagging/tagger_data.h"

namespace {

// Copies the value's bytes as they lie in memory, so the files have the byte order of the machine
// that writes them.
template <typename T> void Append(std::string &Bytes, T Value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &Value, sizeof(T));
  Bytes.append(raw, sizeof(T));
}

// The NUL is stored too, as assert_header reads one byte beyond the text.
void Header(std::string &Bytes, const char *Text) { Bytes.append(Text, std::strlen(Text) + 1); }

// A block index after the file's end, where readers of the file alone stop:
// from its 4-byte boundary, read in place by a reader that trusts the file.
void AppendBlockIndex(std::string &Bytes, const char *Name, const std::vector<uint32_t> &Index) {
  Header(Bytes, Name);
  // Pads to a multiple of 4: 30 bytes get 2 more, 32 get none.
  Bytes.append((4 - Bytes.size() % 4) % 4, '\0');
  for (uint32_t slot : Index) Append(Bytes, slot);
}

} // namespace

std::string CompactedDisambiguationBytes(std::vector<std::pair<uint32_t, std::string>> Entries) {
  // Differences need ascending hashes. Equal hashes keep their given order and follow each other
  // with a delta of 0.
  std::stable_sort(Entries.begin(), Entries.end(),
                   [](const auto &A, const auto &B) { return A.first < B.first; });
  std::vector<std::string> lines(1, "");  // line 0: fillers
  std::vector<uint16_t> deltas;
  std::vector<uint8_t> codes;
  uint32_t code = 0;
  for (const auto &[hash, text] : Entries) {
    // A first hash of 200000 takes three fillers of 65535, reaching 196605, and then a delta of
    // 3395. A gap of exactly 65535 needs no filler.
    while (hash - code > 0xFFFF) {
      deltas.push_back(0xFFFF);
      codes.push_back(0);
      code += 0xFFFF;
    }
    // Equal texts share one line, and its position is the code stored.
    auto line = std::find(lines.begin(), lines.end(), text);
    if (line == lines.end()) line = lines.insert(lines.end(), text);
    deltas.push_back(static_cast<uint16_t>(hash - code));
    codes.push_back(static_cast<uint8_t>(line - lines.begin()));
    code = hash;
  }
  // Pads with empty lines, so the section has 256 lines, one for each value of a one-byte code.
  lines.resize(256);
  std::string bytes;
  Header(bytes, "Start of Compact Disamb");
  Header(bytes, "Number of Entries");
  Append(bytes, static_cast<uint32_t>(deltas.size()));
  Header(bytes, "Delta Hash Codes");
  for (uint16_t delta : deltas) Append(bytes, delta);
  Header(bytes, "Part of Speech Codes");
  for (uint8_t c : codes) Append(bytes, c);
  Header(bytes, "Parts of Speech");
  for (const std::string &line : lines) bytes += line + '\n';
  Header(bytes, "End of Compact Disamb");
  AppendBlockIndex(bytes, HashCodesBlockIndexHeader, MakeBlockIndex(std::span<const uint16_t>(deltas), 0));
  return bytes;
}

// Words whose hashes collide become separate entries with the same hash.
std::string CompactedDisambiguationBytesOfWords(const std::vector<std::pair<std::string, std::string>> &Words) {
  std::vector<std::pair<uint32_t, std::string>> entries;
  for (const auto &[word, text] : Words) entries.emplace_back(static_cast<uint32_t>(hash_code(word.c_str())), text);
  return CompactedDisambiguationBytes(std::move(entries));
}

// Trigrams are not sorted here, so they must arrive in ascending key order.
std::string CompactedNGramBytes(const aCompactedNGramContents &Tables) {
  std::vector<uint8_t> deltas;
  std::vector<uint8_t> values;
  int32_t key = 0;
  for (const auto &[next, value] : Tables.trigrams) {
    // The same scheme with one-byte deltas: a first key of 600 gives two fillers of 255, then 90.
    while (next - key > 0xFF) {
      deltas.push_back(0xFF);
      values.push_back(0);
      key += 0xFF;
    }
    deltas.push_back(static_cast<uint8_t>(next - key));
    values.push_back(value);
    key = next;
  }
  std::string bytes;
  Header(bytes, "Start of Compact Ngram Table");
  Header(bytes, "Number of Deltas");
  Append(bytes, static_cast<uint32_t>(deltas.size()));
  Header(bytes, "Trigram Deltas");
  bytes.append(deltas.begin(), deltas.end());
  Header(bytes, "Trigram Values");
  bytes.append(values.begin(), values.end());
  Header(bytes, "Bigram Array");
  // Bigrams and unigrams are written without a count, so a reader must know their sizes.
  bytes.append(Tables.bigrams.begin(), Tables.bigrams.end());
  Header(bytes, "Unigram Array");
  for (uint16_t unigram : Tables.unigrams) Append(bytes, unigram);
  Header(bytes, "End of Compact Ngram Table");
  AppendBlockIndex(bytes, NGramBlockIndexHeader, MakeBlockIndex(std::span<const uint8_t>(deltas), 1));
  return bytes;
}
