// The client's channel-level requests: get and set a named value, speaker
// parameters and the numeric DISCARDSPEECH's second half (transcriptions:
// channel_transcription.cpp).
#include <algorithm>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/speaker_parameters_packet.h"
#include "cppbase/images.h"
#include "server/channel.h"
#include "server/client_account.h"
#include "server/queue_bounds.h"
#include "server/server_commands.h"
#include "cppbase/value_image.h"

namespace {

constexpr uint16_t valueSetNotification = 1;

} // namespace

bool aChannel::processGetValuePacket(const aChannelGetValuePacket &request) {
  const auto found = variablesField.find(request.symbolName());
  const bool known = found != variablesField.end();
  if (!known)
    post(aMessage(46304, errorSeverity, "aChannel :: processGetValuePacket failed.", TTS_HERE));
  // Taken while the channel ran (a paused one keeps it queued): answered,
  // even if a PAUSE landed since.
  const bool queued = hostField.enqueueOutputPacket(new aChannelValuePacket(
      request.getChannelId(), request.getModuleId(), hostField.nextPacketId(), request.getPacketId(), known ? 0 : 1,
      request.symbolName().c_str(), known ? found->second : std::string()));
  return known && queued;
}

bool aChannel::processSetValuePacket(const aChannelSetValuePacket &request) {
  const std::string &name = request.symbolName();
  const std::string &value = request.symbolValue();

  uint16_t moduleId = 0;
  const aValueCheck check = CheckValue(name, value);
  const bool fits = check.passedOn || plainVariableFits(name, value);
  const uint16_t result =
      !fits || (check.passedOn && !applyValue(name, value, check, request.getChannelId(), moduleId)) ? 1 : 0;
  // A value refused, by the channel or by its module, changes nothing: the
  // variable keeps the value it had. The same number in another spelling
  // keeps the spelling stored.
  const auto held = variablesField.find(name);
  if (result == 0 && !(check.passedOn && held != variablesField.end() && check.same(CheckValue(name, held->second))))
    storeVariable(name, value, !check.passedOn);

  const bool queued =
      hostField.enqueueOutputPacket(new aChannelNotifyPacket(request.getChannelId(), moduleId, hostField.nextPacketId(),
                                                               request.getPacketId(), result, valueSetNotification, nullptr));
  return result == 0 && queued;
}

// A node holds the pair and three links and a colour.
static_assert(sizeof(aChannelVariables::value_type) + 4 * sizeof(void *) <= channelVariableCost);

int64_t aChannel::variableGrowth(const std::string &name, const std::string &value) const {
  const auto held = variablesField.find(name);
  const size_t before = held == variablesField.end() ? 0 : name.size() + held->second.size() + channelVariableCost;
  return static_cast<int64_t>(name.size() + value.size() + channelVariableCost) - static_cast<int64_t>(before);
}

bool aChannel::plainVariableFits(const std::string &name, const std::string &value) {
  // A value no longer than the one it replaces always fits.
  const int64_t growth = variableGrowth(name, value);
  if (growth <= 0)
    return true;
  if (addedVariableBytesField + growth <= static_cast<int64_t>(maximumChannelVariableBytes)) {
    // The client's account holds what every channel's variables add, with
    // its queued requests; storeVariable keeps the bytes taken.
    aClientAccount *account = hostField.clientAccount();
    const int64_t taken = accountedVariableChange(growth);
    if (account == nullptr || taken <= 0 || account->take(static_cast<size_t>(taken)))
      return true;
    post(aMessage(46718, errorSeverity,
                  "aChannel :: processSetValuePacket failed on channel %(1).  Variable %(2) is refused: what the "
                  "client holds in the engine would pass %(3) bytes",
                  TTS_HERE, UnsignedImage(channelIdField), ValueImage(name), std::to_string(account->limit())));
    return false;
  }
  post(aMessage(46714, errorSeverity,
                "aChannel :: processSetValuePacket failed on channel %(1).  Variable %(2) is refused: the variables "
                "set on the channel would take more than %(3) bytes",
                TTS_HERE, UnsignedImage(channelIdField), ValueImage(name), std::to_string(maximumChannelVariableBytes)));
  return false;
}

void aChannel::storeVariable(const std::string &name, const std::string &value, bool plain) {
  if (plain) {
    const int64_t growth = variableGrowth(name, value);
    const int64_t change = accountedVariableChange(growth);
    addedVariableBytesField += growth;
    // What grew was taken from the account by plainVariableFits.
    if (aClientAccount *account = hostField.clientAccount(); account != nullptr && change < 0)
      account->give(static_cast<size_t>(-change));
  }
  variablesField[name] = value;
}

int64_t aChannel::accountedVariableChange(int64_t growth) const {
  return std::max<int64_t>(0, addedVariableBytesField + growth) - std::max<int64_t>(0, addedVariableBytesField);
}

void aChannel::releaseVariableBytes() {
  if (aClientAccount *account = hostField.clientAccount(); account != nullptr && addedVariableBytesField > 0)
    account->give(static_cast<size_t>(addedVariableBytesField));
  addedVariableBytesField = 0;
}

bool aChannel::processSpeakerParametersPacket(const aSpeakerParametersPacket &request) {
  // A refused block leaves the front end as it was, unasked.
  if (!setStartingVoice(request.speakerParameters()))
    return false;
  noteFrontEndRate();
  return true;
}

bool aChannel::processCommandPacket(const aChannelCommandPacket &request) {
  if (request.commandId() != discardSpeechCommand)
    return false;
  restart();
  resume();
  return true;
}
