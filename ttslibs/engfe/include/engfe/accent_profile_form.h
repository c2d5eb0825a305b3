// The tree's accent profile named by an accent text of the sentence stores.
#pragma once

#include "common/tree_node.h"

// "L+H*" 3, "7" 19, null accentNone; an empty text throws 37601
// (emptyStringError), any other unknown form 37602 (formatError).
anAccentProfile accentProfileFromForm(const char *Form);
// Tones read only the first letter: "H" high, "L" low, else none.
anAccentProfile toneProfileFromForm(const char *Form);
