// Whole packet streams drawn from the wire format, over the engine process
// on every shipped channel kind and both models: texts whose escapes take
// their extreme values among the other requests a client may send. Each run
// is held to bounded time and memory: the engine's resident memory is
// watched while it works, and its address space capped where no sanitizer
// reserves shadow memory. A sentence that would last past the longest
// spoken is cut with its duration module's warning, and the rest of the
// text is spoken.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/tree/sentence_length.h"
#include "listening_client.h"
#include "server/queue_bounds.h"

using namespace std::chrono_literals;

// Named: the unity build joins this file's names with its neighbours'.
namespace hostile_streams {

struct aShippedChannel {
  const char *name;
  const char *file; // the set-up file, its kilohertz left to the rate: "xengusg.%sm.chn"
  uint16_t languageCode;
  uint8_t emailSupport;   // 1: the e-mail preprocessor reads the text, escapes as words
  const char *sentence;   // the one an escape lengthens, its words as a warning names them
  const char *next;       // spoken after it
  const char *cutWarning; // the duration module's, in the banner form
};

const aShippedChannel shippedChannels[] = {
    {"English", "xengusg.%sm.chn", 4, 2, "Hello there.", "Goodbye now.", "[TTS34108]"},
    {"English e-mail", "xengusg.%sme.chn", 4, 1, "Hello there.", "Goodbye now.", "[TTS34108]"},
    {"Italian male", "xitaits.%sm.chn", 9, 2, "Piove.", "Domani splende il sole.", "[TTS42813]"},
    {"Italian female", "xitaits.%sf.chn", 9, 2, "Piove.", "Domani splende il sole.", "[TTS42813]"},
};

// The voices' rates and the kilohertz their set-up files are named by.
struct aVoiceRate {
  unsigned hertz;
  const char *kilohertz;
};
const aVoiceRate voiceRates[] = {{8000, "08"}, {11025, "11"}, {16000, "16"}};

// Resident memory the engine may reach: a sentence of the longest spoken
// costs some 120 MB; an unbounded one grows by gigabytes in seconds. The
// sanitizers' shadow memory counts as resident too.
constexpr long residentCapKilobytes = engineMemoryIsMeasurable ? 1024L * 1024 : 3L * 1024 * 1024;
// The address space of an engine without sanitizers: its data files
// mapped, its threads' stacks, and the resident cap.
constexpr rlim_t addressSpaceCap = rlim_t{6} * 1024 * 1024 * 1024;
// One text's run, far above what the engine takes under the sanitizers.
constexpr auto textBound = 60s;

// A silence escape's operand: where it cuts the sentence, if it is taken.
struct aSilenceValue {
  const char *text;
  bool cuts; // a length past the longest sentence
};
const aSilenceValue silenceValues[] = {
    {"0", false},
    {"1", false},
    {"20000", false},
    {"25000000", true},
    {"2147483647", true},
    {"4294967294", true},         // the largest length
    {"4294967295", false},        // stands for no time: refused
    {"4294967296", false},        // no 32-bit number: refused
    {"99999999999999999999", false},
};
// Other escapes at the ends of their ranges and just past them.
const char *const otherEscapes[] = {"\\!R0.1 ",  "\\!R2.0 ",       "\\!R0.09 ",      "\\!R2.01 ", "\\!Rw0 ",
                                    "\\!Rw1 ",   "\\!Rw4294967295 ", "\\!Mw1 ",      "\\!Mw4294967295 ",
                                    "\\!Mw0 ",   "\\!%0 ",          "\\!%1e38 ",       "\\!H*0 ",   "\\!H*1e38 "};
// Values a client may set around a text, the slowest rate among them.
const char *const speeds[] = {"4", "0.01", "1", "4.00000001"};
// Names a client may ask for behind a text.
const char *const valueNames[] = {"Speed", "Pitch", "Volume", "AudioFormat", "QVOX_LANGUAGE_SUBDIR", "none such"};

// One drawn text and what it must bring.
struct aDrawnText {
  std::string text;
  bool cuts = false;
};

aDrawnText DrawText(std::mt19937 &draw, const aShippedChannel &channel) {
  const aSilenceValue &value = silenceValues[draw() % std::size(silenceValues)];
  const bool initial = draw() % 2 == 0;
  aDrawnText drawn;
  drawn.cuts = value.cuts && channel.emailSupport != 1;
  std::string escape = std::string(initial ? "\\!si" : "\\!sf") + value.text + " ";
  drawn.text = otherEscapes[draw() % std::size(otherEscapes)] + escape + channel.sentence + " " + channel.next;
  return drawn;
}

aPackageBytes OpenShipped(const aShippedChannel &channel, const aVoiceRate &rate, uint16_t packetId, uint8_t model) {
  std::string file = channel.file;
  file.replace(file.find("%s"), 2, rate.kilohertz);
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, channel.languageCode, Linear16Format(rate.hertz),
                                               model, channel.emailSupport, 0, aSpeakerParameterBlock(), file.c_str()));
}

