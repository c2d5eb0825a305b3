// Sentences per second through the chart and accent assignment: a 40-word
// sentence in four stretches under 10 000 generated rules.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/tagging/tagged_sentence.h"
#include "engfe/phrasing/accent_assignment.h"

namespace {

// Compounds of the words n0 .. n99 in pairs, names for the words c0 .. c99
// and the rules that join those names with nouns.
struct aRuleSet {
  std::vector<std::string> texts;
  std::vector<BinaryPhraseStructureRule> rules;

  aRuleSet() {
    // The rules keep c_str() pointers into these strings. Exactly 300 are added, so the reserved
    // vector never reallocates and the pointers stay valid.
    texts.reserve(300);
    for (int i = 0; i < 100; ++i) texts.push_back("n" + std::to_string(i));
    for (int i = 0; i < 100; ++i) texts.push_back("c" + std::to_string(i));
    for (int i = 0; i < 100; ++i) texts.push_back("NAME" + std::to_string(i));
    const auto text = [](const std::string &t, aChartTextKind kind) {
      return aPhraseStructureElement{t.c_str(), kind, NoChartCategory, 0, nullptr};
    };
    // Gives 100 * 98 = 9800 compounds. The second word lies 1 to 98 places after the first,
    // wrapping at 100, so no word is paired with itself and no pair repeats: n5 goes with n6 to
    // n99 and n0 to n3.
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 98; ++j)
        rules.push_back({text(texts[i], LowerCaseText), text(texts[(i + j + 1) % 100], LemmaText), K_NN,
                         static_cast<uint8_t>(j % 2), "LISTED"});
    for (int i = 0; i < 100; ++i) {
      rules.push_back({{}, text(texts[100 + i], WrittenText), NoChartCategory, 0, texts[200 + i].c_str()});
      rules.push_back({{nullptr, NoChartText, NoChartCategory, 0, texts[200 + i].c_str()},
                       {nullptr, NoChartText, static_cast<uint8_t>(K_NN), 0, nullptr}, K_NN, 1, "COLORED"});
    }
    rules.push_back({{nullptr, NoChartText, static_cast<uint8_t>(K_JJ), 0, nullptr},
                     {nullptr, NoChartText, static_cast<uint8_t>(K_NN), 0, nullptr}, K_NN, 0, nullptr});
    rules = PreparePhraseStructureRules(rules);
  }
};

void BM_AccentSentence(benchmark::State &state) {
  // Static, so the rules are built once and their texts outlive the accenter that uses them.
  static const aRuleSet ruleSet;
  auto stores = std::make_unique<engfecds>();
  uint32_t debugFlags = 0;
  std::ostringstream trace;
  engaccnt accenter(*stores, debugFlags, trace);
  accenter.rules = ruleSet.rules;
  std::vector<std::string> texts;
  std::vector<aTaggedWordSpec> specs;
  // The commas at 9, 19, 29 and 39 leave four stretches of nine words. Neighbouring n words are 7
  // apart, such as n7 and n14, so each such pair has a compound rule.
  for (int i = 0; i < 40; ++i) {
    if (i % 10 == 9) {
      texts.push_back(",");
      continue;
    }
    texts.push_back(i % 4 == 0 ? "the" : i % 4 == 3 ? "c" + std::to_string(i) : "n" + std::to_string(i * 7 % 100));
  }
  // A second loop, because the specs point into texts, which must have stopped growing by then.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string &t = texts[i];
    if (t == ",")
      specs.push_back(i + 1 == texts.size() ? Period() : Comma());
    else
      specs.push_back({t.c_str(), t == "the" ? K_AT : i % 3 == 0 ? K_JJ : K_NN});
  }
  specs.push_back(Period());
  specs.front().type |= PARAINITIAL;
  aTaggedSentence sentence(*stores);
  for (auto _ : state) {
    state.PauseTiming();
    // Rebuilt outside the timing, so each pass starts from the same sentence and only execute() is
    // measured.
    sentence.build(specs);
    state.ResumeTiming();
    accenter.execute();
    benchmark::DoNotOptimize(stores->firstWord->fate);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccentSentence);

} // namespace
