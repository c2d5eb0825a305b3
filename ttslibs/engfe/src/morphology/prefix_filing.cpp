// Filing the built-in prefix lines into the found-line slots.
#include <cstring>
#include <string_view>

#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/prefix_lines.h"

// Takes one built-in prefix line by number and files a copy of it among the found lines, where the
// attempts look for stems. It first sorts the line's readings into those whose tags begin with "+"
// and the others, then uses the first empty of three slots from slotP, from slotS, or both. A
// number without a line gives empty text, which has no blank, and nothing is filed.
void aMorphologicalPronouncer::readPrefixTags(int number) {
  std::string_view line = prefixLines::Line(number);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const size_t wordEnd = line.find(' ');
  if (wordEnd == std::string_view::npos) return;
  int prefixReadings = 0;
  int otherReadings = 0;
  for (size_t at = wordEnd; at < line.size();) {
    const size_t from = at + 1;
    size_t to = line.find(' ', from);
    if (to == std::string_view::npos) to = line.size();
    const std::string_view reading = line.substr(from, to - from);
    at = to;
    const size_t slash = reading.find('/');
    const std::string_view tags = slash == std::string_view::npos ? std::string_view() : reading.substr(slash + 1);
    // For a capitalised word the first reading of "be -bi/++c bE/++Cr bE/Cr" is skipped; the
    // second counts as a prefix, the third as other, so the line is filed twice.
    if (word.capitalised && tags.find('c') != std::string_view::npos && tags.find('C') == std::string_view::npos)
      continue;
    ++(tags.starts_with('+') ? prefixReadings : otherReadings);
  }
  auto file = [&](int first) {
    for (int slot = first; slot < first + 3; ++slot) {
      aFoundLine& slotLine = found[static_cast<size_t>(slot)];
      if (slotLine.line != nullptr) continue;
      const uint8_t buffer = takeBuffer();
      if (buffer == 0) return;
      std::memcpy(buffers[buffer], line.data(), line.size());
      buffers[buffer][line.size()] = '\0';
      slotLine = aFoundLine();
      slotLine.line = buffers[buffer];
      slotLine.buffer = buffer;
      slotLine.length = wordEnd == 1 ? 1 : 2;
      return;
    }
  };
  if (prefixReadings > 0) file(slotP);
  if (otherReadings > 0) file(slotS);
}
