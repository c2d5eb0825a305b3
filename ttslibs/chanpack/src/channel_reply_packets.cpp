/*
 * Builds the replies a channel gives: the result of opening, a symbol's value, a notification and
 * a transcription. Each reply lays out one body, beginning with the reference fields of the common
 * base, and makes a single package from it plus any trailing data. Writing to a stream reuses that
 * package after the common header, so a change of layout in package also changes the record and
 * has to be matched in readFrom. Reading collects body and data first and then updates the
 * members.
 */
#include "chanpack/channel_reply_packets.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "packet_support.h"
#include "wire_bytes.h"

namespace {

// A view of the string's own bytes, not a copy; it holds as long as the string is neither changed
// nor destroyed.
const uint8_t* textBytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// Writes the header and the stream form of the packet's one package.
bool writeReply(aPacket& packet, std::ostream& stream) {
  // The use of front below needs package to return at least one entry, which holds for the four
  // replies that call this.
  const std::vector<aTTSPackage> packages = packet.package();
  // The qualified call picks the plain header writer. A virtual call would lead back into the
  // writeTo that called this helper and recurse without end.
  return packet.aPacket::writeTo(stream) && writeStreamPackage(stream, packages.front());
}

}  // namespace

aChannelOpenNotifyPacket::aChannelOpenNotifyPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                                   uint16_t referenceId, uint16_t resultCode, uint16_t openChannelId)
    : aChannelReferencedPacket(channelOpenNotifyPacketType, channelId, moduleId, packetId, referenceId, resultCode),
      openChannelIdField(openChannelId) {}

std::vector<aTTSPackage> aChannelOpenNotifyPacket::package() const {
  // The reference takes the start of the body and the opened channel's id goes to byte 4. The last
  // two bytes stay zero, and there is no data behind the body.
  uint8_t body[8] = {};
  storeReference(body);
  storeU16(body + 4, openChannelIdField);
  std::vector<aTTSPackage> packages;
  packages.push_back(makePackage(body, nullptr));
  return packages;
}

bool aChannelOpenNotifyPacket::readFrom(std::istream& stream) {
  std::vector<uint8_t> body;
  std::string data;
  if (!aPacket::readFrom(stream) || !readStreamPackage(stream, getType(), body, data)) return false;
  loadReference(body.data());
  openChannelIdField = loadU16(body.data() + 4);
  return true;
}

bool aChannelOpenNotifyPacket::writeTo(std::ostream& stream) { return writeReply(*this, stream); }

void aChannelOpenNotifyPacket::print(std::ostream& stream) const {
  stream << "Open Notify Packet: ";
  aChannelReferencedPacket::print(stream);
  stream << " Open Channel ID: " << openChannelIdField;
}

aChannelValuePacket::aChannelValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                         uint16_t referenceId, uint16_t resultCode, const char* symbolName,
                                         std::string value)
    : aChannelReferencedPacket(channelValuePacketType, channelId, moduleId, packetId, referenceId, resultCode),
      symbolNameField(symbolName != nullptr ? symbolName : ""),
      valueField(std::move(value)) {}

// The body is 72 bytes: reference at byte 0, symbol name from byte 4 to 67 and value length at
// byte 68. A value "11025" stores length 5 and follows as data.
std::vector<aTTSPackage> aChannelValuePacket::package() const {
  uint8_t body[72] = {};
  storeReference(body);
  storeSymbolName(body + 4, symbolNameField);
  storeU32(body + 68, static_cast<uint32_t>(valueField.size()));
  std::vector<aTTSPackage> packages;
  packages.push_back(makePackage(body, textBytes(valueField)));
  return packages;
}

bool aChannelValuePacket::readFrom(std::istream& stream) {
  std::vector<uint8_t> body;
  std::string data;
  if (!aPacket::readFrom(stream) || !readStreamPackage(stream, getType(), body, data)) return false;
  // The offsets mirror package. The length at byte 68 is not looked at here, since the value
  // arrives already separated in data.
  loadReference(body.data());
  symbolNameField = loadSymbolName(body.data() + 4);
  valueField = std::move(data);
  return true;
}

bool aChannelValuePacket::writeTo(std::ostream& stream) { return writeReply(*this, stream); }

void aChannelValuePacket::print(std::ostream& stream) const {
  stream << "Value Notify Packet: ";
  aChannelReferencedPacket::print(stream);
  stream << " Symbol Name: " << symbolNameField << "Value: " << valueField;
}

aChannelNotifyPacket::aNotificationBlock::aNotificationBlock(uint16_t notificationId, const void* data) {
  // Id 0 stands for no notification and skips init, which would refuse it. The result of init is
  // not passed on, so a refused id leaves the block as default-constructed.
  if (notificationId != 0) init(notificationId, data);
}

