// Laying the parsed rules out into the binary rule file: the string pool
// (class members first, so that their offsets fit 16 bits), the action
// lists, the classes, each layer's nodes with their lengths, anchors and
// lower-node offsets, and the symbol tables that name them in traces.

#include <algorithm>
#include <functional>
#include <map>

#include "engfe/text/pars_file.h"
#include "pattern_rules_model.h"

namespace {

// Builds the sections of the rule file in memory as 32-bit words, then writes them behind a header
// of sizes. The steps of run() depend on their order: action lists come before classes and nodes,
// which look up action indexes, and classes before nodes, which look up class indexes. One aLayout
// object carries the pool and the name indexes through a single run. A failure goes out through
// the caller's line and reason, and Bytes is touched only once all the steps have passed.
constexpr uint32_t signed16Limit = 32768;

class aLayout {
 public:
  aLayout(const aRuleSource &Rules, uint32_t &Line, std::string &Reason,
          std::vector<std::map<uint32_t, uint32_t>> *PatternLines)
      : rules(Rules), line(Line), reason(Reason), patternLines(PatternLines) {}

  bool run(uint32_t TimeStamp, std::string &Bytes) {
    if (!poolClassMembers() || !actionLists() || !classes()) return false;
    std::vector<std::vector<uint32_t>> sections;
    std::vector<std::vector<std::pair<std::string, uint32_t>>> layerSymbols;
    for (const aRuleLayer &layer : rules.layers) {
      sections.emplace_back();
      layerSymbols.emplace_back();
      if (patternLines != nullptr) patternLines->emplace_back();
      if (!nodes(layer, sections.back(), layerSymbols.back())) return false;
    }
    std::vector<std::pair<std::string, uint32_t>> doSymbols(actionIndex.begin(), actionIndex.end());
    std::vector<std::pair<std::string, uint32_t>> classSymbols(classIndex.begin(), classIndex.end());
    // The header holds the pool's size, so nothing may call text() from here on. The bodies do not
    // follow in the order of these sizes: the class headers are written before the class members.
    for (uint32_t value : {pars::expectedVersion, TimeStamp, size(sections), size(doSection), size(classSection),
                           size(classHeader), size(pool), 0u, size(doSymbols), size(classSymbols)})
      word(Bytes, value);
    for (size_t k = 0; k < sections.size(); ++k) {
      word(Bytes, size(sections[k]));
      word(Bytes, size(layerSymbols[k]));
    }
    for (const auto &section : sections)
      for (uint32_t value : section) word(Bytes, value);
    for (const auto *section : {&doSection, &classHeader, &classSection})
      for (uint32_t value : *section) word(Bytes, value);
    Bytes += pool;
    for (const auto &table : layerSymbols) symbols(Bytes, table);
    symbols(Bytes, doSymbols);
    symbols(Bytes, classSymbols);
    return true;
  }

 private:
  template <typename T>
  static uint32_t size(const T &Container) {
    return static_cast<uint32_t>(Container.size());
  }

  // Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
  static void word(std::string &Bytes, uint32_t Value) {
    for (int i = 0; i < 4; ++i) Bytes += static_cast<char>(Value >> (8 * i) & 0xFF);
  }

  static void symbols(std::string &Bytes, const std::vector<std::pair<std::string, uint32_t>> &Table) {
    for (const auto &[name, value] : Table) {
      // Each row takes exactly symbolBytes: the name, cut so that at least one zero byte follows
      // it, then four bytes of value.
      std::string field = name.substr(0, pars::symbolBytes - 5);
      field.resize(pars::symbolBytes - 4, '\0');
      Bytes += field;
      word(Bytes, value);
    }
  }

  bool fail(uint32_t Line, const std::string &Why) {
    line = Line;
    reason = Why;
    return false;
  }

  // Gives the pool offset of a text and adds the text, with a closing zero byte, only if the same
  // one is not there yet. In an empty pool "ab" goes to 0 and "cat" to 3, and a second "ab" gets 0
  // again.
  uint32_t text(const std::string &Value) {
    const auto known = texts.find(Value);
    if (known != texts.end()) return known->second;
    const uint32_t offset = size(pool);
    pool += Value;
    pool += '\0';
    texts[Value] = offset;
    return offset;
  }

  // A member's offset gets only half a word in classSection, so the limit is tested before
  // templates and pattern texts can add to the pool. Those take a whole word each and may lie
  // beyond it. Without a class the pool is still empty, so back() is not reached.
  bool poolClassMembers() {
    for (const aRuleClass &rule : rules.classes)
      for (const auto &member : rule.members) text(member.first);
    return pool.size() <= signed16Limit || fail(rules.classes.back().line, "the class members overflow the pool");
  }

