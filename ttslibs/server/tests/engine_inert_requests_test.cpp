// The randomized protocol checker's second half: requests that must not
// change the speech, inserted into streams of texts. Several English
// channels, in-line and threaded in turn, each speak a stream of texts (the
// next sent once the last has ended); requests that change nothing (values
// asked for, transcriptions, a value set to what it is, commands and values
// the engine refuses, requests for a channel not open, a RESUME of a
// running channel) go in the write of a text, before or after it, after a
// random delay or at its first samples. Every text's samples must be
// byte-identical to those of the same streams sent without the requests,
// and every reply must equal the reply the same request gets on an idle
// channel. The choices come from fixed seeds; TTS_INERT_SEEDS (how many),
// TTS_INERT_SEED (the first), TTS_INERT_TEXTS (texts per channel) and
// TTS_INERT_CHANNELS make a longer run locally. Skipped when the build made
// no voice data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "default_voice_client.h"
#include "speech_record.h"

using namespace std::chrono_literals;

namespace {

size_t EnvironmentValue(const char *name, size_t otherwise) {
  const char *value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? static_cast<size_t>(std::atoi(value)) : otherwise;
}

// Texts of one sentence and of several, and one without a sentence end,
// which the front end holds until its channel has nothing else queued.
const std::vector<std::string> streamTexts = {
    "Good morning.",
    "The quick brown fox jumps over the lazy dog. It was a bright cold day in April.",
    "and then there were none",
    "Call me at five. The meeting moved to the second floor, next to the library. Bring the report and a pen. "
    "We will start on time. Thank you all for coming.",
    "Is it raining? No, but the wind is up, and the boats stay in.",
};

constexpr uint16_t absentChannel = 77;

// A request that must change nothing; channel is where it goes.
struct anInertRequest {
  const char *name;
  std::function<aPackageBytes(uint16_t channel, uint16_t id)> make;
  bool replies; // on an idle channel
};

const std::vector<anInertRequest> &InertRequests() {
  static const std::vector<anInertRequest> requests = {
      {"GETVALUE Speed", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "Speed"); }, true},
      {"GETVALUE of no value", [](uint16_t c, uint16_t id) { return GetValuePackage(c, id, "NoSuchValue"); }, true},
      {"transcription", [](uint16_t c, uint16_t id) { return GetTranscriptionPackage(c, id, "Hello world."); }, true},
      {"transcription of two sentences",
       [](uint16_t c, uint16_t id) { return GetTranscriptionPackage(c, id, "Is it raining? Yes."); }, true},
      {"SETVALUE Speed as it is", [](uint16_t c, uint16_t id) { return SetValuePackage(c, id, "Speed", "1.0"); },
       true},
      {"SETVALUE Speed refused", [](uint16_t c, uint16_t id) { return SetValuePackage(c, id, "Speed", "fast"); },
       true},
      {"SETVALUE Pitch out of range",
       [](uint16_t c, uint16_t id) { return SetValuePackage(c, id, "Pitch", "1e40"); }, true},
      {"a command not understood",
       [](uint16_t c, uint16_t id) {
         return CommandStringPackage(0, "channel " + std::to_string(c) + " frobnicate", id);
       },
       false},
      {"RESUME of a running channel", [](uint16_t c, uint16_t id) { return CommandPackage(c, resumeCommandId, id); },
       false},
      {"GETINFO", [](uint16_t c, uint16_t id) { return CommandStringPackage(0, "channel " + std::to_string(c) + " getinfo", id); },
       false},
      {"text for a channel not open",
       [](uint16_t, uint16_t id) { return TextPackage(absentChannel, "Good morning.", id); }, false},
      {"GETVALUE for a channel not open",
       [](uint16_t, uint16_t id) { return GetValuePackage(absentChannel, id, "Speed"); }, false},
      {"DISCARDSPEECH for a channel not open",
       [](uint16_t, uint16_t id) { return CommandPackage(absentChannel, discardSpeechCommandId, id); }, false},
      {"CLOSE for a channel not open",
       [](uint16_t, uint16_t id) { return CommandPackage(absentChannel, closeCommandId, id); }, false},
      {"PAUSE for a channel not open",
       [](uint16_t, uint16_t id) { return CommandStringPackage(0, "channel 77 pause", id); }, false},
  };
  return requests;
}

enum aMoment : unsigned { beforeText, afterText, afterDelay, atFirstSamples, momentCount };
const char *const momentNames[] = {"before the text", "after the text", "after a delay", "at the first samples"};

struct anInsertion {
  size_t request; // index in InertRequests
  aMoment moment;
  unsigned delayMs;
  uint16_t id;
};

struct aStream {
  uint8_t model;
  std::vector<size_t> texts; // indexes in streamTexts
  std::vector<std::vector<anInsertion>> insertions; // by text
};

