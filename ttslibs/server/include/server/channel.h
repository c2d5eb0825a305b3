#pragma once
// One synthesis channel: a module sequence loaded from a channel set-up
// file, the channel variables, a queue of packets waiting for the channel,
// the packet in progress between two modules, a run event (signalled: the
// channel runs; not signalled: paused) and a thread object that runs the
// channel on a thread of its own or inside the server loop.
//
// Life and commands: channel.cpp. Steps: channel_step.cpp. Settings sent to
// modules, values and transcriptions: channel_values.cpp and
// channel_requests.cpp.
//
// Threads: steps run on the channel's thread (or the server loop) under the
// channel's lock; the pipe's reading thread queues packets and resets the
// channel concurrently; the server loop opens, closes, pauses, resumes and
// inspects it. The channel's own message list is written only by the thread
// running its step (or its open, or an ADDMODULE); every other thread
// reports into the server's list.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chanpack/engine_control_packet.h"
#include "chanpack/module_step_control.h"
#include "cppbase/message_list.h"
#include "server/channel_host.h"
#include "server/client_account.h"
#include "server/channel_setup_file.h"
#include "server/channel_thread_object.h"
#include "server/decimal_text.h"
#include "server/events.h"
#include "server/locks.h"
#include "server/module_sequence.h"
#include "server/packet_queue.h"

class aChannelGetTranscriptionPacket;
struct aTranscription;
struct aTranscriptionModules;
class aChannelGetValuePacket;
class aChannelOpenPacket;
class aChannelSetValuePacket;
class aChannelTranscriptionPacket;
class aChannelCommandPacket;
class aPacket;
class aSimpleMessageThread;
class aSpeakerParametersPacket;
class aTTSTree;
class aWaveSyntPacket;
struct aSpeakerParameterBlock;
struct aValueCheck;

// What a step does (determineNextAction, processStep).
enum aChannelAction : int {
  noChannelAction = 0,
  runModuleAction = 1,   // the module at the module index
  flushFrontEndAction = 2, // an empty text packet, then as 1
  channelRequestAction = 3, // the request at the front of the queue
  shipHeldAction = 4        // what a PAUSE held of a step, its end too
};

// What a module's step came to (executeModule).
enum aModuleOutcome : int {
  packetProducedOutcome = 0,
  moduleFailedOutcome = 1,
  packetFinishedOutcome = 2
};

// A channel is the step control of the packets it runs: a long module step
// asks it whether to stop and hands it audio for the client as it goes. Its
// thread object runs its steps.
class aChannel : private aModuleStepControl, public aChannelStepRunner {
public:
  explicit aChannel(aChannelHost &host);
  virtual ~aChannel();
  aChannel(const aChannel &) = delete;
  aChannel &operator=(const aChannel &) = delete;

