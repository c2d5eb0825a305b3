#pragma once
// Lexical analysis of the English front end: the modes in force and the
// sentence source of the front end's loop. Sentence assembly proper (the
// scanner, token reading, the read-ahead queue, PARS and tagging) is not
// here yet: until it is, a sentence request takes all unread text and
// yields no sentence.

#include <cstdint>

#include "cppbase/astring.h"
#include "engfe/engfe_modes.h"

class anEnglishFrontEnd;

class englex {
 public:
  englex(anEnglishFrontEnd& frontEnd, const aString& ftspecBFile, const aString& disambComFile,
         const aString& comNGramFile, const aString& disambUncFile, const aString& endingsFile,
         anInputMode inputMode, bool interactiveMode);
  englex(const englex&) = delete;
  englex& operator=(const englex&) = delete;

  // Assembles the next sentence in the stores; false when there is none.
  bool getSentence();
  // True when words read ahead or held back from a cut sentence still hold
  // input that is to be spoken; false leaves the answer to the end of input.
  bool readAheadHoldsInput();
  // Drops the read-ahead queue and the held-back words.
  void releaseReadAheadWords();

  // The start of a front-end call: number mode back to its default, input
  // mode back to the default except the bits that persist between calls.
  void resetModesForCall();
  // Both modes back to their defaults in full.
  void resetModes();

  anInputMode defaultInputMode;
  anInputMode inputMode;
  aNumberMode numberMode = defaultNumberMode;
  // Every line end ends a sentence.
  bool lineMode;

 private:
  anEnglishFrontEnd& frontEndField;
};