  bool actionLists() {
    for (const aRuleActionList &list : rules.actions) {
      actionIndex[list.name] = size(doSection);
      for (const aRuleRecord &record : list.records) {
        const size_t start = doSection.size();
        doSection.push_back(record.first);
        // The optional words carry no label; only the bits of the first word tell which ones
        // follow, so the order of these tests is part of the file format.
        if ((record.first & pars::tokflagsOperation) != 0) doSection.push_back(record.tokflags);
        if ((record.first & pars::numflagsOperation) != 0) doSection.push_back(record.numflags);
        if ((record.first & pars::inmodeOperation) != 0) doSection.push_back(record.inmode);
        if ((record.first & pars::toktypeAssign) != 0) doSection.push_back(record.toktype);
        if ((record.first & pars::punctwordAssign) != 0) doSection.push_back(record.punctword);
        if ((record.first & pars::zeroGroupBit) != 0) doSection.push_back(0);
        if (!record.templateText.empty()) doSection.push_back(text(record.templateText));
        // The length counts the first word too and is known only now. A record with a token flag
        // operation and a template has three words, so 3 goes into its first word.
        doSection[start] |= size(doSection) - static_cast<uint32_t>(start);
      }
      doSection.push_back(pars::endOfListBit | 1);
    }
    // Keeps each action index below 0x8000, so that it fits the high half of a class word and
    // cannot be mistaken for 0xFFFF, which marks a member without an action.
    return doSection.size() < signed16Limit || fail(rules.actionLines.rbegin()->second, "too many actions");
  }

  bool action(const std::string &Name, uint32_t Line, uint32_t &Index) {
    const auto found = actionIndex.find(Name);
    if (found == actionIndex.end()) return fail(Line, "no action named " + Name);
    Index = found->second;
    return true;
  }

  bool classes() {
    for (const aRuleClass &rule : rules.classes) {
      // A copy is sorted, so the model keeps the source order. Bytes compare as unsigned, which
      // puts 0xE9 after z, and equal texts end up side by side for the check below.
      auto members = rule.members;
      std::sort(members.begin(), members.end(), [](const auto &x, const auto &y) {
        return std::lexicographical_compare(x.first.begin(), x.first.end(), y.first.begin(), y.first.end(),
                                            [](char p, char q) {
                                              return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                                            });
      });
      for (size_t m = 1; m < members.size(); ++m)
        if (members[m].first == members[m - 1].first)
          return fail(rule.line, "class " + rule.name + " holds \"" + members[m].first + "\" twice");
      classIndex[rule.name] = size(classHeader);
      // The low half is the class's first word in classSection, the high half its member count:
      // three members from word 5 on give 0x00030005.
      classHeader.push_back(size(classSection) | size(members) << 16);
      for (const auto &[member, actionName] : members) {
        uint32_t doIndex = 0xFFFF;
        if (!actionName.empty() && !action(actionName, rule.line, doIndex)) return false;
        classSection.push_back(text(member) | doIndex << 16);
      }
    }
    return true;
  }

  // A topic's rank among the topic classes, in the order of their indexes,
  // as the front end ranks them.
  bool topicRank(const std::string &Name, uint32_t Line, uint32_t &Rank) {
    // Ranks start at 1, since 0 stands for an element without a topic. With topic_a, fruit and
    // topic_weather declared in that order, weather has rank 2.
    Rank = 0;
    for (const aRuleClass &rule : rules.classes) {
      if (!rule.name.starts_with(pars::topicClassPrefix)) continue;
      ++Rank;
      if (rule.name == pars::topicClassPrefix + Name)
        return Rank <= pars::topicLimit || fail(Line, "more than " + std::to_string(pars::topicLimit) + " topics");
    }
    return fail(Line, "no class named " + std::string(pars::topicClassPrefix) + Name + " for topic " + Name);
  }

  // Must count exactly the words nodes() pushes for an element, because its first pass turns these
  // sizes into offsets. A first element with just a text test takes 4: two control words, the
  // anchor and the text offset.
  static uint32_t elementSize(const aRuleElement &Element, bool Start) {
    return 2 + (Start ? 1 : 0) + pars::ElementOperandCount(Element.b & ~pars::patternStartBit);
  }

