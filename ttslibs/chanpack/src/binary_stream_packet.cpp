/*
 * Defines the constructors of a packet that holds a stream built with a given initial size, and a
 * variant with a fixed type that can be printed but refuses to be packaged.
 */
#include "chanpack/binary_stream_packet.h"

#include <ostream>

#include "chanpack/dotr_frames_packet.h"
#include "packet_support.h"

aBinaryStreamPacket::aBinaryStreamPacket(uint16_t type, uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                         aMessageList* messages, std::size_t initialStreamSize)
    : aModulePacket(type, channelId, moduleId, packetId, messages), streamField(initialStreamSize) {}

aDotRFramesPacket::aDotRFramesPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                     aMessageList* messages, std::size_t initialStreamSize)
    : aBinaryStreamPacket(dotRFramesPacketType, channelId, moduleId, packetId, messages, initialStreamSize) {}

// No return statement follows, so this relies on RefusePackaging not coming back. The packet has
// no package form to fall back on.
std::vector<aTTSPackage> aDotRFramesPacket::package() const {
  RefusePackaging(56003,
                  "aDotRFramesPacket :: package should not be called since packets of typeaDotRFramesPacket are "
                  "not to be sent",
                  TTS_HERE);
}

void aDotRFramesPacket::print(std::ostream& stream) const {
  stream << "DotR Frames Packet:\n";
  aBinaryStreamPacket::print(stream);
}
