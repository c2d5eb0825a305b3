// Server commands, the channel table and the server's own bookkeeping, in
// the process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "chanpack/channel_text_packet.h"
#include "server/channel.h"
#include "server/server.h"
#include "server/server_commands.h"

// Valid ids run from 1 to 13, so 0 and 14 test both edges. An id outside the range still gets a
// printable placeholder as its name.
TEST(ServerCommands, NamesAndLookUp) {
  EXPECT_EQ(serverCommandName(0), "??? aCommandID = 0 ???");
  EXPECT_EQ(serverCommandName(1), "SETCHANNEL");
  EXPECT_EQ(serverCommandName(13), "EXIT");
  EXPECT_EQ(serverCommandName(14), "??? aCommandID = 14 ???");
  aCommandID id = 0;
  // The look-up ignores case and writes the id through its second argument.
  EXPECT_TRUE(findServerCommand("processChannelData", id));
  EXPECT_EQ(id, 12);
  // The placeholder for an unknown id must not be found as a command. A prefix such as "EXI" and
  // an empty name must fail as well, so only whole names match.
  EXPECT_FALSE(findServerCommand("??? aCommandID = 0 ???", id));
  EXPECT_FALSE(findServerCommand("EXI", id));
  EXPECT_FALSE(findServerCommand("", id));
}

// A line is an optional ON, an optional CHANNEL, an optional channel number, the command word and
// its argument. Without a number the default channel applies: "pause" with default 3 gives channel
// 3, while "on 2 close" with default 5 gives 2. The argument loses its leading blanks but keeps
// trailing ones, as "my setup.chn " shows. Numbers are limited by value and not by digit count:
// 65536 fails, yet twenty digits that amount to 7 pass.
TEST(ServerCommands, ParsingTextLines) {
  // In rows that do not parse, the channel, id and argument are fillers and are not compared.
  struct aCase {
    const char *line;
    uint16_t defaultChannel;
    bool parses;
    uint16_t channel;
    aCommandID id;
    const char *argument;
  } cases[] = {
      {"ON CHANNEL 3 PAUSE", 0, true, 3, pauseCommand, ""},
      {"channel 3 pause", 0, true, 3, pauseCommand, ""},
      {"3 PAUSE", 0, true, 3, pauseCommand, ""},
      {"pause", 3, true, 3, pauseCommand, ""},
      {" \t OPENCHANNEL   my setup.chn ", 0, true, 0, openChannelCommand, "my setup.chn "},
      {"SETCHANNEL x y", 0, true, 0, setChannelCommand, "x y"},
      {"on 2 close", 5, true, 2, closeCommand, ""},
      {"65535 GETINFO", 0, true, 65535, getInfoCommand, ""},
      {"65536 GETINFO", 0, false, 0, 0, ""},
      {"00000000000000000007 GETINFO", 0, true, 7, getInfoCommand, ""},
      {"ON", 0, false, 0, 0, ""},
      {"CHANNEL 4", 0, false, 0, 0, ""},
      {"   ", 0, false, 0, 0, ""},
      {"", 0, false, 0, 0, ""},
      {"ON ON PAUSE", 0, false, 0, 0, ""},
      {"CHANNEL CHANNEL PAUSE", 0, false, 0, 0, ""},
  };
  for (const aCase &c : cases) {
    aServerCommand command;
    ASSERT_EQ(parseTextCommand(c.line, command, c.defaultChannel), c.parses) << c.line;
    if (!c.parses)
      continue;
    EXPECT_EQ(command.channelId, c.channel) << c.line;
    EXPECT_EQ(command.commandId, c.id) << c.line;
    EXPECT_EQ(command.argument, c.argument) << c.line;
  }
}

namespace {
// A server whose message stream is a string.
class ServerFixture : public ::testing::Test {
protected:
  void SetUp() override { server.setMessageStream(&stream); }
  // Reported messages reach the stream only on a flush, so this flushes before reading. The text
  // accumulates over calls; a test that wants only later messages clears the stream first.
  std::string messagesText() {
    server.flushMessages();
    return stream.str();
  }
  std::ostringstream stream; // outlives the server, which writes to it last
  aServer server;
};

// The packet is a bare heap allocation. A queue that accepts it takes it over; after a refusal the
// caller still has to delete it.
aPacket *textPacket(uint16_t channel) { return new aChannelTextPacket(channel, 0, 1, 0, "x", 1, 2, nullptr); }
} // namespace

