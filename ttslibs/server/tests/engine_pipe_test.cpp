// The running engine through its pipes: the end of input, server commands,
// open requests, byte order, EXIT and broken streams.

#include <gtest/gtest.h>

#include "chanpack/package_layout.h"
#include "tts_test_client.h"

namespace {

// What the end of input writes when it falls between packages: the read error 57101 first, then
// the pipe's own closing message. The first test compares the whole error text with this, so the
// order of the two blocks and the line breaks inside them are part of what is expected.
const std::string readFailure =
    ">>>>>>>>>   [TTS46002]   Fatal Error   <<<<<<<<<\n"
    "An exception caught on reading from a pipe:operationError:57101:The reading of\n"
    "a header failed\n"
    "======================================================\n"
    ">>>>>>>>>   [TTS46002]   Fatal Error   <<<<<<<<<\n"
    "anAsynchronousIOPipe :: readFromPipe failed. Exiting...\n"
    "======================================================\n";

// The report for an engine with no open channel, hence the empty list and current channel 0. It
// starts and ends with a newline, which matters where another message is appended to it, as for
// SETCHANNEL x.
const std::string serverInformation = "\n"
                                      "S e r v e r I n f o r m a t i o n\n"
                                      "Current Channel: 0\n"
                                      "Mode: Text mode\n"
                                      "Open channels: \n"
                                      "\n"
                                      "\n"
                                      "E n d o f S e r v e r I n f o r m a t i o n\n"
                                      "\n";

// What an open request for a set-up file that does not exist writes.
std::string missingSetupFile(const std::string &name) { return MissingSetupFileMessages(name); }

// The message that names a packet for a channel that is not open.
std::string notOpen(uint16_t channel, uint16_t packetId, uint16_t type) {
  // The type is shown as its number: a text packet for channel 9 gives Type=3, a numeric command
  // Type=10, an open request Type=1. The line breaks are fixed here, whatever the length of the
  // numbers put in.
  return ">>>>>>>>>   [TTS46203]   Error   <<<<<<<<<\n"
         "aChannelSequence :: enqueueChannelPacket failed.  Channel " +
         std::to_string(channel) + " is not open;\naTTSPackage: Id=" + std::to_string(packetId) +
         "; Type=" + std::to_string(type) + "; chan=" + std::to_string(channel) +
         "; dropped\n======================================================\n";
}

// Runs the engine on the packages followed by a text EXIT, its input left
// open so that only the EXIT ends it.
aTTSRunResult runThenExit(const aPackageBytes &packages) {
  aTTSProcess engine({});
  // EXIT travels behind the packages in one run of bytes, so the engine has read all of them
  // before it meets EXIT. The callers can therefore compare the complete error text of the run.
  engine.send(Concatenate({packages, CommandStringPackage(0, "EXIT")}));
  return engine.finish(false);
}

} // namespace

