// The words of the installed CMU dictionary when there is one, else 106,000
// made-up words: the lexicon of the benchmarks and of the peer comparison.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/reproducer_machines.h"

inline constexpr char cmuDictionary[] = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";

// Entries look like ("word" pos (((k eh m) 1) ((b ax l) 0))); phones are
// numbered in order of first use.
inline std::vector<aLexiconWord> DictionaryWords() {
  std::ifstream in(cmuDictionary);
  std::vector<aLexiconWord> words;
  std::map<std::string, int32_t> phoneNumbers;
  std::string line;
  while (std::getline(in, line)) {
    const size_t open = line.find("(\"");
    const size_t close = line.find('"', open + 2);
    const size_t phones = line.find("(((");
    if (open == std::string::npos || close == std::string::npos || phones == std::string::npos) continue;
    aLexiconWord word;
    for (size_t i = open + 2; i < close; ++i) {
      const char c = line[i];
      word.letters.push_back(c >= 'a' && c <= 'z' ? c - 'a' + 1 : 27);
    }
    std::string name;
    for (size_t i = phones; i < line.size(); ++i) {
      const char c = line[i];
      if (c >= 'a' && c <= 'z') {
        name += c;
        continue;
      }
      if (!name.empty()) {
        const auto [at, added] = phoneNumbers.emplace(name, static_cast<int32_t>(phoneNumbers.size()));
        word.phones.push_back(phoneBase + at->second % phoneCount);
        name.clear();
      }
    }
    if (!word.letters.empty() && !word.phones.empty()) words.push_back(std::move(word));
  }
  return words.empty() ? SyntheticWords(106000) : words;
}
