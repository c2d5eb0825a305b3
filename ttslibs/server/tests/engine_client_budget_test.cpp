// What one client makes the engine hold and do, over the engine process on
// the in-line and the threaded model, under an address-space cap: the
// commands that print (CHANNELS, SETCHANNEL, GETINFO) over 1,024 open
// channels write what they owe at the cost of writing it, and a flood of
// them past what the engine may owe in messages is refused (46716, the rest
// counted by 46717), so that an EXIT behind it is not held for long; texts
// queued on many paused channels are bounded in total, not per channel
// (46715), the per-channel bound beneath it.
#include <gtest/gtest.h>

#include <string>

#include "server/queue_bounds.h"
#include "listening_client.h"
#include "open_replies.h"

using namespace std::chrono_literals;

namespace {

aPackageBytes Repeated(const aPackageBytes &one, size_t times) {
  aPackageBytes all;
  for (size_t i = 0; i < times; ++i)
    Append(all, one);
  return all;
}

constexpr uint16_t channelsCommandId = 10, getInfoCommandId = 9;

class EngineClientBudgetTest : public ::testing::TestWithParam<uint8_t> {};

// A thousand of each request kind in one write, over 1,024 channels: the
// messages they make stay within a few times what the engine may owe
// (unbounded, the thousand CHANNELS wrote some 377 MB), the printing
// commands past it are refused by name, and the EXIT behind them all ends
// the engine at once.
TEST_P(EngineClientBudgetTest, PrintingCommandsOweNoMoreThanTheBound) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aSetupFolder setup("clientbudget");
  aTTSProcess engine({"-dir", setup.path()});
  ASSERT_TRUE(CapEngineAddressSpace(engine, rlim_t{16} * 1024 * 1024 * 1024));
  aPackageBytes opens;
  for (size_t i = 1; i <= maximumOpenChannels; ++i)
    Append(opens, OpenPackage(static_cast<uint16_t>(i), "x.chn", model));
  engine.send(opens);
  ASSERT_TRUE(engine.waitForPackages(maximumOpenChannels, 120s)) << where;
  const struct {
    const char *name;
    aPackageBytes command;
    bool refused; // a thousand owe more than the bound
  } cases[] = {
      {"CHANNELS", CommandPackage(0, channelsCommandId), true},
      {"CHANNELS, text", CommandStringPackage(0, "CHANNELS"), true},
      {"SETCHANNEL", CommandStringPackage(0, "SETCHANNEL 1"), true},
      {"GETINFO", CommandPackage(1, getInfoCommandId), false},
      {"GETINFO, text", CommandStringPackage(1, "GETINFO"), false},
      // Requests that print nothing cost nothing of the bound.
      {"GETVALUE", GetValuePackage(2, 7, "Speed"), false},
      {"SETVALUE", SetValuePackage(2, 7, "Note", "a"), false},
      {"PAUSE", CommandPackage(3, pauseCommandId), false},
      {"RESUME", CommandPackage(3, resumeCommandId), false},
      {"DISCARDSPEECH", CommandPackage(4, discardSpeechCommandId), false},
      {"DISCARDSPEECH, text", CommandStringPackage(4, "DISCARDSPEECH"), false},
  };
  for (const auto &c : cases) {
    const std::string at = where + ", " + c.name;
    const size_t from = engine.soFar().errors.size();
    // A text for a channel never opened marks the end of the flood.
    engine.send(Concatenate({Repeated(c.command, 1000), TextPackage(2000, "x", 60000)}));
    ASSERT_TRUE(engine.waitForErrorText("[TTS46203]", 120s, from)) << at;
    const std::string flood = engine.soFar().errors.substr(from);
    EXPECT_LT(flood.size(), 3 * maximumOwedMessageBytes) << at;
    // Named at the first refusal of each run (the loop may take some of the
    // flood between two reads of it, and a new run begins).
    const size_t named = CountOccurrences(flood, "[TTS46716]");
    EXPECT_EQ(named != 0, c.refused) << at << ": " << named << " runs refused";
    if (c.refused) {
      EXPECT_NE(OneLineMessages(flood).find("would pass " + std::to_string(maximumOwedMessageBytes) + " bytes"),
                std::string::npos)
          << at << "\n" << flood.substr(0, 3000);
    }
  }
  engine.send(CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = engine.finish(false, 60s);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.exitCode, 0) << where;
  // The runs refused are counted when they end: at the next command taken.
  EXPECT_GE(CountOccurrences(result.errors, "[TTS46717]"), 1u) << where;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << where;
}

