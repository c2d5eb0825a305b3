#ifndef CHANPACK_CHANNEL_COMMAND_PACKETS_H
#define CHANPACK_CHANNEL_COMMAND_PACKETS_H

// Server commands from the client: numeric (type 10) and as text (type 9).
// Neither ever leaves the engine.

#include <cstdint>
#include <string>

#include "chanpack/packet.h"

class aChannelCommandPacket : public aPacket {
 public:
  aChannelCommandPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t commandId);

  uint16_t commandId() const { return commandIdField; }

  std::vector<aTTSPackage> package() const override;  // raises 56001
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  uint16_t commandIdField;
};

class aChannelCommandStringPacket : public aPacket {
 public:
  // Longest command the binary stream form reads.
  static constexpr uint32_t maximumStreamCommandLength = 127;

  aChannelCommandStringPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const char* text,
                              uint32_t length);

  const std::string& commandString() const { return commandStringField; }

  std::vector<aTTSPackage> package() const override;  // raises 56002
  // A length of 0 fails both ways; reading also refuses more than 127 bytes.
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  std::string commandStringField;
};

#endif
