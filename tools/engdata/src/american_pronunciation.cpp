/*
 * Turns a parsed lexicon entry into one string of single-character phonemes, with stress and
 * syllable marks placed ahead of the syllables. Each phone goes through the symbol table, and the
 * syllable's first vowel then helps to pick its mark. An entry with a phone the table lacks gives
 * no reading at all.
 */
#include "engdata/american_pronunciation.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, char>, 40> Symbols{{
    {"ax", '&'}, {"ah", '^'}, {"ae", 'a'}, {"aa", 'o'}, {"ao", '>'}, {"aw", 'W'}, {"ay", 'I'}, {"eh", 'e'},
    {"er", 'R'}, {"ey", 'A'}, {"ih", 'i'}, {"iy", 'E'}, {"ow", 'O'}, {"oy", 'Y'}, {"uh", 'u'}, {"uw", 'U'},
    {"ch", 'C'}, {"dh", 'D'}, {"jh", 'J'}, {"ng", 'N'}, {"sh", 'S'}, {"th", 'T'}, {"zh", 'Z'}, {"hh", 'h'},
    {"b", 'b'},  {"d", 'd'},  {"f", 'f'},  {"g", 'g'},  {"k", 'k'},  {"l", 'l'},  {"m", 'm'},  {"n", 'n'},
    {"p", 'p'},  {"r", 'r'},  {"s", 's'},  {"t", 't'},  {"v", 'v'},  {"w", 'w'},  {"y", 'y'},  {"z", 'z'},
}};

bool IsVowelSymbol(char Symbol) {
  return std::string_view("&^ao>WIeRAiEOYuU@").find(Symbol) != std::string_view::npos;
}

// Vowels the letter-to-sound fix-up leaves unmarked when unstressed.
bool IsReducedVowel(char Symbol) { return std::string_view("&i^R").find(Symbol) != std::string_view::npos; }

} // namespace

char AmericanSymbolOfCmuPhone(std::string_view Phone) {
  for (const auto &[phone, symbol] : Symbols)
    if (phone == Phone) return symbol;
  return '\0';
}

std::optional<std::string> AmericanPronunciation(const aCmuEntry &Entry) {
  std::string result;
  bool primaryGiven = false;
  for (size_t s = 0; s < Entry.syllables.size(); ++s) {
    const aCmuSyllable &syllable = Entry.syllables[s];
    std::string symbols;
    char vowel = '\0';
    for (size_t p = 0; p < syllable.phones.size(); ++p) {
      char symbol = AmericanSymbolOfCmuPhone(syllable.phones[p]);
      if (symbol == '\0') return std::nullopt;
      if (symbol == 'o') {
        // An "aa" before "r" becomes '@', even when the "r" opens the next syllable. That syllable
        // must hold a phone, because front() is read unchecked.
        const bool rFollows = p + 1 < syllable.phones.size()
                                  ? syllable.phones[p + 1] == "r"
                                  : s + 1 < Entry.syllables.size() && Entry.syllables[s + 1].phones.front() == "r";
        if (rFollows) symbol = '@';
      }
      if (vowel == '\0' && IsVowelSymbol(symbol)) vowel = symbol;
      symbols += symbol;
    }
    char mark = '-';
    if (syllable.stressed) {
      // Only the first stressed syllable takes the primary mark: ((k iy) 1) ((b ao r d) 1) reads
      // "kE.b>rd, where the quote is that mark.
      mark = primaryGiven ? '.' : '"';
      primaryGiven = true;
    } else if (vowel != '\0' && !IsReducedVowel(vowel)) {
      mark = ',';
    } else if (s == 0) {
      // A word opening on a reduced vowel gets no mark there: ((ax) 0) ((k l aa k) 1) reads
      // &"klok.
      mark = '\0';
    }
    if (mark != '\0') result += mark;
    result += symbols;
  }
  return result;
}
