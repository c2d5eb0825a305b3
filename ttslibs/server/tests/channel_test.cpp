// A channel's life: open (variables, modules, settings, thread object),
// pause and resume, DISCARDSPEECH, ADDMODULE, SIPHON, GETINFO, close.
#include "channel_fixture.h"

#include "server/channel_thread_object.h"
#include "server/queue_bounds.h"
#include "server/server_commands.h"

namespace {

// Gender 2 gives "m" and 1 gives "f", while 0 and 3 both give "n". Only email value 1 sets the "e"
// suffix, and language code 3 leaves an empty text instead of failing the open. The frequency is
// in whole thousands padded to two digits, so 11025 gives "11" and 8000 gives "08".
TEST_F(ChannelTest, OpenSetsTheChannelVariables) {
  struct aCase {
    uint16_t language;
    uint16_t gender;
    uint32_t rate;
    uint8_t email;
    const char *languageText, *genderText, *emailText, *frequencyText;
  };
  const aCase cases[] = {
      {4, 2, 11025, 2, "engusg", "m", "", "11"}, {17, 1, 8000, 1, "eslmxm", "f", "e", "08"},
      {4, 0, 22050, 0, "engusg", "n", "", "22"}, {3, 3, 48000, 2, "", "n", "", "48"},
  };
  for (const aCase &c : cases) {
    anOpenRequest options;
    options.languageCode = c.language;
    options.voice.genderCode = c.gender;
    // The sample rate sits in the low 16 bits of the format word. Even 48000 fits there, so adding
    // it leaves the upper part unchanged.
    options.audioFormat = 0x12100000 + c.rate;
    options.emailSupport = c.email;
    auto channel = open("source testpass\n", options);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->variables()["QVOX_LANGUAGE_SUBDIR"], c.languageText);
    EXPECT_EQ(channel->variables()["QVOX_GENDER_SUFFIX"], c.genderText);
    EXPECT_EQ(channel->variables()["QVOX_EMAIL_SUFFIX"], c.emailText);
    EXPECT_EQ(channel->variables()["QVOX_FREQUENCY_SUFFIX"], c.frequencyText);
    server.channels().closeChannel(channel->channelId());
  }
}

TEST_F(ChannelTest, OpenLoadsModulesAndPassesTheSettings) {
  anOpenRequest options;
  options.audioFormat = 0x12100000 + 22050;
  // This 1 is joined with the 8 that the cataie module answers for its own mask, which gives the 9
  // checked below.
  options.bookmarkRules = 1;
  options.voice.topLine = 215.0f;
  options.voice.genderCode = 1;
  auto channel = open("frontend testfrontend\ncataie testpass -answer 8\nwavesynt testsynth\n", options);
  ASSERT_NE(channel, nullptr);
  EXPECT_TRUE(channel->isOpen());
  EXPECT_TRUE(channel->isRunning());
  // An in-line channel has no thread, which the id -1 shows, and opening it makes it the server's
  // current channel.
  EXPECT_TRUE(channel->runsInLine());
  EXPECT_EQ(channel->threadId(), -1);
  EXPECT_EQ(channel->channelId(), 1);
  EXPECT_EQ(server.currentChannel(), 1);
  EXPECT_EQ(channel->moduleSequence().size(), 3u);
  EXPECT_EQ(channel->name(), (folder / "c1.chn").string());

  const aTestFrontEndBlock &frontEnd = FrontEndBlock(*channel);
  // The order matters. The front end's voice is read first, changed where the request asks for it,
  // and then written back, so a front end that cannot answer the first command fails the open.
  EXPECT_EQ(frontEnd.commands, (std::vector<uint32_t>{ECC_GetStartingVoice, ECC_ClearTree, ECC_SetStartingVoice,
                                                      ECC_SetSpeechRate}));
  // The front end takes the top line in its own unit, 102.4 to the hertz: 215 * 102.4 = 22016.
  EXPECT_EQ(frontEnd.voice.topLine, 22016); // 215 Hz
  EXPECT_EQ(frontEnd.voice.gender, femaleVoice);
  EXPECT_EQ(frontEnd.speechRate, 1.0f);
  auto &cataie = *static_cast<aTestModuleBlock *>(channel->concatenationModule()->dataBlock());
  EXPECT_EQ(cataie.commands, (std::vector<uint32_t>{ECC_GetBookmarkMask, ECC_SetBookmarkMask}));
  EXPECT_EQ(cataie.lastValue, 9u); // the request's rules and the module's own mask
  EXPECT_EQ(static_cast<aTestSynthBlock *>(channel->synthesisModule()->dataBlock())->audioFormat,
            0x12100000u + 22050);
  // Missing roles are only information.
  EXPECT_EQ(serverMessages(), std::vector<uint16_t>{});
  // The single module here fills none of the three roles, so each missing role leaves one message,
  // and the open still succeeds.
  auto bare = open("source testpass\n");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(serverMessages(), (std::vector<uint16_t>{46127, 46118, 46131}));
}

