// The server loop on real streams, with the test modules: the end of the
// client's input (speech finished, a paused channel's text cut), a client
// that stops taking output and one that closes both pipes, and discards
// carried out in the client's order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <thread>

#include "chanpack/package_layout.h"
#include "channel_fixture.h"
#include "piped_engine.h"
#include "server/queue_bounds.h"
#include "speech_ledger.h"

namespace {

using namespace std::chrono_literals;

class ServerLoopTest : public ChannelTest {
protected:
  // The bytes of the client's requests: an open of the set-up file for each
  // threading model, then the texts for each channel in turn.
  aPackageBytes requests(const std::string &setupName, const std::vector<uint8_t> &models, int texts) {
    aPackageBytes bytes;
    for (size_t i = 0; i < models.size(); ++i)
      Append(bytes, OpenPackage(static_cast<uint16_t>(i + 1), setupName, models[i]));
    for (int text = 0; text < texts; ++text)
      for (size_t i = 0; i < models.size(); ++i)
        Append(bytes, TextPackage(static_cast<uint16_t>(i + 1), "a few words", static_cast<uint16_t>(100 + text)));
    return bytes;
  }

  // Requests for channel 1 whose replies take more than the output pipe and
  // the output queue hold: a value of 64 KiB asked for again and again,
  // then texts.
  static aPackageBytes bigReplies(size_t count) {
    aPackageBytes bytes = SetValuePackage(1, 10, "Big", std::string(maximumShortTextDataLength, 'v'));
    for (size_t i = 0; i < count; ++i)
      Append(bytes, GetValuePackage(1, static_cast<uint16_t>(1000 + i), "Big"));
    for (uint16_t text = 0; text < 3; ++text)
      Append(bytes, TextPackage(1, "a few words", static_cast<uint16_t>(100 + text)));
    return bytes;
  }

