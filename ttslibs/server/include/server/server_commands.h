#pragma once
// Server commands: the client's control verbs, sent as a numeric command
// packet or as a line of text.

#include <cstdint>
#include <string>

using aCommandID = uint16_t;

enum : aCommandID {
  setChannelCommand = 1,
  closeCommand = 2,
  pauseCommand = 3,
  resumeCommand = 4,
  discardSpeechCommand = 5,
  openChannelCommand = 6,
  addModuleCommand = 7,
  siphonCommand = 8,
  getInfoCommand = 9,
  channelsCommand = 10,
  textModeCommand = 11,
  processChannelDataCommand = 12,
  exitCommand = 13
};

struct aServerCommand {
  uint16_t channelId = 0; // the channel the command acts on
  aCommandID commandId = 0;
  std::string argument;   // empty for numeric commands
  bool numeric = false;   // from a command packet, not a line of text
};

// The name of the command id; ids outside the table give "??? aCommandID = N ???".
std::string serverCommandName(aCommandID id);

// The token, upper-cased, compared with the names of ids 1 to 13.
bool findServerCommand(const std::string &token, aCommandID &id);

// [ON] [CHANNEL] [channel id] command [argument]. The channel id defaults to
// the given one; an id of more than 65535 does not parse.
bool parseTextCommand(const std::string &line, aServerCommand &command, uint16_t defaultChannelId);
