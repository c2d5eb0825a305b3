// The set-up entry: options, required values, usage, the parameters file.

#include "emupp_fixture.h"
#include "emupp/speakers.h"

namespace {

using EmuppSetup = anEmuppFolder;

TEST_F(EmuppSetup, RequiredOptionsAndUsage) {
  struct aCase {
    const char* name;
    bool required;
    std::vector<std::string> more;
    std::vector<uint16_t> expected;
  };
  // Asking for help doesn't suppress the complaints about missing values: without the required
  // options the usage message 35308 comes after them. When the options are complete it stands
  // alone, and set-up still returns null.
  const aCase cases[] = {
      {"nothing", false, {}, {35302, 35304, 35306}},
      {"help with the required", true, {"-help"}, {35308}},
      {"help alone", false, {"-help"}, {35302, 35304, 35306, 35308}},
      {"dump labels without super class", true, {"-dl"}, {35310}},
      {"minwords 0 refused", true, {"-minwords", "0"}, {}},
      {"missing input file", true, {"-file", "/nonexistent/emupp/in.txt"}, {35301}},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list gathers messages across calls, so without this a case would also see the numbers of
    // the cases before it.
    messages.clear();
    std::vector<std::string> words = c.required ? Required(c.more) : c.more;
    EXPECT_EQ(RunSetup(words), nullptr);
    std::vector<uint16_t> numbers;
    // Messages outside 35300 to 35399 are left out of the comparison, so a case may cause others
    // without failing here.
    for (uint16_t n : NumbersOf(messages))
      if (n >= 35300 && n < 35400) numbers.push_back(n);
    EXPECT_EQ(numbers, c.expected);
    // An empty list alone would also fit a refusal that said nothing, so such a case must have
    // reported at least an error. This covers the minimum of 0 words, whose message lies outside
    // the range.
    if (c.expected.empty()) {
      EXPECT_GE(messages.highestSeverity(), errorSeverity);
    }
  }
  messages.clear();
  RunSetup(Required({"-help"}));
  EXPECT_NE(TextOf(messages, 35308).find("[-sc <SuperClassFile][-superclass <SuperClassFile][-v]"),
            std::string::npos);
  messages.clear();
  RunSetup(Required({"-dl"}));
  EXPECT_NE(TextOf(messages, 35310).find(
                "emupp: If Dump Labels is TRUE, Super Class Parameter File must be specified."),
            std::string::npos);
}

TEST_F(EmuppSetup, AmbiguousKeywordIsACommandLineError) {
  // "-d" could be short for "-dictdir" or "-dl", both of which set-up accepts, so it can't be
  // resolved.
  EXPECT_EQ(RunSetup(Required({"-d"})), nullptr);
  ASSERT_FALSE(NumbersOf(messages).empty());
  EXPECT_NE(AllText(messages).find("Command Line Error"), std::string::npos);
}

TEST_F(EmuppSetup, OptionValuesReachTheBlock) {
  // Only Italian rule files: the later language keyword decides.
  std::filesystem::create_directories(folder / "italian");
  WriteRules(folder / "italian", Italian);
  std::unique_ptr<aModuleParameterBlock> made(
      RunSetup({"-fsmbase", path("italian"), "-dictdir", path("dict"), "-params", path("params.txt"),
             "-german", "-italian", "-minwords", "7", "-o", path("out.txt"), "-dl", "-sc",
             path("super.txt")}));
  auto* block = dynamic_cast<anVAVPreProcessorDataBlock*>(made.get());
  // The cast gives null both when set-up returned null and when the block is of another type, so
  // one check covers both before the block is used.
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->minWords(), 7u);
  EXPECT_EQ(block->getOutputFileName(), path("out.txt").c_str());
  EXPECT_TRUE(block->parameters().loaded);
  EXPECT_EQ(block->parameters().text(shortSilenceText), "\\!sil50");
  EXPECT_EQ(block->speakers()->count(), 1u);
  EXPECT_NE(block->machine(anVAVPreProcessorDataBlock::languageSlot), nullptr);
}

TEST_F(EmuppSetup, ParametersWithoutSpeakersFailTheSetUp) {
  // This replaces the parameters file with one that has texts but no speaker.
  WriteFile(folder / "params.txt", "fromtext From\nsubjecttext About\n");
  EXPECT_EQ(RunSetup(Required()), nullptr);
  const std::vector<uint16_t> numbers = NumbersOf(messages);
  const auto at = [&](uint16_t n) { return std::find(numbers.begin(), numbers.end(), n); };
  ASSERT_NE(at(35209), numbers.end());
  ASSERT_NE(at(35309), numbers.end());
  // Message 35209, which names the file, must come before 35309. The iterators point to the first
  // occurrence of each number, so comparing them compares positions.
  EXPECT_LT(at(35209), at(35309));
  EXPECT_NE(TextOf(messages, 35209).find(path("params.txt")), std::string::npos);
}

TEST_F(EmuppSetup, MissingRuleFileLeavesSetUpWithTheLoadersException) {
  std::filesystem::remove(folder / "rules" / RuleFileName(AmericanEnglish, "date"));
  // A missing rule file leaves set-up by an exception, whereas refused options and parameters
  // return null. A caller has to handle both ways out.
  EXPECT_THROW(RunSetup(Required()), anException);
}

}  // namespace
