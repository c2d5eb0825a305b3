// Which pattern rules, class members and abbreviation entries the English
// front end used, told from its match and abbreviation traces: for finding
// the rules that no text of a benchmark reaches.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engdata/pattern_rules.h"

class aRuleUsage {
 public:
  // The front end's debug flags that write the traces read here: pattern
  // matching and abbreviation expansion.
  static constexpr uint32_t traceFlags = 0x100000 | 0x2;

  aRuleUsage(std::string Source, aPatternRuleMap Map);

  // One text's trace, and the text (its words tell the topic cues found).
  void take(const std::string &Trace, const std::string &Text);

  // What nothing used, one a line, in source order: "rule LINE: SOURCE",
  // "class NAME: MEMBER" and "abbreviation KEY" (the compiled-in table's
  // keys, in byte order).
  std::vector<std::string> unused() const;

 private:
  // A pattern (layer, offset) or a class member (class index + 1 negated,
  // member index).
  using aUse = std::pair<int64_t, int64_t>;

  // The class member a class test's trace line found, if any.
  std::optional<aUse> classMember(const std::string &Line) const;
  void commit(const std::vector<aUse> &Uses);

  std::vector<std::string> sourceLines;
  aPatternRuleMap map;
  std::set<aUse> used;
  std::set<std::string> expanded;
};