// Paused channels each given two texts of 15 MiB (what one channel's queue
// takes): together they would hold 900 MB, past the client's account. The
// texts past it are refused by name (46715) whichever channel they are for,
// and the engine grows by no more than the account; the variables other
// channels set then take what is left of it, after every channel's cost;
// an open past it is refused until a channel closes.
TEST_P(EngineClientBudgetTest, QueuedRequestsAreBoundedInTotalNotPerChannel) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aSetupFolder setup("clientqueues");
  aListeningClient client(setup);
  anOpenListener listener(client, 4);
  ASSERT_TRUE(listener.capped);
  aTTSProcess &engine = client.engine();
  constexpr uint16_t channels = 30, more = 48;
  aPackageBytes opens;
  for (uint16_t id = 1; id <= channels + more; ++id)
    Append(opens, Concatenate({OpenPackage(id, "x.chn", model)}));
  engine.send(opens);
  ASSERT_TRUE(engine.waitForPackages(channels + more, 60s)) << where;
  aPackageBytes pauses;
  for (uint16_t id = 1; id <= channels; ++id)
    Append(pauses, CommandPackage(id, pauseCommandId, static_cast<uint16_t>(100 + id)));
  engine.send(pauses);
  const long before = engine.statusKilobytes("VmRSS");
  const std::string text(15u * 1024 * 1024, 'a');
  uint16_t textId = 1000;
  for (uint16_t id = 1; id <= channels; ++id)
    for (int each = 0; each < 2; ++each)
      ASSERT_TRUE(engine.send(TextPackage(id, text, textId++))) << where;
  // A text for a channel never opened, through the loop, marks the end.
  engine.send(TextPackage(2000, "x", 60000));
  ASSERT_TRUE(engine.waitForErrorText("[TTS46203]", 60s)) << where;
  const long after = engine.statusKilobytes("VmRSS");
  // Variables share the account: the other channels, running, each set
  // four of 60 KiB (within a channel's own bound), take what is left of it,
  // and the rest are refused (46718 as they are set, 46715 as they are
  // queued).
  aPackageBytes values;
  const std::string value(60u * 1024, 'v');
  for (uint16_t id = channels + 1; id <= channels + more; ++id)
    for (int each = 0; each < 4; ++each)
      Append(values, SetValuePackage(id, static_cast<uint16_t>(2000 + 4 * id + each), "N" + std::to_string(each), value));
  engine.send(values);
  aSpeechRecord &record = client.record;
  ASSERT_TRUE(listener.until([&] {
    size_t answered = 0;
    for (uint16_t id = channels + 1; id <= channels + more; ++id)
      for (int each = 0; each < 4; ++each)
        answered += record.replies.count(static_cast<uint16_t>(2000 + 4 * id + each));
    return answered == 4u * more;
  }, 120s)) << where;
  // Texts of 256 KiB on the paused channels fill what is left, to less
  // than one of them: a channel's own cost no longer fits (46214, result 1,
  // channel id 0), until a channel closes and gives back its cost (its
  // variables and what was left are less than it).
  const std::string small(256u * 1024, 'a');
  const size_t errorsBefore = engine.soFar().errors.size();
  aPackageBytes fill;
  for (uint16_t id = 1; id <= channels; ++id)
    for (int each = 0; each < 2; ++each)
      Append(fill, TextPackage(id, small, textId++));
  Append(fill, TextPackage(2000, "x", 60001));
  engine.send(fill);
  ASSERT_TRUE(engine.waitForErrorText("[TTS46203]", 60s, errorsBefore)) << where;
  engine.send(OpenPackage(3000, "x.chn", model));
  ASSERT_TRUE(listener.until([&] { return listener.results.count(3000) != 0; }, 120s)) << where;
  EXPECT_EQ(listener.results[3000], 1) << where << ": an open past the account";
  EXPECT_EQ(listener.channels[3000], 0) << where << ": an open past the account";
  engine.send(Concatenate({CommandPackage(channels + 1, closeCommandId, 2999), OpenPackage(3001, "x.chn", model)}));
  ASSERT_TRUE(listener.until([&] { return listener.results.count(3001) != 0; }, 120s)) << where;
  EXPECT_EQ(listener.results[3001], 0) << where << ": an open once a channel closed";
  engine.send(CommandPackage(0, exitCommandId, 9));
  const aTTSRunResult result = engine.finish(false, 60s);
  record.heard(result.output);
  EXPECT_FALSE(result.timedOut) << where;
  EXPECT_EQ(result.exitCode, 0) << where;
  const std::string messages = OneLineMessages(result.errors);
  EXPECT_NE(messages.find("transcriptions and channels) would pass " + std::to_string(maximumClientBytes) + " bytes"),
            std::string::npos)
      << where << "\n" << result.errors.substr(0, 3000);
  // A channel's own bound is not what refused them: each queue held two,
  // each channel one variable.
  EXPECT_EQ(result.errors.find("[TTS46706]"), std::string::npos) << where;
  EXPECT_EQ(result.errors.find("[TTS46714]"), std::string::npos) << where;
  // The texts that fit the account after the channels' cost; the variables
  // that fit what is left are set, the rest refused (46718 as it is set,
  // or 46715 as it is queued).
  const size_t room = maximumClientBytes - (channels + more) * channelAccountCost;
  const size_t texts = room / (text.size() + queuedPacketOverhead);
  ASSERT_LT(texts, 2u * channels) << where;
  const size_t left = room - texts * (text.size() + queuedPacketOverhead);
  const size_t fit = left / (value.size() + 2 + channelVariableCost);
  EXPECT_NE(result.errors.find("[TTS46214]"), std::string::npos) << where;
  EXPECT_NE(messages.find("openChannel failed. A channel's own " +
                          std::to_string(channelAccountCost) + " bytes would take what the client holds in the engine "
                          "past " + std::to_string(maximumClientBytes) + " bytes"),
            std::string::npos)
      << where;
  size_t set = 0;
  for (uint16_t id = channels + 1; id <= channels + more; ++id)
    for (int each = 0; each < 4; ++each) {
      const auto &replies = record.replies[static_cast<uint16_t>(2000 + 4 * id + each)];
      set += !replies.empty() && replies.front().result == 0;
    }
  EXPECT_GT(set, fit / 2) << where;
  EXPECT_LE(set, fit) << where << ": " << set << " variables of 60 KiB set with " << left << " bytes left";
  if (engineMemoryIsMeasurable) {
    EXPECT_LT(after - before, long{(maximumClientBytes + 48u * 1024 * 1024) / 1024})
        << where << ": the queued texts grew the engine by " << after - before << " kB";
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << where;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineClientBudgetTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
