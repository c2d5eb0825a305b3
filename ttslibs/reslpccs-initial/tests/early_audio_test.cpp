// A long tree's audio leaving in stretches through a channel's step
// control, and a stop request ending its synthesis.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chanpack/module_step_control.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "reslpccs/wave_output.h"
#include "setup_run.h"
#include "walk_fixture.h"

namespace {

// A channel that takes every stretch (unless it is last or told not to) and
// asks for a stop after StopAfter of them.
class aTestStepControl : public aModuleStepControl {
 public:
  bool stopRequested() const override { return stretches.size() >= stopAfter; }
  bool takesAudio() override { return takes; }
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket>& Wave) override {
    const bool refused = attempts < refusals.size() && refusals[attempts];
    ++attempts;
    if (!takes || stopRequested() || refused) return false;
    stretches.push_back(std::move(Wave));
    return true;
  }
  bool takes = true;
  size_t stopAfter = SIZE_MAX;
  // Hand-ons refused though takesAudio said yes (a PAUSE read between the
  // two), by attempt.
  std::vector<bool> refusals;
  size_t attempts = 0;
  std::vector<std::unique_ptr<aWaveSyntPacket>> stretches;
};

// The audio of wave packets one after the other, with the bookmarks' types
// and byte places in it.
struct aHeardAudio {
  void add(const aWaveSyntPacket& Wave) {
    for (const auto& point : Wave.bookMarks()) marks.emplace_back(point->element().type(), bytes.size() + point->location());
    bytes.append(reinterpret_cast<const char*>(Wave.streamData()), Wave.streamSize());
  }
  std::string bytes;
  std::vector<std::pair<uint32_t, size_t>> marks;
};

class ResLPCEarlyAudioTest : public ::testing::Test {
 protected:
  // The module over the tree with the control (none: null); the audio of
  // the stretches taken and the packet returned.
  aHeardAudio speak(aResLPCCatSynthDataBlock& Block, aTestStepControl* Control, aWalkTree& Walk) {
    aChannelSpeechTreePacket packet(1, 2, 3, Walk.tree.get(), &Walk.messages);
    packet.setStepControl(Control);
    std::unique_ptr<aPacket> result(ResLPCCatSynthModule(&Block, &packet));
    aHeardAudio heard;
    if (Control != nullptr)
      for (const auto& stretch : Control->stretches) heard.add(*stretch);
    if (result == nullptr || result->getType() != waveSyntPacketType) {
      ADD_FAILURE() << "no wave packet";
      return heard;
    }
    last = std::unique_ptr<aWaveSyntPacket>(static_cast<aWaveSyntPacket*>(result.release()));
    heard.add(*last);
    return heard;
  }

  std::string folder = FreshTestFolder();
  aWalkFixture f;
  std::unique_ptr<aWaveSyntPacket> last;
};

TEST_F(ResLPCEarlyAudioTest, LongTreeLeavesInBoundedStretchesOfTheSameAudio) {
  f.longPhrase(1);
  const std::vector<std::string> line = {"-i", f.inventoryPath, "-audioformat", "303054464", "-bmwws", "-hfff"};
  aSetupRun whole(line);
  ASSERT_NE(whole.block, nullptr);
  const aHeardAudio inOnePiece = speak(*whole.block, nullptr, f);
  ASSERT_EQ(inOnePiece.bytes.size(), 2u * 20 * 16000) << "twenty sounds of a second at 16 kHz";
  ASSERT_EQ(inOnePiece.marks.size(), 6u);

  std::vector<std::string> withFile = line;
  withFile.insert(withFile.end(), {"-o", folder + "/out.raw"});
  aSetupRun stretched(withFile);
  ASSERT_NE(stretched.block, nullptr);
  aTestStepControl control;
  const aHeardAudio heard = speak(*stretched.block, &control, f);
  ASSERT_GT(control.stretches.size(), 3u);
  for (const auto& stretch : control.stretches) {
    EXPECT_EQ(stretch->outputEncoding(), 303054464u);
    EXPECT_GE(stretch->streamSize(), 2 * aResLPCWaveOutput::stretchSamples);
    EXPECT_LE(stretch->streamSize(), 2 * (aResLPCWaveOutput::stretchSamples + 2048));
  }
  EXPECT_EQ(last->outputEncoding(), 303054464u);
  // Fixed formants, bookmarks and all: as if made in one piece.
  EXPECT_TRUE(heard.bytes == inOnePiece.bytes) << "the stretches differ from the audio made in one piece";
  EXPECT_EQ(heard.marks, inOnePiece.marks);
  EXPECT_TRUE(FileBytes(folder + "/out.raw") == inOnePiece.bytes) << "the output file has every stretch once";
  EXPECT_TRUE(f.messageNumbers().empty());
}

