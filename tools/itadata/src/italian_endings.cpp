/*
 * Learns how word endings are pronounced from words whose letters are already matched with phones,
 * and picks the endings regular enough to rely on. learn() packs each ending's pronunciation into
 * a string and counts it under the left context and the letters; chosen() takes the commonest
 * string of each key and unpacks it. AppendChunk and ChunksOf share that packed form and must
 * change together.
 */
#include "itadata/italian_endings.h"

#include <algorithm>

namespace {

constexpr std::size_t theLongestLearnt = 6;
constexpr char theChunkEnd = '\x01';

// A chunk as its flags (one character) and phones.
void AppendChunk(std::string &Out, const anItalianLetterChunk &Chunk) {
  // The flags add up to one digit: a chunk that opens a stressed syllable but does not carry the
  // stress gives 1 + 2 = '3'.
  Out += static_cast<char>('0' + (Chunk.opensSyllable ? 1 : 0) + (Chunk.opensStressed ? 2 : 0) +
                           (Chunk.stressed ? 4 : 0));
  Out += Chunk.phones;
  Out += theChunkEnd;
}

std::vector<anItalianLetterChunk> ChunksOf(const std::string &Text, std::size_t From) {
  std::vector<anItalianLetterChunk> chunks;
  for (std::size_t at = From; at < Text.size();) {
    const std::size_t end = Text.find(theChunkEnd, at);
    anItalianLetterChunk chunk;
    const int flags = Text[at] - '0';
    chunk.opensSyllable = (flags & 1) != 0;
    chunk.opensStressed = (flags & 2) != 0;
    chunk.stressed = (flags & 4) != 0;
    chunk.phones = Text.substr(at + 1, end - at - 1);
    chunks.push_back(std::move(chunk));
    at = end + 1;
  }
  return chunks;
}

}  // namespace

void anItalianEndingTable::learn(const std::string &Word, const std::vector<anItalianLetterChunk> &Chunks) {
  // 3 means no stressed syllable has opened yet; after one opens, this counts the syllables opened
  // since, stopping at 2.
  int count = 3;
  char left = '^';
  const std::size_t n = Word.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The ending Word[i..] as the rules enter it: after the letter before.
    if (i > 0 && n - i >= 2 && n - i <= theLongestLearnt) {
      std::string key(1, left);
      key += Word.substr(i);
      // The count goes into the value, not the key, so equal phones at another distance from the
      // stress compete as a different pronunciation.
      std::string value(1, static_cast<char>('0' + count));
      for (std::size_t k = i; k < n; ++k) AppendChunk(value, Chunks[k]);
      ++table[key][value];
    }
    left = LeftContext(left, Word[i]);
    if (Chunks[i].opensStressed) count = 0;
    else if (Chunks[i].opensSyllable && count < 3) count = std::min(count + 1, 2);
  }
}

std::vector<anItalianEnding> anItalianEndingTable::chosen(std::size_t MaxLetters, unsigned MinWords,
                                                          float MinShare) const {
  std::vector<anItalianEnding> endings;
  for (const auto &[key, values] : table) {
    if (key.size() - 1 > MaxLetters) continue;
    unsigned total = 0, most = 0;
    const std::string *best = nullptr;
    for (const auto &[value, n] : values) {
      total += n;
      // Stored counts start at 1, so the first value sets best before the tie test reads it. Ties
      // go to the smaller string, which keeps hash order out of the choice.
      if (n > most || (n == most && value < *best)) {
        most = n;
        best = &value;
      }
    }
    const float share = static_cast<float>(most) / static_cast<float>(total);
    if (total < MinWords || share < MinShare) continue;
    anItalianEnding ending;
    ending.left = key[0];
    ending.letters = key.substr(1);
    ending.count = (*best)[0] - '0';
    ending.chunks = ChunksOf(*best, 1);
    ending.share = share;
    endings.push_back(std::move(ending));
  }
  // Hash order must not reach the machine.
  std::sort(endings.begin(), endings.end(), [](const anItalianEnding &a, const anItalianEnding &b) {
    return a.left != b.left ? a.left < b.left : a.letters < b.letters;
  });
  return endings;
}
