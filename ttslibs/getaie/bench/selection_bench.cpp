// Selection over one minor phrase of 200 phonemes with an index tree of
// 2000 units.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "getaie/selection.h"
#include "inventory_files.h"
#include "timed_tree.h"
#include "unit_index_file.h"

namespace {

// Writes n in base 5, lowest digit first: at length 2, n = 7 has the digits 2 and 1 and gives
// "n-a". Lengths 2 to 4 yield 25 + 125 + 625 = 775 units, so the other 1225 have five symbols.
std::vector<std::string> Units() {
  const std::string symbols = "*anth";
  std::vector<std::string> units;
  // Starting at two symbols makes "*-*" the first unit, the wildcard-then-wildcard path by which
  // the index table finds its root.
  for (size_t length = 2; units.size() < 2000; ++length) {
    size_t combinations = 1;
    for (size_t i = 0; i < length; ++i) combinations *= symbols.size();
    for (size_t n = 0; n < combinations && units.size() < 2000; ++n) {
      std::string unit;
      for (size_t i = 0, rest = n; i < length; ++i, rest /= symbols.size()) {
        if (i != 0) unit += '-';
        unit += symbols[rest % symbols.size()];
      }
      units.push_back(unit);
    }
  }
  return units;
}

// Selection of one phrase per iteration, with Rules (may be null) read
// against the trees' phoneme inventory.
void SelectMinorPhrases(benchmark::State& state, const aSubstitutionRulesResource* Rules) {
  anIndexTableResource tables;
  tables.bind(anIndexTableFileNames(aString(), aString(SaveUnitIndexFile(Units(), "ndx012345m.ndx").c_str())));
  aMessageList messages(true);
  const std::string pattern = "antahnatnh";
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs a fresh tree, because processMinor stores selection items on the
    // phonemes it visits.
    aTimedTreeBuilder builder;
    aTimedWord word;
    // The phonemes abut: the last one, i = 199, runs from 16020 to 16100, inside the phrase's
    // 20000.
    for (uint32_t i = 0; i < 200; ++i) word.phonemes.push_back({pattern[i % pattern.size()], 100 + 80 * i, 80});
    word.sonorantStart = 0;
    word.sonorantEnd = 199;
    aMinorPhrase* minor = builder.minorPhrase(0, 20000, {word});
    builder.tree->setMessageHandler(&messages);
    state.ResumeTiming();
    // A long-phoneme limit of 0 means no cutting, so no slices add to the 200 phonemes.
    aGetAIEProcessor(tables, Rules, 0).processMinor(*builder.tree, *minor);
    state.PauseTiming();
    builder.tree.reset();
    state.ResumeTiming();
  }
}

void BM_SelectMinorPhrase(benchmark::State& state) { SelectMinorPhrases(state, nullptr); }
BENCHMARK(BM_SelectMinorPhrase)->Unit(benchmark::kMicrosecond);

// Every search that finds nothing tries the NOT_FOUND rules.
void BM_SelectMinorPhraseWithRules(benchmark::State& state) {
  const std::string path = FreshTestFolder() + "/rules.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before bind reads it.
  std::ofstream(path, std::ios::binary) << "NOT_FOUND h -> t\nNOT_FOUND n -> a\nNOT_FOUND a-h -> a-t-h\n";
  aTimedTreeBuilder reading;
  aSubstitutionRulesResource rules;
  aMessageList messages(true);
  rules.bind(aSubstitutionRulesFileName(&messages, reading.tree->phonemeInventory(), aString(path.c_str())));
  SelectMinorPhrases(state, &rules);
}
BENCHMARK(BM_SelectMinorPhraseWithRules)->Unit(benchmark::kMicrosecond);

}  // namespace
