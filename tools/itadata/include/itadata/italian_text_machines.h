#pragma once
// The machines of the Italian text side before the pronunciation: the
// input normaliser, the identity machines of the stages the public data
// cannot fill, and the surface-to-lexical machine that spells out numbers,
// expands abbreviations and turns punctuation into phrase boundaries.

#include <string>
#include <utility>
#include <vector>

#include "itadata/italian_noun_genders.h"
#include "itadata/machine_draft.h"

// Opens the text with a word boundary and writes every letter in lower case.
aMachineDraft ItalianInputNormalizer();
// Every label to itself.
aMachineDraft ItalianIdentity();

struct anItalianAbbreviation {
  std::string written;    // lower case, with its periods
  std::string expansion;  // the words, blank-separated
};
const std::vector<anItalianAbbreviation> &ItalianAbbreviations();

// After the surface machine: a dash of its own (a range, "1990-1995") is
// dropped, or said "al" after "dal" and the range's first end ("dal 1990
// al 1995"; "alle" after "dalle", "ai" after "dai", "a" after "da").
aMachineDraft ItalianRangeJoiner();

// Genders: of the nouns "1" may stand before (empty: by the last letter).
aMachineDraft ItalianSurfaceToLexical(const anItalianGenderTable &Genders = {});

// The lower-case letter the lexical machines use for a Latin-1 letter:
// Italian letters as they are, the others without their diacritics; '\0'
// for a character that is no letter.
char ItalianLetter(unsigned char Character);
