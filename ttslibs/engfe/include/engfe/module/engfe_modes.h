#pragma once
// The two words that steer how the English front end reads text: the input
// mode (a set of flags) and the number mode (nine 2-bit boldness levels),
// the option values that build a front end's default input mode, and their
// printed forms.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "cppbase/program_option.h"

using anInputMode = uint32_t;

constexpr anInputMode rawInputMode = 0x2;
constexpr anInputMode mathInputMode = 0x4;
constexpr anInputMode spellInputMode = 0x8;
constexpr anInputMode proofInputMode = 0x10;
constexpr anInputMode severalWordsInputFlag = 0x20;
constexpr anInputMode acronymSpellInputMode = 0x40;
constexpr anInputMode abbreviationExpansionInputMode = 0x80;
constexpr anInputMode verboseNumericHyphenInputMode = 0x100;
constexpr anInputMode verboseAlphabeticHyphenInputMode = 0x200;
constexpr anInputMode caseNotSignificantInputMode = 0x400;
constexpr anInputMode properNameInputFlag = 0x800;

// Abbreviation expansion on, numeric hyphens verbose, everything else off.
constexpr anInputMode defaultInputModeValue = 0x180;
// The bits that survive from one call of the front end to the next: Raw,
// Math, Spell, Proof and case not significant.
constexpr anInputMode persistentInputModes = 0x41E;

// Nine 2-bit fields, the lowest first: addresses, dates, fractions, money,
// phone numbers, times, ordinals, measurements, names.
using aNumberMode = uint32_t;
constexpr unsigned numberModeFieldCount = 9;
// Every field at 2, conservative.
constexpr aNumberMode defaultNumberMode = 0x2AAAA;

enum anInputModeValue : uint32_t {
  useDefaultForMode = 0,
  turnModeOff = 1,
  turnModeOn = 2,
  useTerseMode = 3,
  useVerboseMode = 4
};

// Option argument names, sorted and ended by an empty name: "terse" and
// "verbose" for the hyphen options, "off" and "on" for the others.
extern const aProgramOptionValueName theHyphenModeValueTable[];
extern const aProgramOptionValueName theSwitchModeValueTable[];

// "useDefaultForMode" ... "useVerboseMode"; other values give the unnamed form.
std::string InputModeValueImage(anInputModeValue value);

// The default input mode of a front end from its five mode options; a value
// an argument does not allow throws 38701 to 38705 (valueError).
anInputMode ConstructInputMode(anInputModeValue alphabeticHyphens, anInputModeValue caseSignificance,
                               anInputModeValue expandAbbreviations, anInputModeValue numericHyphens,
                               anInputModeValue spellAcronyms);

// One line per mode; withFlags adds the several-words and proper-name flags.
void PrintInputModes(anInputMode mode, std::ostream& stream, bool withFlags);
// One line per field, each starting with prefix.
void PrintNumberModes(aNumberMode mode, std::ostream& stream, const std::string& prefix);
