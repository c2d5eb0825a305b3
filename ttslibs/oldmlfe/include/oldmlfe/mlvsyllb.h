#pragma once
// Groups a word's phoneme records into syllable records: onset, nucleus and
// coda, the vocalic stretch, the vowel and the stress of each syllable.

#include <cstdint>

#include "oldmlfe/mlfecds.h"

class aMessageList;
class aPhonemeInventory;

// The states of the boundary-finding machine.
enum aSyllabifierState : int32_t { onsetState = 0, nucleusState = 1, codaState = 2, errorState = 3 };

class aSyllabifier {
 public:
  aSyllabifier(mlfecds& stores, const aPhonemeInventory& inventory, aMessageList& messages)
      : stores(stores), inventory(inventory), messages(messages) {}

  // Finds the syllable boundaries from phoneme features (43901).
  void vSyllabify(aMLCDSWord* word) const;
  // Takes the boundaries from the syllable-end marks of the phonemes (43902).
  void vsyllabifySpecified(aMLCDSWord* word) const;
  // The next state of vSyllabify's machine for one phoneme (none: error).
  int32_t nextSyllabifierState(int32_t state, const aMLCDSPhoneme* phoneme) const;

 private:
  struct anOpenSyllable;
  bool has(const aMLCDSPhoneme* phoneme, int feature) const;
  bool isMarked(const aMLCDSPhoneme* phoneme) const;
  bool canBeginNucleus(const aMLCDSPhoneme* phoneme) const;
  bool canFollowNucleus(const aMLCDSPhoneme* phoneme) const;
  bool startsSyllable(const aMLCDSPhoneme* phoneme) const;
  bool opensOnset(const aMLCDSPhoneme* phoneme) const;
  bool applyRule(anOpenSyllable& open, int32_t state, aMLCDSPhoneme* phoneme) const;
  void finishLast(anOpenSyllable& open, uint32_t phonemes, uint32_t syllables) const;
  void stop(anOpenSyllable& open, aMLCDSPhoneme* phoneme, uint16_t number, const char* where) const;

  mlfecds& stores;
  const aPhonemeInventory& inventory;
  aMessageList& messages;
};
