/*
 * Turns a run of samples and its bookmarks into packages or stream records. Both forms begin with
 * an empty start-of-speech record when that flag is set and end with a wave record carrying the
 * other flags. In between they differ: package() lists the bookmarks and then sends the samples in
 * one piece, while writeTo() cuts the samples at the bookmark locations.
 */
#include "chanpack/wave_synt_packet.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "packet_support.h"
#include "wire_bytes.h"

aWaveSyntPacket::aWaveSyntPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, aMessageList* messages,
                                 std::size_t initialStreamSize)
    : aBinaryStreamPacket(waveSyntPacketType, channelId, moduleId, packetId, messages, initialStreamSize) {}

void aWaveSyntPacket::storeWaveBody(uint8_t* body, uint16_t code, uint32_t length) const {
  // Callers pass an uninitialized array, so bytes 10 and 11, which no store below reaches, get
  // their zeros here.
  std::fill(body, body + waveBodySize, uint8_t{0});
  storeReference(body);
  storeU32(body + 4, outputEncodingField);
  storeU16(body + 8, code);
  storeU32(body + 12, length);
}

std::vector<aTTSPackage> aWaveSyntPacket::package() const {
  std::vector<aTTSPackage> packages;
  packages.reserve(bookMarksField.size() + 2);
  uint8_t body[waveBodySize];
  if (speechBoundaryField & startOfSpeechBoundary) {
    storeWaveBody(body, startOfSpeechBoundary, 0);
    packages.push_back(makePackage(body, nullptr));
  }
  for (const auto& point : bookMarksField) {
    const aChannelBookMarkPacket mark(getChannelId(), getModuleId(), getPacketId(), point.get());
    packages.emplace_back();
    // One bookmark that cannot be packaged drops the whole list, so the caller gets nothing rather
    // than a part.
    if (!mark.packageInto(packages.back())) return {};
  }
  // The start flag has had its own package: boundary 7 goes out as 1 and then 6.
  storeWaveBody(body, static_cast<uint16_t>(speechBoundaryField & ~startOfSpeechBoundary), streamSize());
  packages.push_back(makePackage(body, streamData()));
  return packages;
}

bool aWaveSyntPacket::writeRecord(std::ostream& stream, uint16_t code, uint32_t from, uint32_t to) const {
  uint8_t body[waveBodySize];
  storeWaveBody(body, code, to - from);
  return writeStreamBytes(stream, body, sizeof body) &&
         (to == from || writeStreamBytes(stream, streamData() + from, to - from));
}

bool aWaveSyntPacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  const uint32_t size = streamSize();
  if ((speechBoundaryField & startOfSpeechBoundary) && !writeRecord(stream, startOfSpeechBoundary, 0, 0)) {
    return false;
  }
  uint32_t written = 0;
  for (const auto& point : bookMarksField) {
    // A location past the samples stands at their end.
    const uint32_t location = std::min(point->location(), size);
    // With 10 bytes and marks at 4, 4 and 20, this writes bytes 0 to 4, two marks, bytes 4 to 10,
    // the third mark, and an empty closing record.
    if (location > written) {
      if (!writeRecord(stream, carriesAudioBoundary, written, location)) return false;
      written = location;
    }
    aChannelBookMarkPacket mark(getChannelId(), getModuleId(), getPacketId(), point.get());
    if (!mark.writeTo(stream)) return false;
  }
  return writeRecord(stream, static_cast<uint16_t>(speechBoundaryField & ~startOfSpeechBoundary), written, size);
}

void aWaveSyntPacket::print(std::ostream& stream) const {
  stream << "WaveSynt Audio Packet: ";
  aBinaryStreamPacket::print(stream);
  stream << " Stream Size: " << streamSize() << " # Bookmarks: " << bookMarksField.size();
  if (bookMarksField.empty()) return;
  stream << "\n Bookmark ID   Bookmark Location";
  for (const auto& point : bookMarksField) {
    stream << "\n" << std::setw(11) << point->element().describe() << std::setw(21) << point->location();
  }
}
