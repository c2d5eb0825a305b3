// A channel's life: open, close, pause, resume, DISCARDSPEECH, queued work,
// ADDMODULE, SIPHON and the GETINFO text.
#include "server/channel.h"

#include <chrono>
#include <new>

#include "channel_transcription.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/language_codes.h"
#include "chanpack/package_layout.h"
#include "chanpack/packet.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "cppbase/value_image.h"
#include "oslayer/os_thread.h"
#include "server/module_chain.h"
#include "server/queue_bounds.h"
#include "server/race_windows.h"

namespace {
const std::string blanks = " \t";
constexpr uint32_t samplingRateMask = 0xFFFFF;
constexpr float kilohertzPerHertz = 0.001f;
const std::string frontEndRole = "frontend";

// Takes one announcement back; true when it was the last.
bool WithdrawOne(std::atomic<uint32_t> &count) {
  uint32_t pending = count.load();
  while (pending != 0 && !count.compare_exchange_weak(pending, pending - 1)) {
  }
  return pending == 1;
}
} // namespace

aChannelStepScope::aChannelStepScope(aChannel &channel)
    : channelField(channel), previousField(channel.stepThreadField.exchange(CurrentThreadId())) {}

aChannelStepScope::~aChannelStepScope() { channelField.stepThreadField.store(previousField); }

aChannel::aChannel(aChannelHost &host)
    : heldOutputField(host.clientAccount()), ownListField(std::make_unique<aMessageList>(true, 80, 3)),
      currentListField(ownListField.get()), sequenceField(&currentListField), hostField(host) {
  queueField.setAccount(host.clientAccount());
  runEventField.set();
}

aChannel::~aChannel() {
  // Nothing may leave a destructor: memory run out here would end the
  // engine by SIGABRT.
  try {
    close();
    deleteCurrentPacket();
    // Whatever an open that failed left in the channel's own list.
    flushOwnMessages();
  } catch (const std::bad_alloc &) {
    hostField.outOfMemory();
  } catch (...) {
  }
}

bool aChannel::onStepThread() const { return stepThreadField.load() == CurrentThreadId(); }

aMessageList *aChannel::messageList() {
  return onStepThread() ? ownListField.get() : &hostField.messageList();
}

void aChannel::post(const aMessage &message) {
  if (onStepThread())
    ownListField->addMessage(message);
  else
    hostField.report(message);
}

void aChannel::handOverMessages() {
  ownListField->forEachMessage(false, [this](const aMessage &message, const std::string &) {
    hostField.report(message);
    return true;
  });
  ownListField->clear();
}

void aChannel::flushOwnMessages() {
  if (ownListField->messageCount() != 0)
    hostField.flushMessages(hostField.messageStream(), *ownListField);
  else
    ownListField->clear(); // the highest severity starts again with each step
}

void aChannel::deleteCurrentPacket() {
  delete currentPacketField;
  currentPacketField = nullptr;
}

int64_t aChannel::threadId() {
  std::lock_guard<std::mutex> guard(threadObjectMutexField);
  return threadObjectField ? threadObjectField->threadId() : 0;
}

bool aChannel::open(aChannelOpenPacket &request) {
  bool opened = false;
  {
    aLockGuard guard(lockField);
    aChannelStepScope scope(*this);
    try {
      opened = openSteps(request);
    } catch (const anException &failure) {
      post(failure.message());
    } catch (...) {
      // No memory or no thread: the client still gets its answer.
      post(aMessage(46201, errorSeverity, "aChannelSequence :: openChannel failed", TTS_HERE));
    }
    if (!opened)
      sequenceField.clear();
    // An open runs on the server loop: its reasons belong in the server's
    // list. Handed over under the lock, before the channel's thread can step.
    handOverMessages();
  }
  return opened;
}