  // --- Life and commands (channel.cpp)
  bool open(aChannelOpenPacket &request);
  // byClient: the client's CLOSE names the text it cuts (46712); at the
  // engine's end the server has named it.
  bool close(bool byClient = false);
  bool pause();
  // Also wakes a threaded channel, so that the work queued while it was
  // paused is done.
  bool resume();
  // DISCARDSPEECH: waits for the step in progress (asked to end early),
  // pauses, drops the queued packets, the packet in progress and the front
  // end's text, and sends the one end-of-speech marker of the speech it
  // ends: it names the text in progress, else the last queued text it
  // dropped, else none (0). The channel stays paused.
  bool reset();
  // What follows a failed step (and the numeric DISCARDSPEECH's second
  // half, should one reach the channel's queue): forget the packet in
  // progress and clear the front end.
  void restart();
  // Asks the step in progress to end early and the channel to take no
  // further step: an EXIT is on its way (the reading thread says so before
  // it queues one), or the channel closes. Cleared by open only.
  void requestStop();
  // The same for a CLOSE on its way to the server loop; settleClose
  // withdraws one announcement (the loop's queue refused the CLOSE), so that
  // the channel goes on as if it had not been sent.
  void announceClose();
  void settleClose();
  // A DISCARDSPEECH is on its way to the server loop (the reading thread
  // says so as it reads one): the step in progress ends early, and the
  // channel takes no further step and sends nothing of the speech until the
  // discard is done. settleDiscard withdraws one announcement.
  void announceDiscard();
  void settleDiscard();
  bool discardPending() const { return discardsPendingField.load() != 0; }
  // A PAUSE is on its way to the server loop (the reading thread says so as
  // it reads one): the step in progress sends no more audio (what it makes
  // is held for the RESUME, as when the PAUSE lands within it) and the
  // channel takes no further step until the loop pauses it; pause settles
  // the announcement, settlePause withdraws one the loop's queue refused.
  void announcePause();
  void settlePause();
  // The channel now holds the packet; false (the packet stays the caller's)
  // when the channel's queue is full.
  bool enqueuePacket(aPacket *packet);
  // ADDMODULE: [BEFORE name-or-index] module line.
  bool addModule(const std::string &argument);
  bool addModuleLine(const std::string &line, uint16_t index);
  // SIPHON: module id and file name.
  bool siphon(const std::string &argument);
  bool isRunning() { return runEventField.isSignalled(); }
  // Running, with no PAUSE on its way: the channel steps and sends speech.
  bool runsOn() { return isRunning() && pausesPendingField.load() == 0; }
  // At the engine's end: the requests still queued that want a reply
  // (values, transcriptions) are answered in the order sent, within the
  // output's bound, while replies can reach the client; a paused channel's
  // are named (the first by 46144, the rest counted by 46713); texts are
  // dropped. The transcriptions get until the deadline, shared by every
  // channel that ends. Returns how many packets were dropped.
  size_t answerQueuedRequests(std::chrono::steady_clock::time_point deadline);
  // At EXIT or CLOSE the transcriptions still owed get this long in all; one
  // not done by then is cut (46143).
  static constexpr std::chrono::milliseconds timeForRepliesAtEnd{250};

  // The list the calling thread reports into: the channel's own while it
  // runs the channel's step, else the server's (use post() from there).
  aMessageList *messageList();
  void post(const aMessage &message);

