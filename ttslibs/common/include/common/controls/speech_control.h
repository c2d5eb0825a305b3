// Base of every speech control: the text it was made from, its scope, and
// the set of the tree's queues that hold it. The tree drives a control through
// the virtual operations (kept in this order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "cppbase/astring.h"

class aMessageList;
class aMinorPhrase;
class aTTSTree;
class aVoice;
class aWord;

// Decides what the tree does with a control when it is appended; 9 and above
// mark rejected controls.
enum aSpeechControlScope : uint32_t {
  permanentSpeechControlScope = 2,
  wordSpeechControlScope = 3,
  extendedWordSpeechControlScope = 4,
  localSpeechControlScope = 5,
  minorPhraseSpeechControlScope = 6,
  nonBreakingMajorPhraseSpeechControlScope = 7,
  majorPhraseSpeechControlScope = 8,
  invalidSpeechControlScope = 9,
  malformedSpeechControlScope = 10,
  unknownSpeechControlScope = 11,
  unsupportedSpeechControlScope = 12
};

enum aSpeechControlQueueName : uint32_t {
  wordSpeechControlQueue = 1,
  minorPhraseSpeechControlQueue = 2,
  majorPhraseSpeechControlQueue = 3
};

// The scope's enumerator name; "??? aSpeechControlScope = N ???" outside 2 .. 12.
std::string SpeechControlScopeImage(aSpeechControlScope scope);
// The queue's enumerator name; only 0 .. 3 may be passed.
const char* SpeechControlQueueNameImage(aSpeechControlQueueName name);

class aSpeechControl {
 public:
  // Refuses (26211) while any queue still holds the control. Throws only when
  // no other exception is in flight.
  virtual ~aSpeechControl() noexcept(false) = 0;
  virtual void diagnose(aMinorPhrase& lastMinorPhrase);
  virtual void execute(aTTSTree& tree, aVoice& voice);
  virtual std::string message(aMessageList& messages, bool wrap);
  virtual void print(std::ostream& stream, const std::string& indentation, bool framed) const;
  virtual void record(aWord& word);
  virtual void revert(aVoice& voice);

  void enqueue(aSpeechControlQueueName name);
  void dequeue(aSpeechControlQueueName name);
  // How many queues hold the control (the set bits of enqueuedField).
  unsigned queueCount() const;
  bool isEnqueuedIn(aSpeechControlQueueName name) const {
    return (enqueuedField & (uint32_t{1} << name)) != 0;
  }

  uint32_t enqueued() const { return enqueuedField; }
  aSpeechControlScope scope() const { return scopeField; }
  const aString& text() const { return textField; }
  bool trace() const { return traceField; }
  bool showAddress() const { return showAddressField; }
  void setTrace(bool on) { traceField = on; }
  void setShowAddress(bool on) { showAddressField = on; }

 protected:
  // Copies at most `length` characters of `text`, stopping early at a NUL.
  aSpeechControl(const char* text, std::size_t length, aSpeechControlScope scope);
  // " at " and the address when the show-address flag is set, else nothing.
  std::string addressSuffix() const;

 private:
  bool traceField = false;
  bool showAddressField = false;
  uint32_t enqueuedField = 0;
  aSpeechControlScope scopeField;
  aString textField;
};
