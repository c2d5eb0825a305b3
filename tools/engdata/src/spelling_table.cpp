#include "engdata/spelling_table.h"

#include <algorithm>
#include <array>
#include <map>

#include "engdata/american_pronunciation.h"

namespace {

// The byte before the letters a rule pushes back to be matched again.
constexpr char PushedBackLetters = '\x80';

constexpr std::array<std::pair<char, char>, 45> Codes{{
    {'E', 0x02}, {'i', 0x03}, {'e', 0x04}, {'a', 0x05}, {'o', 0x06}, {'@', 0x06}, {'u', 0x07}, {'U', 0x08},
    {'>', 0x09}, {'O', 0x0A}, {'^', 0x0B}, {'&', 0x0B}, {'R', 0x0C}, {'I', 0x0E}, {'Y', 0x0F}, {'A', 0x10},
    {'W', 0x11}, {'r', 0x12}, {'l', 0x13}, {'w', 0x14}, {'y', 0x15}, {'m', 0x16}, {'n', 0x17}, {'N', 0x1C},
    {'b', 0x1D}, {'d', 0x1E}, {'g', 0x1F}, {'t', 0x21}, {'"', 0x22}, {'v', 0x23}, {'D', 0x24}, {'z', 0x25},
    {'Z', 0x26}, {'T', 0x28}, {'s', 0x29}, {'h', 0x2B}, {'p', 0x2C}, {'-', 0x2D}, {'.', 0x2D}, {',', 0x2D},
    {'k', 0x2E}, {'J', 0x2F}, {'C', 0x30}, {'S', 0x31}, {'f', 0x36},
}};

// The sound of each letter and mark alone; the boundary, the word's edges
// and apostrophes and hyphens say nothing.
constexpr std::array<std::pair<const char *, const char *>, 39> OneLetterRules{{
    {"#", ""},   {"'", ""},   {"-", ""},  {"A", "A"}, {"E", "E"}, {"H", ""},  {"I", "I"},  {"O", "O"}, {"S", "z"},
    {"T", "T"},  {"U", "yU"}, {"Y", "I"}, {"a", "a"}, {"b", "b"}, {"c", "k"}, {"d", "d"},  {"e", "e"}, {"f", "f"},
    {"g", "g"},  {"h", "h"},  {"i", "i"}, {"j", "J"}, {"k", "k"}, {"l", "l"}, {"m", "m"},  {"n", "n"}, {"o", "o"},
    {"p", "p"},  {"q", "k"},  {"r", "r"}, {"s", "s"}, {"t", "t"}, {"u", "^"}, {"v", "v"},  {"w", "w"}, {"x", "ks"},
    {"y", "y"},  {"z", "z"},  {"|", ""},
}};

constexpr std::array<const char *, 10> DigitWords{"zero", "one", "two",   "three", "four",
                                                   "five", "six", "seven", "eight", "nine"};

} // namespace

std::optional<std::string> LetterToSoundCodes(std::string_view AmericanPronunciation) {
  std::string codes;
  for (char symbol : AmericanPronunciation) {
    const auto code = std::find_if(Codes.begin(), Codes.end(), [&](const auto &c) { return c.first == symbol; });
    if (code == Codes.end()) return std::nullopt;
    codes += code->second;
  }
  return codes;
}

std::vector<std::pair<std::string, std::string>> SpellingTableEntries(const std::vector<aCmuEntry> &Entries) {
  std::map<std::string, std::string> table;  // key order by unsigned bytes
  const auto name = [&](const std::string &Key, const std::string &Word) {
    for (const aCmuEntry &entry : Entries) {
      if (entry.word != Word || table.count(Key) != 0) continue;
      if (std::none_of(entry.syllables.begin(), entry.syllables.end(), [](const auto &s) { return s.stressed; }))
        continue;
      const auto pronunciation = AmericanPronunciation(entry);
      const auto codes = pronunciation ? LetterToSoundCodes(*pronunciation) : std::nullopt;
      if (codes) table[Key] = *codes;
    }
  };
  for (char letter = 'a'; letter <= 'z'; ++letter) name(std::string("*") + letter, std::string(1, letter));
  for (int digit = 0; digit < 10; ++digit)
    name(std::string("*") + static_cast<char>('0' + digit), DigitWords[static_cast<size_t>(digit)]);
  for (const auto &[letters, sound] : OneLetterRules) table[std::string("%") + letters] = *LetterToSoundCodes(sound);
  // A doubled x is too rare for a learned rule, and most of the lexicon's
  // words say it once (maxx, exxon, maxxim against boxx, foxx): the first is
  // silent and the second is read with the letters after it ("vaxxed").
  table["%xx"] = std::string(1, PushedBackLetters) + "x";
  return {table.begin(), table.end()};
}
