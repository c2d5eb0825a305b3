// The tree's three speech-control queues: when a control takes effect, when
// it is recorded on a word, reverted at the end of its phrase, or purged.
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "tree/tts_tree_raise.h"

namespace {

// Speech controls appended to the tree go through up to two queues: the word queue and, depending
// on scope, one phrase queue. The next word placed drains the word queue and records each control
// on itself; the phrase drains later revert a control's effect on the current voice. The queues
// hold plain pointers to shared controls, and each control tracks which queues hold it, so it is
// deleted when it leaves its last one. Handled slots are set to null, so that after an exception
// compactSpeechControlQueue can close the gaps and leave a consistent queue.
std::string AddressPart(const aSpeechControl* control, bool show) {
  return show ? " at " + AddressImage(control) : std::string();
}

// Reads the control's text when addresses are not shown, so callers must build this string before
// they delete the control.
std::string AddressOrText(const aSpeechControl* control, bool show) {
  return show ? " at " + AddressImage(control)
              : " with text " + std::string(control->text().text());
}

const char* Entries(std::size_t n) { return n == 1 ? " entry" : " entries"; }

void TraceControl(const aSpeechControl* control, const std::string& opening, bool show) {
  std::cerr << opening << '\n';
  control->print(std::cerr, "   ", true);
  std::cerr << "} // end speech control" << AddressPart(control, show) << '\n';
}

}  // namespace

// The queue's entry and the control's own mark must agree, since the mark later decides who
// deletes it. If marking throws, the entry just pushed is taken off again and the queue is as it
// was.
void aTTSTree::enqueue(aSpeechControlQueue& queue, aSpeechControl* control,
                       aSpeechControlQueueName name) {
  queue.push_back(control);
  try {
    control->enqueue(name);
  } catch (...) {
    queue.pop_back();
    throw;
  }
}

void aTTSTree::executeSpeechControl(aSpeechControl* control) {
  control->execute(*this, currentVoiceField);
}

void aTTSTree::appendSpeechControl(aSpeechControl* control) {
  const bool show = printAddressesField;
  if (debugSpeechControlsField) {
    control->setTrace(true);
    control->setShowAddress(show);
    TraceControl(control,
                 "[aTTSTree.appendSpeechControl] Speech control" + AddressPart(control, show) + " {",
                 show);
  }
  // The range check comes before the try block, so a control refused here is not deleted and still
  // belongs to the caller.
  const aSpeechControlScope scope = control->scope();
  if (scope < permanentSpeechControlScope || scope > unsupportedSpeechControlScope)
    RaiseTreeFailure(27110, controlFlowError,
                     "The speech control \"%(1)\" has the unexpected scope value %(2).", TTS_HERE,
                     control->text().text(), SpeechControlScopeImage(scope));

  // From here on the control is the tree's: one that fails before any queue
  // holds it is deleted rather than lost.
  try {
    // The scope decides three things: whether a phrase is ended first, whether the control
    // executes on the voice now, and which phrase queue, if any, will revert it. Scopes in range
    // without a case of their own go to the word queue only.
    switch (scope) {
      case permanentSpeechControlScope:
        executeSpeechControl(control);
        break;
      case extendedWordSpeechControlScope:
        enqueue(minorQueueField, control, minorPhraseSpeechControlQueue);
        break;
      case localSpeechControlScope:
        endMinorPhrase();
        break;
      // The phrase is ended before the control executes and is queued, so whatever ending it does
      // to the voice or the minor queue cannot involve this control.
      case minorPhraseSpeechControlScope:
        endMinorPhrase();
        executeSpeechControl(control);
        enqueue(minorQueueField, control, minorPhraseSpeechControlQueue);
        break;
      // Treated like the major phrase scope below, except that the phrase in progress is not
      // ended.
      case nonBreakingMajorPhraseSpeechControlScope:
        executeSpeechControl(control);
        enqueue(majorQueueField, control, majorPhraseSpeechControlQueue);
        break;
      case majorPhraseSpeechControlScope:
        endMajorPhrase();
        executeSpeechControl(control);
        enqueue(majorQueueField, control, majorPhraseSpeechControlQueue);
        break;
      default:
        break;
    }
    // Every accepted control waits here for the next word, including those just put in a phrase
    // queue. Being in both is what makes a phrase drain skip a control that no word has recorded
    // yet.
    enqueue(wordQueueField, control, wordSpeechControlQueue);
  } catch (...) {
    // If a phrase queue already took the control and only the word queue failed, the control must
    // live on, because that phrase queue still points to it and will delete it later.
    if (control->enqueued() == 0) delete control;
    throw;
  }

  if (debugSpeechControlsField)
    std::cerr << "[aTTSTree.appendSpeechControl] At end of processing:  word queue has "
              << wordQueueField.size() << Entries(wordQueueField.size()) << ";\n"
              << "   minor phrase queue has " << minorQueueField.size()
              << Entries(minorQueueField.size()) << "; major phrase queue has "
              << majorQueueField.size() << Entries(majorQueueField.size()) << std::endl;
}

