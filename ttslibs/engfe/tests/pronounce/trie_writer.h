#pragma once
// Writes British trie files for tests and benchmarks: words with their
// entries (tag lists and pronunciations) become a trie image with branching
// and path nodes, long tag lists shared through the Parts of Speech Table
// and pronunciations shared through the Character Table.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class aTrieWriter {
 public:
  struct anEntry {
    std::vector<uint8_t> tags;
    std::string pronunciation;
  };

  // Adds an entry to the word (entries keep their order).
  aTrieWriter& add(const std::string& spelling, const std::string& pronunciation, std::vector<uint8_t> tags = {}) {
    node(spelling).entries.push_back({std::move(tags), pronunciation});
    return *this;
  }

  // Lists of this many tags or more go to the Parts of Speech Table.
  std::size_t sharedTagListLength = 3;
  // Pronunciations of this many characters or more go to the Character
  // Table (at most 31).
  std::size_t sharedTextLength = 4;

  std::string image() const {
    std::string tags, texts, nodes;
    std::map<std::string, uint32_t> tagOffsets, textOffsets;
    collect(root, tags, texts, tagOffsets, textOffsets);
    const uint32_t characterTable = 16 + static_cast<uint32_t>(tags.size());
    const uint32_t initial = emit(root, nodes, tagOffsets, textOffsets);
    std::string file("TRIEF\0\x01\x01", 8);
    Number(file, characterTable, 4);
    Number(file, characterTable + static_cast<uint32_t>(texts.size()) + initial, 4);
    file += tags + texts + nodes;
    file += "\xE0\xF0\xF0\xE0";
    return file;
  }

 private:
  struct aNode {
    std::map<char, std::unique_ptr<aNode>> children;
    std::vector<anEntry> entries;
  };

  aNode& node(const std::string& spelling) {
    aNode* n = &root;
    for (char c : spelling) {
      auto& child = n->children[c];
      if (!child) child = std::make_unique<aNode>();
      n = child.get();
    }
    return *n;
  }

  static void Number(std::string& out, uint32_t value, unsigned width) {
    for (unsigned i = width; i-- > 0;) out += static_cast<char>(value >> (8 * i) & 0xFF);
  }
  static unsigned Width(uint32_t value) { return value < 0x100 ? 1 : value < 0x10000 ? 2 : 3; }
  static std::string Key(const std::vector<uint8_t>& tags) { return std::string(tags.begin(), tags.end()); }

  void collect(const aNode& n, std::string& tags, std::string& texts, std::map<std::string, uint32_t>& tagOffsets,
               std::map<std::string, uint32_t>& textOffsets) const {
    for (const anEntry& e : n.entries) {
      if (e.tags.size() >= sharedTagListLength && tagOffsets.emplace(Key(e.tags), tags.size()).second)
        tags += Key(e.tags);
      const std::string& p = e.pronunciation;
      if (p.size() >= sharedTextLength && p.size() <= 31 && textOffsets.emplace(p, texts.size()).second) texts += p;
    }
    for (const auto& [c, child] : n.children) collect(*child, tags, texts, tagOffsets, textOffsets);
  }

  // The entries of a node, all with one prefix kind.
  void entries(const std::vector<anEntry>& list, unsigned kind, std::string& out,
               const std::map<std::string, uint32_t>& tagOffsets,
               const std::map<std::string, uint32_t>& textOffsets) const {
    for (const anEntry& e : list) {
      if (kind == 3) {
        if (auto shared = tagOffsets.find(Key(e.tags)); shared != tagOffsets.end()) {
          const unsigned width = Width(shared->second);
          out += static_cast<char>(0x80 | width << 5 | e.tags.size());
          Number(out, shared->second, width);
        } else {
          out += static_cast<char>(e.tags.size());
          out += Key(e.tags);
        }
      } else {
        out += Key(e.tags);
      }
      const std::string& p = e.pronunciation;
      if (auto shared = textOffsets.find(p); shared != textOffsets.end()) {
        const bool wide = shared->second > 0xFFFF;
        out += static_cast<char>(0xA0 | (wide ? 0x40 : 0) | p.size());
        Number(out, shared->second, wide ? 3 : 2);
        continue;
      }
      std::size_t at = 0;
      do {
        const std::size_t n = std::min<std::size_t>(31, p.size() - at);
        out += static_cast<char>((at + n == p.size() ? 0x20 : 0) | n);
        out += p.substr(at, n);
        at += n;
      } while (at < p.size());
    }
  }

  // Writes the node of n (after its children) and returns its offset.
  uint32_t emit(const aNode& n, std::string& out, const std::map<std::string, uint32_t>& tagOffsets,
                const std::map<std::string, uint32_t>& textOffsets) const {
    std::string characters;
    std::vector<uint32_t> childOffsets;
    const std::vector<anEntry>* list = &n.entries;
    bool path = false;
    if (n.entries.empty() && n.children.size() == 1) {
      // A run of single children: a path node, a leaf when the run ends a word.
      path = true;
      const aNode* end = &n;
      while (end->entries.empty() && end->children.size() == 1) {
        characters += end->children.begin()->first;
        end = end->children.begin()->second.get();
      }
      if (end->children.empty())
        list = &end->entries;
      else
        childOffsets.push_back(emit(*end, out, tagOffsets, textOffsets));
    } else {
      for (const auto& [c, child] : n.children) {
        characters += c;
        childOffsets.push_back(emit(*child, out, tagOffsets, textOffsets));
      }
    }
    const auto at = static_cast<uint32_t>(out.size());
    unsigned width = 1;
    for (uint32_t child : childOffsets) width = std::max(width, Width(at - child));
    unsigned kind = 0;
    if (!list->empty()) {
      kind = static_cast<unsigned>(list->front().tags.size());
      for (const anEntry& e : *list)
        if (e.tags.size() != kind || kind > 2) kind = 3;
    }
    out += static_cast<char>((path ? 0x80 : 0) | width << 5 | kind << 3 | (path && childOffsets.size() ? 0 : list->size()));
    out += static_cast<char>(characters.size());
    out += characters;
    for (uint32_t child : childOffsets) Number(out, at - child, width);
    if (!(path && !childOffsets.empty())) entries(*list, kind, out, tagOffsets, textOffsets);
    return at;
  }

  aNode root;
};
