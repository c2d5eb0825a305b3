#pragma once
// Escape processing: the escape words of a sentence carried out on the
// stores. Mode 1 runs on the linked words before phrasing (accents, rate,
// pitch scaling, voice quality, boundaries, floating tones, most control
// tags); mode 2 runs on the phrase tree (phrase types, boundary tones,
// pauses, gender and the pitch and prominence parameters of the phrases).
// Short diagnostics are lines on the standard error stream.

#include <cstdint>

#include "common/controls/escape_operands.h"
#include "oldmlfe/mlfecds.h"

class aMessageList;
class aTTSTree;

// The speech rate in 1024ths of normal duration; larger is slower.
constexpr int32_t slowestRate = 2048;
constexpr int32_t fastestRate = 102;

// The rate of a speaking speed: the duration factor in 1024ths, rounded.
int32_t wordsPerMinuteToRate(uint16_t wordsPerMinute);
// Sets an absolute, relative ("+"/"-") or percentage ("%" at the end) pitch
// line in 1/102.4 Hz from an operand in hertz.
void setPitchParameter(const char* operand, int32_t& value);

// The next (previous) word that is neither deleted, nor an escape, nor much
// white space; none when a boundary word comes first.
aMLCDSWord* nextRealWord(aMLCDSWord* word);
aMLCDSWord* previousRealWord(aMLCDSWord* word);

// Carries out the escapes of the words from `first` along `next`, in mode 1
// or 2. The tree gives the starting rate and gender; 43202 to 43204 go to
// `messages`; a word without phrases in mode 2 throws 43201.
void do_escapes(mlfecds& stores, aMLCDSWord* first, int mode, const aTTSTree& tree, aMessageList& messages);