std::vector<aStream> MakePlan(unsigned seed, size_t channels, size_t texts) {
  std::mt19937 random(seed);
  const auto pick = [&](size_t below) { return static_cast<size_t>(random() % below); };
  std::vector<aStream> streams(channels);
  uint16_t id = 20000;
  for (size_t c = 0; c < channels; ++c) {
    aStream &stream = streams[c];
    stream.model = c % 2 == 0 ? uint8_t(1) : ownThreadModel;
    for (size_t t = 0; t < texts; ++t) {
      stream.texts.push_back(pick(streamTexts.size()));
      std::vector<anInsertion> &inserted = stream.insertions.emplace_back();
      for (size_t n = pick(4); n > 0; --n)
        inserted.push_back({pick(InertRequests().size()), static_cast<aMoment>(pick(momentCount)),
                            static_cast<unsigned>(pick(80)), id++});
    }
  }
  return streams;
}

uint16_t TextId(size_t channel, size_t text) { return static_cast<uint16_t>(1000 + channel * 100 + text); }
uint16_t ChannelOf(size_t stream) { return static_cast<uint16_t>(stream + 1); } // ids follow the opens

struct aRun {
  aSpeechRecord record;
  aTTSRunResult result;
  std::vector<aHeardReply> idleReplies; // by request kind; only for a run without the requests
  std::string failure;                  // what did not happen in time
};

// Runs the streams, with the inserted requests or without them (then the
// idle replies are asked for at the end).
aRun RunStreams(const std::vector<aStream> &streams, bool withRequests) {
  aRun run;
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  const auto listen = [&] {
    engine.collectFor(2ms);
    run.record.heard(engine.takeWholePackages());
  };
  const auto listenUntil = [&](const std::function<bool()> &done, std::chrono::seconds limit) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit; !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        listen();
    return true;
  };
  aPackageBytes opens;
  for (size_t c = 0; c < streams.size(); ++c)
    Append(opens, EnglishOpenPackage(static_cast<uint16_t>(c + 1), streams[c].model));
  engine.send(opens);
  if (!listenUntil([&] { return run.record.opened.size() == streams.size(); }, 120s)) {
    run.failure = "the channels did not open";
    return run;
  }
  // The value that the requests set again.
  for (size_t c = 0; c < streams.size(); ++c)
    engine.send(SetValuePackage(ChannelOf(c), static_cast<uint16_t>(900 + c), "Speed", "1.0"));

  struct aPending {
    anInsertion insertion;
    std::chrono::steady_clock::time_point due;
    uint16_t text;
  };
  std::vector<size_t> next(streams.size(), 0);
  std::vector<bool> speaking(streams.size(), false);
  std::vector<std::vector<aPending>> pending(streams.size());
  size_t expectedReplies = 0;
  const auto request = [&](size_t c, const anInsertion &insertion) {
    const anInertRequest &kind = InertRequests()[insertion.request];
    expectedReplies += kind.replies ? 1 : 0;
    return kind.make(ChannelOf(c), insertion.id);
  };
  const auto streamsDone = [&] {
    for (size_t c = 0; c < streams.size(); ++c)
      if (speaking[c] || next[c] < streams[c].texts.size() || !pending[c].empty())
        return false;
    return true;
  };
  const auto step = [&] {
    const auto now = std::chrono::steady_clock::now();
    for (size_t c = 0; c < streams.size(); ++c) {
      const aStream &stream = streams[c];
      if (speaking[c] && run.record.ended(TextId(c, next[c]))) {
        speaking[c] = false;
        ++next[c];
      }
      if (!speaking[c] && next[c] < stream.texts.size()) {
        const uint16_t text = TextId(c, next[c]);
        aPackageBytes write;
        std::vector<const anInsertion *> after;
        static const std::vector<anInsertion> none;
        for (const anInsertion &insertion : withRequests ? stream.insertions[next[c]] : none) {
          if (insertion.moment == beforeText)
            Append(write, request(c, insertion));
          else if (insertion.moment == afterText)
            after.push_back(&insertion);
          else
            pending[c].push_back({insertion, now + std::chrono::milliseconds(insertion.delayMs), text});
        }
        Append(write, TextPackage(ChannelOf(c), streamTexts[stream.texts[next[c]]], text));
        for (const anInsertion *insertion : after)
          Append(write, request(c, *insertion));
        engine.send(write);
        speaking[c] = true;
      }
      for (auto at = pending[c].begin(); at != pending[c].end();) {
        const bool due = at->insertion.moment == afterDelay ? now >= at->due
                                                            : run.record.sampleBytes(at->text) != 0 ||
                                                                  run.record.ended(at->text);
        if (!due) {
          ++at;
          continue;
        }
        engine.send(request(c, at->insertion));
        at = pending[c].erase(at);
      }
    }
    return streamsDone();
  };
  if (!listenUntil(step, 300s)) {
    run.failure = "the streams did not end";
    return run;
  }
  const auto repliesHeard = [&] {
    size_t heard = 0;
    for (const auto &[id, replies] : run.record.replies)
      heard += id >= 20000 ? replies.size() : 0;
    return heard >= expectedReplies;
  };
  if (!listenUntil(repliesHeard, 60s))
    run.failure = "replies missing";
  if (!withRequests) {
    // Each request once more, on the idle channel 1, with the reply it gets there.
    for (size_t kind = 0; kind < InertRequests().size(); ++kind) {
      const uint16_t id = static_cast<uint16_t>(10000 + kind);
      engine.send(InertRequests()[kind].make(1, id));
      if (InertRequests()[kind].replies &&
          !listenUntil([&] { return run.record.replies.count(id) != 0 && run.record.replies[id].size() == 1; }, 60s))
        run.failure = std::string("no reply on an idle channel to ") + InertRequests()[kind].name;
      run.idleReplies.push_back(run.record.replies.count(id) != 0 ? run.record.replies[id].front() : aHeardReply{});
    }
  }
  engine.send(CommandPackage(0, exitCommandId, 9));
  run.result = engine.finish(false, 60s);
  run.record.heard(engine.takeWholePackages());
  return run;
}

class EngineInertRequestTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

TEST_F(EngineInertRequestTest, RequestsThatChangeNothingLeaveEveryTextsSamplesAndGetTheIdleReply) {
  const size_t seeds = EnvironmentValue("TTS_INERT_SEEDS", 2);
  const size_t firstSeed = EnvironmentValue("TTS_INERT_SEED", 115);
  const size_t texts = EnvironmentValue("TTS_INERT_TEXTS", 5);
  const size_t channels = EnvironmentValue("TTS_INERT_CHANNELS", 4);
  for (size_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    const std::vector<aStream> streams = MakePlan(static_cast<unsigned>(seed), channels, texts);
    const aRun plain = RunStreams(streams, false);
    ASSERT_EQ(plain.failure, "") << "seed " << seed << "\n" << plain.result.errors;
    const aRun inserted = RunStreams(streams, true);
    ASSERT_EQ(inserted.failure, "") << "seed " << seed << "\n" << inserted.result.errors;
    size_t faults = 0;
    const auto fault = [&](const std::string &what) {
      if (++faults <= 5)
        ADD_FAILURE() << "seed " << seed << ": " << what;
    };
    for (size_t c = 0; c < streams.size(); ++c)
      for (size_t t = 0; t < streams[c].texts.size(); ++t) {
        const uint16_t text = TextId(c, t);
        std::string requests;
        for (const anInsertion &insertion : streams[c].insertions[t])
          requests += std::string(" ") + InertRequests()[insertion.request].name + " " +
                      momentNames[insertion.moment] + ";";
        const std::string where = "channel " + std::to_string(c + 1) + " (" +
                                  (streams[c].model == ownThreadModel ? "threaded" : "in-line") + "), text " +
                                  std::to_string(t) + " \"" + streamTexts[streams[c].texts[t]] + "\" with" + requests;
        if (inserted.record.samplesByText.count(text) == 0 ||
            inserted.record.samplesByText.at(text) != plain.record.samplesByText.at(text))
          fault(where + ": " + std::to_string(inserted.record.sampleBytes(text)) + " bytes of audio, without the "
                "requests " + std::to_string(plain.record.sampleBytes(text)));
        if (inserted.record.endsByText.count(text) == 0 || inserted.record.endsByText.at(text) != 1)
          fault(where + ": not one end");
        for (const anInsertion &insertion : streams[c].insertions[t]) {
          const anInertRequest &kind = InertRequests()[insertion.request];
          const auto found = inserted.record.replies.find(insertion.id);
          const std::vector<aHeardReply> heard =
              found == inserted.record.replies.end() ? std::vector<aHeardReply>() : found->second;
                    if (!kind.replies && !heard.empty())
            fault(where + ": " + kind.name + " got a reply, " + Describe(heard.front()));
          else if (kind.replies && (heard.size() != 1 || !(heard.front() == plain.idleReplies[insertion.request])))
            fault(where + ": " + kind.name + " " + momentNames[insertion.moment] + " got " +
                  (heard.empty() ? std::string("no reply") : Describe(heard.front())) + ", idle " +
                  Describe(plain.idleReplies[insertion.request]));
        }
      }
    EXPECT_EQ(faults, 0u) << "seed " << seed;
    EXPECT_EQ(inserted.result.exitCode, 0) << inserted.result.errors;
    EXPECT_EQ(inserted.result.errors.find("Sanitizer"), std::string::npos) << inserted.result.errors;
  }
}

} // namespace
