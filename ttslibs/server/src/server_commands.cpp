/*
 * Parses text command lines into a channel id, a command id and an argument, and carries out
 * commands whether they came as text or as numbers. One name table serves both directions, id to
 * name and token to id. Parsing changes nothing but its result, while execution acts on the server
 * or on the channel it looks up. Command output goes to the message stream, or to stderr when none
 * is set.
 */
#include "server/server_commands.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "chanpack/channel_open_packet.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "cppbase/value_image.h"
#include "server/channel.h"
#include "server/message_stream.h"
#include "server/server.h"

namespace {

// The index is the command id, so the order must match the command constants. The names stay in
// upper case because findServerCommand compares them with an upper-cased token.
const char *const commandNames[] = {"??? aCommandID = 0 ???",
                                    "SETCHANNEL",
                                    "CLOSE",
                                    "PAUSE",
                                    "RESUME",
                                    "DISCARDSPEECH",
                                    "OPENCHANNEL",
                                    "ADDMODULE",
                                    "SIPHON",
                                    "GETINFO",
                                    "CHANNELS",
                                    "TEXTMODE",
                                    "PROCESSCHANNELDATA",
                                    "EXIT"};
constexpr aCommandID commandCount = sizeof commandNames / sizeof commandNames[0];

const std::string blanks = " \t";

// Decimal digits (the empty text included) that fit a channel id.
bool channelIdValue(const std::string &text, uint32_t &value) {
  if (!IsDecimalDigits(text))
    return false;
  value = 0;
  for (char digit : text) {
    // The bound is tested after each digit, so this step makes at most 65535 * 10 + 9 and a long
    // run of digits cannot wrap round. For 65536 the last step makes 6553 * 10 + 6, which is
    // refused.
    value = value * 10 + static_cast<uint32_t>(digit - '0');
    if (value > 0xFFFF)
      return false;
  }
  return true;
}

std::string upperToken(std::string &line) {
  std::string token = NextToken(line, blanks);
  ToUpperCase(token);
  return token;
}

} // namespace

std::string serverCommandName(aCommandID id) {
  if (id < commandCount)
    return commandNames[id];
  return "??? aCommandID = " + UnsignedImage(id) + " ???";
}

bool findServerCommand(const std::string &token, aCommandID &id) {
  std::string upper = token;
  ToUpperCase(upper);
  // Starts at 1 so that the placeholder for id 0 cannot match; id is left alone when no name fits.
  for (aCommandID candidate = 1; candidate < commandCount; ++candidate) {
    if (upper == commandNames[candidate]) {
      id = candidate;
      return true;
    }
  }
  return false;
}

// ON, CHANNEL and the number are each optional: "on channel 3 pause" gives channel 3, and "pause"
// alone gives defaultChannelId. The command is filled in only on success, and its numeric flag is
// not touched. isExitRequest calls this merely to recognise an EXIT, so it must stay free of side
// effects.
bool parseTextCommand(const std::string &line, aServerCommand &command, uint16_t defaultChannelId) {
  std::string rest = line;
  TrimLeading(rest, blanks);
  if (rest.empty())
    return false;
  uint16_t channelId = defaultChannelId;
  std::string token = upperToken(rest);
  if (token == "ON")
    token = upperToken(rest);
  if (token == "CHANNEL")
    token = upperToken(rest);
  if (IsDecimalDigits(token)) {
    uint32_t value = 0;
    // A number above 65535 rejects the whole line and does not fall back on the default channel.
    if (!channelIdValue(token, value))
      return false;
    channelId = static_cast<uint16_t>(value);
    token = upperToken(rest);
  }
  aCommandID id = 0;
  if (!findServerCommand(token, id))
    return false;
  TrimLeading(rest, blanks);
  command.channelId = channelId;
  command.commandId = id;
  command.argument = rest;
  return true;
}