// An open can fail while modules are loaded or while they are being set up. Either way it returns
// null, and the modules already made are destroyed.
TEST_F(ChannelTest, FailedOpenLeavesNothingBehind) {
  struct aCase {
    const char *content;
    std::vector<uint16_t> messages;
  };
  // The messages show the order of the setup: synthesizer, front end, then cataie. A missing role
  // is noted and passed over, but a role whose module refuses a command ends the open. The cataie
  // line alone thus gives 46127 and 46118 for the two missing roles and then its own failure,
  // 46132. In the last case a module fails to load, so no role message appears.
  const aCase cases[] = {
      {"frontend testpass\nwavesynt testnocontrol\n", {46128}},
      {"frontend testnocontrol\n", {46127, 46119}},
      {"frontend testfrontend -failvoice\n", {46127, 46120}},
      {"cataie testnocontrol\n", {46127, 46118, 46132}},
      {"frontend testpass\nsource testfail\n", {59001, 46516, 46505}},
  };
  // The counts are taken before the first case. In that case the front end is already loaded when
  // the synthesizer refuses, so an equal count afterwards means that it was destroyed too.
  const int blocks = aTestModuleBlock::live;
  const int frontEnds = aTestFrontEndBlock::live;
  for (const aCase &c : cases) {
    EXPECT_EQ(open(c.content), nullptr) << c.content;
    EXPECT_EQ(serverMessages(), c.messages) << c.content;
    EXPECT_EQ(aTestModuleBlock::live, blocks);
    EXPECT_EQ(aTestFrontEndBlock::live, frontEnds);
  }
  const aMessage *refusal = nullptr;
  EXPECT_EQ(open("frontend testfrontend -failvoice\n"), nullptr);
  // The pointer leads into the server's message list, so the message is formatted before
  // serverMessages() empties that list.
  refusal = FindMessage(server.messageList(), 46120);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(server.messageList().formatMessage(*refusal, false),
            "aChannel :: setStartingVoice failed on channel 0.  Control function for module 'frontend' failed on "
            "command ECC_GetStartingVoice");
  serverMessages();

  // A missing file is named in full; the table's ids stay free.
  const std::string missing = (folder / "missing.chn").string();
  // Starts at 99 so that the 0 checked below must have been written by the failed open.
  uint16_t id = 99;
  EXPECT_FALSE(server.channels().openChannel(*request(missing), id));
  EXPECT_EQ(id, 0);
  const aMessage *notFound = FindMessage(server.messageList(), 46507);
  ASSERT_NE(notFound, nullptr);
  EXPECT_EQ(notFound->insertImage(1), missing);
  EXPECT_EQ(open("source testpass\n")->channelId(), 1);
}