void aTTSTree::processWordSpeechControlQueue(aWord& word) {
  const bool trace = debugSpeechControlsField;
  const bool show = printAddressesField;
  const std::size_t n = wordQueueField.size();
  if (trace)
    std::cerr << "[aTTSTree.processWordSpeechControlQueue] Queue has " << n << " entries."
              << std::endl;
  // The index is declared outside the try block because the handler at the end uses it to cut off
  // the entries already dealt with.
  std::size_t i = 0;
  try {
    for (; i < n; ++i) {
      aSpeechControl* control = wordQueueField[i];
      if (control == nullptr) continue;
      if (trace)
        TraceControl(control,
                     "[aTTSTree.processWordSpeechControlQueue] Processing speech control" +
                         AddressPart(control, show) + ";",
                     show);
      try {
        control->record(word);
      } catch (const anException& refusal) {
        // Markup the word refuses (a second accent, a second phrase tone) is
        // dropped, not retried on every later word.
        wordQueueField[i] = nullptr;
        // The slot was cleared first, so nothing in the word queue points to the control once this
        // call has deleted it.
        dropRefusedControl(control);
        // With no handler to take the message, the refusal itself goes on to the outer handler,
        // which tidies the queue and passes it to the caller.
        if (messageHandlerField == nullptr) throw;
        // The refusal is reported with its own number, text, source position and inserts, but with
        // error severity, and the remaining controls are still processed.
        const aMessage& m = refusal.message();
        messageHandlerField->addMessage(aMessage(
            m.messageNumber(), errorSeverity, m.messageText(), m.sourceFileName(),
            m.sourceFileLineNumber(), m.insertImage(1), m.insertImage(2), m.insertImage(3),
            m.insertImage(4), m.insertImage(5)));
        continue;
      }
      wordQueueField[i] = nullptr;
      // The count is read while it still includes the word queue. A count of 1 means no phrase
      // queue holds the control, so it is deleted here; with 2, a phrase queue still needs it for
      // the revert and deletes it afterwards.
      const unsigned count = control->queueCount();
      control->dequeue(wordSpeechControlQueue);
      if (count < 2) {
        const std::string deleted = AddressOrText(control, show);
        delete control;
        if (trace)
          std::cerr << "[aTTSTree.processWordSpeechControlQueue] Deleted speech control"
                    << deleted << "." << std::endl;
      }
    }
  } catch (...) {
    // The control that failed and those after it wait for the next word.
    wordQueueField.erase(wordQueueField.begin(),
                         wordQueueField.begin() + static_cast<std::ptrdiff_t>(i));
    // After a refusal without a message handler, slot i is already null. With five entries and
    // such a refusal at index 2, the erase leaves null and entries 3 and 4, and compaction then
    // leaves just 3 and 4.
    compactSpeechControlQueue(wordQueueField);
    throw;
  }
  wordQueueField.clear();
}

// Expects the caller to have cleared the word queue's slot. Any phrase queue holding the control
// must lose its entry before the delete, or its later drain would follow a dangling pointer.
void aTTSTree::dropRefusedControl(aSpeechControl* control) {
  control->dequeue(wordSpeechControlQueue);
  for (auto [queue, name] : {std::pair{&minorQueueField, minorPhraseSpeechControlQueue},
                             std::pair{&majorQueueField, majorPhraseSpeechControlQueue}}) {
    if (!control->isEnqueuedIn(name)) continue;
    for (aSpeechControl*& entry : *queue)
      if (entry == control) entry = nullptr;
    compactSpeechControlQueue(*queue);
    control->dequeue(name);
  }
  delete control;
}

void aTTSTree::processMinorPhraseSpeechControlQueue() {
  processPhraseSpeechControlQueue(minorQueueField, minorPhraseSpeechControlQueue,
                                  "[aTTSTree.processMinorPhraseSpeechControlQueue]");
}

void aTTSTree::processMajorPhraseSpeechControlQueue() {
  processPhraseSpeechControlQueue(majorQueueField, majorPhraseSpeechControlQueue,
                                  "[aTTSTree.processMajorPhraseSpeechControlQueue]");
}

// Shared by both phrase queues: reverts and deletes the controls whose phrase is over, and keeps
// those still waiting for a word.
void aTTSTree::processPhraseSpeechControlQueue(aSpeechControlQueue& queue,
                                               aSpeechControlQueueName name,
                                               const char* operation) {
  const bool trace = debugSpeechControlsField;
  const bool show = printAddressesField;
  const std::size_t n = queue.size();
  if (trace) std::cerr << operation << " Queue has " << n << " entries." << std::endl;
  std::size_t skipped = 0;
  try {
    for (std::size_t i = 0; i < n; ++i) {
      aSpeechControl* control = queue[i];
      if (control == nullptr) continue;
      // Still in the word queue means no word has recorded the control, so it belongs to a phrase
      // yet to come. Deleting it now would also leave the word queue with a dangling pointer.
      if (control->isEnqueuedIn(wordSpeechControlQueue)) {
        ++skipped;
        if (trace) {
          const std::string which = AddressOrText(control, show);
          std::cerr << operation << " Skipped speech control" << which
                    << " because it is also in the word speech control queue.\n";
          control->print(std::cerr, "   ", true);
          std::cerr << "} // end speech control" << which << '\n';
        }
        continue;
      }
      if (trace)
        TraceControl(control,
                     std::string(operation) + " Processing speech control" +
                         AddressPart(control, show) + ";",
                     show);
      // The revert comes before the slot is cleared, so if it throws, the control stays queued and
      // owned. Afterwards the delete needs no count check: a control enters at most one phrase
      // queue, and it has already left the word queue.
      control->revert(currentVoiceField);
      queue[i] = nullptr;
      control->dequeue(name);
      const std::string deleted = AddressOrText(control, show);
      delete control;
      if (trace) std::cerr << operation << " Deleted speech control" << deleted << "." << std::endl;
    }
  } catch (...) {
    compactSpeechControlQueue(queue);
    throw;
  }
  // With nothing skipped, every slot is null and the queue can be emptied. With all n skipped
  // there are no gaps to close, so the queue is left alone.
  if (skipped == 0)
    queue.clear();
  else if (skipped != n)
    compactSpeechControlQueue(queue);
}

