// The English front end's work per sentence is bounded by what the text
// asks for: sentences made of its own token kinds repeated (long words,
// runs of periods, dates, abbreviations, contractions, numbers, ...) are
// spoken in bounded time and memory on both threading models, and a stop
// (EXIT, CLOSE, DISCARDSPEECH) reaches the front end's step however long
// its text; another in-line channel keeps speaking meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "default_voice_client.h"
#include "reply_watch.h"

using namespace std::chrono_literals;

// Named, not anonymous: the unity build puts test files side by side.
namespace frontEndBounds {

// Generous bounds that fail a run instead of letting it hang: each text
// here speaks in well under a second on a quiet machine.
constexpr auto speechBound = 60s;
constexpr auto stopBound = 15s;
// What one channel's engine may hold at most; a front end that grows
// without bound passes it within seconds.
constexpr long memoryBoundKilobytes = 1024L * 1024;

// One unit of the stream that once kept the front end busy for ever (a
// sentence cut for room, read again whole): five of them made one
// sentence; four spoke at once.
std::string HostileUnit() { return std::string(150, 'z') + " " + std::string(50, '.') + " , 12/25 St. e.g. o'clock "; }

std::string Repeated(const std::string &unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += unit;
  return text;
}

// The front end's token kinds, each drawn from its own small grammar.
struct aTokenKind {
  const char *name;
  std::function<std::string(std::mt19937 &)> draw;
};

std::string Letters(std::mt19937 &random, size_t length, char first) {
  std::string word;
  for (size_t i = 0; i < length; ++i)
    word += static_cast<char>(first + random() % 26);
  return word;
}

template <size_t N> const char *Pick(std::mt19937 &random, const char *const (&choices)[N]) {
  return choices[random() % N];
}

const std::vector<aTokenKind> &TokenKinds() {
  static const std::vector<aTokenKind> kinds = {
      {"long word", [](std::mt19937 &r) { return Letters(r, 1 + r() % 300, 'a'); }},
      {"capitals", [](std::mt19937 &r) { return Letters(r, 2 + r() % 40, 'A'); }},
      {"periods", [](std::mt19937 &r) { return std::string(1 + r() % 200, '.'); }},
      {"punctuation",
       [](std::mt19937 &r) {
         std::string run;
         for (size_t i = 0, n = 1 + r() % 60; i < n; ++i)
           run += ".,;:!?-()\"'/*&%$#@"[r() % 18];
         return run;
       }},
      {"date",
       [](std::mt19937 &r) {
         static const char *const dates[] = {"12/25", "12/25/2026", "2026-12-25", "Dec. 25", "1/2/03"};
         return std::string(Pick(r, dates));
       }},
      {"abbreviation",
       [](std::mt19937 &r) {
         static const char *const words[] = {"St.", "e.g.", "i.e.", "Dr.", "Mr.", "etc.", "vs.", "U.S.A.", "a.m."};
         return std::string(Pick(r, words));
       }},
      {"contraction",
       [](std::mt19937 &r) {
         static const char *const words[] = {"o'clock", "don't", "it's", "'tis", "rock'n'roll", "y'all'd've"};
         return std::string(Pick(r, words));
       }},
      {"number",
       [](std::mt19937 &r) {
         static const char *const numbers[] = {"12", "1234567", "3.14159", "1,234,567", "-5", "12th", "1/2", "$12.50",
                                               "12%", "12:30:45"};
         return r() % 4 == 0 ? std::string(1 + r() % 200, static_cast<char>('1' + r() % 9))
                             : std::string(Pick(r, numbers));
       }},
      {"address",
       [](std::mt19937 &r) {
         static const char *const words[] = {"www.example.com", "http://a.b/c?d=e", "john@example.com", "a.b.c.d.e"};
         return std::string(Pick(r, words));
       }},
      {"hyphenated", [](std::mt19937 &r) { return Letters(r, 1 + r() % 20, 'a') + "-" + Letters(r, 1 + r() % 20, 'a'); }},
  };
  return kinds;
}

struct aDrawnText {
  std::string name; // the kinds drawn and the count, for the failure message
  std::string text;
};

// One to three tokens of one or two kinds, repeated into one sentence of up
// to some two kilobytes.
aDrawnText DrawText(std::mt19937 &random) {
  const std::vector<aTokenKind> &kinds = TokenKinds();
  const aTokenKind &first = kinds[random() % kinds.size()];
  const aTokenKind &second = kinds[random() % kinds.size()];
  std::string unit;
  for (size_t i = 0, n = 1 + random() % 3; i < n; ++i)
    unit += (i % 2 == 0 ? first : second).draw(random) + " ";
  const int times = static_cast<int>(2 + random() % std::max<size_t>(2, 1500 / unit.size()));
  return {std::string(first.name) + " + " + second.name + " x" + std::to_string(times) + ": \"" + unit + "\"",
          Repeated(unit, times)};
}

// The replies of one engine, its memory bounded.
class aBoundedWatch : public aReplyWatch {
public:
  explicit aBoundedWatch(aTTSProcess &engine) : aReplyWatch(engine, memoryBoundKilobytes) {}

