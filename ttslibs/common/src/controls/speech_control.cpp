/*
 * Base of the speech controls: keeps the text and scope of a control, tracks which queues hold it,
 * and adds its text to the word it is recorded on. The queues call enqueue() and dequeue() to keep
 * the mask in step, and the destructor raises a failure if a queue still holds the control. A
 * control acts either through record() on a word or through execute() and revert() on a voice; the
 * base versions of execute(), revert() and message() raise, so a kind of control must override
 * those it is used with.
 */
#include "common/controls/speech_control.h"

#include <array>
#include <cstring>
#include <exception>
#include <iostream>

#include "common/phonemes/phoneme_features.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/flag_set.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "tree/tts_tree_raise.h"

namespace {

// The position in the array is the value of the scope, so the order must follow the enumeration.
// The four error scopes come last, which EscapeWordControl() relies on when it compares with
// invalidSpeechControlScope.
const std::array<std::string, 13>& ScopeNames() {
  static const std::array<std::string, 13> names = {
      "??? aSpeechControlScope = 0 ???",
      "??? aSpeechControlScope = 1 ???",
      "permanentSpeechControlScope",
      "wordSpeechControlScope",
      "extendedWordSpeechControlScope",
      "localSpeechControlScope",
      "minorPhraseSpeechControlScope",
      "nonBreakingMajorPhraseSpeechControlScope",
      "majorPhraseSpeechControlScope",
      "invalidSpeechControlScope",
      "malformedSpeechControlScope",
      "unknownSpeechControlScope",
      "unsupportedSpeechControlScope"};
  return names;
}

using aQueueSet = aFlagSet<aSpeechControlQueueName, majorPhraseSpeechControlQueue>;

std::string QueueSetImage(uint32_t enqueued) {
  aQueueSet set;
  // Queue names 1 to 3 use bits 1 to 3, so four bits cover them. A mask of 10, binary 1010, names
  // the word and the major phrase queue.
  set.import(enqueued & 0xFu);
  return EmptyFlagSetImage(set);
}

// Gives the length up to the first NUL or the given length, whichever is shorter: "abc" with
// length 10 gives 3. Null counts as empty.
std::size_t BoundedLength(const char* text, std::size_t length) {
  if (text == nullptr) return 0;
  const void* nul = std::memchr(text, '\0', length);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : length;
}

}  // namespace

std::string SpeechControlScopeImage(aSpeechControlScope scope) {
  // A value beyond the table is printed as its number, so a corrupt scope can still be named in a
  // failure message.
  if (scope < ScopeNames().size()) return ScopeNames()[scope];
  return "??? aSpeechControlScope = " + UnsignedImage(scope) + " ???";
}

const char* SpeechControlQueueNameImage(aSpeechControlQueueName name) {
  static const char* const names[] = {"??? aSpeechControlQueueNameImage = 0 ???",
                                      "wordSpeechControlQueue", "minorPhraseSpeechControlQueue",
                                      "majorPhraseSpeechControlQueue"};
  // A name past the last queue falls back to the first entry, which keeps the index within the
  // array.
  return name <= majorPhraseSpeechControlQueue ? names[name] : names[0];
}

aSpeechControl::aSpeechControl(const char* text, std::size_t length, aSpeechControlScope scope)
    : scopeField(scope),
      textField(text != nullptr ? text : "",
                static_cast<uint32_t>(BoundedLength(text, length))) {}

// A destructor is noexcept by default and a raise from it would end the program, hence
// noexcept(false). An owner has to take the control out of each queue before deleting it.
aSpeechControl::~aSpeechControl() noexcept(false) {
  // Never throw on top of another exception: that would end the program.
  if (enqueuedField != 0 && std::uncaught_exceptions() == 0)
    RaiseTreeFailure(26211, operationError,
                     "The destructor for the speech control \"%(1)\" with scope %(2) was invoked "
                     "when this speech control object is marked as being enqueued in the speech "
                     "control queue(s) with the name(s) %(3).  It is an error to destroy a speech "
                     "control object that is in any speech control queue.",
                     TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField),
                     QueueSetImage(enqueuedField));
}

