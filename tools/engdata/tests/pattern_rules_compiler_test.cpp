// The pattern-rule compiler: what it writes is what the engine reads, and
// a malformed source line is refused with its line number.

#include <gtest/gtest.h>

#include <string>

#include "engdata/pattern_rules.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/pars_file.h"
#include "rule_reading_fixture.h"

namespace {

// The source compiled, read back and checked as the engine reads it.
void Compiled(const std::string &source, aPARSFileData &data) {
  // An empty result is the compiler's refusal, and problem then holds the line and reason. The
  // fatal assertion leaves only this helper, with data not yet filled, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  aLineProblem problem;
  const std::string bytes = CompilePatternRules(source, "t.rules", problem);
  ASSERT_FALSE(bytes.empty()) << LineProblemImage(problem);
  data = DecodePARSBytes("t.rules", bytes, false);
  CheckPARSFile("t.rules", data);
}

TEST(PatternRulesCompilerTest, WritesTheLayersClassesAndSymbols) {
  const std::string source =
      "# two layers\n"
      "action gone: delete\n"
      "action say: text \"x\"; after \"a b\"\n"
      "class c: Zeta alpha->say \"Mu\"\n"
      "layer one\n"
      "node top: [num len=2]->gone @inner\n"
      "node inner: class=c\n"
      "node top: white | \"-\"\n"
      "layer two\n";
  aPARSFileData data;
  ASSERT_NO_FATAL_FAILURE(Compiled(source, data));
  ASSERT_EQ(data.layers.size(), 2u);
  // "layer two" has no node lines, yet it still counts as a layer, with an empty node list.
  EXPECT_TRUE(data.layers[1].nodes.empty());
  // Two "node top" lines share one symbol. "inner" is used by @inner before its own line declares
  // it, so a node may be named ahead of its declaration.
  ASSERT_EQ(data.layers[0].symbols.size(), 2u);
  EXPECT_STREQ(data.layers[0].symbols[0].name, "top");
  EXPECT_STREQ(data.layers[0].symbols[1].name, "inner");
  // Members folded to lower case and sorted; only "alpha" has actions.
  ASSERT_EQ(data.classSection.size(), 3u);
  const char *members[] = {"alpha", "mu", "zeta"};
  for (size_t m = 0; m < 3; ++m) {
    // The low half of a class entry is the offset of the member's text in the pool; the high half
    // is negative for a member without actions. So "alpha", written second in the source, comes
    // first here and is the one entry with a high half of zero or more.
    EXPECT_STREQ(&data.pool[static_cast<size_t>(pars::LowHalf(data.classSection[m]))], members[m]);
    EXPECT_EQ(pars::HighHalf(data.classSection[m]) >= 0, m == 0) << members[m];
  }
  ASSERT_EQ(data.doSymbols.size(), 2u);
  EXPECT_STREQ(data.doSymbols[0].name, "gone");
}

// A topic test holds its topic's rank among the topic classes (in the order
// they are declared, other classes between them not counted) in word A.
TEST(PatternRulesCompilerTest, WritesATopicTestAsItsRank) {
  const std::string source =
      "class topic_weather: rain\n"
      "class other: x\n"
      "class topic_sport: goal\n"
      "layer one\n"
      "node top: [num topic=sport]\n"
      "node top: [num !topic=weather]\n";
  aPARSFileData data;
  ASSERT_NO_FATAL_FAILURE(Compiled(source, data));
  const std::vector<uint32_t> &nodes = data.layers[0].nodes;
  // The low bits of a node's first word give the distance to the next alternative. The first node
  // starts at index 0, so its length is also the index of the second.
  const uint32_t first = nodes[0], second = nodes[first & pars::forwardLengthMask];
  // Ranks count from 1: topic_weather is 1, "other" is skipped and topic_sport is 2.
  EXPECT_EQ(first >> pars::topicShift, 2u);
  EXPECT_EQ(first & pars::topicReverseBit, 0u);
  // The negated test still shifts down to plain 1, since the negation is kept in a bit of its own.
  EXPECT_EQ(second >> pars::topicShift, 1u);
  EXPECT_NE(second & pars::topicReverseBit, 0u);
}

TEST(PatternRulesCompilerTest, RefusesAMalformedLineWithItsNumber) {
  const struct {
    const char *source;
    uint32_t line;
    // Part of the expected message, looked for anywhere in it.
    const char *reason;
  } cases[] = {
      {"layer a\nnode top: \"x\n", 2, "no closing quote"},
      {"layer a\n\nnode top: [num\n", 3, "\"[\" without \"]\""},
      {"layer a\nnode top: bogus\n", 2, "unknown test \"bogus\""},
      {"layer a\nnode top: num->nowhere\n", 2, "no action named nowhere"},
      {"layer a\nnode top: @missing\n", 2, "no node named missing"},
      {"layer a\nnode top: class=none\n", 2, "no class named none"},
      {"layer a\nnode top: [@x num]\nnode x: num\n", 2, "a lower node takes no word tests"},
      {"layer a\nnode top: num @x\nnode x: \"a\" @y\nnode y: @x\n", 4, "reaches itself"},
      {"action a: delete\naction a: delete\n", 2, "declared twice"},
      {"action a: newword newword\n", 1, "sets \"newword\" twice"},
      {"action a: explode\n", 1, "unknown action \"explode\""},
      {"action a: text \"x\" after \"y\"\n", 1, "two templates"},
      {"action a: punct=99\n", 1, "below 72"},
      {"action a: flags=NOSUCH\n", 1, "unknown flag \"NOSUCH\""},
      {"class c: a b a\nlayer a\n", 1, "holds \"a\" twice"},
      {"node top: num\n", 1, "before the first layer"},
      {"layer a\nnode top: | num\n", 2, "misplaced \"|\""},
      {"layer a\nnode top: num\n  [len=x]\n", 2, "needs a number"},
      {"layer a\nnode top: [num val>0 val<32]\n", 2, "two tests of one kind"},
      {"layer a\nnode top: [num len>1 len<6]\n", 2, "two tests of one kind"},
      {"layer a\nnode top: \"\xE2\x80\x93\"\n", 2, "outside Latin-1"},
      {"layer a\nnode top: [num topic=weather]\n", 2, "no class named topic_weather for topic weather"},
      {"class topic_a: x\nlayer a\nnode top: [num topic=a topic=a]\n", 3, "two tests of one kind"},
      {"class topic_a: x\nlayer a\nnode top: [@x topic=a]\nnode x: num\n", 3, "a lower node takes no word tests"},
      {"# nothing\n", 0, "no layer"},
      {"whatever\n", 1, "expected"},
  };
  for (const auto &c : cases) {
    aLineProblem problem;
    EXPECT_TRUE(CompilePatternRules(c.source, "t.rules", problem).empty()) << c.source;
    EXPECT_EQ(problem.line, c.line) << c.source;
    EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << c.source << ": " << problem.reason;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix,
    // such as "t.rules:2: ".
    EXPECT_EQ(LineProblemImage(problem).rfind("t.rules:" + std::to_string(c.line) + ": ", 0), 0u);
  }
}

// The compiled actions in a sentence: several new words in one item, and
// "after" items in the order written.
class CompiledActionsTest : public aRuleReadingFixture {};

TEST_F(CompiledActionsTest, AfterItemsKeepTheirOrderAndBlanksMakeWords) {
  useRules(
      "action more: after \"one\"; after \"two three\"; before \"zero\"\n"
      "layer a\n"
      "node top: \"go\"->more\n");
  frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  // "zero" is written last in the action but stands ahead of "go", being a "before" item. "two
  // three" is split at its blank into two words, after "one".
  EXPECT_EQ(read("we go now."), "we zero go one two three now .");
  EXPECT_EQ(read("we stay now."), "we stay now .");
}

// A symbol given a text is read only as a new plain word: without
// "newword" it keeps its punctuation kind and is not said.
TEST_F(CompiledActionsTest, ANewWordTakesASymbolsPlace) {
  useRules(
      "action word: newword text \"star\"; before \"a\"\n"
      "action kept: text \"star\"\n"
      "layer a\n"
      "node top: \"~\"->word\n"
      "node top: \"^\"->kept\n");
  frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  EXPECT_EQ(read("we ~ go."), "we a star go .");
  // Both actions give the word the same text, so the words themselves are inspected for their
  // kind.
  const struct {
    const char *text;
    bool punctuation;
  } cases[] = {{"we ~ go.", false}, {"we ^ go.", true}};
  for (const auto &c : cases) {
    // Drops text left from an earlier reading, so that the sentence fetched below is this case's
    // own.
    frontEnd->clearTextBuffer();
    frontEnd->takeText(noTextPosition, c.text, static_cast<uint32_t>(std::string(c.text).size()));
    const aCDSWord *star = nullptr;
    for (const aCDSWord *word = frontEnd->lexicalAnalysis.getSentence(); word != nullptr; word = word->next)
      if (std::string(word->orthography) == "star") star = word;
    // Must be fatal, because star is dereferenced next.
    ASSERT_NE(star, nullptr) << c.text;
    EXPECT_EQ((star->type & PUNCTUATION) != 0, c.punctuation) << c.text;
    EXPECT_EQ(star->toktype, c.punctuation ? S_PUNCT : S_WORD) << c.text;
  }
}

}  // namespace
