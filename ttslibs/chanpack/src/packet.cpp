/*
 * Supplies the base of the packet classes: the header, its reading and writing on streams, and the
 * making of packages from it. Derived layers add a reference id with a result code, then a pointer
 * to a message list. Flags remember that the header has already passed through a stream, so
 * repeated calls do not read or write it twice. Subclasses lay out their body themselves and pass
 * it to makePackage, which combines it with the header.
 */
#include "chanpack/packet.h"

#include <istream>
#include <new>
#include <ostream>

#include "cppbase/images.h"
#include "wire_bytes.h"

bool readStreamBytes(std::istream& stream, void* buffer, std::size_t size) {
  if (size == 0) return static_cast<bool>(stream);
  stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
  // Both tests count: the full number of bytes must have come and the stream must still be in a
  // good state.
  return static_cast<std::size_t>(stream.gcount()) == size && static_cast<bool>(stream);
}

bool writeStreamBytes(std::ostream& stream, const void* buffer, std::size_t size) {
  if (size > 0) stream.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(size));
  return static_cast<bool>(stream);
}

aPacket::aPacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId)
    : headerField{packageMagicNumber, channelId, moduleId, packetId, type} {}

bool aPacket::readFrom(std::istream& stream) {
  // With the header already taken, the stream stands at the body; reading again would swallow body
  // bytes as a header.
  if (streamFlagsField & headerReadFlag) return static_cast<bool>(stream);
  // Read into a local first, so a short read or a wrong type leaves this packet's own header
  // unchanged, though the bytes are gone from the stream.
  aPackageHeader read;
  if (!readStreamBytes(stream, &read, sizeof read)) return false;
  // A header of another type would leave this packet claiming a layout it
  // does not have; its replies and packages would then be cut to that size.
  if (read.type != headerField.type) return false;
  headerField = read;
  streamFlagsField |= headerReadFlag;
  return true;
}

bool aPacket::writeTo(std::ostream& stream) {
  if (streamFlagsField & headerWrittenFlag) return static_cast<bool>(stream);
  if (!writeStreamBytes(stream, &headerField, sizeof headerField)) return false;
  // Set only after success, so a failed write is not taken for a written header.
  streamFlagsField |= headerWrittenFlag;
  return true;
}

std::string aPacket::describeHeader() const { return describePackage(headerField); }

void aPacket::print(std::ostream& stream) const {
  stream << "Packet Type: " << headerField.type << " Channel ID: " << headerField.channelId
         << " Module ID: " << headerField.moduleId << " Packet ID: " << headerField.packetId;
}

// The data is lent, not copied, so it has to outlive the returned package. The body is copied and
// may be a local buffer of the caller.
aTTSPackage aPacket::makePackage(const uint8_t* body, const uint8_t* borrowedData) const {
  aTTSPackage made;
  // A package left empty would go out as a header of zeros: the client's
  // stream out of step.
  if (!made.assign(headerField, body, borrowedData)) throw std::bad_alloc();
  return made;
}

// The vector moves into the package, which then needs nothing from the caller to stay alive.
aTTSPackage aPacket::makePackage(const uint8_t* body, std::vector<uint8_t> ownedData) const {
  aTTSPackage made;
  if (!made.assign(headerField, body, std::move(ownedData))) throw std::bad_alloc();
  return made;
}

aChannelReferencedPacket::aChannelReferencedPacket(uint16_t type, uint16_t channelId, uint16_t moduleId,
                                                   uint16_t packetId, uint16_t referenceId, uint16_t resultCode)
    : aPacket(type, channelId, moduleId, packetId), referenceIdField(referenceId), resultCodeField(resultCode) {}

void aChannelReferencedPacket::print(std::ostream& stream) const {
  aPacket::print(stream);
  stream << " Reference Id: " << referenceIdField << " Result Code " << resultCodeField;
}

// Fills the first four bytes of the body, id then result code, in native order; loadReference
// reads the same two places, so both must change together.
void aChannelReferencedPacket::storeReference(uint8_t* body) const {
  storeU16(body, referenceIdField);
  storeU16(body + 2, resultCodeField);
}

void aChannelReferencedPacket::loadReference(const uint8_t* body) {
  referenceIdField = loadU16(body);
  resultCodeField = loadU16(body + 2);
}

// Reference id and result code start at 0. The message list is only pointed to, and its address is
// what print shows.
aModulePacket::aModulePacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                             aMessageList* messages)
    : aChannelReferencedPacket(type, channelId, moduleId, packetId, 0, 0), messagesField(messages) {}

void aModulePacket::print(std::ostream& stream) const {
  aChannelReferencedPacket::print(stream);
  stream << " Message Handler:  " << AddressImage(messagesField);
}
