// The names of the languages.

#include "common/frontend/language.h"

#include "cppbase/images.h"

namespace {

// Gives the name of an aLanguage value from this table. The table's length is computed, so a new
// name needs no other change here, but its place must match its value in the enumeration.
const char* const languageNames[] = {
    "UnspecifiedLanguage", "AmericanEnglish", "BrazilianPortuguese", "BritishEnglish",
    "CanadianFrench",      "CastilianSpanish", "ContinentalFrench",  "Dutch",
    "German",              "Italian",          "Japanese",           "Mandarin",
    "MexicanSpanish",      "Portuguese",       "Romanian",           "Russian",
    "Taiwanese"};

}  // namespace

std::string LanguageName(aLanguage language) {
  return EnumerationImage("aLanguage", languageNames,
                          sizeof languageNames / sizeof languageNames[0], language);
}
