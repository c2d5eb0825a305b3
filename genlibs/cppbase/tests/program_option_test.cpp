/*
 * Drives program options through a real aProgramArgumentsProcessor and checks the value each ends
 * up with and the numbers of the messages reported. The processor finds the keyword in a table and
 * passes the tokens after it to the option's handleArgument. A refused token usually gives the
 * option's own number, followed by 15607 when the keyword is left without an argument it needs;
 * the option is then back at its initial value. Bad constructor arguments are raised as exceptions
 * instead.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cppbase/arguments_processor.h"
#include "foundation_test_support.h"
#include "message_test_support.h"

namespace {

// One keyword, "-opt", bound to the option under test.
class anOptionRun {
public:
  // An entry with an empty keyword ends the table.
  explicit anOptionRun(aProgramOption &option)
      : table{{"-opt", 0, &option}, {"", 0, nullptr}}, processor("test module", table) {}

  // Runs "-opt" and the tokens; gives the numbers of the messages reported.
  std::string run(std::initializer_list<const char *> tokens) {
    // The sink gathers messages across runs, so it is cleared to make the numbers describe this
    // run alone.
    sink.clear();
    // "program" is token 0 and "-opt" token 1, so the first token of a test is reported as token
    // 2.
    std::vector<const char *> vector{"program", "-opt"};
    vector.insert(vector.end(), tokens);
    processor.processProgramArguments(static_cast<std::uint32_t>(vector.size()), vector.data(), nullptr, nullptr,
                                      sink);
    return sink.numbers();
  }

  // Must stay above the processor: members are initialised in the order of declaration, and the
  // processor is built from this table.
  aProgramArgumentsDescriptor table[2];
  aProgramArgumentsProcessor processor;
  aCollectingSink sink;
};

TEST(UnsignedOption, AcceptsDecimalAndHexadecimalWithinItsRange) {
  aProgramOptionWithOneUnsignedArgument<std::uint32_t, 1, 65534> option(100);
  anOptionRun run(option);
  // A leading zero does not mean octal: "010" is 10. The numbers tell the failures apart: 17704
  // for a token that is no integer, 17705 for one outside 1 .. 65534, and 17706 for one too large
  // to convert.
  const struct {
    const char *token;
    const char *numbers;
    std::uint32_t value;
  } cases[] = {
      {"1", "", 1},           {"65534", "", 65534},      {"0x1", "", 1},          {"0XFFFE", "", 65534},
      {"010", "", 10},        {"0", "17705 15607", 100}, {"65535", "17705 15607", 100},
      {"0x", "17704 15607", 100}, {"12a", "17704 15607", 100}, {"1.5", "17704 15607", 100},
      {"99999999999", "17706 15607", 100},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(run.run({c.token}), c.numbers) << c.token;
    EXPECT_EQ(option.value(), c.value) << c.token;
    // Back to 100, so that a case cannot pass on the value left by the one before it.
    option.reset();
  }
  run.run({"12a"});
  EXPECT_EQ(run.sink.texts[0],
            "[progoptu.handleArgument] Command Line Error:  Token 2 in the program arguments is \"12a\" and appears "
            "as the argument for the \"-opt\" keyword.  This keyword requires its argument to be either an unsigned "
            "decimal integer or an unsigned hexadecimal integer in the range 1 .. 65534.  This token has therefore "
            "been ignored.");
  // "-path" marks the next token as a path, which a numeric option refuses even though "5" would
  // be in range.
  EXPECT_EQ(run.run({"-path", "5"}), "17703 15607");
}

TEST(UnsignedOption, WidthsBoundTheValue) {
  aProgramOptionWithOneUnsignedArgument<std::uint16_t> narrow(7);
  anOptionRun narrowRun(narrow);
  // 65537 cut to 16 bits would be 1 and pass as valid. Reporting 17705 here, and 17706 only for
  // 4294967296 below, shows that the range is checked before the value is narrowed.
  EXPECT_EQ(narrowRun.run({"65537"}), "17705 15607");
  EXPECT_EQ(narrow.value(), 7u);
  EXPECT_EQ(narrowRun.run({"65535"}), "");
  EXPECT_EQ(narrow.value(), 65535u);

  aProgramOptionWithOneUnsignedArgument<std::uint32_t> wide(0);
  anOptionRun wideRun(wide);
  EXPECT_EQ(wideRun.run({"4294967296"}), "17706 15607");
  EXPECT_EQ(wideRun.run({"4294967295"}), "");
  EXPECT_EQ(wide.value(), 4294967295u);
}

TEST(UnsignedOption, ConstructorChecksItsBounds) {
  using anOption = aProgramOptionWithOneUnsignedArgument<std::uint32_t>;
  // The arguments are initial value, minimum and maximum. Here the minimum 6 exceeds the maximum
  // 4, and that is found before the initial value is looked at; the next case has sound bounds but
  // starts at 9, outside 1 .. 8.
  EXPECT_EQ(RaisedMessageNumber([] { anOption(5, 6, 4); }), 17701u);
  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([] { anOption(9, 1, 8); }, &kind), 17702u);
  EXPECT_EQ(kind, valueError);
}

// The four fixed-formant options: their own starts, one range 1 .. 65534.
TEST(FixedFormantOption, StartsAtItsDefaultAndKeepsToItsRange) {
  aProgramOptionWithFFFreq frequency;
  aProgramOptionWithFFInBW bandwidth;
  aResLPCProgramOptionWithFFFreq lpcFrequency;
  aResLPCProgramOptionWithFFInBW lpcBandwidth;
  const struct {
    aFixedFormantOption &option;
    std::uint32_t start;
  } options[] = {{frequency, 1200}, {bandwidth, 2000}, {lpcFrequency, 1200}, {lpcBandwidth, 2000}};
  for (const auto &o : options) {
    EXPECT_EQ(o.option.value(), o.start);
    anOptionRun run(o.option);
    EXPECT_EQ(run.run({"65534"}), "");
    EXPECT_EQ(o.option.value(), 65534u);
    // The refused token does not leave the 65534 accepted just before; the option falls back to
    // its start value.
    EXPECT_EQ(run.run({"0"}), "17705 15607");
    EXPECT_EQ(o.option.value(), o.start);
    EXPECT_EQ(run.run({"65535"}), "17705 15607");
    EXPECT_EQ(run.run({"1"}), "");
    EXPECT_EQ(o.option.value(), 1u);
  }
}

TEST(RealOption, ConvertsChecksAndReportsUnderflow) {
  aProgramOptionWithOneRealArgument<double> option(0.25, 0.0, 1.0);
  anOptionRun run(option);
  // The empty token is accepted and converts to 0. A number too large for a double is refused with
  // 17506, while one too small, 1e-400, becomes 0 with just the warning 17507, so no 15607
  // follows.
  const struct {
    const char *token;
    const char *numbers;
    double value;
  } cases[] = {
      {"0.5", "", 0.5},         {"1", "", 1.0},           {"", "", 0.0},          {"1.5", "17504 15607", 0.25},
      {"abc", "17505 15607", 0.25}, {"1e999", "17506 15607", 0.25}, {"1e-400", "17507", 0.0}, {"-0.5", "17504 15607", 0.25},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(run.run({c.token}), c.numbers) << c.token;
    // Exact comparison works because 0.25, 0.5 and 1 have exact binary forms.
    EXPECT_EQ(option.value(), c.value) << c.token;
    option.reset();
  }
  run.run({"1e-400"});
  EXPECT_EQ(run.sink.messages[0].severity(), warningSeverity);
  EXPECT_EQ(run.sink.messages[0].insertImage(4), "0.00000");
  run.run({"1.5"});
  EXPECT_EQ(run.sink.texts[0], "Command Line Error:  Token 2 in the program arguments is \"1.5\" and appears as the "
                               "argument for the \"-opt\" keyword.  This keyword requires its argument to be a real "
                               "number in the range 0.00000 .. 1.00000.  This token has therefore been ignored.");
  EXPECT_EQ(run.run({"-path", "0.5"}), "17503 15607");

  aProgramOptionWithOneRealArgument<float> narrow(1.0f, 0.5f, 2.0f);
  anOptionRun narrowRun(narrow);
  EXPECT_EQ(narrowRun.run({"1.75"}), "");
  EXPECT_EQ(narrow.value(), 1.75f);

  EXPECT_EQ(RaisedMessageNumber([] { aProgramOptionWithOneRealArgument<double>(0, 2, 1); }), 17501u);
  EXPECT_EQ(RaisedMessageNumber([] { aProgramOptionWithOneRealArgument<double>(3, 1, 2); }), 17502u);
}

TEST(PathOption, EmptyAndControlCharacters) {
  // The second argument decides whether an empty path is allowed. Blanks and tabs are accepted in
  // a path, but the control characters \x01 and \x02 are refused. Each refusal has two numbers,
  // one for a plain token and one for a token after "-path".
  aProgramOptionWithPathArgument strict(aString("initial"), false);
  anOptionRun run(strict);
  EXPECT_EQ(run.run({"with blank\tand tab"}), "");
  EXPECT_STREQ(strict.value().text(), "with blank\tand tab");
  EXPECT_EQ(run.run({""}), "17402 15607");
  EXPECT_STREQ(strict.value().text(), "initial") << "the keyword's default is back";
  EXPECT_EQ(run.run({"-path", ""}), "17401 15607");
  EXPECT_EQ(run.run({"bad\x01name"}), "17404 15607");
  EXPECT_EQ(run.run({"-path", "bad\x02"}), "17403 15607");
  run.run({""});
  EXPECT_EQ(run.sink.texts[0], "[progoptp.handleArgument] Command Line Error:  Token 2 in the program arguments is "
                               "the empty string.  The \"-opt\" keyword does not allow an empty string to be "
                               "specified as an argument.  This token has therefore been ignored.");

  aProgramOptionWithPathArgument lenient(aString("initial"), true);
  anOptionRun lenientRun(lenient);
  EXPECT_EQ(lenientRun.run({""}), "");
  EXPECT_TRUE(lenient.value().isEmpty());
}

TEST(OptionalPathOption, KeywordAloneIsSpecifiedAndEmpty) {
  aProgramOptionWithOptionalPathArgument option(aString("default"), false);
  anOptionRun run(option);
  EXPECT_FALSE(option.isSpecified());
  // The keyword may stand alone: the option then counts as specified with an empty value, which
  // isSpecified() tells apart from a keyword that was not given and left the default in place.
  EXPECT_EQ(run.run({}), "");
  EXPECT_TRUE(option.isSpecified());
  EXPECT_TRUE(option.value().isEmpty());
  EXPECT_EQ(run.run({"given"}), "");
  EXPECT_STREQ(option.value().text(), "given");
  // No 15607 follows, since this keyword does not need an argument.
  EXPECT_EQ(run.run({""}), "17002");
  EXPECT_EQ(run.run({"-path", ""}), "17001");
  EXPECT_EQ(run.run({"x\x03"}), "17004");
  EXPECT_EQ(run.run({"-path", "x\x03"}), "17003");
  option.reset();
  EXPECT_FALSE(option.isSpecified());
  EXPECT_STREQ(option.value().text(), "default");
}

TEST(PathListOption, KeepsAtMostMaxOfTheLastOccurrence) {
  aProgramOptionWithPathListArgument option(3);
  aProgramOptionWithPathArgument freeStanding;
  aProgramArgumentsDescriptor table[] = {{"-list", 0, &option}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test module", table);
  aCollectingSink sink;
  // The list takes three tokens, its maximum; "d" is then free-standing and goes to the option
  // passed for such tokens.
  const char *vector[] = {"p", "-list", "a", "b", "c", "d"};
  processor.processProgramArguments(6, vector, &freeStanding, nullptr, sink);
  EXPECT_EQ(option.paths().image(), "{\"a\", \"b\", \"c\"}");
  EXPECT_STREQ(freeStanding.value().text(), "d");
  EXPECT_EQ(sink.numbers(), "");

  // The second "-list" starts the list afresh, so "a" and "b" are gone. "-path" makes "-c" a path
  // although it looks like a keyword.
  const char *twice[] = {"p", "-list", "a", "b", "-list", "-path", "-c"};
  processor.processProgramArguments(7, twice, nullptr, nullptr, sink);
  EXPECT_EQ(option.paths().image(), "{\"-c\"}");
}

TEST(PathListOption, BadTokensAreReportedNotRaised) {
  aProgramOptionWithPathListArgument option(1);
  anOptionRun run(option);
  EXPECT_EQ(run.run({"bad\x01"}), "15803 15607");
  EXPECT_EQ(run.run({"-path", "bad\x01"}), "15802 15607");
  // An empty path is bad input: reported, and the run goes on.
  EXPECT_EQ(run.run({"", "ok"}), "15301");
  EXPECT_EQ(run.sink.messages[0].severity(), errorSeverity);
  EXPECT_EQ(option.paths().image(), "{\"ok\"}");

  // 255 is the count that stands for an unbounded list, so it cannot serve as a maximum here. 0
  // passes that check but fails in the base class, whose minimum may not exceed the maximum.
  EXPECT_EQ(RaisedMessageNumber([] { aProgramOptionWithPathListArgument(255); }), 15801u);
  EXPECT_EQ(RaisedMessageNumber([] { aProgramOptionWithPathListArgument(0); }), 17202u);
}

// Hands every token of an unbounded list on to another option, as a
// derived option might.
class aForwardingOption : public aProgramOption {
public:
  // Announces an unbounded list of its own, so the processor keeps sending tokens past the limit
  // of the target. That is how a list option can be offered more paths than it holds.
  explicit aForwardingOption(aProgramOption &target) : aProgramOption(1, UnboundedList), targetField(target) {}
  bool handleArgument(aProgramArgumentsProcessor &processor, const char *token, bool isPath) override {
    return targetField.handleArgument(processor, token, isPath);
  }
  void handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t, std::uint32_t &min,
                     std::uint32_t &max) override {
    reportCounts(min, max);
  }
  void reset() override {}

private:
  // Held by reference: the target must outlive this option.
  aProgramOption &targetField;
};

TEST(PathListOption, AFullListRefusesFurtherPaths) {
  aProgramOptionWithPathListArgument list(1);
  aForwardingOption forwarder(list);
  anOptionRun run(forwarder);
  // "a" fills the list; "b" and the path "c" are each refused with a report. The keyword already
  // has an accepted argument, so 15607 does not appear.
  EXPECT_EQ(run.run({"a", "b", "-path", "c"}), "15805 15804");
  EXPECT_EQ(list.paths().image(), "{\"a\"}");
  EXPECT_EQ(run.sink.messages[0].insertImage(3), "1");
}

// The entry with an empty name ends the table and is not a value that can be chosen.
const aProgramOptionValueName onOff[] = {{"off", 0}, {"on", 1}, {"", 0}};

TEST(ValueArgumentOption, NamesByUnambiguousBeginning) {
  aProgramOptionWithValueArgument<std::uint32_t> option(onOff);
  anOptionRun run(option);
  // Case is ignored, and a beginning is enough if it fits one name: "of" can be nothing but "off",
  // while "o" also fits "on" and is reported with both candidates. The empty token is refused, not
  // treated as a beginning of both names.
  EXPECT_EQ(run.run({"OFF"}), "");
  EXPECT_EQ(option.value(), 0u);
  EXPECT_EQ(run.run({"on"}), "");
  EXPECT_EQ(option.value(), 1u);
  EXPECT_EQ(run.run({"of"}), "");
  EXPECT_EQ(option.value(), 0u);
  EXPECT_EQ(run.run({"o"}), "18001 15607");
  EXPECT_EQ(run.sink.messages[0].insertImage(3), "\"off\" and \"on\"");
  EXPECT_EQ(run.run({"x"}), "15607");
  EXPECT_EQ(option.value(), 0u) << "the initial value is back";
  EXPECT_EQ(run.run({""}), "15607");
}

TEST(ValueOption, TakesTheEntryValueAndNoArguments) {
  enum aLevel : std::uint32_t { lowLevel = 1, highLevel = 2 };
  aProgramOptionWithValue<aLevel> option(lowLevel);
  // The number in an entry is the value its keyword gives the option, so several keywords can
  // share one option: "-high" stores 2, which is highLevel.
  aProgramArgumentsDescriptor table[] = {{"-high", 2, &option}, {"-low", 1, &option}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test module", table);
  aCollectingSink sink;
  const char *vector[] = {"p", "-high"};
  processor.processProgramArguments(2, vector, nullptr, nullptr, sink);
  EXPECT_EQ(option.value(), highLevel);
  option.reset();
  EXPECT_EQ(option.value(), lowLevel);
  anExceptionKind kind = noException;
  // Called directly, because the processor has no reason to pass an argument to an option that
  // takes none; doing so is raised as an exception, not reported to the sink.
  EXPECT_EQ(RaisedMessageNumber([&] { option.handleArgument(processor, "x", false); }, &kind), 17801u);
  EXPECT_EQ(kind, operationError);
}

// Exposes the base constructor's checks.
class aCountsOnlyOption : public aProgramOption {
public:
  aCountsOnlyOption(std::uint32_t min, std::uint32_t max) : aProgramOption(min, max) {}
  bool handleArgument(aProgramArgumentsProcessor &, const char *, bool) override { return true; }
  void handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t, std::uint32_t &, std::uint32_t &) override {}
  void reset() override {}
};

TEST(ProgramOption, CountsAreChecked) {
  // 255 is refused as a minimum even when the maximum equals it, because as a maximum it means
  // unbounded. 256 is over the limit for a maximum, and 3 .. 2 is an empty range.
  EXPECT_EQ(RaisedMessageNumber([] { aCountsOnlyOption(255, 255); }), 17201u);
  EXPECT_EQ(RaisedMessageNumber([] { aCountsOnlyOption(3, 2); }), 17202u);
  EXPECT_EQ(RaisedMessageNumber([] { aCountsOnlyOption(0, 256); }), 17203u);
  aCountsOnlyOption unbounded(0, UnboundedList);
  EXPECT_EQ(unbounded.maxArguments(), 255u);
}

} // namespace
