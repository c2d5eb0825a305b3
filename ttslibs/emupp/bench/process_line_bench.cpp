// Line processing over a 4 KB body of ordinary words.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/frontend/language.h"
#include "emupp/email_message.h"
#include "tokenize/tokenize_data_block.h"

namespace {

// Measures processLine on plain text, with flags 0 and a message that has a language but no rule
// machines or matchers. Body builds the lines before timing starts, and each iteration passes them
// all through the same message, so building the text and the message costs nothing in the result.
std::vector<std::string> Body() {
  const char* words[] = {"the", "meeting", "is", "moved", "to", "Thursday,", "please", "send",
                         "your", "notes", "before", "noon", "and", "bring", "the", "slides."};
  std::vector<std::string> lines;
  std::string line;
  size_t total = 0;
  for (size_t i = 0; total < 4096; ++i) {
    line += words[i % std::size(words)];
    line += ' ';
    if (line.size() > 68) {
      // The last blank becomes the line end, so the size stays the same: the first line closes
      // after "noon" at 69 bytes.
      line.back() = '\n';
      total += line.size();
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

void ProcessLineBody(benchmark::State& state) {
  aTokenizeDataBlock work;
  aLanguage language = AmericanEnglish;
  aRegionContext context;
  context.workBlock = &work;
  aMessageResources resources;
  resources.language = &language;
  anEMAILMessage message(context, resources);
  const std::vector<std::string> lines = Body();
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  for (auto _ : state)
    for (const std::string& line : lines) benchmark::DoNotOptimize(message.processLine(line.c_str(), 0));
  // bytes is one pass over the lines, hence the product.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(ProcessLineBody);

}  // namespace
