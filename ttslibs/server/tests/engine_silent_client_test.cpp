// A client that sends its texts, closes its input and never reads, its
// output left open, while more output is pending than the output queue
// holds: the engine gives it up (46004) once it has taken nothing for the
// output wait limit (20 s) and ends, wherever it waits for the client: an
// in-line channel's step waiting for room in the output queue (in the
// server loop), a threaded channel's step waiting there holding its
// channel's lock, the loop waiting for that lock. All the rows' engines
// run side by side. Skipped when the build made no voice data.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "default_voice_client.h"

using namespace std::chrono_literals;

namespace {

class EngineSilentClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};

TEST_F(EngineSilentClientTest, AClientThatStopsReadingIsGivenUpWhateverIsPending) {
  constexpr uint8_t inLine = 1, threaded = ownThreadModel;
  // Sentences of some three minutes, each one step that hands its audio on
  // as it is made: about 3,000 words, 35 MB of samples at 16 kHz.
  std::string words3000;
  for (int sentence = 0; sentence < 10; ++sentence)
    words3000 += LongEnglishSentence(30) + " ";
  const std::string words9000 = words3000 + words3000 + words3000;
  struct aRow {
    std::string name;
    std::vector<uint8_t> models; // of the channels, one text each
    const std::string &text;
    bool pauseTheLast = false; // the last channel is paused before its text
  };
  const std::vector<aRow> rows = {
      {"three 3,000-word texts at once, in-line", {inLine, inLine, inLine}, words3000},
      {"three 3,000-word texts at once, threaded", {threaded, threaded, threaded}, words3000},
      {"three 3,000-word texts at once, both models", {inLine, threaded, inLine}, words3000},
      {"one 9,000-word text, in-line", {inLine}, words9000},
      {"one 9,000-word text, threaded", {threaded}, words9000},
      {"a paused channel beside three in-line", {inLine, inLine, inLine, inLine}, words3000, true},
      {"a paused channel beside three threaded", {threaded, threaded, threaded, threaded}, words3000, true},
  };
  std::vector<std::unique_ptr<aTTSProcess>> engines;
  std::vector<std::chrono::steady_clock::time_point> closed;
  for (const aRow &row : rows) {
    aPackageBytes bytes;
    for (uint16_t channel = 1; channel <= row.models.size(); ++channel)
      Append(bytes, EnglishOpenPackage(channel, row.models[channel - 1]));
    if (row.pauseTheLast)
      Append(bytes, CommandPackage(static_cast<uint16_t>(row.models.size()), pauseCommandId));
    for (uint16_t channel = 1; channel <= row.models.size(); ++channel)
      Append(bytes, TextPackage(channel, row.text, static_cast<uint16_t>(10 + channel)));
    engines.push_back(std::make_unique<aTTSProcess>(std::vector<std::string>{"-dir", DefaultVoiceSetupFolder()}));
    ASSERT_TRUE(engines.back()->send(bytes)) << row.name;
    engines.back()->closeInput();
    closed.push_back(std::chrono::steady_clock::now());
  }
  for (size_t at = 0; at < rows.size(); ++at) {
    const aTTSRunResult result = engines[at]->finishUnread(120s);
    const auto waited = std::chrono::steady_clock::now() - closed[at];
    const std::string &name = rows[at].name;
    EXPECT_FALSE(result.timedOut) << name << ": still running 120 s after the end of input\n" << result.errors;
    EXPECT_EQ(CountOccurrences(result.errors, "[TTS46004]"), 1u) << name << '\n' << result.errors;
    EXPECT_GE(waited, 19s) << name << ": given up before the limit";
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
  }
}

} // namespace