bool aServer::executeCommand(const aServerCommand &command) {
  std::ostream &stream = messageStream() != nullptr ? *messageStream() : std::cerr;
  // A name or a module line cut at a NUL would be another one than asked for.
  if ((command.commandId == openChannelCommand || command.commandId == addModuleCommand ||
       command.commandId == siphonCommand) &&
      command.argument.find('\0') != std::string::npos) {
    report(aMessage(46719, errorSeverity,
                    "aServer :: command %(1) refused : its argument %(2) holds a NUL, which no file name or module "
                    "line holds",
                    TTS_HERE, serverCommandName(command.commandId), ValueImage(command.argument)));
    return false;
  }
  switch (command.commandId) {
  case setChannelCommand:
    setChannel(command.argument);
    writeServerInformation();
    return true;
  case closeCommand:
    return channels().closeChannel(command.channelId, true);
  case openChannelCommand:
    return openChannel(command.argument);
  case channelsCommand:
    writeServerInformation();
    return true;
  case textModeCommand:
    setMode(0);
    return true;
  case exitCommand:
    // Set before the exit is requested: requestExit is also called when output is lost or a silent
    // client is given up, and this flag tells an EXIT from those.
    exitCommandField.store(true);
    requestExit();
    return true;
  case pauseCommand:
  case resumeCommand:
  case discardSpeechCommand:
  case addModuleCommand:
  case siphonCommand:
  case getInfoCommand: {
    std::shared_ptr<aChannel> channel = channels().channelAt(command.channelId);
    if (!channel)
      return false;
    switch (command.commandId) {
    case pauseCommand: {
      const bool paused = channel->pause();
      // The reading thread announced it as it read it.
      channel->settlePause();
      return paused;
    }
    case resumeCommand:
      return channel->resume();
    case discardSpeechCommand: {
      // The result is held so that the settling, and in the numeric form the resume, take place
      // even when reset returns false.
      const bool ended = channel->reset();
      // The reading thread announced it as it read it.
      channel->settleDiscard();
      // The numeric form goes on with the next text; the text form waits
      // for RESUME.
      return command.numeric ? channel->resume() && ended : ended;
    }
    case addModuleCommand:
      return channel->addModule(command.argument);
    case siphonCommand:
      return channel->siphon(command.argument);
    // GETINFO alone gets here; the other five commands of the outer case have their own labels.
    default: {
      // Made first and written at once: a write per line would cost the
      // loop a system call each.
      std::ostringstream text;
      printChannel(text, *channel);
      return WriteMessageImage(stream, text.str());
    }
    }
  }
  // PROCESSCHANNELDATA is in the name table but has no case, so it parses and then ends here.
  default:
    WriteMessageStreamLine(stream, "Unknown server command ID '" + UnsignedImage(command.commandId) + "'");
    return false;
  }
}

bool aServer::setChannel(const std::string &argument) {
  uint32_t id = 0;
  // Empty text passes as digits and asks for channel 0. An id out of range, or a channel that is
  // closed or does not run in line, fails below without a message.
  if (!IsDecimalDigits(argument)) {
    report(aMessage(46702, errorSeverity,
                    "aServer :: setChannel failed Integer(channel id) expected as an argument for command %(1).",
                    TTS_HERE, serverCommandName(setChannelCommand)));
    return false;
  }
  if (!channelIdValue(argument, id))
    return false; // no channel can have that id
  std::shared_ptr<aChannel> channel = channels().channelAt(static_cast<uint16_t>(id));
  if (!channel || !channel->isOpen() || !channel->runsInLine())
    return false;
  // pollWork starts its search one past the current channel: with 4 channels and 2 current it
  // looks at 3, 0, 1 and then 2.
  setCurrentChannel(static_cast<uint16_t>(id));
  return true;
}

bool aServer::openChannel(const std::string &argument) {
  std::string fileName = argument;
  TrimLeading(fileName, blanks);
  if (fileName.empty()) {
    report(aMessage(46701, errorSeverity,
                    "aServer :: openChannel failed File name expected as an argument for command %(1).", TTS_HERE,
                    serverCommandName(openChannelCommand)));
    return false;
  }
  std::ostream &stream = messageStream() != nullptr ? *messageStream() : std::cerr;
  WriteMessageStreamLine(stream, "CMD_OpenChannel is not supported yet");
  std::unique_ptr<aChannelOpenPacket> request = makeOpenRequest(ownThreadModel, argument);
  uint16_t id = 0;
  return channels().openChannel(*request, id);
}

void aServer::writeServerInformation() {
  // Made first and written at once, as GETINFO's text: some 25 lines a
  // channel, 1,024 channels open.
  std::ostringstream stream;
  stream << '\n';
  stream << "S e r v e r I n f o r m a t i o n\n";
  stream << "Current Channel: " << currentChannel() << '\n';
  stream << "Mode: " << (mode() != 0 ? "Command mode" : "Text mode") << '\n';
  stream << "Open channels: \n";
  printChannelSequence(stream, channels());
  stream << "E n d o f S e r v e r I n f o r m a t i o n\n";
  stream << '\n';
  const std::string text = stream.str();
  // An average per channel, headings included, with 1 added to make up for the truncated division:
  // 1,000 bytes over 3 channels are stored as 334. The lower bound of 1 prevents a division by
  // zero.
  informationBytesField.store(text.size() / std::max<size_t>(1, channels().channelCount()) + 1);
  WriteMessageImage(messageStream() != nullptr ? *messageStream() : std::cerr, text);
}
