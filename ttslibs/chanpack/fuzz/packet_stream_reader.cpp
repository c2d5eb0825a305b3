// Fuzz target: the binary stream forms of the packet classes read from
// untrusted bytes. The first byte picks the class; the rest is the stream.
// What was read is printed, written to a growing binary stream and read
// back from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "chanpack/binary_stream.h"
#include "chanpack/bookmark.h"
#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/speaker_parameters_packet.h"
#include "chanpack/wave_synt_packet.h"

namespace {

using aPacketMaker = std::function<std::unique_ptr<aPacket>()>;

// Functions are kept here instead of packets because a run needs two fresh packets of the same
// class. The zeros and nulls are placeholders for readFrom to replace. The order decides which
// first byte picks which class, so moving an entry changes what stored inputs exercise.
const aPacketMaker makers[] = {
    [] { return std::make_unique<aChannelOpenPacket>(0, 0, 0, 0, 0, 0, 0, 0, aSpeakerParameterBlock(), nullptr); },
    [] { return std::make_unique<aChannelTextPacket>(0, 0, 0, 0, nullptr, 0, byteTextEncoding, nullptr); },
    [] { return std::make_unique<aChannelGetTranscriptionPacket>(0, 0, 0, nullptr, 0, 0, 0, 0); },
    [] { return std::make_unique<aChannelCommandPacket>(0, 0, 0, 0); },
    [] { return std::make_unique<aChannelCommandStringPacket>(0, 0, 0, nullptr, 0); },
    [] { return std::make_unique<aChannelGetValuePacket>(0, 0, 0, nullptr); },
    [] { return std::make_unique<aChannelSetValuePacket>(0, 0, 0, nullptr, nullptr, 0); },
    [] { return std::make_unique<aSpeakerParametersPacket>(0, 0, 0, aSpeakerParameterBlock()); },
    [] { return std::make_unique<aChannelOpenNotifyPacket>(0, 0, 0, 0, 0, 0); },
    [] { return std::make_unique<aChannelValuePacket>(0, 0, 0, 0, 0, nullptr, nullptr); },
    [] { return std::make_unique<aChannelNotifyPacket>(0, 0, 0, 0, 0, 0, nullptr); },
    [] { return std::make_unique<aChannelTranscriptionPacket>(0, 0, 0, nullptr, 0, 0, 0); },
    [] { return std::make_unique<aChannelBookMarkPacket>(0, 0, 0, nullptr); },
    [] { return std::make_unique<aWaveSyntPacket>(0, 0, 0, nullptr, 0); },
};
constexpr std::size_t makerCount = sizeof makers / sizeof makers[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The choice of the class needs one byte, so an empty input has nothing to run.
  if (size == 0) return 0;
  // The remainder maps any byte to an entry: with 14 makers, byte 15 picks index 1, the text
  // packet.
  const aPacketMaker& make = makers[data[0] % makerCount];
  // The length is passed along, so zero bytes in the input do not end the string. An input of one
  // byte gives an empty stream.
  std::istringstream input(std::string(reinterpret_cast<const char*>(data + 1), size - 1), std::ios::binary);
  const std::unique_ptr<aPacket> packet = make();
  // A refused stream is a normal outcome and ends the run.
  if (!packet->readFrom(input)) return 0;
  std::ostringstream printed;
  packet->print(printed);

  // Starting at size 0, the stream has no storage until the first byte is written, so writing also
  // exercises its growth.
  aBinaryStream stream(0);
  if (!packet->writeTo(stream)) return 0;
  // The same maker gives the matching class, which must cope with what writeTo produced; the
  // contents are not compared.
  const std::unique_ptr<aPacket> again = make();
  again->readFrom(stream);
  return 0;
}
