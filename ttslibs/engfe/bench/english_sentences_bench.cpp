// Tokens per second through the English scanner and sentences per second
// through sentence assembly, over about 1 MB of mixed English text.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../fuzz/fuzz_kit.h"
#include "../src/text/english_scanner.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"

namespace {

const std::string& Text() {
  static const std::string text = [] {
    const std::string paragraph =
        "Dr. Smith said, \"It costs 3.5 dollars.\" Then he left at 12:30 for the XIV. meeting; "
        "don't the dogs' bones look well-known?  O'Brien and McDonald met IBM's B2B team!\n\n"
        "Note: \\Pau=200\\ this ends here \\( h e l o \\) with 1,000 words.\r\n";
    std::string all;
    while (all.size() < (1u << 20)) all += paragraph;
    return all;
  }();
  return text;
}

struct aBenchFrontEnd {
  aBenchFrontEnd() {
    block = SetUpEnglishFrontEnd(FuzzKit(), messages);
    frontEnd = dynamic_cast<anEnglishFrontEnd*>(block.get());
    frontEnd->messageListField = &messages;
  }
  void load() {
    frontEnd->clearTextBuffer();
    frontEnd->takeText(0, Text().data(), static_cast<uint32_t>(Text().size()));
  }
  aMessageList messages{true};
  std::unique_ptr<aModuleParameterBlock> block;
  anEnglishFrontEnd* frontEnd = nullptr;
};

void BM_ScanTokens(benchmark::State& state) {
  aBenchFrontEnd bench;
  int64_t tokens = 0;
  for (auto _ : state) {
    bench.load();
    anEnglishLexer scanner(*bench.frontEnd, bench.frontEnd->lexicalAnalysis);
    while (scanner.yylex() != S_ALLDONE) ++tokens;
    bench.messages.clear();
  }
  state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_ScanTokens)->Unit(benchmark::kMillisecond);

void BM_AssembleSentences(benchmark::State& state) {
  aBenchFrontEnd bench;
  int64_t sentences = 0;
  for (auto _ : state) {
    bench.load();
    while (bench.frontEnd->lexicalAnalysis.getSentence() != nullptr) ++sentences;
    bench.messages.clear();
  }
  state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_AssembleSentences)->Unit(benchmark::kMillisecond);

// Words offered to the abbreviation expander, half of them in its table.
void BM_AbbreviationStream(benchmark::State& state) {
  aBenchFrontEnd bench;
  std::string words;
  while (words.size() < (1u << 16))
    words += "the dr cat ft dog ctrl and mass big corp red etc sun est one mgmt two ltd ";
  int64_t count = 0;
  for (auto _ : state) {
    bench.frontEnd->clearTextBuffer();
    bench.frontEnd->takeText(0, words.data(), static_cast<uint32_t>(words.size()));
    while (const aCDSWord* word = bench.frontEnd->lexicalAnalysis.getSentence())
      for (; word != nullptr; word = word->next) ++count;
    bench.messages.clear();
  }
  state.SetItemsProcessed(count);
}
BENCHMARK(BM_AbbreviationStream)->Unit(benchmark::kMillisecond);

// Whole front-end calls, one sentence each: assembly, phrasing, phrasal
// phonology and the transfer into the emptied tree.
void BM_SentencePipeline(benchmark::State& state) {
  aBenchFrontEnd bench;
  aTTSTree& tree = *bench.frontEnd->tree();
  tree.setMessageHandler(&bench.messages);
  int64_t sentences = 0;
  for (auto _ : state) {
    bench.load();
    bool more = true;
    while (more) {
      tree.clear(true, false);
      more = bench.frontEnd->execute();
      ++sentences;
      bench.messages.clear();
    }
  }
  state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_SentencePipeline)->Unit(benchmark::kMillisecond);

// Sentences of spelled long words and runs of periods, too big for the
// stores, cut and read again in halves: the time per unit of text should not
// grow with the number of units (the argument).
void BM_CutSentences(benchmark::State& state) {
  aBenchFrontEnd bench;
  aTTSTree& tree = *bench.frontEnd->tree();
  tree.setMessageHandler(&bench.messages);
  const std::string unit = std::string(150, 'z') + " " + std::string(50, '.') + " , 12/25 St. e.g. o'clock ";
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += unit;
  for (auto _ : state) {
    bench.frontEnd->clearTextBuffer();
    bench.frontEnd->takeText(0, text.data(), static_cast<uint32_t>(text.size()));
    for (bool more = true; more;) {
      tree.clear(true, false);
      more = bench.frontEnd->execute();
      bench.messages.clear();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CutSentences)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
