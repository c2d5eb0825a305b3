// The client's channel-level requests: get and set a named value, speaker
// parameters, the numeric DISCARDSPEECH's second half, and phonetic
// transcriptions.
#include <cfloat>
#include <cmath>
#include <memory>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/speaker_parameters_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "server/channel.h"
#include "server/server_commands.h"

namespace {

constexpr uint16_t valueSetNotification = 1;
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

// A real value that a module's real field can hold.
bool fitsRealField(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

} // namespace

bool writeTranscription(aTTSTree &tree, uint16_t characterEncoding, uint32_t transcribeMask, std::string &text) {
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
        if (!definition.hasWorldbetTranscription())
          anException(dataError, aMessage(28203, fatalErrorSeverity,
                                          "The symbol \"%(1)\" has no Worldbet transcription.", TTS_HERE,
                                          std::string(1, definition.symbol())))
              .raise();
        text += definition.worldbet();
        if (!isLast)
          text += phoneme->endsWord() ? ' ' : '/';
        break;
      case unicodeEncoding:
        // Looked up, but the 8-bit transcription text has no place for it.
        if (!definition.hasUnicodeTranscription())
          anException(dataError, aMessage(28202, fatalErrorSeverity,
                                          "The symbol \"%(1)\" has no Unicode transcription.", TTS_HERE,
                                          std::string(1, definition.symbol())))
              .raise();
        break;
      default:
        break;
      }
    }
    return !text.empty();
  } catch (...) {
    return false;
  }
}

bool aChannel::processGetValuePacket(const aChannelGetValuePacket &request) {
  const auto found = variablesField.find(request.symbolName());
  const bool known = found != variablesField.end();
  if (!known)
    post(aMessage(46304, errorSeverity, "aChannel :: processGetValuePacket failed.", TTS_HERE));
  if (!isRunning())
    return false;
  const bool queued = hostField.enqueueOutputPacket(new aChannelValuePacket(
      request.getChannelId(), request.getModuleId(), hostField.nextPacketId(), request.getPacketId(), known ? 0 : 1,
      request.symbolName().c_str(), known ? found->second.c_str() : ""));
  return known && queued;
}

bool aChannel::processSetValuePacket(const aChannelSetValuePacket &request) {
  const std::string &name = request.symbolName();
  const std::string &value = request.symbolValue();

  uint16_t moduleId = 0;
  uint16_t result = 0;
  bool done = false;
  const bool realValued = name == "Pitch" || name == "Speed" || name == "Volume";
  double real = 0.0;
  uint32_t unsignedNumber = 0;
  bool parsed = true;
  try {
    if (realValued)
      real = RealValue(value);
    else if (name == "AudioFormat")
      unsignedNumber = UnsignedValue(value);
  } catch (const anException &) {
    parsed = false;
  }
  uint16_t pitchLine = 0;
  const bool inRange =
      !realValued || (fitsRealField(real) && (name != "Pitch" || ScaledSixteenBitValue(static_cast<float>(real),
                                                                                        voiceLineUnitsPerHertz,
                                                                                        pitchLine)));
  // A value refused as no number or out of range changes nothing, the
  // variable included.
  if (parsed && inRange)
    variablesField[name] = value;
  if (!parsed) {
    // The client still gets its answer: refused.
    post(aMessage(46136, errorSeverity,
                  "aChannel :: processSetValuePacket failed on channel %(1).  Value %(2) for %(3) is not a number",
                  TTS_HERE, UnsignedImage(channelIdField), value, name));
    result = 1;
  } else if (!inRange) {
    // Not wrapped into a module's field: refused.
    post(aMessage(46135, errorSeverity,
                  "aChannel :: processSetValuePacket failed on channel %(1).  Value %(2) for %(3) is out of range",
                  TTS_HERE, UnsignedImage(channelIdField), value, name));
    result = 1;
  } else if (name == "Pitch" || name == "Speed") {
    sendFontEndControl(request.getChannelId(), moduleId,
                       name == "Pitch" ? ECC_SetReferenceFrequency : ECC_SetSpeechRate,
                       name == "Pitch" ? static_cast<float>(real) : clippedSpeechRate(static_cast<float>(real)));
    done = true;
  } else if (name == "Volume") {
    done = setVolume(static_cast<float>(real), moduleId);
    result = done ? 0 : 1;
  } else if (name == "AudioFormat") {
    done = setAudioFormat(unsignedNumber, moduleId);
    result = done ? 0 : 1;
  }

  if (!isRunning())
    return done;
  const bool queued =
      hostField.enqueueOutputPacket(new aChannelNotifyPacket(request.getChannelId(), moduleId, hostField.nextPacketId(),
                                                               request.getPacketId(), result, valueSetNotification, nullptr));
  return done && queued;
}

