// Searches of a British trie of 50,000 generated words: words found, and
// words that fail part of the way down.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "../tests/pronounce/trie_writer.h"
#include "engfe/pronounce/british_trie.h"
#include "engfe/tagging/part_of_speech_tag.h"

namespace {

constexpr int trieWords = 50000;

// Letters from a number, so that words share prefixes as words do.
std::string Spelling(int i) {
  std::string text;
  // Base 13 digits, lowest first, as letters a to m, padded with 'a' to three: 0 gives "aaa", and
  // 1 gives 7919 and so "clhd". 7919 and the prime 1000003 share no factor, so the numbers below
  // trieWords all give different words.
  for (int n = i * 7919 % 1000003; text.size() < 3 || n > 0; n /= 13) text += static_cast<char>('a' + n % 13);
  return text;
}

const aTrieFileInformation& Trie() {
  static const std::unique_ptr<aTrieFileInformation> trie = [] {
    aTrieWriter writer;
    for (int i = 0; i < trieWords; ++i) {
      writer.add(Spelling(i), "p\"r-" + std::to_string(i % 997), {K_NN});
      if (i % 5 == 0) writer.add(Spelling(i), "p\"r-v", {K_VB, K_VBD, K_VBN});
    }
    const std::string image = writer.image();
    // The writer and the image string end with this lambda, so the bytes are handed over in a heap
    // copy.
    char* block = new char[image.size()];
    std::memcpy(block, image.data(), image.size());
    return CheckTrieImage(aString("bench.trie"), block, static_cast<int32_t>(image.size()));
  }();
  return *trie;
}

void Search(benchmark::State& state, bool found) {
  const aTrieFileInformation& trie = Trie();
  std::vector<std::string> words;
  // The failing words are words of the trie plus "zz", a letter Spelling cannot produce, so they
  // part from the trie only after a full word.
  for (int i = 0; i < 1000; ++i) words.push_back(found ? Spelling(i * 37 % trieWords) : Spelling(i) + "zz");
  std::string result;
  uint32_t longest = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    aTrieSearch search(trie);
    // Every fifth word searched for in the found case has a K_VBD entry; the rest were added as
    // K_NN alone.
    benchmark::DoNotOptimize(search.search(words[i], K_VBD, 0, result, longest));
    i = (i + 1) % words.size();
  }
}

void BM_TrieSearchFound(benchmark::State& state) { Search(state, true); }
void BM_TrieSearchNotFound(benchmark::State& state) { Search(state, false); }
BENCHMARK(BM_TrieSearchFound);
BENCHMARK(BM_TrieSearchNotFound);

}  // namespace
