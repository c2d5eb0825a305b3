#pragma once
// The built-in short prefixes of the morphological pronouncer ("a", "ab",
// "be", "co", "un", ...): 42 dictionary lines, numbered from 1, and the
// further line for "mc" before a hard consonant (number 43), with the rules
// that choose the lines that fit a word.

#include <array>
#include <string_view>

namespace prefixLines {
constexpr int count = 42;
constexpr int mcLine = 43;  // "mc -m&/++CC"
// Lines 1 to 43; any other number gives the empty line.
std::string_view Line(int number);
}  // namespace prefixLines

struct aPrefixQuery {
  const char* letters = "";    // the word's lower-case letters, zero-terminated
  int length = 0;
  int at = 0;                  // 0-based: the first letter a prefix would cover
  int partLetterStart = 1;     // 1-based letter where the current part starts
  bool name = false;           // a capitalised word
  bool endingPrefersA = false; // the word's ending has flags 0x10 and 0x4000
};

// The numbers of the built-in lines that fit, in the order they are filed.
struct aPrefixChoice {
  std::array<int, 3> lines{};
  int count = 0;
};
aPrefixChoice SelectPrefixLines(const aPrefixQuery& query);