// With no arguments and no input the engine meets the end of input at its first header. It calls
// that a fatal error in its messages and still exits with 0, so the status and the text have to be
// checked apart.
TEST(EnginePipe, TheEndOfInputEndsTheEngineWithTheReadFailureMessages) {
  aTTSRunResult result = RunTTS({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.errors, readFailure);
  EXPECT_TRUE(result.output.empty());
}

TEST(EnginePipe, PacketsReadBeforeTheEndOfInputAreStillServed) {
  // Each request names a set-up file that does not exist, so each brings one refusal. The ids run
  // from 1 to 20 without gaps, which lets the reply at index id - 1 be matched to its request: the
  // reply to id 7 must be replies[6], so order is checked as well as number.
  aPackageBytes input;
  for (uint16_t id = 1; id <= 20; ++id)
    input = Concatenate({input, OpenPackage(id, "/nonexistent.chn")});
  aTTSRunResult result = RunTTS({}, input);
  EXPECT_EQ(result.exitCode, 0);
  auto replies = DecodePackages(result.output);
  // This has to stop the test on a wrong count, since the loop below indexes replies up to 19.
  ASSERT_EQ(replies.size(), 20u);
  for (uint16_t id = 1; id <= 20; ++id)
    EXPECT_EQ(replies[id - 1].referenceId(), id);
}

// Each line runs in an engine of its own, because the error text is compared whole and a current
// channel set by one line must not reach the next. The rows cover leading blanks, lower case, a
// channel prefix, missing or unreadable arguments and unknown words. SETCHANNEL 5 still reports
// channel 0, as channel 5 is not open.
TEST(EnginePipe, ServerCommandsWriteTheirExactOutput) {
  struct aCase {
    std::string line;
    std::string expected;
  } cases[] = {
      {"CHANNELS", serverInformation},
      {"  on channel 0 channels", serverInformation},
      {"PROCESSCHANNELDATA", "Unknown server command ID '12'\n"},
      {"OPENCHANNEL", ">>>>>>>>>   [TTS46701]   Error   <<<<<<<<<\n"
                      "aServer :: openChannel failed File name expected as an argument for command\n"
                      "OPENCHANNEL.\n"
                      "======================================================\n"},
      {"SETCHANNEL x", serverInformation + ">>>>>>>>>   [TTS46702]   Error   <<<<<<<<<\n"
                                           "aServer :: setChannel failed Integer(channel id) expected as an argument for\n"
                                           "command SETCHANNEL.\n"
                                           "======================================================\n"},
      {"SETCHANNEL 5", serverInformation},
      {"OPENCHANNEL /nonexistent.chn", "CMD_OpenChannel is not supported yet\n" + missingSetupFile("/nonexistent.chn")},
      {"3 PAUSE", ""},
      {"GETINFO", ""},
      {"TEXTMODE", ""},
      {"ON", ""},
      {"CHANNEL 4", ""},
      {"   ", ""},
      {"FROBNICATE", ""},
      {"99999 CHANNELS", ""},
  };
  for (const aCase &c : cases) {
    aTTSRunResult result = runThenExit(CommandStringPackage(0, c.line));
    EXPECT_EQ(result.exitCode, 0) << c.line;
    EXPECT_EQ(result.errors, c.expected) << "command line: \"" << c.line << '"';
    // No line here produces a package. That includes OPENCHANNEL with a missing file: it fails in
    // messages only, while an open request for the same file is answered with a notify package.
    EXPECT_TRUE(result.output.empty()) << c.line;
  }
}

// A numeric command carries no argument text. Id 6 therefore ends in the same message as a bare
// OPENCHANNEL, and id 1 reports the server information without the 46702 that SETCHANNEL x adds.
// An unknown id such as 77 is named in one line and does not stop the engine, which goes on to the
// EXIT behind it.
TEST(EnginePipe, NumericCommands) {
  struct aCase {
    uint16_t id;
    std::string expected;
  } cases[] = {
      {0, "Unknown server command ID '0'\n"},
      {12, "Unknown server command ID '12'\n"},
      {77, "Unknown server command ID '77'\n"},
      {1, serverInformation},
      {10, serverInformation},
      {6, ">>>>>>>>>   [TTS46701]   Error   <<<<<<<<<\n"
          "aServer :: openChannel failed File name expected as an argument for command\n"
          "OPENCHANNEL.\n"
          "======================================================\n"},
      {5, ""},
      {2, ""},
  };
  for (const aCase &c : cases) {
    aTTSRunResult result = runThenExit(CommandPackage(0, c.id));
    EXPECT_EQ(result.exitCode, 0) << c.id;
    EXPECT_EQ(result.errors, c.expected) << "command id " << c.id;
  }
}

// Two text packets that no channel can take, told apart by their channel: channel 0 is the server
// itself and writes the fixed line, channel 9 is not open and gets 46203, with packet id 1 and
// type 3. The exact comparison also fixes their order.
TEST(EnginePipe, ATextPacketForTheServerReachesTheUnreachablePoint) {
  aTTSRunResult result = runThenExit(Concatenate({TextPackage(0, "hello"), TextPackage(9, "nobody")}));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "SHOULD NEVER BE ABLE TO REACH THIS POINT!\n" + notOpen(9, 1, 3));
  EXPECT_TRUE(result.output.empty()) << "a packet for a channel that is not open gets no reply, only a message";
}

