#ifndef CHANPACK_LANGUAGE_CODES_H
#define CHANPACK_LANGUAGE_CODES_H

// Client language and gender codes, their code texts, and the default
// channel set-up file name built from them.

#include <cstdint>
#include <string>

// Index into languageCodeText of a client language code (0 for codes above 18).
unsigned languageCodeIndex(uint16_t languageCode);
// One of 17 code texts ("engusg" ...); empty for unused indexes.
const std::string& languageCodeText(unsigned index);
// Index into genderLetterText: 1 female, 2 male, 3 neutral (codes 0, 3 and any other).
unsigned genderIndex(uint16_t genderCode);
// "", "f", "m", "n".
const std::string& genderLetterText(unsigned index);
// "e" when e-mail reading is on, else empty.
const std::string& emailSuffixText(bool emailOn);
// "x", else "y" when the second flag is clear, else "b" when the third is set, else "l".
const std::string& initFileNamePrefix(bool first, bool second, bool third);

// Decimal text of value with "0" in front until it is at least width long.
std::string ZeroFilledImage(uint32_t value, unsigned width);

// "x" + language text + "." + two-digit kHz + gender letter + "e" when
// emailSetting is 1 + (".v" + three-digit version when not 0) + ".chn";
// e.g. xengusg.11f.chn.
std::string initFileName(uint16_t languageCode, uint16_t genderCode, uint32_t samplingRate, uint32_t emailSetting,
                         uint32_t version = 0);

#endif
