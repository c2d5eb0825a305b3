#pragma once
// The terminals of the syllable parser and their letter/phoneme patterns:
// letters, a slash and phonemes, tried in list order. A pattern that begins
// with "_" is for names only.

#include <span>
#include <string_view>

namespace parseTerminal {
enum : int { stress, stress2, onset, onset2, peak, peak2, coda, coda2, silent, appendix, end, count };
}

// "stress", "stress2", ... "end"; "(null)" for any other number.
const char* ParseTerminalName(int terminal);
// The terminal's patterns; empty for any other number.
std::span<const std::string_view> ParseTerminalPatterns(int terminal);
