// The rule compiler: what its expressions read and write, how it refuses a
// bad source, and that its machine files load as the e-mail reader loads
// them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emupp/fsm_matcher.h"
#include "emuppdata/rule_compiler.h"
#include "fsm/cfsmrind.h"
#include "fsm/fsm.h"
#include "rule_application.h"

namespace {

// Each row is a whole source that defines exactly one machine, together with one text to run
// through it.
struct aCase {
  const char* source;
  const char* input;
  std::optional<std::string> output;  // none: the text is refused
};

TEST(RuleCompiler, ExpressionsReadAndWriteAsWritten) {
  // A machine must read the whole text, so "ab" refuses "abc". The ':' binds more tightly than
  // putting expressions side by side: in "" : "x" "a" only the empty string is rewritten, so "a"
  // gives "xa". In the cost rows an unmarked branch costs nothing, so "X" wins at 0 against 1;
  // with <2> on it, the plain "ab" wins at 1.
  const aCase cases[] = {
      {"machine m = \"ab\";", "ab", "ab"},
      {"machine m = \"ab\";", "abc", std::nullopt},
      {"machine m = i\"ab\";", "aB", "aB"},
      {"machine m = [a-c]+;", "cab", "cab"},
      {"machine m = [^a-c]+;", "xyz", "xyz"},
      {"machine m = [^a-c]+;", "xaz", std::nullopt},
      {"machine m = [\\-x]*;", "-x-", "-x-"},
      {"machine m = .*;", "", ""},
      {"machine m = \"a\" \"b\"? \"c\";", "ac", "ac"},
      {"machine m = (\"a\" | \"b\")+;", "abba", "abba"},
      {"machine m = \"a\" : \"xyz\";", "a", "xyz"},
      {"machine m = \"\" : \"x\" \"a\";", "a", "xa"},
      {"machine m = del(\"a\"+) \"b\";", "aab", "b"},
      {"machine m = lower(.*);", "AbC-1", "abc-1"},
      {"define d = [0-9]; machine m = d (\"-\" : \" \") d;", "1-2", "1 2"},
      // The cheaper reading wins.
      {"machine m = (\"ab\" : \"X\") | (\"a\" \"b\") <1>;", "ab", "X"},
      {"machine m = (\"ab\" : \"X\") <2> | (\"a\" \"b\") <1>;", "ab", "ab"},
      {"# a comment\nmachine m = \"a\"; # another\n", "a", "a"},
      {"machine m = \"\\x41\\t\";", "A\t", "A\t"},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " on \"" + c.input + "\"");
    const std::vector<aRuleNet> nets = CompileRuleSources({{"test", c.source}});
    // A define makes no net of its own, so the row with one still yields a single net. The
    // assertion also guards nets[0] below.
    ASSERT_EQ(nets.size(), 1u);
    anAppliedRule rule(nets[0]);
    EXPECT_EQ(rule.apply(c.input), c.output);
  }
}

TEST(RuleCompiler, LabelsAboveBytesReadAndWrite) {
  // The rewriting of 10 to 5 belongs only to the second alternative, so 270 passes unchanged on
  // either side of it. Label 271 is in neither alternative and is refused.
  const auto nets = CompileRuleSources({{"test", "machine m = (#270 | #10 : #5)*;"}});
  anAppliedRule rule(nets[0]);
  EXPECT_EQ(rule.applyLabels({270, 10, 270}), (std::vector<int32_t>{270, 5, 270}));
  EXPECT_FALSE(rule.applyLabels({271}).has_value());
}

TEST(RuleCompiler, BadSourcesAreRefusedWithTheirLine) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"machine m = \"a\"", "test:1: ';' expected"},
      {"\nmachine m = undefined;", "test:2: \"undefined\" is not defined"},
      {"rule m = \"a\";", "test:1: \"define\" or \"machine\" expected"},
      {"machine m = \"abc", "test:1: unexpected end of the source"},
      {"machine m = [z-a];", "test:1: a range runs backwards"},
      {"machine m = \"a\" <x>;", "test:1: a cost from 0 expected"},
      {"machine m = \"a\" : b;", "test:1: a quoted output or a label after ':' expected"},
      {"machine m = #0;", "test:1: a label from 1 expected"},
      {"machine m = \"\\x4\";", "test:1: two hexadecimal digits expected after \\x"},
      {"machine m = (\"a\";", "test:1: ')' expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      CompileRuleSources({{"test", c.source}});
      // Reached only when the compiler throws nothing; otherwise a bad source that is accepted
      // would pass silently.
      ADD_FAILURE() << "accepted";
    } catch (const aRuleSourceError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(RuleCompiler, DeepNestingIsRefusedNotOverflowed) {
  // Two ways to nest deeply are tried: 5000 brackets inside each other, and below them 100000
  // stars applied one upon another without any bracket. Both must end in the compiler's own error
  // and not exhaust the stack.
  const std::string source = "machine m = " + std::string(5000, '(') + "\"a\"" + std::string(5000, ')') + ";";
  EXPECT_THROW(CompileRuleSources({{"test", source}}), aRuleSourceError);
  std::string stars = "machine m = \"a\"" + std::string(100000, '*') + ";";
  EXPECT_THROW(CompileRuleSources({{"test", stars}}), aRuleSourceError);
  // Names defined on names, each doubling the last: refused when too large.
  std::string doubling = "define d0 = \"ab\";";
  // Each name stands for twice the letters of the one before: d0 has 2, d1 has 4, and d40 would
  // have 2^41, over two million million. The source stays short, so a limit on its length alone
  // would not catch this.
  for (int i = 1; i <= 40; ++i)
    doubling += "define d" + std::to_string(i) + " = d" + std::to_string(i - 1) + " d" + std::to_string(i - 1) + ";";
  EXPECT_THROW(CompileRuleSources({{"test", doubling + "machine m = d40;"}}), aRuleSourceError);
}

TEST(RuleCompiler, WrittenFilesLoadAsTheReaderLoadsThem) {
  const auto nets = CompileRuleSources({{"test", "machine m = \"a\" : \"b\" | [0-9]+;"}});
  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("emuppdata-" + std::to_string(::getpid()) + ".rfs");
  ASSERT_TRUE(WriteRuleMachine(nets[0], path.string()));
  // The path picks the constructor that loads from a file, so the file may be removed only after
  // this line.
  anAppliedRule loaded(path);
  std::filesystem::remove(path);
  EXPECT_EQ(loaded.apply("a"), "b");
  EXPECT_EQ(loaded.apply("42"), "42");
  // "b" is only ever written by this machine, never read, so a loader that mixed up the input and
  // output sides would fail here.
  EXPECT_FALSE(loaded.apply("b").has_value());
  // A file that cannot be created is reported by the return value.
  EXPECT_FALSE(WriteRuleMachine(nets[0], "/nonexistent/folder/x.rfs"));
}

}  // namespace
