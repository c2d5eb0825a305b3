// A channel's step: the choice of action, the hand-over from module to
// module, the end of the sequence, speech-boundary marking and the
// notifications that tell the client how its requests progress.
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "channel_transcription.h"
#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/package_layout.h"
#include "chanpack/speaker_parameters_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "common/tree/sentence_length.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/value_image.h"
#include "server/channel.h"
#include "server/internal_module_registry.h"
#include "server/message_stream.h"
#include "server/module.h"
#include "server/race_windows.h"
#include "server/step_gate.h"

namespace {

// Requests a channel answers itself.
bool isChannelRequest(const aPacket *packet) {
  switch (packet->getType()) {
  case 2:  // get value
  case 4:  // get transcription
  case 9:  // command string (taken and dropped)
  case 10: // command
  case 11: // set value
  case 12: // speaker parameters
    return true;
  default:
    return false;
  }
}

// Commands a paused channel still takes (the numeric DISCARDSPEECH's second
// half resumes it); every other request waits for the RESUME.
bool takenWhilePaused(const aPacket *packet) { return packet->getType() == 9 || packet->getType() == 10; }

constexpr uint16_t textPacketType = 3;
constexpr uint16_t getTranscriptionPacketType = 4;
constexpr uint16_t wavePacketType = 7;
constexpr uint16_t treePacketType = 16;
constexpr uint16_t newRequestNotification = 3;

} // namespace

void aChannel::runSteps() {
  if (!inLineField)
    WidenRaceWindow(aRaceWindow::wake);
  for (;;) {
    // A client that does not read its output holds the channel back before
    // its next step, outside the lock, so that close still gets in.
    if (!inLineField)
      hostField.waitForOutputRoom([this] { return !isOpen() || hostField.exitRequested(); });
    int action = noChannelAction;
    {
      // Past the processor count, threaded channels take turns step by step.
      std::optional<aStepGatePass> pass;
      if (!inLineField)
        pass.emplace(hostField.stepGate());
      // The lock is held for one step at a time, so that the server loop can
      // pause, resume or close the channel in between.
      aLockGuard guard(lockField);
      if (!isOpen())
        return;
      try {
        action = processStep();
      } catch (const std::bad_alloc &) {
        // What escapes a step for want of memory (a message about a failure,
        // an end of speech) may be what the client waits for.
        hostField.outOfMemory();
        action = noChannelAction;
      } catch (...) {
        std::ostream *stream = hostField.messageStream();
        WriteMessageStreamLine(stream != nullptr ? *stream : std::cerr, "Exception!!!");
        action = noChannelAction;
      }
    }
    if (action == noChannelAction) {
      // After the end of input the loop waits for the channels to finish.
      if (!inLineField && hostField.inputEnded())
        hostField.wakeLoop();
      return;
    }
  }
}

int aChannel::processStep() {
  bool flag = false;
  return processStep(flag);
}

int aChannel::processStep(bool &flag) {
  aLockGuard guard(lockField);
  int action = noChannelAction;
  {
    aChannelStepScope scope(*this);
    shipHeldOutput();
    action = determineNextAction();
    switch (action) {
    case runModuleAction:
      flag = processNextModule();
      break;
    case flushFrontEndAction:
      pushEmptyTextPacket();
      flag = processNextModule();
      break;
    case channelRequestAction:
      flag = processChannelPacket();
      break;
    default:
      flag = true;
    }
    flushOwnMessages();
  }
  return action;
}