  // Runs a server on the requests, read from a file to its end; the
  // packages it wrote, and its messages.
  std::vector<aDecodedPackage> serve(const aPackageBytes &input, std::ostringstream &messages) {
    const std::string inputPath = (folder / "input").string(), outputPath = (folder / "output").string();
    std::ofstream(inputPath, std::ios::binary).write(reinterpret_cast<const char *>(input.data()),
                                                     static_cast<std::streamsize>(input.size()));
    {
      aServer engine;
      engine.setMessageStream(&messages);
      engine.start(std::fopen(inputPath.c_str(), "rb"), std::fopen(outputPath.c_str(), "wb"), folder.string(), "");
      engine.shutDown();
    }
    std::ifstream file(outputPath, std::ios::binary);
    return DecodePackages({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  }
};

// Polls until the condition holds; false after a minute.
template <class aCondition> bool WaitUntil(aCondition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition())
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    else
      std::this_thread::sleep_for(1ms);
  return true;
}

// Messages with their lines joined again.
std::string Unwrapped(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

constexpr std::pair<const char *, uint8_t> threadingModels[] = {{"threaded", ownThreadModel}, {"in-line", 1}};

TEST_F(ServerLoopTest, AtTheEndOfInputTheSpeechAlreadyAskedForIsFinished) {
  // Every text is asked for before the input ends; each step of the last
  // module takes a while, so that the input has long ended when the
  // channels are still speaking.
  setupFile("frontend testfrontend\nwavesynt testsynth\nslow testslow\n", "slow.chn");
  struct aCase {
    const char *name;
    std::vector<uint8_t> models;
  } cases[] = {{"threaded", {ownThreadModel}}, {"in-line", {1}}, {"threaded and in-line", {ownThreadModel, 1}}};
  constexpr int texts = 3;
  for (const aCase &c : cases) {
    std::ostringstream messages;
    std::map<uint16_t, int> ends, audio;
    for (const aDecodedPackage &package : serve(requests("slow.chn", c.models, texts), messages))
      if (package.type() == waveSyntPacketType) {
        ends[package.header.channelId] += (GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0;
        audio[package.header.channelId] += static_cast<int>(package.data.size());
      }
    for (uint16_t channel = 1; channel <= c.models.size(); ++channel) {
      EXPECT_EQ(ends[channel], texts) << c.name << ", channel " << channel;
      EXPECT_EQ(audio[channel], 4 * texts) << c.name << ", channel " << channel;
    }
    EXPECT_EQ(CountOccurrences(messages.str(), "[TTS46705]"), 0u) << c.name << ": nothing is discarded\n"
                                                                  << messages.str();
  }
}

TEST_F(ServerLoopTest, DiscardsAreCarriedOutInTheOrderTheClientSentThem) {
  // Everything is read before the channel has spoken: each discard drops
  // what was sent before it and nothing sent after it; each text ends once.
  setupFile("frontend testfrontend\nwavesynt testsynth\nslow testslow\n", "slow.chn");
  for (const uint8_t model : {uint8_t(1), ownThreadModel}) {
    aSpeechLedger ledger;
    ledger.opening(1);
    aPackageBytes input = OpenPackage(1, "slow.chn", model);
    const auto text = [&](uint16_t id) {
      ledger.sent(1, id);
      Append(input, TextPackage(1, "a few words", id));
    };
    const auto discard = [&](const aPackageBytes &request) {
      ledger.discarded(1);
      Append(input, request);
    };
    text(10);
    discard(CommandPackage(1, discardSpeechCommandId));
    text(11);
    Append(input, CommandPackage(1, pauseCommandId));
    discard(CommandStringPackage(0, "channel 1 discardspeech"));
    text(12);
    Append(input, CommandPackage(1, resumeCommandId));
    text(13);
    std::ostringstream messages;
    for (const aDecodedPackage &package : serve(input, messages))
      ledger.heard(package);
    const std::string name = model == ownThreadModel ? "threaded" : "in-line";
    EXPECT_TRUE(ledger.faults.empty()) << name << ": " << ledger.faults[0].what;
    EXPECT_TRUE(ledger.allEnded(1)) << name << "\n" << messages.str();
    // Each text ends once: 10 and 11 by the discards, 12 and 13 spoken.
    for (uint16_t id : {10, 11, 12, 13})
      EXPECT_EQ(ledger.endsByText[id], 1u) << name << ", text " << id;
    EXPECT_EQ(ledger.audioByText[12], 4u) << name;
    EXPECT_EQ(ledger.audioByText[13], 4u) << name;
  }
}

TEST_F(ServerLoopTest, AClientThatStopsTakingOutputIsToldOnceAndTheEngineEnds) {
  // The client closed its end of the output pipe and keeps its input open:
  // one message says so, threaded and in-line channels stop, the loop ends.
  setupFile("frontend testfrontend\nwavesynt testsynth\n", "fast.chn");
  aPipedEngine engine(folder.string());
  engine.closeOutput();
  engine.send(requests("fast.chn", {ownThreadModel, 1}, 200));
  EXPECT_TRUE(engine.loopEnds(60s)) << "the loop goes on for a client that is gone";
  const std::string text = engine.finish();
  EXPECT_EQ(CountOccurrences(text, "[TTS46002]"), 1u) << text;
  EXPECT_EQ(CountOccurrences(text, "Fatal Error"), 1u) << text;
  EXPECT_FALSE(engine.engine().channels().channelAt(1)) << "every channel is closed";
}

TEST_F(ServerLoopTest, AtTheEndOfInputAPausedChannelsTextInProgressIsNamed) {
  // The channel is paused while its first text is between two modules, and
  // the input ends. No RESUME can come: the engine ends at once, naming the
  // text it cuts and counting the one still queued.
  setupFile("frontend testfrontend\ngate testgate\nwavesynt testsynth\n", "gated.chn");
  for (const auto &[name, model] : threadingModels) {
    aTestGate::reached.reset();
    aTestGate::opened.reset();
    aPipedEngine engine(folder.string());
    ASSERT_TRUE(engine.send(Concatenate({OpenPackage(1, "gated.chn", model), TextPackage(1, "a few words", 100)})));
    ASSERT_TRUE(aTestGate::reached.waitFor(60s)) << name;
    const std::shared_ptr<aChannel> channel = engine.engine().channels().channelAt(1);
    ASSERT_NE(channel, nullptr) << name;
    engine.send(Concatenate({TextPackage(1, "and more", 101), CommandStringPackage(0, "channel 1 pause")}));
    // In-line, the loop takes the PAUSE once the step in the gate has ended.
    const bool inLine = model != ownThreadModel;
    EXPECT_TRUE(WaitUntil([&] { return !channel->isRunning() || (inLine && !engine.engine().inputQueue().isEmpty()); }))
        << name;
    aTestGate::opened.set();
    EXPECT_TRUE(WaitUntil([&] { return !channel->isRunning(); })) << name;
    const std::string text = engine.finish();
    EXPECT_EQ(CountOccurrences(text, "[TTS46708]"), 1u) << name << '\n' << text;
    EXPECT_EQ(CountOccurrences(Unwrapped(text), "aServer :: the engine ends while channel 1 is paused in the middle "
                                                "of text 100; the rest of its speech is discarded"),
              1u)
        << name << '\n' << text;
    EXPECT_EQ(CountOccurrences(text, "the engine ends with 1 requests still queued"), 1u) << name << '\n' << text;
  }
}

TEST_F(ServerLoopTest, ACloseTheFullLoopRefusesChangesNothing) {
  // The loop held in an in-line channel's step while texts for a channel
  // not open fill its queue to the last byte: the CLOSE for channel 1 that
  // follows is refused, and channel 1 goes on as if it had not been sent.
  setupFile("frontend testfrontend\ngate testgate\nwavesynt testsynth\n", "gated.chn");
  setupFile("frontend testfrontend\nwavesynt testsynth\n", "plain.chn");
  for (const auto &[name, model] : threadingModels) {
    aTestGate::reached.reset();
    aTestGate::opened.reset();
    aPipedEngine engine(folder.string());
    ASSERT_TRUE(engine.send(Concatenate({OpenPackage(1, "plain.chn", model), OpenPackage(2, "gated.chn", 1)})));
    ASSERT_TRUE(WaitUntil([&] { return engine.engine().channels().channelAt(2) != nullptr; })) << name;
    engine.send(TextPackage(2, "a few words", 100));
    ASSERT_TRUE(aTestGate::reached.waitFor(60s)) << name;
    aPackageBytes bytes;
    for (uint16_t id = 20; id < 24; ++id)
      Append(bytes, TextPackage(9, std::string(maximumServerQueueBytes / 4 - queuedPacketOverhead, 'a'), id));
    Append(bytes, CommandPackage(1, closeCommandId, 30));
    engine.send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return engine.engine().inputQueue().byteCount() == maximumServerQueueBytes; }))
        << name;
    std::this_thread::sleep_for(100ms); // the CLOSE read after them
    aTestGate::opened.set();
    engine.send(TextPackage(1, "a few words", 101));
    aSpeechLedger ledger;
    ledger.opening(1);
    ledger.opening(2);
    for (size_t bytesRead = 0; !ledger.allEnded(1) || ledger.endsByText[101] == 0;) {
      engine.read(bytesRead + 1, 60s);
      if (engine.replies().size() == bytesRead)
        break;
      bytesRead = engine.replies().size();
      ledger = aSpeechLedger();
      ledger.sent(1, 101);
      for (size_t at = 0; at < WholePackages(engine.replies()).second;)
        ledger.heard(DecodePackageAt(engine.replies(), at));
    }
    EXPECT_EQ(ledger.audioByText[101], 4u) << name << ": channel 1 is mute after the refused CLOSE";
    const std::string text = Unwrapped(engine.finish());
    EXPECT_NE(text.find("Id=30; Type=10; chan=1; refused"), std::string::npos) << name << '\n' << text;
  }
}

TEST_F(ServerLoopTest, AtTheEndOnlyAPausedChannelInTheMiddleOfATextIsNamed) {
  // In-line steps taken one by one, then the engine ends.
  struct aCase {
    const char *name;
    const char *setup;
    int steps;
    bool paused;
    bool named;
  } cases[] = {
      {"paused between two modules", "frontend testfrontend\nwavesynt testsynth\n", 1, true, true},
      {"paused with the text held by the front end", "frontend testfrontend -split\nwavesynt testsynth\n", 2, true,
       true},
      {"paused after the text", "frontend testfrontend\nwavesynt testsynth\n", 2, true, false},
      {"paused before the text (it is still queued)", "frontend testfrontend\nwavesynt testsynth\n", 0, true, false},
      {"running between two modules", "frontend testfrontend\nwavesynt testsynth\n", 1, false, false},
  };
  for (const aCase &c : cases) {
    std::shared_ptr<aChannel> channel = open(c.setup);
    ASSERT_NE(channel, nullptr) << c.name;
    channel->enqueuePacket(TextPacket(channel->channelId(), 40, "a few words"));
    for (int step = 0; step < c.steps; ++step)
      channel->processStep();
    if (c.paused)
      channel->pause();
    server.shutDown();
    server.flushMessages();
    const std::string text = stream.str();
    stream.str("");
    EXPECT_EQ(CountOccurrences(text, "[TTS46708]"), c.named ? 1u : 0u) << c.name << '\n' << text;
    if (c.named) {
      EXPECT_NE(Unwrapped(text).find("channel " + std::to_string(channel->channelId()) +
                                     " is paused in the middle of text 40;"),
                std::string::npos)
          << c.name << '\n' << text;
    }
    EXPECT_EQ(CountOccurrences(text, "[TTS46705]"), c.steps == 0 ? 1u : 0u) << c.name << '\n' << text;
    output();
  }
}

TEST_F(ServerLoopTest, AfterTheEndOfInputAClientThatTakesNoOutputIsGivenUpAfterTheLimit) {
  // The replies fill the pipe and the output queue, and the client closes
  // its input, or sends EXIT (whose requests read before it are still
  // answered). One that never reads is given up once it has taken nothing
  // for the output wait limit, with the message that says so, and not
  // waited for without end; one that reads gets every reply.
  setupFile("frontend testfrontend\nwavesynt testsynth\n", "fast.chn");
  const size_t count = maximumOutputQueueBytes / maximumShortTextDataLength + 64;
  const aPackageBytes work = bigReplies(count);
  for (const auto &[name, model] : threadingModels)
    for (const int ending : {0, 1, 2}) {
      const bool reading = ending == 2, exit = ending == 1;
      const std::string what =
          std::string(name) + (reading ? ", reading" : exit ? ", not reading, EXIT" : ", not reading");
      aPipedEngine engine(folder.string(), reading ? std::nullopt : std::optional(300ms));
      ASSERT_TRUE(engine.send(Concatenate({OpenPackage(1, "fast.chn", model), work}))) << what;
      if (exit) {
        ASSERT_TRUE(engine.send(CommandPackage(0, exitCommandId))) << what;
      } else if (!reading) {
        engine.closeInput();
        EXPECT_TRUE(engine.loopEnds(60s)) << what << ": the engine waits for ever";
      }
      const std::string text = engine.finish(reading);
      if (reading) {
        size_t values = 0, ends = 0;
        for (const aDecodedPackage &package : DecodePackages(engine.replies())) {
          values += package.type() == channelValuePacketType;
          ends += package.type() == waveSyntPacketType &&
                  (GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0;
        }
        EXPECT_EQ(values, count) << what;
        EXPECT_EQ(ends, 3u) << what;
        EXPECT_EQ(CountOccurrences(text, "[TTS46004]"), 0u) << what << '\n' << text;
      } else {
        EXPECT_EQ(CountOccurrences(text, "[TTS46004]"), 1u) << what << '\n' << text;
        EXPECT_EQ(CountOccurrences(text, "the client took no output for 300 ms"), 1u) << what << '\n' << text;
        EXPECT_EQ(CountOccurrences(text, "An exception caught on writing"), 0u) << what << '\n' << text;
      }
      if (!exit) {
        EXPECT_EQ(CountOccurrences(text, "readFromPipe failed. Exiting..."), 1u) << what << '\n' << text;
      }
    }
}

TEST_F(ServerLoopTest, AClientThatClosesBothPipesIsToldTheEndOfInputAndTheLostOutputOnce) {
  // The client reads a little, then closes both ends, in either order, while
  // replies still wait for it. The reading and the writing thread each meet
  // the departure, in any order: the end of input is told whole or not at
  // all (always when the input was closed first), the lost output once.
  // TTS_DEPARTED_CLIENT_RUNS raises the number of runs.
  setupFile("frontend testfrontend\nwavesynt testsynth\n", "fast.chn");
  aPackageBytes work = bigReplies(64);
  for (uint16_t text = 0; text < 200; ++text)
    Append(work, TextPackage(1, "a few more words", static_cast<uint16_t>(200 + text)));
  const char *runs = std::getenv("TTS_DEPARTED_CLIENT_RUNS");
  const int runCount = runs != nullptr ? std::max(1, std::atoi(runs)) : 8;
  std::mt19937 random(106);
  for (int run = 0; run < runCount; ++run) {
    const auto &[name, model] = threadingModels[run % 2];
    const bool inputFirst = random() % 2 == 0;
    const size_t readBytes = random() % (512 * 1024);
    const auto readTime = std::chrono::milliseconds(random() % 50);
    const std::string what = std::string(name) + (inputFirst ? ", input closed first" : ", output closed first") +
                             ", run " + std::to_string(run);
    aPipedEngine engine(folder.string());
    engine.send(Concatenate({OpenPackage(1, "fast.chn", model), work}));
    engine.read(readBytes, readTime);
    if (inputFirst)
      engine.closeInput();
    engine.closeOutput();
    engine.closeInput();
    EXPECT_TRUE(engine.loopEnds(60s)) << what;
    const std::string text = engine.finish();
    const size_t failedReads = CountOccurrences(text, "An exception caught on reading from a pipe");
    const size_t ends = CountOccurrences(text, "readFromPipe failed. Exiting...");
    EXPECT_EQ(CountOccurrences(text, "An exception caught on writing to a pipe"), 1u) << what << '\n' << text;
    EXPECT_EQ(failedReads, ends) << what << '\n' << text;
    EXPECT_LE(ends, 1u) << what << '\n' << text;
    if (inputFirst) {
      EXPECT_EQ(ends, 1u) << what << '\n' << text;
    }
    EXPECT_EQ(CountOccurrences(text, "Fatal Error"), 1 + failedReads + ends) << what << '\n' << text;
  }
}

} // namespace
