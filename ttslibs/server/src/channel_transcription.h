#pragma once
// A transcription request in progress on a channel: copies of the channel's
// modules up to its front end, made for this request alone from their
// set-up lines, and what the front end gave so far, sentence by sentence.

#include <cstdint>
#include <memory>
#include <string>

#include "chanpack/channel_get_transcription_packet.h"
#include "cppbase/message_list.h"
#include "server/module_sequence.h"

struct aTranscription {
  explicit aTranscription(std::unique_ptr<aChannelGetTranscriptionPacket> given);
  ~aTranscription();
  aTranscription(const aTranscription &) = delete;
  aTranscription &operator=(const aTranscription &) = delete;

  std::unique_ptr<aChannelGetTranscriptionPacket> request;
  // Messages of the copies' set-ups: the channel's open said them already.
  aMessageList setupMessages{false, 80, 3};
  aMessageList *sinkField = &setupMessages;
  aModuleSequence modules;
  // The thread that made the copies: the only one that runs them (a module
  // may be bound to the thread that first ran it).
  uint32_t thread = 0;
  size_t round = 0;
  bool pending = true, emptyTree = true, writeFailed = false, failed = false;
  std::string text;
};
