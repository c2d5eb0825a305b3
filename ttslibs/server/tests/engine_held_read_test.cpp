// The packages one read brings reach their channel together, over the
// engine process on both models and both roads: with the thread that
// queues each packet on a channel made to wait before and after it
// (race_windows.h), a channel
// free to take a text before the requests read with it are queued would
// speak sentences meanwhile, and a SETVALUE behind the text would be
// answered after more than its first sentence. A package no client sends,
// read behind a text in the same write, is refused (46005 for a kind the
// engine sends; an unknown kind puts the input out of step) and leaves the
// channel free to speak the text.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "listening_client.h"

using namespace std::chrono_literals;

namespace {

constexpr uint16_t treeMadeNotification = 2;
constexpr uint16_t valueSetNotification = 1;

class EngineHeldReadTest : public aKindOnModelTest {};

// Text, SETVALUE, GETVALUE in one write, each packet queued on the channel
// a second after the one before: the reply to the SETVALUE comes after the
// text's first sentence, and the GETVALUE's right behind it. On both roads
// a read takes to a channel: the reading thread's, to a channel already
// open, and the server loop's, to one that the OPEN in the same write makes
// (the first channel a fresh engine opens is channel 1), whose packets the
// reading thread queues for the loop and the loop forwards: either made to
// wait at each packet.
struct aRoad {
  const char *name;
  bool throughTheLoop;
  const char *window; // which thread waits as it queues each packet
};
const aRoad roads[] = {{"the reading thread's road", false, "TTS_WIDEN_QUEUE_MS"},
                       {"the server loop's road, the loop forwarding", true, "TTS_WIDEN_QUEUE_MS"},
                       {"the server loop's road, the reading thread queuing", true, "TTS_WIDEN_LOOP_QUEUE_MS"}};

TEST_P(EngineHeldReadTest, ATextIsTakenOnlyOnceEveryPackageReadWithItIsQueued) {
  for (const aRoad &road : roads) {
    const std::string what = at() + ", " + road.name;
    aListeningClient client(std::map<std::string, std::string>{{road.window, "1000"}});
    const aPackageBytes read = Concatenate(
        {TextPackage(1, kind().text, 100), SetValuePackage(1, 500, "Speed", "2"), GetValuePackage(1, 501, "Speed")});
    if (road.throughTheLoop) {
      client.send(Concatenate({OpenKind(kind(), 1, model()), read}));
    } else {
      ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())}})) << what;
      client.send(read);
    }
    size_t sentences = 0, sentencesBeforeSet = 0, sentencesBeforeGet = 0;
    bool set = false, got = false;
    const auto heard = [&](const aDecodedPackage &package) {
      client.record.heard(package);
      if (package.type() == channelNotifyPacketType && package.referenceId() == 100 &&
          GetU16(package.body.data() + 4) == treeMadeNotification)
        ++sentences;
      if (package.type() == channelNotifyPacketType && package.referenceId() == 500 &&
          GetU16(package.body.data() + 4) == valueSetNotification) {
        set = true;
        sentencesBeforeSet = sentences;
      }
      if (package.type() == channelValuePacketType && package.referenceId() == 501) {
        got = true;
        sentencesBeforeGet = sentences;
      }
    };
    for (const auto deadline = std::chrono::steady_clock::now() + 120s;
         !(client.record.ended(100) && got) && std::chrono::steady_clock::now() < deadline;) {
      client.engine().collectFor(2ms);
      for (const aDecodedPackage &package : DecodePackages(client.engine().takeWholePackages()))
        heard(package);
    }
    ASSERT_EQ(client.record.opened.count(1), 1u) << what;
    ASSERT_EQ(client.record.opened.at(1), 1u) << what;
    ASSERT_TRUE(client.record.ended(100) && set && got) << what;
    EXPECT_EQ(sentencesBeforeSet, 1u) << what << ": the SETVALUE was answered after sentence " << sentencesBeforeSet;
    EXPECT_EQ(sentencesBeforeGet, 1u) << what << ": the GETVALUE was answered after sentence " << sentencesBeforeGet;
    EXPECT_GE(sentences, 3u) << what;
    const aTTSRunResult result = client.exit();
    EXPECT_EQ(result.exitCode, 0) << what << '\n' << result.errors;
  }
}

struct aStrayPackage {
  const char *name;
  uint16_t type;
  int exitCode; // the engine's status at the EXIT, or at the end of input for a stream out of step
};

// Packages of the kinds the engine sends, and one of no kind the reader
// knows (its body has no size): none is a request, and none holds the
// channel's queue.
const aStrayPackage strayPackages[] = {
    {"an open notification", channelOpenNotifyPacketType, 0},
    {"a value reply", channelValuePacketType, 0},
    {"a wave packet", waveSyntPacketType, 0},
    {"a transcription reply", channelTranscriptionPacketType, 0},
    {"a notification", channelNotifyPacketType, 0},
    {"a bookmark", channelBookMarkPacketType, 0},
    {"a speech tree", channelSpeechTreePacketType, 0},
    {"a package of no known kind", 99, 1},
};

// Each behind a text in one write: the text is spoken whole, once, as on a
// channel given it alone (channel 2), while the client waits.
TEST_P(EngineHeldReadTest, APackageNoClientSendsBehindATextHoldsNothing) {
  for (const aStrayPackage &stray : strayPackages) {
    const std::string what = at() + ", " + stray.name;
    aListeningClient client;
    ASSERT_TRUE(client.open({{1, OpenKind(kind(), 1, model())}, {2, OpenKind(kind(), 2, model())}})) << what;
    client.send(TextPackage(2, kind().transcribed, 200));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(200); })) << what;
    client.send(Concatenate(
        {TextPackage(1, kind().transcribed, 100), EncodePackage(stray.type, 1, 300, {}, "")}));
    ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100); }, 20s))
        << what << ": the text has no end while the client waits";
    const aTTSRunResult result = stray.exitCode == 0 ? client.exit() : client.engine().finish(true, 60s);
    client.record.heard(client.engine().takeWholePackages());
    EXPECT_EQ(client.record.endsByText[100], 1u) << what << '\n' << result.errors;
    EXPECT_TRUE(client.record.samplesByText[100] == client.record.samplesByText[200])
        << what << ": " << client.record.sampleBytes(100) << " bytes, alone " << client.record.sampleBytes(200);
    EXPECT_EQ(result.exitCode, stray.exitCode) << what << '\n' << result.errors;
    if (stray.exitCode == 0) {
      EXPECT_NE(result.errors.find("[TTS46005]"), std::string::npos) << what << '\n' << result.errors;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndItalianOnBothModels, EngineHeldReadTest,
                         ::testing::Combine(::testing::Values(uint8_t(1), ownThreadModel),
                                            ::testing::Values(&englishKind, &italianKind)),
                         [](const auto &info) {
                           return KindOnModelName(std::get<1>(info.param)->name, std::get<0>(info.param));
                         });

} // namespace