// The bound applies to openChannel and is checked before any module is loaded, so a refusal costs
// nothing and leaves nothing to undo.
TEST_F(ChannelTest, AnOpenPastTheChannelBoundIsRefusedBeforeAnyModuleIsMade) {
  // The table full to the bound (one stand-in channel in every slot).
  auto standIn = std::make_shared<aChannel>(server);
  for (size_t i = 0; i < maximumOpenChannels; ++i)
    ASSERT_NE(server.channels().addChannel(standIn), 0);
  const int blocks = aTestModuleBlock::live;
  EXPECT_EQ(open("source testpass\n"), nullptr);
  const aMessage *refusal = FindMessage(server.messageList(), 46213);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(server.messageList().formatMessage(*refusal, false),
            "aChannelSequence :: openChannel failed.  1024 channels are open, the most the engine holds at once; "
            "close one first");
  EXPECT_EQ(serverMessages(), (std::vector<uint16_t>{46213})) << "no module was set up";
  EXPECT_EQ(aTestModuleBlock::live, blocks);
  // Frees exactly one place: the next open takes it and the one after that is refused again.
  EXPECT_TRUE(server.channels().closeChannel(7));
  EXPECT_NE(open("source testpass\n"), nullptr) << "a closed channel's place is taken again";
  EXPECT_EQ(open("source testpass\n"), nullptr) << "and the bound holds again";
  serverMessages();

  // The ids themselves run out at 65535: addChannel gives none then.
  while (server.channels().addChannel(standIn) != 0) {
  }
  // addChannel itself does not stop at the 1024 of openChannel, only when the ids run out. The
  // count is 65536 because it includes slot 0, whose number is never given to a channel since 0
  // means failure.
  EXPECT_EQ(server.channels().channelCount(), 65536u);
}

TEST_F(ChannelTest, PauseResumeAndTheChannelInformation) {
  auto channel = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  serverMessages();
  // The expected text is put together around the paused state, the only part that differs between
  // the two printouts.
  const std::string head = "\n----------------------\nChannelID: 1\nFile name: " + channel->name() + "\nPaused: ";
  const std::string tail = "\nModules:\n~~~~~~~~\n\nINTERNAL MODULE, ID: 0Name: frontend\n\n"
                           "INTERNAL MODULE, ID: 1Name: wavesynt\n\n\n----------------------\n\n";
  std::ostringstream running;
  printChannel(running, *channel);
  EXPECT_EQ(running.str(), head + "No" + tail);
  EXPECT_TRUE(channel->pause());
  std::ostringstream paused;
  printChannel(paused, *channel);
  EXPECT_EQ(paused.str(), head + "Yes" + tail);
  EXPECT_TRUE(channel->resume());
  EXPECT_TRUE(channel->isRunning());

  // CLOSE right after PAUSE closes at once.
  EXPECT_TRUE(channel->pause());
  // No resume is needed before the close. The test's own shared pointer keeps the object alive, so
  // the closed channel can still be asked for its state.
  EXPECT_TRUE(server.channels().closeChannel(1));
  EXPECT_FALSE(channel->isOpen());
  std::ostringstream closed;
  printChannel(closed, *channel);
  EXPECT_EQ(closed.str(), "\nChannel 1 is closed.\n");
  EXPECT_FALSE(channel->pause());
  EXPECT_FALSE(channel->resume());
  // One message for the refused pause and one for the refused resume. The successful calls before
  // the close left none.
  EXPECT_EQ(serverMessages(), (std::vector<uint16_t>{46104, 46105}));
}

