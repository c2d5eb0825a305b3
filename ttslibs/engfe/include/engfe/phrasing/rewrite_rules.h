// engrrule: resolves the pseudo phonemes of an English sentence. A pseudo
// phoneme ends a syllable where a sound is spoken only before a vowel: it is
// deleted, and its replacement phoneme is put in front of a following vowel
// of the same word or of the next word of the phrase.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engfe/tagging/sentence_store.h"

class anEnglishFrontEnd;
class aPhonemeDefinition;
class aPhonemeInventory;

// The bit of the front end's debug flags that switches the rewrite traces.
constexpr uint32_t RewriteRuleTraceFlag = 0x1000000;

class engrrule {
public:
  // Run flag clear. The front end's stores, tree inventory, message list and
  // debug flags are read as each call needs them; traces go to Trace.
  engrrule(anEnglishFrontEnd &FrontEnd, std::ostream &Trace);
  engrrule(const engrrule &) = delete;
  engrrule &operator=(const engrrule &) = delete;

  // Resolves every pseudo phoneme of the sentence from FirstWord and clears
  // the run flag. A symbol without definition throws (28401).
  void execute(aCDSWord *FirstWord);
  // Unlinks P from the phoneme chain and from every boundary of its
  // syllable, word and minor phrase; the word's minor phrase. A boundary
  // left without a phoneme throws (38601 to 38614, operationError).
  aCDSMinorPhrase *deletePhoneme(aCDSWord &Word, aCDSSyllable &Syllable, aCDSPhoneme &P);
  // A new phoneme right before Q, ending the onset of Q's syllable.
  void insertPhoneme(const aPhonemeDefinition &Definition, aCDSPhoneme &Q);
  // A new phoneme at the start of Word, the whole onset of its first syllable.
  void insertPhoneme(const aPhonemeDefinition &Definition, aCDSWord &Word);

  // Set by pronunciation when it builds a pseudo phoneme; the pipeline runs
  // execute only while it is 1.
  uint8_t runFlag = 0;

private:
  bool tracing() const;
  const aPhonemeInventory &inventory() const;
  aCDSPhoneme &newPhoneme(const aPhonemeDefinition &Definition, aCDSSyllable &Syllable, aCDSPhoneme &Before);
  void traceWord(const aCDSWord &Word) const;
  void resolve(aCDSWord &Word, aCDSPhoneme &P, const aPhonemeDefinition &Replacement);

  anEnglishFrontEnd &frontEnd;
  std::ostream &trace;
};
