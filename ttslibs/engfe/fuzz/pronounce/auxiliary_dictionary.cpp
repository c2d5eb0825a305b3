// Auxiliary dictionary files: any bytes are repaired, parsed and sorted by
// one English front end; what comes out is in order between its sentinels.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../fuzz_kit.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engauxdc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  std::unique_ptr<anAuxiliaryDictionaryResource> dictionary(
      frontEnd->auxiliaryDictionaries.buildDictionary(
          AuxiliaryDictionaryText(reinterpret_cast<const char*>(data), size), "fuzz.dic"));
  frontEnd->messageListField = nullptr;
  const auto& elements = dictionary->elements;
  const uint32_t last = dictionary->indexOfLastDictionaryElement;
  if (last + 1 != elements.size() || elements[0].word[0] != '\0' ||
      std::strcmp(elements[last].word, "\xFF") != 0)
    __builtin_trap();
  for (uint32_t i = 1; i + 1 < last; ++i)
    if (CompareAuxiliaryDictionaryElements(elements[i], elements[i + 1]) >= 0) __builtin_trap();
  return 0;
}
