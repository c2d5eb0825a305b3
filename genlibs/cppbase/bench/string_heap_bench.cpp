// The string heap and aString on their common paths: quick-fit and general
// reserve/release of mixed sizes, and copying and concatenating strings.
#include <benchmark/benchmark.h>

#include <vector>

#include "cppbase/astring.h"
#include "cppbase/string_heap.h"

// Sizes as names, words and paths come: mostly small, now and then large.
static const uint32_t MixedSizes[] = {3, 7, 12, 20, 5, 40, 9, 90, 16, 300, 11, 24, 60, 1500, 8, 115};

static void BM_HeapReserveReleaseMixed(benchmark::State& State) {
  aQuickFitHeap Heap(false, 0x10000, 0x10000);
  std::vector<void*> Held(static_cast<size_t>(State.range(0)), nullptr);
  size_t Next = 0;
  for (auto _ : State) {
    // Held is used as a ring, so a block lives for Held.size() iterations before its slot comes
    // round. Until the first round is complete the slots are still null, and release is handed
    // null.
    void*& Slot = Held[Next % Held.size()];
    Heap.release(Slot);
    // There are 16 sizes, so with 64 or 4096 slots each slot gets the same size every round: at
    // Next 1 and 65, slot 1 gets 7 bytes. With one slot, the size changes on every pass.
    Slot = Heap.reserve(MixedSizes[Next % std::size(MixedSizes)]);
    benchmark::DoNotOptimize(Slot);
    ++Next;
  }
  for (void* Slot : Held) Heap.release(Slot);
}
BENCHMARK(BM_HeapReserveReleaseMixed)->Arg(1)->Arg(64)->Arg(4096);

static void BM_HeapQuickFitPair(benchmark::State& State) {
  aQuickFitHeap Heap(false, 0x10000, 0x10000);
  for (auto _ : State) {
    void* Block = Heap.reserve(24);
    benchmark::DoNotOptimize(Block);
    Heap.release(Block);
  }
}
BENCHMARK(BM_HeapQuickFitPair);

static void BM_StringCopy(benchmark::State& State) {
  const aString Source(std::string(static_cast<size_t>(State.range(0)), 'x'));
  for (auto _ : State) {
    // Copy is destroyed at the end of each pass, so the time covers releasing its block as well as
    // copying.
    aString Copy(Source);
    benchmark::DoNotOptimize(Copy.text());
  }
}
BENCHMARK(BM_StringCopy)->Arg(8)->Arg(100)->Arg(1000);

static void BM_StringConcatenation(benchmark::State& State) {
  const aString Directory("/usr/share/tts/data/english"), Name("american.dict_ci");
  for (auto _ : State) {
    // Two concatenations run per pass: a 28-character temporary, then the 44-character path.
    aString Path = Directory + '/' + Name;
    benchmark::DoNotOptimize(Path.text());
  }
}
BENCHMARK(BM_StringConcatenation);

static void BM_StringAppendCharacters(benchmark::State& State) {
  for (auto _ : State) {
    // Word starts afresh on the shared empty text, so each pass pays for all the growth from no
    // block.
    aString Word;
    for (int Count = 0; Count < State.range(0); ++Count) Word += 'a';
    benchmark::DoNotOptimize(Word.text());
  }
}
BENCHMARK(BM_StringAppendCharacters)->Arg(10)->Arg(200);
