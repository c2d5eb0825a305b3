#pragma once
// The languages the front ends know, with their names.

#include <cstdint>
#include <string>

enum aLanguage : uint32_t {
  UnspecifiedLanguage = 0,
  AmericanEnglish = 1,
  BrazilianPortuguese = 2,
  BritishEnglish = 3,
  CanadianFrench = 4,
  CastilianSpanish = 5,
  ContinentalFrench = 6,
  Dutch = 7,
  German = 8,
  Italian = 9,
  Japanese = 10,
  Mandarin = 11,
  MexicanSpanish = 12,
  Portuguese = 13,
  Romanian = 14,
  Russian = 15,
  Taiwanese = 16
};

// "AmericanEnglish" and so on; a value beyond the table gives
// "??? aLanguage = <n> ???".
std::string LanguageName(aLanguage language);
