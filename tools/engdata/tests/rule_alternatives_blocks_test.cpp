// Every alternative of the rule blocks listed below has an example
// (data/rule_alternatives.tsv): a text in which it decides the reading and
// the words the text reads as; an alternative of another block may have one
// too. An alternative taken out reads its example wrong; one of a listed
// block put in, or changed, without an example fails here, naming it. Texts
// are Latin-1; "\n" in one is a line end. (witness_rule_alternatives.py
// takes each alternative of every block out in turn against all the rule
// reading tests.)

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rule_listing.h"
#include "rule_reading_fixture.h"

namespace {

const char *const blocks[] = {"---- patterns", "midnight, clock ranges in hundreds",
                              "shorthand of notices and lists", "codes, spaced units and shorthand of lists",
                              "scripture references",
                              "odds, scores out of a total and grades", "records, camera and chord notation",
                              "physics units, directions, dosage"};

struct anAlternativeExample {
  std::string alternative, text, words;
};

std::vector<anAlternativeExample> Examples() {
  std::vector<anAlternativeExample> examples;
  std::ifstream in(TTS_TEST_DATA_DIR "/rule_alternatives.tsv", std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (second == std::string::npos) {
      ADD_FAILURE() << "no three fields: " << line;
      continue;
    }
    std::string text = line.substr(first + 1, second - first - 1);
    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");  // a line end
    examples.push_back({line.substr(0, first), text, line.substr(second + 1)});
  }
  return examples;
}

class RuleAlternativeExamplesTest : public aRuleReadingFixture {};

TEST_F(RuleAlternativeExamplesTest, EachExampleReadsAsItSays) {
  const std::vector<anAlternativeExample> examples = Examples();
  ASSERT_FALSE(examples.empty()) << "no examples read from " << TTS_TEST_DATA_DIR "/rule_alternatives.tsv";
  for (const anAlternativeExample &e : examples) EXPECT_EQ(read(e.text), e.words) << e.text << "\n  for " << e.alternative;
}

// The listed blocks' node alternatives each have an example; an example is
// of a node alternative of the source, and of one only.
TEST_F(RuleAlternativeExamplesTest, EachAlternativeHasAnExample) {
  const aRuleListing source(TTS_ENGLISH_RULES);
  std::vector<std::string> alternatives;
  for (const char *block : blocks) {
    const std::vector<std::string> found = source.alternatives(block);
    EXPECT_FALSE(found.empty()) << "no block " << block;
    alternatives.insert(alternatives.end(), found.begin(), found.end());
  }
  std::vector<std::string> examples;
  for (const anAlternativeExample &e : Examples()) examples.push_back(e.alternative);
  for (const std::string &alternative : alternatives)
    EXPECT_NE(std::find(examples.begin(), examples.end(), alternative), examples.end())
        << "no example of the alternative " << alternative;
  const std::vector<std::string> all = source.alternatives("");
  for (const std::string &example : examples)
    EXPECT_NE(std::find(all.begin(), all.end(), example), all.end()) << "an example of no alternative: " << example;
  std::sort(examples.begin(), examples.end());
  const auto twice = std::adjacent_find(examples.begin(), examples.end());
  EXPECT_EQ(twice, examples.end()) << "an alternative with more than one example: " << *twice;
}

// Alternatives that keep a word from a later rule that changes how it is
// said, not what it is: their examples read the same words without them
// (the kit's reading shows them: "40 S. St. John's" south, not the letter).
const char *const sayingOnly[] = {"shorthand: num | [upper len=1 class=compass] [\"saint\" flags=EXPANDED stay]"};
// Alternatives of a letter that the front end without a lexicon expands
// before the rules (a lone "M" before a capital taken for "monsieur"): the
// kit's reading shows them ("2 M\u2126" two megohms, "a 2 M\u2126 load" two
// megohm, bench/reading sets g).
const char *const kitOnly[] = {
    "ohm_unit: [case \"M\"]->megohms_said [case \"Omega\"]->gone",
    "read_by_context: [num val=1]->read [case \"M\"]->megohm_said [case \"Omega\"]->gone",
    "unit_before_noun: [case \"M\"]->megohm_said [case \"Omega\"]->gone [lower !class=not_noun stay]"};

// Each example is read otherwise once its alternative matches nothing: the
// example is the alternative's, not another's.
TEST_F(RuleAlternativeExamplesTest, EachExampleNeedsItsAlternative) {
  const aRuleListing source(TTS_ENGLISH_RULES);
  for (const anAlternativeExample &e : Examples()) {
    if (std::find(std::begin(sayingOnly), std::end(sayingOnly), e.alternative) != std::end(sayingOnly)) continue;
    if (std::find(std::begin(kitOnly), std::end(kitOnly), e.alternative) != std::end(kitOnly)) continue;
    const std::string changed = source.without(e.alternative);
    if (changed.empty()) continue;  // EachAlternativeHasAnExample names it
    useRules(changed);
    EXPECT_NE(read(e.text), e.words) << e.text << " reads the same without the alternative " << e.alternative;
  }
}

}  // namespace
