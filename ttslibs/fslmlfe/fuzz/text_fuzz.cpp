// Any bytes as one text packet through the module entry, identity machines
// behind the lexer, then an empty packet for what stayed buffered.

#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fslml_module.h"
#include "identity_kit.h"

namespace {

// Sends each input through one module block that is set up on first use and kept for the process,
// so channel state can carry over between inputs. The words, pointers, messages and packet are
// static as well, which keeps what set-up was given alive as long as the block. A null result is
// kept too: later inputs then return at once.
aModuleParameterBlock* Block() {
  static aModuleParameterBlock* block = [] {
    static std::vector<std::string> words = GermanKitArguments(MakeGermanKit(true));
    static std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    static aMessageList messages;
    static anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* address = &information;
    return FSLMLFrontEndSetup(static_cast<int32_t>(pointers.size()), pointers.data(), &address);
  }();
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Block() == nullptr || size > 4096) return 0;
  aMessageList messages;
  aChannelTextPacket packet(1, 2, 3, 0, reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), 0,
                            &messages);
  std::unique_ptr<aPacket>(FSLMLFrontEndModule(Block(), &packet));
  // A null result ends the draining early; 64 calls is the upper bound for one input.
  for (int call = 0; call < 64; ++call) {
    aChannelTextPacket empty(1, 2, 4, 0xFFFFFFFFu, "", 0, 0, &messages);
    std::unique_ptr<aPacket> result(FSLMLFrontEndModule(Block(), &empty));
    if (result == nullptr) break;
  }
  return 0;
}
