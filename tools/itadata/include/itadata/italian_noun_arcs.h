#pragma once
// The parts of the surface machine that read a number by the word after
// it: "1 gatto" as "un gatto", "1 casa" as "una casa" ("1 di 3" stays
// "uno"), "1/2 cipolla" as "mezza cipolla", and "2/5 del totale" as a
// fraction, not a date; or by the word before it: "i 3/5".

#include <cstdint>
#include <functional>

#include "itadata/italian_noun_genders.h"
#include "itadata/machine_draft.h"

struct anItalianNounArcs {
  std::uint32_t between = 0;  // between words
  std::uint32_t inWord = 0;   // inside a word
  // Adds to a state the arcs that end a word there (the blank, the marks).
  std::function<void(std::uint32_t)> addWordEnd;
};

// From After, the state after a lone "1", the article forms before the
// next word when it is no function word, by the word's gender; at Cost.
void AddItalianOneBeforeNounArcs(aMachineDraft &Machine, const anItalianNounArcs &States, std::uint32_t After,
                                 float Cost, const anItalianGenderTable &Genders);

// From After, the state after a lone "1/2", "mezzo" or "mezza" before the
// next word when it is no function word, by the word's gender: "mezza
// cipolla", "mezzo bicchiere"; at Cost.
void AddItalianHalfBeforeNounArcs(aMachineDraft &Machine, const anItalianNounArcs &States, std::uint32_t After,
                                  float Cost, const anItalianGenderTable &Genders);

// Proper fractions up to tenths before a word starting with "d" ("del",
// "di", "della"), where a date cannot stand.
void AddItalianFractionBeforeOfArcs(aMachineDraft &Machine, const anItalianNounArcs &States);

// Proper fractions of more than one part up to tenths after a plural
// article ("i 3/5"), where a date cannot stand either.
void AddItalianFractionAfterArticleArcs(aMachineDraft &Machine, const anItalianNounArcs &States);
