// Text regions, the stored text and the text machine over a tiny label set.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fsm/fsmbasic.h"
#include "mlfe_test_support.h"
#include "oldmlfe/mltextfsm.h"

namespace {

using aLabelPath = std::vector<std::pair<int32_t, int32_t>>;

// Gives each test a label set loaded from a small file, in which "##" is 1, a is 2, b is 3 and the
// two-byte character is 4; the expected paths are written in these numbers. A test first calls
// build to get the machine, then either passes a string to stringToFsm or collects pieces with
// region and hands regions and text to textRegionsToFSM.
class TextMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from writing the same file. The
    // file is removed as soon as the labels have been loaded.
    const std::string path = ::testing::TempDir() + "mltextfsm_" + std::to_string(::getpid()) + ".lab";
    WriteFile(path, "## 1\na 2\nb 3\n\xA4\x40 4\n");
    uint32_t scratch = 0;
    LoadLabelFiles(aString(path.c_str()), &labels, "main", &status, 0, &scratch, messages);
    std::remove(path.c_str());
    ASSERT_NE(labels, nullptr);
  }
  void TearDown() override {
    // The machine was constructed with the labels pointer, so it goes before the label set is
    // freed.
    machine.reset();
    FreeLabelSet(&labels, &status);
    std::free(status.message);
  }
  void build(bool ignoreSpace, bool twoByte = false, uint32_t debugFlags = 0) {
    // When blanks count, " " is stored under number 1, the number of "##", before the machine is
    // constructed. A blank in the text then reads as a word boundary.
    if (!ignoreSpace) {
      uint32_t scratch = 0;
      StoreStringToLabel(" ", 1, labels, 0, &scratch, messages);
    }
    machine = std::make_unique<aTextMachine>(labels, messages, status, debugFlags, ignoreSpace, twoByte, false);
    uint32_t scratch = 0;
    machine->buildEditMachines(&scratch);
  }
  int32_t states(FSM* m) { return m->cls->numstates(m, &status); }
  // The (input, output) labels along the first arcs from the start state,
  // without the epsilon arcs that join concatenated pieces.
  aLabelPath path(FSM* m) {
    aLabelPath out;
    // Follows the first arc of each state only, so it describes a machine fully only if that
    // machine is a single chain. A state without arcs or a negative start ends the walk, and the
    // limit of 50 pairs stops it on a labelled cycle.
    for (int32_t s = m->cls->start(m, &status); s >= 0 && out.size() < 50;) {
      const FSMArc* arcs = nullptr;
      if (m->cls->arcs(m, s, &arcs, &status) == 0) break;
      if (arcs[0].ilabel != 0 || arcs[0].olabel != 0) out.emplace_back(arcs[0].ilabel, arcs[0].olabel);
      s = arcs[0].nextstate;
    }
    return out;
  }
  void region(aRegionTextType kind, const char* piece) {
    // The region is opened before its text is stored, so its offset is where the piece begins. The
    // NUL then ends the piece, so that it can be read as a C string from that offset.
    regions.open(kind, text.length());
    text.store(piece, false);
    text.appendNul();
  }

  FSMStatus status{};
  FSMLabelSet* labels = nullptr;
  aMessageList messages{true};
  std::unique_ptr<aTextMachine> machine;
  aTextRegionController regions;
  aStoredText text;
};

TEST_F(TextMachineTest, InputChainHasOneStepPerCharacter) {
  const struct {
    bool ignoreSpace;
    bool twoByte;
    const char* text;
    int32_t states;
  } cases[] = {
      {false, false, "a b", 4},  // the blank reads as "##"
      {true, false, "a b", 3},   {true, false, " \t\r\na\r\n", 2},
      {true, true, "\xA4\x40" "a", 3},  // a Big5 pair is one step
      {true, true, "a\xA4", 2},         // a lone lead byte before the end is dropped with 43316
  };
  for (const auto& c : cases) {
    TearDown();
    // TearDown frees status.message but leaves the pointer in place; without this reset the next
    // TearDown could free it again.
    status = {};
    SetUp();
    build(c.ignoreSpace, c.twoByte);
    testing::internal::CaptureStderr();
    machine->stringToFsm(c.text);
    testing::internal::GetCapturedStderr();
    FSM* input = machine->inputFsm();
    EXPECT_EQ(states(input), c.states) << c.text;
    // A chain of n accepted characters has the states 0 to n, so the last of them must be the
    // final one, at no cost. For "a b" that is state 3 of 4.
    EXPECT_TRUE(input->cls->final(input, c.states - 1, &status) == 0.0) << c.text;
    EXPECT_EQ(input->cls->start(input, &status), 0);
  }
}

