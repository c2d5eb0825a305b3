// The contractions the kit says: those of the lexicon's addenda, mended,
// and the common ones the addenda lack.
#pragma once

#include <string_view>
#include <vector>

#include "engdata/cmu_lexicon.h"

// The addenda write the syllabic n of "n't" and l of "'ll" after a consonant
// in the syllable before it ("couldn't" as k uh d n t, one syllable); the
// lexicon proper and the spoken word give it a vowel of its own (k uh d ax
// n t). Mends an entry so written; leaves any other as it is.
void GiveSyllabicEndingItsVowel(aCmuEntry &Entry);

// The addenda's contractions (LexiconAddendaContractions) mended, those whose
// vowel the addenda reduce or miss ("they're" as dh er) replaced, and the
// common contractions the addenda lack added, each as the lexicon says it;
// none without the addenda.
std::vector<aCmuEntry> KitContractions(std::string_view AddendaText);