  // --- Steps (channel_step.cpp)
  // aChannelStepRunner: steps until one finds nothing to do (a threaded
  // channel's thread, for each work message).
  void runSteps() override;
  int determineNextAction();
  int processStep();
  // The flag: 1 after action 0, else the result of the action's handler.
  int processStep(bool &flag);
  bool processNextModule();
  int executeModule(aModule &module);
  // 46311 when a sentence's tree had to be cut to the bound before module.
  void keepWithinSentenceBound(const aModule &module, aTTSTree *tree);
  void advanceModule();
  bool processChannelPacket();
  // Where a request meets the speech in progress: what the channel does with
  // the packet at the front of its queue (see channel_step.cpp).
  enum aRequestTurn : int {
    notARequest = 0,      // speech: taken by the first module's step
    answeredNow = 1,   // answered at once, between two sentences of a text
    waitsForResume = 3 // on a paused channel, which sends no reply
  };
  aRequestTurn requestTurn(const aPacket *front);
  // Makes the packet the one in progress; never deletes the one it replaces.
  void setCurrentPacket(aPacket *packet, bool isNew);
  void pushEmptyTextPacket();
  bool enqueueWaveSyntPacket(bool endMarker);
  void markSpeechBoundary(aWaveSyntPacket &packet);
  // aModuleStepControl: a discard, a close or the engine's exit stops a
  // module's long step; the last module's audio may go out as it is made.
  bool stopRequested() const override;
  bool takesAudio() override;
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket> &wave) override;

  // --- Settings sent to modules (channel_values.cpp)
  aModule *frontEnd() const;
  // The e-mail preprocessor reads each text as one whole mail.
  bool readsMail() const;
  aModule *concatenationModule() const;
  aModule *synthesisModule() const;
  bool setAudioFormat(uint32_t audioFormat, uint16_t &moduleId);
  uint32_t getOutputEncoding();
  bool setBookMarkRules(uint32_t bookmarkMask);
  uint32_t getBookmarkMask();
  bool setVolume(float volume, uint16_t &moduleId);
  // False when the front end refused the value (a channel without a front
  // end takes it: information 46115).
  bool sendFontEndControl(uint16_t channelId, uint16_t &moduleId, anEngineControlCommand command, float value);
  bool setStartingVoice(const aSpeakerParameterBlock &voice);
  // Rate, or maximumSpeechRate with a Warning (46139) when it is above;
  // given is the rate as the client wrote it, compared exactly and named so.
  float clippedSpeechRate(double rate, const std::string &given);
  // A SETVALUE of one of the values passed on (Pitch, Speed, Volume,
  // AudioFormat): checked by its owner, or by the channel where no module
  // owns it, and applied unless the owner already holds it (a Speed of
  // the same rate; a Pitch is always passed on). False when
  // refused, with its message.
  bool applyValue(const std::string &name, const std::string &value, const aValueCheck &check, uint16_t channelId, uint16_t &moduleId);

  // --- Requests (channel_requests.cpp); none deletes its request.
  bool processGetValuePacket(const aChannelGetValuePacket &request);
  bool processSetValuePacket(const aChannelSetValuePacket &request);
  bool processSpeakerParametersPacket(const aSpeakerParametersPacket &request);
  bool processCommandPacket(const aChannelCommandPacket &request);

  // --- Transcriptions (channel_transcription.cpp): each on copies of the
  // channel's modules up to the front end, made for it alone; one sentence
  // a step, before the speech goes on.
  // Takes the request and runs its first step; false when it failed.
  bool beginTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> request);
  // Makes it the transcription in progress when the client's account takes
  // what it holds (transcriptionByteCount); else refused (46720) and
  // answered as failed at once. True when it is in progress.
  bool admitTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> request);
  // The next step of the transcription in progress, its reply once done; a
  // paused channel drops it unanswered. False when it failed or was dropped.
  bool continueTranscription();
  bool transcribing() const;
  // A discard, a close or a client gone: the transcription in progress goes
  // unanswered.
  void dropTranscription();

  // --- State
  uint16_t channelId() const { return channelIdField; }
  void setChannelId(uint16_t id) { channelIdField = id; }
  bool isOpen() const { return openField.load(); }
  // True when the channel runs inside the server loop, not on a thread.
  bool runsInLine() const { return inLineField; }
  aLockableInterface &lock() { return lockField; }
  aThreadSafeDoubleEndedContainer &packetQueue() { return queueField; }
  aChannelHost &host() { return hostField; }
  aModuleSequence &moduleSequence() { return sequenceField; }
  aChannelVariables &variables() { return variablesField; }
  const std::string &name() const { return nameField; }
  uint16_t moduleIndex() const { return moduleIndexField; }
  uint16_t referenceId() const { return referenceIdField.load(); }
  aPacket *currentPacket() const { return currentPacketField; }
  bool startOfSpeech() const { return startOfSpeechField; }
  bool textPending() const { return textPendingField; }
  // A speech was begun (a packet taken from the queue) whose end has not
  // been sent yet.
  bool speechOpen() const { return speechOpenField; }
  // What an end cuts: a speech begun and not ended, a packet on its way or
  // text the front end holds.
  bool inTheMiddleOfText() const { return speechOpenField || currentPacketField != nullptr || textPendingField; }
  // The thread id of the channel's own thread; -1 in-line, 0 when none.
  int64_t threadId();

