#ifndef CHANPACK_DOTR_FRAMES_PACKET_H
#define CHANPACK_DOTR_FRAMES_PACKET_H

// The synthesis frame stream from concatenation to the wave synthesizer
// (type 14). Never leaves the engine.

#include "chanpack/binary_stream_packet.h"

class aDotRFramesPacket : public aBinaryStreamPacket {
 public:
  aDotRFramesPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, aMessageList* messages,
                    std::size_t initialStreamSize);

  std::vector<aTTSPackage> package() const override;  // raises 56003
  void print(std::ostream& stream) const override;
};

#endif