  // The channel id of the open that answers the request.
  ::testing::AssertionResult opened(uint16_t request, uint16_t &channel) {
    return waitFor(
        [&channel, request](const aDecodedPackage &reply) {
          return reply.type() == channelOpenNotifyPacketType && reply.referenceId() == request &&
                 (channel = reply.openChannelId()) != 0;
        },
        120s);
  }

  ::testing::AssertionResult speechEnds(uint16_t text, std::chrono::milliseconds limit = speechBound) {
    return waitFor(
        [text](const aDecodedPackage &reply) {
          return reply.type() == waveSyntPacketType && reply.referenceId() == text &&
                 (GetU16(reply.body.data() + 8) & endOfSpeechBoundary) != 0;
        },
        limit);
  }

  // The channel took the text: its notification comes before the front
  // end's first step on it.
  ::testing::AssertionResult taken(uint16_t text) {
    return waitFor(
        [text](const aDecodedPackage &reply) {
          return reply.type() == channelNotifyPacketType && reply.referenceId() == text;
        },
        speechBound);
  }
};

std::string ModelName(uint8_t threadingModel) { return threadingModel == ownThreadModel ? "threaded" : "in-line"; }

class EngineFrontEndBoundsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no default voice data";
  }
};

// Opens a channel with the request and speaks the texts on it one after
// another, each to its end of speech within the bound; the engine then
// ends as its input does.
void SpeakEachInTurn(const aPackageBytes &open, const std::vector<aDrawnText> &texts, const std::string &where) {
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  aBoundedWatch watch(engine);
  engine.send(open);
  uint16_t channel = 0;
  ASSERT_TRUE(watch.opened(1, channel)) << where << engine.soFar().errors;
  uint16_t packetId = 10;
  for (const aDrawnText &drawn : texts) {
    engine.send(TextPackage(channel, drawn.text, ++packetId));
    ASSERT_TRUE(watch.speechEnds(packetId)) << where << ", " << drawn.name;
  }
  const aTTSRunResult result = engine.finish(true, speechBound);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.exitCode, 0) << where << result.errors.substr(0, 2000);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

std::vector<aDrawnText> DrawTexts(uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::vector<aDrawnText> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(DrawText(random));
  return texts;
}

// The stream of the report as a row, then texts drawn from the token
// kinds (CI's seed): each speaks to its end on one engine per model.
TEST_F(EngineFrontEndBoundsTest, SentencesOfRepeatedTokenKindsSpeakInBoundedTimeAndMemory) {
  std::vector<aDrawnText> texts = {{"the reported stream", Repeated(HostileUnit(), 5)},
                                   {"the reported stream, longer", Repeated(HostileUnit(), 12)}};
  for (aDrawnText &drawn : DrawTexts(20261225, 12))
    texts.push_back(std::move(drawn));
  for (const uint8_t threadingModel : {uint8_t(1), ownThreadModel})
    SpeakEachInTurn(EnglishOpenPackage(1, threadingModel), texts, ModelName(threadingModel));
}

