#pragma once
// The flag vocabularies of the sentence stores and the part-of-speech tag
// names, in the order the structure printer names them.

#include <cstdint>

#include "common/controls/escape_operands.h"
#include "common/frontend/flag_names.h"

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
  mlPhraseAccentWord = 0x800,
  mlInitialToneWord = 0x1000,
  mlFinalToneWord = 0x2000,
  mlFloatingWord = 0x4000,
  mlPrepunctWord = 0x20000,
  mlParainitialWord = 0x40000,
  mlIntermediateWord = 0x80000,
  mlAccentualWord = 0x100000,
};
// Word `fate` bits.
enum : uint8_t {
  mlDeletedFate = 0x1,
  mlDeaccentedFate = 0x2,
  mlAccentedFate = 0x4,
  mlDownstepFate = 0x8,
  mlMarkedFate = 0x10,
  mlPMarkedFate = 0x20,
  mlCliticFate = 0x40
};
// Word `tokflags` bits.
enum : uint32_t { mlCommonToken = 0x80, mlMuchWhiteToken = 0x2000000 };
// Phrase `type` bits.
enum : int32_t {
  mlInitialPhrase = 0x1,
  mlTerminalPhrase = 0x2,
  mlQuestionPhrase = 0x4,
  mlParentheticalPhrase = 0x8,
  mlContinuationPhrase = 0x10,
  mlPhraseDownstepPhrase = 0x20,
  mlAllDownstepPhrase = 0x40,
  mlFreePhraseAccentsPhrase = 0x80
};
// An accent prominence that was not given.
constexpr int32_t mlNoProminence = noEscapeValue;
