#ifndef CHANPACK_WAVE_SYNT_PACKET_H
#define CHANPACK_WAVE_SYNT_PACKET_H

// A stretch of synthesized audio (type 7): the encoded samples, their audio
// format word, the speech-boundary code and the bookmarks reached in them.

#include <cstdint>
#include <deque>
#include <memory>

#include "chanpack/binary_stream_packet.h"
#include "chanpack/bookmark.h"

// Speech-boundary code bits.
constexpr uint16_t startOfSpeechBoundary = 1;
constexpr uint16_t carriesAudioBoundary = 2;
constexpr uint16_t endOfSpeechBoundary = 4;

// The bookmarks of a wave packet in the order they were reached; owned.
using aBookMarkList = std::deque<std::unique_ptr<aBookMarkStreamPoint>>;

class aWaveSyntPacket : public aBinaryStreamPacket {
 public:
  static constexpr uint32_t waveBodySize = 16;

  aWaveSyntPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, aMessageList* messages,
                  std::size_t initialStreamSize);

  // For the synthesizer to append to.
  aBookMarkList& bookMarks() { return bookMarksField; }
  const aBookMarkList& bookMarks() const { return bookMarksField; }
  uint16_t speechBoundary() const { return speechBoundaryField; }
  void setSpeechBoundary(uint16_t code) { speechBoundaryField = code; }
  uint32_t outputEncoding() const { return outputEncodingField; }
  void setOutputEncoding(uint32_t audioFormat) { outputEncodingField = audioFormat; }

  // With start of speech: a wave package of code 1 without samples; then
  // one book mark package per bookmark; last the wave package with the
  // other code bits and all samples (borrowed). Empty when any bookmark
  // cannot be packaged.
  std::vector<aTTSPackage> package() const override;
  // Reading takes the header only. Writing: the header, then records of a
  // wave body and its samples, each bookmark's stream form after the
  // samples that precede it.
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  void storeWaveBody(uint8_t* body, uint16_t code, uint32_t length) const;
  bool writeRecord(std::ostream& stream, uint16_t code, uint32_t from, uint32_t to) const;

  aBookMarkList bookMarksField;
  uint16_t speechBoundaryField = startOfSpeechBoundary;
  uint32_t outputEncodingField = 0;
};

#endif
