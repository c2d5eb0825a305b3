// A sentence too big for the sentence stores once its words are expanded
// (long spelled strings, numeral lists): rather than lose it whole, it is
// cut and read again in pieces that fit.

#include <algorithm>
#include <cstring>

#include "engfe/module/engfe_modes.h"
#include "engfe/text/englex.h"

void englex::keepSentenceTokens() {
  std::size_t count = 0, characters = 0;
  for (const aCDSWord* w = firstWord; w != nullptr && w != &sentinel; w = w->next) {
    ++count;
    characters += std::strlen(w->orthography) + 1;
  }
  // Filled whole before any link is taken: the vectors never move under one.
  sentenceTokens.resize(count);
  sentenceTexts.resize(characters);
  std::size_t index = 0, offset = 0;
  for (const aCDSWord* w = firstWord; w != nullptr && w != &sentinel; w = w->next, ++index) {
    aCDSWord& copy = sentenceTokens[index];
    copy = *w;
    const std::size_t size = std::strlen(w->orthography) + 1;
    std::memcpy(&sentenceTexts[offset], w->orthography, size);
    copy.orthography = &sentenceTexts[offset];
    offset += size;
  }
}

bool englex::cutSentenceAfterOverflow(uint32_t& Kept) {
  const std::size_t count = sentenceTokens.size();
  if (count < 2) return false;
  // The mode readers have read these tokens once already: they must not
  // spell them a second time.
  for (std::size_t i = 0; i < count; ++i) {
    aCDSWord& copy = sentenceTokens[i];
    copy.inmode &= ~(rawInputMode | mathInputMode | spellInputMode | proofInputMode);
    copy.next = i + 1 < count ? &sentenceTokens[i + 1] : nullptr;
    copy.last = copy.rnext = copy.rlast = nullptr;
  }
  // What the sentence held back after a cut of its own is among them; the
  // words read ahead still follow.
  // Half of what this sentence was allowed, not of what it assembled: the
  // tokens a step adds besides those it counts (a run of periods, say) could
  // otherwise bring back the same sentence for ever. The limit halves at
  // every cut, so a sentence is read again at most a few times.
  // A cut keeps at least one token: a limit of 0 would let the sentence
  // come back whole.
  const uint32_t keeps = SentenceCutKeeps(count, tokenLimitField);
  if (keeps == 0) return false;
  heldBack = &sentenceTokens[0];
  Kept = keeps;
  tokenLimitField = Kept;
  return true;
}

uint32_t SentenceCutKeeps(std::size_t assembled, uint32_t limit) {
  const std::size_t allowed = limit != 0 ? std::min<std::size_t>(assembled, limit) : assembled;
  return static_cast<uint32_t>(allowed / 2);
}
