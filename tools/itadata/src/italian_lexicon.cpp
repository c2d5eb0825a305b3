#include "itadata/italian_lexicon.h"

#include <unordered_set>

namespace {

void SkipBlanks(std::string_view Line, std::size_t &p) {
  while (p < Line.size() && (Line[p] == ' ' || Line[p] == '\t')) ++p;
}

// "(phone phone ...) digit": one syllable, p on its opening parenthesis.
bool ParseSyllable(std::string_view Line, std::size_t &p, anItalianSyllable &Syllable) {
  if (p >= Line.size() || Line[p] != '(') return false;
  ++p;
  SkipBlanks(Line, p);
  if (p >= Line.size() || Line[p] != '(') return false;
  ++p;
  for (;;) {
    SkipBlanks(Line, p);
    if (p >= Line.size()) return false;
    if (Line[p] == ')') break;
    const std::size_t start = p;
    while (p < Line.size() && Line[p] != ' ' && Line[p] != ')' && Line[p] != '(') ++p;
    if (p == start) return false;
    Syllable.phones.emplace_back(Line.substr(start, p - start));
  }
  ++p;
  SkipBlanks(Line, p);
  if (p >= Line.size() || (Line[p] != '0' && Line[p] != '1')) return false;
  Syllable.stressed = Line[p] == '1';
  ++p;
  SkipBlanks(Line, p);
  if (p >= Line.size() || Line[p] != ')') return false;
  ++p;
  return !Syllable.phones.empty();
}

}  // namespace

bool ParseItalianEntry(std::string_view Line, anItalianEntry &Entry) {
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.remove_suffix(1);
  Entry = anItalianEntry();
  std::size_t p = 0;
  if (Line.size() < 4 || Line[0] != '(' || Line[1] != '"') return false;
  p = 2;
  const std::size_t close = Line.find('"', p);
  if (close == std::string_view::npos || close == p) return false;
  Entry.word = std::string(Line.substr(p, close - p));
  p = close + 1;
  SkipBlanks(Line, p);
  while (p < Line.size() && Line[p] != ' ' && Line[p] != '(') ++p;  // part of speech
  SkipBlanks(Line, p);
  if (p >= Line.size() || Line[p] != '(') return false;
  ++p;
  for (;;) {
    SkipBlanks(Line, p);
    if (p >= Line.size()) return false;
    if (Line[p] == ')') break;
    anItalianSyllable syllable;
    if (!ParseSyllable(Line, p, syllable)) return false;
    Entry.syllables.push_back(std::move(syllable));
  }
  ++p;
  SkipBlanks(Line, p);
  return !Entry.syllables.empty() && p < Line.size() && Line[p] == ')';
}

std::vector<anItalianEntry> ReadItalianLexicon(std::istream &In, std::size_t &Rejected) {
  std::vector<anItalianEntry> entries;
  std::unordered_set<std::string> seen;
  Rejected = 0;
  std::string line;
  anItalianEntry entry;
  while (std::getline(In, line)) {
    if (!ParseItalianEntry(line, entry)) {
      ++Rejected;
      continue;
    }
    if (seen.insert(entry.word).second) entries.push_back(std::move(entry));
  }
  return entries;
}
