// Writers of the tagger's binary data files, in their exact form (host
// byte order), from small tables: for converting data and for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A compacted lexicon of (hash code, entry text) pairs, sorted by code.
// Entries that share a text share a line; lines left over are empty. Where
// two codes lie more than 65535 apart, filler entries (empty text) bridge
// the gap. After its end the file carries the hash codes' block index.
std::string CompactedDisambiguationBytes(std::vector<std::pair<uint32_t, std::string>> Entries);
// The same with words, each at its hash code.
std::string CompactedDisambiguationBytesOfWords(const std::vector<std::pair<std::string, std::string>> &Words);

// An n-gram file of trigram values by key, and dense bigram (6400) and
// unigram (80) arrays; keys more than 255 apart get fillers of value 0.
// After its end the file carries the trigram block index.
struct aCompactedNGramContents {
  std::map<int32_t, uint8_t> trigrams;
  std::vector<uint8_t> bigrams = std::vector<uint8_t>(6400, 0);
  std::vector<uint16_t> unigrams = std::vector<uint16_t>(80, 0);
};
std::string CompactedNGramBytes(const aCompactedNGramContents &Tables);
