// A channel's steps: the choice of action, packets handed from module to
// module, failures, speech-boundary codes, notifications, and what a paused
// channel still does.
#include <cstring>

#include "channel_fixture.h"

namespace {

// The cast is unchecked, so the caller has to know the type already. The tests compare types()
// with the expected list first, where 13 stands for a notification.
uint16_t notificationOf(const aPacket &packet) {
  return static_cast<const aChannelNotifyPacket &>(packet).notificationId();
}
// Meant for packets of type 7 only, since this cast is unchecked as well.
uint16_t boundaryOf(const aPacket &packet) { return static_cast<const aWaveSyntPacket &>(packet).speechBoundary(); }
// Works on notifications and on wave packets alike, because both carry the id of the request they
// answer.
uint16_t referenceOf(const aPacket &packet) {
  return static_cast<const aChannelReferencedPacket &>(packet).referenceId();
}

// Follows one text through two modules. Each step runs one module and keeps its result as the
// current packet for the next, so two modules take two steps. The notifications go out along the
// way, before the wave packet.
TEST_F(ChannelTest, TextBecomesSpeech) {
  auto channel = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->determineNextAction(), noChannelAction);
  // The first number is the channel and the second is the packet's own id, 41, which every answer
  // below has to refer to.
  channel->enqueuePacket(TextPacket(1, 41, "hello world"));
  EXPECT_EQ(channel->determineNextAction(), runModuleAction);
  EXPECT_EQ(runUntilIdle(*channel), (std::vector<int>{runModuleAction, runModuleAction}));

  auto packets = output();
  // An assertion rather than an expectation, because the lines below index the packets and cast
  // them by type.
  ASSERT_EQ(types(packets), (std::vector<uint16_t>{13, 13, 7}));
  EXPECT_EQ(notificationOf(*packets[0]), 3);
  EXPECT_EQ(notificationOf(*packets[1]), 2);
  const auto &treeMade = static_cast<const aChannelNotifyPacket &>(*packets[1]);
  ASSERT_EQ(treeMade.dataLength(), 8u);
  // Copied out with memcpy, as the payload is plain bytes and need not be aligned for a uint32_t.
  uint32_t words[2];
  std::memcpy(words, treeMade.data(), 8);
  EXPECT_EQ(words[0], 11u);
  EXPECT_EQ(words[1], 7u);
  const auto &wave = static_cast<const aWaveSyntPacket &>(*packets[2]);
  // The whole speech fits in one packet, so that packet has to carry the start, the audio and the
  // end together.
  EXPECT_EQ(wave.speechBoundary(), startOfSpeechBoundary | carriesAudioBoundary | endOfSpeechBoundary);
  EXPECT_EQ(wave.streamSize(), 4u);
  // An answer has an id of its own. Only its reference id leads back to the text.
  EXPECT_NE(wave.getPacketId(), 41);
  for (const auto &packet : packets) {
    EXPECT_EQ(referenceOf(*packet), 41);
    EXPECT_EQ(packet->getChannelId(), 1);
  }
  // After the last module the index is back at 0 and no packet is in hand, so the channel can take
  // the next request. The reference id is not cleared and still names the finished text.
  EXPECT_EQ(channel->referenceId(), 41);
  EXPECT_EQ(channel->moduleIndex(), 0);
  EXPECT_EQ(channel->currentPacket(), nullptr);
}

// A client waiting for the end of its text must get one even when a module returns nothing. The
// channel then sends an empty wave packet that carries only the end flag.
TEST_F(ChannelTest, ModuleThatProducesNothingEndsTheRequest) {
  auto channel = open("source testnull\n");
  ASSERT_NE(channel, nullptr);
  // Takes away the messages left by the open, so that they cannot mix with those of the step.
  serverMessages();
  channel->enqueuePacket(TextPacket(1, 7, "hello"));
  channel->enqueuePacket(TextPacket(1, 8, "again"));
  // One step takes only text 7. Text 8 stays queued and is served by the second step below, which
  // shows that the failure did not stop the channel.
  EXPECT_EQ(channel->processStep(), runModuleAction);
  auto packets = output();
  ASSERT_EQ(types(packets), (std::vector<uint16_t>{13, 7}));
  EXPECT_EQ(notificationOf(*packets[0]), 3);
  EXPECT_EQ(boundaryOf(*packets[1]), endOfSpeechBoundary);
  EXPECT_EQ(static_cast<const aWaveSyntPacket &>(*packets[1]).streamSize(), 0u);
  EXPECT_EQ(streamMessages(), (std::vector<uint16_t>{59002, 46302, 46124}));
  EXPECT_TRUE(channel->isOpen());
  // The next request is taken as usual.
  EXPECT_EQ(channel->processStep(), runModuleAction);
  EXPECT_EQ(types(output()), (std::vector<uint16_t>{13, 7}));
}

