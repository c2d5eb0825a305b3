// The running engine against careless and hostile clients: work that races
// with commands, set-up files that are no files, clients that never read,
// requests the engine cannot serve. Each case ends in bounded time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "chanpack/package_layout.h"
#include "server/channel_setup_file.h"
#include "server/queue_bounds.h"
#include "tts_test_client.h"

using namespace std::chrono_literals;

namespace {

// Runs the engine as a process of its own, sends it encoded packages as a client would, and judges
// it by the reply packages on its output, the message codes on its error stream and its exit
// status. A case starts an engine on the fixture's folder, opens channel 1 with request 5, and
// usually waits for a reply or message that proves how far the engine has come before it sends
// more. EXIT discards requests still queued, so where answers are expected the wait has to come
// before it. expectCleanEnd then checks the finished run.
class EngineHostileClientTest : public ::testing::Test {
protected:

  // Searches the messages as well as the exit code, because a sanitizer report need not change the
  // status: the undefined behaviour sanitizer by default prints "runtime error" and lets the
  // program go on.
  static void expectCleanEnd(const aTTSRunResult &result, int exitCode = 0) {
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << result.errors;
  }

  aSetupFolder setup{"hostile"};
  // Refers into setup and so has to stay declared after it, as members are initialised in the
  // order of their declaration.
  const std::string &folder = setup.path();
};

TEST_F(EngineHostileClientTest, AddModuleWhileAThreadedChannelIsBusyWithText) {
  // The channel's thread formats and flushes its own messages while the
  // server loop adds modules that fail; each run must end cleanly.
  aPackageBytes work = OpenPackage(5, "x.chn", ownThreadModel);
  // Goes to channel 0 and names channel 1 only in its text, so the server loop carries it out
  // while the channel's own thread works on the texts.
  const aPackageBytes addModule = CommandStringPackage(0, "channel 1 addmodule source nosuch");
  for (int i = 0; i < 3000; ++i) {
    Append(work, TextPackage(1, "Busy.", static_cast<uint16_t>(100 + i)));
    Append(work, addModule);
  }
  // One run here; TTS_HOSTILE_RUNS asks for more (30 make a thorough check).
  const char *runs = std::getenv("TTS_HOSTILE_RUNS");
  // atoi gives 0 for a value that is no number; without the floor of 1 the loop would not run and
  // the test would pass having checked nothing.
  const int runCount = runs != nullptr ? std::max(1, std::atoi(runs)) : 1;
  for (int run = 0; run < runCount; ++run) {
    aTTSRunResult result = RunTTS({"-dir", folder}, work);
    expectCleanEnd(result);
    // One failure message for each of the 3000 commands: a lower count means that a message was
    // lost or broken up by the thread's own output.
    EXPECT_EQ(CountOccurrences(result.errors, "[TTS46505]"), 3000u) << "run " << run;
  }
}

TEST_F(EngineHostileClientTest, RequestsSentWithTheirOpenInOneWriteAreAllAnsweredOrNamed) {
  for (uint8_t threadingModel : {uint8_t(1), ownThreadModel}) {
    aTTSProcess engine({"-dir", folder});
    // The requests name channel 1 before the open is answered, which works because a fresh engine
    // gives its first channel that number. Channel 2 is not opened at all, so text 32 has nowhere
    // to go.
    engine.send(Concatenate({OpenPackage(5, "x.chn", threadingModel), TextPackage(1, "Hello.", 30),
                             GetValuePackage(1, 31, "QVOX_LANGUAGE_SUBDIR"), TextPackage(2, "nobody", 32),
                             GetTranscriptionPackage(1, 33, "x")}));
    ASSERT_TRUE(engine.waitForPackages(5)) << int(threadingModel);
    // The dropped text is looked for in the message stream, which the wait for packages does not
    // cover; EXIT must not be sent before both have come.
    ASSERT_TRUE(engine.waitForErrorText("[TTS46137]"));
    engine.send(CommandStringPackage(0, "EXIT"));
    aTTSRunResult result = engine.finish(false);
    expectCleanEnd(result);
    // Keeps the last reply for each request id. Wave packets are left out since they carry their
    // text's id and would replace its notification. Presence is asserted before a reply is read,
    // because operator[] would insert an empty one.
    std::map<uint16_t, aDecodedPackage> byReference;
    for (const aDecodedPackage &reply : DecodePackages(result.output))
      if (reply.type() != waveSyntPacketType)
        byReference[reply.referenceId()] = reply;
    ASSERT_EQ(byReference.count(5), 1u);
    EXPECT_EQ(byReference[5].openChannelId(), 1);
    EXPECT_EQ(byReference.count(30), 1u) << "the text reached the channel opened before it";
    ASSERT_EQ(byReference.count(31), 1u);
    EXPECT_EQ(std::string(byReference[31].data.begin(), byReference[31].data.end()), "engusg");
    ASSERT_EQ(byReference.count(33), 1u) << "a transcription without a front end is refused";
    EXPECT_EQ(byReference[33].type(), channelTranscriptionPacketType);
    EXPECT_EQ(byReference[33].resultCode(), 1);
    EXPECT_NE(result.errors.find("Channel 2 is not open;\naTTSPackage: Id=32; Type=3; chan=2; dropped"),
              std::string::npos)
        << result.errors;
  }
}

TEST_F(EngineHostileClientTest, ExitSaysHowManyQueuedRequestsItDiscards) {
  aTTSProcess engine({"-dir", folder});
  engine.send(Concatenate({OpenPackage(5, "x.chn"), CommandStringPackage(0, "channel 1 pause"),
                           CommandStringPackage(0, "channel 1 getinfo")}));
  // Proves that the pause has taken hold before any text is sent; a text spoken earlier would make
  // the count at EXIT less than 7.
  ASSERT_TRUE(engine.waitForErrorText("Paused: Yes"));
  aPackageBytes texts;
  for (uint16_t id = 40; id < 47; ++id)
    Append(texts, TextPackage(1, "waiting", id));
  // Ids 40 to 46 make the seven requests that the message below must count. EXIT follows them in
  // the same write.
  engine.send(Concatenate({texts, CommandPackage(0, exitCommandId)}));
  aTTSRunResult result = engine.finish(false, 10s);
  expectCleanEnd(result);
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46705]"), 1u) << result.errors;
  EXPECT_NE(result.errors.find("aServer :: the engine ends with 7 requests still queued; they are discarded"),
            std::string::npos)
      << result.errors;
}

