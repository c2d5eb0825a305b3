// What set-up reads from the label set: parts labels, built-in labels and
// the placeholder label of the text machine.

#include <gtest/gtest.h>

#include "mlfe_test_support.h"

namespace {

// Sets up channels with small label files of their own and looks at what the front end derives
// from them: the sorted parts labels, the built-in boundary labels and the placeholder label.
TEST(MultiLingualLabelSetup, PartsBuiltinsAndPlaceholderAreReady) {
  aDataFolder folder("oldmlfe_labels");
  folder.write("tags.lab", "## 1\na 2\nb 3\n.. 4\nNN 5\nVB 6\n");
  // VB comes first and the lines end in CR LF, yet the result must be 5, 6: in ascending order and
  // without the line ends spoiling the names.
  folder.write("tags.parts", "VB\r\nNN\r\n");
  aSetupRun run({"-german", "-dd", folder.path(), "-labelfile", folder.file("tags.lab"), "-partsfile",
                 folder.file("tags.parts")});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const aMultiLingualFrontEnd& frontEnd = *run.frontEnd();
  EXPECT_EQ(frontEnd.partsLabels.labels, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(frontEnd.builtinLabels.wordBoundary, 1);
  EXPECT_EQ(frontEnd.builtinLabels.majorBoundary, 4);
  // The label set has no question boundary. That is allowed and leaves the label undefined.
  EXPECT_EQ(frontEnd.builtinLabels.questionBoundary, undefinedLabel);
  ASSERT_NE(frontEnd.textMachine, nullptr);
  // The placeholder is one above the highest label, 6, so it cannot clash with a real one.
  EXPECT_EQ(frontEnd.textMachine->placeholderLabel(), 7);
  EXPECT_NE(frontEnd.textMachine->editTransducer(), nullptr);
}

TEST(MultiLingualLabelSetup, LabelSetWithoutWordBoundaryFailsSetUp) {
  aDataFolder folder("oldmlfe_labels");
  // The word boundary label ## is left out; unlike the question boundary it is required.
  folder.write("nobound.lab", "a 2\nb 3\n");
  aSetupRun run({"-german", "-dd", folder.path(), "-labelfile", folder.file("nobound.lab")});
  EXPECT_TRUE(run.failed());
  EXPECT_TRUE(HasMessage(run.messages, 43508));
}

}  // namespace