private:
  friend class aChannelStepScope;
  bool openSteps(aChannelOpenPacket &request);
  // Before the set-up file's modules are made: false (46147) when the rate
  // asked for is none its voices hold (channel_voice_rate.cpp).
  bool voiceHoldsRate(const aModulePlan &plan, uint32_t audioFormat, const std::string &fileName);
  // The rates of the voices a set-up file picks by the kilohertz of the
  // rate; empty for one that names its voice outright.
  std::vector<uint32_t> voiceRatesByKilohertz(const std::string &fileName);
  void refuseRate(const std::string &fileName, uint32_t audioFormat, const std::string &module,
                  const std::string &rates);
  bool onStepThread() const;
  // One more of a kind of command on its way (announceClose and its
  // kin), and one taken back: the last taken back wakes a running channel.
  void announce(std::atomic<uint32_t> &pending);
  void settle(std::atomic<uint32_t> &pending);
  // An EXIT or a CLOSE on its way: no further step.
  bool stopping() const { return stopStepField.load() || closesPendingField.load() != 0; }
  // The messages of an open or an ADDMODULE go on to the server's list.
  void handOverMessages();
  // The channel's own messages to the message stream.
  void flushOwnMessages();
  void deleteCurrentPacket();
  // The front end forgets the text it holds, every other module what it
  // holds of the speech (restart's second half).
  void clearFrontEndText();
  // Deletes every queued packet that would have become speech, keeping the
  // requests in order; the packet id of the last one deleted, if any.
  std::optional<uint16_t> discardQueuedPackets();
  // What storing the variable would add to the channel's variables: bytes
  // of name and value, and channelVariableCost for a new one (less than 0
  // when it shrinks them).
  int64_t variableGrowth(const std::string &name, const std::string &value) const;
  // A plain variable (one no module owns) fits the bound on what the
  // client's variables add (maximumChannelVariableBytes); else refused, 46714.
  bool plainVariableFits(const std::string &name, const std::string &value);
  // A plain variable that grew took its growth from the client's account
  // too (else refused, 46718), which gets it back as it shrinks, at close
  // and at open.
  void storeVariable(const std::string &name, const std::string &value, bool plain);
  // The change a growth makes to what the account holds for the channel's
  // variables: what the client's variables added since the open, never
  // less than nothing (a set-up file's value made shorter gives back
  // nothing the account took).
  int64_t accountedVariableChange(int64_t growth) const;
  void releaseVariableBytes();
  // The requests a paused channel owed at its end: the first named
  // (46144), the rest counted once they are all known (46713).
  void nameUnanswered(aRequestRun &owed, uint16_t requestId);
  void countUnanswered(const aRequestRun &owed);
  // Output of a step for the client; an audio packet that ends the speech
  // closes it.
  void shipOutput(aPacket *packet);
  // The output held by a PAUSE goes out once the channel runs again.
  void shipHeldOutput();
  // enqueueWaveSyntPacket for the request named.
  void sendEmptyWave(bool endMarker, uint16_t referenceId);
  // A threaded channel looks at its queue again.
  void wake();
  bool callControl(aModule &module, anEngineControlPacket &packet);
  // A module's setting: 1 no module (information), 2 no control entry (error).
  bool sendSetting(aModule *module, anEngineControlPacket &packet, const aMessage &noModule,
                   const aMessage &noControl, uint16_t *moduleId);
  uint32_t askModule(aModule *module, anEngineControlCommand command);
  // The real value the front end reports for a query; none when it reports none.
  std::optional<float> askFrontEnd(anEngineControlCommand command);
  // The rate the front end holds, noted as the channel's own: when a text
  // is taken and after the channel sets one. A rate other than the one
  // noted, met by a request queued before the text's end (a text of one
  // sentence ends before the request behind it is taken), is its escapes'.
  void noteFrontEndRate() { notedRateField = askFrontEnd(ECC_GetSpeechRate); }
  bool textEscapeSetRate(float held) const;
  // At a text's take: the rate noted, and whether the text sets a rate of
  // its own by an escape (one that may leave the rate as it was).
  void noteTextRate(const std::string &text);
  std::unique_ptr<aTranscriptionModules> makeTranscriptionModules();
  // One sentence; true when the transcription is done (or failed).
  bool transcriptionRound(aTranscriptionModules &copies, aTranscription &work);
  // After a transcription: its copies forget its text, or go.
  void settleTranscriptionModules(const aTranscription &work);
  bool answerTranscription(aTranscription &work);
  // At the channel's end: the transcription in progress goes on until the
  // deadline, else it is cut and answered as failed.
  void finishTranscriptionAtEnd(std::chrono::steady_clock::time_point deadline);
  void sendNotification(uint16_t channelId, uint16_t moduleId, uint16_t notificationId, const void *data);

  uint16_t channelIdField = 0;
  uint16_t moduleIndexField = 0;
  aPacket *currentPacketField = nullptr; // owned
  // The output of a step a PAUSE met, sent at the RESUME before anything
  // else of the speech; written under the channel's lock.
  aHeldReply heldOutputField;
  bool heldEndField = false; // the held tree ends its text: an end follows it
  std::optional<float> notedRateField;
  // The queue's last packet when the last speech ended, and the place of
  // the request being answered: a request at or before it met that text.
  uint64_t queuedAtSpeechEndField = 0;
  uint64_t requestOrdinalField = 0;
  bool textSetsRateField = false;
  aLockable lockField;
  std::atomic<uint16_t> referenceIdField{0};
  std::string nameField;
  std::unique_ptr<aMessageList> ownListField;
  aMessageList *currentListField; // the module sequence's sink
  aModuleSequence sequenceField;
  aChannelHost &hostField;
  std::atomic<bool> openField{false};
  aThreadSafeDoubleEndedContainer queueField;
  anEvent runEventField;
  aChannelVariables variablesField;
  int64_t addedVariableBytesField = 0; // by the client's plain variables since the open
  bool startOfSpeechField = true;
  std::mutex threadObjectMutexField; // guards posting against close
  std::unique_ptr<aSimpleMessageThread> threadObjectField;
  bool inLineField = true;
  bool textPendingField = false;
  bool speechOpenField = false; // written under the channel's lock
  std::atomic<uint32_t> discardsPendingField{0}; // see announceDiscard
  std::atomic<uint32_t> stepThreadField{0}; // the thread running a step, open or ADDMODULE
  std::atomic<bool> stopStepField{false};    // see requestStop
  std::atomic<uint32_t> closesPendingField{0}; // see announceClose
  std::atomic<uint32_t> pausesPendingField{0}; // see announcePause
  std::unique_ptr<aTranscription> transcriptionField; // the one in progress
  std::unique_ptr<aTranscriptionModules> transcriptionModulesField;
};

