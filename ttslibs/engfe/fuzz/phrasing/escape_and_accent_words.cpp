// Random sentences through both escape passes, the chart and accent
// assignment. Each line is a word: its first byte picks the tag, its second
// the word's type (a bit each for a final period, a comma and a paragraph
// start; bit 3 gives it a lemma equal to its text), the rest is its text;
// a text beginning with a backslash is an escape word. Byte 0 of the input
// switches the traces.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../../tests/tagging/tagged_sentence.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/phrasing/accent_assignment.h"
#include "engfe/phrasing/phrase_boundaries.h"

namespace {

struct aFuzzAccenter {
  std::unique_ptr<engfecds> stores = std::make_unique<engfecds>();
  uint32_t debugFlags = 0;
  std::ostream nowhere{nullptr};
  aMessageList *messages = nullptr;
  engphras phraser{*stores, debugFlags, nowhere, messages};
  engaccnt accenter{*stores, debugFlags, nowhere, messages};
  aFuzzAccenter() { accenter.initializeBinaryPhraseStructureRules(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static aFuzzAccenter fuzz;
  if (size < 1) return 0;
  aMessageList messages(true);
  fuzz.messages = &messages;
  fuzz.debugFlags = (data[0] & 1 ? AccentTraceFlag : 0) | (data[0] & 2 ? ChartTraceFlag : 0) | (data[0] & 4 ? 0x80u : 0);
  std::vector<std::string> texts;
  std::vector<aTaggedWordSpec> specs;
  const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
  for (std::size_t at = 0; at <= input.size() && texts.size() < 500;) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    texts.push_back(input.substr(at, end - at));
    at = end + 1;
  }
  for (const std::string &line : texts) {
    if (line.size() < 2) continue;
    aTaggedWordSpec spec{line.c_str() + 2};
    spec.tag = static_cast<aPartOfSpeechTag>(static_cast<uint8_t>(line[0]) % 86 - 1);
    const auto bits = static_cast<uint8_t>(line[1]);
    if (bits & 1) spec.type |= PUNCTUATION | BOUNDARY | MAJOR;
    if (bits & 2) spec.type |= BOUNDARY | MINOR;
    if (bits & 4) spec.type |= PARAINITIAL;
    if (bits & 8) spec.lemma = spec.orthography;
    if (line[2] == '\\') spec.type |= ESCAPE;
    specs.push_back(spec);
  }
  if (specs.empty()) return 0;
  aTaggedSentence sentence(*fuzz.stores);
  try {
    sentence.build(specs);
    fuzz.phraser.doEscapesIndependentOfPhrasing(fuzz.stores->firstWord);
    fuzz.accenter.execute();
    if (fuzz.phraser.divideIntoPhrases(fuzz.stores->firstWord) != nullptr)
      fuzz.phraser.doEscapesDependentOnPhrasing(fuzz.stores->firstWord);
  } catch (const anException &) {
    fuzz.accenter.chartEntryCount = 0;
  }
  fuzz.messages = nullptr;
  return 0;
}
