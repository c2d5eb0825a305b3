// nounce over 2,000 words against a generated dictionary of 20,000 lines
// with ending codes, prefixes and names.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "generated_dictionary.h"

namespace {

// Generates a dictionary and a list of words derived from its stems, then times nounce over the
// whole list. The constructor makes both in one loop and hands the lines to build(), which fills
// the views the pronouncer is given. The seed is fixed and the dictionary static, so repeated runs
// in a process share one set of data.
struct aDriverDictionary : aGeneratedDictionary {
  aDriverDictionary() {
    std::mt19937 random(121);
    std::vector<std::string> lines = {"un .^n/++V", "re .rE/++V", "pre .prE/++"};
    static const char* const tags[] = {"/n", "/v", "/j", "/C", "/n#"};
    while (lines.size() < 20000) {
      const std::string stem = MadeUpWord(random);
      const std::string pronunciation = "\"" + stem;
      const unsigned kind = random() % 10;
      // About one stem in ten is listed with an ending code, the others with a tag drawn from the
      // list.
      if (kind == 0) {
        lines.push_back(stem + "0A " + pronunciation + "/n");  // with ending 1 ("s")
      } else {
        lines.push_back(stem + " " + pronunciation + tags[random() % std::size(tags)]);
      }
      // Each turn adds one line, so the count passes 10, 20 and so on to 20,000, which gives
      // exactly 2000 words.
      if (lines.size() % 10 != 0) continue;
      static const char* const forms[] = {"", "s", "ing", "ers", "'s", "ness"};
      std::string word = stem + forms[random() % std::size(forms)];
      if (random() % 4 == 0) word = "un" + word;
      // Comes after the prefix, so a capital falls on the U of "Un" and not inside the word. The
      // first character is a small letter in either case.
      if (random() % 5 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      if (words.size() < 2000) words.push_back(word);
    }
    build(std::move(lines));
  }
};

void BM_Nounce(benchmark::State& state) {
  static const aDriverDictionary d;
  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  aMorphologicalPronouncer pronouncer(debugFlags, list, d.dictionaries);
  pronouncer.useRhymeStarts(d.starts);
  char out[pronouncer::candidateTextSize + 2];
  for (auto _ : state) {
    for (const std::string& word : d.words) {
      int length = 0;
      pronouncer.nounce(word.c_str(), out, length);
      benchmark::DoNotOptimize(length);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.words.size()));
}
BENCHMARK(BM_Nounce);

}  // namespace