// Marks the calling thread as the one running the channel's step for a scope.
class aChannelStepScope {
public:
  explicit aChannelStepScope(aChannel &channel);
  ~aChannelStepScope();
  aChannelStepScope(const aChannelStepScope &) = delete;
  aChannelStepScope &operator=(const aChannelStepScope &) = delete;

private:
  aChannel &channelField;
  uint32_t previousField;
};

// The GETINFO text of one channel.
std::ostream &printChannel(std::ostream &stream, aChannel &channel);

// The phonetic transcription of a tree's phonemes: encoding 1 one-byte
// symbols, 3 Worldbet, 2 the stress and syllable marks only; mask bits 1
// syllable boundary, 2 primary, 4 secondary, 8 tertiary stress; any other
// encoding the marks only. False when nothing was written or the writing
// failed, with the reason in cause when one is given.
bool writeTranscription(aTTSTree &tree, uint16_t characterEncoding, uint32_t transcribeMask, std::string &text,
                        std::string *cause = nullptr);

// floor(value * scale + 0.5) into field when it fits 16 bits: how the front
// end keeps pitch lines (102.4 units per Hz) and tract scalings (1000 per unit).
bool ScaledSixteenBitValue(float value, float scale, uint16_t &field);
constexpr float voiceLineUnitsPerHertz = 102.4f;
// The slowest speech rate a channel passes on: durations grow as a power of
// the rate, and at the front end's own limit "Hello." would need gigabytes.
// At this rate a phoneme lasts at most about 18 times its usual length.
constexpr float maximumSpeechRate = 4.0f;
constexpr const char *maximumSpeechRateText = "4";

// What SETVALUE makes of a value for a name the channel passes on to its
// modules (Pitch, Speed, Volume, AudioFormat): a decimal number within what
// the channel checks itself, else refused. Any other name is a plain
// variable, taken as it is.
enum aValueVerdict : int { valueTaken = 0, valueNoNumber = 1, valueOutOfRange = 2 };
struct aValueCheck {
  aValueVerdict verdict = valueTaken;
  double real = 0.0;  // Pitch, Speed, Volume
  uint32_t whole = 0; // AudioFormat
  bool passedOn = false; // one of the four names
  aDecimalNumber number; // as written, exactly
  bool same(const aValueCheck &other) const { return number == other.number; }
};
aValueCheck CheckValue(const std::string &name, const std::string &value);
// What the channel checks itself, where no module does: a Pitch that would
// be line value 0 (the front end checks the rest against its voice's lines,
// 27136-27138; without a front end the channel takes line values 1 to
// 65535); Speed from the fastest rate up, any finite rate (above
// maximumSpeechRate it is clipped, with a Warning); Volume from 0 to the
// loudest, on a channel without a synthesis module (one checks its own,
// wavesynt 48010, or takes none); an AudioFormat of an encoding the
// synthesizers write and a rate above 0, on a channel without a synthesis
// module (one takes only the rate it makes, and checks the encoding).
// The bounds are compared with the value as written, exactly; a Volume out
// of range reaches the synthesis module as a number out of its range too.
constexpr const char *fastestSpeechRate = "0.01";
constexpr float loudestVolume = 8.0f;
constexpr const char *loudestVolumeText = "8";

// "ECC_ClearTextBuffer" ... for codes 0 to 20.
std::string engineControlCommandName(uint32_t command);
