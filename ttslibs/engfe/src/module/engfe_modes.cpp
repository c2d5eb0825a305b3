// Input and number modes: building the default input mode and printing both.

#include "engfe/module/engfe_modes.h"

#include <array>
#include <ostream>

#include "cppbase/exception.h"
#include "cppbase/images.h"

// Each row pairs an argument word with its mode value, and the empty word ends the table. Hyphen
// options and on/off options have separate tables because ConstructInputMode refuses "on" for a
// hyphen option and "terse" for a switch.
const aProgramOptionValueName theHyphenModeValueTable[] = {
    {"terse", useTerseMode}, {"verbose", useVerboseMode}, {"", 0}};
const aProgramOptionValueName theSwitchModeValueTable[] = {
    {"off", turnModeOff}, {"on", turnModeOn}, {"", 0}};

namespace {

// The position is the value itself: 1 is turnModeOff, 3 is useTerseMode. The effects in
// modeArguments follow the same order, so a new anInputModeValue needs a name here, a new count in
// InputModeValueImage and an effect in each row there.
const char* const inputModeValueNames[] = {"useDefaultForMode", "turnModeOff", "turnModeOn",
                                           "useTerseMode", "useVerboseMode"};

// What one argument of ConstructInputMode does with each value: the bits it
// sets and clears, or a refusal.
struct aModeEffect {
  // When this is false, set and clear play no part, since the value is refused before they are
  // read.
  bool allowed;
  anInputMode set;
  anInputMode clear;
};
// The mode bit stays as defaultInputModeValue has it, which is not the same as switching it off.
constexpr aModeEffect keep = {true, 0, 0};
constexpr aModeEffect refuse = {false, 0, 0};
constexpr aModeEffect setBits(anInputMode bits) { return {true, bits, 0}; }
constexpr aModeEffect clearBits(anInputMode bits) { return {true, 0, bits}; }

struct aModeArgument {
  uint16_t refusal;
  const char* refusalText;
  // Indexed by anInputModeValue.
  std::array<aModeEffect, 5> effects;
};

// Row i belongs to values[i] in ConstructInputMode, so the rows must keep the order of its
// parameters. Within a row the effects stand for default, off, on, terse and verbose. Turning case
// significance off sets a bit, because that bit means "not significant".
const std::array<aModeArgument, 5> modeArguments = {{
    {38701,
     "[ConstructInputMode] AlphabeticHyphens has neither useDefaultForMode, useTerseMode, nor "
     "useVerboseMode as its value.",
     {keep, refuse, refuse, keep, setBits(verboseAlphabeticHyphenInputMode)}},
    {38702,
     "[ConstructInputMode] CaseSignificance has neither useDefaultForMode, turnModeOff, nor "
     "turnModeOn as its value.",
     {keep, setBits(caseNotSignificantInputMode), keep, refuse, refuse}},
    {38703,
     "[ConstructInputMode] ExpandAbbreviations has neither useDefaultForMode, turnModeOff, nor "
     "turnModeOn as its value.",
     {keep, clearBits(abbreviationExpansionInputMode), keep, refuse, refuse}},
    {38704,
     "[ConstructInputMode] NumericHyphens has neither useDefaultForMode, useTerseMode, nor "
     "useVerboseMode as its value.",
     {keep, refuse, refuse, clearBits(verboseNumericHyphenInputMode), keep}},
    // "on" really switches acronym spelling on.
    {38705,
     "[ConstructInputMode] SpellAcronyms has neither useDefaultForMode, turnModeOff, nor "
     "turnModeOn as its value.",
     {keep, clearBits(acronymSpellInputMode), setBits(acronymSpellInputMode), refuse, refuse}},
}};

const char* OnOff(anInputMode mode, anInputMode bit) { return (mode & bit) != 0 ? "on." : "off."; }
const char* VerboseTerse(anInputMode mode, anInputMode bit) {
  return (mode & bit) != 0 ? "verbose." : "terse.";
}

}  // namespace

std::string InputModeValueImage(anInputModeValue value) {
  return EnumerationImage("anInputModeValue", inputModeValueNames, 5, value);
}

// Starts from the default mode and lets each argument in turn change its own bit. With verbose (4)
// for alphabeticHyphens, row 0 gives effects[4], which sets verboseAlphabeticHyphenInputMode;
// terse (3) there changes nothing.
anInputMode ConstructInputMode(anInputModeValue alphabeticHyphens, anInputModeValue caseSignificance,
                               anInputModeValue expandAbbreviations, anInputModeValue numericHyphens,
                               anInputModeValue spellAcronyms) {
  const std::array<anInputModeValue, 5> values = {alphabeticHyphens, caseSignificance,
                                                  expandAbbreviations, numericHyphens, spellAcronyms};
  anInputMode mode = defaultInputModeValue;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const aModeArgument& argument = modeArguments[i];
    // The range test must come first, since the value then indexes the array. A value outside 0 to
    // 4 and a value of the wrong kind, such as "on" for hyphens, get the same message.
    if (values[i] >= argument.effects.size() || !argument.effects[values[i]].allowed)
      anException(valueError,
                  aMessage(argument.refusal, fatalErrorSeverity, argument.refusalText, TTS_HERE))
          .raise();
    const aModeEffect& effect = argument.effects[values[i]];
    // Clearing comes after setting, so it would win if an effect ever named the same bit in both.
    mode = (mode | effect.set) & ~effect.clear;
  }
  return mode;
}

// The case line reads its bit the other way round from the rest: a set bit prints "is not". The
// two input flags are printed only on request.
void PrintInputModes(anInputMode mode, std::ostream& stream, bool withFlags) {
  stream << "Raw mode is " << OnOff(mode, rawInputMode) << '\n'
         << "Math mode is " << OnOff(mode, mathInputMode) << '\n'
         << "Spell mode is " << OnOff(mode, spellInputMode) << '\n'
         << "Proof mode is " << OnOff(mode, proofInputMode) << '\n'
         << "Acronym spell mode is " << OnOff(mode, acronymSpellInputMode) << '\n'
         << "Abbreviation expansion mode is " << OnOff(mode, abbreviationExpansionInputMode) << '\n'
         << "Numeric hyphen mode is " << VerboseTerse(mode, verboseNumericHyphenInputMode) << '\n'
         << "Alphabetic hyphen mode is " << VerboseTerse(mode, verboseAlphabeticHyphenInputMode)
         << '\n'
         << "Case " << ((mode & caseNotSignificantInputMode) != 0 ? "is not " : "is ")
         << "signficant." << '\n';
  if (withFlags)
    stream << "The several words flag is " << OnOff(mode, severalWordsInputFlag) << '\n'
           << "The proper name flag is " << OnOff(mode, properNameInputFlag) << '\n';
}

void PrintNumberModes(aNumberMode mode, std::ostream& stream, const std::string& prefix) {
  static const char* const fields[numberModeFieldCount] = {
      "addresses", "dates", "fractions", "money", "phone numbers",
      "times", "ordinals", "measurements", "names"};
  static const char* const levels[4] = {"off", "ultra-conservative", "conservative", "risky"};
  // Each field takes two bits, the lowest pair being addresses. Mode 0x24 is binary 10 01 00, so
  // addresses are off, dates ultra-conservative, fractions conservative and the rest off. The mask
  // with 3 keeps the index inside levels.
  for (unsigned i = 0; i < numberModeFieldCount; ++i)
    stream << prefix << "The number mode for " << fields[i] << " is " << levels[(mode >> (2 * i)) & 3]
           << "." << '\n';
}
