#pragma once
// Makes an American main dictionary from lines, with the index table, the
// rhyming dictionary and the rhyming-list start tables that belong to it,
// in memory or as the three files.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engfe/morphology/rhyming_tables.h"
#include "engfe/pronounce/american_dictionaries.h"

class anAmericanDictionaryKit {
 public:
  // Lines without their line ends; they are sorted here. A first line
  // "'" keeps every listed line away from offset 0, which would read as
  // the end of its list.
  explicit anAmericanDictionaryKit(std::vector<std::string> lines, bool withRhymes = true) {
    std::sort(lines.begin(), lines.end());
    text = "' \n";
    std::vector<int32_t> starts;
    for (const std::string& line : lines) {
      starts.push_back(static_cast<int32_t>(text.size()));
      text += line + "\n";
    }
    buildIndex(lines, starts);
    rhymeStart.assign(aRhymeStartTables::rhymeCount, 0);
    if (withRhymes) buildRhymes(lines, starts);
    finish();
  }

  // What the search reads, over this kit's own storage.
  anAmericanDictionaries view() const {
    return AmericanDictionariesOver(text, index.data(), first.data(), second.data(), third.data());
  }
  aRhymeStartTables starts() const { return {rhymeStart.data(), pairStart.data(), vowelStart.data()}; }

  // The three files, little-endian; the index and rhyming files can be cut
  // short by some bytes.
  void write(const std::filesystem::path& folder, std::size_t tabShort = 0, std::size_t rymShort = 0) const {
    std::ofstream(folder / "yengusg.dict_ci", std::ios::binary) << text;
    std::string tab;
    for (const uint16_t v : index) tab.append({static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)});
    std::ofstream(folder / "lengusg.dict_ci.tab", std::ios::binary) << tab.substr(0, tab.size() - tabShort);
    std::string rym;
    for (const auto* part : {&first, &second, &third})
      for (std::size_t i = 0; i + 2 < part->size(); ++i)
        for (int b = 0; b < 4; ++b) rym += static_cast<char>((*part)[i] >> (8 * b) & 0xFF);
    std::ofstream(folder / "lengusg.dict_ci.rym", std::ios::binary) << rym.substr(0, rym.size() - rymShort);
  }

  std::string text;
  std::vector<uint16_t> index = std::vector<uint16_t>(AmericanDictionaryFiles::indexWords, 0);
  // Each part with its two closing zero words.
  std::vector<uint32_t> first = std::vector<uint32_t>(1, 0), second = std::vector<uint32_t>(1, 0), third;
  std::vector<uint16_t> rhymeStart;
  std::array<uint16_t[26], 5> pairStart{};
  std::array<uint16_t, 5> vowelStart{};

 private:
  static int Key(const std::string& s) {
    const auto letter = [](char c) { return static_cast<unsigned char>(c); };
    const int c1 = std::min(letter(s[0]) > 'a' ? letter(s[0]) - 'a' : 0, 25);
    int c2 = 0, c3 = 0;
    if (s.size() > 1 && letter(s[1]) > 96) {
      c2 = std::min(letter(s[1]) - 'a' + 1, 26);
      if (s.size() > 2 && letter(s[2]) > 96) c3 = std::min(letter(s[2]) - 'a' + 1, 26);
    }
    return 729 * c1 + 27 * c2 + c3;
  }

  // Each prefix points at a 64-byte block at or before its first line.
  void buildIndex(const std::vector<std::string>& lines, const std::vector<int32_t>& starts) {
    std::size_t line = 0;
    for (int key = 0; key < AmericanDictionaryFiles::indexWords; ++key) {
      while (line < lines.size() && Key(lines[line]) < key) ++line;
      const int32_t at = line < lines.size() ? starts[line] : static_cast<int32_t>(text.size()) + 64;
      index[key] = static_cast<uint16_t>(at <= 0 ? 0 : 2 + (at - 1) / 64);
    }
  }

  // A list per rhyme and per vowel-and-letter pair, two zero words after
  // each; lists that do not fit are left out.
  void buildRhymes(const std::vector<std::string>& lines, const std::vector<int32_t>& starts) {
    std::map<int, std::vector<uint32_t>> byRhyme;
    std::map<std::pair<int, int>, std::vector<uint32_t>> byPair;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      aRhymePosition position;
      const int rhyme = RhymeIndex(lines[i].c_str(), &position);
      if (rhyme == 0) continue;
      byRhyme[rhyme].push_back(static_cast<uint32_t>(starts[i]));
      const int at = position.firstRhymeLetter;
      const char second = lines[i][at + 1];
      if (second >= 'a' && second <= 'z')
        byPair[{VowelClass(lines[i][at]), second - 'a'}].push_back(static_cast<uint32_t>(starts[i]));
    }
    for (const auto& [rhyme, offsets] : byRhyme)
      if (first.size() + offsets.size() + 2 <= AmericanDictionaryFiles::rhymingFirst) {
        rhymeStart[rhyme] = static_cast<uint16_t>(first.size());
        first.insert(first.end(), offsets.begin(), offsets.end());
        first.insert(first.end(), 2, 0);
      }
    for (const auto& [pair, offsets] : byPair)
      if (second.size() + offsets.size() + 2 <= AmericanDictionaryFiles::rhymingSecond) {
        pairStart[pair.first - 1][pair.second] = static_cast<uint16_t>(second.size());
        second.insert(second.end(), offsets.begin(), offsets.end());
        second.insert(second.end(), 2, 0);
      }
  }

  void finish() {
    first.resize(AmericanDictionaryFiles::rhymingFirst + 2, 0);
    second.resize(AmericanDictionaryFiles::rhymingSecond + 2, 0);
    third.resize(AmericanDictionaryFiles::rhymingThird + 2, 0);
  }
};
