#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "qinton/intonation_model.h"

namespace {

using P = anIntonationParameter;

const std::string folder = std::string(TTS_DATA_DIR) + "/languages/engusg/intonation";

class AmericanIntonationFilesTest : public ::testing::Test {
 protected:
  AmericanIntonationFilesTest() {
    testing::internal::CaptureStderr();
    model = std::make_unique<anIntonationModel>(
        anIntonationFileNames{aString(folder.c_str()), aString((folder + "/nnparams").c_str())});
    notices = testing::internal::GetCapturedStderr();
  }

  std::unique_ptr<anIntonationModel> model;
  std::string notices;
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

}  // namespace
