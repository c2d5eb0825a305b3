// The tree's accent profile named by an accent text of a front end's
// sentence stores, and the word scalings both front ends hand the tree.
#pragma once

#include <cstdint>

#include "common/tree/tree_node.h"

// "L+H*" 3, "7" 19, null accentNone; an empty text throws EmptyNumber
// (emptyStringError), any other unknown form UnknownNumber (formatError):
// each front end reports with its own numbers.
anAccentProfile accentProfileFromForm(const char *Form, uint16_t EmptyNumber, uint16_t UnknownNumber);
// Tones read only the first letter: "H" high, "L" low, else none.
anAccentProfile toneProfileFromForm(const char *Form);

// Word values in thousandths as the tree's 16-bit factors in units of
// 1/1024. Inputs are held to 0..65535 and 0..973 first, so that the
// largest inputs give 65535 and 996 rather than overflowing.
uint16_t convertAdditionalAspiration(int32_t Thousandths);
uint16_t convertAdditionalSpectralTilt(int32_t Thousandths);
