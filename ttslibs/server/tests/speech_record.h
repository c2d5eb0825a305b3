#pragma once
// What a client hears, kept for comparison with another run: the samples of
// each text (by the reference id its wave packages carry), the ends that
// name it, and the reply to each request that wants one (value, set-value
// notification, transcription) by the request's packet id.

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "chanpack/wave_synt_packet.h"
#include "tts_test_client.h"

struct aHeardReply {
  uint16_t type = 0;
  uint16_t result = 0;
  std::string data; // the value or the transcription
  bool operator==(const aHeardReply &other) const = default;
};

inline std::string Describe(const aHeardReply &reply) {
  return "type " + std::to_string(reply.type) + " result " + std::to_string(reply.result) + " \"" + reply.data + "\"";
}

// How a failed comparison shows a reply.
inline void PrintTo(const aHeardReply &reply, std::ostream *stream) { *stream << Describe(reply); }

class aSpeechRecord {
public:
  void heard(const aDecodedPackage &package) {
    const std::string data(package.data.begin(), package.data.end());
    switch (package.type()) {
    case channelOpenNotifyPacketType:
      if (package.resultCode() == 0)
        opened[package.referenceId()] = package.openChannelId();
      break;
    case waveSyntPacketType: {
      std::vector<uint8_t> &samples = samplesByText[package.referenceId()];
      samples.insert(samples.end(), package.data.begin(), package.data.end());
      if (!package.data.empty() && taken.count(package.referenceId()) == 0)
        heardBeforeTaken.insert(package.referenceId());
      if ((GetU16(package.body.data() + 8) & endOfSpeechBoundary) != 0)
        ++endsByText[package.referenceId()];
      break;
    }
    case channelValuePacketType:
    case channelTranscriptionPacketType:
      replies[GetU16(package.body.data())].push_back({package.type(), package.resultCode(), data});
      break;
    case channelNotifyPacketType:
      // Notification 1 answers a set value; 3 says a text was taken from
      // the queue; the others tell how a text goes.
      if (GetU16(package.body.data() + 4) == 1)
        replies[GetU16(package.body.data())].push_back({package.type(), package.resultCode(), data});
      else if (GetU16(package.body.data() + 4) == 3)
        taken.insert(GetU16(package.body.data()));
      break;
    default:
      break;
    }
  }
  void heard(const std::vector<uint8_t> &bytes) {
    for (const aDecodedPackage &package : DecodePackages(bytes))
      heard(package);
  }
  bool ended(uint16_t text) const { return endsByText.count(text) != 0; }
  size_t sampleBytes(uint16_t text) const {
    const auto found = samplesByText.find(text);
    return found == samplesByText.end() ? 0 : found->second.size();
  }

  std::map<uint16_t, uint16_t> opened; // open request id -> channel id
  std::map<uint16_t, std::vector<uint8_t>> samplesByText;
  std::map<uint16_t, size_t> endsByText;
  std::map<uint16_t, std::vector<aHeardReply>> replies;
  std::set<uint16_t> taken; // texts the channel took from its queue
  // Texts with samples before notification 3 named them (a channel paused
  // when it took its text sends none).
  std::set<uint16_t> heardBeforeTaken;
};