// An engine whose runs are held to the bounds above.
class aBoundedEngine {
public:
  aBoundedEngine() {
    const rlimit cap{addressSpaceCap, addressSpaceCap};
    cappedField = engineMemoryIsMeasurable && prlimit(client.engine().processId(), RLIMIT_AS, &cap, nullptr) == 0;
  }
  // Whether the address space is capped, as it must be without sanitizers.
  bool capped() const { return cappedField; }
  // Listens until done; else says which bound the engine passed.
  std::string listenUntil(const std::function<bool()> &done, std::chrono::seconds limit = textBound) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit; !done();) {
      const long resident = client.engine().statusKilobytes("VmRSS");
      peakField = std::max(peakField, resident);
      if (resident > residentCapKilobytes)
        return "the engine held " + std::to_string(resident) + " kB";
      if (std::chrono::steady_clock::now() >= deadline)
        return "no end within " + std::to_string(limit.count()) + " s";
      client.listen(5ms);
    }
    return "";
  }
  long peak() const { return peakField; }
  aListeningClient client;

private:
  long peakField = 0;
  bool cappedField = false;
};

class EngineHostileStreamsTest : public ::testing::TestWithParam<std::tuple<uint8_t, const aShippedChannel *>> {
protected:
  void SetUp() override {
    if (!(channel().languageCode == 9 ? HasItalianVoiceData() : HasDefaultVoiceData()))
      GTEST_SKIP() << "the build generated no voice data for " << channel().name;
  }
  uint8_t model() const { return std::get<0>(GetParam()); }
  const aShippedChannel &channel() const { return *std::get<1>(GetParam()); }
  // Each kind on each model at a rate of its own: every rate in turn.
  const aVoiceRate &rate() const {
    return voiceRates[(static_cast<size_t>(&channel() - shippedChannels) + model()) % std::size(voiceRates)];
  }
  std::string at() const {
    return std::string(channel().name) + ", " + ModelName(model()) + ", " + std::to_string(rate().hertz) + " Hz";
  }
};

// The Italian silence stream first (on every kind), then texts drawn with a
// fixed seed, each among drawn requests: a Speed set before it,
// transcriptions in every encoding and a value asked for behind it.
TEST_P(EngineHostileStreamsTest, EveryTextEndsInBoundedTimeAndMemory) {
  const char *seedText = std::getenv("TTS_STREAMS_SEED");
  std::mt19937 draw(static_cast<unsigned>(seedText != nullptr ? std::atoi(seedText) : 144) * 16 + model());
  const char *countText = std::getenv("TTS_STREAMS_TEXTS");
  const size_t count = countText != nullptr ? std::strtoul(countText, nullptr, 10) : 6;

  std::vector<aDrawnText> texts;
  texts.push_back({std::string("\\!sf2147483647 ") + channel().sentence + " " + channel().next,
                   channel().emailSupport != 1});
  while (texts.size() <= count)
    texts.push_back(DrawText(draw, channel()));

  aBoundedEngine engine;
  EXPECT_EQ(engine.capped(), engineMemoryIsMeasurable) << at();
  aListeningClient &client = engine.client;
  client.send(OpenShipped(channel(), rate(), 1, model()));
  ASSERT_EQ(engine.listenUntil([&] { return client.record.opened.count(1) != 0; }, 120s), "") << at();
  const uint16_t id = client.record.opened[1];
  size_t cuts = 0, transcriptions = 0;
  for (size_t t = 0; t < texts.size(); ++t) {
    const aDrawnText &drawn = texts[t];
    const uint16_t textId = static_cast<uint16_t>(100 + t);
    const std::string where = at() + ", text " + std::to_string(t) + " \"" + drawn.text + "\"";
    aPackageBytes stream = SetValuePackage(id, static_cast<uint16_t>(300 + t), "Speed", speeds[draw() % std::size(speeds)]);
    Append(stream, TextPackage(id, drawn.text, textId));
    for (const uint16_t encoding : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(3), uint16_t(65535)}) {
      const uint32_t masks[] = {0, 0xF, 0xFFFFFFFF};
      Append(stream, GetTranscriptionPackage(id, static_cast<uint16_t>(1000 + transcriptions++), drawn.text, encoding,
                                             masks[draw() % std::size(masks)]));
    }
    Append(stream, GetValuePackage(id, static_cast<uint16_t>(500 + t), valueNames[draw() % std::size(valueNames)]));
    client.send(stream);
    ASSERT_EQ(engine.listenUntil([&] {
      return client.record.ended(textId) && client.record.replies.size() == transcriptions + 2 * (t + 1);
    }), "") << where;
    cuts += drawn.cuts;
    EXPECT_EQ(CountOccurrences(client.engine().soFar().errors, channel().cutWarning), cuts) << where;
    // The rest of the text is spoken, and no more than the longest sentence
    // at the slowest rate and the next one.
    const size_t bytes = client.record.sampleBytes(textId);
    EXPECT_GT(bytes, 0u) << where;
    EXPECT_LT(bytes, size_t{2} * rate().hertz * (maximumSentenceMilliseconds / 1000 + 60)) << where;
  }
  const aTTSRunResult result = client.exit();
  EXPECT_FALSE(result.timedOut) << at();
  EXPECT_EQ(result.exitCode, 0) << at() << result.errors.substr(0, 4000);
  for (const char *fault : {"Sanitizer", "runtime error", "unexpected exception", "Fatal Error", "empty tts tree"})
    EXPECT_EQ(result.errors.find(fault), std::string::npos) << at() << ": " << fault << "\n" << result.errors.substr(0, 4000);
  const std::string sentence = std::string(channel().sentence).substr(0, std::string(channel().sentence).size() - 1);
  if (channel().emailSupport != 1) {
    EXPECT_NE(OneLineMessages(result.errors).find("The sentence \"" + sentence + "\" would last longer than 600 seconds;"),
              std::string::npos)
        << at() << ": the warning names the sentence and the bound\n" << result.errors.substr(0, 4000);
  }
  RecordProperty("peakResidentKilobytes", std::to_string(engine.peak()));
}

