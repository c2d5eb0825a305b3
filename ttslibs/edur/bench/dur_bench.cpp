// The duration walk over a tree of 1000 words in 100 minor phrases.

#include <benchmark/benchmark.h>

#include "../tests/prosody_trees.h"
#include "edur/duration_model.h"
#include "edur/duration_walk.h"

namespace {

// Fills the builder with 20 major phrases of 5 minor phrases, each holding the same 10 words: 20 x
// 5 = 100 minor phrases and 100 x 10 = 1000 words.
void BuildWords(anEnglishTreeBuilder& builder) {
  const anEnglishWord words[] = {
      {"the", {{"d&", unstressed}}, {isCliticFate}},
      {"sister", {{"sis"}, {"t&r", unstressed}}},
      {"kept", {{"kEpt"}}},
      {"an", {{"&n", unstressed}}, {isCliticFate}},
      {"old", {{"old"}}, {isDeAccentedFate}},
      {"map", {{"map"}}},
      {"of", {{"&f", unstressed}}, {isCliticFate}},
      {"ten", {{"tEn"}}},
      {"windmills", {{"win"}, {"mils", secondaryStress}}},
      {"and", {{"&nd", unstressed}}, {isCliticFate}},
  };
  for (int major = 0; major < 20; ++major) {
    anEnglishMajorPhrase phrase;
    for (int minor = 0; minor < 5; ++minor)
      phrase.push_back(anEnglishMinorPhrase(std::begin(words), std::end(words)));
    builder.majorPhrase(phrase);
  }
}

void BM_DurationWalk(benchmark::State& state) {
  anEnglishTreeBuilder builder;
  BuildWords(builder);
  // Collected once, ahead of the loop, so the resets reuse these pointers; the builder must
  // outlive them.
  const std::vector<aPhoneme*> phonemes = builder.phonemes();
  const std::vector<aMinorPhrase*> minors = builder.minorPhrases();
  aDurationContext context;
  for (auto _ : state) {
    // The reset runs with the clock stopped, so only TimeTree is measured. Without it, later
    // iterations would start from durations and context left by the previous walk.
    state.PauseTiming();
    for (aPhoneme* phoneme : phonemes)
      phoneme->durationField = phoneme->closureDurationField = phoneme->burstDurationField =
          UndefinedTiming;
    for (aMinorPhrase* minor : minors)
      minor->initialSilence().durationField = minor->finalSilence().durationField = UndefinedTiming;
    clearDurationContext(context);
    state.ResumeTiming();
    TimeTree(*builder.tree, context);
  }
  // An item is one phoneme, not a word, so the reported rate is phonemes per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(phonemes.size()));
}
BENCHMARK(BM_DurationWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
