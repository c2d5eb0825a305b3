/*
 * Turns lexicon lines such as ("casa" S-FS (((k a) 1) ((s a) 0))) into entries with syllables,
 * stress and gender. A cursor moves along the line while the parsers take one nested list after
 * another. ReadItalianLexicon skips malformed lines, joins syllables that lack a vowel and keeps
 * one entry per spelling. AddItalianNumberWords then builds missing numerals out of the entries
 * already there.
 */
#include "itadata/italian_lexicon.h"

#include <unordered_map>

#include "itadata/italian_numbers.h"

namespace {

// A read position in one line that steps over blanks before each look.
class aCursor {
 public:
  explicit aCursor(std::string_view Line, std::size_t At = 0) : line(Line), p(At) {}
  // Moves past the blanks even when the answer is no, so later reads start at the next real
  // character.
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
    // Called for its skipping of blanks alone; the answer is not used.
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
      // The failed take() has skipped the blanks, so reaching the end here means the list was not
      // closed. ReadItem has to consume something when it succeeds, or the loop would not end.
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
  // On failure Syllable may be partly filled, so the caller must drop it.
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

bool IsVowelPhone(std::string_view Phone) {
  // A vowel phone is one of these letters alone or followed by "1": "a" and "a1" count, a longer
  // phone such as "ai" does not.
  return !Phone.empty() && std::string_view("aeEioOu").find(Phone[0]) != std::string_view::npos &&
         (Phone.size() == 1 || Phone == std::string(1, Phone[0]) + "1");
}

bool HasVowel(const anItalianSyllable &Syllable) {
  for (const std::string &phone : Syllable.phones)
    if (IsVowelPhone(phone)) return true;
  return false;
}

}  // namespace

void JoinSyllablesWithoutVowel(anItalianEntry &Entry) {
  std::vector<anItalianSyllable> &syllables = Entry.syllables;
  // Erasing brings the next syllable to position s, so s moves on just past a syllable that has a
  // vowel. The last remaining syllable is left even without one.
  for (std::size_t s = 0; s < syllables.size() && syllables.size() > 1;) {
    if (HasVowel(syllables[s])) {
      ++s;
      continue;
    }
    // Into the syllable before it, or the first one into the next.
    const std::size_t into = s > 0 ? s - 1 : 1;
    anItalianSyllable &target = syllables[into];
    const auto where = s > 0 ? target.phones.end() : target.phones.begin();
    target.phones.insert(where, syllables[s].phones.begin(), syllables[s].phones.end());
    target.stressed = target.stressed || syllables[s].stressed;
    // Comes after the phones and the stress are copied, as it destroys or shifts what the
    // references point to.
    syllables.erase(syllables.begin() + static_cast<std::ptrdiff_t>(s));
  }
  if (syllables.size() == 1 && !HasVowel(syllables[0])) syllables[0].stressed = false;
}

bool ParseItalianEntry(std::string_view Line, anItalianEntry &Entry) {
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.remove_suffix(1);
  // Clears what an earlier line left, so callers can reuse one entry. After a false result its
  // contents are not to be used.
  Entry = anItalianEntry();
  if (Line.size() < 4 || Line[0] != '(' || Line[1] != '"') return false;
  const std::size_t close = Line.find('"', 2);
  if (close == std::string_view::npos || close == 2) return false;
  Entry.word = std::string(Line.substr(2, close - 2));
  aCursor at(Line, close + 1);
  const std::string_view part = at.token();
  // "S-MS": a masculine singular noun ("S-MN": the same in the plural).
  if (part.size() == 4 && part.substr(0, 2) == "S-" && (part[3] == 'S' || part[3] == 'N') &&
      (part[2] == 'M' || part[2] == 'F'))
    Entry.gender = part[2] == 'M' ? 'm' : 'f';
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
  std::unordered_map<std::string, std::size_t> seen;
  Rejected = 0;
  std::string line;
  anItalianEntry entry;
  while (std::getline(In, line)) {
    if (!ParseItalianEntry(line, entry)) {
      ++Rejected;
      continue;
    }
    JoinSyllablesWithoutVowel(entry);
    // The size before the push is the index the new entry will get.
    const auto [at, added] = seen.try_emplace(entry.word, entries.size());
    if (added) {
      entries.push_back(std::move(entry));
      continue;
    }
    char &gender = entries[at->second].gender;
    // A repeated spelling adds nothing but its gender: an unknown one is filled in, while 'm'
    // against 'f' becomes '?', which no later line can undo.
    if (entry.gender != 0 && gender != entry.gender) gender = gender == 0 ? entry.gender : '?';
  }
  return entries;
}

std::size_t AddItalianNumberWords(std::vector<anItalianEntry> &Entries) {
  std::unordered_map<std::string, std::size_t> at;
  // Holds indices, not pointers, because adding entries may move them all in memory.
  for (std::size_t i = 0; i < Entries.size(); ++i) at.emplace(Entries[i].word, i);
  std::size_t added = 0;
  // Joined from the entries of the parts; the last part keeps its stress.
  auto add = [&](const std::string &Word, const std::vector<std::string> &Parts, bool LastSyllableOnly) {
    // A word already present is kept as it is, and one with a missing part is not added.
    if (at.count(Word) != 0) return;
    anItalianEntry entry{Word, {}};
    for (std::size_t p = 0; p < Parts.size(); ++p) {
      const auto found = at.find(Parts[p]);
      if (found == at.end()) return;
      const std::vector<anItalianSyllable> &syllables = Entries[found->second].syllables;
      // Taking the last syllable alone needs an entry with at least one, or the subtraction would
      // wrap round.
      for (std::size_t s = LastSyllableOnly ? syllables.size() - 1 : 0; s < syllables.size(); ++s) {
        entry.syllables.push_back(syllables[s]);
        // Just the last part keeps its stress, so "venti" loses its own inside "ventidue".
        if (p + 1 < Parts.size()) entry.syllables.back().stressed = false;
      }
    }
    // Makes the new word usable as a part. "tre" has to be added first for this reason: the
    // compounds in 3 and "tremila" are built from it.
    at.emplace(Word, Entries.size());
    Entries.push_back(std::move(entry));
    ++added;
  };
  // "tre" is missing; "ventitr\xE9" ends in it.
  add("tre", {"ventitr\xE9"}, true);
  for (std::uint32_t n = 21; n < 100; ++n) {
    const std::uint32_t unit = n % 10;
    // The other units are simply joined: 45 splits into 40 and 5, "quaranta" and "cinque".
    if (unit == 0 || unit == 1 || unit == 8) continue;  // "ventuno", "ventotto": the vowels meet
    add(ItalianCardinal(n).front(), {ItalianCardinal(n - unit).front(), unit == 3 ? "tre" : ItalianCardinal(unit).front()},
        false);
  }
  for (std::uint32_t n = 2; n < 10; ++n) add(ItalianThousands(n), {n == 3 ? "tre" : ItalianCardinal(n).front(), "mila"}, false);
  return added;
}