TEST_F(EngineHostileClientTest, NamesThatAreNoRegularFilesAreRefusedAtOnce) {
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
  // here, so an engine that simply opened it would hang.
  ASSERT_EQ(mkfifo((folder + "/fifo.chn").c_str(), 0600), 0);
  // The comma operator creates the file before resize_file needs it. The stream lives until the
  // end of the statement, so its buffered line is normally written after the resize, over the
  // first bytes, and the size stays one byte over the limit.
  std::filesystem::resize_file(
      (std::ofstream(folder + "/huge.chn") << "source source\n", std::filesystem::path(folder + "/huge.chn")),
      maximumSetupFileSize + 1);
  // The 14 characters of "source source " come on top of a full line's length, which puts the line
  // over the limit.
  std::ofstream(folder + "/longline.chn") << "source source " << std::string(maximumSetupLineLength, 'a') << "\n";
  // The length is given because a string built from the bare literal would end at the NUL: 10
  // characters, the NUL and the 4 behind it make 15.
  std::ofstream(folder + "/nul.chn", std::ios::binary) << std::string("source sou\0rce\n", 15);
  const std::string fifo = folder + "/fifo.chn";
  // The open requests use id 6 so that the loop below can find their replies and check for result
  // code 1; the commands are judged by their message alone.
  const struct {
    const char *name;
    aPackageBytes packages;
    const char *expected; // in the message stream
  } cases[] = {
      {"open request for a FIFO", OpenPackage(6, "fifo.chn"), "[TTS46507]"},
      {"open request for the zero device", OpenPackage(6, "/dev/zero"), "[TTS46507]"},
      {"open request for the engine's own input", OpenPackage(6, "/proc/self/fd/0"), "[TTS46507]"},
      {"OPENCHANNEL of a FIFO", CommandStringPackage(0, "OPENCHANNEL " + fifo), "[TTS46507]"},
      {"a module reading a FIFO", CommandStringPackage(0, "channel 1 addmodule source source -file " + fifo),
       "[TTS47101]"},
      {"SIPHON into a FIFO", CommandStringPackage(0, "channel 1 siphon 0 " + fifo), "[TTS46108]"},
      {"SIPHON into a device", CommandStringPackage(0, "channel 1 siphon 0 /dev/null"), "[TTS46108]"},
      {"a set-up file too large", OpenPackage(6, "huge.chn"), "[TTS46509]"},
      {"a set-up line too long", OpenPackage(6, "longline.chn"), "[TTS46510]"},
      {"a NUL in a set-up file", OpenPackage(6, "nul.chn"), "[TTS46511]"},
  };
  for (const auto &c : cases) {
    aTTSProcess engine({"-dir", folder});
    engine.send(OpenPackage(5, "x.chn", ownThreadModel));
    ASSERT_TRUE(engine.waitForPackages(1, 5s)) << c.name;
    // CHANNELS stands behind the case in the same write, so its listing shows that the server loop
    // got past the refused name.
    engine.send(Concatenate({c.packages, CommandStringPackage(0, "CHANNELS")}));
    // Bounded: a blocked loop would never answer (the time allows for a
    // loaded machine under the sanitizers).
    EXPECT_TRUE(engine.waitForErrorText("E n d o f S e r v e r I n f o r m a t i o n", 5s)) << c.name;
    engine.send(CommandPackage(0, exitCommandId));
    aTTSRunResult result = engine.finish(false, 5s);
    expectCleanEnd(result);
    EXPECT_NE(result.errors.find(c.expected), std::string::npos) << c.name << '\n' << result.errors;
    EXPECT_EQ(result.errors.find("[TTS27201]"), std::string::npos) << c.name << '\n' << result.errors;
    for (const aDecodedPackage &reply : DecodePackages(result.output)) {
      if (reply.referenceId() == 6) {
        EXPECT_EQ(reply.resultCode(), 1) << c.name;
      }
    }
  }
}

