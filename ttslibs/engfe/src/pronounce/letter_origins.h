#pragma once
// The look of a word's origin, as the letter rules' origin readings judge
// it, for the pronouncer too.

#include <array>
#include <cstddef>
#include <string_view>

// Longer words are left to the rules.
constexpr std::size_t longestOriginWord = 24;

// The word in lower case without a name's "$C", in letters' room (no
// allocation per word); empty when it is not all letters a to z or too long.
using anOriginWordRoom = std::array<char, longestOriginWord>;
std::string_view OriginLetters(std::string_view spelling, anOriginWordRoom& room);

// Whether ReadByOrigin takes the word (its look, not its sounds).
bool LooksOfRomanceOrigin(std::string_view spelling);
