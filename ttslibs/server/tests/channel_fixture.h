#pragma once
// A server without a pipe, whose channels are opened from set-up files
// written by the test; output packets are taken from the server's output
// queue, messages from its list and its message stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/wave_synt_packet.h"
#include "server/channel.h"
#include "server/server.h"
#include "test_channel_modules.h"

struct anOpenRequest {
  uint8_t threadingModel = 1;
  uint16_t languageCode = 4;
  uint32_t audioFormat = defaultAudioFormat;
  uint8_t emailSupport = 2;
  uint32_t bookmarkRules = 1;
  aSpeakerParameterBlock voice;
};

class ChannelTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("channel_test_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    server.setMessageStream(&stream);
  }
  void TearDown() override {
    server.channels().closeAllChannels();
    std::filesystem::remove_all(folder);
  }

  std::string setupFile(const std::string &content, const std::string &name = "test.chn") {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::unique_ptr<aChannelOpenPacket> request(const std::string &path, const anOpenRequest &options = {}) {
    return std::make_unique<aChannelOpenPacket>(0, 0, 9, options.languageCode, options.audioFormat,
                                                options.threadingModel, options.emailSupport, options.bookmarkRules,
                                                options.voice, path.c_str());
  }
  // Opens through the channel table; null when the open failed.
  std::shared_ptr<aChannel> open(const std::string &content, const anOpenRequest &options = {}) {
    uint16_t id = 0;
    if (!server.channels().openChannel(*request(setupFile(content, "c" + std::to_string(++files) + ".chn"), options),
                                       id))
      return nullptr;
    return server.channels().channelAt(id);
  }

  // Steps until the channel has nothing to do; the actions taken.
  std::vector<int> runUntilIdle(aChannel &channel) {
    std::vector<int> actions;
    for (int i = 0; i < 100; ++i) {
      int action = channel.processStep();
      if (action == 0)
        return actions;
      actions.push_back(action);
    }
    ADD_FAILURE() << "the channel never became idle";
    return actions;
  }

  std::vector<std::unique_ptr<aPacket>> output() {
    std::vector<std::unique_ptr<aPacket>> packets;
    aPacket *packet = nullptr;
    while (server.outputQueue().popFront(packet))
      packets.emplace_back(packet);
    return packets;
  }
  // The types of the output packets, in order.
  static std::vector<uint16_t> types(const std::vector<std::unique_ptr<aPacket>> &packets) {
    std::vector<uint16_t> all;
    for (const auto &packet : packets)
      all.push_back(packet->getType());
    return all;
  }

  // Message numbers written to the message stream, in order; the stream is emptied.
  std::vector<uint16_t> streamMessages() {
    std::vector<uint16_t> numbers;
    const std::string text = stream.str();
    for (size_t at = text.find("[TTS"); at != std::string::npos; at = text.find("[TTS", at + 1))
      numbers.push_back(static_cast<uint16_t>(std::stoul(text.substr(at + 4))));
    stream.str("");
    return numbers;
  }
  // Message numbers in the server's list, in order; the list is emptied.
  std::vector<uint16_t> serverMessages() {
    std::vector<uint16_t> numbers = MessageNumbers(server.messageList());
    server.messageList().clear();
    return numbers;
  }

  aTestChannelModules modules;
  std::ostringstream stream; // outlives the server, which writes to it last
  aServer server;
  std::filesystem::path folder;
  int files = 0;
};

inline aChannelTextPacket *TextPacket(uint16_t channelId, uint16_t packetId, const std::string &text) {
  return new aChannelTextPacket(channelId, 0, packetId, 0, text.data(), static_cast<uint32_t>(text.size()),
                                byteTextEncoding, nullptr);
}

inline const aTestFrontEndBlock &FrontEndBlock(aChannel &channel) {
  return *static_cast<aTestFrontEndBlock *>(channel.frontEnd()->dataBlock());
}
