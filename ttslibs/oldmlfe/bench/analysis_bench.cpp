// One sentence through the analysis driver: the text machine, ten identity
// models (normalization, three lexical, three language, three phonetic),
// best paths, word records and syllables, escapes, phrases, tones and the
// transfer into the tree.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tree/tts_tree.h"
#include "mlfe_test_support.h"

namespace {

void BM_ProcessInput(benchmark::State& state) {
  aDataFolder folder("oldmlfe_bench");
  folder.write("xdeudes.lab", "## 1\na 2\n.. 3\nACC:+ 4\n");
  std::vector<std::string> words = {"-german", "-dd", folder.path()};
  const std::string identity = IdentityMachine(4);
  const struct {
    const char* option;
    const char* prefix;
    int count;
  } groups[] = {{"-normalizationfiles", "n", 1},
                {"-lexicalmodels", "l", 3},
                {"-languagemodels", "m", 3},
                {"-phoneticmodels", "p", 3}};
  for (const auto& g : groups) {
    words.push_back(g.option);
    for (int i = 0; i < g.count; ++i) {
      const std::string name = std::string(g.prefix) + std::to_string(i) + ".fsm";
      folder.write(name, identity);
      words.push_back(folder.file(name));
    }
  }
  aSetupRun setup(words);
  if (setup.failed()) {
    state.SkipWithError("set-up failed");
    return;
  }
  aMultiLingualFrontEnd& frontEnd = *setup.frontEnd();
  aMessageList messages(true);
  frontEnd.tree()->setMessageHandler(&messages);
  const char* sentence = "a a a a a a a a a a a a";
  for (auto _ : state) {
    frontEnd.takeText(0, sentence, static_cast<uint32_t>(std::strlen(sentence)));
    frontEnd.execute();
    // As the module entry does before each packet.
    frontEnd.tree()->clear(false, false);
    messages.clear();
  }
  frontEnd.tree()->setMessageHandler(nullptr);
}

}  // namespace

BENCHMARK(BM_ProcessInput);
