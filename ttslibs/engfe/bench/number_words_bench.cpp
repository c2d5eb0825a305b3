// Numbers per second through the number readers: cardinals of growing
// length, pairs of digits and long digit runs, with an ordinal ending.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engfe/text/number_words.h"

namespace {

// Times three ways of reading digits as words, each with one reader kept for the whole run and
// reset at the start of every pass. The cardinal case goes on to turn its last word into an
// ordinal.
void BM_ReadCardinal(benchmark::State& state) {
  const std::string digits = std::string("123456789012345678901234567890123").substr(0, state.range(0));
  aNumberWordReader reader(BritishEnglish);
  for (auto _ : state) {
    reader.reset(false, false);
    reader.readCardinal(digits.c_str(), static_cast<uint32_t>(digits.size()));
    reader.takeLastWord();
    // Needs at least two digits, as it passes the last and the one before: '4' and '3' for "1234",
    // the shortest case.
    reader.makeOrdinal(digits.back(), digits[digits.size() - 2], static_cast<uint32_t>(digits.size()));
    benchmark::DoNotOptimize(reader.word(reader.count() - 1));
  }
}
BENCHMARK(BM_ReadCardinal)->Arg(4)->Arg(12)->Arg(33);

void BM_ReadDigitPairs(benchmark::State& state) {
  aNumberWordReader reader(AmericanEnglish);
  for (auto _ : state) {
    reader.reset(true, false);
    // 8 is the length of the string, four pairs.
    reader.readDigitPairs("19841905", 8);
    benchmark::DoNotOptimize(reader.count());
  }
}
BENCHMARK(BM_ReadDigitPairs);

void BM_ReadDigits(benchmark::State& state) {
  const std::string digits(100, '7');
  aNumberWordReader reader(AmericanEnglish);
  for (auto _ : state) {
    reader.reset(false, true);
    reader.readDigits(digits.c_str(), 100);
    benchmark::DoNotOptimize(reader.count());
  }
}
BENCHMARK(BM_ReadDigits);

}  // namespace
