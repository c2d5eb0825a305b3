/*
 * Checks how durations are computed for the phones of one small word, with models built in memory
 * and no file. The fixture makes the word "tan" with its durations unset; a test builds a model,
 * wraps it in a context and either times the whole word in milliseconds or asks for one phone in
 * seconds. The model must stay alive as long as its context, which refers to it: the failure test
 * changes the model and sees the effect through the same context.
 */
#include "mldur/duration_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../qinton/tests/intonation_tree.h"
#include "cppbase/exception.h"

namespace {

anMLDurationLevel Level(const char *text, int32_t priority = 0) {
  anMLDurationLevel level;
  level.itemCount = 1;
  level.priority = priority;
  level.items[0].setString(text);
  return level;
}

// The list becomes the parameters of a single leaf factor for universal factor 0; an empty list
// still leaves that one factor.
std::unique_ptr<anMLDurationNode> Leaf(std::vector<anMLDurationParameter> parameters) {
  auto leaf = std::make_unique<anMLDurationNode>();
  leaf->type = leafDurationNode;
  leaf->leafFactors.push_back({0, std::move(parameters)});
  return leaf;
}

// Factor map {Phone}; a leaf of "a" 0.1 s, "tcl" 0.05 s, "t" 0.02 s.
anMLDurationInformation PhoneModel(int32_t method = 2) {
  anMLDurationInformation information;
  information.calculationMethod = method;
  information.factorMap = {0};
  information.root = Leaf({{Level("a"), 0.1}, {Level("tcl"), 0.05}, {Level("t"), 0.02}});
  return information;
}

// One word "tan": every duration unset.
class DurationCalculationTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree.minorPhrase({Plain("tan")});
    word = tree.firstMajor()->firstWord();
    for (aPhoneme *p = word->firstPhoneme();; p = static_cast<aPhoneme *>(p->nextNodeField)) {
      // Unset, so that the calculation has to fill them; a duration already present would be kept,
      // as the scale test shows.
      p->durationField = p->closureDurationField = p->burstDurationField = UndefinedTiming;
      phones.push_back(p);
      if (p == word->lastPhoneme()) break;
    }
  }
  std::vector<uint32_t> durations() const {
    std::vector<uint32_t> result;
    for (const aPhoneme *p : phones) result.push_back(p->durationField);
    return result;
  }

  anIntonationTreeBuilder tree;
  aWord *word = nullptr;
  std::vector<aPhoneme *> phones;
};

TEST_F(DurationCalculationTest, StopsAreTimedAsClosureAndBurst) {
  anMLDurationInformation information = PhoneModel();
  anMLDurationContext context(information);
  // The word starts at 1000: "t" runs to 1070, "a" to 1170 and "n" to 1250.
  EXPECT_EQ(MLWordDurations(*word, 1000, 1.0, context), 70u + 100u + 80u);
  EXPECT_EQ(phones[0]->closureDurationField, 50u);
  EXPECT_EQ(phones[0]->burstDurationField, 20u);
  EXPECT_EQ(durations(), (std::vector<uint32_t>{70, 100, 80})) << "\"n\" falls back to its default of 80 ms";
  EXPECT_EQ(phones[1]->startTimeField, 1070u);
  EXPECT_EQ(phones[2]->endTimeField, 1250u);
}

TEST_F(DurationCalculationTest, ScaleDoublesComputedDurationsOnly) {
  anMLDurationInformation information = PhoneModel();
  anMLDurationContext context(information);
  phones[1]->durationField = 80;
  phones[0]->durationField = 1234; // a preset stop without its parts
  // The presets 1234 and 80 stay as they are; "n" gets its default of 80 ms times 2.0.
  EXPECT_EQ(MLWordDurations(*word, 0, 2.0, context), 1234u + 80u + 160u);
  // With the total given but neither part, the whole length goes to the burst.
  EXPECT_EQ(phones[0]->closureDurationField, 0u);
  EXPECT_EQ(phones[0]->burstDurationField, 1234u);
  EXPECT_EQ(durations(), (std::vector<uint32_t>{1234, 80, 160}));
}

