/*
 * Carries one starting-voice block for one channel as a plain aPacket, so it has no reference id,
 * result code or message list; the block is exposed read-only and has a binary stream form, while
 * asking for packages raises an exception.
 */
#ifndef CHANPACK_SPEAKER_PARAMETERS_PACKET_H
#define CHANPACK_SPEAKER_PARAMETERS_PACKET_H

// The client sets a channel's starting voice (type 12).

#include "chanpack/packet.h"
#include "chanpack/speaker_parameter_block.h"

class aSpeakerParametersPacket : public aPacket {
 public:
  aSpeakerParametersPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                           const aSpeakerParameterBlock& speakerParameters);

  const aSpeakerParameterBlock& speakerParameters() const { return speakerParametersField; }

  std::vector<aTTSPackage> package() const override;  // raises 56010
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  aSpeakerParameterBlock speakerParametersField;
};

#endif
