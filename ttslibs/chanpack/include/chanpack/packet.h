#ifndef CHANPACK_PACKET_H
#define CHANPACK_PACKET_H

// The packet base and its two shared layers: aPacket (the 12-byte header),
// aChannelReferencedPacket (answers or belongs to an earlier packet) and
// aModulePacket (handed to modules, carries the list they report into).
//
// A packet has one holder at a time; the holder that takes it out deletes it.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "chanpack/package.h"

class aMessageList;
class aModuleStepControl;

class aPacket {
 public:
  // Stream flags: set once the header was read from / written to a binary stream.
  static constexpr uint32_t headerReadFlag = 4;
  static constexpr uint32_t headerWrittenFlag = 8;

  aPacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId);
  virtual ~aPacket() = default;
  aPacket(const aPacket&) = delete;
  aPacket& operator=(const aPacket&) = delete;

  // The packages that carry the packet on the pipe, in sending order. They
  // may borrow the packet's buffers: the packet must outlive them. Packets
  // that never leave the engine raise anException (unsupportedOperationError).
  virtual std::vector<aTTSPackage> package() const = 0;
  // Binary stream form: the header (at most once per packet), then each
  // class's own fields. False when the stream fails or the header read is
  // of another packet type.
  virtual bool readFrom(std::istream& stream);
  virtual bool writeTo(std::ostream& stream);
  // "aTTSPackage: Id=%d; Type=%d; chan=%d; "
  virtual std::string describeHeader() const;
  // One line without a line end; each class prints its title, its base, its fields.
  virtual void print(std::ostream& stream) const;

  uint16_t getType() const { return headerField.type; }
  uint16_t getChannelId() const { return headerField.channelId; }
  uint16_t getModuleId() const { return headerField.moduleId; }
  uint16_t getPacketId() const { return headerField.packetId; }
  void setModuleId(uint16_t id) { headerField.moduleId = id; }
  void setPacketId(uint16_t id) { headerField.packetId = id; }
  const aPackageHeader& header() const { return headerField; }
  uint32_t streamFlags() const { return streamFlagsField; }

 protected:
  // The package header with this packet's header and the given body.
  aTTSPackage makePackage(const uint8_t* body, const uint8_t* borrowedData) const;
  aTTSPackage makePackage(const uint8_t* body, std::vector<uint8_t> ownedData) const;

 private:
  uint32_t streamFlagsField = 2;
  aPackageHeader headerField;
};

class aChannelReferencedPacket : public aPacket {
 public:
  aChannelReferencedPacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                           uint16_t referenceId, uint16_t resultCode);

  uint16_t referenceId() const { return referenceIdField; }
  void setReferenceId(uint16_t id) { referenceIdField = id; }
  uint16_t resultCode() const { return resultCodeField; }
  void setResultCode(uint16_t code) { resultCodeField = code; }

  void print(std::ostream& stream) const override;

 protected:
  // Reads and writes the reference id and the result code as the first
  // four bytes of the class's body.
  void storeReference(uint8_t* body) const;
  void loadReference(const uint8_t* body);

 private:
  uint16_t referenceIdField;
  uint16_t resultCodeField;
};

class aModulePacket : public aChannelReferencedPacket {
 public:
  aModulePacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                aMessageList* messages);

  // Where every module that handles the packet posts its messages; not owned.
  aMessageList* messageList() const { return messagesField; }
  void setMessageList(aMessageList* messages) { messagesField = messages; }
  // The control of the channel step that runs the packet (stop requests,
  // early audio), or null; not owned.
  aModuleStepControl* stepControl() const { return stepControlField; }
  void setStepControl(aModuleStepControl* control) { stepControlField = control; }

  void print(std::ostream& stream) const override;

 private:
  aMessageList* messagesField;
  aModuleStepControl* stepControlField = nullptr;
};

// Reads or writes exactly size bytes of a binary stream; false on failure.
bool readStreamBytes(std::istream& stream, void* buffer, std::size_t size);
bool writeStreamBytes(std::ostream& stream, const void* buffer, std::size_t size);

#endif
