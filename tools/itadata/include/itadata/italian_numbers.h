#pragma once
// Italian number words, in Latin-1: cardinals as one word up to the
// thousands ("duemilaventisei"), millions as words of their own, and the
// ordinals in both genders.

#include <cstdint>
#include <string>
#include <vector>

// The words of N (below a million million), in order.
std::vector<std::string> ItalianCardinal(std::uint64_t N);
// One group of three digits: below a thousand as one word ("" for 0;
// Joined: after the thousands in the same word, "milletr\xE9"); as
// the thousands that open a word ("mille", "ventunmila", "" for 0); as
// the millions (Scale 2) or milliards (3) ("un milione", "due miliardi").
std::string ItalianBelowThousand(std::uint32_t Group, bool Joined = false);
std::string ItalianThousands(std::uint32_t Group);
std::vector<std::string> ItalianScaleWords(std::uint32_t Group, int Scale);
// "primo", "ventitreesimo", ... (N from 1); Feminine ends them in "a".
std::string ItalianOrdinal(std::uint32_t N, bool Feminine);

// "un quarto", "tre quarti", "un mezzo" (D from 2, N from 1).
std::vector<std::string> ItalianFraction(std::uint32_t N, std::uint32_t D);
