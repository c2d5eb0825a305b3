#pragma once
// The gender of a singular noun, for "1" said "un" or "una" before it:
// by its last letter ("-a" feminine) unless an ending or the whole word
// says otherwise in the lexicon ("-ione" and "notte" feminine, "-amma"
// masculine).

#include <map>
#include <string>
#include <vector>

#include "itadata/italian_lexicon.h"

// A vowel letter as the article before a word sees it ("un'", "l'").
bool IsItalianArticleVowel(char Letter);

// Endings, and whole words after a '^', against their last letter: true
// for feminine.
using anItalianGenderTable = std::map<std::string, bool>;

// The endings of up to four letters at least 10 of the lexicon's nouns
// have, 85 % of them of the gender their shorter ending does not give,
// and the short words starting with a consonant the endings still get
// wrong.
anItalianGenderTable LearnItalianNounGenders(const std::vector<anItalianEntry> &Entries);

// Text: the word's letters so far, a '^' first when it holds the word's
// start.
bool ItalianNounIsFeminine(const anItalianGenderTable &Table, const std::string &Text);
