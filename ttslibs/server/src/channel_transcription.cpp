// Phonetic transcriptions. They run on modules of their own, copies of the
// channel's modules up to the front end made from their set-up lines:
// it touches nothing of the speech (no setting, escape or voice, not the
// text the front end holds), and its reply is an idle channel's. It takes
// one sentence a step, so that a long text holds nothing else longer than
// a sentence of speech does.
#include <chrono>
#include <memory>

#include "channel_transcription.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "oslayer/os_thread.h"
#include "server/queue_bounds.h"
#include "server/channel.h"

namespace {

constexpr uint16_t treePacketType = 16;
const std::string frontEndRole = "frontend";

// Transcription mask bits.
constexpr uint32_t syllableBoundaryMark = 1;
constexpr uint32_t primaryStressMark = 2;
constexpr uint32_t secondaryStressMark = 4;
constexpr uint32_t tertiaryStressMark = 8;

// Character encodings of a transcription.
constexpr uint16_t symbolEncoding = 1;
constexpr uint16_t unicodeEncoding = 2;
constexpr uint16_t worldbetEncoding = 3;

void appendMark(std::string &text, char mark) {
  if (mark != '\0')
    text += mark;
}

void appendMarks(std::string &text, const aPhoneme &phoneme, const aPhonemeInventory *inventory, uint32_t mask) {
  if (inventory == nullptr)
    return;
  if ((mask & syllableBoundaryMark) != 0 && phoneme.isFirstInSyllable() && !phoneme.startsWord())
    appendMark(text, inventory->syllabificationSymbolValue());
  const aStressLevel stress = phoneme.stressLevel();
  if ((mask & primaryStressMark) != 0 && stress == primaryStress)
    appendMark(text, inventory->primaryStressSymbolValue());
  if ((mask & secondaryStressMark) != 0 && stress == secondaryStress)
    appendMark(text, inventory->secondaryStressSymbolValue());
  if ((mask & tertiaryStressMark) != 0 && stress == tertiaryStress)
    appendMark(text, inventory->tertiaryStressSymbolValue());
}

// Why a transcription wrote nothing: what a client can mend in its request.
std::string EmptyTranscriptionCause(uint16_t characterEncoding) {
  switch (characterEncoding) {
  case symbolEncoding: return "the front end's tree holds no phoneme to transcribe";
  case worldbetEncoding: return "the front end's tree holds no phoneme to transcribe in Worldbet (character encoding 3)";
  case unicodeEncoding:
    return "character encoding 2 (Unicode) writes the marks of the transcribe mask only, and the mask asked for none "
           "the tree holds";
  default:
    return "character encoding " + UnsignedImage(characterEncoding) +
           " is none the engine writes; it takes 1 (one-byte symbols), 3 (Worldbet) or 2 (marks only)";
  }
}

} // namespace

bool writeTranscription(aTTSTree &tree, uint16_t characterEncoding, uint32_t transcribeMask, std::string &text,
                        std::string *cause) {
  try {
    text.clear();
    const aPhonemeInventory *inventory = tree.phonemeInventory();
    const aTreeNode *last = tree.phonemeLevel().last();
    for (const aTreeNode *node = tree.phonemeLevel().first(); node != nullptr;
         node = node == last ? nullptr : node->nextNode()) {
      const auto *phoneme = dynamic_cast<const aPhoneme *>(node);
      if (phoneme == nullptr || phoneme->definition() == nullptr)
        continue;
      appendMarks(text, *phoneme, inventory, transcribeMask);
      const aPhonemeDefinition &definition = *phoneme->definition();
      const bool isLast = node == last;
      switch (characterEncoding) {
      case symbolEncoding:
        text += definition.symbol();
        if (!isLast && phoneme->endsWord())
          text += ' ';
        break;
      case worldbetEncoding:
        text += definition.worldbetTranscription(); // raises 28203 when it has none
        if (!isLast)
          text += phoneme->endsWord() ? ' ' : '/';
        break;
      case unicodeEncoding:
        // Looked up (28202 when it has none), but the 8-bit transcription
        // text has no place for it.
        definition.unicodeTranscription();
        break;
      default:
        break;
      }
    }
    if (text.empty() && cause != nullptr)
      *cause = EmptyTranscriptionCause(characterEncoding);
    return !text.empty();
  } catch (const anException &failure) {
    // 28202 and 28203 name the symbol without a text in the encoding asked for.
    if (cause != nullptr)
      *cause = "the symbol \"" + failure.message().insertImage(1) + "\" has no " +
               (characterEncoding == worldbetEncoding ? "Worldbet" : "Unicode") + " transcription (message " +
               failure.message().messageNumberImage() + ")";
    return false;
  } catch (...) {
    if (cause != nullptr)
      *cause = "the transcription could not be written";
    return false;
  }
}

aTranscriptionModules::aTranscriptionModules() : modules(&sinkField) {}

aTranscriptionModules::~aTranscriptionModules() = default;