TEST_F(TextMachineTest, UnknownCharacterIsDroppedWithAWarning) {
  build(true);
  testing::internal::CaptureStderr();
  machine->stringToFsm("a?b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Weird condition in stringToFsm:  neither a label nor a weight.\n");
  // The two characters that remain give the states 0, 1 and 2; the unknown one leaves no gap in
  // the chain.
  EXPECT_EQ(states(machine->inputFsm()), 3);
  EXPECT_EQ(MessageText(messages, 43316),
            "[tokenizeString] No label corresponds to \"?\", which has therefore been ignored.");
}

TEST_F(TextMachineTest, EscapeBecomesAPlaceholderThatTheEditTransducerDeletes) {
  build(false);
  const int32_t dummy = machine->placeholderLabel();
  // The label file ends at 4, and the blank reused number 1, so the placeholder gets the next free
  // number.
  EXPECT_EQ(dummy, 5);
  region(TEXT_ORDINARY, "a ");
  region(TEXT_ESCAPE, "\\!x");
  region(TEXT_ORDINARY, "b ");
  machine->textRegionsToFSM(regions, text, nullptr, 0);
  ASSERT_NE(machine->textFsa(), nullptr);
  EXPECT_TRUE(machine->ownsTextFsa());
  // The whole escape, whatever its length, is one arc that reads the placeholder and writes
  // nothing (output 0). The ordinary pieces before and after it keep the same label on both sides.
  EXPECT_EQ(path(machine->textFsa()), (aLabelPath{{2, 2}, {1, 1}, {dummy, 0}, {3, 3}, {1, 1}}));
  std::vector<bool> converted;
  regions.forEachRegion([&](const aTextRegion& r) { converted.push_back(r.converted); });
  // Only the region that was replaced by a placeholder is marked as converted.
  EXPECT_EQ(converted, (std::vector<bool>{false, true, false}));
}

TEST_F(TextMachineTest, IgnoreSpaceDeletesTheBoundaryBeforeThePlaceholder) {
  build(true);
  const int32_t dummy = machine->placeholderLabel();
  region(TEXT_ORDINARY, "a");
  region(TEXT_PRONUNC, "\\(a\\)");
  region(TEXT_ORDINARY, "b");
  machine->textRegionsToFSM(regions, text, nullptr, 0);
  // No blank was stored, yet a boundary 1 is read after the a; its output 0 deletes it just before
  // the placeholder.
  EXPECT_EQ(path(machine->textFsa()), (aLabelPath{{2, 2}, {1, 0}, {dummy, 0}, {3, 3}}));
}

TEST_F(TextMachineTest, NormalizationReadsItsOutputOnBothSidesButKeepsPlaceholders) {
  build(false);
  const int32_t dummy = machine->placeholderLabel();
  // One state: a -> b, everything else copied.
  FSM* normalize = FSMNew(FSMTrans, &FSMBasicClass, &status);
  normalize->cls->addstates(normalize, 1, &status);
  // The placeholder needs an arc of its own, or the normalizer would have no path through a text
  // with an escape.
  for (const auto& [in, out] : aLabelPath{{1, 1}, {2, 3}, {3, 3}, {dummy, dummy}}) {
    const FSMArc arc{in, out, 0.0f, 0};
    normalize->cls->addarcs(normalize, 0, &arc, 1, &status);
  }
  normalize->cls->setstart(normalize, 0, &status);
  normalize->cls->setfinal(normalize, 0, 0.0f, &status);
  anOwnedMachine owner(normalize);
  region(TEXT_ORDINARY, "a ");
  region(TEXT_ESCAPE, "\\!x");
  machine->textRegionsToFSM(regions, text, &normalize, 1);
  // The a (2) was rewritten to b (3), and the result shows 3 on the input side too, not the pair 2
  // and 3. The placeholder still has its output deleted.
  EXPECT_EQ(path(machine->textFsa()), (aLabelPath{{3, 3}, {1, 1}, {dummy, 0}}));
}

