// Stand-alone driver for fuzz targets when the compiler has no libFuzzer:
// runs every seed file given (files or folders), then a bounded number of
// random byte mutations of the seeds. Deterministic: the generator is seeded.
// A target's LLVMFuzzerInitialize, when it has one, runs first, as libFuzzer
// runs it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::vector<uint8_t>& input) {
  LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) seeds.push_back(ReadAll(e.path()));
    } else if (std::filesystem::is_regular_file(p)) {
      seeds.push_back(ReadAll(p));
    }
  }
  if (seeds.empty()) seeds.emplace_back();
  for (const auto& s : seeds) Run(s);

  std::mt19937 rng(12345);
  constexpr int kMutations = 20000;
  for (int i = 0; i < kMutations; ++i) {
    std::vector<uint8_t> m = seeds[rng() % seeds.size()];
    int edits = 1 + rng() % 8;
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 4) {
        case 0: if (!m.empty()) m[rng() % m.size()] = static_cast<uint8_t>(rng()); break;
        case 1: m.insert(m.begin() + (m.empty() ? 0 : rng() % (m.size() + 1)), static_cast<uint8_t>(rng())); break;
        case 2: if (!m.empty()) m.erase(m.begin() + rng() % m.size()); break;
        case 3: if (!m.empty()) m.resize(rng() % (m.size() + 1)); break;
      }
    }
    Run(m);
  }
  return 0;
}
