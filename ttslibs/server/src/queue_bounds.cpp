/*
 * Works out how many bytes a packet counts for in a queue: the length of its variable data plus a
 * fixed overhead. Requests are sized by packet type, replies by their stream, value or
 * transcription, and a transcription can also be estimated from its text beforehand.
 */
#include "server/queue_bounds.h"

#include "chanpack/binary_stream_packet.h"
#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"

size_t requestByteCount(const aPacket &packet) {
  size_t data = 0;
  switch (packet.getType()) {
  case channelOpenPacketType:
    data = static_cast<const aChannelOpenPacket &>(packet).fileName().length();
    break;
  case channelTextPacketType:
    data = static_cast<const aChannelTextPacket &>(packet).text().size();
    break;
  case channelGetTranscriptionPacketType:
    data = static_cast<const aChannelGetTranscriptionPacket &>(packet).text().size();
    break;
  case channelCommandStringPacketType:
    data = static_cast<const aChannelCommandStringPacket &>(packet).commandString().size();
    break;
  case channelSetValuePacketType:
    data = static_cast<const aChannelSetValuePacket &>(packet).symbolValue().size();
    break;
  default:
    break;
  }
  // A type without a case above counts as the overhead alone, so even a packet with no data adds
  // to a queue's total.
  return data + queuedPacketOverhead;
}

size_t replyByteCount(const aPacket &packet) {
  size_t data = 0;
  // Stream packets are recognised by class rather than type number, so whatever derives from
  // aBinaryStreamPacket is counted by its stream size.
  if (const auto *stream = dynamic_cast<const aBinaryStreamPacket *>(&packet))
    data = stream->streamSize();
  else if (packet.getType() == channelValuePacketType)
    data = static_cast<const aChannelValuePacket &>(packet).value().size();
  else if (packet.getType() == channelTranscriptionPacketType)
    data = static_cast<const aChannelTranscriptionPacket &>(packet).transcription().size();
  return data + queuedPacketOverhead;
}

// An estimate of two bytes for each byte of text: 1000 bytes of text give 2000 plus the overhead.
size_t transcriptionByteCount(size_t textBytes) { return 2 * textBytes + queuedPacketOverhead; }
