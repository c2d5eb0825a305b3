// The syllable parser over arbitrary letters and pronunciations, as
// dictionary lines and joined endings give them: the first byte sets the
// capitalisation (bit 0), boundary marking (bit 1), mode 1 (bit 2) and the
// part letter start (bits 3 to 5); the rest is the letters, a newline and
// the pronunciation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint32_t debugFlags = 0;
  static aMessageList messages(true);
  static aMessageList* list = &messages;
  static const anAmericanDictionaries dictionaries;
  static aMorphologicalPronouncer pronouncer(debugFlags, list, dictionaries);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = std::min(rest.find('\n'), rest.size());
  const std::string_view letters = rest.substr(0, std::min<size_t>(cut, pronouncer::wordSize - 1));
  const std::string_view text =
      rest.substr(std::min(cut + 1, rest.size())).substr(0, pronouncer::candidateTextSize - 1);
  pronouncer.word = aPronouncerWord();
  std::memcpy(pronouncer.word.letters, letters.data(), letters.size());
  pronouncer.word.length = static_cast<int>(letters.size());
  pronouncer.word.capitalised = (data[0] & 1) != 0;
  pronouncer.word.partLetterStart = 1 + ((data[0] >> 3) & 7);
  aPronunciationCandidate& candidate = *pronouncer.pronunciationPointer;
  candidate.clear();
  std::memcpy(candidate.text, text.data(), text.size());
  const int parsed = pronouncer.parseWord((data[0] & 4) != 0 ? 1 : 0, pronouncer.word.length, 0,
                                          static_cast<int>(text.size()), (data[0] >> 1) & 1, 0);
  const aSyllableTable& table = pronouncer.syllables;
  if (parsed == 1 && (table.count < 1 || table.count > aSyllableTable::limit)) __builtin_trap();
  return 0;
}
