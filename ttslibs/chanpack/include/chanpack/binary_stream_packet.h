#ifndef CHANPACK_BINARY_STREAM_PACKET_H
#define CHANPACK_BINARY_STREAM_PACKET_H

// A module packet that carries a byte stream: the samples of a wave packet,
// the synthesis frames of a frames packet.

#include <cstdint>

#include "chanpack/binary_stream.h"
#include "chanpack/packet.h"

class aBinaryStreamPacket : public aModulePacket {
 public:
  aBinaryStreamPacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                      aMessageList* messages, std::size_t initialStreamSize);

  // The stream to write into (and to read back from).
  aBinaryStream& stream() { return streamField; }
  // Bytes written so far (0 when none) and the first of them.
  uint32_t streamSize() const { return static_cast<uint32_t>(streamField.buffer().size()); }
  const uint8_t* streamData() const { return streamField.buffer().data(); }

 private:
  aBinaryStream streamField;
};

#endif
