#pragma once
// Rule lists of the morphological pronouncer: alternatives joined by "|",
// tried from the left, compared with a spelling or a Talvobet text at a
// position. The result is the 1-based number of the first alternative that
// matches, 0 for none. Texts are zero-terminated; nothing before the start
// of a text or after its terminating zero is ever read.

#include <cstddef>
#include <string_view>

struct aListMatch {
  int number = 0;      // the matching alternative, 0 when none
  int length = 0;      // its characters compared (a leading digit not counted)
  int end = -1;        // the position after the matched characters; -1 when none
  int otherLength = 0; // pair lists: the phonemes compared
  int otherEnd = -1;   // pair lists: the position after the matched phonemes
};

// Forward: an alternative must equal the text that begins at `at`; a leading
// digit d makes the comparison begin d characters before `at`.
aListMatch MatchForward(std::string_view list, const char* text, int at);
// Backward: an alternative must equal the text that ends at `at` (its last
// character compared with text[at]).
int MatchBackward(std::string_view list, const char* text, int at);
// Whether an alternative of a forward list matches at `at` (a list that
// begins with an empty alternative matches everything).
inline bool StartsWithAny(std::string_view list, const char* text, int at) {
  return MatchForward(list, text, at).number != 0;
}
// Pair lists "letters/phonemes|...": letters compared with the spelling at
// letterAt, phonemes with the pronunciation at phonemeAt, both forward.
aListMatch MatchPairForward(std::string_view list, const char* letters, int letterAt, const char* phonemes,
                            int phonemeAt);
// Both backward: the alternative's letters end at letterAt and its phonemes
// at phonemeAt; the lengths are set, the ends are the first compared
// positions.
aListMatch MatchPairBackward(std::string_view list, const char* letters, int letterAt, const char* phonemes,
                             int phonemeAt);

// Membership of one character in a plain set; the terminating zero is in none.
inline bool InSet(std::string_view set, char c) { return c != 0 && set.find(c) != std::string_view::npos; }

// Character classes of Talvobet texts.
namespace talvoClass {
constexpr std::string_view vowels = "&>@AEIORUWY^aeiou~";
constexpr std::string_view longVowels = "AEIOUWY";
constexpr std::string_view reducible = "&~iu";
constexpr std::string_view consonants = "CDJNSTZbdfghklmnprstvwyz";
constexpr std::string_view voiceless = "CSTfhkpst";
constexpr std::string_view syllableMarks = "\"`.,";
constexpr std::string_view boundaries = "\"`.,-_";
constexpr std::string_view freeVowels = "&>@AEORUWY~";
constexpr std::string_view checkedVowels = "^aeiou";
}  // namespace talvoClass

inline bool IsTalvoVowel(char c) { return InSet(talvoClass::vowels, c); }
inline bool IsTalvoConsonant(char c) { return InSet(talvoClass::consonants, c); }
inline bool IsTalvoSyllableMark(char c) { return InSet(talvoClass::syllableMarks, c); }
inline bool IsTalvoBoundary(char c) { return InSet(talvoClass::boundaries, c); }

// Whether two consonant phonemes, in this order, may begin a syllable.
bool MayBeginSyllable(char first, char second);

// Turns the primary and secondary stress marks of text[0, length) into ".".
void DemoteStressMarks(char* text, int length);