aTranscription::aTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> given, aClientAccount *toAccount,
                               size_t bytes)
    : account(toAccount), taken(bytes), request(std::move(given)) {}

aTranscription::~aTranscription() {
  if (account != nullptr)
    account->give(taken + textCharged);
}

void aTranscription::chargeText() {
  if (account == nullptr)
    return;
  if (text.size() > textCharged)
    account->force(text.size() - textCharged);
  else
    account->give(textCharged - text.size());
  textCharged = text.size();
}

bool aChannel::transcribing() const { return transcriptionField != nullptr; }

void aChannel::dropTranscription() {
  if (!transcriptionField)
    return;
  transcriptionField.reset();
  // The copies may hold the rest of its text: made anew for the next.
  transcriptionModulesField.reset();
}

bool aChannel::admitTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> request) {
  aClientAccount *account = hostField.clientAccount();
  const size_t bytes = transcriptionByteCount(request->text().size());
  if (account == nullptr || account->take(bytes)) {
    transcriptionField = std::make_unique<aTranscription>(std::move(request), account, bytes);
    return true;
  }
  // Refused before the front end is given anything; its reply still comes.
  post(aMessage(46720, errorSeverity,
                "aChannel :: getTranscription refused on channel %(1): transcription %(2) (some %(3) bytes) would "
                "take what the client holds in the engine past %(4) bytes",
                TTS_HERE, UnsignedImage(channelIdField), UnsignedImage(request->getPacketId()),
                std::to_string(bytes), std::to_string(account->limit())));
  aTranscription refused(std::move(request), nullptr, 0);
  refused.failed = true;
  answerTranscription(refused);
  return false;
}

bool aChannel::beginTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> request) {
  return admitTranscription(std::move(request)) && continueTranscription();
}

bool aChannel::continueTranscription() {
  aTranscription &work = *transcriptionField;
  bool done = true;
  try {
    if (transcriptionModulesField == nullptr || transcriptionModulesField->thread != CurrentThreadId()) {
      // What was done on another thread starts over.
      work.round = 0;
      work.pending = work.emptyTree = true;
      work.writeFailed = work.failed = false;
      work.text.clear();
      work.cause.clear();
      transcriptionModulesField.reset();
      transcriptionModulesField = makeTranscriptionModules();
    }
    if (transcriptionModulesField != nullptr)
      done = transcriptionRound(*transcriptionModulesField, work);
    else
      work.failed = true;
  } catch (const anException &failure) {
    post(failure.message());
    work.failed = true;
  } catch (...) {
    post(aMessage(46110, errorSeverity, "aChannel :: getTranscription failed on channel %(1): ", TTS_HERE,
                  UnsignedImage(channelIdField)));
    work.failed = true;
  }
  work.chargeText();
  if (!done)
    return true;
  const bool succeeded = answerTranscription(work);
  settleTranscriptionModules(work);
  transcriptionField.reset();
  return succeeded;
}

void aChannel::settleTranscriptionModules(const aTranscription &work) {
  if (transcriptionModulesField == nullptr)
    return;
  // A text with an escape or a control tag may have changed a setting of
  // the copies, and a failed one may have left anything: made anew.
  if (work.failed || work.pending || work.request->text().find('\\') != std::string::npos) {
    transcriptionModulesField.reset();
    return;
  }
  aModuleSequence &modules = transcriptionModulesField->modules;
  for (uint16_t index = 0; index < modules.size(); ++index) {
    aModule &module = *modules.moduleAt(index);
    if (module.controlEntry == nullptr)
      continue;
    for (anEngineControlCommand command : {ECC_ClearTextBuffer, ECC_ClearTree}) {
      if (command == ECC_ClearTree && index + 1u != modules.size())
        continue;
      aMessageList refusals;
      anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), command, &refusals);
      callControl(module, packet);
    }
  }
}

void aChannel::finishTranscriptionAtEnd(std::chrono::steady_clock::time_point deadline) {
  while (transcriptionField && std::chrono::steady_clock::now() < deadline)
    continueTranscription();
  if (!transcriptionField)
    return;
  // Cut as the speech is: the client learns that it failed, and why.
  post(aMessage(46143, warningSeverity,
                "aChannel :: the transcription of text %(2) on channel %(1) is cut as the channel ends; its reply "
                "says it failed",
                TTS_HERE, UnsignedImage(channelIdField), UnsignedImage(transcriptionField->request->getPacketId())));
  transcriptionField->failed = true;
  answerTranscription(*transcriptionField);
  dropTranscription();
}

