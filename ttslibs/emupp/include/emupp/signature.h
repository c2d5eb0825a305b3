#pragma once
// The signature objects of the data block. Matching and classification of
// signature blocks come later; until then both are built empty and their
// set-up steps succeed.

#include <cstdint>

#include "common/language.h"
#include "cppbase/astring.h"
#include "emupp/sig_matcher.h"

class aMessageList;
class aTokenizeDataBlock;
struct FSM;

class aSigBlockClassifier {
 public:
  aSigBlockClassifier(FSM** languageMachine, aSigBlockMatcher* matcher, bool verbose,
                      aMessageList* messages, aTokenizeDataBlock* workBlock) {
    (void)languageMachine, (void)matcher, (void)verbose, (void)messages, (void)workBlock;
  }
  // Loads the signature word lists; false on failure.
  bool init(const aString* dictionaryDirectory, aLanguage language) {
    (void)dictionaryDirectory, (void)language;
    return true;
  }
};