// Both a missing file and an empty name must be answered. The reply carries the request's packet
// id as its reference id, 41 and 42 here, while its own packet id is a different number that must
// be nonzero and differ between the two replies. Refusals come on channel 0 and name channel 0 as
// the opened one.
TEST(EnginePipe, AnOpenRequestIsAnsweredWithAnOpenNotify) {
  aTTSRunResult result = runThenExit(Concatenate({OpenPackage(41, "/nonexistent.chn"), OpenPackage(42, "")}));
  EXPECT_EQ(result.exitCode, 0);
  auto replies = DecodePackages(result.output);
  ASSERT_EQ(replies.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(replies[i].type(), channelOpenNotifyPacketType);
    EXPECT_EQ(replies[i].header.channelId, 0);
    EXPECT_EQ(replies[i].referenceId(), 41 + i);
    EXPECT_EQ(replies[i].resultCode(), 1) << "no channel can open yet";
    EXPECT_EQ(replies[i].openChannelId(), 0);
    EXPECT_NE(replies[i].header.packetId, 0);
  }
  EXPECT_NE(replies[0].header.packetId, replies[1].header.packetId);
}

TEST(EnginePipe, TheSetupOptionOpensAChannelWithoutARequest) {
  aTTSProcess engine({"-setup", "/nonexistent.chn"});
  // The reply is awaited before EXIT is sent, so it is shown to come from the option alone, with
  // nothing yet read from the input.
  ASSERT_TRUE(engine.waitForPackages(1));
  engine.send(CommandStringPackage(0, "EXIT"));
  aTTSRunResult result = engine.finish(false);
  EXPECT_EQ(result.exitCode, 0);
  auto replies = DecodePackages(result.output);
  ASSERT_EQ(replies.size(), 1u);
  // No request packet stands behind this open, so the reference id is 0.
  EXPECT_EQ(replies[0].referenceId(), 0);
  EXPECT_EQ(replies[0].resultCode(), 1);
}

// The same three packages, a text command, a numeric command and an open request, are sent in both
// byte orders; the last argument of each builder picks the order. Comparing the two runs with each
// other would pass if both went wrong alike, so the big-endian run is also held against the
// literal text.
TEST(EnginePipe, ABigEndianPackageIsReadLikeItsLittleEndianTwin) {
  aTTSRunResult little = runThenExit(Concatenate({CommandStringPackage(0, "PROCESSCHANNELDATA", 5, false),
                                                  CommandPackage(0, 12, 6, false), OpenPackage(77, "x.chn", 1, false)}));
  aTTSRunResult big = runThenExit(Concatenate({CommandStringPackage(0, "PROCESSCHANNELDATA", 5, true),
                                               CommandPackage(0, 12, 6, true), OpenPackage(77, "x.chn", 1, true)}));
  EXPECT_EQ(big.exitCode, 0);
  EXPECT_EQ(big.errors, little.errors);
  EXPECT_EQ(big.errors,
            "Unknown server command ID '12'\nUnknown server command ID '12'\n" + missingSetupFile("x.chn"));
  auto replies = DecodePackages(big.output);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].referenceId(), 77);
}

TEST(EnginePipe, TwelveZeroBytesEndTheEngineWithTheInvalidHeaderMessage) {
  aTTSProcess engine({});
  // Twelve bytes are enough to be taken for a header; all zero they decode to id 0, type 0 and
  // channel 0, as the message shows. The error is 57102, not the 57101 of an input that ended.
  engine.send(aPackageBytes(12, 0));
  aTTSRunResult result = engine.finish(false); // input left open: the bad header alone ends it
  EXPECT_EQ(result.exitCode, 1) << "a stream out of step is a fault";
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.errors, ">>>>>>>>>   [TTS46002]   Fatal Error   <<<<<<<<<\n"
                           "An exception caught on reading from a pipe:operationError:57102:The invalid\n"
                           "header was read aTTSPackage: Id=0; Type=0; chan=0; \n"
                           "======================================================\n"
                           ">>>>>>>>>   [TTS46002]   Fatal Error   <<<<<<<<<\n"
                           "anAsynchronousIOPipe :: readFromPipe failed. Exiting...\n"
                           "======================================================\n");
}

TEST(EnginePipe, TheExitStatusIsZeroOnlyWhenTheClientEndedTheEngine) {
  const aPackageBytes command = CommandStringPackage(0, "CHANNELS");
  const struct {
    const char *name;
    aPackageBytes input;
    bool closeInput;
    int status;
  } cases[] = {
      {"input closed", {}, true, 0},
      {"input closed inside a package", aPackageBytes(command.begin(), command.end() - 3), true, 0},
      {"EXIT", CommandPackage(0, exitCommandId), false, 0},
      {"a header of an unknown type", EncodePackage(99, 0, 1, {}, std::string()), false, 1},
      {"bytes that are no header", aPackageBytes(12, 0xFF), false, 1},
  };
  for (const auto &c : cases) {
    aTTSProcess engine({});
    engine.send(c.input);
    // The rows that keep the input open must end through their bytes alone; an engine that waited
    // for more would time out.
    aTTSRunResult result = engine.finish(c.closeInput);
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitCode, c.status) << c.name << '\n' << result.errors;
  }
}

