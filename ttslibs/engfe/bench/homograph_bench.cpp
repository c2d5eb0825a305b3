// Homograph rules over a sentence: "lead" in a sentence of 40 words with a
// rule table of the size and make-up of the full one (5148 rules, most of
// them looking anywhere in the sentence), none matching before DEFAULT.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../fuzz/fuzz_kit.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/homographs.h"

namespace {

// Builds a rule table and a chain of 40 words, then times disambiguateHomograph on the word "lead"
// in the middle. The table and the chain are made before the loop, so a pass pays only for the
// search through the rules. No word of the sentence is spelled like a rule's word.
struct aGeneratedTable {
  std::vector<std::string> words;
  std::vector<aHomographRule> rules;
};

aGeneratedTable LeadLikeTable() {
  aGeneratedTable table;
  const struct {
    int16_t where;
    char which;
    int count;
  } parts[] = {{anywhereInSentence, 'L', 4378}, {1, 'L', 333}, {-1, 'L', 271},
               {anywhereInSentence, 'P', 74},   {-1, 'P', 47}, {1, 'P', 44}};
  // The words are all stored before a rule is given a c_str(), since a growing vector moves its
  // strings and would spoil pointers taken earlier.
  int n = 0;
  for (const auto& part : parts)
    for (int i = 0; i < part.count; ++i) table.words.push_back("lemma" + std::to_string(n++));
  // Starts again so that rule n gets word n: the first rule for place 1 is number 4378 and takes
  // "lemma4378".
  n = 0;
  for (const auto& part : parts)
    for (int i = 0; i < part.count; ++i, ++n)
      table.rules.emplace_back(part.where, part.which, table.words[n].c_str(), static_cast<uint8_t>(n & 1));
  // Comes after the 5147 generated rules, so a search in order reaches it last.
  table.rules.emplace_back(0, 'D', "DEFAULT", 1);
  return table;
}

void BM_LeadInAFortyWordSentence(benchmark::State& state) {
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr) {
    state.SkipWithError("no front end");
    return;
  }
  static const aGeneratedTable table = LeadLikeTable();
  const aHomographEntry entry = {"lead", {"\"led", "\"lEd"}, table.rules.data()};
  engfecds& stores = frontEnd->stores;
  stores.reset();
  aCDSWord* previous = nullptr;
  aCDSWord* lead = nullptr;
  for (int i = 0; i < 40; ++i) {
    aCDSWord* w = stores.newVedorWord();
    // Puts 20 words before "lead" and 19 after it.
    const std::string text = i == 20 ? "lead" : "word" + std::to_string(i);
    w->orthography = engctree::newString(stores, text.c_str(), 0);
    w->lemma = w->orthography;
    w->fpart = K_NN;
    if (previous != nullptr) {
      previous->rnext = previous->next = w;
      w->rlast = w->last = previous;
    }
    previous = w;
    if (i == 20) lead = w;
  }
  std::string pronunciation;
  for (auto _ : state) {
    frontEnd->pronunciation.disambiguateHomograph(entry, lead, pronunciation);
    benchmark::DoNotOptimize(pronunciation.data());
  }
}
BENCHMARK(BM_LeadInAFortyWordSentence);

}  // namespace
