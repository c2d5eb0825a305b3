// The parse driver: one call reads a text into a new message queued behind
// the pending ones and renders the next part of the oldest.

#include <sstream>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/value_image.h"
#include "emupp/email_message.h"
#include "emupp/mail_reading.h"
#include "emupp/speakers.h"
#include "emupp/vav_data_block.h"
#include "fsm/cfsmarclists.h"
#include "oslayer/os_thread.h"

// Turns queued mail messages into text a part at a time. A vavParse call opens a string stream,
// loads any new text into a message at the back of m_PendingMessages, renders the next part of the
// front message into the stream, copies the text out and closes the stream. m_OwnedStream owns the
// stream and m_OutputStream is the borrowed pointer handed on, so opening must come before
// newMessage and renderOldest. Messages can outlive the call that loaded them, and a caller drains
// them with further calls on empty text.
bool anVAVPreProcessorDataBlock::openOutputStream() {
  try {
    m_OwnedStream = std::make_unique<std::ostringstream>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_OutputStream = m_OwnedStream.get();
  return true;
}

void anVAVPreProcessorDataBlock::outputText(std::string& output) {
  // Null when openOutputStream ran out of memory in vavParse; output then keeps what the caller
  // had in it.
  if (m_OwnedStream == nullptr) {
    post(35411, errorSeverity, "emupp: output stream association failed ");
    return;
  }
  output = m_OwnedStream->str();
}

void anVAVPreProcessorDataBlock::closeOutputStream() {
  m_OutputStream = nullptr;
  m_OwnedStream.reset();
}

std::unique_ptr<anEMAILMessage> anVAVPreProcessorDataBlock::newMessage(uint16_t referenceId) {
  aRegionContext context;
  context.messages = m_Messages;
  context.traceFlag = m_Verbose ? 1 : 0;
  context.showLabelsFlag = m_DebugType ? 1 : 0;
  context.showDeletedFlag = m_DebugAll ? 1 : 0;
  // The context carries addresses of the block's own members, so the block must outlive the
  // messages that use them.
  context.workBlock = &m_Tokenizer;
  context.initialStream = m_OutputStream;
  context.parameterTexts = &m_Parameters;
  context.speakers = m_Speakers.get();
  aMessageResources resources;
  resources.language = &m_Language;
  resources.grammar = &m_Slots[grammarSlot - 1].machine;
  resources.grammarRules = &m_Slots[grammarRulesSlot - 1].machine;
  // Slot numbers count from 1 and the arrays from 0: slot 3 is m_Slots[2] and fills matchers[0],
  // slot 15 is m_Slots[14] and fills matchers[12].
  for (size_t slot = 3; slot <= 15; ++slot) resources.matchers[slot - 3] = m_Slots[slot - 1].matcher.get();
  resources.signatureClassifier = m_SigClass.get();
  auto message = std::make_unique<anEMAILMessage>(context, resources);
  // Kept with the message because its parts may be rendered in calls that bring another packet's
  // id; renderOldest hands it back.
  message->packetId = referenceId;
  return message;
}

// Parts that could not be decoded, and characters with no Latin-1 form.
void anVAVPreProcessorDataBlock::reportReading(const aMailReading& reading) {
  for (const std::string& why : reading.unreadable)
    post(35713, warningSeverity,
         "emupp: A part of the message cannot be decoded (%(1)); it is announced as an unreadable "
         "part.",
         why);
  if (reading.dropped > 0)
    post(35714, warningSeverity,
         "emupp: %(1) characters of the message have no Latin-1 form and are left out.",
         UnsignedImage(static_cast<uint32_t>(reading.dropped)));
}

bool anVAVPreProcessorDataBlock::loadMessage(const std::string& text, uint16_t referenceId,
                                             const std::function<bool()>& stopRequested) {
  const aMailReading reading = ReadMail(text, stopRequested);
  // A stop is no failure: nothing is queued, and vavParse asks stopRequested again itself after
  // this returns.
  if (reading.stopped) return true;
  reportReading(reading);
  std::istringstream input(reading.text);
  std::unique_ptr<anEMAILMessage> message = newMessage(referenceId);
  m_CurrentMessage = message.get();
  if (m_Verbose) post(35403, informationSeverity, "emupp: Start VavParse() ");
  m_DebugAll = m_DebugType = true;
  const int loaded = message->initialParse(input, m_Verbose);
  bool ok = true;
  // -1 is a failure, 0 means a separator line ended the parse with input still to read, and 1 is a
  // full load.
  if (loaded == -1) {
    post(35404, warningSeverity, "emupp: 1-Error Loading Message: %(1) ! ", ValueImage(text));
    ok = false;
  } else if (loaded == 0) {
    // What came before the separator line is dropped.
    message = newMessage(referenceId);
    m_CurrentMessage = message.get();
    // Reads on in the same stream from where the first pass stopped. A second separator line gives
    // a result other than 1 and fails the load.
    if (message->initialParse(input, false) != 1) {
      post(35405, warningSeverity, "emupp: 2-Error Loading Message: %(1) ! ", ValueImage(text));
      ok = false;
    }
  }
  if (ok && !message->initialScan()) {
    post(35406, warningSeverity, "emupp: Error Performing Initial Scan  ! ");
    ok = false;
  }
  m_CurrentMessage = nullptr;
  if (ok) m_PendingMessages.push_back(std::move(message));
  return ok;
}

// Needs a non-empty queue, since front() on an empty one is undefined. Sets done to true when the
// message ends but never back to false, so the caller resets it between calls.
void anVAVPreProcessorDataBlock::renderOldest(uint16_t& referenceId, bool& done) {
  anEMAILMessage& message = *m_PendingMessages.front();
  m_CurrentMessage = &message;
  message.advance();
  message.process(0);
  if (m_Parameters.loaded) {
    message.renderStep(*m_OutputStream);
    if (m_Verbose) post(35407, warningSeverity, "emupp: %(1) ", m_OwnedStream->str());
  }
  // Read before pop_front, which destroys the message this reference names.
  referenceId = message.packetId;
  if (message.isDone()) {
    m_CurrentMessage = nullptr;
    m_PendingMessages.pop_front();
    done = true;
  }
}

void anVAVPreProcessorDataBlock::clearPendingMessages() {
  m_CurrentMessage = nullptr;
  m_PendingMessages.clear();
  m_CarriedEscapes.clear();
  // The voice a cut message had moved to goes too: the next message starts
  // with the first speaker, as on a fresh channel.
  if (m_Speakers != nullptr) {
    m_Speakers->resetSpeakers();
    m_Speakers->nonTextCount = 0;
  }
}

bool anVAVPreProcessorDataBlock::vavParse(const std::string& text, std::string& output,
                                          uint16_t& referenceId, bool& done,
                                          const std::function<bool()>& stopRequested) {
  const uint32_t thread = CurrentThreadId();
  if (thread != m_ThreadId) {
    if (m_ThreadId != UndefinedThreadId)
      anException(threadingError,
                  aMessage(35401, fatalErrorSeverity,
                           "[VavPP.vavParse] The thread id field contains %(1).  It must either "
                           "contain UndefinedThreadId at this point or be equal to the current "
                           "thread ID. Current thread is (%(2)).",
                           TTS_HERE, UnsignedImage(m_ThreadId), UnsignedImage(thread)))
          .raise();
    // Even with -cache: a machine shared with a block that loaded it first
    // without a cache keeps per-thread lists; the others need nothing.
    registerThread(thread);
  }
  // Comes after the thread check, so even an empty call ties the block to its thread. No stream is
  // opened and referenceId stays as it came.
  if (text.empty() && m_PendingMessages.empty()) {
    output.clear();
    done = true;
    return true;
  }
  bool result = true;
  if (!openOutputStream()) {
    result = false;
  } else {
    // A failed load does not skip the rendering below, so a call can return false and still
    // deliver text of an earlier message.
    if (!text.empty() && !loadMessage(text, referenceId, stopRequested)) result = false;
    // Asked after loading, so a stop raised during the reading drops the whole queue and not just
    // the new text.
    if (stopRequested && stopRequested()) {
      m_PendingMessages.clear();
      done = true;
    } else if (!m_PendingMessages.empty()) renderOldest(referenceId, done);
  }
  if (m_Verbose) post(35408, informationSeverity, "emupp: about to Cleanup Memory Associated w/Message ");
  outputText(output);
  closeOutputStream();
  if (m_Verbose) post(35409, informationSeverity, "emupp: End VavParse().");
  return result;
}
