/*
 * Chooses part-of-speech tags for a chain of words by a best-path search over tag triples and
 * writes them to fpart. triPartsSearch walks the words, parseEntry turns a word's tag counts into
 * scored candidates, and searchStep extends the best paths by one word. Three candidate slots
 * rotate as the word before last, the last word and the current one. A lattice cell is indexed by
 * position, previous candidate and current candidate, and links back to its best predecessor;
 * outputAndInitialize follows these links to write the tags, then restarts the lattice.
 */
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/tagging/tagger.h"

namespace {

constexpr int LogCountTableSize = 1024;
constexpr int32_t LargeCountLog = 150;

const std::array<int32_t, LogCountTableSize> &LogCounts() {
  // Holds 20 times the natural log, rounded: 2 gives 14 and 10 gives 46. Entry 0 stays 0, as zero
  // has no log. Built on first use and then reused.
  static const std::array<int32_t, LogCountTableSize> table = [] {
    std::array<int32_t, LogCountTableSize> values{};
    for (int c = 1; c < LogCountTableSize; ++c) values[static_cast<size_t>(c)] = static_cast<int32_t>(std::lround(20.0 * std::log(c)));
    return values;
  }();
  return table;
}

void SetSingle(aTagSearchSlot &Slot, uint8_t Tag, int32_t Score) {
  Slot.count = 1;
  Slot.tags[0] = Tag;
  Slot.lexical[0] = Score;
}

std::string Orthography(const aCDSWord *Word) {
  return Word == nullptr || Word->orthography == nullptr ? std::string() : std::string(Word->orthography);
}

std::string Right5(int32_t Value) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", Value);
  return text;
}

} // namespace

int32_t LogCount(int32_t Count) {
  // Counts past the table share one value: 1023 gives 139, and everything from 1024 up gives 150.
  if (Count >= LogCountTableSize) return LargeCountLog;
  return Count < 1 ? 0 : LogCounts()[static_cast<size_t>(Count)];
}

// A candidate scores its log count, less the unigram entry of its tag, less the sum of the log
// counts of all candidates. Counts 10 and 2 without a unigram table give logs 46 and 14, sum 60,
// hence scores -14 and -46. A slot never ends empty: a word with no usable tag gets K_ILLEGAL at
// score 0, so the search has a cell to go through.
void engparts::parseEntry(aTagSearchSlot &Slot, const aCDSWord &Word) {
  Slot.count = 0;
  int32_t sum = 0;
  for (int i = 0; i < 5; ++i) {
    const uint8_t tag = Word.parts[i];
    const int32_t count = Word.part_counts[i];
    if (tag == K_ILLEGAL || (tag == K_PERIOD && count == 0)) break;
    // The tag indexes the unigram and bigram tables, so a larger one must not reach the slot.
    // Candidates gathered before it are kept.
    if (tag >= StatisticalTagCount) {
      messages.addMessage(aMessage(38234, warningSeverity,
                                   "[engparts.parseEntry]  The string \"%(1)\" has a tag number of %(2), which exceeds the maximum allowed number of parts of %(3).",
                                   TTS_HERE, Orthography(&Word), SignedImage(tag), "80"));
      break;
    }
    if (count <= 0) continue;
    const int32_t log = LogCount(count);
    Slot.tags[Slot.count] = tag;
    Slot.lexical[Slot.count] = log - (cngrmUniArray == nullptr ? 0 : cngrmUniArray[tag]);
    ++Slot.count;
    sum += log;
  }
  if (Slot.count == 0) {
    SetSingle(Slot, K_ILLEGAL, 0);
    return;
  }
  for (int m = 0; m < Slot.count; ++m) Slot.lexical[m] -= sum;
}

// Steps 0 and 1 don't move along the words: they run the preset slots through the search with the
// first word, and step 2 parses that word. By then the rotation has made K_ILLEGAL and K_PERIOD
// the two tags in front of it. Whatever tag the first steps write to its fpart is replaced by
// later output.
void engparts::triPartsSearch(aCDSWord *FirstWord) {
  const bool trace = tracing(TaggingTraceFlag);
  position = 1;
  previousPosition = 0;
  lattice[0][0][0] = {0, static_cast<uint8_t>(K_ILLEGAL), nullptr, nullptr};
  previousSlot2 = 0;
  previousSlot1 = 1;
  currentSlot = 2;
  SetSingle(slots[0], K_PERIOD, cngrmUniArray == nullptr ? 0 : -int32_t{cngrmUniArray[K_PERIOD]});
  SetSingle(slots[1], K_ILLEGAL, 0);
  SetSingle(slots[2], K_ILLEGAL, 0);
  int step = 0;
  for (aCDSWord *word = FirstWord; word != nullptr;) {
    if ((word->tokflags & MUCHOWHITE) != 0) {
      word = word->next;
      continue;
    }
    if (step >= 2) parseEntry(slots[currentSlot], *word);
    searchStep(word, trace);
    if (trace) std::cerr << std::endl;
    if (step >= 2) word = word->rnext;
    ++step;
  }
  // Writes the tags gathered since the last restart, which no further step would flush.
  outputAndInitialize();
}

