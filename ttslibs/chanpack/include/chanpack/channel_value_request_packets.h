#ifndef CHANPACK_CHANNEL_VALUE_REQUEST_PACKETS_H
#define CHANPACK_CHANNEL_VALUE_REQUEST_PACKETS_H

// The client asks for (type 2) or sets (type 11) a named channel value.
// Neither ever leaves the engine.

#include <cstdint>
#include <string>

#include "chanpack/packet.h"

class aChannelGetValuePacket : public aPacket {
 public:
  aChannelGetValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const char* symbolName);

  const std::string& symbolName() const { return symbolNameField; }
  // The server's name for the same field.
  const std::string& commandString() const { return symbolNameField; }

  std::vector<aTTSPackage> package() const override;  // raises 56006
  // The 64-byte name field; reading fails on an empty name.
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  std::string symbolNameField;
};

class aChannelSetValuePacket : public aPacket {
 public:
  aChannelSetValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const char* symbolName,
                         const char* value, uint32_t length);

  const std::string& symbolName() const { return symbolNameField; }
  const std::string& commandString() const { return symbolNameField; }
  const std::string& symbolValue() const { return symbolValueField; }

  std::vector<aTTSPackage> package() const override;  // raises 56011
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  std::string symbolNameField;
  std::string symbolValueField;
};

#endif
