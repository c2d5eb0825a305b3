// The parts file and the built-in labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "mlfe_test_support.h"
#include "oldmlfe/mlparts.h"

namespace {

// Loads a label set from a file written by the test, and releases the set and the files after each
// test.
class LabelFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeLabelSet(&labels, &status);
    // The message text is released with free(); `status` starts zeroed, so this does nothing when
    // no message was set.
    std::free(status.message);
    for (const std::string& path : files) std::remove(path.c_str());
  }
  std::string file(const std::string& name, const std::string& bytes) {
    // The path is recorded before the file is written, so TearDown removes it in any case. The
    // process id keeps test processes running side by side apart.
    files.push_back(::testing::TempDir() + "mlparts_" + std::to_string(::getpid()) + "_" + name);
    WriteFile(files.back(), bytes);
    return files.back();
  }
  void load(const std::string& labelText) {
    // The path is kept because the messages of retrieveBuiltins quote it.
    labelPath = file("labels.lab", labelText);
    uint32_t scratch = 0;
    LoadLabelFiles(aString(labelPath.c_str()), &labels, "main", &status, 0, &scratch, messages);
    ASSERT_NE(labels, nullptr);
  }

  FSMStatus status{};
  FSMLabelSet* labels = nullptr;
  aMessageList messages{true};
  std::string labelPath;
  std::vector<std::string> files;
};

// Labels 1 to 10 are the built-in ones, in the order in which BuiltinLabelsAreFound lists the
// fields. VB comes before NN although its number is higher, which lets the sorting of parts labels
// be seen.
const char* const fullLabels = "## 1\n,, 2\n.. 3\naa 4\nii 5\n!! 6\n?? 7\nACC:+ 8\nACC:- 9\nACC:c 10\nVB 12\nNN 11\n";

TEST_F(LabelFileTest, PartsFileNamesAreLookedUpAndSorted) {
  load(fullLabels);
  // Tabs, "\r\n" and empty lines all separate names.
  const std::string parts = file("p.parts", "VB\tXX\r\n\r\nNN");
  const aPartsLabels read = ReadPartsFile(aString(parts.c_str()), labels, 0, messages);
  // The file order would give 12, then 11; the result is sorted by number.
  EXPECT_EQ(read.labels, (std::vector<int32_t>{11, 12}));
  // Counts the names read, including the unknown XX, so it can exceed the number of labels.
  EXPECT_EQ(read.names, 3u);
  EXPECT_TRUE(read.contains(11));
  // Label 1 exists in the label set but is not named in the parts file.
  EXPECT_FALSE(read.contains(1));
  // An unknown name is reported and skipped, and reading goes on.
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{43506});
  EXPECT_EQ(MessageText(messages, 43506), "[ReadPartsFile] Cannot find part label \"XX\".");

  // Control characters separate names just as blanks do, and a name given twice keeps both
  // entries.
  const struct {
    const char* text;
    std::vector<int32_t> labels;
  } cases[] = {{"", {}}, {" \x01\x7F NN\n\n", {11}}, {"NN NN", {11, 11}}};
  for (const auto& c : cases) EXPECT_EQ(ParsePartsText(c.text, labels, messages).labels, c.labels) << c.text;
}

TEST_F(LabelFileTest, PartsFileTraceAndOpenFailure) {
  load(fullLabels);
  const std::string parts = file("t.parts", "NN VB");
  // The trace flag adds progress messages; without it a clean read leaves the list empty.
  ReadPartsFile(aString(parts.c_str()), labels, labelSetupTrace, messages);
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{43502, 43504, 43507}));
  EXPECT_EQ(MessageText(messages, 43504), "[ReadPartsFile] Requested 5 byte(s) from parts file \"" + parts +
                                              "\"; fread read 5 byte(s).");
  EXPECT_EQ(MessageText(messages, 43507),
            "[ReadPartsFile] Parts file \"" + parts + "\" successfuly read; it contains 2 part labels.");
  try {
    ReadPartsFile(aString((parts + ".missing").c_str()), labels, 0, messages);
    // Reached only when the call returns instead of throwing.
    FAIL();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43503);
    EXPECT_EQ(failure.kind(), pathOpenError);
  }
}

TEST_F(LabelFileTest, BuiltinLabelsAreFound) {
  load(fullLabels);
  const aBuiltinLabels b = retrieveBuiltins(labels, aString(labelPath.c_str()), 0, messages);
  EXPECT_EQ((std::vector<int32_t>{b.wordBoundary, b.minorBoundary, b.majorBoundary, b.accentualBoundary,
                                  b.intermediateBoundary, b.exclamationBoundary, b.questionBoundary, b.accentedMarker,
                                  b.unaccentedMarker, b.cliticizedMarker}),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // With every label found and no trace flag, nothing is reported.
  EXPECT_TRUE(messages.firstMessage() == nullptr);
}

TEST_F(LabelFileTest, MissingBuiltinsStayUndefined) {
  // Holds only the word boundary, the major boundary and the unaccented marker, so the other seven
  // built-ins are missing.
  load("## 1\n.. 3\nACC:- 9\n");
  const aBuiltinLabels b = retrieveBuiltins(labels, aString(labelPath.c_str()), labelSetupTrace, messages);
  // A missing label other than the word boundary is no error; its field takes undefinedLabel.
  EXPECT_EQ(b.questionBoundary, undefinedLabel);
  EXPECT_EQ(b.accentedMarker, undefinedLabel);
  EXPECT_EQ(b.unaccentedMarker, 9);
  EXPECT_EQ(MessageNumbers(messages),
            (std::vector<uint16_t>{43509, 43510, 43513, 43514, 43516, 43518, 43520, 43522, 43523, 43524}));
  // The three texts checked show the different wordings: a boundary not found, a boundary found
  // with its number, and a marker reported as UNDEFINED.
  EXPECT_EQ(MessageText(messages, 43520), "[retrieveBuiltins] Cannot find the question (major phrase) boundary label "
                                          "\"??\" in the label set read from file \"" + labelPath + "\".");
  EXPECT_EQ(MessageText(messages, 43513), "[retrieveBuiltins] The major phrase boundary label \"..\" is 3 in the "
                                          "label set read from file \"" + labelPath + "\".");
  EXPECT_EQ(MessageText(messages, 43522), "[retrieveBuiltins] The accented marker label \"ACC:+\" is UNDEFINED in "
                                          "the label set read from file \"" + labelPath + "\".");
}

TEST_F(LabelFileTest, LabelSetWithoutWordBoundaryIsRefused) {
  // The word boundary "##" is the one label that must exist: without it the call throws a fatal
  // error instead of leaving the field undefined.
  load(".. 3\n");
  try {
    retrieveBuiltins(labels, aString(labelPath.c_str()), 0, messages);
    FAIL();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43508);
    EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
  }
}

}  // namespace
