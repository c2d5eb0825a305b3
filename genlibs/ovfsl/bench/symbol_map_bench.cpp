// Loading a large symbol file, and look-ups both ways.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cppbase/message_handler.h"
#include "ovfsl/symbol_map.h"

namespace {

// Drops every message, so none is printed while the clock runs.
class aQuietHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage &) override {}
};

constexpr unsigned symbolCount = 60000;

// Scatters the numbers, so neighbouring values get unrelated names: 127 gives 1,005,713 -
// 1,000,003, hence sym5710. The modulus is prime and above symbolCount, so no two names are equal,
// and the largest product, 475,132,081, fits in 32 bits.
std::string SymbolName(unsigned i) { return "sym" + std::to_string(i * 7919u % 1000003u); }

// A generated symbol file of 60,000 symbols with values 0 .. 59999.
const std::string &SymbolFilePath() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / ("ovfsl-bench-" + std::to_string(getpid()))).string();
    // The stream closes when the lambda returns, so the file is complete before a map reads it.
    std::ofstream out(file, std::ios::binary);
    for (unsigned i = 0; i < symbolCount; ++i) out << SymbolName(i) << ' ' << i << '\n';
    return file;
  }();
  return path;
}

void LoadSymbolFile(benchmark::State &state) {
  aQuietHandler handler;
  // Fetched before the loop, so writing the file is not timed.
  const std::string &path = SymbolFilePath();
  for (auto _ : state) {
    anFSMSymbolMap map(path.c_str(), handler);
    benchmark::DoNotOptimize(map.symbolMappingCount());
  }
}
BENCHMARK(LoadSymbolFile)->Unit(benchmark::kMillisecond);

void MillionLookUpsBySymbol(benchmark::State &state) {
  aQuietHandler handler;
  anFSMSymbolMap map(SymbolFilePath().c_str(), handler);
  std::vector<std::string> symbols;
  // The names are made beforehand, so the loop times look-ups and not string building.
  for (unsigned i = 0; i < symbolCount; ++i) symbols.push_back(SymbolName(i));
  for (auto _ : state) {
    unsigned sum = 0;
    // Goes through the symbols 16 times and then over the first 40,000 again. The sum keeps the
    // calls from being optimised away; it may wrap, which is well defined for unsigned.
    for (unsigned i = 0; i < 1000000; ++i) sum += map.symbolValue(symbols[i % symbolCount].c_str());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(MillionLookUpsBySymbol)->Unit(benchmark::kMillisecond);

void MillionLookUpsByValue(benchmark::State &state) {
  aQuietHandler handler;
  anFSMSymbolMap map(SymbolFilePath().c_str(), handler);
  for (auto _ : state) {
    std::size_t sum = 0;
    // Adds the addresses without reading the strings, so only the look-up is timed.
    for (unsigned i = 0; i < 1000000; ++i) sum += reinterpret_cast<std::uintptr_t>(map.symbol(i % symbolCount));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(MillionLookUpsByValue)->Unit(benchmark::kMillisecond);

} // namespace
