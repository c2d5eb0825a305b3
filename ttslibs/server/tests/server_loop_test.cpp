// The server loop on real streams, with the test modules: the end of the
// client's input, a client that stops taking output, and discards carried
// out in the client's order.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <unistd.h>

#include "channel_fixture.h"
#include "speech_ledger.h"
#include "tts_test_client.h"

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
  int input[2], output[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  ::close(output[0]);
  aPackageBytes bytes = requests("fast.chn", {ownThreadModel, 1}, 200);
  std::ostringstream messages;
  aServer engine;
  engine.setMessageStream(&messages);
  std::future<void> loop = std::async(std::launch::async, [&] {
    engine.start(fdopen(input[0], "rb"), fdopen(output[1], "wb"), folder.string(), "");
  });
  for (size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(input[1], bytes.data() + written, bytes.size() - written);
    if (n <= 0)
      break; // the engine stopped reading
    written += static_cast<size_t>(n);
  }
  const bool ended = loop.wait_for(60s) == std::future_status::ready;
  EXPECT_TRUE(ended) << "the loop goes on for a client that is gone";
  ::close(input[1]); // ends a loop that did not end by itself
  loop.wait();
  engine.shutDown();
  const std::string text = messages.str();
  EXPECT_EQ(CountOccurrences(text, "[TTS46002]"), 1u) << text;
  EXPECT_EQ(CountOccurrences(text, "Fatal Error"), 1u) << text;
  EXPECT_FALSE(engine.channels().channelAt(1)) << "every channel is closed";
}

} // namespace
