// Which rules a text used, from the front end's traces: the map names each
// compiled pattern by its line; a pattern counts only when every pattern it
// was matched within matched too; unused entries are listed in source order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engdata/pattern_rules.h"
#include "engdata/rule_usage.h"
#include "engfe/text/pars_file.h"

namespace {

const std::string source =
    "action gone: delete\n"
    "class c: Alpha beta\n"
    "layer one\n"
    "node top: [num len=2]->gone @inner\n"
    "node top: white | \"-\"\n"
    "node inner: class=c\n"
    "node inner: \"x\"\n";

aPatternRuleMap Map() {
  aPatternRuleMap map;
  aLineProblem problem;
  EXPECT_TRUE(MapPatternRules(source, "t.rules", map, problem)) << LineProblemImage(problem);
  return map;
}

// Each mapped offset is a pattern's first word in the compiled file.
TEST(RuleUsageTest, MapsEveryCompiledPatternToItsLine) {
  const aPatternRuleMap map = Map();
  aLineProblem problem;
  const aPARSFileData data = DecodePARSBytes("t.rules", CompilePatternRules(source, "t.rules", problem), false);
  ASSERT_EQ(map.patternLines.size(), 1u);
  std::vector<uint32_t> lines;
  for (const auto &[offset, line] : map.patternLines[0]) {
    ASSERT_LT(offset + 1, data.layers[0].nodes.size());
    EXPECT_NE(data.layers[0].nodes[offset + 1] & pars::patternStartBit, 0u) << offset;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<uint32_t>{4, 5, 6, 7}));
  ASSERT_EQ(map.classes.size(), 1u);
  EXPECT_EQ(map.classes[0].members, (std::vector<std::string>{"alpha", "beta"}));
}

// The unused rules and class members, without the abbreviation entries.
std::vector<std::string> UnusedRules(const aRuleUsage &Usage) {
  std::vector<std::string> rules;
  for (const std::string &entry : Usage.unused())
    if (!entry.starts_with("abbreviation ")) rules.push_back(entry);
  return rules;
}

std::string Pattern(const char *what, uint32_t offset) {
  return std::string("[engpars.ftitrace] ") + what + ":  nlayer:  0, pattern:  " + std::to_string(offset) +
         ", depth:  0, text:  x\n";
}

TEST(RuleUsageTest, CountsWhatMatchedWithinPatternsThatMatched) {
  const aPatternRuleMap map = Map();
  std::vector<uint32_t> offsets;
  for (const auto &entry : map.patternLines[0]) offsets.push_back(entry.first);
  ASSERT_EQ(offsets.size(), 4u);
  aRuleUsage usage(source, map);
  const std::string classTest = "[engpars.test_class] looking for \"ALPHA\" in string class 0; ulcase=false\n";
  // The first top pattern: its lower node's class test matches, but the
  // pattern fails later, so neither counts; the second top pattern matches.
  usage.take(Pattern("match_pat entered:", offsets[0]) + Pattern("match_pat entered:", offsets[2]) + classTest +
                 Pattern("+++pattern matched (1)", offsets[2]) + Pattern("---pattern not matched", offsets[0]) +
                 Pattern("match_pat entered:", offsets[1]) + Pattern("+++pattern matched (1)", offsets[1]),
             "");
  EXPECT_EQ(UnusedRules(usage),
            (std::vector<std::string>{"class c: alpha", "class c: beta", "rule 4: node top: [num len=2]->gone @inner",
                                      "rule 6: node inner: class=c", "rule 7: node inner: \"x\""}));
  // The first top pattern again, matched (offset 0 is named as the top
  // node), with its lower node's second pattern, the "beta" member tested
  // case significant and not found.
  usage.take("[engpars.ftitrace] match_pat entered::  nlayer:  0, pattern:  0, depth:  0, text:  x\n" +
                 Pattern("match_pat entered:", offsets[3]) +
                 "[engpars.test_class] looking for \"Beta\" in string class 0; ulcase=true\n" +
                 Pattern("+++pattern matched (1)", offsets[3]) +
                 "[engpars.ftitrace] +++pattern matched (2):  nlayer:  0, node:  0 top, depth:  0, text:  x\n" +
                 "[englex.handleAbbreviation] Trying to expand potential abbreviation \"etc\".\n"
                 "[englex.handleAbbreviation] Performing expansion on the listed context for pattern 1.\n",
             "");
  EXPECT_EQ(UnusedRules(usage),
            (std::vector<std::string>{"class c: alpha", "class c: beta", "rule 6: node inner: class=c"}));
  // A "!" test that finds a member fails: the member stopped the pattern,
  // and counts though the pattern did not match.
  usage.take(Pattern("match_pat entered:", offsets[2]) +
                 "[engpars.test_class] looking for \"beta\" in string class 0; ulcase=false\n"
                 "[engpars.match_word] Exit 18: class test failed; reverse_sense=required; result=-1\n" +
                 Pattern("---pattern not matched", offsets[2]),
             "");
  EXPECT_EQ(UnusedRules(usage), (std::vector<std::string>{"class c: alpha", "rule 6: node inner: class=c"}));
  const std::vector<std::string> unused = usage.unused();
  EXPECT_EQ(std::count(unused.begin(), unused.end(), "abbreviation etc"), 0);
  EXPECT_EQ(std::count(unused.begin(), unused.end(), "abbreviation ltd"), 1);
}

}  // namespace