TEST_F(EngineHostileClientTest, APackageOverItsLimitIsRefusedAndTheOtherRequestsAreServed) {
  // Each package is exactly one byte over the limit for its kind, for instance 16777216 + 1 for
  // the text. The open shows chan=0 as it has no channel yet.
  const struct {
    const char *name;
    aPackageBytes package;
    const char *named;   // the package, as the refusal names it
    const char *refused; // the rest of the refusal
  } cases[] = {
      {"a text over 16 MiB", TextPackage(1, std::string(maximumTextDataLength + 1, 't'), 40), "Id=40; Type=3; chan=1;",
       "refused: its data of 16777217 bytes is over the limit of 16777216 bytes; skipped"},
      {"a set-up name over 4,096 bytes", OpenPackage(41, std::string(maximumFileNameDataLength + 1, 'n')),
       "Id=41; Type=1; chan=0;", "refused: its data of 4097 bytes is over the limit of 4096 bytes; skipped"},
      {"a value over 64 KiB", SetValuePackage(1, 42, "Big", std::string(maximumShortTextDataLength + 1, 'v')),
       "Id=42; Type=11; chan=1;", "refused: its data of 65537 bytes is over the limit of 65536 bytes; skipped"},
  };
  aTTSProcess engine({"-dir", folder});
  engine.send(OpenPackage(5, "x.chn", ownThreadModel));
  ASSERT_TRUE(engine.waitForPackages(1, 5s));
  // Each request after a refused package is read in step and answered.
  for (uint16_t i = 0; i < std::size(cases); ++i)
    engine.send(Concatenate({cases[i].package, GetValuePackage(1, static_cast<uint16_t>(50 + i), "QVOX_LANGUAGE_SUBDIR")}));
  // One reply for the open and one for each get-value, 1 + 3 = 4. Had the reader lost its place in
  // a refused package's data, the get-value behind it would not be understood.
  EXPECT_TRUE(engine.waitForPackages(1 + std::size(cases)));
  engine.send(CommandPackage(0, exitCommandId));
  aTTSRunResult result = engine.finish(false);
  expectCleanEnd(result);
  EXPECT_EQ(result.errors.find("[TTS46002]"), std::string::npos) << result.errors;
  // The code is matched together with its heading, and must appear once per case, so a package
  // refused twice fails too.
  EXPECT_EQ(CountOccurrences(result.errors, "[TTS46010]   Error"), std::size(cases)) << result.errors;
  std::set<uint16_t> answered;
  for (const aDecodedPackage &reply : DecodePackages(result.output))
    answered.insert(reply.referenceId());
  for (uint16_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    EXPECT_NE(result.errors.find(c.named), std::string::npos) << c.name << '\n' << result.errors;
    EXPECT_NE(result.errors.find(c.refused), std::string::npos) << c.name << '\n' << result.errors;
    EXPECT_EQ(answered.count(static_cast<uint16_t>(50 + i)), 1u) << c.name;
  }
}

class EngineUnreadRepliesTest : public EngineHostileClientTest,
                                public ::testing::WithParamInterface<uint8_t> {};

