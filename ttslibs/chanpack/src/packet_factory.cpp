/*
 * Turns a received package into the packet object that matches its type. The public function
 * checks that there is a body and turns lack of memory into a null result, while the inner one
 * picks fields out of body and data by type. Those fields are read as native numbers, so the
 * package must already have been swapped if it came from the other byte order. Wide text is
 * converted on the way in, so the text packets built here hold byte text.
 */
#include "chanpack/packet_factory.h"

#include <cstring>
#include <new>
#include <string>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/speaker_parameters_packet.h"
#include "packet_support.h"
#include "wire_bytes.h"

namespace {

std::unique_ptr<aPacket> makePacket(const aTTSPackage& package) {
  const aPackageHeader& header = package.header();
  const uint8_t* body = package.body();
  // Without a data pointer the length counts as 0, whatever the body claims, so no branch below
  // reads through null.
  const uint32_t length = package.data() != nullptr ? package.dataLength() : 0;
  const auto* data = reinterpret_cast<const char*>(package.data());
  const uint16_t channel = header.channelId;
  const uint16_t module = header.moduleId;
  const uint16_t id = header.packetId;
  switch (header.type) {
    case channelOpenPacketType: {
      const std::string name = length != 0 ? std::string(data, length) : std::string();
      // Built with placeholder values first; loadFixedPart then fills the fixed fields from the
      // body, and the file name is added from the data.
      auto open = std::make_unique<aChannelOpenPacket>(channel, module, id, 0, 0, 0, 0, 0, aSpeakerParameterBlock(),
                                                       nullptr);
      open->loadFixedPart(body);
      open->setFileNameBytes(name);
      return open;
    }
    case channelGetValuePacketType:
      // The temporary string lives until the whole expression ends, so its characters stay valid
      // while the constructor runs.
      return std::make_unique<aChannelGetValuePacket>(channel, module, id, loadSymbolName(body).c_str());
    case channelTextPacketType: {
      // The encoding field describes the bytes as they came. After conversion the text is byte
      // text, so the packet is given byteTextEncoding and the converted size rather than the
      // original ones.
      const std::string text = textFromData(package.data(), length, loadU16(body) == wideTextEncoding);
      return std::make_unique<aChannelTextPacket>(channel, module, id, loadU32(body + 4), text.data(),
                                                  static_cast<uint32_t>(text.size()), byteTextEncoding, nullptr);
    }
    case channelGetTranscriptionPacketType: {
      // Here the encoding is the second 16-bit field, at byte 2, not the first as in the text
      // packet.
      const std::string text = textFromData(package.data(), length, loadU16(body + 2) == wideTextEncoding);
      return std::make_unique<aChannelGetTranscriptionPacket>(channel, module, id, text.data(),
                                                              static_cast<uint32_t>(text.size()), byteTextEncoding,
                                                              loadU16(body), loadU32(body + 4));
    }
    case channelCommandStringPacketType:
      return std::make_unique<aChannelCommandStringPacket>(channel, module, id, data, length);
    case channelCommandPacketType:
      return std::make_unique<aChannelCommandPacket>(channel, module, id, loadU16(body));
    case channelSetValuePacketType:
      return std::make_unique<aChannelSetValuePacket>(channel, module, id, loadSymbolName(body).c_str(), data,
                                                      length);
    case speakerParametersPacketType: {
      aSpeakerParameterBlock block;
      // Copied as bytes because the body is a plain byte buffer; the block's layout must therefore
      // match the wire layout exactly.
      std::memcpy(&block, body, sizeof block);
      return std::make_unique<aSpeakerParametersPacket>(channel, module, id, block);
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Lists the same eight types for which makePacket builds a packet, so a type added to one belongs
// in the other too.
bool IsClientRequestType(uint16_t type) {
  switch (type) {
    case channelOpenPacketType:
    case channelGetValuePacketType:
    case channelTextPacketType:
    case channelGetTranscriptionPacketType:
    case channelCommandStringPacketType:
    case channelCommandPacketType:
    case channelSetValuePacketType:
    case speakerParametersPacketType:
      return true;
    default:
      return false;
  }
}

// Null stands for three cases the caller cannot tell apart: no body, a type without a packet class
// here, or memory running out.
std::unique_ptr<aPacket> createPacketFromPackage(const aTTSPackage& package) {
  if (package.body() == nullptr) return nullptr;
  try {
    return makePacket(package);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
