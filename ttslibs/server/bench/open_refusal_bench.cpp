// What an OPEN costs when it is refused at a rate no voice holds, against
// one accepted at its voice's rate, with the default English set-up file's
// synthesis line as shipped and grown to some 600 KB of arguments (within
// the line and file bounds): the rate check reads each voice's header once,
// whatever the line holds, so a refusal should cost about what an accepted
// OPEN does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "chanpack/channel_open_packet.h"
#include "oslayer/process.h"
#include "server/server.h"

namespace {

// The default English set-up file, its synthesis line grown by Extra bytes
// of a flag the module takes again and again; its path.
std::string SetupFile(size_t Extra) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("open_refusal_" + std::to_string(Extra) + ".chn")).string();
  std::ifstream in(TTS_ENGINE_DATA_DIR "/channels/xengusg.16m.chn");
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("reslpccs ", 0) == 0)
      for (size_t grown = 0; grown < Extra; grown += 10)
        line += " -zeromean";
    out << line << '\n';
  }
  return path;
}

// Opens (and closes) a channel of the file at the rate, each iteration.
void OpenAt(benchmark::State &State, unsigned Rate, bool Opens) {
  SetCurrentFolder(std::filesystem::path(ProgramPath()).parent_path().string());
  const std::string file = SetupFile(static_cast<size_t>(State.range(0)));
  std::ostringstream messages;
  aServer server;
  server.setMessageStream(&messages);
  for (auto _ : State) {
    aChannelOpenPacket request(0, 0, 1, 4, 0x12100000 + Rate, 1, 2, 0, aSpeakerParameterBlock(), file.c_str());
    uint16_t id = 0;
    if (server.channels().openChannel(request, id) != Opens) {
      State.SkipWithError(Opens ? "the channel did not open" : "the channel opened");
      break;
    }
    State.PauseTiming();
    if (Opens)
      server.channels().closeChannel(id);
    server.flushMessages();
    messages.str("");
    State.ResumeTiming();
  }
  std::filesystem::remove(file);
}

void BM_OpenRefusedAtARateNoVoiceHolds(benchmark::State &State) { OpenAt(State, 22050, false); }
BENCHMARK(BM_OpenRefusedAtARateNoVoiceHolds)->Arg(0)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_OpenAcceptedAtItsVoicesRate(benchmark::State &State) { OpenAt(State, 16000, true); }
BENCHMARK(BM_OpenAcceptedAtItsVoicesRate)->Arg(0)->Arg(600000)->Unit(benchmark::kMillisecond);

} // namespace
