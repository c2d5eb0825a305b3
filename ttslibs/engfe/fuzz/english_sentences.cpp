// Random text through the English scanner and sentence assembly: the first
// byte picks the input-mode bits and line mode, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "chanpack/information_packet.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/engfe_module.h"
#include "engfe/english_front_end.h"
#include "fuzz_kit.h"

namespace {

anEnglishFrontEnd* FrontEnd() {
  static std::unique_ptr<aModuleParameterBlock> block = [] {
    std::string kit = FuzzKit();
    char argv0[] = "argv0";
    char dd[] = "-dd";
    char* arguments[] = {argv0, dd, kit.data(), nullptr, nullptr};
    aMessageList messages(true);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* packet = &information;
    return std::unique_ptr<aModuleParameterBlock>(EnglishFrontEndSetup(3, arguments, &packet));
  }();
  return dynamic_cast<anEnglishFrontEnd*>(block.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FrontEnd();
  if (frontEnd == nullptr || size < 1) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  frontEnd->clearTextBuffer();
  englex& lex = frontEnd->lexicalAnalysis;
  lex.inputMode = defaultInputModeValue | (data[0] & (rawInputMode | mathInputMode | spellInputMode |
                                                      proofInputMode | caseNotSignificantInputMode));
  lex.lineMode = (data[0] & 1) != 0;
  frontEnd->takeText(0, reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
  // Every sentence consumes input, so the loop ends; the bound guards that.
  for (size_t sentences = 0; sentences <= size + 2; ++sentences) {
    try {
      if (lex.getSentence() == nullptr) break;
    } catch (const anException&) {
    }
  }
  frontEnd->messageListField = nullptr;
  return 0;
}
