/*
 * Maps the lexicon's phone names to one character each and writes an entry as a string of them,
 * with marks between its syllables. One character a phone lets other code compare and search
 * phones as plain text.
 */
#include "itadata/italian_phones.h"

#include <array>
#include <utility>

namespace {

// The phone set of the lexicon and of the two Italian diphone voices.
constexpr std::array<std::pair<std::string_view, char>, 32> thePhones = {{
    {"a", 'a'},  {"e", 'e'},  {"E", 'E'},  {"i", 'i'},  {"o", 'o'},  {"O", 'O'},  {"u", 'u'},  {"j", 'j'},
    {"w", 'w'},  {"p", 'p'},  {"t", 't'},  {"k", 'k'},  {"b", 'b'},  {"d", 'd'},  {"g", 'g'},  {"f", 'f'},
    {"s", 's'},  {"S", 'S'},  {"v", 'v'},  {"z", 'z'},  {"Z", 'Z'},  {"ts", 'T'}, {"tS", 'C'}, {"dz", 'D'},
    {"dZ", 'G'}, {"m", 'm'},  {"n", 'n'},  {"J", 'J'},  {"ng", 'N'}, {"nf", 'M'}, {"l", 'l'},  {"r", 'r'},
}};

}  // namespace

// "E1" is looked up as "E", while "tS" keeps both its letters. An unknown name gives the null
// character, which callers must test for.
char ItalianPhoneCharacter(std::string_view Phone) {
  // Stressed vowels carry a 1; the stress itself goes to the syllable mark.
  if (Phone.size() == 2 && Phone[1] == '1') Phone.remove_suffix(1);
  // The table has no entry for this phone.
  if (Phone == "L") return 'L';
  for (const auto &[name, character] : thePhones)
    if (name == Phone) return character;
  return '\0';
}

bool IsItalianVowelCharacter(char Phone) {
  return std::string_view("aeEioOu").find(Phone) != std::string_view::npos;
}

std::string ItalianTranscription(const anItalianEntry &Entry) {
  std::string text;
  for (std::size_t s = 0; s < Entry.syllables.size(); ++s) {
    const anItalianSyllable &syllable = Entry.syllables[s];
    // The stress mark also serves as the syllable boundary, so a stressed syllable never gets both
    // marks.
    if (syllable.stressed) text += italianStressMark;
    else if (s > 0) text += italianSyllableMark;
    for (const std::string &phone : syllable.phones) {
      const char c = ItalianPhoneCharacter(phone);
      // One unknown phone empties the whole transcription, rather than leaving a word with a gap.
      if (c == '\0') return std::string();
      text += c;
    }
  }
  return text;
}