// Closes the gaps in place, keeps the order of the remaining controls and returns the number of
// slots removed. For A, null, B, null, C, free starts at 1, B moves to slot 1 and C to slot 2, the
// size becomes 3 and the result is 2.
unsigned aTTSTree::compactSpeechControlQueue(aSpeechControlQueue& queue) {
  std::size_t free = 0;
  while (free < queue.size() && queue[free] != nullptr) ++free;
  if (free == queue.size()) return 0;
  for (std::size_t i = free + 1; i < queue.size(); ++i)
    if (queue[i] != nullptr) queue[free++] = queue[i];
  const unsigned removed = static_cast<unsigned>(queue.size() - free);
  queue.resize(free);
  return removed;
}

// Empties a queue without recording or reverting anything. If a diagnosis throws, the entries
// already handled are null and compaction keeps only those not yet reached.
void aTTSTree::purgeSpeechControlQueue(aSpeechControlQueue& queue, aSpeechControlQueueName name,
                                       bool diagnose) {
  const bool trace = debugSpeechControlsField;
  if (trace)
    std::cerr << "[aTTSTree.purgeSpeechControlQueue] Queue has " << queue.size()
              << " entries; QueueName is " << SpeechControlQueueNameImage(name) << "."
              << std::endl;
  aMinorPhrase* lastMinorPhrase = static_cast<aMinorPhrase*>(minorPhraseLevelField.last());
  try {
    purgeEntries(queue, name, diagnose, lastMinorPhrase);
  } catch (...) {
    compactSpeechControlQueue(queue);
    throw;
  }
  queue.clear();
}

void aTTSTree::purgeEntries(aSpeechControlQueue& queue, aSpeechControlQueueName name,
                            bool diagnose, aMinorPhrase* lastMinorPhrase) {
  const bool trace = debugSpeechControlsField;
  for (aSpeechControl*& slot : queue) {
    aSpeechControl* control = slot;
    if (control == nullptr) continue;
    // Read before the dequeue, so 1 means this was the last queue holding the control. A control
    // held elsewhere too only loses its mark here, and is diagnosed and deleted once, by the other
    // queue's purge.
    const unsigned count = control->queueCount();
    control->dequeue(name);
    slot = nullptr;
    if (count != 1) continue;
    // Deleted even when its diagnosis fails.
    std::unique_ptr<aSpeechControl> owned(control);
    // A control is diagnosed against the tree's last minor phrase; when the tree has none, the
    // general warning is issued instead.
    if (diagnose) {
      if (lastMinorPhrase != nullptr)
        control->diagnose(*lastMinorPhrase);
      else
        messageHandler().addMessage(aMessage(
            27169, warningSeverity,
            "The speech control object with text \"%(1)\" is not followed by any words at the "
            "end of the input text; it has therefore been ignored.",
            TTS_HERE, control->text().text()));
    }
    if (trace)
      std::cerr << "[aTTSTree.purgeSpeechControlQueue] Deleted speech control at "
                << AddressImage(control) << "." << std::endl;
  }
}

// Only this entry point checks that the tree is valid; purgeAllQueues does not.
void aTTSTree::purgeSpeechControlQueues(bool diagnose) {
  if (!isValidTreeField)
    RaiseTreeFailure(27144, operationError,
                     "An attempt has been made to clear the speech control queues in a TTS tree "
                     "object that is still being constructed or read.",
                     TTS_HERE);
  purgeAllQueues(diagnose);
}

// The word queue goes first, so a control that is also in a phrase queue is left for that queue's
// purge to diagnose and delete.
void aTTSTree::purgeAllQueues(bool diagnose) {
  if (!wordQueueField.empty())
    purgeSpeechControlQueue(wordQueueField, wordSpeechControlQueue, diagnose);
  if (!minorQueueField.empty())
    purgeSpeechControlQueue(minorQueueField, minorPhraseSpeechControlQueue, diagnose);
  if (!majorQueueField.empty())
    purgeSpeechControlQueue(majorQueueField, majorPhraseSpeechControlQueue, diagnose);
}
