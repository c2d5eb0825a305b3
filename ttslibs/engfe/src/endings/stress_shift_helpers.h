#pragma once
// Small text tests shared by the stress shift and the vowel reduction.

#include <cstring>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "morphology/pronouncer_letters.h"

namespace stressShift {

// Whether an alternative of a forward list matches at `at` (never before
// the text's start).
inline bool Begins(std::string_view list, const char* text, int at) { return at >= 0 && StartsWithAny(list, text, at); }

// Alternative `number` (1-based) of a list; empty when there is none.
inline std::string_view Alternative(std::string_view list, int number) {
  size_t from = 0;
  for (int i = 1; i < number; ++i) {
    from = list.find('|', from);
    if (from == std::string_view::npos) return {};
    ++from;
  }
  const size_t bar = list.find('|', from);
  return list.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
}

inline bool TextEndsWith(const char* text, std::string_view tail) {
  const size_t n = std::strlen(text);
  return n >= tail.size() && std::memcmp(text + n - tail.size(), tail.data(), tail.size()) == 0;
}

// The last vowel group of letters[0, end): [start, stop); false when none.
inline bool LastVowelGroup(const char* letters, int end, int& start, int& stop) {
  int i = end - 1;
  while (i >= 0 && !IsVowelLetter(letters[i])) --i;
  if (i < 0) return false;
  stop = i + 1;
  while (i > 0 && IsVowelLetter(letters[i - 1])) --i;
  start = i;
  return true;
}

// Primary, secondary and reduced secondary stress; "." starts an
// unstressed syllable.
inline bool IsStressMark(char c) { return c == '"' || c == '`' || c == ','; }

// The position of the text's last phoneme (not a boundary), -1 when none.
inline int LastPhoneme(const char* text) {
  for (int i = static_cast<int>(std::strlen(text)) - 1; i >= 0; --i)
    if (!IsTalvoBoundary(text[i])) return i;
  return -1;
}

// Letters across a join: each alternative's leading consonant letters are
// the stem's last letters, the rest begins at the ending's first letter
// (endingAt, 0-based). The alternative's number, 0 when none matches.
inline int MatchAcrossJoin(std::string_view list, const char* letters, int endingAt) {
  int number = 1;
  for (size_t from = 0; from <= list.size(); ++number) {
    size_t bar = from;
    while (bar < list.size() && list[bar] != '|') ++bar;
    const std::string_view alternative = list.substr(from, bar - from);
    int lead = 0;
    while (lead < static_cast<int>(alternative.size()) && !IsVowelLetter(alternative[static_cast<size_t>(lead)])) ++lead;
    const int at = endingAt - lead;
    if (!alternative.empty() && at >= 0 && std::strncmp(letters + at, alternative.data(), alternative.size()) == 0)
      return number;
    from = bar + 1;
  }
  return 0;
}

}  // namespace stressShift