// Marks the control as a member of the queue and does not touch the queue itself, so the code that
// inserts it must make this call too. A control can be in several queues at once, but not twice in
// one.
void aSpeechControl::enqueue(aSpeechControlQueueName name) {
  // One bit per queue: the word queue has the value 1 and so the mask 2.
  const uint32_t mask = uint32_t{1} << name;
  if ((enqueuedField & mask) != 0)
    RaiseTreeFailure(26214, operationError,
                     "The enqueue operation was invoked to place the speech control \"%(1)\" with "
                     "scope %(2) into the speech control queue with the name %(3); this speech "
                     "control is already in this queue.  It is an error to place the same speech "
                     "control object multiple times into the same speech control queue.",
                     TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField),
                     SpeechControlQueueNameImage(name));
  enqueuedField |= mask;
}

// The counterpart of enqueue(): clears one bit and leaves the other queues' bits as they are, so
// the control may still not be deleted while queueCount() is above zero.
void aSpeechControl::dequeue(aSpeechControlQueueName name) {
  const uint32_t mask = uint32_t{1} << name;
  if ((enqueuedField & mask) == 0)
    RaiseTreeFailure(26212, operationError,
                     "The dequeue operation was invoked to remove the speech control \"%(1)\" "
                     "with scope %(2) from the speech control queue with the name %(3); this "
                     "speech control is not currently in this queue.  It is an error to attempt "
                     "to remove a speech control object from a speech control queue that does "
                     "not contain it.",
                     TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField),
                     SpeechControlQueueNameImage(name));
  enqueuedField &= ~mask;
}

unsigned aSpeechControl::queueCount() const {
  return static_cast<unsigned>(__builtin_popcount(enqueuedField));
}

// Empty unless addresses are to be shown, so the print code can append it without a test.
std::string aSpeechControl::addressSuffix() const {
  return showAddressField ? " at " + AddressImage(this) : std::string();
}

// For a control left over when the input ends. No word is there to record it on, so the message
// handler is reached through the last minor phrase.
void aSpeechControl::diagnose(aMinorPhrase& lastMinorPhrase) {
  lastMinorPhrase.treeField->messageHandler().addMessage(aMessage(
      26213, warningSeverity,
      "The speech control object with text \"%(1)\" is not followed by any words at the end of "
      "the input text; it has therefore been ignored.",
      TTS_HERE, textField.text()));
}

void aSpeechControl::execute(aTTSTree&, aVoice&) {
  RaiseTreeFailure(26215, operationError,
                   "The execute operation was invoked for the speech control \"%(1)\" with scope "
                   "%(2); this operation is not supported for this kind of speech control.",
                   TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField));
}

std::string aSpeechControl::message(aMessageList&, bool) {
  // The raise must not return, since no string follows it to be the result.
  RaiseTreeFailure(26216, operationError,
                   "The message operation was invoked for the speech control \"%(1)\" with scope "
                   "%(2); this operation is not supported for this kind of speech control.",
                   TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField));
}

void aSpeechControl::revert(aVoice&) {
  RaiseTreeFailure(26217, operationError,
                   "The revert operation was invoked for the speech control \"%(1)\" with scope "
                   "%(2); this operation is not supported for this kind of speech control.",
                   TTS_HERE, textField.text(), SpeechControlScopeImage(scopeField));
}

void aSpeechControl::print(std::ostream& stream, const std::string& indentation,
                           bool framed) const {
  // Unframed output is for aControlPrint, which writes the heading and closing lines of the
  // derived control itself and passes an indentation that is already deeper.
  const std::string inner = framed ? indentation + "   " : indentation;
  if (framed) stream << indentation << "Speech control object" << addressSuffix() << " {\n";
  stream << inner << "scopeField is " << SpeechControlScopeImage(scopeField) << ";\n"
         << inner << "textField is \"" << textField.text() << "\";\n"
         << inner << "enqueuedField is " << QueueSetImage(enqueuedField) << ";\n";
  if (framed) stream << indentation << "} // end speech control object" << addressSuffix() << '\n';
}

void aSpeechControl::record(aWord& word) {
  // Overrides call this method before they change the word, so the trace shows the control ahead
  // of its effect.
  if (traceField) {
    std::cerr << "[aSpeechControl.record] Entered for speech control" << addressSuffix()
              << " {\n";
    print(std::cerr, "   ", true);
    std::cerr << "} // end speech control" << addressSuffix() << std::endl;
  }
  // Several controls can fall on one word. Their texts are joined by single blanks in the order of
  // recording, and the first one gets no blank before it.
  if (word.speechControlTextField.isEmpty()) {
    word.speechControlTextField = textField;
  } else {
    word.speechControlTextField += ' ';
    word.speechControlTextField += textField;
  }
}