int aChannel::determineNextAction() {
  try {
    aLockGuard guard(queueField);
    // A discard on its way ends what the channel is doing; it does it. An
    // EXIT or a CLOSE on its way leaves what is queued to it, and once the
    // engine ends (a client gone, too) no channel takes a further step.
    if (stopRequested())
      return noChannelAction;
    // What a PAUSE held of the last step (the end of its speech, often) is
    // work once the channel runs again, so that the end of input does not
    // find the channel idle before it ships it.
    const bool running = runsOn();
    if (heldOutputField && running)
      return shipHeldAction;
    // A transcription in progress goes on before anything else, once the
    // channel runs.
    if (transcriptionField != nullptr)
      return running ? channelRequestAction : noChannelAction;
    const aPacket *front = queueField.frontPacket();
    if (running) {
      if (sequenceField.size() == 0) {
        post(aMessage(46303, fatalErrorSeverity,
                      "aChannel :: determineNextAction caught an unexpected exception. ", TTS_HERE));
        return noChannelAction;
      }
      const aModule *next = sequenceField.moduleAt(moduleIndexField);
      if (next != nullptr && next->moduleId() != 0)
        return runModuleAction;
    }
    if (requestTurn(front) == answeredNow)
      return channelRequestAction;
    if (front == nullptr)
      return running && textPendingField ? flushFrontEndAction : noChannelAction;
    // Texts queued together may run on as one speech, but a mail is whole:
    // the one before is spoken to its own end before the next is taken.
    if (running && textPendingField && front->getType() == textPacketType && readsMail())
      return flushFrontEndAction;
    return running ? runModuleAction : noChannelAction;
  } catch (const std::bad_alloc &) {
    // The channel would stand still with what the client waits for.
    hostField.outOfMemory();
    return noChannelAction;
  } catch (...) {
    post(aMessage(46303, fatalErrorSeverity, "aChannel :: determineNextAction caught an unexpected exception. ",
                  TTS_HERE));
    return noChannelAction;
  }
}

bool aChannel::processNextModule() {
  int outcome = packetFinishedOutcome;
  if (aModule *module = sequenceField.moduleAt(moduleIndexField)) {
    try {
      outcome = executeModule(*module);
    } catch (const anException &failure) {
      post(failure.message());
      outcome = moduleFailedOutcome;
    } catch (...) {
      post(aMessage(46301, fatalErrorSeverity, "aChannel :: processNextModule caught an unexpected exception.",
                    TTS_HERE));
      outcome = moduleFailedOutcome;
    }
  }
  switch (outcome) {
  case packetProducedOutcome:
    advanceModule();
    return true;
  case packetFinishedOutcome:
    moduleIndexField = 0;
    deleteCurrentPacket();
    if (!textPendingField && !discardPending())
      enqueueWaveSyntPacket(false);
    return true;
  default:
    post(aMessage(46302, fatalErrorSeverity, "aChannel :: processNextModule failed on cahnnel %(1).", TTS_HERE,
                  UnsignedImage(channelIdField)));
    // A discard on its way ends the speech and clears the channel itself.
    if (discardPending())
      return false;
    // Only a speech begun gets an end: none for a finished text.
    if (speechOpenField)
      enqueueWaveSyntPacket(true);
    restart();
    return false;
  }
}

