#include "itadata/italian_lexicon.h"

#include <unordered_set>

namespace {

// A read position in one line that steps over blanks before each look.
class aCursor {
 public:
  explicit aCursor(std::string_view Line, std::size_t At = 0) : line(Line), p(At) {}
  bool sees(char C) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    return p < line.size() && line[p] == C;
  }
  bool take(char C) {
    if (!sees(C)) return false;
    ++p;
    return true;
  }
  // A run of characters up to a blank or a parenthesis; empty when none.
  std::string_view token() {
    sees('\0');
    const std::size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != ')' && line[p] != '(') ++p;
    return line.substr(start, p - start);
  }
  // "(" Item... ")" with at least one item; Item reads one and says
  // whether it was well formed.
  template <typename Item>
  bool list(Item ReadItem) {
    if (!take('(')) return false;
    bool any = false;
    while (!take(')')) {
      if (p >= line.size() || !ReadItem()) return false;
      any = true;
    }
    return any;
  }

 private:
  std::string_view line;
  std::size_t p;
};

// "((phone phone ...) digit)": one syllable.
bool ParseSyllable(aCursor &At, anItalianSyllable &Syllable) {
  if (!At.take('(')) return false;
  const bool phones = At.list([&] {
    const std::string_view phone = At.token();
    if (!phone.empty()) Syllable.phones.emplace_back(phone);
    return !phone.empty();
  });
  const std::string_view stress = At.token();
  if (!phones || (stress != "0" && stress != "1")) return false;
  Syllable.stressed = stress == "1";
  return At.take(')');
}

}  // namespace

bool ParseItalianEntry(std::string_view Line, anItalianEntry &Entry) {
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.remove_suffix(1);
  Entry = anItalianEntry();
  if (Line.size() < 4 || Line[0] != '(' || Line[1] != '"') return false;
  const std::size_t close = Line.find('"', 2);
  if (close == std::string_view::npos || close == 2) return false;
  Entry.word = std::string(Line.substr(2, close - 2));
  aCursor at(Line, close + 1);
  at.token();  // the part of speech
  const bool syllables = at.list([&] {
    anItalianSyllable syllable;
    if (!ParseSyllable(at, syllable)) return false;
    Entry.syllables.push_back(std::move(syllable));
    return true;
  });
  return syllables && at.take(')');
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
