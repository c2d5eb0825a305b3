/*
 * Carries one transcription request inward: the constructor or readFrom fills the text, its two
 * encoding codes and the mask, and the const getters hand them to the engine. Asking for its
 * package raises an error, since the answer goes back in a separate aChannelTranscriptionPacket.
 */
#ifndef CHANPACK_CHANNEL_GET_TRANSCRIPTION_PACKET_H
#define CHANPACK_CHANNEL_GET_TRANSCRIPTION_PACKET_H

// The client asks for the phonetic transcription of a text (type 4).

#include <cstdint>
#include <string>

#include "chanpack/packet.h"

class aChannelGetTranscriptionPacket : public aPacket {
 public:
  static constexpr uint32_t fixedPartSize = 12;

  // textEncoding and characterEncoding are adjacent and share a type, so swapping them compiles
  // without complaint.
  aChannelGetTranscriptionPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const char* text,
                                 uint32_t length, uint16_t textEncoding, uint16_t characterEncoding,
                                 uint32_t transcribeMask);

  uint16_t characterEncoding() const { return characterEncodingField; }
  const std::string& text() const { return textField; }
  uint16_t textEncoding() const { return textEncodingField; }
  uint32_t transcribeMask() const { return transcribeMaskField; }

  std::vector<aTTSPackage> package() const override;  // raises 56005
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  uint16_t characterEncodingField;
  std::string textField;
  uint16_t textEncodingField;
  uint32_t transcribeMaskField;
};

#endif