// The sequence breaks at three points: the front end's own output is invalid, a middle module
// returns nothing, or a front end placed after the synthesizer is handed a wave packet. In each
// case 46302 is reported and the speech still ends.
TEST_F(ChannelTest, FailuresInTheMiddleOfTheSequence) {
  struct aCase {
    const char *content;
    std::vector<uint16_t> messages;
  };
  const aCase cases[] = {
      {"frontend testfrontend -invalid\nwavesynt testsynth\n", {46302}},
      {"frontend testfrontend\nmiddle testnull\nwavesynt testsynth\n", {59002, 46302}},
      {"frontend testfrontend\nwavesynt testsynth\nafter testfrontend\n", {59003, 46302}},
  };
  for (const aCase &c : cases) {
    auto channel = open(c.content);
    ASSERT_NE(channel, nullptr);
    channel->enqueuePacket(TextPacket(channel->channelId(), 3, "some words"));
    runUntilIdle(*channel);
    auto packets = output();
    ASSERT_FALSE(packets.empty());
    // Only the last packet is checked, because notifications from the front end may come before
    // it.
    EXPECT_EQ(packets.back()->getType(), 7);
    EXPECT_EQ(boundaryOf(*packets.back()), endOfSpeechBoundary) << c.content;
    EXPECT_EQ(streamMessages(), c.messages) << c.content;
    EXPECT_EQ(channel->currentPacket(), nullptr);
    server.channels().closeChannel(channel->channelId());
  }
}

TEST_F(ChannelTest, SpeechBoundariesFollowPendingText) {
  // Held text: an empty tree and no audio until the flush.
  auto held = open("frontend testfrontend -pending\nwavesynt testsynth\n");
  ASSERT_NE(held, nullptr);
  held->enqueuePacket(TextPacket(1, 4, "held words"));
  // The front end keeps the words, so this step yields a notification but no packet for the
  // synthesizer.
  EXPECT_EQ(held->processStep(), runModuleAction);
  EXPECT_TRUE(held->textPending());
  EXPECT_EQ(types(output()), std::vector<uint16_t>{13});
  // With the queue empty and text still held, the next action is the flush. It makes the front end
  // give up its text, and the synthesizer then runs as usual.
  EXPECT_EQ(held->determineNextAction(), flushFrontEndAction);
  EXPECT_EQ(runUntilIdle(*held), (std::vector<int>{flushFrontEndAction, runModuleAction}));
  auto flushed = output();
  ASSERT_EQ(types(flushed), (std::vector<uint16_t>{13, 7}));
  EXPECT_EQ(notificationOf(*flushed[0]), 2);
  EXPECT_EQ(boundaryOf(*flushed[1]), 7);
  // The audio comes out of the flush, yet it still refers to text 4, which was taken a step
  // earlier.
  EXPECT_EQ(referenceOf(*flushed[1]), 4);

  // Text in two tree packets: start, then end.
  auto split = open("frontend testfrontend -split\nwavesynt testsynth\n");
  ASSERT_NE(split, nullptr);
  // The first channel is still open, so this one has id 2.
  split->enqueuePacket(TextPacket(2, 5, "two words"));
  runUntilIdle(*split);
  std::vector<uint16_t> boundaries;
  for (const auto &packet : output())
    if (packet->getType() == 7)
      boundaries.push_back(boundaryOf(*packet));
  // The two values overlap in 2 and together make 7, the value seen above when a speech fits in
  // one packet.
  EXPECT_EQ(boundaries, (std::vector<uint16_t>{3, 6}));
  // The end of the speech sets the flag again, so the next text begins a speech of its own.
  EXPECT_TRUE(split->startOfSpeech());
}

