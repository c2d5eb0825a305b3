// Any text read by a channel's front end on the kit the build made: the
// scanner, the dictionaries, the pronouncer, the letter rules, the phrasing
// and the transfer into the tree all see it. Nothing without the kit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "engdata/kit_front_end.h"
#include "engfe/module/english_front_end.h"

namespace {

aKitFrontEnd *Kit() {
  static const std::unique_ptr<aKitFrontEnd> kit = []() -> std::unique_ptr<aKitFrontEnd> {
    if (!std::filesystem::exists(TTS_ENGLISH_KIT_DIR "/xengusg.phondef")) return nullptr;
    std::string failure;
    return aKitFrontEnd::SetUp(TTS_ENGLISH_KIT_DIR, failure);
  }();
  return kit.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  aKitFrontEnd *kit = Kit();
  if (kit == nullptr) return 0;
  anEnglishFrontEnd &frontEnd = kit->english();
  // The messages go where a channel's do while the module runs.
  frontEnd.messageListField = &kit->messages();
  frontEnd.tree()->setMessageHandler(&kit->messages());
  frontEnd.clearTextBuffer();
  const std::string text = std::string(reinterpret_cast<const char *>(data), size) + "\n\n";
  frontEnd.takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  for (std::size_t sentence = 0; sentence <= size + 2; ++sentence) {
    frontEnd.tree()->clear(true, false);
    if (!frontEnd.execute()) break;
  }
  // Formatted as the message stream would: the formatting's own checks run.
  for (const aMessage *m = kit->messages().firstMessage(); m != nullptr; m = m->next())
    kit->messages().formatMessage(*m, true);
  kit->messages().clear();
  frontEnd.tree()->setMessageHandler(nullptr);
  frontEnd.messageListField = nullptr;
  return 0;
}
