// Samples per second of a whole tree's synthesis (walk, records,
// pitchmarks, smoothing, frames, output step) for each output encoding,
// over a generated tree and a generated inventory of one long unit.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "output_encodings.h"
#include "chanpack/wave_synt_packet.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "reslpccs/data_block.h"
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

void BM_SynthesizeTree(benchmark::State& state) {
  aResLPCSettings settings;
  settings.inventoryName = aString(InventoryPath().c_str());
  settings.audioFormat = static_cast<anAudioFormat>(state.range(0)) | 16000;
  settings.bookmarkMask = 0x7FFFF;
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

BENCHMARK(BM_SynthesizeTree)->Apply(ForEachOutputEncoding);

}  // namespace
