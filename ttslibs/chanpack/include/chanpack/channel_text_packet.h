#ifndef CHANPACK_CHANNEL_TEXT_PACKET_H
#define CHANPACK_CHANNEL_TEXT_PACKET_H

// Text to speak (type 3): from the client, between modules, and back out.

#include <cstdint>
#include <string>

#include "chanpack/packet.h"

// Text encodings of text and get-transcription packets.
constexpr uint16_t wideTextEncoding = 1;   // 16-bit characters
constexpr uint16_t byteTextEncoding = 2;   // bytes (every text inside the engine)
// Text position of the empty text with which a channel flushes its front end.
constexpr uint32_t flushTextPosition = 0xFFFFFFFF;

class aChannelTextPacket : public aModulePacket {
 public:
  static constexpr uint32_t fixedPartSize = 12;

  // length bytes of text (null text: empty).
  aChannelTextPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint32_t textPosition,
                     const char* text, uint32_t length, uint16_t textEncoding, aMessageList* messages);

  uint32_t textPosition() const { return textPositionField; }
  const std::string& text() const { return textField; }
  void setText(std::string text) { textField = std::move(text); }
  uint16_t textEncoding() const { return textEncodingField; }

  // One package; encoding 1 sends the text as 16-bit characters (56012 when
  // it has no such form), any other the bytes as they are.
  std::vector<aTTSPackage> package() const override;
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  uint32_t textPositionField;
  std::string textField;
  uint16_t textEncodingField;
};

#endif