std::unique_ptr<aTranscriptionModules> aChannel::makeTranscriptionModules() {
  auto made = std::make_unique<aTranscriptionModules>();
  made->thread = CurrentThreadId();
  uint16_t frontEndIndex = 0;
  const std::string id = UnsignedImage(channelIdField);
  if (sequenceField.size() == 0 || !sequenceField.findModuleIndex(frontEndRole, frontEndIndex)) {
    post(aMessage(46137, errorSeverity, "aChannel :: getTranscription failed on channel %(1).  No %(2) module defined",
                  TTS_HERE, id, frontEndRole));
    return nullptr;
  }
  for (uint16_t index = 0; index <= frontEndIndex; ++index) {
    const auto *module = dynamic_cast<const anInternalModule *>(sequenceField.moduleAt(index));
    if (module == nullptr || !made->modules.addInternalModule(module->name(), module->internalModuleName(),
                                                              module->argumentString(), index)) {
      made->setupMessages.forEachMessage(false, [this](const aMessage &message, const std::string &) {
        post(message);
        return true;
      });
      post(aMessage(46110, errorSeverity, "aChannel :: getTranscription failed on channel %(1): ", TTS_HERE, id));
      return nullptr;
    }
  }
  made->setupMessages.clear();
  return made;
}

bool aChannel::transcriptionRound(aTranscriptionModules &copies, aTranscription &work) {
  // The front end gives one sentence at a time and keeps the rest of the
  // text: it is asked for the rest as the speech's step does. Each round
  // takes at least one character.
  const aChannelGetTranscriptionPacket &request = *work.request;
  const std::string id = UnsignedImage(channelIdField);
  const bool first = work.round++ == 0;
  auto text = first ? std::make_unique<aChannelTextPacket>(request.getChannelId(), request.getModuleId(),
                                                           request.getPacketId(), 0, request.text().data(),
                                                           static_cast<uint32_t>(request.text().size()),
                                                           byteTextEncoding, messageList())
                    : std::make_unique<aChannelTextPacket>(request.getChannelId(), request.getModuleId(),
                                                           request.getPacketId(), flushTextPosition, "", 0,
                                                           byteTextEncoding, messageList());
  // Modules up to the front end each get the text packet; a new packet from
  // one before the front end is not used.
  const uint16_t frontEndIndex = static_cast<uint16_t>(copies.modules.size() - 1);
  aPacket *answer = nullptr;
  for (uint16_t index = 0; index <= frontEndIndex; ++index) {
    aModule &module = *copies.modules.moduleAt(index);
    answer = module.moduleEntry(module.dataBlock(), text.get());
    if (answer == nullptr)
      post(aMessage(46110, errorSeverity, "aChannel :: getTranscription failed on channel %(1): ", TTS_HERE, id));
    if (index < frontEndIndex && answer != text.get())
      delete answer;
  }
  std::unique_ptr<aPacket> result(answer != text.get() ? answer : nullptr);
  if (answer == nullptr || answer->getType() != treePacketType) {
    if (first) {
      post(aMessage(46111, errorSeverity,
                    "aChannel :: getTranscription: Transcription computation failed on channel %(1): front end "
                    "produced invalid packet",
                    TTS_HERE, id));
      work.failed = true;
    }
    return true;
  }
  auto &treePacket = static_cast<aChannelSpeechTreePacket &>(*result);
  work.pending = treePacket.textPending();
  aTTSTree *tree = treePacket.tree();
  if (tree != nullptr && tree->isValid() && tree->nodeCount() != 0) {
    work.emptyTree = false;
    std::string part;
    if (!writeTranscription(*tree, request.characterEncoding(), request.transcribeMask(), part,
                            work.writeFailed ? nullptr : &work.cause))
      work.writeFailed = true; // told once, with the reply
    else
      work.text += (work.text.empty() ? "" : " ") + part;
  }
  return !work.pending || work.round >= request.text().size() + 2;
}

bool aChannel::answerTranscription(aTranscription &work) {
  const std::string id = UnsignedImage(channelIdField);
  const char *emptyText = "aChannel :: getTranscription: Transcription computation failed on channel %(1): front end "
                          "returned an empty tts tree";
  if (work.failed) {
    // The reasons are posted.
  } else if (work.emptyTree) {
    post(aMessage(46112, errorSeverity, emptyText, TTS_HERE, id));
  } else if (work.writeFailed || work.text.empty()) {
    post(aMessage(46113, errorSeverity,
                  "aChannel :: getTranscription: Transcription computation failed on channel %(1): %(2)", TTS_HERE,
                  id, work.cause.empty() ? EmptyTranscriptionCause(work.request->characterEncoding()) : work.cause));
  }
  const bool succeeded = !work.failed && !work.emptyTree && !work.writeFailed && !work.text.empty();
  const aChannelGetTranscriptionPacket &request = *work.request;
  auto reply = std::make_unique<aChannelTranscriptionPacket>(channelIdField, 0, hostField.nextPacketId(),
                                                             succeeded ? work.text.c_str() : "",
                                                             request.characterEncoding(), request.getPacketId(),
                                                             succeeded ? 0 : 1);
  // Taken while the channel ran: answered, even if a PAUSE landed since.
  hostField.enqueueOutputPacket(reply.release());
  return succeeded;
}