int aChannel::executeModule(aModule &module) {
  if (currentPacketField == nullptr && module.moduleId() == 0) {
    aPacket *taken = nullptr;
    {
      aLockGuard guard(queueField);
      // A request that slipped to the front meanwhile is left for its own step.
      const aPacket *front = queueField.frontPacket();
      if (front != nullptr && !isChannelRequest(front))
        queueField.popFront(taken);
    }
    if (taken != nullptr)
      setCurrentPacket(taken, true);
  }
  if (currentPacketField == nullptr) {
    if (isRunning())
      post(aMessage(46109, warningSeverity, "aChannel :: executeModule: Unexpected flow on channel %(1) (module  %(2))",
                    TTS_HERE, UnsignedImage(channelIdField), ValueImage(module.name())));
    return moduleFailedOutcome;
  }

  aPacket *given = currentPacketField;
  if (given->getType() == treePacketType)
    keepWithinSentenceBound(module, static_cast<aChannelSpeechTreePacket &>(*given).tree());
  given->setModuleId(module.moduleId());
  aPacket *result = module.moduleEntry(module.dataBlock(), given);
  if (result == nullptr)
    return moduleFailedOutcome; // the packet in progress is dropped by the caller
  if (result != given && result->getPacketId() == given->getPacketId())
    result->setPacketId(hostField.nextPacketId());
  setCurrentPacket(result, false);
  // From here the old packet is no longer the one in progress.
  std::unique_ptr<aPacket> consumed(result != given ? given : nullptr);

  int outcome = packetProducedOutcome;
  if (result->getType() == wavePacketType) {
    markSpeechBoundary(static_cast<aWaveSyntPacket &>(*result));
  } else if (result->getType() == treePacketType) {
    auto &treePacket = static_cast<aChannelSpeechTreePacket &>(*result);
    bool notify = false;
    if (given->getType() == textPacketType) {
      textPendingField = treePacket.textPending();
      notify = true;
    }
    const aTTSTree *tree = treePacket.tree();
    if (tree == nullptr || !tree->isValid()) {
      outcome = moduleFailedOutcome;
    } else if (tree->nodeCount() != 0) {
      outcome = packetProducedOutcome;
    } else if (textPendingField) {
      outcome = packetFinishedOutcome;
      notify = false;
    } else if (ownListField->highestSeverity() >= errorSeverity) {
      outcome = moduleFailedOutcome;
    } else {
      outcome = packetFinishedOutcome;
      notify = true;
    }
    if (notify && isRunning()) {
      uint8_t words[aChannelNotifyPacket::treeMadeDataLength];
      const uint32_t first = treePacket.firstWord();
      const uint32_t second = treePacket.secondWord();
      std::memcpy(words, &first, 4);
      std::memcpy(words + 4, &second, 4);
      sendNotification(channelIdField, moduleIndexField, aChannelNotifyPacket::treeMadeNotification, words);
    }
  }
  return outcome;
}

void aChannel::keepWithinSentenceBound(const aModule &module, aTTSTree *tree) {
  // Only the durations modules keep a sentence's times within the bound; a
  // chain without one, or a tree with times of its own, is held to it
  // before the first module that takes its times as given.
  const auto *internal = dynamic_cast<const anInternalModule *>(&module);
  if (tree == nullptr || !tree->isValid() || internal == nullptr || makesSentenceTimes(internal->internalModuleName()))
    return;
  if (KeepWithinSentenceBound(*tree))
    post(aMessage(46311, warningSeverity,
                  "aChannel :: the sentence \"%(1)\" would last longer than %(2) seconds on channel %(3), before its "
                  "module %(4); what follows is not spoken.",
                  TTS_HERE, SentenceExcerpt(*tree), UnsignedImage(maximumSentenceMilliseconds / 1000),
                  UnsignedImage(channelIdField), ValueImage(module.name())));
}

void aChannel::advanceModule() {
  moduleIndexField = static_cast<uint16_t>((moduleIndexField + 1u) % sequenceField.size());
  if (moduleIndexField != 0)
    return;
  // Past the last module: the client gets it, unless the channel is paused.
  aPacket *finished = currentPacketField;
  currentPacketField = nullptr;
  if (finished == nullptr)
    return;
  if (auto *modulePacket = dynamic_cast<aModulePacket *>(finished))
    modulePacket->setStepControl(nullptr); // the channel is no longer its step
  if (discardPending()) {
    // The discard on its way ends this speech: nothing of it follows.
    delete finished;
    return;
  }
  // A chain without a synthesis module (for transcriptions) hands its
  // trees to the client, and a text's last tree ends its speech, with no
  // samples; a chain of the e-mail preprocessor alone ends it with the text
  // it rendered.
  const bool endsText =
      (finished->getType() == treePacketType && !textPendingField) || finished->getType() == textPacketType;
  if (runsOn()) {
    shipOutput(finished);
    if (endsText)
      sendEmptyWave(true, referenceIdField);
    return;
  }
  // A PAUSE read during the step (or on its way to the loop) keeps what the step
  // made, its end too, for the RESUME: the speech is the same as without
  // the pause. A stopped step's end was sent by the discard that stopped
  // it; an EXIT names the text instead.
  if (stopRequested()) {
    delete finished;
    return;
  }
  heldOutputField.reset(finished);
  heldEndField = endsText;
}

