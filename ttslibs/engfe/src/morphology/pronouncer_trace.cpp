// Trace output of the morphological pronouncer: the description of a
// candidate, the found lines and a dictionary line with its ending spelled
// out.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

namespace {

// Letters without a word here yield null, and describeCandidate then prints the class letter
// itself, as it does when not verbose.
const char* ClassWord(char c) {
  switch (c) {
    case 'C': return "Cap";
    case 'I':
    case 'i': return "ity";
    case 'P': return "Greek+ic";
    case 'S': return "Greek\"";
    case 'W': return "Wd";
    case 'b': return "let/snd";
    case 'n': return "neut";
    case 'p': return "prefix";
    case 'r': return "rhyme";
    case 'w': return "weak";
    case 'x': return "bkform";
    case 'y': return "GreekY";
    default: return nullptr;
  }
}

// Appends to a bounded text; the text stays terminated.
struct anAppender {
  // Stands on the terminator after every put and never passes limit. Text that does not fit is
  // dropped without notice, so a size of 1 leaves just an empty string.
  char* at;
  char* limit;  // the last byte, kept for the terminator
  void put(char c) {
    if (at < limit) *at++ = c;
    *at = '\0';
  }
  void put(std::string_view s) {
    for (char c : s) put(c);
  }
};

}  // namespace

// Returns the address of the terminator, so a caller can append there; a size of 0 or less writes
// nothing and gives out back unchanged. Parts of classes "p" and "x" read "_prefix_bkform~" when
// verbose and "_p_x~" otherwise.
char* aMorphologicalPronouncer::describeCandidate(char* out, int size, bool verbose) const {
  if (size <= 0) return out;
  anAppender a{out, out + size - 1};
  *out = '\0';
  const aPronunciationCandidate& P = *pronunciationPointer;
  a.put("  _");
  for (int i = 1; i <= P.parts; ++i) {
    const char c = P.part[static_cast<size_t>(i)].c;
    const char* spelled = verbose ? ClassWord(c) : nullptr;
    if (spelled != nullptr)
      a.put(spelled);
    else if (c != 0)
      a.put(c);
    a.put(c == 'x' ? '~' : '_');
  }
  char score[24];
  std::snprintf(score, sizeof score, "  %ld  ", static_cast<long>(P.scor));
  a.put(score);
  for (int letter = 1; letter <= word.length; ++letter) {
    // Part starts are letter numbers counted from 1, and the loop skips part 1 so that it gets no
    // plus. For "weinstein" with a second part at w 5 the text is "wein+stein"; a mark in m goes
    // between the plus and the letter.
    for (int i = 2; i <= P.parts; ++i) {
      const aCandidatePart& part = P.part[static_cast<size_t>(i)];
      if (part.w != letter) continue;
      a.put('+');
      if (part.m != ' ' && part.m != 0) a.put(part.m);
    }
    a.put(word.letters[letter - 1]);
  }
  return a.at;
}

void aMorphologicalPronouncer::showData() const {
  for (int slot = 0; slot < pronouncer::foundLineCount; ++slot) {
    const aFoundLine& f = found[static_cast<size_t>(slot)];
    if (f.length == 0) continue;
    std::cerr << "[engartic.showData] " << FoundLineSlotName(slot) << " " << f.length << "  ";
    showLine(f.line);
  }
  for (int k = 0; k < pronouncer::crossMatchCount; ++k) {
    const aCrossMatch& c = crossMatches[static_cast<size_t>(k)];
    if (c.length == 0) continue;
    std::cerr << "[engartic.showData] " << (c.attribute < 0 ? 'x' : 'b') << k << " " << c.length << "  ";
    showLine(c.line);
  }
}

void aMorphologicalPronouncer::showLine(const char* line) const {
  if (line == nullptr) {
    std::cerr << "[engartic.showLine] Line is NULL." << std::endl;
    return;
  }
  int i = 0;
  while (IsLowerLetter(line[i]) || line[i] == '\'') ++i;
  std::string_view whole(line);
  while (!whole.empty() && (whole.back() == '\n' || whole.back() == '\r')) whole.remove_suffix(1);
  std::cerr << whole << std::endl;
  // Without two code bytes after the letters, or with "00", there is no ending to decode. The
  // terminator test on line[i] must come before line[i + 1] is read, or the read could pass the
  // end of the line.
  if (line[i] == ' ' || line[i] == '\0' || line[i + 1] == '\0' || (line[i] == '0' && line[i + 1] == '0')) return;

  // The line decoded: the ending's spelling after the letters and its
  // pronunciation after the first pronunciation.
  const int number = (static_cast<unsigned char>(line[i]) - 49) * 64 + static_cast<unsigned char>(line[i + 1]);
  const anEnding& ending = EndingsTable::Entry(number > 0 ? static_cast<uint32_t>(number) : 0);
  std::string_view pronunciation = ending.pronunciation;
  if (!pronunciation.empty() && std::strchr("_:?*", pronunciation[0]) != nullptr) pronunciation.remove_prefix(1);
  const std::string_view rest = whole.substr(static_cast<std::size_t>(i));
  const std::size_t blank = rest.find(' ');
  std::cerr << "    " << std::string_view(line, static_cast<std::size_t>(i)) << ending.spelling;
  if (blank == std::string_view::npos) {
    std::cerr << std::endl;
    return;
  }
  std::size_t from = blank;
  while (from < rest.size() && rest[from] == ' ') ++from;
  // The ending's sound belongs before the first blank or slash: with a first field "abc/def" and
  // an ending said "z", the trace shows "abcz/def".
  std::size_t stop = from;
  while (stop < rest.size() && rest[stop] != ' ' && rest[stop] != '/') ++stop;
  std::cerr << ' ' << rest.substr(from, stop - from) << pronunciation << rest.substr(stop) << std::endl;
}
