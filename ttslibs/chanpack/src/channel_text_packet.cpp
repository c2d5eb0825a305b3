/*
 * Carries text for a channel together with its encoding and position, both as an outgoing package
 * and as a stream record. The two forms share a fixed part with the encoding at byte 0 and the
 * text length at byte 8. The position at byte 4 is filled in for the stream alone. Text in the
 * wide encoding is converted when packaged, and the same encoding test steers the stream helpers.
 */
#include "chanpack/channel_text_packet.h"

#include <istream>
#include <ostream>

#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "packet_support.h"
#include "wire_bytes.h"

aChannelTextPacket::aChannelTextPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                       uint32_t textPosition, const char* text, uint32_t length,
                                       uint16_t textEncoding, aMessageList* messages)
    : aModulePacket(channelTextPacketType, channelId, moduleId, packetId, messages),
      textPositionField(textPosition),
      textField(text != nullptr ? std::string(text, length) : std::string()),
      textEncodingField(textEncoding) {}

std::vector<aTTSPackage> aChannelTextPacket::package() const {
  uint8_t body[fixedPartSize] = {};
  storeU16(body, textEncodingField);
  // The text position is not sent.
  std::vector<aTTSPackage> packages;
  if (textEncodingField == wideTextEncoding) {
    std::vector<uint8_t> wide;
    // Conversion comes before the length is stored, because the length has to be that of the
    // converted bytes and not of textField.
    if (!wideDataFromText(textField, wide)) {
      anException(unexpectedResultError, aMessage(56012, fatalErrorSeverity,
                                                  "aChannelTextPacket :: package ConvertToUnicode failed for %(1)",
                                                  TTS_HERE, textField))
          .raise();
    }
    storeU32(body + 8, static_cast<uint32_t>(wide.size()));
    // The converted bytes live in a local buffer, so they are moved into the package; the other
    // branch passes a pointer into textField, which outlives this call.
    packages.push_back(makePackage(body, std::move(wide)));
  } else {
    storeU32(body + 8, static_cast<uint32_t>(textField.size()));
    packages.push_back(makePackage(body, reinterpret_cast<const uint8_t*>(textField.data())));
  }
  return packages;
}

bool aChannelTextPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  uint8_t body[fixedPartSize];
  if (!readStreamBytes(stream, body, sizeof body)) return false;
  const uint16_t encoding = loadU16(body);
  if (!readStreamText(stream, loadU32(body + 8), encoding == wideTextEncoding, textField)) return false;
  // Set after the text has been read, so a failure there leaves encoding and position unchanged.
  textEncodingField = encoding;
  textPositionField = loadU32(body + 4);
  return true;
}

bool aChannelTextPacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  // Starts as zeros, which keeps the unused bytes 2 and 3 defined. The length at byte 8 is not set
  // here; writeStreamText receives the body together with the text.
  uint8_t body[fixedPartSize] = {};
  storeU16(body, textEncodingField);
  storeU32(body + 4, textPositionField);
  return writeStreamText(stream, body, textField, textEncodingField == wideTextEncoding);
}

void aChannelTextPacket::print(std::ostream& stream) const {
  stream << "Text Packet:\n";
  aModulePacket::print(stream);
  stream << "Position:      " << textPositionField << ",\n"
         << "Text Encoding: " << textEncodingField << ",\n"
         << "Text:          \"" << textField << "\".\n\n";
}
