// What checking a mapped image costs at set-up: an uncompacted lexicon
// image of 1 to 8 MB read as a channel reads it (structure, every line's
// offset, the hash of all its bytes), against the hash alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engfe/module/text_stamp.h"
#include "engfe/tagging/tagger_images.h"

namespace {

// An image of lines like the lexicon's ("word\tNN/3"), megabytes long.
std::vector<uint32_t> LexiconImage(int64_t megabytes, std::size_t& size) {
  std::string text;
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; text.size() < static_cast<std::size_t>(megabytes) << 20; ++i) {
    offsets.push_back(static_cast<uint32_t>(text.size()));
    text += "word" + std::to_string(i) + "\tNN/3\tVB/1";
    text += '\0';
  }
  const std::string bytes =
      OffsetTextImageBytes({'U', 'D', 'I', 'S', 'I', 'M', 'G', 2},
                           {offsets.data(), static_cast<uint32_t>(offsets.size()), text.data(),
                            static_cast<uint32_t>(text.size()), aTextStamp{}});
  size = bytes.size();
  std::vector<uint32_t> aligned(size / 4 + 1);
  std::memcpy(aligned.data(), bytes.data(), size);
  return aligned;
}

void BM_ReadUncompactedImage(benchmark::State& state) {
  std::size_t size = 0;
  const std::vector<uint32_t> image = LexiconImage(state.range(0), size);
  anUncompactedDisambiguation table;
  aTextStamp stamp;
  std::string problem;
  for (auto _ : state)
    if (!ReadUncompactedImage(reinterpret_cast<const uint8_t*>(image.data()), size, table, stamp, problem))
      state.SkipWithError(problem.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_ReadUncompactedImage)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_TextHash(benchmark::State& state) {
  const std::string bytes(static_cast<std::size_t>(state.range(0)) << 20, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(TextHash(bytes.data(), bytes.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TextHash)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
