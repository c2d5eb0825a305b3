// Random text through the sentence assembly with every token marked by
// random number flags, as the pattern rules would mark numbers: the first
// four bytes are the flags (little-endian), the rest is the text.

#include <cstddef>
#include <cstdint>

#include "../fuzz_kit.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr || size < 4) return 0;
  const uint32_t numflags = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                            uint32_t{data[3]} << 24;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  frontEnd->clearTextBuffer();
  englex& lex = frontEnd->lexicalAnalysis;
  frontEnd->takeText(0, reinterpret_cast<const char*>(data + 4), static_cast<uint32_t>(size - 4));
  try {
    for (size_t tokens = 0; tokens <= size && lex.nextLookAheadWord()->toktype != S_ALLDONE; ++tokens) {
    }
    for (aCDSWord* word = lex.readAheadHead; word != nullptr; word = word->next) word->numflags = numflags;
  } catch (const anException&) {
  }
  ReadAllSentences(lex, size + 2);
  frontEnd->messageListField = nullptr;
  return 0;
}
