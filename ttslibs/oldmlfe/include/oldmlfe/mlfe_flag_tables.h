#pragma once
// The flag vocabularies of the sentence stores and the part-of-speech tag
// names, in the order the structure printer names them.

#include <cstdint>

#include "common/flag_names.h"

extern const aFlagMaskName mlWordTypeNames[];
extern const aFlagMaskName mlFateNames[];
extern const aFlagMaskName mlSyntaxNames[];
extern const aFlagMaskName mlTokenFlagNames[];
extern const aFlagMaskName mlPhraseTypeNames[];

constexpr uint32_t partOfSpeechTagCount = 85;
extern const char* const mlPartOfSpeechTagNames[partOfSpeechTagCount];
