// Letter-to-sound rule sets from arbitrary bytes: the first byte gives the
// length of a word that follows it, the rest is a speak.m table. An
// accepted table runs its rules over that word and a few fixed ones; a rule
// set that loops or pushes back too much must end with no result.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzz_kit.h"
#include "cppbase/exception.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/speakm_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr || size < 1) return 0;
  const size_t length = data[0] < size - 1 ? data[0] : size - 1;
  const std::string word(reinterpret_cast<const char*>(data + 1), length);
  aSpeakMFileInformation table;
  try {
    table = DecodeSpeakMFile(
        std::string(reinterpret_cast<const char*>(data + 1 + length), size - 1 - length), "fuzz.speak.m");
  } catch (const anException&) {
    return 0;
  }
  engartic& pronunciation = frontEnd->pronunciation;
  pronunciation.useSpeakMTable(table);
  std::string out;
  for (const char* fixed : {"smith", "Nation", "walking", "flies", "box", "NATO", "a'b", "graphical$C", "Annunciata$C",
                            "Markiewicz$C", "calais", "Michelle$C", "weasel", "heinl", "pileggi", "char"}) {
    pronunciation.applyLetterToSoundRules(fixed, out, true);
    pronunciation.fixUp(out);
  }
  if (pronunciation.applyLetterToSoundRules(word, out, false)) pronunciation.fixUp(out);
  pronunciation.spelling(word, out);
  // The process's own table again before this one goes.
  pronunciation.initializeSpeakMFile(frontEnd->SpeakMFile);
  return 0;
}
