#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "cppbase/exception.h"
#include "intonation_tree.h"
#include "model_fixture.h"
#include "qinton/accent_groups.h"

namespace {

class PhraseIntonationTest : public ::testing::Test {
protected:
  // Writes the model files and reads them.
  void build() {
    folder.write();
    model = std::make_unique<anIntonationModel>(
        anIntonationFileNames{aString(folder.folder().c_str()), aString(folder.path("nnparams").c_str())});
  }
  // Targets of the first major phrase. The workspace is the fixture's, as
  // a channel's is kept from phrase to phrase.
  std::vector<int32_t> intonate(anIntonationTreeBuilder &tree) {
    std::vector<anAccentGroup> groups;
    aMajorPhrase &phrase = *tree.firstMajor();
    collectAccentGroups(*model, phrase, primaryStress, groups);
    computePhraseIntonation(*model, registers, phrase, groups, workspace);
    return phrase.f0BufferField;
  }
  static bool Reaches(const std::vector<int32_t> &targets, int32_t value) {
    return std::any_of(targets.begin(), targets.end(), [&](int32_t t) { return std::abs(t - value) <= 1; });
  }

  aModelFolder folder;
  std::unique_ptr<anIntonationModel> model;
  aPhraseRegisters registers;
  anIntonationWorkspace workspace;
};

TEST(IntonationRandomTest, EveryThreadStartsTheSameSequence) {
  std::vector<uint32_t> draws;
  std::thread([&] {
    for (int i = 0; i < 3; ++i) draws.push_back(NextIntonationRandom());
  }).join();
  EXPECT_EQ(draws, (std::vector<uint32_t>{41, 18467, 6334}));
}

TEST_F(PhraseIntonationTest, OneTargetPerFiveMillisecondFrame) {
  build();
  struct aCase {
    uint32_t start, end;
    std::size_t targets;
  };
  for (aCase c : {aCase{1003, 1502, 100}, aCase{1000, 1004, 0}, aCase{1001, 1003, 0}}) {
    anIntonationTreeBuilder tree(c.start, 1);
    tree.minorPhrase({Accented("ta")}, false, 0);
    tree.firstMajor()->lastMinorPhrase()->finalSilence().endTimeField = c.end;
    EXPECT_EQ(intonate(tree).size(), c.targets) << c.start << " to " << c.end;
  }
  // Appended after what the buffer holds.
  anIntonationTreeBuilder tree(1003);
  tree.minorPhrase({Accented("ta")});
  tree.firstMajor()->f0BufferField = {7};
  tree.firstMajor()->lastMinorPhrase()->finalSilence().endTimeField = 1502;
  std::vector<int32_t> targets = intonate(tree);
  ASSERT_EQ(targets.size(), 101u);
  EXPECT_EQ(targets[0], 7);
}

TEST_F(PhraseIntonationTest, PhraseCurveFallsFromTheStartToTheBaseLevel) {
  build();
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Plain("ta"), Plain("na"), Plain("da")});
  std::vector<int32_t> targets = intonate(tree);
  ASSERT_EQ(targets.size(), (tree.clock - 1000) / 5);
  // Start: initial level 120 Hz × 0.798 (one minor phrase); end: base line 80 Hz.
  EXPECT_NEAR(targets.front(), 9576, 1);
  EXPECT_NEAR(targets.back(), 8000, 1);
  EXPECT_TRUE(std::is_sorted(targets.rbegin(), targets.rend())) << "no accent, only the fall";

  // Slope and Intercept convert the curve.
  folder.files["nnparams"] += "Slope 2\nIntercept 10\n";
  build();
  anIntonationTreeBuilder again;
  again.minorPhrase({Plain("ta"), Plain("na"), Plain("da")});
  std::vector<int32_t> converted = intonate(again);
  ASSERT_EQ(converted.size(), targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_NEAR(converted[i], 2 * targets[i] + 1000, 2) << i;
}

TEST_F(PhraseIntonationTest, PeaksAreLimitedByTheirCeilings) {
  build();
  // A question nucleus peaks exactly at the question final level:
  // 100 Hz × QDInitRatio 1 ÷ QInit2MidRatio 1 × QFinal2MidRatio 1.5.
  anIntonationTreeBuilder question;
  question.minorPhrase({Plain("ta"), Accented("tana")})->minorPhraseFeatureSetField.insert(
      yesNoQuestionIntonationPhraseFeature);
  std::vector<int32_t> targets = intonate(question);
  EXPECT_TRUE(Reaches(targets, 15000));

  // An explicit accent without prominence peaks at 550 Hz, with no NaN.
  anIntonationTreeBuilder unbounded;
  aTestWord word = Accented("tana", NoProminence);
  word.fate.insert(isMarkedFate);
  unbounded.minorPhrase({Plain("ta"), word, Plain("da")});
  targets = intonate(unbounded);
  EXPECT_TRUE(Reaches(targets, 55000));
  EXPECT_LE(*std::max_element(targets.begin(), targets.end()), 55000 + 2000);
}