void engparts::searchStep(aCDSWord *Word, bool Trace) {
  const aTagSearchSlot &p2 = slots[previousSlot2];
  const aTagSearchSlot &p1 = slots[previousSlot1];
  const aTagSearchSlot &c = slots[currentSlot];
  // Two neighbouring words with one candidate each leave a single cell to go on from, so no later
  // word can change the path up to there. Its tags are written now and the lattice restarts, which
  // has to happen before position is copied to p.
  if (position > 1 && p2.count == 1 && p1.count == 1) outputAndInitialize();
  const int p = position;
  for (int k = 0; k < p1.count; ++k)
    for (int j = 0; j < c.count; ++j) lattice[p][k][j] = {NoPathScore, c.tags[j], nullptr, Word};
  for (int i = 0; i < p2.count; ++i) {
    for (int k = 0; k < p1.count; ++k) {
      aTagSearchCell &old = lattice[p - 1][i][k];
      const int t1 = p2.tags[i];
      const int t2 = p1.tags[k];
      const int32_t bigram = cngrmBiArray == nullptr ? 0 : cngrmBiArray[t1 * StatisticalTagCount + t2];
      for (int j = 0; j < c.count; ++j) {
        const int t3 = c.tags[j];
        const int32_t found = logTrigramFreq(trigramKey(t1, t2, t3));
        const int32_t trigram = found != 0 ? found
                                           : estimateLogTrigramFreq(static_cast<aPartOfSpeechTag>(t3),
                                                                    static_cast<aPartOfSpeechTag>(t2),
                                                                    static_cast<aPartOfSpeechTag>(t1));
        // The difference of the logs is the log of the conditional probability of t3 after t1 and
        // t2: trigram 40 and bigram 60 give -20. A probability can't pass 1, so a positive result
        // is reported and cut to zero.
        int32_t contextual = trigram - bigram;
        if (contextual > 0) {
          messages.addMessage(aMessage(
              38235, warningSeverity,
              "[engparts.triPartsSearch]  Log contextual prob (%(1) = %(2) - %(3) for %(4) is greater than zero.  It will be set to zero.  Don't worry about it if the value is small (0 .. 32)--it probably resulted from quantization errors.",
              TTS_HERE, SignedImage(contextual), SignedImage(trigram), SignedImage(bigram),
              std::string(PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(t1))) + ", " +
                  PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(t2)) + ", " +
                  PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(t3))));
          const int32_t estimate = found != 0 ? estimateLogTrigramFreq(static_cast<aPartOfSpeechTag>(t3),
                                                                       static_cast<aPartOfSpeechTag>(t2),
                                                                       static_cast<aPartOfSpeechTag>(t1))
                                              : trigram;
          messages.addMessage(aMessage(38236, informationSeverity,
                                       "[engparts.triPartsSearch]  Trigram freq = %(1); estimated = %(2).", TTS_HERE,
                                       SignedImage(found), SignedImage(estimate)));
          contextual = 0;
        }
        aTagSearchCell &target = lattice[p][k][j];
        int32_t score = c.lexical[j] + contextual + old.score;
        if (score > 0) {
          messages.addMessage(aMessage(38237, warningSeverity,
                                       "[engparts.triPartsSearch]  Positive score %(1) (%(2) old, %(3) lexical, %(4) contextual); path = \"%(5)\"",
                                       TTS_HERE, SignedImage(score), SignedImage(old.score), SignedImage(c.lexical[j]),
                                       SignedImage(contextual), pathImage(&target, p)));
          score = NoPathScore;
        }
        // On equal scores the later i wins. Equality also lets a path at NoPathScore set the back
        // link of a cell that still has its starting score.
        const bool taken = score >= target.score;
        if (Trace)
          traceTransition(score, old.score, trigram, bigram, c.lexical[j], target.score, i, k, Word, c.tags[j], taken);
        if (taken) {
          target.score = score;
          target.back = &old;
        }
      }
    }
  }
  ++position;
  ++previousPosition;
  const bool full = position == TagSearchPositions;
  if (full) {
    std::string sentence;
    for (int q = 1; q < TagSearchPositions; ++q) sentence += Orthography(lattice[q][0][0].word) + " ";
    messages.addMessage(aMessage(38238, warningSeverity,
                                 "[engparts.triPartsSearch]  The sentence \"%(1)\" is too long to process.", TTS_HERE,
                                 sentence));
  }
  // Rotates the roles without copying: 0, 1, 2 become 1, 2, 0. This has to come before the output
  // below, which takes the candidate counts of the last two words from the two previous slots.
  previousSlot2 = previousSlot1;
  previousSlot1 = currentSlot;
  currentSlot = (currentSlot + 1) % 3;
  if (full) {
    // A restart sets up only lattice[0][0][0]. Both previous slots must therefore be cut to one
    // tag, or the next step would read cells left from the old run.
    outputAndInitialize();
    // Go on as after a synchronisation, from the tags just chosen.
    SetSingle(slots[previousSlot2], readTags[TagSearchPositions - 2], 0);
    SetSingle(slots[previousSlot1], readTags[TagSearchPositions - 1], 0);
  }
}

