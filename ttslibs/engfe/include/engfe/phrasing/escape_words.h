// Readers shared by the two passes over the escape words of an English
// sentence: operand values, the part-of-speech words of "prt=", the real
// words next to an escape word and the pitch-line operands of "{".
#pragma once

#include <cstdint>

#include "common/controls/escape_operands.h"
#include "engfe/tagging/sentence_store.h"

// The value of an operand that gives no number, and of an accent whose
// prominence is still to be chosen.
constexpr int32_t UnsetEscapeValue = noEscapeValue;

// The bit of the front end's debug flags that traces new pitch lines.
constexpr uint32_t EscapeTraceFlag = 0x80;


// A vocal-tract scaling: 0 for 0, 25000 below 0.04, else 1000000 over the
// thousandths limited to 100000 (so never below 10).
int32_t tractScalingValue(const char *Text);

// The tag of a part-of-speech word ("N", "Adj", ...), ignoring case;
// K_NONE for a word outside the table.
aPartOfSpeechTag partOfSpeechFromWord(const char *Text);

// The nearest word after (before) Word along next (last) that is not
// deleted, not an escape and not MUCHOWHITE; none past a boundary word.
aCDSWord *nextRealWord(aCDSWord *Word);
aCDSWord *previousRealWord(aCDSWord *Word);

// A pitch line from "+x", "-x", "x" and their "%" forms: a relative or
// absolute change in hertz (times 102.4) or percent. The flag gains 1, and
// 2 when Permanent.
void setLineValue(const char *Text, int32_t &PendingValue, uint32_t &PendingFlag, bool Permanent);
