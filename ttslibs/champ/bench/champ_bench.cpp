// The amplitude profile of a timed tree of 1000 words in 20 major phrases.

#include <benchmark/benchmark.h>

#include "../../edur/tests/prosody_trees.h"
#include "champ/champ.h"

namespace {

// Times processTree on a tree that is built once, outside the measured loop. Each major phrase
// holds 5 minor phrases of 10 words, with times restarting at 0, and every word lasts 370 ms and
// has five phonemes. Words 0, 3, 6 and 9 of a minor phrase are clitics, the others accented.
void BM_AmplitudeProfile(benchmark::State& state) {
  anEnglishTreeBuilder builder;
  uint32_t at = 0;
  for (int major = 0; major < 20; ++major) {
    anEnglishMajorPhrase phrase;
    for (int minor = 0; minor < 5; ++minor) {
      anEnglishMinorPhrase words;
      for (int word = 0; word < 10; ++word) {
        const std::vector<aWordFate> fate =
            word % 3 == 0 ? std::vector<aWordFate>{isCliticFate} : std::vector<aWordFate>{isAccentedFate};
        words.push_back({"stand", {{"stand"}}, fate,
                         {{at, at + 80}, {at + 80, at + 150, 40}, {at + 150, at + 250},
                          {at + 250, at + 310}, {at + 310, at + 370, 30}}});
        at += 370;
      }
      phrase.push_back(words);
    }
    builder.majorPhrase(phrase);
    at = 0;
  }
  std::vector<aMajorPhrase*> majors;
  for (aTreeNode* node = builder.tree->majorPhraseLevel().first(); node != nullptr;
       node = node->nextNodeField)
    majors.push_back(static_cast<aMajorPhrase*>(node));
  aChamp champ;
  for (auto _ : state) {
    state.PauseTiming();
    // processTree appends, so without this the buffers would grow with every iteration.
    for (aMajorPhrase* major : majors) major->amplitudeBufferField.clear();
    state.ResumeTiming();
    champ.processTree(*builder.tree);
  }
  // Items are phonemes: 1000 words × 5.
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_AmplitudeProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
