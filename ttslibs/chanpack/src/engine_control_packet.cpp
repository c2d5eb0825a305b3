/*
 * Holds one command for the speech engine together with a real value, an unsigned value and a
 * voice, which serve as arguments or as the place for an answer. The longer constructors delegate
 * to the shortest one and then set a single value, so the voice starts as the default male one in
 * each case. The packet stays inside the process: asking it for packages raises an exception.
 * Printing joins the module packet's own line with the command's image and the three values.
 */
#include "chanpack/engine_control_packet.h"

#include <cmath>
#include <ostream>

#include "cppbase/images.h"
#include "packet_support.h"

namespace {

// Position is meaning here: the image function gets only this table, its size and the command
// number, so the order must follow the numeric values of anEngineControlCommand.
const char* const commandNames[engineControlCommandCount] = {
    "ECC_InvalidCommand",        "ECC_ClearTextBuffer",    "ECC_ClearTree",          "ECC_GetBookmarkMask",
    "ECC_GetCatAIEInventory",    "ECC_GetGetAIEInventory", "ECC_GetOutputEncoding",  "ECC_GetReferenceFrequency",
    "ECC_GetSamplingRate",       "ECC_GetSpeechRate",      "ECC_GetStartingVoice",   "ECC_GetVolume",
    "ECC_SetBookmarkMask",       "ECC_SetCatAIEInventory", "ECC_SetGetAIEInventory", "ECC_SetOutputEncoding",
    "ECC_SetReferenceFrequency", "ECC_SetSamplingRate",    "ECC_SetSpeechRate",      "ECC_SetStartingVoice",
    "ECC_SetVolume"};

// The real value as printed: truncated to an unsigned integer, 0 when it has none.
uint32_t truncatedImageValue(float value) {
  // Written as a negated test so that NaN, which fails every comparison, gives 0 along with the
  // negative values.
  if (!(value >= 0.0f)) return 0;
  // Converting a float outside the target's range is undefined, so large values stop here. The
  // constant rounds to 4294967296 as a float, and any float below that fits in 32 bits.
  if (value >= 4294967295.0f) return 0xFFFFFFFF;
  return static_cast<uint32_t>(value);
}

}  // namespace

std::string EngineControlCommandImage(uint32_t command) {
  return EnumerationImage("anEngineControlCommand", commandNames, engineControlCommandCount, command);
}

anEngineControlPacket::anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                             anEngineControlCommand command, aMessageList* messages)
    : aModulePacket(engineControlPacketType, channelId, moduleId, packetId, messages),
      commandField(command),
      voiceField(DefaultVoice(maleVoice)) {}

anEngineControlPacket::anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                             anEngineControlCommand command, float realValue, aMessageList* messages)
    : anEngineControlPacket(channelId, moduleId, packetId, command, messages) {
  realValueField = realValue;
}

anEngineControlPacket::anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                             anEngineControlCommand command, uint32_t unsignedValue,
                                             aMessageList* messages)
    : anEngineControlPacket(channelId, moduleId, packetId, command, messages) {
  unsignedValueField = unsignedValue;
}

std::vector<aTTSPackage> anEngineControlPacket::package() const {
  // This call must not return, since no package list follows it.
  RefusePackaging(56004,
                  "anEngineControlPacket :: package should not be called since packets of type "
                  "anEngineControlPacket are not to be sent out",
                  TTS_HERE);
}

void anEngineControlPacket::print(std::ostream& stream) const {
  stream << "TTS Engine Control Packet: ";
  aModulePacket::print(stream);
  stream << " Command: " << EngineControlCommandImage(commandField)
         << " Real Value: " << truncatedImageValue(realValueField) << " Unsigned Value:  " << unsignedValueField
         << " Voice:  ";
  voiceField.print(stream, "", true, false);
  stream << "\n";
}
