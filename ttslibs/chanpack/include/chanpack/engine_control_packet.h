/*
 * Takes a command to a module and brings the answer back in the same object. The channel builds
 * the packet with a command and at most one number, the module's control entry reads them and
 * stores its answer through the setters or voice(), and the channel then reads the getters. A null
 * return from that entry means there is no answer to read.
 */
#ifndef CHANPACK_ENGINE_CONTROL_PACKET_H
#define CHANPACK_ENGINE_CONTROL_PACKET_H

// One control command from a channel to a module's control entry (type 17);
// the module's answer comes back in the same packet. Never leaves the engine.

#include <cstdint>
#include <string>

#include "chanpack/packet.h"
#include "common/tree/voice.h"

// The fixed underlying type lets a variable hold numbers without an enumerator, so a switch over
// commands still needs a default.
enum anEngineControlCommand : uint32_t {
  ECC_InvalidCommand = 0,
  ECC_ClearTextBuffer = 1,
  ECC_ClearTree = 2,
  ECC_GetBookmarkMask = 3,
  ECC_GetCatAIEInventory = 4,
  ECC_GetGetAIEInventory = 5,
  ECC_GetOutputEncoding = 6,
  ECC_GetReferenceFrequency = 7,
  ECC_GetSamplingRate = 8,
  ECC_GetSpeechRate = 9,
  ECC_GetStartingVoice = 10,
  ECC_GetVolume = 11,
  ECC_SetBookmarkMask = 12,
  ECC_SetCatAIEInventory = 13,
  ECC_SetGetAIEInventory = 14,
  ECC_SetOutputEncoding = 15,
  ECC_SetReferenceFrequency = 16,
  ECC_SetSamplingRate = 17,
  ECC_SetSpeechRate = 18,
  ECC_SetStartingVoice = 19,
  ECC_SetVolume = 20
};

// One more than the highest command, as the values run from 0 to 20 without a gap: 20 is in range,
// 21 is not. Raise it with each command added.
constexpr uint32_t engineControlCommandCount = 21;

// "ECC_SetVolume" and the like; "??? anEngineControlCommand = N ???" outside the table.
std::string EngineControlCommandImage(uint32_t command);

class anEngineControlPacket : public aModulePacket {
 public:
  // Both values 0; the voice is the default male voice.
  anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, anEngineControlCommand command,
                        aMessageList* messages);
  // This overload and the next differ only in float against uint32_t, so a plain int or double
  // argument is ambiguous: pass 5.0f or 5u.
  anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, anEngineControlCommand command,
                        float realValue, aMessageList* messages);
  anEngineControlPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, anEngineControlCommand command,
                        uint32_t unsignedValue, aMessageList* messages);

  anEngineControlCommand command() const { return commandField; }
  void setCommand(anEngineControlCommand command) { commandField = command; }
  float realValue() const { return realValueField; }
  void setRealValue(float value) { realValueField = value; }
  uint32_t unsignedValue() const { return unsignedValueField; }
  void setUnsignedValue(uint32_t value) { unsignedValueField = value; }
  const aVoice& voice() const { return voiceField; }
  aVoice& voice() { return voiceField; }
  void setVoice(const aVoice& voice) { voiceField = voice; }

  std::vector<aTTSPackage> package() const override;  // raises 56004
  void print(std::ostream& stream) const override;

 private:
  // Has no default initializer, unlike the two numbers below, so each constructor must set it.
  anEngineControlCommand commandField;
  float realValueField = 0.0f;
  uint32_t unsignedValueField = 0;
  aVoice voiceField;
};

#endif
