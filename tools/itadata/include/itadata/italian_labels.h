#pragma once
// The label map shared by every Italian machine: the boundary and accent
// symbols the front end looks for, one part of speech, and each Latin-1
// graphic character as a symbol of its own whose label is its code.

#include <cstdint>
#include <string>
#include <vector>

namespace italian_labels {
inline constexpr std::uint16_t morpheme = 1;       // "++"
inline constexpr std::uint16_t word = 2;           // "##"
inline constexpr std::uint16_t accentual = 3;      // "aa"
inline constexpr std::uint16_t intermediate = 4;   // "ii"
inline constexpr std::uint16_t minor = 5;          // ",,"
inline constexpr std::uint16_t declarative = 6;    // ".."
inline constexpr std::uint16_t exclamatory = 7;    // "!!"
inline constexpr std::uint16_t interrogative = 8;  // "??"
inline constexpr std::uint16_t accented = 9;       // "ACC:+"
inline constexpr std::uint16_t clitic = 10;        // "ACC:c"
inline constexpr std::uint16_t unaccented = 11;    // "ACC:-"
inline constexpr std::uint16_t number = 12;        // "POS:num"
inline constexpr std::uint16_t largest = 255;
}  // namespace italian_labels

bool IsLatin1Graphic(unsigned char Character);
inline std::uint16_t CharacterLabel(unsigned char Character) { return Character; }
std::vector<std::uint16_t> CharacterLabels(const std::string &Text);

// Every label a machine may meet: the specials and the graphic characters.
std::vector<std::uint16_t> AllItalianLabels();
// The labels that end a word's analysis without being spoken: phrase
// boundaries, accents and the part of speech.
std::vector<std::uint16_t> ItalianMarkLabels();

// The symbol file text ("symbol value" lines, Latin-1).
std::string ItalianLabelFileText();
