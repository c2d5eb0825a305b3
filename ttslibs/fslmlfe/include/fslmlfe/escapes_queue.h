#pragma once
// Speech controls and in-text phonetic transcriptions that the lexer took
// out of the text, each with the buffer position where it stood, waiting in
// position order until the tree is built.

#include <cstdint>
#include <memory>

#include "cppbase/astring.h"

class aSpeechControl;
class aTranscription;
class aTTSTree;

class anFSLMLFEEscapesQueue {
 public:
  explicit anFSLMLFEEscapesQueue(bool Trace = false) : traceField(Trace) {}
  anFSLMLFEEscapesQueue(const anFSLMLFEEscapesQueue&) = delete;
  anFSLMLFEEscapesQueue& operator=(const anFSLMLFEEscapesQueue&) = delete;
  ~anFSLMLFEEscapesQueue();

  void setTrace(bool Trace) { traceField = Trace; }

  // Takes the object over. Positions must increase strictly (27111); a null
  // object is refused (27111) and the queue stays as it was.
  void enqueue(uint32_t Position, std::unique_ptr<aSpeechControl> Control);
  void enqueue(uint32_t Position, std::unique_ptr<aTranscription> Transcription);

  bool isEmpty() const { return firstField == nullptr; }
  // 27111 when the queue is empty.
  uint32_t firstPosition() const;
  // Takes the first entry out: a control goes to the tree, a transcription
  // becomes a word of its own. 27111 when the queue is empty.
  void dequeueAndAppendToTree(aTTSTree& Tree);
  // Empties the queue, deleting the objects it still holds; the entries
  // are kept for reuse.
  void clear();

  uint32_t numberOfFreeEntries() const;

 private:
  struct anEntry {
    anEntry* next = nullptr;
    uint32_t position = 0;
    std::unique_ptr<aTranscription> transcription;
    std::unique_ptr<aSpeechControl> control;
  };

  anEntry* newEntry(uint32_t Position, bool IsNull, const char* What);

  bool traceField;
  anEntry* freeField = nullptr;
  anEntry* firstField = nullptr;
  anEntry* lastField = nullptr;
};