bool aChannel::openSteps(aChannelOpenPacket &request) {
  releaseVariableBytes();
  variablesField["QVOX_LANGUAGE_SUBDIR"] = languageCodeText(languageCodeIndex(request.languageCode()));
  variablesField["QVOX_GENDER_SUFFIX"] = genderLetterText(genderIndex(request.startingVoice().genderCode));
  variablesField["QVOX_EMAIL_SUFFIX"] = emailSuffixText(request.emailSupport() == 1);
  const float kilohertz = static_cast<float>(request.audioFormat() & samplingRateMask) * kilohertzPerHertz;
  variablesField["QVOX_FREQUENCY_SUFFIX"] = ZeroFilledImage(static_cast<uint32_t>(kilohertz), 2);

  const std::string fileName = request.fileName().text() != nullptr ? request.fileName().text() : "";
  // An EXIT that comes while the modules are set up ends the open early.
  sequenceField.setStopRequest([this] { return hostField.exitRequested(); });
  // The voice is picked by the whole kilohertz: a rate its samples do not
  // have would mislabel every wave packet. Looked at before any module is
  // set up, and again on the module's own word once it is.
  // A file of no module line is refused then too; a chain that cannot
  // turn a text into speech is told of once it is set up.
  std::optional<aMessage> chainFault;
  sequenceField.setPlanCheck([&](const aModulePlan &plan) {
    if (!voiceHoldsRate(plan, request.audioFormat(), fileName))
      return false;
    if (const std::optional<aMessage> refusal = ModuleChainRefusal(plan, FileNameImage(fileName))) {
      post(*refusal);
      return false;
    }
    chainFault = ModuleChainFault(plan, "aChannel :: open: ", FileNameImage(fileName));
    return true;
  });
  const bool loaded =
      sequenceField.loadChannelInitializationFile(fileName.c_str(), variablesField, hostField.productionFlag());
  sequenceField.setPlanCheck(nullptr);
  if (!loaded)
    return false;
  const aModule *synthesis = synthesisModule();
  const uint32_t made = synthesis != nullptr && synthesis->dataBlock() != nullptr
                            ? synthesis->dataBlock()->madeSamplingRate()
                            : 0;
  if (made != 0 && (request.audioFormat() & samplingRateMask) != made) {
    refuseRate(fileName, request.audioFormat(), synthesis->name(), UnsignedImage(made));
    return false;
  }
  // Told once the modules are set up and the rate is theirs, whatever the
  // channel's settings then find.
  if (chainFault)
    post(*chainFault);
  uint16_t moduleId = 0;
  if (!setAudioFormat(request.audioFormat(), moduleId))
    return false;
  if (!setStartingVoice(request.startingVoice()))
    return false;
  if (!setBookMarkRules(request.bookmarkRules() | getBookmarkMask()))
    return false;

  std::unique_ptr<aSimpleMessageThread> threadObject;
  inLineField = request.threadingModel() != ownThreadModel;
  if (inLineField)
    threadObject = std::make_unique<anInLineChannelObject>(*this);
  else
    threadObject = std::make_unique<aThreadedChannelObject>(*this);
  if (!threadObject->start(true)) {
    post(aMessage(46138, errorSeverity, "aChannel :: open failed for %(1).  The channel's thread could not be started",
                  TTS_HERE, FileNameImage(fileName)));
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(threadObjectMutexField);
    threadObjectField = std::move(threadObject);
  }

  channelIdField = 0;
  moduleIndexField = 0;
  referenceIdField = 0;
  nameField = fileName;
  openField = true;
  runEventField.set();
  stopStepField.store(false);
  pausesPendingField.store(0);
  startOfSpeechField = true;
  return true;
}

void aChannel::requestStop() {
  stopStepField.store(true);
  hostField.wakeOutputWaiters();
}

void aChannel::announce(std::atomic<uint32_t> &pending) {
  pending.fetch_add(1);
  // A step waiting for room in the output looks at it at once.
  hostField.wakeOutputWaiters();
}

void aChannel::settle(std::atomic<uint32_t> &pending) {
  // The work queued meanwhile is looked at again.
  if (WithdrawOne(pending) && isRunning())
    wake();
}

void aChannel::announceClose() { announce(closesPendingField); }

void aChannel::settleClose() { settle(closesPendingField); }

bool aChannel::close(bool byClient) {
  if (!openField.load())
    return true;
  // A long step in progress ends early rather than holding the close up.
  requestStop();
  // Requests read before the CLOSE that want only a reply still get it, in
  // the order sent, as at EXIT; the texts queued are not spoken. A paused
  // channel sends no reply: it names them.
  if (hostField.repliesReachClient())
    answerQueuedRequests(std::chrono::steady_clock::now() + timeForRepliesAtEnd);
  {
    // From here on the thread object runs no more steps; a paused channel is
    // not waited for.
    aLockGuard guard(lockField);
    openField = false;
  }
  // A thread waiting for room in the output queue gives up.
  hostField.wakeOutputWaiters();
  std::unique_ptr<aSimpleMessageThread> threadObject;
  {
    std::lock_guard<std::mutex> guard(threadObjectMutexField);
    threadObject = std::move(threadObjectField);
  }
  // Without the channel's lock: a step in progress finishes first.
  threadObject.reset();

  aLockGuard guard(lockField);
  aChannelStepScope scope(*this);
  if (byClient && inTheMiddleOfText())
    post(aMessage(46712, warningSeverity,
                  "aServer :: channel %(1) closes in the middle of text %(2); the rest of its speech is discarded",
                  TTS_HERE, UnsignedImage(channelIdField), UnsignedImage(referenceIdField.load())));
  startOfSpeechField = true;
  deleteCurrentPacket();
  heldOutputField.reset();
  dropTranscription();
  transcriptionModulesField.reset();
  sequenceField.clear();
  releaseVariableBytes();
  flushOwnMessages();
  return true;
}

