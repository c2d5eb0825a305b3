// Channels on threads of their own and the in-line thread object.
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "channel_fixture.h"
#include "server/channel_thread_object.h"
#include "server/queue_bounds.h"
#include "server/server_commands.h"

namespace {

class ThreadedChannelTest : public ChannelTest {
protected:
  std::shared_ptr<aChannel> openThreaded(const std::string &content) {
    anOpenRequest options;
    options.threadingModel = ownThreadModel;
    return open(content, options);
  }
  // A threaded channel whose last module, the gate, has its text 1 in hand;
  // null when it did not get there.
  std::shared_ptr<aChannel> speakingInTheGate() {
    aTestGate::reached.reset();
    aTestGate::opened.reset();
    auto channel = openThreaded("frontend testfrontend\nwavesynt testsynth\ngate testgate\n");
    if (channel == nullptr)
      return nullptr;
    channel->enqueuePacket(TextPacket(channel->channelId(), 1, "one sentence"));
    return aTestGate::reached.waitFor(std::chrono::seconds(60)) ? channel : nullptr;
  }
  // Waits until the output queue holds at least count packets.
  bool waitForOutput(size_t count) {
    for (int i = 0; i < 2000; ++i) {
      if (server.outputQueue().size() >= count)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(ThreadedChannelTest, RunsItsQueueOnItsOwnThread) {
  auto channel = openThreaded("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  serverMessages();
  EXPECT_FALSE(channel->runsInLine());
  EXPECT_GT(channel->threadId(), 0);
  EXPECT_NE(server.currentChannel(), channel->channelId()); // only in-line channels become current
  for (uint16_t id = 1; id <= 3; ++id)
    channel->enqueuePacket(TextPacket(1, id, "some words"));
  ASSERT_TRUE(waitForOutput(9));
  EXPECT_EQ(types(output()), (std::vector<uint16_t>{13, 13, 7, 13, 13, 7, 13, 13, 7}));
  // Its messages are written from its own list, not the server's.
  channel->enqueuePacket(new aChannelGetValuePacket(1, 0, 9, "Unknown"));
  ASSERT_TRUE(waitForOutput(1));
  server.channels().closeChannel(1);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46304});
  EXPECT_EQ(serverMessages(), std::vector<uint16_t>{});
}

TEST_F(ThreadedChannelTest, ResumeTakesUpWhatWasQueuedWhilePaused) {
  auto channel = openThreaded("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  channel->pause();
  channel->enqueuePacket(TextPacket(1, 1, "waiting"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.outputQueue().size(), 0u);
  channel->resume();
  ASSERT_TRUE(waitForOutput(3));
}

TEST_F(ThreadedChannelTest, APauseDuringTheLastStepKeepsItsAudioAndItsEnd) {
  // PAUSE (and RESUME) reach a threaded channel while its last module runs.
  // The step's audio and the end of the speech reach the client once the
  // channel runs again; a step that ends paused holds them for the RESUME.
  struct aCase {
    const char *name;
    bool resumedInTheStep;
  } cases[] = {{"paused and resumed within the step", true}, {"still paused when the step ends", false}};
  for (const aCase &c : cases) {
    auto channel = speakingInTheGate();
    ASSERT_NE(channel, nullptr) << c.name;
    channel->pause();
    if (c.resumedInTheStep)
      channel->resume();
    aTestGate::opened.set();
    {
      // Taken once the step in the gate has ended.
      aLockGuard step(channel->lock());
    }
    channel->resume();
    // The held step goes out on the channel's thread, after the RESUME.
    size_t ends = 0, audio = 0;
    for (int look = 0; look < 2000 && ends == 0; ++look) {
      if (look != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (const auto &packet : output())
        if (packet->getType() == 7) {
          auto &wave = static_cast<aWaveSyntPacket &>(*packet);
          ends += (wave.speechBoundary() & endOfSpeechBoundary) != 0;
          audio += wave.streamSize();
        }
    }
    EXPECT_EQ(ends, 1u) << c.name;
    EXPECT_EQ(audio, 4u) << c.name;
    EXPECT_TRUE(server.channels().closeChannel(channel->channelId())) << c.name;
  }
}

TEST_F(ThreadedChannelTest, ADiscardDuringTheLastStepEndsTheSpeechOnceWhateverCameBefore) {
  // The last module's step is in progress when PAUSE or RESUME and then a
  // DISCARDSPEECH come; the step ends at a random moment (fixed seed,
  // TTS_DISCARD_REPEAT runs more). Whether the step or the discard ends the
  // speech, it ends once, naming the text, and no audio follows.
  struct aCase {
    const char *name;
    bool pauseFirst, resumeFirst, numeric;
  } cases[] = {{"PAUSE, then DISCARDSPEECH", true, false, true},
               {"RESUME and DISCARDSPEECH", false, true, true},
               {"PAUSE, then the text form", true, false, false},
               {"the text form alone", false, false, false}};
  const char *repeat = std::getenv("TTS_DISCARD_REPEAT");
  const int repeats = repeat != nullptr && std::atoi(repeat) > 0 ? std::atoi(repeat) : 3;
  std::mt19937 random(106);
  for (int round = 0; round < repeats; ++round)
    for (const aCase &c : cases) {
      auto channel = speakingInTheGate();
      ASSERT_NE(channel, nullptr) << c.name;
      if (c.pauseFirst)
        channel->pause();
      if (c.resumeFirst)
        channel->resume();
      std::thread discard([&] {
        server.executeCommand(aServerCommand{channel->channelId(), discardSpeechCommand, "", c.numeric});
      });
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
      aTestGate::opened.set();
      discard.join();
      channel->resume();
      std::vector<uint16_t> ends;
      bool audioAfterEnd = false;
      for (const auto &packet : output())
        if (packet->getType() == 7) {
          auto &wave = static_cast<aWaveSyntPacket &>(*packet);
          audioAfterEnd |= !ends.empty() && wave.streamSize() != 0;
          if ((wave.speechBoundary() & endOfSpeechBoundary) != 0)
            ends.push_back(wave.referenceId());
        }
      // The discard that found the speech ended names no text.
      ASSERT_FALSE(ends.empty()) << c.name;
      EXPECT_EQ(ends[0], 1) << c.name;
      EXPECT_TRUE(ends.size() == 1 || (ends.size() == 2 && ends[1] == 0)) << c.name << ": " << ends.size();
      EXPECT_FALSE(audioAfterEnd) << c.name;
      EXPECT_TRUE(server.channels().closeChannel(channel->channelId())) << c.name;
    }
}

TEST_F(ThreadedChannelTest, AChannelHeldBackByAFullOutputQueueGoesOnAsTheWriterTakesIt) {
  // The channel waits before its step while the client's replies fill the
  // queue; the writer taking them wakes it, and a close ends its wait.
  for (const bool closed : {false, true}) {
    server.outputQueue().pushBack(TextPacket(0, 1, "unread"), maximumOutputQueueBytes);
    auto channel = openThreaded("frontend testfrontend\nwavesynt testsynth\n");
    ASSERT_NE(channel, nullptr);
    channel->enqueuePacket(TextPacket(channel->channelId(), 2, "held back"));
    if (closed) {
      EXPECT_TRUE(server.channels().closeChannel(channel->channelId()));
      output();
      continue;
    }
    aPacket *unread = nullptr;
    ASSERT_TRUE(server.outputQueue().popFront(unread));
    delete unread;
    server.outputTaken();
    ASSERT_TRUE(waitForOutput(3));
    EXPECT_EQ(types(output()), (std::vector<uint16_t>{13, 13, 7}));
    EXPECT_TRUE(server.channels().closeChannel(channel->channelId()));
  }
}

TEST_F(ThreadedChannelTest, CloseWaitsForTheStepInProgress) {
  auto channel = openThreaded("slow testslow\n");
  ASSERT_NE(channel, nullptr);
  channel->enqueuePacket(TextPacket(1, 1, "slow"));
  channel->enqueuePacket(TextPacket(1, 2, "never reached"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(server.channels().closeChannel(1));
  EXPECT_FALSE(channel->isOpen());
  EXPECT_EQ(channel->threadId(), 0);
  // The step in progress was finished: its packet reached the client.
  auto packets = output();
  ASSERT_GE(packets.size(), 2u);
  EXPECT_EQ(packets[1]->getType(), 3);
}

TEST_F(ThreadedChannelTest, ThreadedAndInLineChannelsOpenAndCloseInAnyOrder) {
  for (int order = 0; order < 2; ++order) {
    auto threaded = openThreaded("frontend testfrontend\nwavesynt testsynth\n");
    auto inLine = open("frontend testfrontend\nwavesynt testsynth\n");
    ASSERT_NE(threaded, nullptr);
    ASSERT_NE(inLine, nullptr);
    threaded->enqueuePacket(TextPacket(threaded->channelId(), 1, "a b c"));
    inLine->enqueuePacket(TextPacket(inLine->channelId(), 2, "d e"));
    runUntilIdle(*inLine);
    ASSERT_TRUE(waitForOutput(6));
    output();
    if (order == 0) {
      EXPECT_TRUE(server.channels().closeChannel(threaded->channelId()));
      EXPECT_TRUE(server.channels().closeChannel(inLine->channelId()));
    } else {
      EXPECT_TRUE(server.channels().closeChannel(inLine->channelId()));
      EXPECT_TRUE(server.channels().closeChannel(threaded->channelId()));
    }
  }
  EXPECT_EQ(aTestFrontEndBlock::live, 0);
}

TEST(InLineChannelObjectTest, AnswersWithoutAThread) {
  aServer server;
  aChannel channel(server);
  anInLineChannelObject object(channel);
  EXPECT_TRUE(object.start(true));
  EXPECT_EQ(object.state(), inLineThreadState);
  EXPECT_EQ(object.threadId(), -1);
  aThreadMessage message;
  EXPECT_FALSE(object.getMessage(message));
  for (int i = 0; i < 100; ++i)
    object.postMessage(aThreadMessage{channelWorkMessage, 0});
  EXPECT_EQ(object.pendingMessageCount(), 1u); // nothing reads them: one is kept
  EXPECT_TRUE(object.getMessage(message));
  EXPECT_EQ(message.id, channelWorkMessage);
  EXPECT_FALSE(object.getMessage(message));
  // A work message on a channel that is not open runs nothing.
  EXPECT_EQ(object.threadMessageProc(aThreadMessage{channelWorkMessage, 0}), threadKeepRunning);
  EXPECT_TRUE(object.stop());
}

} // namespace
