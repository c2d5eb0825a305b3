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
// The tag name of a part-of-speech index; empty beyond the last tag.
const char* partOfSpeechName(uint32_t index);

// Word `type` bits.
enum : uint32_t {
  mlPunctuationWord = 0x1,
  mlTranscriptionWord = 0x10,
  mlEscapeWord = 0x20,
  mlBoundaryWord = 0x40,
  mlMajorWord = 0x100,
  mlMinorWord = 0x200,
  mlToneWord = 0x400,
  mlPrepunctWord = 0x20000,
  mlIntermediateWord = 0x80000,
  mlAccentualWord = 0x100000,
};
// Word `fate` bits.
enum : uint8_t { mlDeaccentedFate = 0x2, mlAccentedFate = 0x4, mlCliticFate = 0x40 };
// Word `tokflags` bits.
enum : uint32_t { mlCommonToken = 0x80, mlMuchWhiteToken = 0x2000000 };