bool aChannel::pause() {
  if (!openField.load()) {
    post(aMessage(46104, errorSeverity, "aChannel :: pause called for closed channel %(1). ", TTS_HERE,
                  UnsignedImage(channelIdField)));
    return false;
  }
  runEventField.reset();
  return true;
}

void aChannel::announcePause() { announce(pausesPendingField); }

void aChannel::settlePause() { settle(pausesPendingField); }

bool aChannel::resume() {
  if (!openField.load()) {
    post(aMessage(46105, errorSeverity, "aChannel :: resume called for closed channel %(1). ", TTS_HERE,
                  UnsignedImage(channelIdField)));
    return false;
  }
  runEventField.set();
  // A threaded channel stopped at its last step; what was queued meanwhile
  // needs a new work message to be looked at.
  wake();
  return true;
}

void aChannel::wake() {
  std::lock_guard<std::mutex> guard(threadObjectMutexField);
  if (threadObjectField && !inLineField)
    threadObjectField->postMessage(aThreadMessage{channelWorkMessage, 0});
}

void aChannel::announceDiscard() { announce(discardsPendingField); }

void aChannel::settleDiscard() { settle(discardsPendingField); }

bool aChannel::reset() {
  // The step in progress ends early; the discard waits for it, so that
  // nothing of the speech it ends can follow its marker.
  announceDiscard();
  bool sent = false;
  try {
    aLockGuard guard(lockField);
    if (!pause()) {
      settleDiscard();
      return false; // closed: nothing to end
    }
    // A discard ends speech: the requests queued and a transcription in
    // progress are answered in order once the channel runs.
    const std::optional<uint16_t> lastQueued = discardQueuedPackets();
    const uint16_t named = speechOpenField ? referenceIdField.load() : lastQueued.value_or(0);
    // The front end keeps nothing of the text either: a RESUME starts on
    // the next text.
    restart();
    sendEmptyWave(true, named);
    sent = true;
  } catch (...) {
    post(aMessage(46126, fatalErrorSeverity, "aChannel :: reset failed on channel %(1).", TTS_HERE,
                  UnsignedImage(channelIdField)));
    resume();
  }
  settleDiscard();
  return sent;
}

void aChannel::restart() {
  moduleIndexField = 0;
  referenceIdField = 0;
  textPendingField = false;
  deleteCurrentPacket();
  heldOutputField.reset(); // what a PAUSE held of the speech ended
  clearFrontEndText();
  startOfSpeechField = true;
}

void aChannel::clearFrontEndText() {
  uint16_t frontEndIndex = 0;
  aModule *frontEndModule =
      sequenceField.findModuleIndex(frontEndRole, frontEndIndex) ? sequenceField.moduleAt(frontEndIndex) : nullptr;
  // Every other module forgets what it holds too: the rest of the text
  // before the front end (the e-mail preprocessor), the history of the
  // speech after it, so that the next text sounds as on a fresh channel.
  // One that holds nothing may refuse.
  for (uint16_t index = 0; frontEndModule != nullptr && index < sequenceField.size(); ++index)
    if (aModule *module = sequenceField.moduleAt(index); index != frontEndIndex && module->controlEntry != nullptr) {
      aMessageList refusals;
      anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), ECC_ClearTextBuffer, &refusals);
      callControl(*module, packet);
    }
  if (frontEndModule == nullptr) {
    post(aMessage(46124, informationSeverity, "aChannel :: restart failed on channel %(1). No %(2) module defined",
                  TTS_HERE, UnsignedImage(channelIdField), frontEndRole));
  } else if (frontEndModule->controlEntry == nullptr) {
    post(aMessage(46125, errorSeverity,
                  "aChannel :: restart failed on channel %(1).  No control operation defined for module %(2)",
                  TTS_HERE, UnsignedImage(channelIdField), frontEndModule->name()));
  } else {
    for (anEngineControlCommand command : {ECC_ClearTextBuffer, ECC_ClearTree}) {
      anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), command, messageList());
      callControl(*frontEndModule, packet);
    }
  }
}

bool aChannel::enqueuePacket(aPacket *packet) {
  WidenRaceWindow(aRaceWindow::queue);
  if (!hostField.admitRequest(queueField, packet, maximumChannelQueueBytes, channelIdField))
    return false;
  std::lock_guard<std::mutex> guard(threadObjectMutexField);
  if (threadObjectField)
    threadObjectField->postMessage(aThreadMessage{channelWorkMessage, 0});
  WidenRaceWindow(aRaceWindow::queue);
  return true;
}

