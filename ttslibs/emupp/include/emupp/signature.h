#pragma once
// The signature objects of the data block. Matching and classification of
// signature blocks come later; until then both are built empty and their
// set-up steps succeed.

#include <cstdint>

#include "common/language.h"
#include "cppbase/astring.h"

class aMessageList;
class aTokenizeDataBlock;
struct FSM;

class aSigBlockMatcher {
 public:
  aSigBlockMatcher(const aString* fsmBase, const aLanguage* language, uint32_t* threadId,
                   const bool* cache, const bool* trace, const bool* verbose,
                   aMessageList* messages, aTokenizeDataBlock* workBlock)
      : threadIdField(threadId) {
    (void)fsmBase, (void)language, (void)cache, (void)trace, (void)verbose, (void)messages,
        (void)workBlock;
  }

  // Gives the thread its arc lists on every machine but the two the
  // classifier's set-up uses.
  void registerThread(uint32_t) {}
  // The same for those two machines only, and their release.
  void registerInitMachines(uint32_t id) { setThreadId(id); }
  void dropInitMachines() {}
  void setThreadId(uint32_t id) {
    if (threadIdField != nullptr) *threadIdField = id;
  }

 private:
  uint32_t* threadIdField;
};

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