void aChannel::shipHeldOutput() {
  if (!heldOutputField || !runsOn() || stopRequested())
    return;
  shipOutput(heldOutputField.release());
  if (heldEndField)
    sendEmptyWave(true, referenceIdField);
}

aChannel::aRequestTurn aChannel::requestTurn(const aPacket *front) {
  // The requests a channel answers itself take their turn as they reach
  // the front of its queue: between two sentences of a text in progress. A
  // transcription works on modules of its own, so it neither waits for nor
  // touches the text the front end holds. A paused channel sends no reply:
  // its requests wait, in order, for the RESUME.
  if (front == nullptr || !isChannelRequest(front))
    return notARequest;
  if (!runsOn() && !takenWhilePaused(front))
    return waitsForResume;
  return answeredNow;
}

bool aChannel::processChannelPacket() {
  if (transcriptionField != nullptr)
    return continueTranscription();
  aPacket *taken = nullptr;
  aRequestTurn turn = notARequest;
  {
    aLockGuard guard(queueField);
    turn = requestTurn(queueField.frontPacket());
    if (turn != answeredNow)
      return false;
    requestOrdinalField = queueField.frontOrdinal();
    queueField.popFront(taken);
  }
  std::unique_ptr<aPacket> request(taken);
  if (request->getType() == getTranscriptionPacketType)
    return beginTranscription(std::unique_ptr<aChannelGetTranscriptionPacket>(
        static_cast<aChannelGetTranscriptionPacket *>(request.release())));
  try {
    switch (request->getType()) {
    case 2:
      return processGetValuePacket(static_cast<const aChannelGetValuePacket &>(*request));
    case 10:
      return processCommandPacket(static_cast<const aChannelCommandPacket &>(*request));
    case 11:
      return processSetValuePacket(static_cast<const aChannelSetValuePacket &>(*request));
    case 12:
      return processSpeakerParametersPacket(static_cast<const aSpeakerParametersPacket &>(*request));
    default:
      return false;
    }
  } catch (const std::bad_alloc &) {
    // The reply the request owes the client is lost.
    hostField.outOfMemory();
  } catch (const anException &failure) {
    post(aMessage(46305, fatalErrorSeverity,
                  "aChannel :: processNextModule failed on channel %(1) for %(2) due to following reason:", TTS_HERE,
                  UnsignedImage(channelIdField), request->describeHeader()));
    post(failure.message());
  } catch (...) {
    post(aMessage(46306, fatalErrorSeverity,
                  "An unexpected exception was caught by the aChannel :: processNextModule  operation on channel "
                  "%(1) for %(2)",
                  TTS_HERE, UnsignedImage(channelIdField), request->describeHeader()));
  }
  return false;
}

void aChannel::setCurrentPacket(aPacket *packet, bool isNew) {
  if (packet == currentPacketField)
    return;
  currentPacketField = packet;
  // A packet taken from the queue begins a speech, or goes on with the one
  // whose text the front end holds.
  if (isNew) {
    speechOpenField = true;
    if (const auto *text = dynamic_cast<const aChannelTextPacket *>(packet); text && packet->getType() == textPacketType)
      noteTextRate(text->text());
  }
  auto *modulePacket = dynamic_cast<aModulePacket *>(packet);
  if (modulePacket == nullptr)
    return;
  modulePacket->setMessageList(messageList());
  modulePacket->setStepControl(this);
  if (!isNew) {
    modulePacket->setReferenceId(referenceIdField);
  } else if (packet->getPacketId() != referenceIdField) {
    referenceIdField = packet->getPacketId();
    if (isRunning())
      sendNotification(channelIdField, 0, newRequestNotification, nullptr);
  }
}

