#include <gtest/gtest.h>

#include <string>

#include "group_fixture.h"
#include "mldur/duration_information.h"
#include "voicedata/duration_model.h"

namespace {

// Second half of the left phone and first half of the right one in a
// fixture diphone of Frames pitchmarks every Period samples (the first at
// Period, the middle frame Frames / 2).
double SecondHalf(unsigned Frames, unsigned Period) { return (Frames / 2 + 1) * Period / 16000.0; }
double FirstHalf(unsigned Frames, unsigned Period) { return (Frames - 1 - Frames / 2) * Period / 16000.0; }

// t and a measured from their halves; the stressed a from the "a1"
// diphones; diphones at a pause and unknown names are not measured.
class DurationModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = WriteGroup({MakeDiphone("t-a", 6, 160), MakeDiphone("a-t", 8, 160), MakeDiphone("t-a1", 10, 200),
                        MakeDiphone("a1-t", 10, 200), MakeDiphone("#-t", 12, 300), MakeDiphone("a-#", 12, 300),
                        MakeDiphone("x-t", 12, 300)});
    std::string error;
    ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << error;
    durations = MeasurePhoneDurations(group, ItalianPhoneSet());
  }
  std::vector<uint8_t> bytes;
  aGroupFile group;
  aPhoneDurations durations;
};

TEST_F(DurationModelTest, PhonesAreTheMediansOfTheirHalves) {
  ASSERT_EQ(durations.phones.size(), 2u);
  const double t = (SecondHalf(6, 160) + SecondHalf(10, 200)) / 2 + (FirstHalf(8, 160) + FirstHalf(10, 200)) / 2;
  EXPECT_NEAR(durations.phones.at('t').seconds, t, 1e-6);
  EXPECT_EQ(durations.phones.at('t').stressedSeconds, 0.0);
  EXPECT_EQ(durations.phones.at('t').halves, 4u);
  EXPECT_NEAR(durations.phones.at('a').seconds, SecondHalf(8, 160) + FirstHalf(6, 160), 1e-6);
  EXPECT_NEAR(durations.phones.at('a').stressedSeconds, SecondHalf(10, 200) + FirstHalf(10, 200), 1e-6);
  EXPECT_TRUE(durations.problems.empty());
}

// The file reads back through the duration module's reader: the stress
// test at the root, the stressed leaf first; each leaf gives every phone
// of the set a duration (a stop's split into closure and burst), the
// silence its own, and lengthens phrase-final phones.
TEST_F(DurationModelTest, TheDurationModulesReaderTakesTheFile) {
  aDurationShape shape;
  shape.tempo = 0.5;
  const std::vector<uint8_t> file = DurationInformationFile(durations, ItalianPhoneSet(), shape);
  anMLDurationInformation information;
  ASSERT_TRUE(information.loadBytes(file.data(), file.size()));
  EXPECT_EQ(information.calculationMethod, 3);
  EXPECT_EQ(information.factorMap, (std::vector<int32_t>{phoneFactor, syllableStressFactor, rightBoundaryFactor}));
  ASSERT_EQ(information.root->type, innerDurationNode);
  ASSERT_EQ(information.root->branches.size(), 2u);
  for (size_t b = 0; b < 2; ++b) {
    const anMLDurationBranch& branch = information.root->branches[b];
    ASSERT_EQ(branch.tests.size(), 1u);
    EXPECT_EQ(branch.tests[0].factorPosition, 1u);
    EXPECT_EQ(branch.tests[0].includeExclude, b == 0 ? 1 : 2);
    ASSERT_EQ(branch.tests[0].levels.size(), 1u);
    EXPECT_EQ(branch.tests[0].levels[0].items[0].integerValue(), 1);
  }
  auto parameter = [&](size_t Branch, size_t Factor, const std::string& Symbol) {
    for (const anMLDurationParameter& p : information.root->branches[Branch].child->leafFactors[Factor].parameters)
      if (p.level.items[0].text == Symbol) return p.value;
    return -1.0;
  };
  const double t = durations.phones.at('t').seconds * 0.5, m = (durations.phones.at('t').seconds + durations.phones.at('a').seconds) / 2 * 0.5;
  const struct {
    size_t branch;
    const char* symbol;
    double seconds;
  } cases[] = {
      {0, "a", durations.phones.at('a').stressedSeconds * 0.5}, {1, "a", durations.phones.at('a').seconds * 0.5},
      {0, "tcl", t * shape.closureShare},                       {1, "t", t * (1 - shape.closureShare)},
      {1, "m", m},                                               {1, "kcl", m * shape.closureShare},
      {0, "*", shape.silenceSeconds},                           {1, "tc", -1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(parameter(c.branch, 0, c.symbol), c.seconds, 1e-9) << c.symbol;
  // One parameter per symbol: 33 phones, ten of them split, and the silence.
  EXPECT_EQ(information.root->branches[1].child->leafFactors[0].parameters.size(), 44u);
  EXPECT_TRUE(information.root->branches[0].child->leafFactors[1].parameters.empty());
  EXPECT_EQ(parameter(0, 2, "M"), shape.majorFinal);
  EXPECT_EQ(parameter(1, 2, "m"), shape.minorFinal);
}

}  // namespace
