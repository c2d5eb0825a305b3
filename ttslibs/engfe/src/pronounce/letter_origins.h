#pragma once
// The look of a word's origin, as the letter rules' origin readings judge
// it, for the pronouncer too.

#include <string_view>

// Whether ReadByOrigin takes the word (its look, not its sounds).
bool LooksOfRomanceOrigin(std::string_view spelling);