TEST_F(DurationCalculationTest, CalculationMethods) {
  struct aCase {
    int32_t method;
    std::vector<anMLDurationParameter> parameters;
    double seconds;
  };
  const aCase cases[] = {
      {1, {{Level("a"), 0.0}}, 0.08},          // a sum of 0 is not e^0: the default
      {1, {{Level("a"), std::log(0.2)}}, 0.2}, // e^(ln 0.2)
      {3, {{Level("x"), 0.5}}, 1.0},           // no match leaves the product at 1.0
      {3, {{Level("a"), 0.5}}, 0.5},
      {3, {}, 1.0},                            // a factor without parameters: still 1.0
  };
  for (const aCase &c : cases) {
    anMLDurationInformation information;
    information.calculationMethod = c.method;
    information.factorMap = {0};
    information.root = Leaf(c.parameters);
    anMLDurationContext context(information);
    // phones[1] is "a"; the result is in seconds, so the default of 80 ms shows as 0.08.
    EXPECT_NEAR(MLPhoneDuration(aPhoneCursor::At(phones[1]), context), c.seconds, 1e-12) << c.method;
  }
  // A leaf without leaf factors gives 0.0, so the default, under every method.
  for (int32_t method : {1, 2, 3}) {
    anMLDurationInformation information;
    information.calculationMethod = method;
    information.factorMap = {0};
    // Built by hand, as Leaf() would add a leaf factor.
    information.root = std::make_unique<anMLDurationNode>();
    information.root->type = leafDurationNode;
    anMLDurationContext context(information);
    EXPECT_NEAR(MLPhoneDuration(aPhoneCursor::At(phones[1]), context), 0.08, 1e-12) << method;
  }
}

TEST_F(DurationCalculationTest, BranchWithTheSmallestScoreWins) {
  auto test = [](int32_t include, std::vector<anMLDurationLevel> levels) {
    anMLDurationTest t;
    t.includeExclude = include;
    t.levels = std::move(levels);
    return t;
  };
  anMLDurationInformation information;
  information.calculationMethod = 2;
  information.factorMap = {0};
  information.root = std::make_unique<anMLDurationNode>();
  std::vector<anMLDurationBranch> &branches = information.root->branches;
  branches.resize(4);
  branches[0].tests = {test(1, {Level("x", 0)})};                  // no match
  branches[1].tests = {test(1, {Level("a", 3)})};                  // score 3
  branches[2].tests = {test(1, {Level("t", 0), Level("a", 1)})};   // score 1
  // The phone "a" is not "n", so the exclude test passes and adds 0xFFFFFFFF. The sum wraps in 32
  // bits to 2, and divided by the two tests gives 1.
  branches[3].tests = {test(2, {Level("n", 0)}), test(1, {Level("a", 3)})}; // (0xFFFFFFFF + 3) / 2 = 1
  // The value tells which child was taken: 0.01 for the first branch up to 0.04 for the last.
  for (int i = 0; i < 4; ++i) branches[i].child = Leaf({{Level("a"), 0.01 * (i + 1)}});
  anMLDurationContext context(information);
  EXPECT_DOUBLE_EQ(MLPhoneDuration(aPhoneCursor::At(phones[1]), context), 0.03) << "the earlier of two scores of 1";

  // With the third branch out, scores 3 and 1 remain and the fourth branch wins.
  branches[2].tests[0].includeExclude = 3; // never matches
  EXPECT_DOUBLE_EQ(MLPhoneDuration(aPhoneCursor::At(phones[1]), context), 0.04);
}

TEST_F(DurationCalculationTest, Failures) {
  anMLDurationInformation information = PhoneModel(4);
  anMLDurationContext context(information);
  // Reads the model through the context, so the changes made below between calls take effect. 0
  // means nothing was raised.
  auto number = [&](const anMLDurationInformation &) {
    try {
      MLPhoneDuration(aPhoneCursor::At(phones[1]), context);
    } catch (const anException &failure) {
      return static_cast<int>(failure.message().messageNumber());
    }
    return 0;
  };
  EXPECT_EQ(number(information), 42504);
  information.calculationMethod = 2;
  information.factorMap = {12};
  EXPECT_EQ(number(information), 42503);
  // The file reader would refuse 107, so this failure needs a map set in memory.
  information.factorMap = {107};
  EXPECT_EQ(number(information), 42502);
  information.factorMap = {20}; // three values against a level of one
  EXPECT_EQ(number(information), 42501);
}

} // namespace
