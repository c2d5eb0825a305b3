// The whole engine process as a client starts it for one request: process
// start, the default American English channel's open (its shared data read
// from the files) and EXIT. Needs the voice and the English kit generated
// into the build tree.
#include <benchmark/benchmark.h>

#include "tts_test_client.h"

namespace {

void BM_ProcessStartOpenExit(benchmark::State &State) {
  const aPackageBytes open = OpenRequestPackage(
      aChannelOpenPacket(0, 0, 1, 4, 0x12100000 + 16000, 1, 2, 0, aSpeakerParameterBlock(), "xengusg.16m.chn"));
  for (auto _ : State) {
    // EXIT once the open is answered: sent together, EXIT would overtake it.
    aTTSProcess engine({"-dir", TTS_ENGINE_DATA_DIR "/channels"});
    engine.send(open);
    engine.waitForPackages(1);
    engine.send(CommandStringPackage(0, "EXIT", 2));
    const aTTSRunResult result = engine.finish();
    const std::vector<aDecodedPackage> answers = DecodePackages(result.output);
    if (result.exitCode != 0 || answers.empty() || answers.front().type() != channelOpenNotifyPacketType ||
        answers.front().resultCode() != 0) {
      State.SkipWithError(("the engine did not open the default channel: " + result.errors).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ProcessStartOpenExit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