TEST(EnginePipe, NumericExitEndsTheEngineAtOnceWithInputOpen) {
  aTTSProcess engine({});
  engine.send(CommandPackage(0, exitCommandId));
  aTTSRunResult result = engine.finish(false, std::chrono::seconds(10));
  EXPECT_FALSE(result.timedOut) << "EXIT must not wait for the input to end";
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
}

// The open request puts a reply in the queue ahead of EXIT, and the input stays open so the reader
// has nothing more to read. The error text must be the set-up file's messages alone: the pair in
// readFailure would show that the wake-up was taken for a failed read.
TEST(EnginePipe, TextExitWakesTheBlockedReaderWithInputOpen) {
  aTTSProcess engine({});
  engine.send(Concatenate({OpenPackage(9, "/nonexistent.chn"), CommandStringPackage(0, "EXIT")}));
  aTTSRunResult result = engine.finish(false, std::chrono::seconds(10));
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, missingSetupFile("/nonexistent.chn")) << "a reader woken on purpose reports nothing";
  EXPECT_EQ(DecodePackages(result.output).size(), 1u) << "output queued before EXIT is written";
}

TEST(EnginePipe, ReplyIsWrittenWhileTheEngineWaitsForMoreInput) {
  aTTSProcess engine({});
  engine.send(OpenPackage(12, ""));
  ASSERT_TRUE(engine.waitForPackages(1)) << "the writing thread does not wait for the loop to end";
  engine.send(CommandStringPackage(0, "CHANNELS"));
  // Waiting for the last line of the report before finish() closes the input shows that the
  // command was served while the input was still open.
  ASSERT_TRUE(engine.waitForErrorText("E n d o f S e r v e r I n f o r m a t i o n"));
  aTTSRunResult result = engine.finish();
  EXPECT_EQ(result.exitCode, 0);
}

TEST(EnginePipe, AClosedOutputIsReportedOnceAndEndsTheEngine) {
  // The client is gone: one message, not one per reply, and the engine ends
  // by itself although its input stays open, with status 1: its replies
  // were lost.
  aTTSProcess engine({});
  // The output is closed before anything is sent, so even the first reply meets a broken pipe. Two
  // open requests make two replies, which is what lets the count below tell one message from one
  // per reply.
  engine.closeOutput();
  engine.send(Concatenate({OpenPackage(1, ""), OpenPackage(2, ""), CommandStringPackage(0, "CHANNELS")}));
  aTTSRunResult result = engine.finish(false);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << "output that could not be written fails the run; SIGPIPE must not end it";
  // Failed reads carry the number 46002 too, so a count of one also shows that no read failure was
  // reported beside the write failure.
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46002]"), 1u) << result.errors;
  EXPECT_EQ(CountOccurrences(result.errors, "An exception caught on writing to a pipe:operationError:57001:"), 1u)
      << result.errors;
}

TEST(EnginePipe, AClientThatClosesBothPipesIsToldTheEndOfInputAndTheLostOutputOnce) {
  // Replies of 64 KiB wait for the client, which closes its input and then
  // its output: the end of input's pair and one message for the lost output.
  aSetupFolder setup("departed");
  // Channel 1 is the first channel opened, by the request sent ahead of this work. One value of
  // the greatest short length is stored and then asked for 64 times, ids 100 to 163, so the
  // replies far exceed what a pipe holds and some are still unwritten when the client goes.
  aPackageBytes work = SetValuePackage(1, 6, "Big", std::string(maximumShortTextDataLength, 'v'));
  for (uint16_t i = 0; i < 64; ++i)
    Append(work, GetValuePackage(1, static_cast<uint16_t>(100 + i), "Big"));
  for (uint8_t threadingModel : {uint8_t(1), ownThreadModel}) {
    aTTSProcess engine({"-dir", setup.path()});
    engine.send(Concatenate({OpenPackage(5, "x.chn", threadingModel), work}));
    engine.closeInput();
    engine.closeOutput();
    aTTSRunResult result = engine.finish(false);
    EXPECT_FALSE(result.timedOut);
    for (const char *told : {"An exception caught on reading from a pipe:operationError:57101:",
                             "anAsynchronousIOPipe :: readFromPipe failed. Exiting...",
                             "An exception caught on writing to a pipe:"})
      EXPECT_EQ(CountOccurrences(result.errors, told), 1u) << int(threadingModel) << '\n' << result.errors;
    // Three in all: two blocks for the end of input and one for the lost output.
    EXPECT_EQ(CountOccurrences(result.errors, "Fatal Error"), 3u) << int(threadingModel) << '\n' << result.errors;
  }
}