INSTANTIATE_TEST_SUITE_P(EveryShippedChannelOnBothModels, EngineHostileStreamsTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::ValuesIn([] {
                                              std::vector<const aShippedChannel *> all;
                                              for (const aShippedChannel &c : shippedChannels)
                                                all.push_back(&c);
                                              return all;
                                            }())),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

// A client that opens channel after channel, in-line and threaded: the
// opens past the bound are refused (46213, result 1) before anything is
// made, so that they cost the engine nothing; a CLOSE frees a place.
TEST(EngineHostileChannelCountTest, OpensPastTheBoundAreRefusedAndCostNothing) {
  aSetupFolder setup("channelcount");
  for (const uint8_t model : {uint8_t(1), ownThreadModel}) {
    const std::string where = ModelName(model);
    aTTSProcess engine({"-dir", setup.path()});
    constexpr size_t past = 200;
    const auto opens = [&](size_t first, size_t count) {
      aPackageBytes bytes;
      for (size_t i = first; i < first + count; ++i)
        Append(bytes, OpenPackage(static_cast<uint16_t>(i), "x.chn", model));
      return bytes;
    };
    engine.send(opens(1, maximumOpenChannels + past));
    ASSERT_TRUE(engine.waitForPackages(maximumOpenChannels + past, 120s)) << where;
    const long full = engine.statusKilobytes("VmRSS");
    engine.send(opens(maximumOpenChannels + past + 1, 4 * past));
    ASSERT_TRUE(engine.waitForPackages(maximumOpenChannels + 5 * past, 60s)) << where;
    const long after = engine.statusKilobytes("VmRSS");
    engine.send(Concatenate({CommandPackage(7, closeCommandId, 60000), OpenPackage(60001, "x.chn", model),
                             OpenPackage(60002, "x.chn", model), CommandPackage(0, exitCommandId, 60003)}));
    const aTTSRunResult result = engine.finish(false, 120s);
    EXPECT_FALSE(result.timedOut) << where;
    EXPECT_EQ(result.exitCode, 0) << where;
    size_t taken = 0, refused = 0;
    std::map<uint16_t, aDecodedPackage> byReference;
    for (const aDecodedPackage &reply : DecodePackages(result.output))
      if (reply.type() == channelOpenNotifyPacketType) {
        byReference[reply.referenceId()] = reply;
        (reply.resultCode() == 0 ? taken : refused) += reply.referenceId() < 60000;
      }
    EXPECT_EQ(taken, maximumOpenChannels) << where;
    EXPECT_EQ(refused, 5 * past) << where;
    EXPECT_EQ(CountOccurrences(result.errors, "[TTS46213]"), 5 * past + 1) << where;
    EXPECT_EQ(MessagesNaming(result.errors, "46213", "1024 channels are open, the most the engine holds at once"),
              5 * past + 1)
        << where;
    EXPECT_EQ(byReference[60001].resultCode(), 0) << where << ": the closed channel's place is taken";
    EXPECT_EQ(byReference[60001].openChannelId(), 7) << where;
    EXPECT_EQ(byReference[60002].resultCode(), 1) << where << ": and the bound holds again";
    if (engineMemoryIsMeasurable) {
      EXPECT_LT(after - full, 4096) << where << ": " << 4 * past << " refused opens grew the engine by "
                                    << after - full << " kB";
    }
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << where << result.errors.substr(0, 2000);
  }
}

} // namespace hostile_streams