void aChannel::pushEmptyTextPacket() {
  try {
    deleteCurrentPacket();
    setCurrentPacket(new aChannelTextPacket(channelIdField, 0, hostField.nextPacketId(), flushTextPosition, "", 0,
                                            byteTextEncoding, messageList()),
                     false);
  } catch (...) {
    post(aMessage(46129, fatalErrorSeverity,
                  "An unexpected exception was caught by the aChannel :: pushEmptyTextPacket operation on channel "
                  "%(1) ",
                  TTS_HERE, UnsignedImage(channelIdField)));
  }
}

bool aChannel::enqueueWaveSyntPacket(bool endMarker) {
  sendEmptyWave(endMarker, referenceIdField);
  return true;
}

void aChannel::sendEmptyWave(bool endMarker, uint16_t referenceId) {
  try {
    auto wave =
        std::make_unique<aWaveSyntPacket>(channelIdField, 0, hostField.nextPacketId(), messageList(), 0);
    wave->setReferenceId(referenceId);
    if (endMarker) {
      wave->setSpeechBoundary(endOfSpeechBoundary);
    } else {
      wave->setOutputEncoding(getOutputEncoding());
      markSpeechBoundary(*wave);
    }
    // Sent even while the channel is paused.
    shipOutput(wave.release());
  } catch (const std::bad_alloc &) {
    // The client would wait for this end of speech.
    hostField.outOfMemory();
  } catch (...) {
    post(aMessage(46130, fatalErrorSeverity, "aChannel :: enqueueWaveSyntPacket caught an unexpected exception.",
                  TTS_HERE));
  }
}

void aChannel::shipOutput(aPacket *packet) {
  if (packet->getType() == wavePacketType &&
      (static_cast<aWaveSyntPacket *>(packet)->speechBoundary() & endOfSpeechBoundary) != 0) {
    speechOpenField = false;
    queuedAtSpeechEndField = queueField.lastOrdinal();
  }
  hostField.enqueueOutputPacket(packet);
}

std::optional<uint16_t> aChannel::discardQueuedPackets() {
  // Speech only: the requests that want a reply keep their place.
  std::optional<uint16_t> lastSpeech;
  queueField.discardPicked([&lastSpeech](const aPacket &packet) {
    if (isChannelRequest(&packet))
      return false;
    lastSpeech = packet.getPacketId();
    return true;
  });
  return lastSpeech;
}

void aChannel::nameUnanswered(aRequestRun &owed, uint16_t requestId) {
  if (owed.add(requestId))
    post(aMessage(46144, warningSeverity,
                  "aChannel :: channel %(1) ends paused; its request %(2), waiting for a RESUME, is not answered",
                  TTS_HERE, UnsignedImage(channelIdField), UnsignedImage(requestId)));
}

void aChannel::countUnanswered(const aRequestRun &owed) {
  if (owed.rest() == 1)
    post(aMessage(46713, warningSeverity,
                  "aChannel :: channel %(1) ends paused; 1 more request waiting for a RESUME, id %(2), is not answered",
                  TTS_HERE, UnsignedImage(channelIdField), UnsignedImage(owed.firstOfRest())));
  else if (owed.rest() != 0)
    post(aMessage(46713, warningSeverity,
                  "aChannel :: channel %(1) ends paused; %(2) more requests waiting for a RESUME, ids %(3) to %(4), "
                  "are not answered",
                  TTS_HERE, UnsignedImage(channelIdField), std::to_string(owed.rest()),
                  UnsignedImage(owed.firstOfRest()), UnsignedImage(owed.lastOfRest())));
}

