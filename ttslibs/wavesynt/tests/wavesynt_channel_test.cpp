// The registered "wavesynt" module in a channel: a queued frames packet
// leaves as a wave packet with samples and bookmarks.
#include "channel_fixture.h"
#include "chanpack/dotr_frames_packet.h"
#include "frame_stream_builder.h"

namespace {

// The module's own messages among those numbers.
std::vector<uint16_t> WaveSyntMessages(const std::vector<uint16_t>& numbers) {
  std::vector<uint16_t> own;
  for (const uint16_t number : numbers)
    if (number >= 48001 && number <= 48099) own.push_back(number);
  return own;
}

class aWaveSyntChannelTest : public ChannelTest {
 protected:
  // Opens a channel from the set-up text, queues one frames packet and
  // runs the channel; the wave packet that carries samples, or null.
  std::unique_ptr<aWaveSyntPacket> playThrough(const std::string& setup) {
    // A pass-through test module before it: the wave synthesizer alone is
    // no chain that speaks a text, and its OPEN is refused.
    auto channel = open("before testpass\n" + setup);
    if (channel == nullptr) return nullptr;
    const std::string frameStream = aFrameStreamBuilder()
                                        .opening()
                                        .command({15, 0, 1, 0, 9, 0})
                                        .data(Voiced(100))
                                        .data(Voiced(100))
                                        .bytes();
    auto* frames = new aDotRFramesPacket(channel->channelId(), 0, 51, nullptr, frameStream.size());
    frames->stream().write(frameStream.data(), static_cast<std::streamsize>(frameStream.size()));
    channel->enqueuePacket(frames);
    runUntilIdle(*channel);
    for (auto& packet : output())
      if (packet->getType() == 7 && static_cast<const aWaveSyntPacket&>(*packet).streamSize() != 0)
        return std::unique_ptr<aWaveSyntPacket>(static_cast<aWaveSyntPacket*>(packet.release()));
    return nullptr;
  }
};

TEST_F(aWaveSyntChannelTest, FramesPacketLeavesAsAWavePacket) {
  const auto wave = playThrough("wavesynt wavesynt\n");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->streamSize(), 200u);
  EXPECT_EQ(wave->outputEncoding(), defaultAudioFormat);
  ASSERT_EQ(wave->bookMarks().size(), 1u);
  EXPECT_EQ(wave->bookMarks()[0]->element().number(), 9u);
  EXPECT_EQ(WaveSyntMessages(serverMessages()), std::vector<uint16_t>{});
}

TEST_F(aWaveSyntChannelTest, SetUpLineWithOptionsRuns) {
  const auto wave = playThrough("wavesynt wavesynt -interval 4 -fftimes 1 -fffreq0 500\n");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->streamSize(), 200u);
  EXPECT_EQ(WaveSyntMessages(serverMessages()), std::vector<uint16_t>{});
}

TEST_F(aWaveSyntChannelTest, RefusedSetUpLeavesNoModule) {
  EXPECT_EQ(playThrough("wavesynt wavesynt -noff -fftimes 1\n"), nullptr);
  EXPECT_EQ(WaveSyntMessages(serverMessages()), std::vector<uint16_t>{48002});
}

}  // namespace
