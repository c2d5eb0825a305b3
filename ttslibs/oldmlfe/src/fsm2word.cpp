// From a word's phoneme string to its phoneme records, and the closing of
// the sentence's word chain.

#include "oldmlfe/fsm2word.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/phoneme_features.h"
#include "common/phoneme_inventory.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void MarkSyllableEnd(aMLCDSPhoneme* phoneme) {
  if (phoneme != nullptr) phoneme->isSyllableEnd = 1;
}

// A stress mark's own kind; a plain stress mark counts as primary.
int32_t StressOf(const aPhonemeDefinition& mark) {
  if (mark.hasFeature(isPrimaryStress)) return 1;
  if (mark.hasFeature(isSecondaryStress)) return 2;
  if (mark.hasFeature(isTertiaryStress)) return 3;
  return 1;
}

void MakeMajorBoundary(mlfecds& stores, aMLCDSWord* word) {
  word->orthography = stores.newString("..", 0u);
  word->fpart_str = stores.newString("..", 0u);
  word->type |= mlPunctuationWord | mlBoundaryWord | mlMajorWord;
}

}  // namespace

void aWordBuilder::parsePhonoTranscription(aMLCDSWord* word, const char* text) const {
  enum { normal, braced, duration } state = normal;
  // A second string for the same word goes on from the phonemes it has.
  aMLCDSPhoneme* current = word->last_phon;
  int32_t pendingStress = 0;
  aMLCDSAccent* pendingAccent = nullptr;
  aMLCDSAccent* lastTone = nullptr;
  int32_t value = 0;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    const char c = *cursor;
    if (state == braced) {
      if (c == '}') {
        state = normal;
        std::fprintf(stderr, "{%s}\n", word->orthography);
      }
      continue;
    }
    if (IsWhiteSpace(c)) continue;
    if (state == duration) {
      if (c == ']') {
        if (current != nullptr)
          current->dur = value;
        else
          std::fprintf(stderr, "No phoneme yet defined: ignoring this duration %d.\n", value);
        value = 0;
        state = normal;
      } else if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (value > maximumPhonemeDuration) {
          std::fprintf(stderr, "Duration already too large: %d. Setting to default max: %d\n", value,
                       maximumPhonemeDuration);
          value = maximumPhonemeDuration;
        }
      } else {
        std::fprintf(stderr, "Illegal character in duration field: %c. Ignoring.\n", c);
      }
      continue;
    }
    if (c == '{') {
      const char* close = std::strchr(cursor + 1, '}');
      const std::string orthography(cursor + 1, close != nullptr ? close : cursor + std::strlen(cursor));
      word->orthography = stores.newString(orthography.c_str(), 0u);
      word->type &= ~static_cast<int32_t>(mlTranscriptionWord);
      word->tokflags = mlCommonToken;
      state = braced;
      continue;
    }
    if (c == '[') {
      value = 0;
      state = duration;
      continue;
    }
    const aPhonemeDefinition& definition = *inventory.definition(c);
    if (definition.isStressMark()) {
      pendingStress = StressOf(definition);
      if (definition.hasFeature(isSyllableEnd)) MarkSyllableEnd(current);
    } else if (definition.isToneSymbol()) {
      aMLCDSAccent* tone = stores.newAccent();
      tone->lex = stores.newString(std::string(1, c).c_str(), 0u);
      tone->last = lastTone;
      if (lastTone != nullptr) lastTone->next = tone;
      lastTone = pendingAccent = tone;
      if (language == Mandarin) MarkSyllableEnd(current);
    } else if (definition.hasFeature(isSyllableEnd)) {
      MarkSyllableEnd(current);
    } else {
      current = stores.newLinkedPhoneme(current, nullptr);
      current->name = static_cast<uint8_t>(c);
      if (word->first_phon == nullptr) word->first_phon = current;
      word->last_phon = current;
      if (definition.hasFeature(isBoundary)) MarkSyllableEnd(current);
      if (definition.hasFeature(isVowel) || definition.hasFeature(isToneBearingUnit)) {
        if (pendingStress != 0) current->stress = pendingStress;
        pendingStress = 0;
        if (pendingAccent != nullptr) {
          pendingAccent->phon = current;
          pendingAccent->myword = word;
          current->accent = pendingAccent;
          if (word->accent == nullptr) word->accent = pendingAccent;
          pendingAccent = nullptr;
        }
      }
    }
  }
}

void aWordBuilder::linkWordChain(mlfecds& stores, aMLCDSWord* first, aMLCDSWord* last) {
  if ((last->type & mlBoundaryWord) == 0) {
    aMLCDSWord* boundary = stores.newLinkedWord(last, last->next);
    boundary->position = last->position;
    MakeMajorBoundary(stores, boundary);
  } else if ((last->type & mlMajorWord) == 0) {
    MakeMajorBoundary(stores, last);
  }
  auto isReal = [](const aMLCDSWord* w) { return (w->type & (mlEscapeWord | mlBoundaryWord)) == 0; };
  aMLCDSWord* previousReal = nullptr;
  for (aMLCDSWord* w = first; w != nullptr; w = w->next) {
    w->rlast = previousReal;
    if ((w->type & mlBoundaryWord) != 0 && previousReal != nullptr) previousReal->type |= mlPrepunctWord;
    if (isReal(w)) previousReal = w;
  }
  aMLCDSWord* nextReal = nullptr;
  aMLCDSWord* end = first;
  while (end->next != nullptr) end = end->next;
  for (aMLCDSWord* w = end; w != nullptr; w = w->last) {
    w->rnext = nextReal;
    if (isReal(w)) nextReal = w;
    if (w == first) break;
  }
}
