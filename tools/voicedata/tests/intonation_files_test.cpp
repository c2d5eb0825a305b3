#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "intonation_tree.h"
#include "qinton/accent_groups.h"
#include "qinton/intonation_model.h"

namespace {

using P = anIntonationParameter;

std::string Folder(const char* Language) { return std::string(TTS_DATA_DIR) + "/languages/" + Language + "/intonation"; }

// One language's intonation file set, read through the engine's model.
class IntonationFilesTest : public ::testing::Test {
 protected:
  explicit IntonationFilesTest(const std::string& folder) {
    testing::internal::CaptureStderr();
    model = std::make_unique<anIntonationModel>(
        anIntonationFileNames{aString(folder.c_str()), aString((folder + "/nnparams").c_str())});
    notices = testing::internal::GetCapturedStderr();
  }

  std::unique_ptr<anIntonationModel> model;
  std::string notices;
};

class AmericanIntonationFilesTest : public IntonationFilesTest {
 protected:
  AmericanIntonationFilesTest() : IntonationFilesTest(Folder("engusg")) {}
};

// Every file reads, with no line skipped.
TEST_F(AmericanIntonationFilesTest, LoadsWithoutANotice) {
  EXPECT_EQ(notices, "");
  for (uint32_t type = 0; type < accentGroupTypeCount; ++type) {
    const std::vector<double>& points = model->contourPoints(type);
    EXPECT_EQ(model->generation(type).rows, points.size()) << type;
    EXPECT_EQ(model->generation(type).licCf.size(), 3u) << type;
  }
  EXPECT_EQ(model->accentWeight('*'), 1.0);
  EXPECT_EQ(model->stressWeight('1'), 1.0);
  EXPECT_GT(model->stressWeight('2'), model->stressWeight('0'));
}

// On a 105 Hz reference line: a statement runs from about 120 Hz down to
// about 90 Hz; a yes/no question ends well above where it starts.
TEST_F(AmericanIntonationFilesTest, LevelsFallForStatementsAndRiseForQuestions) {
  const double reference = 105.0;
  const double initial = reference * model->parameter(P::DInit2MidRatio);
  const double mid = reference / model->parameter(P::DInit2MidRatio);
  const double questionEnd = reference * model->parameter(P::QDInitRatio) / model->parameter(P::QInit2MidRatio) *
                             model->parameter(P::QFinal2MidRatio);
  EXPECT_NEAR(initial, 120.0, 1.0);
  EXPECT_NEAR(mid, 92.0, 2.0);
  EXPECT_GT(questionEnd, initial + 20.0);
  EXPECT_EQ(model->parameter(P::Slope), 1.0);
  EXPECT_EQ(model->parameter(P::Random), 0.0);

  // The statement's accent peaks and falls back; the question's ends on its top.
  const std::vector<double>& statement = model->contourPoints(declarativeNucleusGroup);
  const std::vector<double>& question = model->contourPoints(questionNucleusGroup);
  ASSERT_GE(statement.size(), 3u);
  EXPECT_LT(statement.back(), *std::max_element(statement.begin(), statement.end()));
  EXPECT_EQ(question.back(), *std::max_element(question.begin(), question.end()));
  EXPECT_GT(question.back(), question.front());
}

// Targets of small timed phrases of one language on given channel lines.
class PhraseIntonationTest : public IntonationFilesTest {
 protected:
  PhraseIntonationTest(const std::string& folder, uint16_t Base, uint16_t Reference, uint16_t Top)
      : IntonationFilesTest(folder), base(Base), reference(Reference), top(Top) {}
  void SetLines(anIntonationTreeBuilder& Tree) const {
    aVoice& voice = Tree.tree->currentVoiceReference();
    voice.baseLine = base;
    voice.referenceLine = reference;
    voice.topLine = top;
  }
  std::vector<int32_t> intonate(anIntonationTreeBuilder& Tree) {
    std::vector<anAccentGroup> groups;
    aMajorPhrase& phrase = *Tree.firstMajor();
    collectAccentGroups(*model, phrase, primaryStress, groups);
    aPhraseRegisters registers;
    anIntonationWorkspace workspace;
    computePhraseIntonation(*model, registers, phrase, groups, workspace);
    return phrase.f0BufferField;
  }
  // The target frame of a time in the phrase (5 ms frames from its start).
  static size_t Frame(const anIntonationTreeBuilder& Tree, uint32_t Time) {
    return (Time - Tree.firstMajor()->startTime()) / 5;
  }
  // The frames of the last word of the phrase, first and last.
  static std::pair<size_t, size_t> LastWordFrames(const anIntonationTreeBuilder& Tree) {
    const aWord& last = *Tree.firstMajor()->lastWordField;
    return {Frame(Tree, last.firstPhoneme()->startTime()), Frame(Tree, last.lastPhoneme()->endTime()) - 1};
  }
  // A line (1/102.4 Hz) in the targets' hundredths of a hertz.
  static int32_t Hundredths(uint16_t Line) { return int32_t(Line) * 1000 / 1024; }
  uint16_t base, reference, top;  // in 1/102.4 Hz
};

// The lines the American default voice is meant for: base 90 Hz,
// reference 105 Hz, top 160 Hz.
class AmericanPhraseIntonationTest : public PhraseIntonationTest {
 protected:
  AmericanPhraseIntonationTest() : PhraseIntonationTest(Folder("engusg"), 9216, 10752, 16384) {}
};

// A statement starts near 120 Hz, its F0 falls from its first accent's
// peak to its end, and it ends on the base line.
TEST_F(AmericanPhraseIntonationTest, AStatementFallsFromItsFirstAccentToItsEnd) {
  anIntonationTreeBuilder tree;
  SetLines(tree);
  tree.minorPhrase({Plain("ta"), Accented("tana"), Plain("da"), Accented("nida"), Plain("ta")});
  const std::vector<int32_t> f0 = intonate(tree);
  ASSERT_GT(f0.size(), 20u);
  EXPECT_NEAR(f0.front(), 12000, 150);
  EXPECT_NEAR(f0.back(), 9000, 150);
  const auto peak = std::max_element(f0.begin(), f0.end());
  EXPECT_GT(*peak, f0.front());  // the accent rises above the phrase curve
  EXPECT_GT(*peak, f0.back() + 1500);
  // From the peak on, nothing climbs back to it.
  EXPECT_LT(*std::max_element(peak + 1, f0.end()), *peak);
}

// A yes/no question ends higher than it starts its last word (its last
// word's end; the pause after it falls back to the base line).
TEST_F(AmericanPhraseIntonationTest, AQuestionEndsHigherThanItsLastWordStarts) {
  anIntonationTreeBuilder tree;
  SetLines(tree);
  tree.minorPhrase({Plain("i"), Plain("nit"), Accented("tata")})
      ->minorPhraseFeatureSetField.insert(yesNoQuestionIntonationPhraseFeature);
  const std::vector<int32_t> f0 = intonate(tree);
  ASSERT_GT(f0.size(), 20u);
  const auto [lastStart, lastEnd] = LastWordFrames(tree);
  ASSERT_LT(lastEnd, f0.size());
  EXPECT_GT(f0[lastEnd], f0[lastStart] + 1000);
  EXPECT_GT(f0[lastEnd], f0.front());
  // Its top is the question level: 105 Hz x 1.5.
  EXPECT_NEAR(*std::max_element(f0.begin() + std::ptrdiff_t(lastStart), f0.begin() + std::ptrdiff_t(lastEnd) + 1),
              15750, 300);
}

// The Italian files on the male voice's default lines (65, 90 and 160 Hz)
// and the female voice's (120, 145 and 215 Hz).
class ItalianPhraseIntonationTest : public PhraseIntonationTest,
                                    public ::testing::WithParamInterface<std::array<uint16_t, 3>> {
 protected:
  ItalianPhraseIntonationTest()
      : PhraseIntonationTest(Folder("itaits"), GetParam()[0], GetParam()[1], GetParam()[2]) {}
};

// Every file reads without a skipped line; a statement starts above the
// reference line, falls after its accent's peak and ends near the base
// line; a yes/no question ends its last word well above where that word
// starts and above the statement's start.
TEST_P(ItalianPhraseIntonationTest, StatementsFallAndQuestionsRise) {
  EXPECT_EQ(notices, "");
  anIntonationTreeBuilder statement;
  SetLines(statement);
  statement.minorPhrase({Plain("i"), Accented("dita"), Plain("da"), Accented("tanta"), Plain("ta")});
  const std::vector<int32_t> falling = intonate(statement);
  ASSERT_GT(falling.size(), 20u);
  EXPECT_GT(falling.front(), Hundredths(reference));
  EXPECT_LT(std::abs(falling.back() - Hundredths(base)), 1000);
  const auto peak = std::max_element(falling.begin(), falling.end());
  EXPECT_LT(*std::max_element(peak + 1, falling.end()), *peak);
  EXPECT_GT(*peak, falling.back() + 1500);

  anIntonationTreeBuilder question;
  SetLines(question);
  question.minorPhrase({Plain("i"), Plain("di"), Accented("tata")})
      ->minorPhraseFeatureSetField.insert(yesNoQuestionIntonationPhraseFeature);
  const std::vector<int32_t> rising = intonate(question);
  const auto [lastStart, lastEnd] = LastWordFrames(question);
  ASSERT_LT(lastEnd, rising.size());
  EXPECT_GT(rising[lastEnd], rising[lastStart] + 1500);
  EXPECT_GT(rising[lastEnd], falling.front());
}

INSTANTIATE_TEST_SUITE_P(MaleAndFemale, ItalianPhraseIntonationTest,
                         ::testing::Values(std::array<uint16_t, 3>{6656, 9216, 16384},
                                           std::array<uint16_t, 3>{12288, 14848, 22016}));

}  // namespace
