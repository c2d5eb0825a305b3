// Samples per second of a whole tree's synthesis (walk, records,
// pitchmarks, smoothing, frames, output step) for each output encoding,
// over a generated tree and a generated inventory of one long unit; and
// the time of a long sentence against its length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "output_encodings.h"
#include "chanpack/module_step_control.h"
#include "chanpack/wave_synt_packet.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "cppbase/module_output_file.h"
#include "reslpccs/data_block.h"
#include "reslpccs/wave_output.h"
#include "timed_tree.h"
#include "unit_files.h"

namespace {

// One unit of two segments over 4000 residual samples, a pitchmark every
// 100 samples, voiced.
const std::string& InventoryPath() {
  static const std::string path = [] {
    aUnitLayout u;
    u.header = {2, 40, 4000};
    u.segments = {0, 0, 2000, 2500, 4000};
    u.pitchmarks.clear();
    for (uint16_t i = 0; i < 40; ++i) u.pitchmarks.push_back(static_cast<uint16_t>(50 + 100 * i));
    u.unvoiced.assign(40, 0);
    return SaveUnitsInventory({u}, false);
  }();
  return path;
}

// Four minor phrases of three words of four 80 ms phonemes, each starting
// its own unit, at 120 Hz.
std::unique_ptr<aTimedTreeBuilder> MakeTree() {
  auto builder = std::make_unique<aTimedTreeBuilder>();
  aReadActionSet starts;
  starts.insert(aReadAction(5));
  uint32_t t = 0;
  for (int phrase = 0; phrase < 4; ++phrase) {
    std::vector<aTimedWord> words;
    for (int w = 0; w < 3; ++w) {
      aTimedWord word{{}, 0, 0};
      for (char symbol : {'t', 'a', 'n', 'h'}) {
        word.phonemes.push_back({symbol, t, 80});
        t += 80;
      }
      words.push_back(word);
    }
    aMinorPhrase* minor = builder->minorPhrase(0, t, words);
    for (bool initial : {true, false}) {
      aSilencePhoneme& silence = initial ? minor->initialSilence() : minor->finalSilence();
      silence.durationField = 40;
      builder->tree->appendAIESelectionItem(minor, initial, completedElement, 0, starts, anAIEDatum(0, 0, 16));
    }
  }
  for (auto* p = static_cast<aPhoneme*>(builder->tree->phonemeLevel().first()); p != nullptr;
       p = static_cast<aPhoneme*>(p->nextNodeField)) {
    p->closureDurationField = p->burstDurationField = 40;
    builder->tree->appendAIESelectionItem(p, completedElement, 0, starts, anAIEDatum(0, 0, 16));
  }
  builder->major->f0BufferField.assign(t / 5 + 8, 12000);
  return builder;
}

void SynthesizeTree(benchmark::State& state, anAudioFormat Encoding, bool ZeroMean) {
  aResLPCSettings settings;
  settings.inventoryName = aString(InventoryPath().c_str());
  settings.audioFormat = Encoding | 16000;
  settings.bookmarkMask = 0x7FFFF;
  settings.zeroMeanFrames = ZeroMean;
  aResLPCCatSynthDataBlock block(settings);
  const auto builder = MakeTree();
  aMessageList messages;
  builder->tree->setMessageHandler(&messages);
  std::ostringstream out;
  uint64_t samples = 0;
  for (auto _ : state) {
    out.str(std::string());
    aBookMarkList bookmarks;
    block.synthesizeTree(*builder->tree, out, bookmarks);
    samples += out.str().size() / BytesPerSample(settings.audioFormat);
  }
  builder->tree->setMessageHandler(nullptr);
  state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}

void BM_SynthesizeTree(benchmark::State& state) {
  SynthesizeTree(state, static_cast<anAudioFormat>(state.range(0)), false);
}

BENCHMARK(BM_SynthesizeTree)->Apply(ForEachOutputEncoding);

// The same with zero-mean frames, as the English channels have them.
void BM_SynthesizeTreeZeroMean(benchmark::State& state) { SynthesizeTree(state, linear16Encoding, true); }

BENCHMARK(BM_SynthesizeTreeZeroMean);

// Counts the stretches a channel would send and drops them.
class aCountingStepControl : public aModuleStepControl {
 public:
  bool stopRequested() const override { return false; }
  bool takesAudio() override { return true; }
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket>& Wave) override {
    bytes += Wave->streamSize();
    largest = std::max<std::size_t>(largest, Wave->streamSize());
    Wave.reset();
    return true;
  }
  std::size_t bytes = 0;
  std::size_t largest = 0;
};

// Synthesis time against the duration asked for: one sentence of sounds at
// the longest duration an in-text transcription gives a sound (30 s), 1, 10
// and 100 minutes of it, its audio leaving in stretches as in a channel.
// The time per minute of audio should not grow with the minutes.
void BM_LongSentence(benchmark::State& state) {
  const auto minutes = static_cast<uint32_t>(state.range(0));
  aResLPCSettings settings;
  settings.inventoryName = aString(InventoryPath().c_str());
  settings.audioFormat = linear16Encoding | 16000;
  aResLPCCatSynthDataBlock block(settings);
  auto builder = std::make_unique<aTimedTreeBuilder>();
  aReadActionSet starts;
  starts.insert(aReadAction(5));
  aTimedWord word{{}, 0, 0};
  uint32_t t = 0;
  for (uint32_t sound = 0; sound < 2 * minutes; ++sound, t += 30000)
    word.phonemes.push_back({sound % 2 == 0 ? 'a' : 'n', t, 30000});
  aMinorPhrase* minor = builder->minorPhrase(0, t, {word});
  for (bool initial : {true, false}) {
    (initial ? minor->initialSilence() : minor->finalSilence()).durationField = 40;
    builder->tree->appendAIESelectionItem(minor, initial, completedElement, 0, starts, anAIEDatum(0, 0, 16));
  }
  for (auto* p = static_cast<aPhoneme*>(builder->tree->phonemeLevel().first()); p != nullptr;
       p = static_cast<aPhoneme*>(p->nextNodeField))
    builder->tree->appendAIESelectionItem(p, completedElement, 0, starts, anAIEDatum(0, 0, 16));
  builder->major->f0BufferField.assign(t / 5 + 8, 12000);
  aMessageList messages;
  builder->tree->setMessageHandler(&messages);
  aCountingStepControl control;
  aModuleOutputFile none;
  for (auto _ : state) {
    aResLPCWaveOutput output(std::make_unique<aWaveSyntPacket>(1, 1, 1, &messages, 0), &control,
                             settings.audioFormat, none, messages);
    block.setWaveOutput(&output);
    block.synthesizeTree(*builder->tree, output.packet().stream(), output.packet().bookMarks());
    block.setWaveOutput(nullptr);
    control.bytes += output.finish()->streamSize();
  }
  builder->tree->setMessageHandler(nullptr);
  const double audioMinutes = double(control.bytes) / 2 / 16000 / 60 / double(state.iterations());
  state.counters["audio_min"] = audioMinutes;
  state.counters["s_per_audio_min"] =
      benchmark::Counter(double(state.iterations()) * audioMinutes, benchmark::Counter::kIsRate |
                                                                        benchmark::Counter::kInvert);
  state.counters["largest_packet_kB"] = double(control.largest) / 1024;
}

BENCHMARK(BM_LongSentence)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
