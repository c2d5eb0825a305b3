/*
 * Carries commands to a channel, either as a 16-bit number or as a string, and reads and writes
 * them as stream records. Each record is the common packet header followed by the command: a
 * four-byte field for the number, or a four-byte length and then that many characters for the
 * string. Neither packet can be turned into an outgoing package, so the stream form is the one way
 * out of memory here.
 */
#include "chanpack/channel_command_packets.h"

#include <istream>
#include <ostream>

#include "packet_support.h"
#include "wire_bytes.h"

aChannelCommandPacket::aChannelCommandPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                             uint16_t commandId)
    : aPacket(channelCommandPacketType, channelId, moduleId, packetId), commandIdField(commandId) {}

// Nothing is returned after the refusal, so RefusePackaging must not come back to this method.
std::vector<aTTSPackage> aChannelCommandPacket::package() const {
  RefusePackaging(56001,
                  "aChannelCommandPacket :: package should not be called since packets of type "
                  "aChannelCommandPacket are not to be sent out",
                  TTS_HERE);
}

bool aChannelCommandPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  // The field is four bytes wide although the id fills just the first two. All four have to be
  // consumed to reach the next record, and writeTo sends the last two as zero.
  uint8_t body[4];
  if (!readStreamBytes(stream, body, sizeof body)) return false;
  commandIdField = loadU16(body);
  return true;
}

bool aChannelCommandPacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  uint8_t body[4] = {};
  storeU16(body, commandIdField);
  return writeStreamBytes(stream, body, sizeof body);
}

void aChannelCommandPacket::print(std::ostream& stream) const {
  stream << "Command Packet: ";
  aPacket::print(stream);
  stream << " CommandId: " << commandIdField;
}

// The length is counted by the caller, so the text needs no terminating NUL and may contain one. A
// null text gives an empty command whatever the length says.
aChannelCommandStringPacket::aChannelCommandStringPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                                         const char* text, uint32_t length)
    : aPacket(channelCommandStringPacketType, channelId, moduleId, packetId),
      commandStringField(text != nullptr ? std::string(text, length) : std::string()) {}

std::vector<aTTSPackage> aChannelCommandStringPacket::package() const {
  RefusePackaging(56002,
                  "aChannelCommandStringPacket :: package should not be called since packets of type "
                  "aChannelCommandStringPacket are not to be sent out",
                  TTS_HERE);
}

bool aChannelCommandStringPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  uint8_t lengthBytes[4];
  if (!readStreamBytes(stream, lengthBytes, sizeof lengthBytes)) return false;
  const uint32_t length = loadU32(lengthBytes);
  // A longer command would leave its tail to be taken for the next record.
  if (length == 0 || length > maximumStreamCommandLength) return false;
  // Sized after the length check, so a bad length in the stream cannot cause a huge allocation.
  // The member is replaced once the whole text has arrived, and a short read leaves the old
  // command in place.
  std::string text(length, '\0');
  if (!readStreamBytes(stream, text.data(), length)) return false;
  commandStringField = std::move(text);
  return true;
}

bool aChannelCommandStringPacket::writeTo(std::ostream& stream) {
  // An empty command is refused before the header goes out, since readFrom rejects length 0 and
  // half a record would upset whatever follows it.
  if (commandStringField.empty()) return false;
  if (!aPacket::writeTo(stream)) return false;
  uint8_t lengthBytes[4];
  storeU32(lengthBytes, static_cast<uint32_t>(commandStringField.size()));
  return writeStreamBytes(stream, lengthBytes, sizeof lengthBytes) &&
         writeStreamBytes(stream, commandStringField.data(), commandStringField.size());
}

void aChannelCommandStringPacket::print(std::ostream& stream) const {
  stream << "Command String Packet: ";
  aPacket::print(stream);
  stream << " Command String: " << commandStringField;
}
