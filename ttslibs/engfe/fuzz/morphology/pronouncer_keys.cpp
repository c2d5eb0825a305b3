// Fuzz target: any bytes as pronunciation keys (one per line) for the
// morphological pronouncer over a small dictionary with stems, ending codes,
// prefixes, names and compound parts; every answer must fit its buffer and
// be terminated.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/pronounce/american_dictionary_writer.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace {

struct aFuzzDictionary {
  anAmericanDictionaryKit kit{{"cat k\"@t/n", "box b\">ks/n", "city s\"ItE/n", "make m\"Ak/v", "un .^n/++V",
                               "smith sm\"iT/C", "able \"Ab&l/j", "catalog k\"@t&l>g/n", "cat0A k\"@ts/n",
                               "neuro n\"Uro/+", "theater T\"E&tR/n", "kiss k\"is/n#", "e \"E",
                               "key k\"E/n>", "out \"Wt/<", "pad p\"@d/n<"}};
  anAmericanDictionaries dictionaries = kit.view();
  aRhymeStartTables starts = kit.starts();
  uint32_t debugFlags = 0;
  aMessageList messages{true};
  aMessageList* list = &messages;
  // One pronouncer for every input, as a front end keeps one for its words.
  aMorphologicalPronouncer pronouncer{debugFlags, list, dictionaries};
  aFuzzDictionary() { pronouncer.useRhymeStarts(starts); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static aFuzzDictionary d;
  aMorphologicalPronouncer& pronouncer = d.pronouncer;
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  std::size_t from = 0;
  for (int keys = 0; keys < 16 && from <= text.size(); ++keys) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string key = text.substr(from, end - from);
    from = end + 1;
    char out[pronouncer::candidateTextSize + 2];
    std::memset(out, 'X', sizeof out);
    int length = -1;
    try {
      pronouncer.nounce(key.c_str(), out, length);
    } catch (const anException&) {
      continue;
    }
    if (length < 0 || length >= pronouncer::candidateTextSize || std::strlen(out) != static_cast<std::size_t>(length))
      __builtin_trap();
  }
  return 0;
}
