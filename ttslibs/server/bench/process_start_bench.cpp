// The whole engine process as a client starts it for one request: process
// start, the default American English channel's open (its shared data read
// from the files) and EXIT. Beside it, for ratios on the same machine and
// in the same run: the machine's bare process spawn (/bin/true), the
// README's client speaking "Hi." into a WAV (client, engine, open, speech,
// exit) and Flite kal16 speaking "Hi." (skipped where flite is not
// installed). Needs the voice and the English kit generated into the build
// tree. With --benchmark_repetitions=N --benchmark_enable_random_interleaving
// the four alternate, which a loaded machine needs.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tts_test_client.h"

extern char **environ;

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

// Runs Words (the program searched on PATH) with its output streams on
// /dev/null and waits for it; false when it cannot run or fails.
bool RunQuietly(std::vector<std::string> Words) {
  std::vector<char *> argv;
  for (std::string &word : Words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunEach(benchmark::State &State, const std::vector<std::string> &Words) {
  for (auto _ : State)
    if (!RunQuietly(Words)) {
      State.SkipWithError(("cannot run " + Words.front()).c_str());
      break;
    }
}

std::string ScratchWave(const char *Name) {
  return (std::filesystem::temp_directory_path() / (Name + std::to_string(getpid()) + ".wav")).string();
}

void BM_BareProcessSpawn(benchmark::State &State) { RunEach(State, {"/bin/true"}); }
BENCHMARK(BM_BareProcessSpawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientSpeaksHi(benchmark::State &State) {
  const std::string bin = std::filesystem::path(TTS_EXE).parent_path().parent_path().parent_path() / "bin";
  const std::string wave = ScratchWave("tts_bench_hi_");
  RunEach(State, {bin + "/tts_speak", bin + "/tts", "", "xengusg.16m.chn", "16000", wave, "Hi."});
  std::filesystem::remove(wave);
}
BENCHMARK(BM_ClientSpeaksHi)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FliteSpeaksHi(benchmark::State &State) {
  const std::string wave = ScratchWave("tts_bench_flite_");
  RunEach(State, {"flite", "-voice", "kal16", "-t", "Hi.", "-o", wave});
  std::filesystem::remove(wave);
}
BENCHMARK(BM_FliteSpeaksHi)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