// A paused channel sends no reply: a request at the front of its queue
// waits, with what is behind it, and is answered at the RESUME, in order.
TEST_F(ChannelTest, PausedChannelHoldsItsRequestsForTheResume) {
  auto channel = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  channel->pause();
  channel->enqueuePacket(TextPacket(1, 1, "text first"));
  channel->enqueuePacket(new aChannelGetValuePacket(1, 0, 2, "QVOX_LANGUAGE_SUBDIR"));
  EXPECT_EQ(channel->determineNextAction(), noChannelAction);
  // Empties the queue to try the other order, with the value request in front of the text.
  channel->packetQueue().discardAll();
  channel->enqueuePacket(new aChannelGetValuePacket(1, 0, 2, "QVOX_LANGUAGE_SUBDIR"));
  channel->enqueuePacket(TextPacket(1, 3, "text after"));
  EXPECT_EQ(channel->processStep(), noChannelAction);
  EXPECT_EQ(channel->packetQueue().size(), 2u); // the request waits
  EXPECT_EQ(types(output()), std::vector<uint16_t>{});
  channel->resume();
  runUntilIdle(*channel);
  // Type 6 is the reply to the value request. It comes before the packets of the text that was
  // queued behind it.
  EXPECT_EQ(types(output()), (std::vector<uint16_t>{6, 13, 13, 7}));
}

TEST_F(ChannelTest, PacketInTheMiddleIsFinishedBeforeARequest) {
  auto channel = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  channel->enqueuePacket(TextPacket(1, 1, "words"));
  EXPECT_EQ(channel->processStep(), runModuleAction);
  channel->enqueuePacket(new aChannelGetValuePacket(1, 0, 2, "QVOX_GENDER_SUFFIX"));
  // The front end's tree is in hand, so the synthesizer's step goes before the queued request. The
  // reply therefore follows the wave packet instead of splitting the speech.
  EXPECT_EQ(channel->determineNextAction(), runModuleAction);
  EXPECT_EQ(channel->processStep(), runModuleAction);
  EXPECT_EQ(channel->processStep(), channelRequestAction);
  EXPECT_EQ(types(output()), (std::vector<uint16_t>{13, 13, 7, 6}));

  // Output that reaches the end while the channel is paused is dropped.
  channel->enqueuePacket(TextPacket(1, 3, "more"));
  EXPECT_EQ(channel->processStep(), runModuleAction);
  channel->pause();
  // Pausing between two modules keeps the packet in hand, and after the resume the next step
  // carries on with it.
  EXPECT_EQ(channel->determineNextAction(), noChannelAction);
  channel->resume();
  EXPECT_EQ(channel->processStep(), runModuleAction);
  output();
  channel->enqueuePacket(TextPacket(1, 4, "dropped"));
  EXPECT_EQ(channel->processStep(), runModuleAction);
  channel->pause();
  // A paused channel still finishes nothing: its step does no module work.
  EXPECT_EQ(channel->processStep(), noChannelAction);
}

// The contents include a lone carriage return, a byte order mark before a comment, and an
// assignment with no module line after it. Each is refused with the same single message.
TEST_F(ChannelTest, AFileWithoutModuleLinesIsRefusedByName) {
  // Opened, such a channel would take texts and never end one.
  for (const char *content : {"", "\n", " \t \n\n", "# no modules\n", "\r", "# c\r\n\r\n", "\xef\xbb\xbf# c\n",
                              "VOICE = x\n# c\n"}) {
    EXPECT_EQ(open(content), nullptr) << content;
    EXPECT_EQ(serverMessages(), std::vector<uint16_t>{46521}) << content;
  }
}

// Each text needs two steps. The loop serves the channels as 1, 2, 1, 2 and not 1, 1, 2, 2, so a
// long text on one channel cannot hold up the other.
TEST_F(ChannelTest, InLineChannelsTakeTurnsInTheServerLoop) {
  auto first = open("frontend testfrontend\nwavesynt testsynth\n");
  auto second = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(second, nullptr);
  first->enqueuePacket(TextPacket(1, 1, "a"));
  second->enqueuePacket(TextPacket(2, 2, "b"));
  std::vector<uint16_t> served;
  while (server.pollWork() == channelServerWork) {
    served.push_back(server.currentChannel());
    server.runChannelStep();
  }
  EXPECT_EQ(served, (std::vector<uint16_t>{1, 2, 1, 2}));
  // Three packets for each of the two texts.
  EXPECT_EQ(output().size(), 6u);
}

} // namespace
