/*
 * Holds text with its encoding numbers and a transcribe mask, and moves them to and from a record
 * stream. After the common header comes a fixed part with character encoding at byte 0, text
 * encoding at byte 2, mask at byte 4 and text length at byte 8, and then the text itself. The text
 * encoding decides whether the text is handled as wide in the stream, so both directions test it
 * in the same way. Making a package is refused.
 */
#include "chanpack/channel_get_transcription_packet.h"

#include <istream>
#include <ostream>

#include "chanpack/channel_text_packet.h"
#include "packet_support.h"
#include "wire_bytes.h"

aChannelGetTranscriptionPacket::aChannelGetTranscriptionPacket(uint16_t channelId, uint16_t moduleId,
                                                               uint16_t packetId, const char* text, uint32_t length,
                                                               uint16_t textEncoding, uint16_t characterEncoding,
                                                               uint32_t transcribeMask)
    : aPacket(channelGetTranscriptionPacketType, channelId, moduleId, packetId),
      characterEncodingField(characterEncoding),
      textField(text != nullptr ? std::string(text, length) : std::string()),
      textEncodingField(textEncoding),
      transcribeMaskField(transcribeMask) {}

std::vector<aTTSPackage> aChannelGetTranscriptionPacket::package() const {
  RefusePackaging(56005,
                  "aChannelGetTranscriptionPacket :: package should not be called since packets of "
                  "typeaChannelGetTranscriptionPacket are not to be sent",
                  TTS_HERE);
}

bool aChannelGetTranscriptionPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  uint8_t body[fixedPartSize];
  if (!readStreamBytes(stream, body, sizeof body)) return false;
  // Needed before the text can be read, because it tells readStreamText whether the following
  // bytes are wide.
  const uint16_t encoding = loadU16(body + 2);
  if (!readStreamText(stream, loadU32(body + 8), encoding == wideTextEncoding, textField)) return false;
  // The encodings and the mask are taken over after the text has been read, so a failed text read
  // leaves these three as they were.
  characterEncodingField = loadU16(body);
  textEncodingField = encoding;
  transcribeMaskField = loadU32(body + 4);
  return true;
}

bool aChannelGetTranscriptionPacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  // Bytes 8 to 11, where readFrom looks for the text length, stay zero here; body is passed to
  // writeStreamText along with the text.
  uint8_t body[fixedPartSize] = {};
  storeU16(body, characterEncodingField);
  storeU16(body + 2, textEncodingField);
  storeU32(body + 4, transcribeMaskField);
  return writeStreamText(stream, body, textField, textEncodingField == wideTextEncoding);
}

void aChannelGetTranscriptionPacket::print(std::ostream& stream) const {
  stream << "Get Transcription Packet: ";
  aPacket::print(stream);
  stream << " Char Encoding: " << characterEncodingField << " Text: " << textField
         << " Text Encoding: " << textEncodingField << " Transcribe Mask:" << transcribeMaskField;
}
