#pragma once
// Transcriptions in progress on a channel, and the modules they run on.

#include <cstdint>
#include <memory>
#include <string>

#include "chanpack/channel_get_transcription_packet.h"
#include "cppbase/message_list.h"
#include "server/client_account.h"
#include "server/module_sequence.h"

// Copies of the channel's modules up to its front end, made from their
// set-up lines for the transcriptions alone on the thread that runs them (a
// module may be bound to the thread that first ran it), and kept for the
// next transcription while no text given them could have changed them.
struct aTranscriptionModules {
  aTranscriptionModules();
  ~aTranscriptionModules();
  aTranscriptionModules(const aTranscriptionModules &) = delete;
  aTranscriptionModules &operator=(const aTranscriptionModules &) = delete;

  // Messages of the copies' set-ups: the channel's open said them already.
  aMessageList setupMessages{false, 80, 3};
  aMessageList *sinkField = &setupMessages;
  aModuleSequence modules;
  uint32_t thread = 0;
};

// A transcription request in progress: what the front end gave so far,
// sentence by sentence. What it holds is the client's account's until it
// goes: the bytes taken as it began (transcriptionByteCount), and the text
// written so far, by force (the reply is owed).
struct aTranscription {
  aTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> given, aClientAccount *account, size_t taken);
  ~aTranscription();
  aTranscription(const aTranscription &) = delete;
  aTranscription &operator=(const aTranscription &) = delete;
  // The account holds the text as long as it is now.
  void chargeText();

  aClientAccount *account;
  size_t taken, textCharged = 0;

  std::unique_ptr<aChannelGetTranscriptionPacket> request;
  size_t round = 0;
  bool pending = true, emptyTree = true, writeFailed = false, failed = false;
  std::string text;
  std::string cause; // why the writing failed, told with the reply
};
