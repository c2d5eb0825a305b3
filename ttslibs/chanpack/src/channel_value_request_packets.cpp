/*
 * Reads and writes the requests to get or set a named value on a channel. A get record is the
 * common header and a symbol name field of fixed size; a set record adds a four-byte length after
 * the name and then the value itself. Both packets refuse to be packaged, so they travel through
 * streams alone in this code.
 */
#include "chanpack/channel_value_request_packets.h"

#include <istream>
#include <ostream>

#include "packet_support.h"
#include "wire_bytes.h"

aChannelGetValuePacket::aChannelGetValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                               const char* symbolName)
    : aPacket(channelGetValuePacketType, channelId, moduleId, packetId),
      symbolNameField(symbolName != nullptr ? symbolName : "") {}

// Leaves without a return value, which is valid as long as RefusePackaging does not return.
std::vector<aTTSPackage> aChannelGetValuePacket::package() const {
  RefusePackaging(56006,
                  "aChannelGetValuePacket :: package should not be called since packets of typeaChannelGetValuePacket "
                  "are not to be sent out",
                  TTS_HERE);
}

bool aChannelGetValuePacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  // The name field has the same size for any name, so the whole field is consumed and the stream
  // stands at the next record even when the name is short.
  uint8_t field[symbolNameFieldSize];
  if (!readStreamBytes(stream, field, sizeof field)) return false;
  symbolNameField = loadSymbolName(field);
  // A request without a name is reported as failed, although the field has been consumed and the
  // member is by then empty.
  return !symbolNameField.empty();
}

bool aChannelGetValuePacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  uint8_t field[symbolNameFieldSize];
  storeSymbolName(field, symbolNameField);
  return writeStreamBytes(stream, field, sizeof field);
}

void aChannelGetValuePacket::print(std::ostream& stream) const {
  stream << "Get Value Packet: ";
  aPacket::print(stream);
  stream << " Symbol Name: " << symbolNameField;
}

// The value's length is passed in, so it may contain NULs, while the symbol name ends at its first
// NUL. A null pointer gives an empty string in either case.
aChannelSetValuePacket::aChannelSetValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                               const char* symbolName, const char* value, uint32_t length)
    : aPacket(channelSetValuePacketType, channelId, moduleId, packetId),
      symbolNameField(symbolName != nullptr ? symbolName : ""),
      symbolValueField(value != nullptr ? std::string(value, length) : std::string()) {}

std::vector<aTTSPackage> aChannelSetValuePacket::package() const {
  RefusePackaging(56011,
                  "aChannelSetValuePacket :: package should not be called since packets of typeaChannelSetValuePacket "
                  "are not to be sent out",
                  TTS_HERE);
}

bool aChannelSetValuePacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  uint8_t body[symbolNameFieldSize + 4];
  if (!readStreamBytes(stream, body, sizeof body)) return false;
  const uint32_t length = loadU32(body + symbolNameFieldSize);
  // Checked before the string is allocated, so the length in the record cannot demand more than
  // the limit. Length 0 is accepted and means an empty value.
  if (length > maximumShortTextDataLength) return false;
  std::string value(length, '\0');
  if (!readStreamBytes(stream, value.data(), length)) return false;
  // Name and value are replaced together once the full record is in, so a short read does not
  // leave a new name with an old value.
  symbolNameField = loadSymbolName(body);
  symbolValueField = std::move(value);
  return true;
}

bool aChannelSetValuePacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  uint8_t body[symbolNameFieldSize + 4];
  storeSymbolName(body, symbolNameField);
  // The length sits directly behind the name field, where readFrom expects it: a value "2" stores
  // 1 here, and one byte follows the body.
  storeU32(body + symbolNameFieldSize, static_cast<uint32_t>(symbolValueField.size()));
  return writeStreamBytes(stream, body, sizeof body) &&
         writeStreamBytes(stream, symbolValueField.data(), symbolValueField.size());
}

void aChannelSetValuePacket::print(std::ostream& stream) const {
  stream << "Set Value Packet: ";
  aPacket::print(stream);
  stream << " Symbol Name: " << symbolNameField << " Symbol Value: " << symbolValueField;
}