// Every state is tried with both forms of the command. However many texts the channel holds, the
// client gets a single empty end of speech, so it never has to count the discarded ones.
TEST_F(ChannelTest, DiscardSpeechEndsWhatTheChannelHoldsWithOneEndNamingIt) {
  // The channel's state when the discard comes, and the text its one end of
  // speech names: the text in progress, else the last queued one, else none.
  struct aCase {
    const char *name;
    const char *frontEnd;
    std::vector<uint16_t> queued;
    int steps; // run before the discard; -1 until idle
    bool paused;
    uint16_t named;
  };
  // In the second case one step has moved text 21 through the front end while 22 is still queued,
  // so the end names 21. With no step taken, nothing is in progress and the last queued text, 22,
  // is named. In the pending cases no packet is in hand, but the front end's held text still
  // counts as in progress.
  const aCase cases[] = {
      {"two texts queued, none taken", "testfrontend", {21, 22}, 0, false, 22},
      {"a text in progress, one queued", "testfrontend", {21, 22}, 1, false, 21},
      {"paused with a text in progress", "testfrontend", {21}, 1, true, 21},
      {"the front end holds the text", "testfrontend -pending", {21}, 1, false, 21},
      {"the front end holds a text, the next one queued", "testfrontend -pending", {21, 22}, 1, true, 21},
      {"the text has ended", "testfrontend", {21}, -1, false, 0},
      {"nothing ever asked for", "testfrontend", {}, 0, false, 0},
  };
  for (const bool numeric : {false, true})
    for (const aCase &c : cases) {
      const std::string name = std::string(numeric ? "numeric: " : "text: ") + c.name;
      auto channel = open(std::string("frontend ") + c.frontEnd + "\nwavesynt testsynth\n");
      ASSERT_NE(channel, nullptr) << name;
      for (uint16_t id : c.queued)
        channel->enqueuePacket(TextPacket(channel->channelId(), id, "one two"));
      // With -1 the loop below does not run at all, so the text is spoken to its end here.
      if (c.steps < 0)
        runUntilIdle(*channel);
      for (int step = 0; step < c.steps; ++step)
        channel->processStep();
      // Comes after the steps, because a paused channel would not take them.
      if (c.paused)
        channel->pause();
      // Clears what the steps have sent, so that the packets counted below come from the discard
      // alone.
      output();
      // A count and not an iterator, since the vector may move its storage when the discard adds
      // commands.
      const size_t commandsBefore = FrontEndBlock(*channel).commands.size();

      EXPECT_TRUE(server.executeCommand(aServerCommand{channel->channelId(), discardSpeechCommand, "", numeric}))
          << name;
      auto packets = output();
      // The end goes out even when the channel is paused.
      ASSERT_EQ(types(packets), std::vector<uint16_t>{7}) << name;
      const auto &marker = static_cast<aWaveSyntPacket &>(*packets[0]);
      EXPECT_EQ(marker.speechBoundary(), endOfSpeechBoundary) << name;
      EXPECT_EQ(marker.streamSize(), 0u) << name;
      EXPECT_EQ(marker.referenceId(), c.named) << name;
      // Nothing of it is left: the text form waits for RESUME, the numeric
      // form goes on.
      EXPECT_EQ(channel->packetQueue().size(), 0u) << name;
      EXPECT_EQ(channel->currentPacket(), nullptr) << name;
      EXPECT_FALSE(channel->textPending()) << name;
      EXPECT_EQ(channel->isRunning(), numeric) << name;
      const std::vector<uint32_t> &commands = FrontEndBlock(*channel).commands;
      // The front end is told to clear its text and its tree in every state, even when it was
      // never given a text.
      EXPECT_EQ(std::vector<uint32_t>(commands.begin() + static_cast<long>(commandsBefore), commands.end()),
                (std::vector<uint32_t>{ECC_ClearTextBuffer, ECC_ClearTree}))
          << name;
      EXPECT_EQ(FrontEndBlock(*channel).heldText, "") << name;
      EXPECT_EQ(runUntilIdle(*channel), std::vector<int>{}) << name;

      // The next text is a speech of its own, with its one end.
      channel->resume();
      channel->enqueuePacket(TextPacket(channel->channelId(), 30, "three"));
      runUntilIdle(*channel);
      std::vector<uint16_t> ends;
      for (const auto &packet : output())
        if (packet->getType() == 7 &&
            (static_cast<aWaveSyntPacket &>(*packet).speechBoundary() & endOfSpeechBoundary) != 0)
          ends.push_back(static_cast<aWaveSyntPacket &>(*packet).referenceId());
      // Only text 30 may be named. An end for 21 or 22 here would mean that part of the old speech
      // had survived the discard.
      EXPECT_EQ(ends, std::vector<uint16_t>{30}) << name;
      EXPECT_TRUE(server.channels().closeChannel(channel->channelId())) << name;
    }
}

