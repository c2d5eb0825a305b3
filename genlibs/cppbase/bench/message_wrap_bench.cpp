// Wrapping a message text: ordinary words, and one word as long as a
// document, whose cost must grow with its length, not its square.
#include <benchmark/benchmark.h>

#include <string>

#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "../src/ttsmsgfl.h"

static void WrapRepeatedly(benchmark::State& State, const std::string& Text) {
  const aMessage Message(100, errorSeverity, "x", TTS_HERE);
  for (auto _ : State) {
    std::string Wrapped = Text;
    aMessageList List(true, 80, 3);
    WrapMessageText(Wrapped, Message, 80, List);
    benchmark::DoNotOptimize(Wrapped);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Text.size()));
}

static void BM_WrapWords(benchmark::State& State) {
  std::string Text;
  while (Text.size() < static_cast<size_t>(State.range(0))) Text += "a word of text ";
  WrapRepeatedly(State, Text);
}
BENCHMARK(BM_WrapWords)->Arg(1 << 12)->Arg(1 << 20);

static void BM_WrapOneLongWord(benchmark::State& State) {
  WrapRepeatedly(State, std::string(static_cast<size_t>(State.range(0)), 'w'));
}
BENCHMARK(BM_WrapOneLongWord)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 24);
