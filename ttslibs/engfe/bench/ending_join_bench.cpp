// Joining endings to stems: plurals, past tenses and a classed ending, each
// join starting from a fresh one-part candidate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

namespace {

// Times pronouncer.ending on six word and stem pairs taken in turn. One pronouncer serves the
// whole run, so each pass writes the word's fields and the candidate's text, length and part count
// again before the call. That set-up lies inside the timed loop and counts in the result.
struct aJoin {
  const char* word;
  const char* stem;
  // Counts letters from 1: 4 in "cats" is the s, and 5 in "landed" is the e of "ed".
  int endingStart;
  uint16_t ending;
  anEnding row;
};

const aJoin joins[] = {
    {"cats", "k@t", 4, 1, EndingsTable::Entry(1)},
    {"quizs", "kwiz", 5, 1, EndingsTable::Entry(1)},
    {"bees", "bE", 4, 1, EndingsTable::Entry(1)},
    {"landed", "l@nd", 5, 423, {"ed", "", "d", "", 0x800, 0}},
    {"backed", "b@k", 5, 423, {"ed", "", "d", "", 0x800, 0}},
    {"cubic", "kyUb", 4, 376, {"ic", "", "?ik", "", 0, 0}},
};

void BM_EndingJoin(benchmark::State& state) {
  uint32_t debugFlags = 0;
  aMessageList messages{true};
  aMessageList* messageList = &messages;
  anAmericanDictionaries dictionaries;
  aMorphologicalPronouncer pronouncer{debugFlags, messageList, dictionaries};
  size_t next = 0;
  for (auto _ : state) {
    const aJoin& j = joins[next];
    next = (next + 1) % std::size(joins);
    aPronouncerWord& w = pronouncer.word;
    // Pads with zeros up to wordSize, so "cats" keeps no letter of the longer "cubic" before it.
    std::strncpy(w.letters, j.word, pronouncer::wordSize);
    w.length = static_cast<int>(std::strlen(j.word));
    w.currentEnding = j.ending;
    w.currentEndingStart = j.endingStart;
    w.partLetterStart = 1;
    w.candidateFlags = 0;
    w.penaltyTotal = 0;
    aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
    std::strcpy(c.text, j.stem);
    c.length = static_cast<int>(std::strlen(j.stem));
    c.parts = 1;
    benchmark::DoNotOptimize(pronouncer.ending(j.row));
  }
}
BENCHMARK(BM_EndingJoin);

}  // namespace
