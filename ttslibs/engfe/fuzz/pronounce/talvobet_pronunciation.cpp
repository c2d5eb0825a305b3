// Pronunciation strings from arbitrary bytes, as dictionaries and in-text
// transcriptions give them: the first byte chooses a transcription (bit 0)
// or a word through the cascade, and whether the context variants run
// (bit 1); the rest is the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzz_kit.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr || size < 1) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  engfecds& stores = frontEnd->stores;
  stores.reset();
  try {
    aCDSWord* word = stores.newVedorWord();
    word->orthography = engctree::newString(stores, text.c_str(), 0);
    word->type = 0;
    if ((data[0] & 1) != 0) word->type = TRANSCRIPTION;
    word->fpart = static_cast<aPartOfSpeechTag>(data[0] >> 2);
    aCDSWord* next = stores.newVedorWord();
    next->orthography = engctree::newString(stores, "the", 0);
    word->rnext = next;
    frontEnd->pronunciation.pronounce(word);
    if ((data[0] & 2) != 0) frontEnd->pronunciation.fixUpRLU(word);
    // Every syllable's phonemes lie in the word's chain.
    for (const aCDSSyllable* s = word->first_syl; s != nullptr; s = s->next)
      if (s->myword != word) __builtin_trap();
  } catch (const anException&) {
  }
  std::string fixedUp = text;
  frontEnd->pronunciation.fixUp(fixedUp);
  frontEnd->messageListField = nullptr;
  return 0;
}
