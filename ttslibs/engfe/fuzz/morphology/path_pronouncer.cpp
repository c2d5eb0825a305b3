// Random pronouncer states through the path pronouncer and the line stacks:
// eight bytes of positions and flags, then fields separated by zero bytes:
// the word, the candidate text, the root tags, the path codes, and found
// lines (dictionary bytes) for the slots in order. Positions are kept within
// what the driver guarantees; the texts and lines are taken as they come.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cppbase/message_list.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

namespace {

// The next field up to a zero byte.
std::string_view Field(std::string_view& rest) {
  const size_t end = std::min(rest.find('\0'), rest.size());
  const std::string_view field = rest.substr(0, end);
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static const anAmericanDictionaries dictionaries;
  uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* messageList = &messages;
  aMorphologicalPronouncer pronouncer(debugFlags, messageList, dictionaries);
  pronouncer.resetLineBuffers();
  std::string_view rest(reinterpret_cast<const char*>(data + 8), size - 8);

  aPronouncerWord& word = pronouncer.word;
  const std::string_view letters = Field(rest).substr(0, pronouncer::wordSize - 1);
  for (char c : letters) word.letters[word.length++] = static_cast<char>('a' + static_cast<uint8_t>(c) % 26);
  if (word.length == 0) return 0;
  word.stemLength = word.length;
  word.capitalised = (data[3] & 0x1) != 0;
  word.partLetterStart = 1 + data[0] % word.length;
  word.candidateFlags = static_cast<uint32_t>(data[3]) << 12 | ((data[3] & 0x2) != 0 ? 0x2 : 0);

  aPronunciationCandidate& P = *pronouncer.pronunciationPointer;
  const std::string_view text = Field(rest).substr(0, pronouncer::candidateTextSize - 1);
  std::memcpy(P.text, text.data(), text.size());
  P.length = static_cast<int>(text.size());
  P.parts = 1 + data[2] % pronouncer::partLimit;
  pronouncer.attempt.partTextStart = data[1] % (P.length + 1);
  pronouncer.attempt.position = std::min(word.partLetterStart + data[4] % 8, word.length + 1);
  pronouncer.attempt.lineFlags = uint32_t{data[5]} | uint32_t{data[6]} << 8;
  pronouncer.path.prefixCount = data[7] % 4;
  pronouncer.path.pendingPrefixEnd = (data[7] & 0x80) != 0 ? data[7] % (P.length + 1) : 0;
  pronouncer.partLineFlags[static_cast<size_t>(P.parts - 1)] = uint32_t{data[6]} | uint32_t{data[5]} << 8;

  const std::string_view tags = Field(rest).substr(0, pronouncer::tagSize - 1);
  std::memcpy(pronouncer.attempt.rootTags, tags.data(), tags.size());
  word.rootTags = pronouncer.attempt.rootTags;
  const std::string_view codes = Field(rest).substr(0, 16);

  // Found lines as the search leaves them: within a line buffer, ended.
  static char lines[pronouncer::foundLineCount][pronouncer::lineBufferSize];
  for (int slot = 0; slot < pronouncer::foundLineCount && !rest.empty(); ++slot) {
    const std::string_view line = Field(rest).substr(0, pronouncer::lineBufferSize - 2);
    std::memcpy(lines[slot], line.data(), line.size());
    lines[slot][line.size()] = '\n';
    lines[slot][line.size() + 1] = '\0';
    aFoundLine& found = pronouncer.found[static_cast<size_t>(slot)];
    found.line = lines[slot];
    found.length = 1 + static_cast<int>(line.size()) % word.length;
  }

  for (const char code : codes) {
    switch (static_cast<uint8_t>(code) % 6) {
      case 0: pronouncer.nounce2('2'); break;
      case 1: pronouncer.nounce2('P'); break;
      case 2: pronouncer.nounce2('<'); break;
      case 3: pronouncer.pushLine(static_cast<uint8_t>(code) / 6 % pronouncer::foundLineCount, code & 1, code & 2); break;
      case 4: pronouncer.popLine(static_cast<uint8_t>(code) / 6 % pronouncer::foundLineCount, code & 1); break;
      default: pronouncer.nounce2(code); break;
    }
  }
  return 0;
}
