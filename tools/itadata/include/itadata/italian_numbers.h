#pragma once
// Italian number words, in Latin-1: cardinals as one word up to the
// thousands ("duemilaventisei"), millions as words of their own, and the
// ordinals in both genders.

#include <cstdint>
#include <string>
#include <vector>

// The words of N (below one thousand million), in order.
std::vector<std::string> ItalianCardinal(std::uint32_t N);
// "primo", "ventitreesimo", ... (N from 1); Feminine ends them in "a".
std::string ItalianOrdinal(std::uint32_t N, bool Feminine);
