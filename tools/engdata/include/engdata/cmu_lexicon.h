// The public pronouncing lexicon in its Lisp-line form:
//   ("present" v (((p r iy) 0) ((z eh n t) 1)))
// a word, a part of speech (or nil) and syllables of phones with a stress
// of 0 or 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engdata/line_problem.h"

struct aCmuSyllable {
  std::vector<std::string> phones;
  bool stressed = false;
};

struct aCmuEntry {
  std::string word;
  std::string partOfSpeech;  // "nil" for none
  std::vector<aCmuSyllable> syllables;
};

// A vowel of the lexicon's phones ("aa" .. "uw"; consonants are never two
// letters opening with a vowel).
bool IsCmuVowelPhone(std::string_view Phone);

// One line; none when it is not an entry of that form (or has no syllable).
std::optional<aCmuEntry> ParseCmuLine(std::string_view Line);

// Every entry of the text in order; lines that are not entries are reported
// in Problems (except a first line without a parenthesis, the file's header).
std::vector<aCmuEntry> ParseCmuLexicon(std::string_view Text, const std::string &FileName, aLineProblems &Problems);

// The contractions of the lexicon's addenda, the lines
//   (lex.add.entry '("don't" v (((d ow n t) 1))))
// of its set-up file: the entries whose word holds an apostrophe after a
// letter, lower-cased ("I'll" is "i'll"). The lexicon proper writes these
// words without their apostrophe ("dont"), where they meet other words
// ("im", "shed", "wed").
std::vector<aCmuEntry> LexiconAddendaContractions(std::string_view Text);