  // A node that reaches itself through lower nodes would send the matcher
  // round for ever.
  bool acyclic(const aRuleLayer &Layer) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::function<bool(const aRuleNode &)> visit = [&](const aRuleNode &Node) {
      state[Node.name] = 1;
      for (const aRulePattern &pattern : Node.patterns)
        for (const aRuleElement &element : pattern.elements) {
          if (element.lowerNode.empty()) continue;
          const auto lower = std::find_if(Layer.nodes.begin(), Layer.nodes.end(),
                                          [&](const aRuleNode &n) { return n.name == element.lowerNode; });
          // A name missing from the layer is left for nodes() to report. A node already done is
          // skipped, so two nodes may share a lower node without being taken for a loop.
          if (lower == Layer.nodes.end() || state[lower->name] == 2) continue;
          if (state[lower->name] == 1) return fail(pattern.line, "node " + lower->name + " reaches itself through lower nodes");
          if (!visit(*lower)) return false;
        }
      state[Node.name] = 2;
      return true;
    };
    for (const aRuleNode &node : Layer.nodes)
      if (state[node.name] == 0 && !visit(node)) return false;
    return true;
  }

  bool nodes(const aRuleLayer &Layer, std::vector<uint32_t> &Words,
             std::vector<std::pair<std::string, uint32_t>> &Symbols) {
    if (!acyclic(Layer)) return false;
    std::map<std::string, uint32_t> offsets;
    uint32_t offset = 0;
    // The first pass only adds up sizes, so that an element can refer to a node further down. It
    // has to walk nodes and patterns in the same order as the second.
    for (const aRuleNode &node : Layer.nodes) {
      offsets[node.name] = offset;
      Symbols.emplace_back(node.name, offset);
      for (const aRulePattern &pattern : node.patterns)
        for (size_t e = 0; e < pattern.elements.size(); ++e) offset += elementSize(pattern.elements[e], e == 0);
      offset += 3;
    }
    uint32_t previous = 1;
    for (const aRuleNode &node : Layer.nodes) {
      for (const aRulePattern &pattern : node.patterns) {
        if (patternLines != nullptr) patternLines->back()[size(Words)] = pattern.line;
        // The anchor is a word offset within the layer. If a pattern starts at word 10 and its
        // first element takes 4 words, an anchor on the second element is 14; with no mark it is
        // 10.
        uint32_t anchor = size(Words);
        for (size_t e = 0; e < pattern.anchor; ++e) anchor += elementSize(pattern.elements[e], e == 0);
        for (size_t e = 0; e < pattern.elements.size(); ++e) {
          const aRuleElement &element = pattern.elements[e];
          const uint32_t length = elementSize(element, e == 0);
          // The previous element's length starts at bit 4 of the same word, which leaves four bits
          // for this one.
          if (length > 15) return fail(pattern.line, "an element with too many tests");
          uint32_t topic = 0;
          if (!element.topic.empty() && !topicRank(element.topic, pattern.line, topic)) return false;
          Words.push_back(element.a | length | previous << 4 | topic << pars::topicShift);
          Words.push_back(element.b | (e == 0 ? pars::patternStartBit : 0));
          if (e == 0) Words.push_back(anchor);
          for (const uint32_t group : pars::elementOperandGroups) {
            if ((element.b & group) == 0) continue;
            uint32_t value = 0;
            if (group == pars::doIndexBit) {
              if (!action(element.action, pattern.line, value)) return false;
            } else if (group == pars::lowerNodeBits) {
              const auto lower = offsets.find(element.lowerNode);
              if (lower == offsets.end()) return fail(pattern.line, "no node named " + element.lowerNode + " in its layer");
              value = lower->second;
            } else if (group == pars::textBits) {
              value = text(element.text);
            } else if (group == pars::classBits) {
              const auto found = classIndex.find(element.className);
              if (found == classIndex.end()) return fail(pattern.line, "no class named " + element.className);
              value = found->second;
            } else {
              value = element.operands.at(group);
            }
            Words.push_back(value);
          }
          previous = length;
        }
      }
      // A node closes with three words, the 3 added in the first pass, and their anchor is their
      // own offset.
      const uint32_t end = size(Words);
      Words.push_back(pars::nodeEndBit | 3 | previous << 4);
      Words.push_back(pars::patternStartBit);
      Words.push_back(end);
      previous = 3;
    }
    return true;
  }

  const aRuleSource &rules;
  uint32_t &line;
  std::string &reason;
  std::vector<std::map<uint32_t, uint32_t>> *patternLines;
  std::string pool;
  std::map<std::string, uint32_t> texts;
  std::vector<uint32_t> doSection, classHeader, classSection;
  std::map<std::string, uint32_t> actionIndex, classIndex;
};

}  // namespace

bool LayOutRules(const aRuleSource &Rules, uint32_t TimeStamp, std::string &Bytes, uint32_t &Line,
                 std::string &Reason, std::vector<std::map<uint32_t, uint32_t>> *PatternLines) {
  return aLayout(Rules, Line, Reason, PatternLines).run(TimeStamp, Bytes);
}