size_t aChannel::answerQueuedRequests(std::chrono::steady_clock::time_point deadline) {
  // After the step in progress, which the exit already asked to stop.
  aLockGuard guard(lockField);
  aChannelStepScope scope(*this);
  size_t dropped = 0;
  aRequestRun owed;
  for (;;) {
    // The replies keep to the output's bound: a client that takes none is
    // given up as after the end of input, and what is left is dropped.
    hostField.waitForOutputRoom([this] { return !hostField.repliesReachClient(); });
    const bool reaches = hostField.repliesReachClient();
    if (transcriptionField != nullptr) {
      // On this thread; the text in progress stays where the exit cut it.
      if (reaches && isRunning()) {
        finishTranscriptionAtEnd(deadline);
        continue;
      }
      if (reaches)
        nameUnanswered(owed, transcriptionField->request->getPacketId());
      else
        ++dropped;
      dropTranscription();
      continue;
    }
    std::unique_ptr<aChannelGetTranscriptionPacket> taken;
    {
      aLockGuard queueGuard(queueField);
      const aPacket *front = queueField.frontPacket();
      if (front == nullptr)
        break;
      const aRequestTurn turn = requestTurn(front);
      if (turn != answeredNow || !reaches) {
        aPacket *packet = nullptr;
        queueField.popFront(packet);
        // A reply owed by a paused channel is named; texts are counted.
        if (turn == waitsForResume && reaches && packet->getType() != speakerParametersPacketType)
          nameUnanswered(owed, packet->getPacketId());
        else
          ++dropped;
        delete packet;
        continue;
      }
      if (front->getType() == getTranscriptionPacketType) {
        // Worked on above, within the deadline only.
        aPacket *packet = nullptr;
        queueField.popFront(packet);
        taken.reset(static_cast<aChannelGetTranscriptionPacket *>(packet));
      }
    }
    // Outside the queue's lock: a refused one is answered at once.
    if (taken) {
      admitTranscription(std::move(taken));
      continue;
    }
    processChannelPacket();
  }
  countUnanswered(owed);
  flushOwnMessages();
  return dropped;
}

void aChannel::markSpeechBoundary(aWaveSyntPacket &packet) {
  uint16_t boundary = carriesAudioBoundary;
  if (startOfSpeechField)
    boundary |= startOfSpeechBoundary;
  if (!textPendingField)
    boundary |= endOfSpeechBoundary;
  packet.setSpeechBoundary(boundary);
  // The next audio begins an utterance once this one ends it.
  startOfSpeechField = !textPendingField;
}

bool aChannel::stopRequested() const { return stopping() || discardPending() || hostField.exitRequested(); }

bool aChannel::takesAudio() {
  // Only the last module's audio is the client's, and a paused channel's
  // would be dropped.
  return sequenceField.size() != 0 && moduleIndexField + 1u == sequenceField.size() &&
         runsOn() && !stopRequested();
}

bool aChannel::handOnAudio(std::unique_ptr<aWaveSyntPacket> &wave) {
  if (!wave || !takesAudio())
    return false;
  // A client far behind in reading holds the step back, as it holds back
  // the next step.
  hostField.waitForOutputRoom([this] { return stopRequested() || pausesPendingField.load() != 0; });
  if (!takesAudio())
    return false; // a PAUSE or a stop read meanwhile
  wave->setPacketId(hostField.nextPacketId());
  wave->setReferenceId(referenceIdField);
  wave->setStepControl(nullptr);
  // A stretch in the middle of the utterance: it starts the speech only
  // when it comes first, and the step's own packet ends it.
  wave->setSpeechBoundary(startOfSpeechField ? carriesAudioBoundary | startOfSpeechBoundary : carriesAudioBoundary);
  startOfSpeechField = false;
  hostField.enqueueOutputPacket(wave.release());
  WidenRaceWindow(aRaceWindow::audio);
  return true;
}

void aChannel::sendNotification(uint16_t channelId, uint16_t moduleId, uint16_t notificationId, const void *data) {
  hostField.enqueueOutputPacket(new aChannelNotifyPacket(channelId, moduleId, hostField.nextPacketId(),
                                                           referenceIdField, 0, notificationId, data));
}