TEST_F(ServerFixture, ChannelIdsAreTheLowestFreeSlots) {
  aChannelSequence &table = server.channels();
  EXPECT_EQ(table.channelCount(), 1u) << "slot 0 is the server's";
  for (uint16_t expected = 1; expected <= 3; ++expected) {
    auto channel = std::make_shared<aChannel>(server);
    EXPECT_EQ(table.addChannel(channel), expected);
    EXPECT_EQ(channel->channelId(), expected);
  }
  // Closing 2 leaves a gap between 1 and 3, and the next channel must fill it instead of becoming
  // 4. The count of 4 includes slot 0.
  EXPECT_TRUE(table.closeChannel(2));
  EXPECT_EQ(table.channelAt(2), nullptr);
  EXPECT_FALSE(table.closeChannel(2));
  EXPECT_EQ(table.addChannel(std::make_shared<aChannel>(server)), 2);
  EXPECT_EQ(table.channelCount(), 4u);
  EXPECT_EQ(table.channelAt(7), nullptr);
  EXPECT_FALSE(table.closeChannel(0));
}

TEST_F(ServerFixture, RoutingPackets) {
  aChannelSequence &table = server.channels();
  auto channel = std::make_shared<aChannel>(server);
  table.addChannel(channel);

  // The owner here frees the packet after the refusal, which takes nothing over.
  std::unique_ptr<aPacket> stray(textPacket(7));
  EXPECT_FALSE(table.enqueueChannelPacket(7, stray.get())) << "no slot 7: the packet stays with the caller";

  EXPECT_TRUE(table.enqueueChannelPacket(1, textPacket(1)));
  EXPECT_EQ(channel->packetQueue().size(), 1u);
  // Channel 0 has no channel object behind it: its packets land in the server's own input queue,
  // and discarding for 0 empties that queue.
  EXPECT_TRUE(table.enqueueChannelPacket(0, textPacket(0)));
  EXPECT_TRUE(table.enqueueChannelPacket(0, textPacket(0)));
  EXPECT_EQ(server.inputQueue().size(), 2u);
  EXPECT_TRUE(table.discardChannelPackets(0));
  EXPECT_EQ(server.inputQueue().size(), 0u);
  EXPECT_TRUE(table.discardChannelPackets(1));
  EXPECT_EQ(channel->packetQueue().size(), 0u);
  EXPECT_FALSE(table.discardChannelPackets(9));

  // A null packet is refused even though channel 1 is open, and it is reported.
  EXPECT_FALSE(table.enqueueChannelPacket(1, nullptr));
  EXPECT_NE(messagesText().find("[TTS46204]   Error"), std::string::npos);
}

TEST_F(ServerFixture, AChannelTakenOutLivesWhileStillHeld) {
  auto channel = std::make_shared<aChannel>(server);
  server.channels().addChannel(channel);
  std::shared_ptr<aChannel> held = server.channels().channelAt(1);
  // With this reference gone, the table and the looked-up pointer hold the channel. After the
  // close only the latter keeps it alive.
  channel.reset();
  EXPECT_TRUE(server.channels().closeChannel(1));
  // The reading thread may still route to the channel it looked up.
  EXPECT_TRUE(held->enqueuePacket(textPacket(1)));
  EXPECT_EQ(held->packetQueue().size(), 1u);
}

TEST_F(ServerFixture, NullOutputAndPacketsNobodyTakes) {
  EXPECT_FALSE(server.enqueueOutputPacket(nullptr));
  EXPECT_NE(messagesText().find("[TTS46704]   Error"), std::string::npos);
  // Clears the first report so that the exact comparison below covers just the two packets.
  stream.str("");
  // processPacket takes the packet over, so nothing is deleted here. The one for channel 0
  // accounts for the first expected line, the one for channel 5 for the banner.
  server.processPacket(textPacket(0));
  server.processPacket(textPacket(5)); // no channel 5: deleted, and named
  EXPECT_EQ(messagesText(), "SHOULD NEVER BE ABLE TO REACH THIS POINT!\n"
                            ">>>>>>>>>   [TTS46203]   Error   <<<<<<<<<\n"
                            "aChannelSequence :: enqueueChannelPacket failed.  Channel 5 is not open;\n"
                            "aTTSPackage: Id=1; Type=3; chan=5; dropped\n"
                            "======================================================\n");
  EXPECT_FALSE(server.requestsWaiting(5)) << "a packet nobody counted as waiting counts for nothing";
}

