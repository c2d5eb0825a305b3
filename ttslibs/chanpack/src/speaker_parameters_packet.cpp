/*
 * Carries one speaker parameter block through the engine and its streams. Writing puts the
 * packet's base part first and then the block as raw memory, and reading takes them back in the
 * same order, so the two must change together. Packaging is refused with an exception.
 */
#include "chanpack/speaker_parameters_packet.h"

#include <istream>
#include <ostream>

#include "packet_support.h"

aSpeakerParametersPacket::aSpeakerParametersPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                                   const aSpeakerParameterBlock& speakerParameters)
    : aPacket(speakerParametersPacketType, channelId, moduleId, packetId), speakerParametersField(speakerParameters) {}

std::vector<aTTSPackage> aSpeakerParametersPacket::package() const {
  RefusePackaging(56010,
                  "aSpeakerParametersPacket :: package should not be called since packets of "
                  "typeaSpeakerParametersPacket are not to be sent out",
                  TTS_HERE);
}

bool aSpeakerParametersPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  // The block is read into a local and copied only when all its bytes arrived, so a short stream
  // leaves the stored parameters as they were.
  aSpeakerParameterBlock read;
  if (!readStreamBytes(stream, &read, sizeof read)) return false;
  speakerParametersField = read;
  return true;
}

bool aSpeakerParametersPacket::writeTo(std::ostream& stream) {
  return aPacket::writeTo(stream) && writeStreamBytes(stream, &speakerParametersField, sizeof speakerParametersField);
}

void aSpeakerParametersPacket::print(std::ostream& stream) const {
  stream << "Specker Parameters Packet: ";
  aPacket::print(stream);
}
