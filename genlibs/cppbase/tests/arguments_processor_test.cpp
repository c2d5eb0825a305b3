/*
 * Runs lists of tokens through the arguments processor and checks what reaches the options and
 * which messages come out. The first tests share a fixture with a full command line and real
 * option types; the later ones build small tables around an option that records its calls, to see
 * counts, token numbers and keywords. A collecting sink takes the messages of each run and keeps
 * them until it is cleared, so the numbers of several runs add up. Misuse and bad tables raise
 * exceptions instead, which RaisedMessageNumber turns into message numbers.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cppbase/arguments_processor.h"
#include "foundation_test_support.h"
#include "message_test_support.h"

namespace {

// Runs Tokens as arguments 1 on, after the program's own name.
void RunArguments(aProgramArgumentsProcessor &processor, aMessageHandler &sink, std::initializer_list<const char *> tokens,
         aProgramOption *freeStanding = nullptr, const aProgramArgumentsDescriptor *additional = nullptr) {
  std::vector<const char *> vector{"program"};
  vector.insert(vector.end(), tokens);
  processor.processProgramArguments(static_cast<std::uint32_t>(vector.size()), vector.data(), freeStanding,
                                    additional, sink);
}

// The engine's own command line, as its process entry declares it.
struct anEngineCommandLine : ::testing::Test {
  aProgramOptionWithValue<bool> debug{false};
  aProgramOptionWithPathArgument directory, inputFile, logFile, outputFile, setupFile;
  aProgramOptionWithValue<bool> help{false};
  aProgramOptionWithValue<bool> production{true};
  aProgramOptionWithValue<bool> version{false};
  // The keywords must ascend, or the constructor refuses the table with 15620, so a new one goes
  // in at its sorted place. The entry with the empty keyword ends the table.
  const aProgramArgumentsDescriptor table[11] = {
      {"-d", 1, &debug},           {"-dir", 0, &directory},       {"-file", 0, &inputFile},
      {"-help", 1, &help},         {"-log", 0, &logFile},         {"-nonproduction", 0, &production},
      {"-output", 0, &outputFile}, {"-production", 1, &production}, {"-setup", 0, &setupFile},
      {"-version", 1, &version},   {"", 0, nullptr}};
  // Declared after the table, because members are initialized in the order of their declaration
  // and the constructor already reads the table to check it. The text is the name that messages
  // give the program.
  aProgramArgumentsProcessor processor{"TTS main module", table};
  aCollectingSink sink;

  void run(std::initializer_list<const char *> tokens) { RunArguments(processor, sink, tokens); }
};

// A beginning is enough when it fits one keyword only: "-h" can only be "-help", and "-DI" only
// "-dir". "-d" also begins "-dir", but it is a keyword itself.
TEST_F(anEngineCommandLine, KeywordsMatchByUnambiguousBeginningIgnoringCase) {
  for (const char *token : {"-HEL", "-Help", "-HELP", "-h"}) {
    run({token});
    EXPECT_TRUE(help.value()) << token;
    EXPECT_EQ(sink.numbers(), "") << token;
    // Back to false, so that each spelling has to set the option by itself.
    help.reset();
  }
  run({"-d"});
  EXPECT_TRUE(debug.value()) << "a keyword given in full wins over longer ones";
  run({"-DI", "folder", "-v"});
  EXPECT_STREQ(directory.value().text(), "folder");
  EXPECT_TRUE(version.value());
  EXPECT_EQ(sink.numbers(), "");
  EXPECT_FALSE(processor.isActive());
}

// Both keywords set the same option, to the values 1 and 0 of their table entries, so the order of
// the tokens decides. The empty run shows the declared default first.
TEST_F(anEngineCommandLine, LastOfTwoKeywordsOnOneOptionWins) {
  run({});
  EXPECT_TRUE(production.value());
  run({"-production", "-nonproduction"});
  EXPECT_FALSE(production.value());
  run({"-nonprod", "-prod"});
  EXPECT_TRUE(production.value());
}

TEST_F(anEngineCommandLine, MissingArgumentReinstatesTheDefault) {
  run({"-setup", "first.chn"});
  run({"-dir"});
  // An ASSERT, since the lines below index the first message and text, which must exist.
  ASSERT_EQ(sink.numbers(), "15607");
  EXPECT_EQ(sink.messages[0].severity(), errorSeverity);
  EXPECT_EQ(sink.texts[0],
            "[diagnoseMissingArguments] Command Line Error:  Token 1 in the program arguments is the keyword "
            "\"-dir\", which requires one argument.  However, no arguments follow this keyword.  The default value "
            "of this keyword has therefore been re-instated.");

  // Without this the next check would see "15607 15607".
  sink.clear();
  // "-file" is a keyword and so no argument for "-setup", whose list ends empty. The option must
  // then hold its default and not "first.chn" from the first run.
  run({"-setup", "-file", "in.pkt"});
  EXPECT_EQ(sink.numbers(), "15607");
  EXPECT_TRUE(setupFile.value().isEmpty()) << "the default is back";
  EXPECT_STREQ(inputFile.value().text(), "in.pkt") << "the next keyword is processed normally";
}

// An unknown keyword costs only its own token: "-version" behind it still takes effect, and the
// error shows in the sink's maximum severity.
TEST_F(anEngineCommandLine, UnknownKeywordIsAnErrorAndTheRunGoesOn) {
  run({"-bogus", "-version"});
  ASSERT_EQ(sink.numbers(), "15612");
  EXPECT_EQ(sink.texts[0], "[diagnoseUnknownKeyword] Command Line Error:  Token 1 in the program arguments is "
                           "\"-bogus\".  This keyword is not defined for the TTS main module.  The token has "
                           "therefore been ignored.");
  EXPECT_EQ(sink.maximumSeverity(), errorSeverity);
  EXPECT_TRUE(version.value());
}

// "-dir" takes exactly one argument, so its list is already full after "x". The hyphen behind it,
// token 4, therefore ends nothing and is reported like the one at the start.
TEST_F(anEngineCommandLine, LoneHyphenIsAWarningOutsideAList) {
  run({"-", "-dir", "x", "-"});
  ASSERT_EQ(sink.numbers(), "15604 15604");
  EXPECT_EQ(sink.messages[0].severity(), warningSeverity);
  EXPECT_EQ(sink.texts[0], "[diagnoseExtraneousHyphen] Command Line Error:  Token 1 in the program arguments is a "
                           "single hyphen.  It was found where a keyword or a free-standing path name was expected.  "
                           "A single hyphen may validly appear only at the end of an argument list.  The token has "
                           "therefore been ignored.");
  EXPECT_EQ(sink.messages[1].insertImage(1), "4");
  EXPECT_EQ(sink.maximumSeverity(), warningSeverity) << "a warning alone does not stop the engine";
}

// Here the list is still open after two paths, so the hyphen closes it without a message. The
// directory option of the fixture serves as the one for free-standing paths and receives "c".
TEST_F(anEngineCommandLine, LoneHyphenEndsAnArgumentListSilently) {
  aProgramOptionWithPathListArgument list(5);
  aProgramArgumentsDescriptor listTable[] = {{"-list", 0, &list}, {"", 0, nullptr}};
  aProgramArgumentsProcessor listProcessor("test program", listTable);
  RunArguments(listProcessor, sink, {"-list", "a", "b", "-", "c"}, &directory);
  EXPECT_EQ(sink.numbers(), "");
  EXPECT_EQ(list.paths().image(), "{\"a\", \"b\"}");
  EXPECT_STREQ(directory.value().text(), "c") << "after the hyphen, c stands free";
}

// A plain token takes one place and a path marked by "-path" takes two, which gives two messages:
// 15606 for token 1, and 15605 for tokens 2 and 3.
TEST_F(anEngineCommandLine, FreeStandingPathNamesWithoutAnOptionAreErrors) {
  run({"stray", "-path", "-odd"});
  ASSERT_EQ(sink.numbers(), "15606 15605");
  EXPECT_EQ(sink.texts[0], "[diagnoseFreeStandingPathName] Command Line Error:  Token 1 in the program arguments "
                           "defines the free-standing path name \"stray\".  The TTS main module does not accept "
                           "free-standing path names as program arguments.  The token has therefore been ignored.");
  EXPECT_EQ(sink.texts[1], "[diagnoseFreeStandingPathName] Command Line Error:  Tokens 2 and 3 in the program "
                           "arguments define the free-standing path name \"-path -odd\".  The TTS main module does "
                           "not accept free-standing path names as program arguments.  The tokens have therefore "
                           "been ignored.");
}

// "-path" needs a token behind it, in a list as well as outside. In the second run "-dir" is left
// without its argument too, so 15607 follows 15611.
TEST_F(anEngineCommandLine, PathKeywordLastEndsTheRun) {
  run({"-version", "-PATH"});
  ASSERT_EQ(sink.numbers(), "15611");
  EXPECT_EQ(sink.messages[0].insertImage(1), "2");
  sink.clear();
  run({"-dir", "-path"});
  EXPECT_EQ(sink.numbers(), "15611 15607");
  EXPECT_EQ(sink.messages[0].insertImage(1), "2");
}

// Without "-path" in front, "-weird-name" would be looked up as a keyword because of its hyphen.
TEST_F(anEngineCommandLine, PathKeywordMakesAnyTokenAnArgument) {
  run({"-dir", "-Path", "-weird-name"});
  EXPECT_EQ(sink.numbers(), "");
  EXPECT_STREQ(directory.value().text(), "-weird-name");
}

// The processor still gets the program's name, a count of 1; a count of 0 is refused with 15614.
TEST_F(anEngineCommandLine, NothingToProcess) {
  run({});
  EXPECT_EQ(sink.numbers(), "");
  EXPECT_FALSE(help.value());
}

// An option with any counts that records what it is offered.
class aRecordingOption : public aProgramOption {
public:
  aRecordingOption(std::uint32_t min, std::uint32_t max) : aProgramOption(min, max) {}
  // The token "refuse" makes this return false, by which an option turns an argument down. Such a
  // token is recorded as offered but not counted: "a", "refuse" leaves a list with 1 argument.
  bool handleArgument(aProgramArgumentsProcessor &processor, const char *token, bool isPath) override {
    offered.push_back(std::string(isPath ? "path:" : "") + token);
    // Read during the call, because the current token and keyword belong to the run in progress.
    tokenIndexes.push_back(processor.currentTokenIndex());
    keywords.push_back(processor.currentKeyword());
    return std::string(token) != "refuse";
  }
  // An option must set min and max here, as they tell the processor how many arguments this
  // keyword takes. reportCounts fills in the constructor's counts.
  void handleKeyword(aProgramArgumentsProcessor &, const char *keyword, std::uint32_t value, std::uint32_t &min,
                     std::uint32_t &max) override {
    keywordsMet.push_back(std::string(keyword) + "=" + std::to_string(value));
    reportCounts(min, max);
  }
  void reset() override { ++resets; }

  std::vector<std::string> offered, keywords, keywordsMet;
  std::vector<std::uint32_t> tokenIndexes;
  int resets = 0;
};

// A token in the form of a number is an argument even with a hyphen in front, so the first five go
// to the list. "-x5" has a letter first and is a keyword: it ends that list and opens a second
// one, which gets 0 of at least 1 argument.
TEST(ArgumentsProcessor, NumberFormTokensAreArgumentsOtherKeywordsEndTheList) {
  aRecordingOption list(1, UnboundedList);
  aProgramArgumentsDescriptor table[] = {{"-list", 0, &list}, {"-x5", 0, &list}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test program", table);
  aCollectingSink sink;
  RunArguments(processor, sink, {"-list", "-5", "-0.25", "-1e3", "+7", "-.5", "-x5"});
  EXPECT_EQ(list.offered, (std::vector<std::string>{"-5", "-0.25", "-1e3", "+7", "-.5"}));
  EXPECT_EQ(list.keywordsMet, (std::vector<std::string>{"-list=0", "-x5=0"}));
  EXPECT_EQ(sink.numbers(), "15609") << "-x5 opened a list with no argument";
}

// The list is full after "a" and "b", so "c", token 4, stands free without a hyphen to end the
// list. "-d" is in no table, yet "-path" makes it a path.
TEST(ArgumentsProcessor, BoundedListStopsAtMaxAndTheRestStandsFree) {
  aRecordingOption pair(2, 2), freeStanding(1, 1);
  aProgramArgumentsDescriptor table[] = {{"-pair", 7, &pair}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test program", table);
  aCollectingSink sink;
  RunArguments(processor, sink, {"-pair", "a", "b", "c", "-path", "-d"}, &freeStanding);
  EXPECT_EQ(pair.offered, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(pair.keywordsMet, (std::vector<std::string>{"-pair=7"}));
  EXPECT_EQ(freeStanding.offered, (std::vector<std::string>{"c", "path:-d"}));
  // A free-standing path is announced to its option under the keyword "-path", even for "c", which
  // has none in front of it.
  EXPECT_EQ(freeStanding.keywordsMet, (std::vector<std::string>{"-path=0", "-path=5"}));
  // The index is that of the path itself: 6 for "-d", not 5 for the "-path" before it. The current
  // keyword, checked next, is "-path" there, but for "c" it is the token itself.
  EXPECT_EQ(freeStanding.tokenIndexes, (std::vector<std::uint32_t>{4, 6}));
  EXPECT_EQ(freeStanding.keywords, (std::vector<std::string>{"c", "-path"}));
  EXPECT_EQ(sink.numbers(), "");
}

// The counts choose the message: exactly one argument gives 15607, another fixed number 15608, no
// upper limit 15609, and a range 15610. Each list here ends one or more short of its minimum,
// "-one" with 0 because its only token is refused.
TEST(ArgumentsProcessor, MissingArgumentMessagesByCounts) {
  aRecordingOption one(1, 1), three(3, 3), many(2, UnboundedList), range(2, 4);
  aProgramArgumentsDescriptor table[] = {
      {"-many", 0, &many}, {"-one", 0, &one}, {"-range", 0, &range}, {"-three", 0, &three}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test program", table);
  aCollectingSink sink;
  RunArguments(processor, sink, {"-one", "refuse", "-three", "a", "refuse", "-many", "a", "-range", "a"});
  ASSERT_EQ(sink.numbers(), "15607 15608 15609 15610");
  // Four lists fall short, and the resets of their options add up to 4.
  EXPECT_EQ(one.resets + three.resets + many.resets + range.resets, 4);
  EXPECT_EQ(sink.texts[1], "[diagnoseMissingArguments] Command Line Error:  Token 3 in the program arguments is the "
                           "keyword \"-three\", which requires 3 arguments.  However, the argument list, which ends "
                           "with token 5, has 1 argument(s).  The default value of this keyword has therefore been "
                           "re-instated.");
  EXPECT_EQ(sink.texts[2], "[diagnoseMissingArguments] Command Line Error:  Token 6 in the program arguments is the "
                           "keyword \"-many\", which requires 2 or more arguments.  However, the argument list, "
                           "which ends with token 7, has 1 argument(s).  The default value of this keyword has "
                           "therefore been re-instated.");
  EXPECT_EQ(sink.texts[3], "[diagnoseMissingArguments] Command Line Error:  Token 8 in the program arguments is the "
                           "keyword \"-range\", which requires from 2 to 4 arguments.  However, the argument list "
                           "has 1 argument(s).  The default value of this keyword has therefore been re-instated.");
}

// "-DF" begins three keywords and "-a" two, so both are ignored with a message. "-dfl" is equal to
// one keyword and is the only token that reaches the option.
TEST(ArgumentsProcessor, AmbiguousKeywordsListEveryCandidate) {
  aRecordingOption option(0, 0);
  aProgramArgumentsDescriptor table[] = {{"-ab", 0, &option},  {"-ac", 0, &option},  {"-dfe", 0, &option},
                                         {"-dfl", 0, &option}, {"-dfr", 0, &option}, {"-dz", 0, &option},
                                         {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test program", table);
  aCollectingSink sink;
  RunArguments(processor, sink, {"-DF", "-a", "-dfl"});
  ASSERT_EQ(sink.numbers(), "15603 15603");
  EXPECT_EQ(sink.texts[0], "[diagnoseAmbiguousKeyword] Command Line Error:  Token 1 (\"-DF\") is an ambiguous "
                           "keyword because it is an initial substring of the keywords {\"-dfe\", \"-dfl\", and "
                           "\"-dfr\"}, without being equal to any one of them.  The keyword has therefore been "
                           "ignored.");
  // Insert 3 is the list of candidates: two are joined by "and" alone, while three or more, as in
  // the text above, also get commas.
  EXPECT_EQ(sink.messages[1].insertImage(3), "\"-ab\" and \"-ac\"");
  EXPECT_EQ(option.keywordsMet, (std::vector<std::string>{"-dfl=0"}));
}

// "-al" fits "-alpha" in both tables but is not ambiguous: the main table answers first, with
// value 1. "-b" is found only in the additional table, and "-gamma" in neither, hence one 15612.
TEST(ArgumentsProcessor, AdditionalTableIsSearchedSecond) {
  aRecordingOption main(0, 0), extra(0, 0);
  aProgramArgumentsDescriptor mainTable[] = {{"-alpha", 1, &main}, {"", 0, nullptr}};
  aProgramArgumentsDescriptor extraTable[] = {{"-alpha", 2, &extra}, {"-beta", 3, &extra}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("test program", mainTable);
  aCollectingSink sink;
  RunArguments(processor, sink, {"-al", "-b", "-gamma"}, nullptr, extraTable);
  EXPECT_EQ(main.keywordsMet, (std::vector<std::string>{"-al=1"}));
  EXPECT_EQ(extra.keywordsMet, (std::vector<std::string>{"-b=3"}));
  EXPECT_EQ(sink.numbers(), "15612");
}

TEST(ArgumentsProcessor, DescriptorTablesAreChecked) {
  aRecordingOption option(0, 0);
  // Each case breaks a rule for tables: ascending order without duplicates, a hyphen with
  // something behind it, no capitals or points, no number forms, which would be read as arguments,
  // and not "-path", which the processor keeps for itself. A keyword needs an option, and the last
  // entry must have neither option nor value.
  const struct {
    std::vector<aProgramArgumentsDescriptor> table;
    unsigned number;
  } cases[] = {
      {{{"-b", 0, &option}, {"-a", 0, &option}, {"", 0, nullptr}}, 15620},
      {{{"-a", 0, &option}, {"-a", 0, &option}, {"", 0, nullptr}}, 15620},
      {{{"-Path", 0, &option}, {"", 0, nullptr}}, 15622},
      {{{"-path", 0, &option}, {"", 0, nullptr}}, 15619},
      {{{"-x.y", 0, &option}, {"", 0, nullptr}}, 15622},
      {{{"-12", 0, &option}, {"", 0, nullptr}}, 15621},
      {{{"-1e5", 0, &option}, {"", 0, nullptr}}, 15621},
      {{{"a", 0, &option}, {"", 0, nullptr}}, 15617},
      {{{"-", 0, &option}, {"", 0, nullptr}}, 15618},
      {{{"-a", 0, nullptr}, {"", 0, nullptr}}, 15623},
      {{{"-a", 0, &option}, {"", 5, nullptr}}, 15624},
      {{{"-a", 0, &option}, {"", 0, &option}}, 15625},
  };
  for (const auto &c : cases) {
    anExceptionKind kind = noException;
    // Constructing the temporary is the whole step, since the constructor does the checking. The
    // kind is set back for each case, so that one cannot pass on the kind of the case before.
    EXPECT_EQ(RaisedMessageNumber([&] { aProgramArgumentsProcessor("p", c.table.data()); }, &kind), c.number)
        << c.table[0].keyword;
    EXPECT_EQ(kind, descriptorError) << c.table[0].keyword;
  }
  aProgramArgumentsDescriptor good[] = {{"-a", 0, &option}, {"", 0, nullptr}};
  EXPECT_EQ(RaisedMessageNumber([] { aProgramArgumentsProcessor("p", nullptr); }), 15616u);
  // The program's name is checked as well, with different numbers for null and empty. The table is
  // a good one here, so that only the name can be the cause.
  EXPECT_EQ(RaisedMessageNumber([&] { aProgramArgumentsProcessor(nullptr, good); }), 15601u);
  EXPECT_EQ(RaisedMessageNumber([&] { aProgramArgumentsProcessor("", good); }), 15602u);

  // A bad additional table is refused when the run starts.
  aProgramArgumentsDescriptor bad[] = {{"-A", 0, &option}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("p", good);
  aCollectingSink sink;
  EXPECT_EQ(RaisedMessageNumber([&] { RunArguments(processor, sink, {"-a"}, nullptr, bad); }), 15622u);
  // A run that ends in an exception must leave the processor inactive as well, so that a later run
  // is not taken for a nested one.
  EXPECT_FALSE(processor.isActive());
}

// Mistakes in the calling code raise exceptions, while mistakes on the command line become
// messages in the sink. report() is for use during a run: the handler is given to each run and not
// to the constructor.
TEST(ArgumentsProcessor, MisuseByTheCallerRaises) {
  aRecordingOption option(0, 0);
  aProgramArgumentsDescriptor table[] = {{"-a", 0, &option}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("p", table);
  aCollectingSink sink;
  const char *vector[] = {"p"};
  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([&] { processor.processProgramArguments(0, vector, nullptr, nullptr, sink); }, &kind),
            15614u);
  EXPECT_EQ(kind, zeroError);
  EXPECT_EQ(RaisedMessageNumber([&] { processor.processProgramArguments(1, nullptr, nullptr, nullptr, sink); }, &kind),
            15615u);
  EXPECT_EQ(RaisedMessageNumber(
                [&] { processor.report(aMessage(1, errorSeverity, "outside", "test", 1)); }, &kind),
            16901u);
  // Outside a run the current keyword is empty, also after runs that were refused.
  EXPECT_EQ(processor.currentKeyword(), "");
}

// An option that runs its own processor again while being handled.
class aReenteringOption : public aProgramOption {
public:
  aReenteringOption() : aProgramOption(0, 0) {}
  bool handleArgument(aProgramArgumentsProcessor &, const char *, bool) override { return false; }
  void handleKeyword(aProgramArgumentsProcessor &processor, const char *, std::uint32_t, std::uint32_t &min,
                     std::uint32_t &max) override {
    // The same keyword again: were the inner run accepted, it would come back here and never end.
    const char *vector[] = {"p", "-a"};
    processor.processProgramArguments(2, vector, nullptr, nullptr, *sink);
    reportCounts(min, max);
  }
  void reset() override {}
  // handleKeyword gets no message handler, so the test must set this before the run; it is
  // dereferenced without a check.
  aMessageHandler *sink = nullptr;
};

// The exception starts in the inner call and has to pass through handleKeyword and the outer run
// to be seen here.
TEST(ArgumentsProcessor, ReentryIsRefused) {
  aReenteringOption option;
  aProgramArgumentsDescriptor table[] = {{"-a", 0, &option}, {"", 0, nullptr}};
  aProgramArgumentsProcessor processor("p", table);
  aCollectingSink sink;
  option.sink = &sink;
  EXPECT_EQ(RaisedMessageNumber([&] { RunArguments(processor, sink, {"-a"}); }), 15613u);
}

TEST(ArgumentsProcessor, TokenForms) {
  // One digit before or after the point is enough, and an exponent may lack its digits ("1e",
  // "2E+"). Without any digit in front of the exponent, as in "e5", or with something left over,
  // as in "1e3x", it is no number.
  for (const char *real : {"1", "-5", "+5", "-.5", "0.25", "5.", "1e3", "1e", "2E+", "-1e-3"})
    EXPECT_TRUE(aProgramArgumentsProcessor::isRealNumber(real)) << real;
  for (const char *notReal : {"", ".", "-", "+", "e5", "-x5", "1e3x", "1.2.3", "--1"})
    EXPECT_FALSE(aProgramArgumentsProcessor::isRealNumber(notReal)) << notReal;
  // Integers are stricter: a decimal one takes no sign, and a hexadecimal one needs "0x", in
  // either case, with at least one digit behind it.
  EXPECT_TRUE(aProgramArgumentsProcessor::isDecimalInteger("0123"));
  EXPECT_FALSE(aProgramArgumentsProcessor::isDecimalInteger(""));
  EXPECT_FALSE(aProgramArgumentsProcessor::isDecimalInteger("+1"));
  EXPECT_TRUE(aProgramArgumentsProcessor::isHexadecimalInteger("0XfF"));
  EXPECT_FALSE(aProgramArgumentsProcessor::isHexadecimalInteger("0x"));
  EXPECT_FALSE(aProgramArgumentsProcessor::isHexadecimalInteger("0xg"));
  EXPECT_FALSE(aProgramArgumentsProcessor::isHexadecimalInteger("ff"));
  // An empty path name is valid. Tab, carriage return and line feed pass, but the control
  // character 0x01 does not; bytes above ASCII such as 0xE9 pass, even where char is signed and
  // they are negative.
  EXPECT_TRUE(aProgramArgumentsProcessor::isValidPathName(""));
  EXPECT_TRUE(aProgramArgumentsProcessor::isValidPathName("a b\tc\r\n"));
  EXPECT_FALSE(aProgramArgumentsProcessor::isValidPathName("a\x01"));
  EXPECT_TRUE(aProgramArgumentsProcessor::isValidPathName("caf\xe9"));
}

} // namespace
