// The path pronouncer's steady work: joining a compound's second part, and
// saving and restoring a found line on the line stacks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

namespace {

// Times two pieces of the pronouncer's work: nounce2 on a compound whose first part is already
// joined, and a push and pop of one found line. Both use aPronouncerBench, whose setUp writes the
// word, the candidate and the attempt by hand in place of a search. The join needs that before
// every call, while the line stacks are prepared once.
struct aCompound {
  const char* word;
  const char* text;
  // Counts letters from 1: 4 in "doghouse" is the h.
  int partLetterStart;
  // Counts from 0 and points at the mark that opens the second part: 4 is the hyphen in "d>g-hWs"
  // with its leading stress mark, 5 the one in "fOtO-graf".
  int partTextStart;
};

const aCompound compounds[] = {
    {"doghouse", "\"d>g-hWs", 4, 4},
    {"kidzone", "\"kid-zOn", 4, 4},
    {"photograph", "\"fOtO-graf", 6, 5},
    {"housework", "\"hWs\"wRk", 6, 4},
};

// A pronouncer with no dictionary lines, left as the driver leaves it at a
// compound's second part.
struct aPronouncerBench {
  anAmericanDictionaries dictionaries;
  uint32_t debugFlags = 0;
  aMessageList messages{true};
  aMessageList* messageList = &messages;
  aMorphologicalPronouncer pronouncer{debugFlags, messageList, dictionaries};

  void setUp(const aCompound& c) {
    aPronouncerWord& w = pronouncer.word;
    std::memset(w.letters, 0, sizeof w.letters);
    std::strcpy(w.letters, c.word);
    w.length = w.stemLength = static_cast<int>(std::strlen(c.word));
    w.partLetterStart = c.partLetterStart;
    w.penaltyTotal = 0;
    w.rootTags = "-";
    aPronunciationCandidate& P = *pronouncer.pronunciationPointer;
    std::memset(P.text, 0, sizeof P.text);
    std::strcpy(P.text, c.text);
    P.length = static_cast<int>(std::strlen(c.text));
    P.parts = 2;
    pronouncer.attempt.partTextStart = c.partTextStart;
    // One past the last letter, 9 for "doghouse".
    pronouncer.attempt.position = w.length + 1;
  }
};

void BM_JoinPart(benchmark::State& state) {
  aPronouncerBench bench;
  size_t next = 0;
  for (auto _ : state) {
    bench.setUp(compounds[next]);
    benchmark::DoNotOptimize(bench.pronouncer.nounce2('P'));
    next = (next + 1) % std::size(compounds);
  }
}
BENCHMARK(BM_JoinPart);

void BM_PushAndPopLine(benchmark::State& state) {
  aPronouncerBench bench;
  bench.pronouncer.resetLineBuffers();
  bench.setUp(compounds[0]);
  // Must follow setUp, which has just written 4 here.
  bench.pronouncer.word.partLetterStart = 1;
  static const char line[] = "dog d>g/n\n";
  bench.pronouncer.found[slotS].line = line;
  // The length of the spelling "dog" at the head of the line, not of the line.
  bench.pronouncer.found[slotS].length = 3;
  for (auto _ : state) {
    bench.pronouncer.pushLine(slotS, 1, false);
    bench.pronouncer.popLine(slotS, 1);
    benchmark::DoNotOptimize(bench.pronouncer.found[slotS].line);
  }
}
BENCHMARK(BM_PushAndPopLine);

}  // namespace