// Has to be called before position moves on, since the old path is looked up at position - 1, and
// before the target cell is updated, so that Best is still the score to beat.
void engparts::traceTransition(int32_t Score, int32_t Old, int32_t Trigram, int32_t Bigram, int32_t Lexical,
                               int32_t Best, int I, int K, const aCDSWord *Word, uint8_t Tag, bool Taken) const {
  std::cerr << Right5(Score) << " = " << Right5(Old) << " old + " << Right5(Trigram) << " tri - " << Right5(Bigram)
            << " bi + " << Right5(Lexical) << " lex (best so far " << Right5(Best) << ") "
            << pathImage(&lattice[position - 1][I][K], position - 1) << Orthography(Word) << '/'
            << PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(Tag)) << (Taken ? " *" : "") << '\n';
}

void engparts::outputAndInitialize() {
  const int n = position;
  // The best cell of the last position (its word's slot is now P1, the
  // word's before it P2); the lowest k, then j, on equal scores.
  const aTagSearchCell *cell = &lattice[n - 1][0][0];
  if (n > 1) {
    for (int k = 0; k < slots[previousSlot2].count; ++k)
      for (int j = 0; j < slots[previousSlot1].count; ++j)
        if (lattice[n - 1][k][j].score > cell->score) cell = &lattice[n - 1][k][j];
  }
  int lowest = 1;
  for (int q = n - 1; q >= 1; --q) {
    if (cell == nullptr) {
      messages.addMessage(aMessage(38233, warningSeverity, "[engparts.outputAndInitialize]  Lost the path near word %(1).",
                                   TTS_HERE, SignedImage(q)));
      lowest = q + 1;  // the words below the gap keep their tags
      break;
    }
    readTags[q] = cell->tag;
    readWords[q] = cell->word;
    cell = cell->back;
  }
  for (int q = lowest; q <= n - 1; ++q)
    if (readWords[q] != nullptr) readWords[q]->fpart = static_cast<aPartOfSpeechTag>(readTags[q]);
  // Read before the start cell is overwritten, because with n at 2 this is lattice[0][0][0]
  // itself.
  const uint8_t restartTag = n < 2 ? static_cast<uint8_t>(K_ILLEGAL) : lattice[n - 2][0][0].tag;
  lattice[0][0][0] = {0, restartTag, nullptr, nullptr};
  position = 1;
  previousPosition = 0;
}

// Collects the cells from last to first, then prints them in sentence order. The count is held to
// Position + 1 cells and to the size of the array, so a long chain can't overrun path. Cells
// without a word, such as the start cell, are passed over. The trailing blank lets traceTransition
// append the next word directly.
std::string engparts::pathImage(const aTagSearchCell *Cell, int Position) const {
  const aTagSearchCell *path[TagSearchPositions + 1];
  int count = 0;
  for (const aTagSearchCell *cell = Cell; cell != nullptr && count <= Position && count <= TagSearchPositions;
       cell = cell->back)
    path[count++] = cell;
  std::string image;
  while (count > 0) {
    const aTagSearchCell *cell = path[--count];
    if (cell->word == nullptr) continue;
    image += std::string(PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(cell->tag))) + "/" +
             Orthography(cell->word) + " ";
  }
  return image;
}
