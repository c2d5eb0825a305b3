// Fuzz target: a dictionary line, a word, a stem text and the flags of the
// working state from the input bytes, checked alone and before every kind
// of ending at any ending start. Lines are "line\nword\ntext\n" then flag
// bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"

namespace {

// Cuts the text before the next newline off the front of rest. Without a newline it takes
// everything, and later calls return empty lines; the second min keeps remove_prefix within the
// view.
std::string_view TakeLine(std::string_view& rest) {
  const size_t end = std::min(rest.find('\n'), rest.size());
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return line;
}

// Reads four bytes from at, low byte first, wrapping round the end, so a short tail still fills
// every flag word and an empty one gives 0. The bytes 1, 2, 3 read at 4 give 2, 3, 1, 2, or
// 0x02010302.
uint32_t Bits(std::string_view rest, size_t at) {
  uint32_t value = 0;
  for (size_t b = 0; b < 4; ++b)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(rest.empty() ? 0 : rest[(at + b) % rest.size()])) << (8 * b);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string_view rest(reinterpret_cast<const char*>(Data), Size);
  // Copied to a string because the found lines are passed on as C strings, which need the
  // terminator that the input lacks.
  const std::string line(TakeLine(rest));
  const std::string_view letters = TakeLine(rest).substr(0, pronouncer::wordSize - 1);
  const std::string_view text = TakeLine(rest).substr(0, pronouncer::candidateTextSize - 1);

  static const std::string noDictionary = "' \n";
  static const anAmericanDictionaries dictionaries = AmericanDictionariesOver(noDictionary, nullptr, nullptr, nullptr, nullptr);
  const uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList* list = &messages;
  aMorphologicalPronouncer pronouncerObject(debugFlags, list, dictionaries);
  aMorphologicalPronouncer* const p = &pronouncerObject;

  const uint32_t flags = Bits(rest, 0);
  const uint32_t lineFlags = Bits(rest, 4);
  const uint32_t choice = Bits(rest, 8);
  const char tags[] = "#%&+-<>CJS[]c{}W";
  // Puts the state back before each check, as the previous one may have changed it. The word is
  // replaced whole, but in attempt, found and path only the fields named here are set; others keep
  // what earlier calls left.
  const auto setUp = [&](uint16_t ending, int start) {
    aPronouncerWord& w = p->word;
    w = aPronouncerWord();
    std::memcpy(w.letters, letters.data(), letters.size());
    w.length = static_cast<int>(letters.size());
    w.stemLength = std::max(0, w.length - static_cast<int>(choice & 3));
    w.capitalised = (choice & 4) != 0;
    // Fields taken by modulo depend on all the bits of choice above their shift, so they overlap
    // and do not vary independently.
    w.partLetterStart = 1 + static_cast<int>((choice >> 3) % 6);
    w.candidateFlags = flags;
    w.currentEnding = ending;
    w.currentEndingStart = start;
    p->found[slotD].line = line.c_str();
    p->found[slotD].length = static_cast<int>((choice >> 6) % 12);
    p->found[slotS].line = line.c_str();
    p->found[slotS].length = static_cast<int>((choice >> 10) % 12);
    aPronunciationCandidate& c = *p->pronunciationPointer;
    c.clear();
    std::memcpy(c.text, text.data(), text.size());
    c.length = static_cast<int>(text.size());
    c.parts = static_cast<int>((choice >> 14) % (pronouncer::partLimit + 1));
    for (int i = 1; i <= c.parts; ++i) c.part[static_cast<size_t>(i)].w = i * 2 - 1;
    // Ranges from -3 to 66 whatever the text length, so starts before and beyond the text occur
    // too.
    p->attempt.partTextStart = static_cast<int>((choice >> 17) % 70) - 3;
    p->attempt.lineFlags = lineFlags;
    p->attempt.tagCounts.fill(0);
    // Bit t of the line flags gives tags[t] a count of one: 0x5 sets '#' and '&'. The sixteen tags
    // use the low sixteen bits.
    for (size_t t = 0; t < sizeof tags - 1; ++t)
      p->attempt.tagCounts[static_cast<uint8_t>(tags[t])] = (lineFlags >> t & 1) != 0 ? 1 : 0;
    p->attempt.doubleHashCount = (choice >> 24) & 1;
    const size_t tagLength = std::min<size_t>(text.size(), pronouncer::tagSize - 1);
    std::memcpy(p->attempt.rootTags, text.data(), tagLength);
    p->attempt.rootTags[tagLength] = '\0';
    // Set after the word was replaced above, which would otherwise undo it; it points into this
    // pronouncer's own attempt.
    p->word.rootTags = p->attempt.rootTags;
    p->path.pendingPrefixes = static_cast<int>((choice >> 25) & 1);
  };

  setUp(0, 0);
  p->breakWord(slotD);
  for (const uint16_t ending : {1, 4, 423, 827, 908, 1024, 1254, 2332, 2505, 2603}) {
    // Runs past both ends of the word: five letters give starts from -1 to 7, nine for each
    // ending.
    for (int start = -1; start <= static_cast<int>(letters.size()) + 2; ++start) {
      setUp(ending, start);
      p->qend(start % 2 == 0 ? slotD : slotS);
      setUp(ending, start);
      p->beginStemCheck(slotD, EndingsTable::Entry(ending));
      p->checkRootMarks();
      setUp(ending, start);
      // beginStemCheck comes first, and the three checks after it share one state, so each sees
      // what the one before it left.
      p->beginStemCheck(slotD, EndingsTable::Entry(ending));
      p->checkStemJoin();
      p->checkWordMarks();
      p->weighJoinedEnding();
    }
  }
  return 0;
}