bool aChannel::addModule(const std::string &argument) {
  // The sequence is looked at and changed while the channel's own thread may
  // be running a step: all of it under the channel's lock.
  aLockGuard guard(lockField);
  std::string text = argument;
  TrimWhiteSpace(text);
  uint16_t index = static_cast<uint16_t>(sequenceField.size());
  std::string keyword = text.substr(0, 6);
  ToUpperCase(keyword);
  if (keyword == "BEFORE") {
    text.erase(0, 6);
    const std::string place = NextToken(text, blanks);
    if (place.empty()) {
      post(aMessage(46107, errorSeverity,
                    "aModuleSequence :: addModule failed on channel %(1):  Must specify a module name or ID following "
                    "'%(2)'",
                    TTS_HERE, UnsignedImage(channelIdField), place));
      return false;
    }
    if (IsDecimalDigits(place)) {
      // An index beyond the end appends (with the sequence's warning).
      uint32_t value = 0;
      for (char digit : place)
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(digit - '0'), 0xFFFF);
      index = static_cast<uint16_t>(value);
    } else if (!sequenceField.findModuleIndex(place, index)) {
      post(aMessage(46106, errorSeverity,
                    "aModuleSequence :: addModule failed on channel %(1): Could not find module '%(2)'", TTS_HERE,
                    UnsignedImage(channelIdField), place));
      return false;
    }
  }
  return addModuleLine(text, index);
}

bool aChannel::addModuleLine(const std::string &line, uint16_t index) {
  bool added = false;
  {
    aLockGuard guard(lockField);
    aChannelStepScope scope(*this);
    std::string rest = line;
    TrimWhiteSpace(rest);
    const std::string moduleName = NextToken(rest, blanks);
    const size_t before = sequenceField.size();
    try {
      added = sequenceField.parseModule(moduleName, rest, index);
    } catch (const anException &failure) {
      post(failure.message());
    } catch (...) {
      post(aMessage(46505, errorSeverity, "aModuleSequence::parseModule failed", TTS_HERE));
    }
    // A packet between two modules keeps going to the module it was meant for.
    if (added && moduleIndexField != 0 && index <= moduleIndexField && sequenceField.size() > before)
      ++moduleIndexField;
    // The channel speaks on with the chain it now has: what keeps that chain
    // from speaking is told at once.
    if (added) {
      const std::string id = UnsignedImage(channelIdField);
      const uint16_t place = std::min<uint16_t>(index, static_cast<uint16_t>(sequenceField.size() - 1));
      if (std::optional<aMessage> fault = ModuleChainFault(ModuleSequencePlan(sequenceField),
                                                           "aChannel :: addModule on channel " + id + ": ",
                                                           "the chain"))
        post(*fault);
      else
        post(aMessage(46149, informationSeverity,
                      "aChannel :: addModule on channel %(1): module %(2) is module %(3) of %(4) of its chain", TTS_HERE,
                      id, ValueImage(moduleName), UnsignedImage(place + 1u), UnsignedImage(sequenceField.size())));
    }
    // Still under the lock: the channel's own thread writes and clears this
    // list in its steps.
    handOverMessages();
  }
  return added;
}

bool aChannel::siphon(const std::string &argument) {
  std::string fileName = argument;
  const std::string word = NextToken(fileName, blanks);
  TrimWhiteSpace(fileName);
  {
    aLockGuard guard(lockField);
    if (!word.empty() && word.size() <= 5 && IsDecimalDigits(word) && !fileName.empty()) {
      const uint32_t id = UnsignedValue(word);
      aModule *module = id <= 0xFFFF ? sequenceField.moduleAt(static_cast<uint16_t>(id)) : nullptr;
      if (module != nullptr && module->openSiphonFile(fileName.c_str()))
        return true;
    }
  }
  post(aMessage(46108, fatalErrorSeverity, "aChannel :: siphon failed on channel %(1). ", TTS_HERE,
                UnsignedImage(channelIdField)));
  return false;
}

std::ostream &printChannel(std::ostream &stream, aChannel &channel) {
  if (!channel.isOpen()) {
    stream << '\n';
    stream << "Channel " << channel.channelId() << " is closed." << '\n';
    return stream;
  }
  stream << '\n';
  stream << "----------------------" << '\n';
  stream << "ChannelID: " << channel.channelId() << '\n';
  stream << "File name: " << channel.name() << '\n';
  stream << "Paused: " << (channel.isRunning() ? "No" : "Yes") << '\n';
  stream << "Modules:" << '\n';
  stream << "~~~~~~~~" << '\n';
  channel.moduleSequence().print(stream);
  stream << '\n';
  stream << "----------------------" << '\n';
  stream << '\n';
  return stream;
}
