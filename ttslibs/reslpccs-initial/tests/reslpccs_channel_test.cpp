// The registered "reslpccs" module in a channel: a queued tree packet whose
// phonemes carry their selected units leaves as a wave packet.
#include <algorithm>
#include <atomic>
#include <thread>

#include "channel_fixture.h"
#include "chanpack/speech_tree_packet.h"
#include "server/queue_bounds.h"
#include "server/server_commands.h"
#include "walk_tree.h"

namespace {

class aResLPCChannelTest : public ChannelTest {
 protected:
  // A pass-through test module before the synthesizer: the synthesizer
  // alone is no chain that speaks a text, and its OPEN is refused.
  const std::string passThrough = "before testpass\n";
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
      playThrough(passThrough + "reslpccs reslpccs -i " + walk.inventoryPath + " -audioformat 303054464 -bmwws\n", request);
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
  request.audioFormat = 0x21203E80;  // segment code at the inventory's 16000 Hz
  request.bookmarkRules = 0x20;      // phoneme starts
  const auto waves = playThrough(passThrough + "reslpccs reslpccs -i " + walk.inventoryPath + "\n", request);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]->outputEncoding(), 0x21203E80u);
  EXPECT_EQ(waves[0]->streamSize(), 7u * 20 * 16) << "one byte a sample";
  size_t starts = 0;
  for (const auto& point : waves[0]->bookMarks()) starts += point->element().type() == 0x20;
  EXPECT_EQ(starts, 8u);
}

// The inventory's header says its samples are at 16000 Hz: an open at any
// other rate would label them wrongly, and fails.
TEST_F(aResLPCChannelTest, AnOpenAtARateTheInventoryDoesNotHoldFails) {
  const struct {
    uint32_t format;
    bool opens;
  } cases[] = {{0x12103E80, true}, {0x21203E80, true}, {0x12101F40, false}, {0x21201F40, false},
               {0x12103E81, false}, {0x12103E7F, false}, {0x12104074, false}, {0x12102B11, false}};
  for (const auto& c : cases) {
    anOpenRequest request;
    request.audioFormat = c.format;
    auto channel = open(passThrough + "reslpccs reslpccs -i " + walk.inventoryPath + "\n", request);
    EXPECT_EQ(channel != nullptr, c.opens) << c.format;
    const std::vector<uint16_t> numbers = serverMessages();
    if (c.opens)
      EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 46147), 0) << c.format;
    else
      EXPECT_EQ(numbers, std::vector<uint16_t>{46147}) << c.format;
    if (channel != nullptr) server.channels().closeChannel(channel->channelId());
  }
}

TEST_F(aResLPCChannelTest, TreeReadFromTheSetUpLinesFile) {
  // The tree on file has one phrase; the packet's own tree has two.
  aWalkTree stored;
  stored.phrase({"an"});
  const std::string path = (folder / "in.tree").string();
  stored.tree->write(aString(path.c_str()), false);
  anOpenRequest request;
  request.audioFormat = 303054464;
  const auto waves = playThrough(passThrough + "reslpccs reslpccs -i " + walk.inventoryPath + " -file " + path + "\n", request);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]->streamSize(), 2u * 4 * 20 * 16);
  EXPECT_TRUE(walk.messageNumbers().empty());
}

TEST_F(aResLPCChannelTest, DiscardSpeechStopsATenMinuteSentence) {
  walk.longPhrase(30);  // ten minutes
  anOpenRequest request;
  request.audioFormat = 303054464;
  auto channel = open(passThrough + "reslpccs reslpccs -i " + walk.inventoryPath + " -audioformat 303054464\n", request);
  ASSERT_NE(channel, nullptr);
  // A client behind in reading: the output queue has room for the
  // new-request notification and one stretch, so the synthesis can go on
  // after that only when asked to stop.
  server.outputQueue().pushBack(TextPacket(0, 1, ""), maximumOutputQueueBytes - 1 - queuedPacketOverhead);
  channel->enqueuePacket(new aChannelSpeechTreePacket(channel->channelId(), 0, 51, walk.tree.get(), &walk.messages));
  channel->processStep();  // the pass-through's step
  std::atomic<bool> stepEnded{false};
  std::thread step([&] {
    channel->processStep();
    stepEnded = true;
  });
  while (server.outputQueue().size() < 3 && !stepEnded) std::this_thread::yield();
  const bool stretchLeftEarly = server.outputQueue().size() == 3;
  // DISCARDSPEECH as the server loop carries it out: it waits for the step,
  // which it asked to stop.
  server.executeCommand(aServerCommand{channel->channelId(), discardSpeechCommand, "", true});
  step.join();  // without the stop this waits for a client that never reads
  ASSERT_TRUE(stretchLeftEarly);
  runUntilIdle(*channel);
  EXPECT_TRUE(channel->isRunning());

  size_t audioBytes = 0;
  std::vector<uint16_t> codes, named;
  for (auto& packet : output())
    if (packet->getType() == waveSyntPacketType) {
      auto& wave = static_cast<aWaveSyntPacket&>(*packet);
      audioBytes += wave.streamSize();
      codes.push_back(wave.speechBoundary());
      named.push_back(wave.referenceId());
    }
  // The first stretch and the end of speech the discard sends, naming the
  // tree; the rest of the ten minutes was never made.
  EXPECT_EQ(codes, (std::vector<uint16_t>{startOfSpeechBoundary | carriesAudioBoundary, endOfSpeechBoundary}));
  EXPECT_EQ(named, (std::vector<uint16_t>{51, 51}));
  EXPECT_LT(audioBytes, 2u * 16000 * 60);
  EXPECT_TRUE(walk.messageNumbers().empty());

  // Nothing of the stopped sentence is left for the next one.
  aWalkTree next;
  next.phrase({"an"});
  channel->enqueuePacket(new aChannelSpeechTreePacket(channel->channelId(), 0, 53, next.tree.get(), &next.messages));
  runUntilIdle(*channel);
  auto after = output();
  ASSERT_EQ(types(after), (std::vector<uint16_t>{channelNotifyPacketType, waveSyntPacketType}));
  const auto& wave = static_cast<const aWaveSyntPacket&>(*after[1]);
  EXPECT_EQ(wave.speechBoundary(), startOfSpeechBoundary | carriesAudioBoundary | endOfSpeechBoundary);
  EXPECT_EQ(wave.streamSize(), 2u * 4 * 20 * 16);
}

}  // namespace
