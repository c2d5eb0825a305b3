// Whole messages through the parse driver, MIME decoding and attachments
// included: one text packet, then empty calls until the message is
// rendered. Runs in a folder of its own; attachments go to the process's
// attachment folder, removed at the end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/rule_machines.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "emupp/attachment.h"
#include "emupp/emupp_module.h"
#include "emupp/text_region.h"
#include "emupp/vav_data_block.h"

namespace {

aMessageList messages;
// Kept to the end of the process: the shared machines go first at exit.
aModuleParameterBlock* block = nullptr;
std::filesystem::path folder;

void RemoveFolders() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::remove_all(AttachmentFolder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = std::filesystem::temp_directory_path() / ("emupp_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveFolders);
  std::filesystem::create_directories(folder / "rules");
  std::filesystem::create_directories(folder / "dict");
  WriteLoopRules(folder / "rules", AmericanEnglish);
  std::ofstream(folder / "params.txt") << "short_silence sil\nbreak br\nspeaker one\ngender female\n"
                                          "speaker two\ngender male\n";
  std::filesystem::current_path(folder);
  std::vector<std::string> words = {"emupp", "-fsmbase", "rules", "-dictdir", "dict", "-params", "params.txt"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  argv.push_back(nullptr);
  anInformationPacket information{0, 0, 0, &messages};
  anInformationPacket* packet = &information;
  block = EMUPPSetup(static_cast<int32_t>(words.size()), argv.data(), &packet);
  if (block == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* vav = static_cast<anVAVPreProcessorDataBlock*>(block);
  std::string output;
  uint16_t reference = 1;
  bool done = false;
  vav->vavParse(std::string(reinterpret_cast<const char*>(data), size), output, reference, done);
  for (int call = 0; call < 100000 && vav->pendingMessages() > 0; ++call)
    vav->vavParse("", output, reference, done);
  if (vav->pendingMessages() > 0) std::abort();  // a message that never ends
  messages.clear();
  return 0;
}