TEST_P(EngineUnreadRepliesTest, AClientThatNeverReadsItsRepliesDoesNotGrowTheEngine) {
  // Each get-value is answered with 64 KiB; the output stops growing at its
  // bound and the requests wait, small, in the channel's queue.
  const std::string value(maximumShortTextDataLength, 'v');
  // The replies would come to 50000 times 64 KiB, about 3 GiB, far more than the bound allowed
  // below. The ids run from 100 to 50099 and so fit 16 bits without repeating.
  aPackageBytes requests;
  for (uint32_t i = 0; i < 50000; ++i)
    Append(requests, GetValuePackage(1, static_cast<uint16_t>(i + 100), "Big"));
  {
    const uint8_t threadingModel = GetParam();
    aTTSProcess engine({"-dir", folder});
    engine.send(Concatenate({OpenPackage(5, "x.chn", threadingModel), SetValuePackage(1, 6, "Big", value)}));
    ASSERT_TRUE(engine.send(requests));
    if (engineMemoryIsMeasurable) {
      // Both queues filled to their limits, in KiB, plus 32 MiB for the rest of the engine.
      const long boundKilobytes =
          static_cast<long>((maximumOutputQueueBytes + maximumChannelQueueBytes) / 1024) + 32 * 1024;
      // Waits up to 5 seconds for resident memory to reach the size of a full output queue;
      // measuring sooner could pass before the replies had piled up.
      for (int i = 0; i < 500 && engine.statusKilobytes("VmRSS") < static_cast<long>(maximumOutputQueueBytes / 1024);
           ++i)
        std::this_thread::sleep_for(10ms);
      std::this_thread::sleep_for(300ms);
      // VmHWM is the peak of resident memory, so growth that was given back before this reading
      // still counts.
      EXPECT_LT(engine.statusKilobytes("VmHWM"), boundKilobytes) << int(threadingModel);
    }
    engine.send(CommandPackage(0, exitCommandId));
    engine.closeOutput(); // never read; closed so that the queued replies fail at once
    aTTSRunResult result = engine.finish(false, 10s);
    // Whether EXIT ends the engine before a reply write meets the closed
    // output is a race; a write that failed, and only that, fails the run.
    const bool writeFailed = result.errors.find("[TTS46002]") != std::string::npos;
    expectCleanEnd(result, writeFailed ? 1 : 0);
    EXPECT_EQ(CountOccurrences(result.errors, "[TTS46705]"), 1u) << "most requests are still queued at EXIT";
  }
  // The rest ran; the bound itself is checked where the Release pass runs it.
  if (!engineMemoryIsMeasurable) GTEST_SKIP() << "the engine's memory bound is not measured under the sanitizers";
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineUnreadRepliesTest, ::testing::Values(uint8_t(1), ownThreadModel));

TEST_F(EngineHostileClientTest, APausedChannelRefusesTextBeyondItsBound) {
  aTTSProcess engine({"-dir", folder});
  engine.send(Concatenate({OpenPackage(5, "x.chn"), CommandStringPackage(0, "channel 1 pause"),
                           CommandStringPackage(0, "channel 1 getinfo")}));
  ASSERT_TRUE(engine.waitForErrorText("Paused: Yes"));
  const std::string text(1024 * 1024, 't');
  // Each queued text is charged its length plus a fixed overhead, and the division rounds down to
  // the number of whole texts that fit.
  const size_t fitting = maximumChannelQueueBytes / (text.size() + queuedPacketOverhead);
  // Ids start at 1, so an id is also the count of texts sent. Of the three beyond the bound,
  // fitting + 1 is refused with a message of its own, and the other two appear only as the number
  // in a later one.
  for (uint16_t id = 1; id <= fitting + 3; ++id)
    ASSERT_TRUE(engine.send(TextPackage(1, text, id)));
  engine.send(CommandStringPackage(0, "EXIT"));
  aTTSRunResult result = engine.finish(false, 20s);
  expectCleanEnd(result);
  EXPECT_NE(result.errors.find("[TTS46706]   Error   <<<<<<<<<\naServer :: aTTSPackage: Id=" +
                               std::to_string(fitting + 1) + "; Type=3; chan=1; refused:"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("aServer :: 2 more requests for channel 1 were refused while its queue was full"),
            std::string::npos)
      << result.errors;
  // The refused texts must not be counted here: just those that fitted are still queued when EXIT
  // comes.
  EXPECT_NE(result.errors.find("the engine ends with " + std::to_string(fitting) + " requests still queued"),
            std::string::npos)
      << result.errors;
}

} // namespace
