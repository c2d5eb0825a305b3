// The registered "reslpccs" module in a channel: a queued tree packet whose
// phonemes carry their selected units leaves as a wave packet.
#include "channel_fixture.h"
#include "chanpack/speech_tree_packet.h"
#include "walk_tree.h"

namespace {

class aResLPCChannelTest : public ChannelTest {
 protected:
  // Opens a channel from the set-up text, queues one tree packet and runs
  // the channel; the wave packets that came out.
  std::vector<std::unique_ptr<aWaveSyntPacket>> playThrough(const std::string& setup, const anOpenRequest& request) {
    std::vector<std::unique_ptr<aWaveSyntPacket>> waves;
    auto channel = open(setup, request);
    if (channel == nullptr) return waves;
    if (walk.tree->phonemeLevel().first() == nullptr) {
      walk.phrase({"an"});
      walk.phrase({"ta"}, 60);
    }
    channel->enqueuePacket(new aChannelSpeechTreePacket(channel->channelId(), 0, 51, walk.tree.get(), &walk.messages));
    runUntilIdle(*channel);
    for (auto& packet : output())
      if (packet->getType() == waveSyntPacketType)
        waves.emplace_back(static_cast<aWaveSyntPacket*>(packet.release()));
    return waves;
  }

  aWalkTree walk;
};

TEST_F(aResLPCChannelTest, TreePacketLeavesAsAWavePacketWithItsBookmarks) {
  anOpenRequest request;
  request.audioFormat = 303054464;  // 16-bit linear, 16000 Hz
  const auto waves =
      playThrough("reslpccs reslpccs -i " + walk.inventoryPath + " -audioformat 303054464 -bmwws\n", request);
  ASSERT_EQ(waves.size(), 1u) << ::testing::PrintToString(serverMessages());
  const aWaveSyntPacket& wave = *waves[0];
  EXPECT_EQ(wave.outputEncoding(), 303054464u);
  // Two phrases of four 20 ms sounds at 16000 Hz, two bytes a sample; the
  // stop 't' was given no closure or burst time.
  EXPECT_EQ(wave.streamSize(), 2u * 7 * 20 * 16);
  std::vector<uint32_t> types;
  for (const auto& point : wave.bookMarks()) types.push_back(point->element().type());
  EXPECT_EQ(types, (std::vector<uint32_t>{0x200, 0x200}));
  EXPECT_TRUE(walk.messageNumbers().empty());
}

TEST_F(aResLPCChannelTest, ClientSettingsReachTheModule) {
  anOpenRequest request;
  request.audioFormat = 0x21201F40;  // segment code, 8000 Hz
  request.bookmarkRules = 0x20;      // phoneme starts
  const auto waves = playThrough("reslpccs reslpccs -i " + walk.inventoryPath + "\n", request);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]->outputEncoding(), 0x21201F40u);
  EXPECT_EQ(waves[0]->streamSize(), 7u * 20 * 8) << "one byte a sample";
  size_t starts = 0;
  for (const auto& point : waves[0]->bookMarks()) starts += point->element().type() == 0x20;
  EXPECT_EQ(starts, 8u);
}

TEST_F(aResLPCChannelTest, TreeReadFromTheSetUpLinesFile) {
  // The tree on file has one phrase; the packet's own tree has two.
  aWalkTree stored;
  stored.phrase({"an"});
  const std::string path = (folder / "in.tree").string();
  stored.tree->write(aString(path.c_str()), false);
  anOpenRequest request;
  request.audioFormat = 303054464;
  const auto waves = playThrough("reslpccs reslpccs -i " + walk.inventoryPath + " -file " + path + "\n", request);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]->streamSize(), 2u * 4 * 20 * 16);
  EXPECT_TRUE(walk.messageNumbers().empty());
}

}  // namespace
