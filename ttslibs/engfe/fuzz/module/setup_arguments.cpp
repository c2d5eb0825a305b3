// Set-up lines of the English front end: words split at blanks, after the
// data folder, through the set-up entry; a front end that comes out gets
// one text packet.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../fuzz_kit.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"argv0", "-dd", FuzzKit()};
  std::istringstream line(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string word; line >> word && words.size() < 64;) {
    // Tree files would be written wherever a line said.
    if (word.rfind("-w", 0) == 0 || word.rfind("-W", 0) == 0) continue;
    words.push_back(word);
  }
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  pointers.push_back(nullptr);

  aMessageList messages(true);
  anInformationPacket information(0, 0, 0, &messages);
  anInformationPacket* packet = &information;
  std::unique_ptr<aModuleParameterBlock> block(
      EnglishFrontEndSetup(static_cast<int32_t>(words.size()), pointers.data(), &packet));
  if (block) {
    aChannelTextPacket text(1, 0, 1, 0, "Hi.", 3, byteTextEncoding, &messages);
    delete EnglishFrontEndModule(block.get(), &text);
  }
  return 0;
}