TEST_F(PhraseIntonationTest, AccentRaisesTheCurveOnlyWhereItsGroupIs) {
  // The same phrase with an accent weight of 0 keeps only the phrase curve.
  folder.files["Scalefile"] = "Accent * 0\nStress 1 1\nProminence t 1\n";
  build();
  anIntonationTreeBuilder flat, accented;
  flat.minorPhrase({Plain("ta"), Accented("na"), Plain("ta"), Plain("da")});
  std::vector<int32_t> base = intonate(flat);
  folder.files["Scalefile"] = "Accent * 2\nStress 1 1\nProminence t 1\n";
  build();
  accented.minorPhrase({Plain("ta"), Accented("na"), Plain("ta"), Plain("da")});
  std::vector<int32_t> raised = intonate(accented);
  ASSERT_EQ(base.size(), raised.size());
  // The accent's group starts at 1120 ms: frame 24 from 1000 ms.
  for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(raised[i], base[i]) << i;
  bool higher = false;
  for (std::size_t i = 24; i < base.size(); ++i) higher |= raised[i] > base[i];
  EXPECT_TRUE(higher);
}

TEST_F(PhraseIntonationTest, KeptWorkspaceLeavesNothingOfEarlierPhrases) {
  // A channel keeps its curve buffers from phrase to phrase: a phrase
  // intonated after longer and shorter ones gets the targets it gets alone.
  build();
  // Long: a question of two minor phrases and several accents; short: one accent.
  auto phrase = [](bool Long) {
    auto tree = std::make_unique<anIntonationTreeBuilder>();
    if (!Long) {
      tree->minorPhrase({Accented("ta")});
      return tree;
    }
    tree->minorPhrase({Plain("ta"), Accented("tana"), Plain("da"), Accented("nadana")});
    tree->minorPhrase({Plain("ta"), Accented("dantana")})->minorPhraseFeatureSetField.insert(
        yesNoQuestionIntonationPhraseFeature);
    return tree;
  };
  const std::vector<int32_t> shortAlone = intonate(*phrase(false));
  workspace = anIntonationWorkspace();
  const std::vector<int32_t> longAlone = intonate(*phrase(true));
  ASSERT_GT(longAlone.size(), shortAlone.size());
  for (bool isLong : {false, true, false, false, true, true})
    EXPECT_EQ(intonate(*phrase(isLong)), isLong ? longAlone : shortAlone) << (isLong ? "long" : "short");
}

TEST_F(PhraseIntonationTest, DegenerateNumbersStayFinite) {
  // Initial level equal to the base level (ratio 1, base line at the
  // reference line); equal point times; a group ending where its final
  // sonorant ends.
  folder.files["nnparams"] += "DInit2MidRatio 1\n";
  folder.files["gen1.dep.pars"] = GenerationFile(0.0, 1.0);
  build();
  anIntonationTreeBuilder tree;
  tree.tree->currentVoiceReference().baseLine = tree.tree->currentVoiceReference().referenceLine;
  tree.minorPhrase({Accented("ta"), Plain("t")});
  std::vector<int32_t> targets = intonate(tree);
  ASSERT_FALSE(targets.empty());
  for (int32_t target : targets) {
    EXPECT_GT(target, 5000) << "NaN would give 0";
    EXPECT_LT(target, 55001);
  }

  // Targets beyond 32 bits are clamped.
  folder.files["nnparams"] += "Slope 1e12\n";
  build();
  anIntonationTreeBuilder large;
  large.minorPhrase({Accented("ta")});
  targets = intonate(large);
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.front(), INT32_MAX);
}

TEST_F(PhraseIntonationTest, UntimedPhraseIsRefused) {
  build();
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Accented("ta")});
  tree.firstMajor()->lastMinorPhrase()->finalSilence().endTimeField = UndefinedTiming;
  try {
    intonate(tree);
    ADD_FAILURE() << "no failure";
  } catch (const anException &failure) {
    EXPECT_EQ(failure.message().messageNumber(), 40312);
  }
}

} // namespace