// Every case is followed by PROCESSCHANNELDATA, whose line in the error text proves that the
// packet before it did not stop the reading. The server reports current channel 0 even for
// commands sent on channel 9, so the packet's channel does not become the current one.
TEST(EnginePipe, TheReadingThreadRoutesEveryCommandToTheServer) {
  // A numeric command reaches the server whatever its channel id (a
  // DISCARDSPEECH for a channel that is not open is named); packets of any
  // other type for a channel that is not open are dropped, and so are
  // packages that make no client request, each with a message that names it.
  struct aCase {
    const char *name;
    aPackageBytes packages;
    std::string expected;
  } cases[] = {
      {"numeric CHANNELS on channel 9", CommandPackage(9, 10), serverInformation},
      {"numeric PROCESSCHANNELDATA on channel 300", CommandPackage(300, 12), "Unknown server command ID '12'\n"},
      {"numeric GETINFO on channel 9", CommandPackage(9, 9), ""},
      {"numeric DISCARDSPEECH on channel 9", CommandPackage(9, 5), notOpen(9, 1, 10)},
      {"text command on channel 9", CommandStringPackage(9, "CHANNELS"), serverInformation},
      {"text command for the packet's channel", CommandStringPackage(9, "SETCHANNEL"), serverInformation},
      {"open request on channel 9", EncodePackage(channelOpenPacketType, 9, 4, {}, ""), notOpen(9, 4, 1)},
      {"reply package from the client", EncodePackage(channelOpenNotifyPacketType, 0, 4, {}, ""),
       ">>>>>>>>>   [TTS46005]   Error   <<<<<<<<<\n"
       "anAsynchronousIOPipe :: readFromPipe: aTTSPackage: Id=4; Type=5; chan=0; is not\n"
       "a request a client sends; dropped\n"
       "======================================================\n"},
      {"wave package from the client", EncodePackage(waveSyntPacketType, 0, 4, {}, ""),
       ">>>>>>>>>   [TTS46005]   Error   <<<<<<<<<\n"
       "anAsynchronousIOPipe :: readFromPipe: aTTSPackage: Id=4; Type=7; chan=0; is not\n"
       "a request a client sends; dropped\n"
       "======================================================\n"},
  };
  for (const aCase &c : cases) {
    aTTSRunResult result = runThenExit(Concatenate({c.packages, CommandStringPackage(0, "PROCESSCHANNELDATA")}));
    EXPECT_EQ(result.exitCode, 0) << c.name;
    // The reading thread's message and the loop's line may come in either order.
    const std::string unknown = "Unknown server command ID '12'\n";
    // The first order is tried quietly and the second is the one asserted, so a failure prints the
    // difference from the order with the case's own text first.
    if (result.errors != unknown + c.expected) {
      EXPECT_EQ(result.errors, c.expected + unknown) << c.name << ": reading goes on";
    }
  }
}

// Neither channel is open, and 65535 is the highest a 16-bit id can hold. EXIT must still be
// obeyed and leave no message, unlike DISCARDSPEECH, which is reported when its channel is not
// open.
TEST(EnginePipe, NumericExitOnAnyChannelEndsTheEngineAtOnce) {
  for (uint16_t channel : {uint16_t(7), uint16_t(65535)}) {
    aTTSProcess engine({});
    engine.send(CommandPackage(channel, exitCommandId));
    aTTSRunResult result = engine.finish(false, std::chrono::seconds(10));
    EXPECT_FALSE(result.timedOut) << channel;
    EXPECT_EQ(result.exitCode, 0) << channel;
    EXPECT_EQ(result.errors, "") << channel;
  }
}