bool aChannel::processSpeakerParametersPacket(const aSpeakerParametersPacket &request) {
  return setStartingVoice(request.speakerParameters());
}

bool aChannel::processCommandPacket(const aChannelCommandPacket &request) {
  if (request.commandId() != discardSpeechCommand)
    return false;
  restart();
  resume();
  return true;
}

bool aChannel::processGetTranscriptionPacket(const aChannelGetTranscriptionPacket &request) {
  std::unique_ptr<aChannelTranscriptionPacket> reply(getTranscription(request));
  if (!reply) // the reasons are posted; the client gets its failure
    reply = std::make_unique<aChannelTranscriptionPacket>(channelIdField, 0, hostField.nextPacketId(), "",
                                                          request.characterEncoding(), request.getPacketId(), 1);
  const bool succeeded = reply->resultCode() == 0;
  if (isRunning())
    hostField.enqueueOutputPacket(reply.release());
  return succeeded;
}

aChannelTranscriptionPacket *aChannel::getTranscription(const aChannelGetTranscriptionPacket &request) {
  uint16_t frontEndIndex = 0;
  const std::string id = UnsignedImage(channelIdField);
  if (sequenceField.size() == 0 || !sequenceField.findModuleIndex(frontEndRole, frontEndIndex)) {
    post(aMessage(46137, errorSeverity, "aChannel :: getTranscription failed on channel %(1).  No %(2) module defined",
                  TTS_HERE, id, frontEndRole));
    return nullptr;
  }
  // The front end gives one sentence at a time and keeps the rest of the
  // text: it is asked for the rest as the speech's step does, so that the
  // transcription is the whole text's and the front end holds nothing of
  // it afterwards (the next text or request would get it). Each round takes
  // at least one character.
  std::string transcription;
  bool pending = true, emptyTree = true, writeFailed = false;
  const size_t rounds = request.text().size() + 2;
  for (size_t round = 0; pending && round < rounds; ++round) {
    auto text = round == 0 ? std::make_unique<aChannelTextPacket>(
                                 request.getChannelId(), request.getModuleId(), request.getPacketId(), 0,
                                 request.text().data(), static_cast<uint32_t>(request.text().size()),
                                 byteTextEncoding, messageList())
                           : std::make_unique<aChannelTextPacket>(request.getChannelId(), request.getModuleId(),
                                                                  request.getPacketId(), flushTextPosition, "", 0,
                                                                  byteTextEncoding, messageList());
    // Modules up to the front end each get the text packet; a new packet
    // from one before the front end is not used.
    aPacket *answer = nullptr;
    for (uint16_t index = 0; index <= frontEndIndex; ++index) {
      aModule &module = *sequenceField.moduleAt(index);
      answer = module.moduleEntry(module.dataBlock(), text.get());
      if (answer == nullptr)
        post(aMessage(46110, errorSeverity, "aChannel :: getTranscription failed on channel %(1): ", TTS_HERE, id));
      if (index < frontEndIndex && answer != text.get())
        delete answer;
    }
    std::unique_ptr<aPacket> result(answer != text.get() ? answer : nullptr);
    if (answer == nullptr || answer->getType() != treePacketType) {
      if (round != 0)
        break;
      post(aMessage(46111, errorSeverity,
                    "aChannel :: getTranscription: Transcription computation failed on channel %(1): front end "
                    "produced invalid packet",
                    TTS_HERE, id));
      return nullptr;
    }
    auto &treePacket = static_cast<aChannelSpeechTreePacket &>(*result);
    pending = treePacket.textPending();
    aTTSTree *tree = treePacket.tree();
    if (tree == nullptr || !tree->isValid() || tree->nodeCount() == 0)
      continue;
    emptyTree = false;
    std::string part;
    if (!writeTranscription(*tree, request.characterEncoding(), request.transcribeMask(), part)) {
      writeFailed = true; // told once below
      continue;
    }
    transcription += (transcription.empty() ? "" : " ") + part;
  }
  if (pending)
    clearFrontEndText();
  const char *emptyText = "aChannel :: getTranscription: Transcription computation failed on channel %(1): front end "
                          "returned an empty tts tree";
  if (emptyTree)
    post(aMessage(46112, errorSeverity, emptyText, TTS_HERE, id));
  else if (writeFailed || transcription.empty())
    post(aMessage(46113, errorSeverity, emptyText, TTS_HERE, id));
  const uint16_t resultCode = !emptyTree && !writeFailed && !transcription.empty() ? 0 : 1;
  if (resultCode != 0)
    transcription.clear();
  return new aChannelTranscriptionPacket(channelIdField, 0, hostField.nextPacketId(), transcription.c_str(),
                                         request.characterEncoding(), request.getPacketId(), resultCode);
}
