#pragma once
// The Italian phone set written one character a phone, the way the
// engine's transcriptions and the Italian phoneme definitions spell it:
// stressed vowels are the plain vowel after a '"' that opens their
// syllable, and '-' opens every other syllable but the first.

#include <string>
#include <string_view>

#include "itadata/italian_lexicon.h"

inline constexpr char italianStressMark = '"';
inline constexpr char italianSyllableMark = '-';

// The character of one phone name ("tS", "a1", ...); '\0' when the name is
// not in the phone set.
char ItalianPhoneCharacter(std::string_view Phone);

bool IsItalianVowelCharacter(char Phone);

// The entry's transcription; empty when a phone is not in the phone set.
std::string ItalianTranscription(const anItalianEntry &Entry);
