// Text packets and control commands into one English front end: the first
// byte picks a command, the next four its value, the rest is split at NUL
// bytes into text packets, each followed by empty packets while text is
// pending.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../fuzz_kit.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"

namespace {


void Send(aModuleParameterBlock* block, const std::string& text, uint32_t position,
          aMessageList& messages) {
  aChannelTextPacket packet(1, 0, 1, position, text.data(), static_cast<uint32_t>(text.size()),
                            byteTextEncoding, &messages);
  std::unique_ptr<aPacket> result(EnglishFrontEndModule(block, &packet));
  for (int flushes = 0; flushes < 8; ++flushes) {
    auto* tree = dynamic_cast<aChannelSpeechTreePacket*>(result.get());
    if (tree == nullptr || !tree->textPending()) break;
    aChannelTextPacket empty(1, 0, 1, flushTextPosition, "", 0, byteTextEncoding, &messages);
    result.reset(EnglishFrontEndModule(block, &empty));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aModuleParameterBlock* block = FuzzFrontEnd();
  if (block == nullptr || size < 5) return 0;
  aMessageList messages(true);
  float value;
  std::memcpy(&value, data + 1, sizeof value);
  anEngineControlPacket control(1, 0, 1, static_cast<anEngineControlCommand>(data[0] % 22), value,
                                &messages);
  EnglishFrontEndControl(block, &control);

  const std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find('\0', start), rest.size());
    Send(block, rest.substr(start, end - start), (data[0] & 0x80) != 0 ? flushTextPosition : 0,
         messages);
    start = end + 1;
  }
  return 0;
}
