// The tree's accent profile named by an accent text of the sentence stores,
// reported with the English front end's numbers.
#pragma once

#include "common/frontend/accent_profile_form.h"

// An empty text throws 37601, any other unknown form 37602.
inline anAccentProfile accentProfileFromForm(const char *Form) { return accentProfileFromForm(Form, 37601, 37602); }