TEST_F(TextMachineTest, ChunkWithoutTextLeavesNoMachine) {
  build(false, false, textMachineDumps);
  region(TEXT_NEWPARAGRAPH, "\t");
  testing::internal::CaptureStderr();
  machine->textRegionsToFSM(regions, text, nullptr, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(machine->textFsa(), nullptr);
  EXPECT_FALSE(machine->ownsTextFsa());
  EXPECT_EQ(MessageText(messages, 43315), "[textRegionsToFSM] At exit, freeGTTextFsaField is false.");
}

TEST(TextRegionsTest, NodesAreReusedFromChunkToChunk) {
  aTextRegionController regions;
  EXPECT_FALSE(regions.hasCurrent());
  regions.open(TEXT_ORDINARY, 0);
  regions.open(TEXT_ESCAPE, 4);
  regions.open(TEXT_ORDINARY, 9);
  // The nodes stay in the list and only the position is reset: the next open takes over the first
  // node, and forEachRegion stops there although size is still 3.
  regions.clearCurrent();
  regions.open(TEXT_PRONUNC, 0).converted = true;
  std::vector<aRegionTextType> kinds;
  regions.forEachRegion([&](const aTextRegion& r) { kinds.push_back(r.kind); });
  EXPECT_EQ(kinds, std::vector<aRegionTextType>{TEXT_PRONUNC});
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(std::next(regions.begin())->kind, TEXT_ESCAPE);  // left over, untouched
  EXPECT_EQ(std::next(regions.begin())->offset, 4u);
  // Takes over the second node, the old escape at offset 4, so no fourth node is added.
  regions.open(TEXT_ORDINARY, 5);
  EXPECT_FALSE(regions.current().converted);
  EXPECT_EQ(regions.size(), 3u);
  regions.eraseAll();
  EXPECT_TRUE(regions.empty());
  EXPECT_FALSE(regions.hasCurrent());
}

TEST(StoredTextTest, GrowsInSteps) {
  aStoredText text;
  EXPECT_EQ(text.store("", false), 0u);
  EXPECT_EQ(text.capacity(), 1000u);
  const std::string token(2000, 'x');
  EXPECT_EQ(text.store(token.c_str(), false), 2000u);
  // 2000 characters do not fit into 1000, and the buffer grows past the bare need, which leaves
  // room for the NUL.
  EXPECT_EQ(text.capacity(), 2500u);
  // store leaves the terminator out of the length. Adding it moves the length from 2000 to 2001,
  // which is where the next piece starts.
  text.appendNul();
  EXPECT_EQ(text.length(), 2001u);
  EXPECT_EQ(std::string(text.text(0)), token);
  testing::internal::CaptureStderr();
  text.store("ab", true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[mlfe.storeTextBuffer] n = 2, Buffer = \"ab\".\n");
  text.appendNul();
  EXPECT_STREQ(text.text(2001), "ab");
}

TEST(MachineCheckTest, NullResultRaisesWithTheStatusText) {
  FSMStatus status{};
  FSMSetError(&status, 3, "no start state");
  try {
    CheckedMachine(nullptr, status, "processInput");
    FAIL();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 43317);
    EXPECT_EQ(failure.message().insertImage(2), "no start state");
  }
  // The status is a plain struct that does not release its message, so the test frees the text set
  // by FSMSetError.
  std::free(status.message);
}

}  // namespace
