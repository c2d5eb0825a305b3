// How soon a stop takes effect under load, as the client sees it: the
// engine speaks long texts on four English channels (in-line, threaded, or
// two of each), the client reading everything, and on channel 1 sends
// DISCARDSPEECH (numeric or text) or PAUSE once its text is heard. The time
// is from the request's write to its end of speech (a discard) or to the
// last audio of the channel that arrives after it (a PAUSE; nothing more
// is looked for once 500 ms pass without audio). Needs the voice and the
// English kit generated into the build tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "default_voice_client.h"

namespace {

using aClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum aStop : int { numericDiscard, textDiscard, pauseStop };
constexpr uint16_t channelCount = 4;

class aLoadedEngine {
public:
  explicit aLoadedEngine(int models) : engineField({"-dir", DefaultVoiceSetupFolder()}) {
    aPackageBytes opens;
    for (uint16_t slot = 0; slot < channelCount; ++slot)
      Append(opens, EnglishOpenPackage(slot + 1, models == 2 ? (slot % 2 == 0 ? 1 : ownThreadModel)
                                                             : models == 1 ? ownThreadModel : 1));
    engineField.send(opens);
  }
  ~aLoadedEngine() {
    engineField.send(CommandPackage(0, exitCommandId));
    engineField.finish();
  }

  // Every channel speaks a text; false when channel 1's was not heard.
  bool speakEverywhere() {
    static const std::string text = LongEnglishText();
    heardField = false;
    for (uint16_t channel = 1; channel <= channelCount; ++channel)
      if (channel == 1 || !busyField[channel]) {
        busyField[channel] = true;
        engineField.send(TextPackage(channel, text, ++idField));
      }
    return listenUntil([&] { return heardField; }, 120s);
  }

  // The time from the stop's write to what ends it.
  aClock::duration stop(aStop kind) {
    const aPackageBytes request = kind == numericDiscard ? CommandPackage(1, discardSpeechCommandId)
                                  : kind == textDiscard  ? CommandStringPackage(0, "channel 1 discardspeech")
                                                         : CommandPackage(1, pauseCommandId);
    const aClock::time_point sent = aClock::now();
    ended1Field = false;
    lastAudio1Field = sent;
    engineField.send(request);
    if (kind != pauseStop) {
      listenUntil([&] { return ended1Field; }, 30s);
      engineField.send(CommandPackage(1, resumeCommandId));
      return endTimeField - sent;
    }
    listenUntil([&] { return aClock::now() - lastAudio1Field > 500ms; }, 30s);
    const aClock::duration latency = lastAudio1Field - sent;
    engineField.send(Concatenate({CommandPackage(1, discardSpeechCommandId), CommandPackage(1, resumeCommandId)}));
    listenUntil([&] { return ended1Field; }, 30s);
    return latency;
  }

private:
  template <class aTest> bool listenUntil(aTest done, aClock::duration limit) {
    for (const aClock::time_point deadline = aClock::now() + limit; !done();) {
      if (aClock::now() >= deadline)
        return false;
      engineField.collectFor(2ms);
      for (const aDecodedPackage &package : DecodePackages(engineField.takeWholePackages()))
        hear(package);
    }
    return true;
  }
  void hear(const aDecodedPackage &package) {
    if (package.type() != waveSyntPacketType)
      return;
    const uint16_t channel = package.header.channelId;
    const bool ends = (GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0;
    if (channel == 1 && !package.data.empty()) {
      heardField = true;
      lastAudio1Field = aClock::now();
    }
    if (ends && channel == 1 && !ended1Field) {
      ended1Field = true;
      endTimeField = aClock::now();
    } else if (ends && channel < busyField.size()) {
      busyField[channel] = false; // spoken again at the next round
    }
  }

  aTTSProcess engineField;
  uint16_t idField = 100;
  std::array<bool, channelCount + 1> busyField{};
  bool heardField = false, ended1Field = false;
  aClock::time_point lastAudio1Field, endTimeField;
};

// Arguments: the stop (0 DISCARDSPEECH, 1 text discardspeech, 2 PAUSE) and
// the models (0 in-line, 1 threaded, 2 both).
void BM_StopLatencyUnderLoad(benchmark::State &state) {
  if (!HasDefaultVoiceData()) {
    state.SkipWithError("the build generated no voice data");
    return;
  }
  aLoadedEngine engine(static_cast<int>(state.range(1)));
  double worst = 0;
  for (auto _ : state) {
    if (!engine.speakEverywhere()) {
      state.SkipWithError("channel 1 was not heard");
      break;
    }
    const double seconds = std::chrono::duration<double>(engine.stop(static_cast<aStop>(state.range(0)))).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_StopLatencyUnderLoad)
    ->ArgsProduct({{numericDiscard, textDiscard, pauseStop}, {0, 1, 2}})
    ->ArgNames({"stop", "models"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
