// The concatenation processor over a 10-second tree: 10 minor phrases of
// 10 words "na" (100 ms each), every phoneme a unit of 8 frames (voiced and
// use-residual). Counts the allocations of one tree; once a processor's
// pool has grown, a tree needs none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <streambuf>
#include <string>
#include <vector>

#include "cataie/cataie_processor.h"
#include "cppbase/message_list.h"
#include "inventory_files.h"
#include "timed_tree.h"

namespace {

std::atomic<uint64_t> allocationCount{0};

}  // namespace

// The counting operator new takes its memory from malloc, so free is the
// matching release; g++ cannot see that through the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Takes the frame stream and keeps only its length.
class aCountingBuffer : public std::streambuf {
 public:
  std::streamsize bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += count;
    return count;
  }
  int_type overflow(int_type character) override {
    ++bytes;
    return traits_type::not_eof(character);
  }
};

struct aBenchSetup {
  aCatAIEInventoryResource binding;
  aTimedTreeBuilder builder;
  aMessageList messages;

  aBenchSetup() {
    aTestFileWriter w = InventoryHeader(11025, "01.00");
    std::vector<aTestRecord> records(8);
    for (std::size_t i = 0; i < records.size(); ++i) {
      aTestRecord& r = records[i];
      r.length = 80;
      r.type = i % 4 == 3 ? 2 : 3;
      r.gain = static_cast<uint16_t>(900 + 20 * i);
      r.coefficients = Coefficients(static_cast<int16_t>(100 + 10 * i), 7);
      if (r.type == 2) r.residuals.assign(80, 300);
    }
    const uint32_t unit = w.unit({}, records);
    const std::string path = FreshTestFolder() + "/inv012345m.inv";
    w.save(path);
    binding.bind(anInventoryFileNames(aString(path.c_str()), aString()));

    uint32_t at = 0;
    for (int minor = 0; minor < 10; ++minor) {
      std::vector<aTimedWord> words;
      for (int word = 0; word < 10; ++word, at += 100) words.push_back({{{'n', at, 40}, {'a', at + 40, 60}}, 0, 1});
      aMinorPhrase* phrase = builder.minorPhrase(at - 1000, at, words);
      phrase->initialSilenceField.durationField = phrase->finalSilenceField.durationField = 0;
      for (uint32_t t = at - 1000; t < at; t += 50) {
        phrase->openQuotientSourcePointsField.push_back({t, 0.5f});
        phrase->spectralTiltSourcePointsField.push_back({t, 0.3f});
        phrase->aspirationSourcePointsField.push_back({t, 0.6f});
      }
    }
    builder.major->f0BufferField.assign(2000, 12000);
    builder.major->amplitudeBufferField.assign(2000, 4096);
    aTTSTree& tree = *builder.tree;
    for (aTreeNode* node = tree.phonemeLevel().first(); node != nullptr; node = node->nextNodeField)
      tree.appendAIESelectionItem(static_cast<aPhoneme*>(node), completedElement, 0, aReadActionSet(),
                                  anAIEDatum(0, 0, unit));
    tree.setMessageHandler(&messages);
  }
};

// A new processor per tree, as the module builds one.
void BM_ProcessTree(benchmark::State& state) {
  aBenchSetup setup;
  aCountingBuffer sink;
  std::ostream out(&sink);
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = allocationCount.load();
    aCatAIEProcessor processor(setup.binding);
    processor.process(*setup.builder.tree, &out, 2, 1, true);
    allocations += allocationCount.load() - before;
  }
  state.counters["allocations/tree"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["bytes/tree"] = benchmark::Counter(double(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProcessTree)->Unit(benchmark::kMicrosecond);

// One processor over tree after tree: the pool has grown, nothing is allocated.
void BM_ProcessTreeGrownPool(benchmark::State& state) {
  aBenchSetup setup;
  aCountingBuffer sink;
  std::ostream out(&sink);
  aCatAIEProcessor processor(setup.binding);
  processor.process(*setup.builder.tree, &out, 2, 1, true);
  if (setup.messages.messageCount() != 0) state.SkipWithError("the tree's phonemes were not all fitted");
  uint64_t allocations = 0;
  for (auto _ : state) {
    processor.pool().releaseAllUsed();
    const uint64_t before = allocationCount.load();
    processor.process(*setup.builder.tree, &out, 2, 1, true);
    allocations += allocationCount.load() - before;
  }
  state.counters["allocations/tree"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProcessTreeGrownPool)->Unit(benchmark::kMicrosecond);

}  // namespace
