// The whole default American English channel in one process: text in, the
// front end, durations, intonation, unit selection and residual-LPC
// synthesis, 16 kHz wave packets out. Reports the real-time factor
// (processing seconds per second of audio) and the process's peak resident
// memory. Needs the voice and the English kit generated into the build tree.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "oslayer/process.h"
#include "server/channel.h"
#include "server/server.h"

namespace {

constexpr unsigned rate = 16000;

// A server with the default channel open, run in the server's own loop
// style: the caller steps the channel and takes its output.
class aDefaultChannel {
public:
  aDefaultChannel() {
    // As the engine starts: its own folder is the current one, the set-up
    // file's data paths lead from there into the build tree.
    SetCurrentFolder(std::filesystem::path(ProgramPath()).parent_path().string());
    serverField.setMessageStream(&messagesField);
    if (openAnother(idField)) channelField = serverField.channels().channelAt(idField);
  }

  // Opens one more default channel beside the first; true on success.
  bool openAnother(uint16_t &Id) {
    aSpeakerParameterBlock voice;
    voice.referenceLine = 105.0f;
    voice.baseLine = 90.0f;
    aChannelOpenPacket request(0, 0, 1, 4, 0x12100000 + rate, 1, 2, 0, voice,
                               TTS_ENGINE_DATA_DIR "/channels/xengusg.16m.chn");
    return serverField.channels().openChannel(request, Id);
  }
  void close(uint16_t Id) { serverField.channels().closeChannel(Id); }
  ~aDefaultChannel() { serverField.channels().closeAllChannels(); }

  bool isOpen() const { return channelField != nullptr; }
  std::string messages() const { return messagesField.str(); }

  // Speaks the text to its end of speech; the samples made, 0 on failure.
  // With FirstWave, stops at the first wave packet and gives its samples.
  size_t speak(const std::string &Text, bool FirstWave = false) {
    channelField->enqueuePacket(new aChannelTextPacket(idField, 0, ++packetIdField, 0, Text.data(),
                                                       static_cast<uint32_t>(Text.size()), byteTextEncoding,
                                                       nullptr));
    size_t samples = 0;
    bool ended = false;
    do {
      aPacket *packet = nullptr;
      while (serverField.outputQueue().popFront(packet)) {
        std::unique_ptr<aPacket> owned(packet);
        if (auto *wave = dynamic_cast<aWaveSyntPacket *>(packet)) {
          samples += wave->streamSize() / 2;
          ended = ended || (wave->speechBoundary() & endOfSpeechBoundary) != 0 || (FirstWave && samples > 0);
        }
      }
    } while (!ended && channelField->processStep() != 0);
    return ended ? samples : 0;
  }

  // The rest of a text cut short: its packets are run and dropped.
  void drain() {
    do {
      aPacket *packet = nullptr;
      while (serverField.outputQueue().popFront(packet)) delete packet;
    } while (channelField->processStep() != 0);
  }

private:
  std::ostringstream messagesField; // outlives the server, which writes to it last
  aServer serverField;
  std::shared_ptr<aChannel> channelField;
  uint16_t idField = 0;
  uint16_t packetIdField = 1;
};

std::string ReadText(const char *Name) {
  std::ifstream file(std::string(TTS_SOURCE_DIR "/data/texts/") + Name);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

double ThreadProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One channel for all runs, as a client keeps its channel open: the shared
// data is loaded once, by the first open.
aDefaultChannel &Channel() {
  static aDefaultChannel channel;
  return channel;
}

// The open channel, or null with the run marked as failed.
aDefaultChannel *OpenChannel(benchmark::State &State) {
  aDefaultChannel &channel = Channel();
  if (channel.isOpen()) return &channel;
  State.SkipWithError("no default channel (is the voice data generated?)");
  return nullptr;
}

void SpeakText(benchmark::State &State, const std::string &Text) {
  aDefaultChannel *open = OpenChannel(State);
  if (open == nullptr) return;
  aDefaultChannel &channel = *open;
  if (Text.empty()) {
    State.SkipWithError("no text");
    return;
  }
  // The channel runs on this thread: its processor time is the thread's.
  double audio = 0.0, processing = 0.0, processor = 0.0;
  for (auto _ : State) {
    const auto started = std::chrono::steady_clock::now();
    const double startedOnProcessor = ThreadProcessorSeconds();
    const size_t samples = channel.speak(Text);
    processing += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    processor += ThreadProcessorSeconds() - startedOnProcessor;
    if (samples == 0) {
      State.SkipWithError("no end of speech");
      break;
    }
    audio += double(samples) / rate;
  }
  if (State.error_occurred())
    return;
  if (channel.messages().find("Error") != std::string::npos)
    State.SkipWithError(channel.messages().c_str());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  State.counters["audio_s"] = audio / double(State.iterations());
  State.counters["rtf"] = processing / audio;
  // The same on the processor alone: steadier on a busy machine.
  State.counters["rtf_cpu"] = processor / audio;
  State.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_DefaultChannelThousandWords(benchmark::State &State) {
  static const std::string text = ReadText("thousand_words.txt");
  SpeakText(State, text);
}
BENCHMARK(BM_DefaultChannelThousandWords)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// A short request: what a client waits for before the first audio of a
// sentence or two.
void BM_DefaultChannelTwoSentences(benchmark::State &State) { SpeakText(State, "Hello world. This is a test."); }
BENCHMARK(BM_DefaultChannelTwoSentences)->Unit(benchmark::kMillisecond);

// What a client waits for between sending one sentence and the first audio
// of it, on an open channel.
void BM_DefaultChannelFirstWavePacket(benchmark::State &State) {
  aDefaultChannel *channel = OpenChannel(State);
  if (channel == nullptr) return;
  for (auto _ : State) {
    if (channel->speak("The quick brown fox jumps over the lazy dog.", true) == 0) {
      State.SkipWithError("no wave packet");
      break;
    }
    State.PauseTiming();
    channel->drain();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_DefaultChannelFirstWavePacket)->Unit(benchmark::kMillisecond);

// A second channel beside an open one: the shared data is found, not read.
void BM_DefaultChannelSecondOpen(benchmark::State &State) {
  aDefaultChannel *channel = OpenChannel(State);
  if (channel == nullptr) return;
  for (auto _ : State) {
    uint16_t id = 0;
    if (!channel->openAnother(id)) {
      State.SkipWithError("the second channel did not open");
      break;
    }
    State.PauseTiming();
    channel->close(id);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_DefaultChannelSecondOpen)->Unit(benchmark::kMillisecond);

} // namespace