TEST_F(ChannelTest, AddModuleWhereAsked) {
  auto channel = open("frontend testpass\nwavesynt testpass\n");
  ASSERT_NE(channel, nullptr);
  serverMessages();
  struct aCase {
    const char *argument;
    bool added;
    const char *order;
    std::vector<uint16_t> messages;
  };
  // The cases build on each other: each expected order starts from the one before, and a refused
  // line leaves it unchanged. BEFORE takes an index or a name in either case of letters, and an
  // index past the end, such as 99, appends. The word INTERNAL may be left out, while THREAD is
  // refused.
  const aCase cases[] = {
      {"BEFORE 0 first testpass", true, "first frontend wavesynt", {46149}},
      {"  before WAVESYNT middle INTERNAL testpass  ", true, "first frontend middle wavesynt", {46149}},
      {"last testpass ${QVOX_ROOT}", true, "first frontend middle wavesynt last", {46149}},
      {"BEFORE 99 end testpass", true, "first frontend middle wavesynt last end", {46149}},
      {"BEFORE", false, "first frontend middle wavesynt last end", {46107}},
      {"BEFORE nothing x testpass", false, "first frontend middle wavesynt last end", {46106}},
      {"x testfail", false, "first frontend middle wavesynt last end", {59001, 46505}},
      {"x THREAD testpass", false, "first frontend middle wavesynt last end", {46505}},
  };
  for (const aCase &c : cases) {
    EXPECT_EQ(channel->addModule(c.argument), c.added) << c.argument;
    std::string order;
    for (uint16_t i = 0; i < channel->moduleSequence().size(); ++i) {
      // The ids follow the positions and are renewed at each insertion. When "first" goes in at 0,
      // frontend moves from id 0 to 1.
      EXPECT_EQ(channel->moduleSequence().moduleAt(i)->moduleId(), i);
      order += (i != 0 ? " " : "") + channel->moduleSequence().moduleAt(i)->name();
    }
    EXPECT_EQ(order, c.order) << c.argument;
    EXPECT_EQ(serverMessages(), c.messages) << c.argument;
  }
  // Module lines of ADDMODULE are taken as written.
  EXPECT_EQ(channel->moduleSequence().findModule("last")->argumentString(), "${QVOX_ROOT}");
}

TEST_F(ChannelTest, SiphonOpensAModulesFileAndSaysWhetherItCould) {
  auto channel = open("frontend testpass\nwavesynt testpass\n");
  ASSERT_NE(channel, nullptr);
  serverMessages();
  const std::string kept = (folder / "kept.out").string();
  { std::ofstream(kept) << "old"; }
  // The argument is the module's index followed by the path of the file.
  EXPECT_TRUE(channel->siphon("1 " + kept));
  EXPECT_TRUE(channel->moduleSequence().moduleAt(1)->hasSiphonFile());
  EXPECT_FALSE(channel->siphon("1 " + (folder / "other.out").string())); // one per module
  // An index past the two modules, a missing path, a word in place of the index, an empty
  // argument, and a path in a folder that does not exist.
  for (const std::string &argument : {std::string("2 x.out"), std::string("1"), std::string("one x.out"),
                                      std::string(""), "0 " + (folder / "no" / "such" / "x.out").string()})
    EXPECT_FALSE(channel->siphon(argument)) << argument;
  // Five from the list above and one for the second file on module 1.
  EXPECT_EQ(serverMessages(), std::vector<uint16_t>(6, 46108));
  // Closed before the file is read, so that the module no longer has it open.
  server.channels().closeChannel(1);
  std::ifstream in(kept);
  std::string content;
  in >> content;
  // Opening an existing file as a siphon does not empty it. No text was run, so the old content is
  // all there is.
  EXPECT_EQ(content, "old");
}

TEST_F(ChannelTest, ClosingOneChannelLeavesTheOthersAlone) {
  const int blocks = aTestFrontEndBlock::live;
  auto first = open("frontend testfrontend\nwavesynt testsynth\n");
  auto second = open("frontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->channelId(), 2);
  EXPECT_EQ(aTestFrontEndBlock::live, blocks + 2);
  // This text is dropped with its channel. The packets counted at the end are those of the second
  // channel only.
  first->enqueuePacket(TextPacket(1, 5, "queued, never run"));
  second->enqueuePacket(TextPacket(2, 6, "spoken"));
  EXPECT_TRUE(server.channels().closeChannel(1));
  // Only the closed channel's front end is gone, and its slot in the table is empty.
  EXPECT_EQ(aTestFrontEndBlock::live, blocks + 1);
  EXPECT_EQ(server.channels().channelAt(1), nullptr);
  runUntilIdle(*second);
  EXPECT_EQ(types(output()), (std::vector<uint16_t>{13, 13, 7}));
  EXPECT_EQ(open("source testpass\n")->channelId(), 1); // the lowest free id again
}

} // namespace
