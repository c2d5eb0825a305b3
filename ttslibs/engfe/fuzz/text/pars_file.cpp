// PARS files: decoding and checking arbitrary bytes, then one sentence
// through every layer of a file that was accepted.

#include "engfe/text/pars_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "../fuzz_kit.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/text/engpars.h"

namespace {

// Mixes an abbreviation, decimals, ordinals, hyphenated digits, quote marks and a percent sign, so
// that varied token patterns are tried against the decoded rules.
constexpr const char* theSentences =
    "Mr smith paid 3.5 dollars, not 20 5 or 1-2-3, on the 21st of May at 5% in New York. "
    "The 1990s had 4'' and 6\" marks #5 colour -- Dr. Who's 100 000 people 12 - 14 ok?\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aPARSFileData decoded;
  // A rejected file surfaces as an exception and ends the run here, before any front end is
  // requested.
  try {
    decoded = DecodePARSBytes("fuzz.ftspec.b", std::string_view(reinterpret_cast<const char*>(data), size), false);
  } catch (const anException&) {
    return 0;
  }
  anEnglishFrontEnd* frontEnd = FuzzFrontEnd();
  if (frontEnd == nullptr) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  frontEnd->clearTextBuffer();
  englex& lex = frontEnd->lexicalAnalysis;
  // The rules are handed the address of a local, so decoded must outlive the sentence reading
  // below.
  lex.patternRules.useData(&decoded);
  frontEnd->takeText(0, theSentences, static_cast<uint32_t>(std::strlen(theSentences)));
  ReadAllSentences(lex, 20);
  // Detaches the rules before decoded goes out of scope.
  lex.patternRules.useData(nullptr);
  frontEnd->clearTextBuffer();
  return 0;
}
