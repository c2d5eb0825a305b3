// The pattern-rule compiler: source text in, the engine's rule file out,
// read back through the engine's own decoder before it is handed on.

#include "engdata/pattern_rules.h"

#include <ctime>

#include "cppbase/exception.h"
#include "engfe/text/pars_file.h"
#include "pattern_rules_model.h"

// Both entry points parse the source into a model, lay that out, and pass on the line and reason
// of the first problem. Compiling stamps the time and has the engine decode the bytes before
// returning them, while mapping uses a zero stamp and keeps only pattern lines and class members.
// Success shows in the result, not in Problem.line, which moves on during a good parse too.
std::string CompilePatternRules(const std::string &Source, const std::string &Name, aLineProblem &Problem) {
  Problem = {Name, 0, ""};
  aRuleSource rules;
  std::string bytes;
  if (!ParseRuleSource(Source, rules, Problem.line, Problem.reason)) return "";
  if (rules.layers.empty()) {
    Problem = {Name, 0, "the rules have no layer"};
    return "";
  }
  if (!LayOutRules(rules, static_cast<uint32_t>(std::time(nullptr)), bytes, Problem.line, Problem.reason)) return "";
  try {
    DecodePARSBytes(aString(Name), bytes, false);
  } catch (const anException &) {
    Problem = {Name, 0, "the engine refuses the compiled file"};
    return "";
  }
  return bytes;
}

bool MapPatternRules(const std::string &Source, const std::string &Name, aPatternRuleMap &Map,
                     aLineProblem &Problem) {
  Problem = {Name, 0, ""};
  aRuleSource rules;
  std::string bytes;
  Map = {};
  if (!ParseRuleSource(Source, rules, Problem.line, Problem.reason)) return false;
  // The bytes are dropped; this pass is run for its checks and for the offsets it records.
  if (!LayOutRules(rules, 0, bytes, Problem.line, Problem.reason, &Map.patternLines)) return false;
  for (const aRuleClass &rule : rules.classes) {
    Map.classes.push_back({rule.name, rule.line, rule.caseSignificant, {}});
    for (const auto &member : rule.members) Map.classes.back().members.push_back(member.first);
  }
  return true;
}
