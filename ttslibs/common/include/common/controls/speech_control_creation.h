// What a front end calls when its text holds a back slash that is not an
// in-text transcription: one speech control per sequence, and the report of
// a control it will not use.
#pragma once

#include <cstdint>
#include <string>

#include "common/controls/speech_control.h"

class aMessageList;

// `text` is NUL-terminated and begins at the back slash. Gives a new control
// (the caller owns it) and the number of characters the sequence occupies;
// a fault in the text is a rejected control (scope 9 and above) carrying its
// message, whose end-user location is path, line and column. A text that
// does not begin with one back slash throws (26153, 26152) and sets nothing.
void CreateSpeechControl(const char* text, uint32_t& consumed, aSpeechControl*& control,
                         const std::string& endUserPath, uint32_t endUserLine,
                         uint32_t endUserColumn);

// Adds to `messages` why the control (scope 9 to 12) was rejected, quoting
// its carried message; any other scope, or no control, adds nothing. The
// control stays the caller's.
void ReportRejectedSpeechControl(aSpeechControl* control, aSpeechControlScope scope,
                                 const char* text, aMessageList& messages);

// The control made from a front end's escape word; a refused text is
// reported to `messages` (when given) and gives null, as does a text no
// control can be made from. A text not beginning with a back slash throws.
aSpeechControl* EscapeWordControl(const char* text, aMessageList* messages);
