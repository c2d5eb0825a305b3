// The registered "catsynth" module in a channel behind a front end: a text
// becomes a wave packet with the bookmarks asked for.
#include "channel_fixture.h"
#include "inventory_files.h"

namespace {

TEST_F(ChannelTest, CatSynthSetUpLineRunsInAChannel) {
  const std::string inventory = FreshTestFolder() + "/voice.inv";
  InventoryHeader(11025, "01.00").save(inventory);
  auto channel = open("testfrontend testfrontend\ncatsynth catsynth -i " + inventory + " -bmwws -bmwwe\n");
  ASSERT_NE(channel, nullptr);
  for (uint16_t number : serverMessages()) EXPECT_FALSE(number >= 32100 && number <= 32199) << number;
  channel->enqueuePacket(TextPacket(channel->channelId(), 5, "one two"));
  runUntilIdle(*channel);
  const aWaveSyntPacket* wave = nullptr;
  const auto packets = output();
  for (const auto& packet : packets)
    if (packet->getType() == waveSyntPacketType) wave = static_cast<const aWaveSyntPacket*>(packet.get());
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->outputEncoding(), defaultAudioFormat);
  std::vector<uint32_t> kinds;
  for (const auto& mark : wave->bookMarks()) kinds.push_back(mark->element().type());
  EXPECT_EQ(kinds, (std::vector<uint32_t>{0x200, 0x400, 0x200, 0x400}));
}

}  // namespace
