#ifndef CHANPACK_CHANNEL_REPLY_PACKETS_H
#define CHANPACK_CHANNEL_REPLY_PACKETS_H

// The engine's answers to client requests: open notify (type 5), value
// (type 6), notify (type 13) and transcription (type 8). Each leaves the
// engine as exactly one package whose data, if any, it lends.

#include <array>
#include <cstdint>
#include <string>

#include "chanpack/packet.h"

class aChannelOpenNotifyPacket : public aChannelReferencedPacket {
 public:
  // Result codes of an open request.
  static constexpr uint16_t openedResult = 0;
  static constexpr uint16_t failedResult = 1;

  aChannelOpenNotifyPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t referenceId,
                           uint16_t resultCode, uint16_t openChannelId);

  uint16_t openChannelId() const { return openChannelIdField; }

  std::vector<aTTSPackage> package() const override;
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  uint16_t openChannelIdField;
};

class aChannelValuePacket : public aChannelReferencedPacket {
 public:
  aChannelValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t referenceId,
                      uint16_t resultCode, const char* symbolName, std::string value);
  // A null value is an empty one.
  aChannelValuePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t referenceId,
                      uint16_t resultCode, const char* symbolName, const char* value)
      : aChannelValuePacket(channelId, moduleId, packetId, referenceId, resultCode, symbolName,
                            std::string(value != nullptr ? value : "")) {}

  const std::string& symbolName() const { return symbolNameField; }
  const std::string& value() const { return valueField; }

  // The name's first 63 characters go in a zero-filled 64-byte field.
  std::vector<aTTSPackage> package() const override;
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  std::string symbolNameField;
  std::string valueField;
};

class aChannelNotifyPacket : public aChannelReferencedPacket {
 public:
  // The tree packet's two words go with notification 2.
  static constexpr uint16_t treeMadeNotification = 2;
  static constexpr uint32_t treeMadeDataLength = 8;

  class aNotificationBlock {
   public:
    aNotificationBlock() = default;
    // Calls init only for a non-zero id.
    aNotificationBlock(uint16_t notificationId, const void* data);
    virtual ~aNotificationBlock() = default;
    // Ids 1 to 5 are accepted; id 2 copies 8 bytes of data (refused when
    // there are none), the others keep none. The id is stored only when accepted.
    bool init(uint16_t notificationId, const void* data);

    uint16_t notificationId() const { return notificationIdField; }
    uint32_t dataLength() const { return dataLengthField; }
    const uint8_t* data() const { return dataLengthField != 0 ? dataField.data() : nullptr; }

   private:
    uint16_t notificationIdField = 0;
    uint32_t dataLengthField = 0;
    std::array<uint8_t, treeMadeDataLength> dataField{};
  };

  // data: the 8 bytes of notification 2, else ignored.
  aChannelNotifyPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t referenceId,
                       uint16_t resultCode, uint16_t notificationId, const void* data);

  uint16_t notificationId() const { return blockField.notificationId(); }
  uint32_t dataLength() const { return blockField.dataLength(); }
  const uint8_t* data() const { return blockField.data(); }

  std::vector<aTTSPackage> package() const override;
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  aNotificationBlock blockField;
};

class aChannelTranscriptionPacket : public aChannelReferencedPacket {
 public:
  aChannelTranscriptionPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const char* transcription,
                              uint16_t characterEncoding, uint16_t referenceId, uint16_t resultCode);

  const std::string& transcription() const { return transcriptionField; }
  uint16_t characterEncoding() const { return characterEncodingField; }

  std::vector<aTTSPackage> package() const override;
  // Reading keeps the packet's own character encoding.
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  std::string transcriptionField;
  uint16_t characterEncodingField;
};

#endif
