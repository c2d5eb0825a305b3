#pragma once
// The phrase tree of a sentence: major phrases of minor phrases of
// intermediate phrases of accentual phrases, closed where the break
// predictor puts a break after a real word.

#include <cstdint>

#include "oldmlfe/mlfecds.h"

enum aBreakKind : int32_t { NOTB = 1, AB = 2, IB = 3, MB = 4, UB = 5 };
const char* BreakKindName(aBreakKind kind);

// The break after a real word: the kind of the boundary label that follows
// it, none without one, and a major break after the last real word.
aBreakKind predictBreak(const aMLCDSWord* word);

// Builds the phrases of the words from `first`; the first major phrase.
// `trace` writes each step to the standard error stream.
aMLCDSMajorPhrase* vtreePhrases(mlfecds& stores, aMLCDSWord* first, bool trace);