TEST_F(ResLPCEarlyAudioTest, AChannelThatTakesNoStretchesGetsTheWholeTree) {
  f.longPhrase(1);
  aSetupRun whole({"-i", f.inventoryPath, "-bmwws"});
  aSetupRun run({"-i", f.inventoryPath, "-bmwws"});
  ASSERT_NE(run.block, nullptr);
  ASSERT_NE(whole.block, nullptr);
  aTestStepControl control;
  control.takes = false;  // not the channel's last module, or paused
  const aHeardAudio heard = speak(*run.block, &control, f);
  EXPECT_TRUE(control.stretches.empty());
  const aHeardAudio inOnePiece = speak(*whole.block, nullptr, f);
  EXPECT_TRUE(heard.bytes == inOnePiece.bytes);
  EXPECT_EQ(heard.marks, inOnePiece.marks);
  EXPECT_GT(heard.bytes.size(), 2u * 20 * 11000);
}

TEST_F(ResLPCEarlyAudioTest, AStretchThatCouldNotLeaveKeepsItsBookmarksInPlace) {
  f.longPhrase(1);
  const std::vector<std::string> line = {"-i", f.inventoryPath, "-bmwws", "-bmphs"};
  aSetupRun whole(line);
  ASSERT_NE(whole.block, nullptr);
  const aHeardAudio inOnePiece = speak(*whole.block, nullptr, f);
  ASSERT_GT(inOnePiece.marks.size(), 6u);
  // Refused from the first, the second on, one in the middle, every other.
  const std::vector<std::vector<bool>> cases = {
      {true, true, true, true, true, true, true, true, true, true, true, true},
      {false, true, true, true, true, true, true, true, true, true, true, true},
      {false, false, true},
      {true, false, true, false, true, false, true, false, true}};
  for (const std::vector<bool>& refusals : cases) {
    aSetupRun run(line);
    ASSERT_NE(run.block, nullptr);
    aTestStepControl control;
    control.refusals = refusals;
    const aHeardAudio heard = speak(*run.block, &control, f);
    const std::string which = "refusals " + std::to_string(&refusals - cases.data());
    EXPECT_GT(control.attempts, 3u) << which;
    EXPECT_TRUE(heard.bytes == inOnePiece.bytes) << which;
    EXPECT_EQ(heard.marks, inOnePiece.marks) << which;
  }
}

TEST_F(ResLPCEarlyAudioTest, AStopEndsTheTreeAndLeavesNothingForTheNext) {
  f.longPhrase(30);  // ten minutes
  aSetupRun run({"-i", f.inventoryPath, "-bmwws", "-bmphs"});
  ASSERT_NE(run.block, nullptr);
  aTestStepControl control;
  control.stopAfter = 2;
  const aHeardAudio heard = speak(*run.block, &control, f);
  EXPECT_EQ(control.stretches.size(), 2u);
  EXPECT_LT(heard.bytes.size(), 8 * aResLPCWaveOutput::stretchSamples) << "the rest of the ten minutes is not made";
  EXPECT_TRUE(f.messageNumbers().empty());

  // The next tree sounds as it does from a fresh block: no frame, sample or
  // bookmark of the stopped one is left over.
  aWalkFixture next;
  next.phrase({"an"});
  const aHeardAudio after = speak(*run.block, nullptr, next);
  aSetupRun fresh({"-i", next.inventoryPath, "-bmwws", "-bmphs"});
  ASSERT_NE(fresh.block, nullptr);
  const aHeardAudio expected = speak(*fresh.block, nullptr, next);
  EXPECT_EQ(after.marks, expected.marks);
  EXPECT_EQ(after.bytes.size(), expected.bytes.size());
}

}  // namespace
