// Fuzz target: any bytes after "\(" as an in-text transcription. Nothing is
// thrown; a transcription is made exactly when characters are consumed,
// within the count, and its component holds only symbols of the inventory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/notation/transcription.h"
#include "../fuzz_inventory.h"
#include "cppbase/message_handler.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class aCountingHandler : public aMessageHandler {
 public:
  aMessageSeverity maximumSeverity() const override { return errorSeverity; }
  void handleMessage(const aMessage& message) override {
    Check(message.messageNumber() >= 29701 && message.messageNumber() <= 29765);
    ++count;
  }
  unsigned count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::unique_ptr<aPhonemeInventory> inventory(Inventory('.'));
  const std::string text = "\\(" + std::string(reinterpret_cast<const char*>(data), size);
  aCountingHandler handler;
  aTranscription* transcription = nullptr;
  const uint32_t consumed = CreateTranscription(text.data(), static_cast<uint32_t>(text.size()),
                                                *inventory, transcription, handler, 7, false);
  Check((consumed == 0) == (transcription == nullptr));
  if (transcription == nullptr) return 0;
  std::unique_ptr<aTranscription> owned(transcription);
  Check(consumed >= 4 && consumed <= text.size());
  Check(text.compare(consumed - 2, 2, "\\)") == 0);
  const aString& component = owned->transcription();
  for (uint32_t i = 0; i < component.length(); ++i) {
    const char c = component[i];
    Check(c == '[' || c == ']' || c == ',' || (c >= '0' && c <= '9') ||
          inventory->findDefinition(c) != nullptr);
  }
  return 0;
}
