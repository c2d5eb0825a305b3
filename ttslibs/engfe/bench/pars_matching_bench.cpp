// Words per second through one pattern-rule pass: a few hundred text,
// class and left-context patterns over a 90-word sentence.

#include <benchmark/benchmark.h>

#include <string>

#include "../fuzz/fuzz_kit.h"
#include "../tests/text/pars_file_writer.h"
#include "cppbase/message_list.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/engpars.h"

namespace {

// Writes a small pattern file in memory, decodes it and times matchLayer over a sentence already
// split into words. Rules() gathers the patterns in one layer, with Text() making the elements
// that match a spelling. The benchmark fills the lexer's word list first and attaches the rules
// afterwards, so scanning stays outside the timed loop.
aPARSElement Text(aPARSWriter& writer, const std::string& text, uint32_t doIndex) {
  aPARSElement element;
  element.b = pars::doIndexBit | 0x10000000;
  element.operands = {doIndex, writer.text(text)};
  return element;
}

// 300 patterns: single words, word pairs with a left context, and a class
// of 50 members at the end.
aPARSFileData Rules() {
  aPARSWriter writer;
  // One action list serves every pattern: the text elements and the class members all carry this
  // index.
  const uint32_t mark = writer.actions({{0x4000, {0x40000}}});
  std::vector<aPARSPattern> top;
  for (int i = 0; i < 250; ++i) top.push_back({{Text(writer, "w" + std::to_string(i), mark)}, 0});
  for (int i = 0; i < 49; ++i)
    top.push_back({{Text(writer, "p" + std::to_string(i), mark), Text(writer, "q" + std::to_string(i), mark)}, 1});
  std::vector<std::pair<std::string, int16_t>> members;
  for (int i = 0; i < 50; ++i) members.emplace_back("c" + std::to_string(i), static_cast<int16_t>(mark));
  aPARSElement member;
  member.b = 0x40000000;
  member.operands = {writer.stringClass(members)};
  top.push_back({{member}, 0});
  writer.layers = {{top}};
  const std::string bytes = writer.bytes();
  return DecodePARSBytes("bench.ftspec.b", bytes, false);
}

void BM_PatternPass(benchmark::State& state) {
  static const aPARSFileData rules = Rules();
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  frontEnd->clearTextBuffer();
  std::string text;
  // Mixes hits and misses. The w words run w0, w21 up to w609, and 12 of the 30 lie below the
  // rules' limit of w250; 26 of the 30 c words fall in c0 to c49; no x word has a rule.
  for (int i = 0; i < 90; ++i)
    text += (i % 3 == 0   ? "w" + std::to_string(i * 7)
             : i % 3 == 1 ? "x" + std::to_string(i)
                          : "c" + std::to_string(i % 60)) +
            " ";
  frontEnd->takeText(0, text.data(), static_cast<uint32_t>(text.size()));
  englex& lex = frontEnd->lexicalAnalysis;
  for (;;) {
    aCDSWord* word = lex.getNextToken(false);
    // The closing token ends the loop before it is appended, so the list holds words of the text
    // alone.
    if (word->toktype == S_ALLDONE) break;
    lex.appendWord(word);
  }
  lex.patternRules.useData(&rules);
  for (auto _ : state) {
    lex.patternRules.matchLayer(0);
    benchmark::DoNotOptimize(lex.patternRules.doListCount());
  }
  state.SetItemsProcessed(state.iterations() * 90);
  lex.patternRules.useData(nullptr);
  // messages is a local, so the front end must not keep its address after the return.
  frontEnd->messageListField = nullptr;
}
BENCHMARK(BM_PatternPass);

}  // namespace