TEST_F(ServerFixture, ExitAndTextMode) {
  EXPECT_FALSE(server.exitRequested());
  // Starting from 1 shows that the 0 read afterwards comes from the command.
  server.setMode(1);
  EXPECT_TRUE(server.executeCommand({0, textModeCommand, ""}));
  EXPECT_EQ(server.mode(), 0);
  EXPECT_TRUE(server.executeCommand({0, exitCommand, ""}));
  EXPECT_TRUE(server.exitRequested());
}

// Each command returns false without writing a message, since channel 4 was never added.
TEST_F(ServerFixture, ChannelCommandsForAMissingChannelDoNothing) {
  for (aCommandID id : {pauseCommand, resumeCommand, discardSpeechCommand, addModuleCommand, siphonCommand,
                        getInfoCommand, closeCommand})
    EXPECT_FALSE(server.executeCommand({4, id, "x"})) << id;
  EXPECT_EQ(messagesText(), "");
}

TEST_F(ServerFixture, SetChannelRefusesWhatIsNoOpenInLineChannel) {
  EXPECT_FALSE(server.setChannel("1"));
  EXPECT_FALSE(server.setChannel("70000"));
  EXPECT_FALSE(server.setChannel("-1"));
  EXPECT_EQ(server.currentChannel(), 0);
  std::string text = messagesText();
  // Equal first and last positions mean at most one report. They are also equal when there is
  // none, hence the next check.
  EXPECT_EQ(text.find("[TTS46702]"), text.rfind("[TTS46702]")) << "only the non-number is reported";
  EXPECT_NE(text.find("[TTS46702]"), std::string::npos);
}

TEST_F(ServerFixture, PacketIdsAreNeverZero) {
  uint16_t previous = server.nextPacketId();
  // 70000 steps exceed the 65535 usable ids, so the counter must wrap at least once, going from
  // 65535 straight to 1.
  for (int i = 0; i < 70000; ++i) {
    uint16_t id = server.nextPacketId();
    ASSERT_NE(id, 0);
    ASSERT_EQ(id, previous == 65535 ? 1 : previous + 1);
    previous = id;
  }
}

TEST_F(ServerFixture, MessagesAreWrittenInBannerFormAndCleared) {
  // The severity picks the word in the banner, and a file name adds a line with the file and line
  // number before the text.
  server.report(aMessage(46702, errorSeverity, "first", TTS_HERE));
  server.report(aMessage(46701, warningSeverity, "second", TTS_HERE, "file.chn", 12, 0));
  EXPECT_EQ(messagesText(), ">>>>>>>>>   [TTS46702]   Error   <<<<<<<<<\nfirst\n"
                            "======================================================\n"
                            ">>>>>>>>>   [TTS46701]   Warning   <<<<<<<<<\nFile file.chn; Line 12:\nsecond\n"
                            "======================================================\n");
  EXPECT_EQ(server.messageList().messageCount(), 0u);
  stream.str("");
  // A second flush must not repeat what was already written.
  EXPECT_EQ(messagesText(), "");
}

TEST_F(ServerFixture, ClosingAllChannelsEmptiesTheTable) {
  for (int i = 0; i < 3; ++i)
    server.channels().addChannel(std::make_shared<aChannel>(server));
  server.channels().closeAllChannels();
  for (uint16_t id = 0; id < 4; ++id)
    EXPECT_EQ(server.channels().channelAt(id), nullptr) << id;
}

// A name or a module line cut at a NUL would be another one than asked
// for: the command is refused by its number, and the file the bytes before
// the NUL name is not opened.
TEST_F(ServerFixture, ACommandWhoseArgumentHoldsANulIsRefused) {
  const std::string file = "/tmp/nul-command-" + std::to_string(::getpid()) + ".chn";
  // The file has to exist: if the name were cut at the NUL, the open would find it and the refusal
  // would not be proved.
  std::ofstream(file) << "# nothing but a comment\n";
  for (aCommandID id : {openChannelCommand, addModuleCommand, siphonCommand}) {
    // Cleared in each round, so that the single report counted below belongs to this command.
    stream.str("");
    // The length of 7 is needed: without it the string would end at its leading NUL and add
    // nothing to the name.
    EXPECT_FALSE(server.executeCommand({0, id, file + std::string("\0.other", 7)})) << id;
    const std::string text = messagesText();
    EXPECT_NE(text.find("[TTS46719]"), std::string::npos) << id << "\n" << text;
    EXPECT_EQ(text.find("[TTS46719]"), text.rfind("[TTS46719]")) << id;
    EXPECT_EQ(server.channels().openCount(), 0u) << id;
  }
  std::remove(file.c_str());
}