// Accepts ids 1 to 5 and returns false without changing the block when the id or its data is
// unacceptable. The tree-made notification is the one that carries data.
bool aChannelNotifyPacket::aNotificationBlock::init(uint16_t notificationId, const void* data) {
  if (notificationId < 1 || notificationId > 5) return false;
  if (notificationId == treeMadeNotification) {
    if (data == nullptr) return false;
    // Copies a fixed number of bytes, so data must point to at least treeMadeDataLength of them;
    // the caller has to make sure of that.
    std::memcpy(dataField.data(), data, treeMadeDataLength);
    dataLengthField = treeMadeDataLength;
  } else {
    // Other notifications have no payload. Setting the length to 0 hides bytes left from an
    // earlier tree-made notification, and any data passed in is ignored.
    dataLengthField = 0;
  }
  notificationIdField = notificationId;
  return true;
}

aChannelNotifyPacket::aChannelNotifyPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                           uint16_t referenceId, uint16_t resultCode, uint16_t notificationId,
                                           const void* data)
    : aChannelReferencedPacket(channelNotifyPacketType, channelId, moduleId, packetId, referenceId, resultCode),
      blockField(notificationId, data) {}

std::vector<aTTSPackage> aChannelNotifyPacket::package() const {
  uint8_t body[12] = {};
  storeReference(body);
  // The id fills bytes 4 and 5, bytes 6 and 7 stay zero, and the data length starts at byte 8.
  storeU16(body + 4, blockField.notificationId());
  storeU32(body + 8, blockField.dataLength());
  std::vector<aTTSPackage> packages;
  packages.push_back(makePackage(body, blockField.data()));
  return packages;
}

bool aChannelNotifyPacket::readFrom(std::istream& stream) {
  std::vector<uint8_t> body;
  std::string data;
  if (!aPacket::readFrom(stream) || !readStreamPackage(stream, getType(), body, data)) return false;
  const uint16_t id = loadU16(body.data() + 4);
  // Checked ahead of init, which cannot see how long the data is and would read past the end of a
  // shorter string.
  if (id == treeMadeNotification && data.size() != treeMadeDataLength) return false;
  // Built aside and assigned at the end, so a refused notification leaves both the old block and
  // the old reference in place. Id 0 is valid in a record and yields an empty block.
  aNotificationBlock block;
  if (id != 0 && !block.init(id, data.data())) return false;
  loadReference(body.data());
  blockField = block;
  return true;
}

bool aChannelNotifyPacket::writeTo(std::ostream& stream) { return writeReply(*this, stream); }

void aChannelNotifyPacket::print(std::ostream& stream) const {
  stream << "Notify Packet: ";
  aChannelReferencedPacket::print(stream);
  stream << " Notification ID = " << blockField.notificationId();
}

// The transcription is read up to its terminating NUL, as no length is passed. Null is taken as an
// empty transcription.
aChannelTranscriptionPacket::aChannelTranscriptionPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                                         const char* transcription, uint16_t characterEncoding,
                                                         uint16_t referenceId, uint16_t resultCode)
    : aChannelReferencedPacket(channelTranscriptionPacketType, channelId, moduleId, packetId, referenceId,
                               resultCode),
      transcriptionField(transcription != nullptr ? transcription : ""),
      characterEncodingField(characterEncoding) {}

std::vector<aTTSPackage> aChannelTranscriptionPacket::package() const {
  uint8_t body[12] = {};
  storeReference(body);
  storeU16(body + 4, characterEncodingField);
  // The length counts bytes of the stored string, without a terminating NUL, and matches the data
  // handed to makePackage.
  storeU32(body + 8, static_cast<uint32_t>(transcriptionField.size()));
  std::vector<aTTSPackage> packages;
  packages.push_back(makePackage(body, textBytes(transcriptionField)));
  return packages;
}

bool aChannelTranscriptionPacket::readFrom(std::istream& stream) {
  std::vector<uint8_t> body;
  std::string data;
  if (!aPacket::readFrom(stream) || !readStreamPackage(stream, getType(), body, data)) return false;
  loadReference(body.data());
  transcriptionField = std::move(data);
  return true;
}

bool aChannelTranscriptionPacket::writeTo(std::ostream& stream) { return writeReply(*this, stream); }

void aChannelTranscriptionPacket::print(std::ostream& stream) const {
  stream << "Transcription Packet: ";
  aChannelReferencedPacket::print(stream);
  stream << " Transcription: " << transcriptionField << " Character Encoding: " << characterEncodingField;
}
