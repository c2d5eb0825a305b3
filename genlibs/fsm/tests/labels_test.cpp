/*
 * Loads label files from temporary text and checks the resulting set together with the message
 * numbers reported on the way. Load writes the text, runs LoadLabelFiles and copies the messages
 * out; LabelsOf then looks texts up in the set. The caller owns the set and releases it with
 * FreeLabelSet. A last test compares the outline FSMDumpObject prints to standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "fsm/fsmlabels.h"
#include "fsm_fixture.h"

namespace {

struct Loaded {
  FSMLabelSet* set = nullptr;
  std::vector<uint16_t> numbers;
  std::vector<std::string> inserts;
};

Loaded Load(const std::string& text, uint32_t flags = 0) {
  aTempFile file("fsm_labels_test");
  file.write(std::vector<unsigned char>(text.begin(), text.end()));
  aMessageList messages(true);
  aStatus status;
  // Starts at a value the loader must overwrite, so the check for 0 below cannot pass by accident.
  uint32_t line = 99;
  Loaded loaded;
  LoadLabelFiles(aString(file.path().c_str()), &loaded.set, "main", &status, flags, &line, messages);
  EXPECT_EQ(line, 0u);
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next()) {
    loaded.numbers.push_back(m->messageNumber());
    loaded.inserts.push_back(m->insertImage(1) + "|" + m->insertImage(3));
  }
  return loaded;
}

// An unknown text gives an empty vector, so callers need no null check.
std::vector<int32_t> LabelsOf(const FSMLabelSet* set, const char* text) {
  const FSMStringToLabel* record = LookUpStringLabel(text, set);
  return record == nullptr ? std::vector<int32_t>() : std::vector<int32_t>(record->labels, record->labels + record->count);
}

TEST(LabelFiles, TextsCarrySeveralLabelsAndLabelsOneText) {
  // Mixes both line endings and leaves the last line unterminated. Label 4 already belongs to "a",
  // so "b 4" is refused with a warning and "b" keeps 3; the counted labels are 3, 4 and 5.
  Loaded l = Load("eps 0\r\na 4\nb 3\r\na 5\nb 4");
  EXPECT_EQ(LabelsOf(l.set, "a"), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(std::string(LookUpLabelString(4, l.set)->text), "a");  // b does not take label 4
  EXPECT_EQ(std::string(LookUpLabelString(0, l.set)->text), "eps");
  EXPECT_EQ(l.numbers, (std::vector<uint16_t>{23609}));
  EXPECT_EQ(l.set->count, 3);  // label 0 not counted; the refused second 4 neither
  EXPECT_TRUE(std::is_sorted(l.set->labels, l.set->labels + l.set->count));
  EXPECT_EQ(l.set->largest, 5u);
  aStatus status;
  FSM* all = LabelSetAcceptor(l.set, &status);
  // The set keeps the acceptor and returns the same one again, so the test does not free it
  // separately.
  EXPECT_EQ(LabelSetAcceptor(l.set, &status), all);
  EXPECT_EQ(ArcsOf(all, 0, &status).size(), 3u);
  EXPECT_EQ(all->cls->final(all, 0, &status), 0.0);
  FreeLabelSet(&l.set, &status);
  EXPECT_EQ(l.set, nullptr);
}

TEST(LabelFiles, DamagedLinesAreRepairedWithWarnings) {
  // For the long number, 123456789 is still below the limit, so the next digit is taken and gives
  // 1234567890; that is above it, so 123 is dropped with one warning. The five warnings for
  // "extra" are one per letter.
  const struct {
    const char* text;
    std::vector<uint16_t> numbers;
    const char* label;
    std::vector<int32_t> labels;
  } cases[] = {
      {"alone\nx 1\n", {23618}, "x", {1}},
      {"x 1234567890123\n", {23620}, "x", {1234567890}},  // the value before it passed 214748364
      {"x 12y\n", {23621}, "x", {12}},
      {"x 7 extra\n", {23623, 23623, 23623, 23623, 23623}, "x", {7}},
      {"x \x01 3\n", {23619}, "x", {3}},
      {"\x02x 3\n", {23617}, "x", {3}},
  };
  aStatus status;
  for (const auto& c : cases) {
    Loaded l = Load(c.text);
    EXPECT_EQ(l.numbers, c.numbers) << c.text;
    EXPECT_EQ(LabelsOf(l.set, c.label), c.labels) << c.text;
    FreeLabelSet(&l.set, &status);
  }
}

TEST(LabelFiles, ProgressMessagesAndSortingWhenAsked) {
  Loaded l = Load("b 9\na 2\n", FSMLabelProgress);
  EXPECT_EQ(l.numbers, (std::vector<uint16_t>{23611, 23612, 23615, 23616, 23624, 23625}));
  // Label 9 came first in the file, so 2 in front shows the sorting.
  EXPECT_EQ(l.set->labels[0], 2);
  aStatus status;
  FreeLabelSet(&l.set, &status);
  aMessageList messages(true);
  FSMLabelSet* set = nullptr;
  try {
    LoadLabelFiles(aString("/nonexistent/labels"), &set, "main", &status, 0, nullptr, messages);
    // Reached only if nothing was thrown: a file that cannot be opened is reported by exception,
    // and the set pointer stays null.
    FAIL();
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 15102);
  }
  EXPECT_EQ(set, nullptr);
}

TEST(DumpObject, WritesTheRecordsOutline) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMAccep, 2, {}, {}, 1, &status);
  testing::internal::CaptureStderr();
  FSMDumpObject("here", "m", fsm, false, &status);
  FSMDumpObject("here", "n", nullptr, false, &status);
  // The comparison is exact, spacing included; a null machine gets its own line instead of being
  // read.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[here] m = {\n   data = [all fields omitted],\n   type = FSMAccep,\n   clas = {\n       name = basic,\n"
            "       numstates = 2,\n       start = 1,\n       [other fields omitted]\n   } // end clas\n} // end m\n"
            "[here]  n is NULL.\n");
  FSMFree(fsm, &status);
}

}  // namespace
