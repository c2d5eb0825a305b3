#pragma once
// Writes PARS files for the tests: layers of nodes made of patterns and
// elements, action lists, string classes and the string pool, with every
// length, anchor and lower-node offset worked out.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engfe/text/pars_file.h"

struct aPARSElement {
  uint32_t a = 0;  // control word A without the lengths
  uint32_t b = 0;  // control word B without the pattern-start bit
  // Operands after the anchor, in file order; a lower node operand is the
  // index of a node of the same layer.
  std::vector<uint32_t> operands;
  bool lowerNodeOperandIsIndex = true;
};

struct aPARSPattern {
  std::vector<aPARSElement> elements;  // the first is the pattern start
  std::size_t anchor = 0;              // the element where forward matching begins
};

using aPARSNode = std::vector<aPARSPattern>;

struct aPARSRecord {
  uint32_t first = 0;  // without the length
  std::vector<uint32_t> operands;
};

class aPARSWriter {
 public:
  uint32_t version = pars::expectedVersion;
  uint32_t stamp = 0;
  std::vector<std::vector<aPARSNode>> layers;  // node 0 of a layer is its top node
  std::vector<std::vector<std::pair<std::string, uint32_t>>> layerSymbols;
  std::vector<uint32_t> doSection;
  std::vector<uint32_t> classHeader;
  std::vector<uint32_t> classSection;
  std::string pool;
  std::vector<std::pair<std::string, uint32_t>> doSymbols;
  std::vector<std::pair<std::string, uint32_t>> classSymbols;

  // The pool offset of the text (a new copy each time).
  uint32_t text(const std::string& value) {
    const uint32_t offset = static_cast<uint32_t>(pool.size());
    pool += value;
    pool += '\0';
    return offset;
  }

  // An action list of the records and its end record; its do index.
  uint32_t actions(const std::vector<aPARSRecord>& records) {
    const uint32_t index = static_cast<uint32_t>(doSection.size());
    for (const aPARSRecord& record : records) {
      const uint32_t length = static_cast<uint32_t>(1 + record.operands.size());
      doSection.push_back(record.first | length);
      doSection.insert(doSection.end(), record.operands.begin(), record.operands.end());
    }
    doSection.push_back(pars::endOfListBit | 1);
    return index;
  }

  // A class of the members (text, do index or -1), sorted; its index.
  uint32_t stringClass(std::vector<std::pair<std::string, int16_t>> members) {
    std::sort(members.begin(), members.end());
    const uint32_t first = static_cast<uint32_t>(classSection.size());
    for (const auto& [member, doIndex] : members)
      classSection.push_back(text(member) | static_cast<uint32_t>(static_cast<uint16_t>(doIndex)) << 16);
    classHeader.push_back(first | static_cast<uint32_t>(members.size()) << 16);
    return static_cast<uint32_t>(classHeader.size() - 1);
  }

  static uint32_t Size(const aPARSElement& element, bool start) {
    return 2 + (start ? 1 : 0) + static_cast<uint32_t>(element.operands.size());
  }

  // The layer's node section.
  std::vector<uint32_t> nodes(const std::vector<aPARSNode>& layer) const {
    std::vector<uint32_t> offsets;
    uint32_t size = 0;
    for (const aPARSNode& node : layer) {
      offsets.push_back(size);
      for (const aPARSPattern& pattern : node)
        for (std::size_t e = 0; e < pattern.elements.size(); ++e) size += Size(pattern.elements[e], e == 0);
      size += 3;  // node end
    }
    std::vector<uint32_t> words;
    for (const aPARSNode& node : layer) {
      uint32_t previousSize = 1;
      for (const aPARSPattern& pattern : node) {
        const uint32_t patternStart = static_cast<uint32_t>(words.size());
        uint32_t anchor = patternStart;
        for (std::size_t e = 0; e < pattern.anchor; ++e) anchor += Size(pattern.elements[e], e == 0);
        for (std::size_t e = 0; e < pattern.elements.size(); ++e) {
          const aPARSElement& element = pattern.elements[e];
          const uint32_t elementSize = Size(element, e == 0);
          words.push_back(element.a | elementSize | previousSize << 4);
          words.push_back(element.b | (e == 0 ? pars::patternStartBit : 0));
          if (e == 0) words.push_back(anchor);
          std::vector<uint32_t> operands = element.operands;
          if ((element.b & pars::lowerNodeBits) != 0 && element.lowerNodeOperandIsIndex) {
            const std::size_t at =
                ((element.b & pars::doIndexBit) != 0 ? 1 : 0) + ((element.b & pars::nummodeBits) != 0 ? 1 : 0);
            operands[at] = offsets[operands[at]];
          }
          words.insert(words.end(), operands.begin(), operands.end());
          previousSize = elementSize;
        }
      }
      const uint32_t end = static_cast<uint32_t>(words.size());
      words.push_back(pars::nodeEndBit | 3 | previousSize << 4);
      words.push_back(pars::patternStartBit);
      words.push_back(end);
    }
    return words;
  }

  std::string bytes() const {
    std::string out;
    auto word = [&out](uint32_t value) {
      for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    auto symbols = [&](const std::vector<std::pair<std::string, uint32_t>>& table) {
      for (const auto& [name, value] : table) {
        std::string field = name.substr(0, 19);
        field.resize(20, '\0');
        out += field;
        word(value);
      }
    };
    std::vector<std::vector<uint32_t>> sections;
    for (const auto& layer : layers) sections.push_back(nodes(layer));
    for (uint32_t value : {version, stamp, static_cast<uint32_t>(layers.size()),
                           static_cast<uint32_t>(doSection.size()), static_cast<uint32_t>(classSection.size()),
                           static_cast<uint32_t>(classHeader.size()), static_cast<uint32_t>(pool.size()), 0u,
                           static_cast<uint32_t>(doSymbols.size()), static_cast<uint32_t>(classSymbols.size())})
      word(value);
    for (std::size_t k = 0; k < layers.size(); ++k) {
      word(static_cast<uint32_t>(sections[k].size()));
      word(k < layerSymbols.size() ? static_cast<uint32_t>(layerSymbols[k].size()) : 0);
    }
    for (const auto& section : sections)
      for (uint32_t value : section) word(value);
    for (const auto* section : {&doSection, &classHeader, &classSection})
      for (uint32_t value : *section) word(value);
    out += pool;
    for (std::size_t k = 0; k < layers.size() && k < layerSymbols.size(); ++k) symbols(layerSymbols[k]);
    symbols(doSymbols);
    symbols(classSymbols);
    return out;
  }

  void write(const std::string& path) const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes(); }
};

// The smallest file that switches the number contexts on: one layer
// without nodes, every count 0 (48 bytes).
inline aPARSWriter NumberContextsOnly() {
  aPARSWriter writer;
  writer.layers.resize(1);
  return writer;
}
