// Store values of the front ends' sentence stores as the tree takes them:
// the word flag sets, stress levels and prominences. Both front ends keep
// their words with the same flag bits, so one set of converters serves both.
#pragma once

#include <cstdint>

#include "common/tree/word.h"

// The value unchanged (bookmarks and the like).
uint32_t identity(uint32_t Value);
// Store flags as the tree's sets; flags without a member are dropped.
aWordFeatureSet convertWordFeatureFlags(uint32_t Type);
aWordFateSet convertWordFlags(uint8_t Fate);
aWordSyntaxSet convertWordSyntaxFlags(uint8_t Syntax, uint32_t TokenFlags);
// 1 primary, 2 secondary, 3 tertiary, anything else unstressed.
aStressLevel convertStressLevel(int32_t Stress);
// Below 0 or above 65534: 65535, no prominence.
uint16_t toUnsignedShortOrNone(int32_t Value);
// A tone's value: 65535 gives the largest float (none), else value / 1024.
float toneValue(int32_t Prominence);