// The multilingual front end on the same kinds of text, in-line: a few
// drawn texts, since each costs an Italian channel more audio.
TEST_F(EngineFrontEndBoundsTest, ItalianSentencesOfRepeatedTokenKindsSpeakInBoundedTimeAndMemory) {
  if (!HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no Italian voice data";
  aSpeakerParameterBlock voice;
  voice.genderCode = 2;
  const aChannelOpenPacket open(0, 0, 1, 9, defaultVoiceFormat, 1, 2, 0, voice, "");
  std::vector<aDrawnText> texts = {{"the reported stream", Repeated(HostileUnit(), 5)}};
  for (aDrawnText &drawn : DrawTexts(20261226, 5))
    texts.push_back(std::move(drawn));
  SpeakEachInTurn(OpenRequestPackage(open), texts, "Italian");
}

// A text whose front end work is long (the stream of the report five
// hundred times): each stop sent once the channel took it is heard within
// a bound, on each model.
TEST_F(EngineFrontEndBoundsTest, StopsReachTheFrontEndsStep) {
  const std::string text = Repeated(HostileUnit(), 500);
  for (const uint8_t threadingModel : {uint8_t(1), ownThreadModel}) {
    const std::string model = ModelName(threadingModel);
    aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
    aBoundedWatch watch(engine);
    uint16_t channel = 0;
    engine.send(EnglishOpenPackage(1, threadingModel));
    ASSERT_TRUE(watch.opened(1, channel)) << model << engine.soFar().errors;

    // DISCARDSPEECH: the end of the speech comes, and a request behind it
    // is answered.
    engine.send(TextPackage(channel, text, 2));
    ASSERT_TRUE(watch.taken(2)) << model;
    engine.send(Concatenate({CommandPackage(channel, discardSpeechCommandId, 20),
                             GetValuePackage(channel, 21, "QVOX_LANGUAGE_SUBDIR")}));
    EXPECT_TRUE(watch.waitFor(
        [](const aDecodedPackage &reply) { return reply.type() == channelValuePacketType && reply.referenceId() == 21; },
        stopBound))
        << model << ": DISCARDSPEECH";
    engine.send(CommandPackage(channel, resumeCommandId, 22));

    // CLOSE: a new open is answered.
    engine.send(TextPackage(channel, text, 3));
    ASSERT_TRUE(watch.taken(3)) << model;
    engine.send(Concatenate({CommandPackage(channel, closeCommandId, 23), EnglishOpenPackage(24, threadingModel)}));
    ASSERT_TRUE(watch.opened(24, channel)) << model << ": CLOSE";

    // EXIT: the engine ends.
    engine.send(TextPackage(channel, text, 4));
    ASSERT_TRUE(watch.taken(4)) << model;
    engine.send(CommandPackage(0, exitCommandId, 25));
    const aTTSRunResult result = engine.finish(false, stopBound);
    EXPECT_FALSE(result.timedOut) << model << ": EXIT";
    EXPECT_EQ(result.exitCode, 0) << model;
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  }
}

// Two in-line channels share the server loop: one busy with that long text
// does not keep the other from speaking.
TEST_F(EngineFrontEndBoundsTest, AnotherInLineChannelSpeaksBesideALongStep) {
  aTTSProcess engine({"-dir", DefaultVoiceSetupFolder()});
  aBoundedWatch watch(engine);
  uint16_t busy = 0, other = 0;
  engine.send(EnglishOpenPackage(1, 1));
  ASSERT_TRUE(watch.opened(1, busy));
  engine.send(EnglishOpenPackage(2, 1));
  ASSERT_TRUE(watch.opened(2, other));
  engine.send(TextPackage(busy, Repeated(HostileUnit(), 500), 3));
  ASSERT_TRUE(watch.taken(3));
  engine.send(TextPackage(other, "Good morning.", 4));
  EXPECT_TRUE(watch.speechEnds(4, stopBound)) << "the other channel did not speak";
  engine.send(CommandPackage(0, exitCommandId, 5));
  const aTTSRunResult result = engine.finish(false, stopBound);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
}

} // namespace frontEndBounds
