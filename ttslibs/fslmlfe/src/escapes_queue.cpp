// The escapes queue: a linked list in position order over reused entries.

#include "fslmlfe/escapes_queue.h"

#include <iostream>

#include "common/controls/speech_control.h"
#include "common/notation/transcription.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

// Keeps speech controls and transcriptions in order of buffer position until they are appended to
// the output tree. Both forms of enqueue get their entry from newEntry, which links it at the
// tail; firstPosition shows where the head belongs, and dequeueAndAppendToTree takes it off. Used
// entries go to a free list for the next enqueue and are deleted in the destructor. An entry
// carries either a control or a transcription, and the failures raised here share message number
// 27111.
[[noreturn]] void Fail(anExceptionKind kind, const char* text, std::string insert1 = std::string(),
                       std::string insert2 = std::string()) {
  anException(kind, aMessage(27111, fatalErrorSeverity, text, "fslmlesc", __LINE__, std::move(insert1),
                             std::move(insert2)))
      .raise();
}

constexpr const char* transcriptionLemma = "[TTS phonetic transcription]";
// The word stands for an in-text transcription.
constexpr aWordFeature isTranscriptionFeature = static_cast<aWordFeature>(7);

}  // namespace

// Clearing first moves the queued entries onto the free list, so the one loop below deletes both
// kinds.
anFSLMLFEEscapesQueue::~anFSLMLFEEscapesQueue() {
  clear();
  while (freeField != nullptr) {
    anEntry* next = freeField->next;
    delete freeField;
    freeField = next;
  }
}

anFSLMLFEEscapesQueue::anEntry* anFSLMLFEEscapesQueue::newEntry(uint32_t Position, bool IsNull, const char* What) {
  // Positions must rise strictly: after 12, another 12 is refused and 13 is taken, while an empty
  // queue takes any position. This check and the null check come before any link is changed, so a
  // refused call leaves the queue as it was.
  if (lastField != nullptr && Position <= lastField->position)
    Fail(entryError,
         "[fslmlesc.enqueue] Position is %(1), but must be greater than %(2), the position value of the previous "
         "queue element.",
         UnsignedImage(Position), UnsignedImage(lastField->position));
  if (IsNull) Fail(NULLError, What);
  // A reused entry has both of its pointers empty, because dequeuing and clearing empty them; the
  // caller therefore sets just the one it needs.
  anEntry* entry = freeField;
  if (entry != nullptr)
    freeField = entry->next;
  else
    entry = new anEntry;
  // A reused entry still links to the rest of the free list; without this the queue would run on
  // into free entries.
  entry->next = nullptr;
  entry->position = Position;
  if (lastField != nullptr)
    lastField->next = entry;
  else
    firstField = entry;
  lastField = entry;
  return entry;
}

void anFSLMLFEEscapesQueue::enqueue(uint32_t Position, std::unique_ptr<aSpeechControl> Control) {
  if (traceField)
    std::cerr << "[fslmlesc.enqueue] Entered to enqueue speech control \""
              << (Control != nullptr ? Control->text().text() : "") << "\" at position " << Position << "."
              << std::endl;
  // std::move is only a cast here: the pointer is taken by the assignment, after newEntry has seen
  // the null test and linked the entry. When newEntry throws, the control is destroyed with the
  // parameter.
  newEntry(Position, Control == nullptr, "[fslmlesc.enqueue] Control is NULL.")->control = std::move(Control);
}

void anFSLMLFEEscapesQueue::enqueue(uint32_t Position, std::unique_ptr<aTranscription> Transcription) {
  if (traceField)
    std::cerr << "[fslmlesc.enqueue] Entered to enqueue phonetic transcription \""
              << (Transcription != nullptr ? Transcription->rawText().text() : "") << "\" at position " << Position
              << "." << std::endl;
  newEntry(Position, Transcription == nullptr, "[fslmlesc.enqueue] Transcription is NULL.")->transcription =
      std::move(Transcription);
}

uint32_t anFSLMLFEEscapesQueue::firstPosition() const {
  if (firstField == nullptr) Fail(emptyQueueError, "[fslmlesc.dequeue] This escapes queue object has no elements.");
  return firstField->position;
}

void anFSLMLFEEscapesQueue::dequeueAndAppendToTree(aTTSTree& Tree) {
  if (traceField) std::cerr << "[fslmlesc.dequeueAndAppendToTree] Entered." << std::endl;
  if (firstField == nullptr) Fail(emptyQueueError, "[fslmlesc.dequeue] This escapes queue object has no elements.");
  anEntry* entry = firstField;
  firstField = entry->next;
  // With a stale tail, newEntry would check the next position against a recycled entry and link
  // behind it.
  if (firstField == nullptr) lastField = nullptr;
  // The entry is recycled, not deleted, so its position can still be read for the word below.
  entry->next = freeField;
  freeField = entry;
  // The objects leave the entry before the tree sees them, so the entry is
  // clean whatever the tree does.
  std::unique_ptr<aTranscription> transcription = std::move(entry->transcription);
  std::unique_ptr<aSpeechControl> control = std::move(entry->control);
  if (transcription != nullptr) {
    // A word needs a spelling: without braces the escape as written is it.
    const aString& orthography =
        transcription->orthography().isEmpty() ? transcription->rawText() : transcription->orthography();
    // The transcription is not handed over; the local pointer destroys it on return, once the tree
    // has taken the word.
    Tree.appendWord(orthography, entry->position, aString(transcriptionLemma),
                    transcription->transcription(), aString(transcriptionLemma),
                    aWordFeatureSet(isTranscriptionFeature), aWordFateSet());
  } else {
    // The queue gives up ownership here, so the tree receives the sole pointer to the control.
    Tree.appendSpeechControl(control.release());
  }
  if (traceField) std::cerr << "[fslmlesc.dequeueAndAppendToTree] Ended." << std::endl;
}

// Destroys the queued objects but keeps their entries for reuse. The traced count is the number of
// entries dropped.
void anFSLMLFEEscapesQueue::clear() {
  if (traceField) std::cerr << "[fslmlesc.clear] Entered." << std::endl;
  uint32_t count = 0;
  while (firstField != nullptr) {
    anEntry* entry = firstField;
    firstField = entry->next;
    entry->transcription.reset();
    entry->control.reset();
    entry->next = freeField;
    freeField = entry;
    ++count;
  }
  lastField = nullptr;
  if (traceField) std::cerr << "[fslmlesc.clear] Ended; entries in queue = " << count << "." << std::endl;
}

// Walks the free list, so the cost grows with its length; entries still in the queue are not
// counted.
uint32_t anFSLMLFEEscapesQueue::numberOfFreeEntries() const {
  uint32_t count = 0;
  for (const anEntry* entry = freeField; entry != nullptr; entry = entry->next) ++count;
  return count;
}
