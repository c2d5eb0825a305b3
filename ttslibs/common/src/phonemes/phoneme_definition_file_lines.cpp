// The checks made at the end of a statement line: a LANG statement is
// accepted or ignored, a PHON, NONPHON or TONE line is repaired, rejected or
// turned into a definition of the result.

#include <cmath>
#include <cstring>
#include <istream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "phonemes/phoneme_definition_file_messages.h"
#include "phonemes/phoneme_definition_scanner.h"

namespace {

// 65535/1024: the largest additional aspiration a definition can hold.
constexpr double maximumAdditionalAspiration = 63.9990234375;

// Indexed by the value of the state, with no name for 0. A state added to the enumeration needs
// its name at the matching place here.
const char* const statementStateNames[] = {
    nullptr,
    "beforeKeywordState", "afterLangState", "afterLangStringState", "afterVarState",
    "afterVarStringState", "afterKeywordState", "afterSymbolState", "afterEqualsState",
    "afterLeftBraceState", "afterUState", "afterUEqualsState", "afterUHexQuadState",
    "afterUCommaState", "afterWState", "afterWEqualsState", "afterWStringState",
    "afterSemiColonState", "afterRightBraceState", "afterFeatureState", "afterBarState",
    "afterComma1State", "afterStringState", "afterComma2State", "afterAmplitudeState",
    "afterComma3State", "afterAdditionalAspirationState"};

aFeatureConflict CategoryConflict(aPhonemeFeature category) {
  switch (category) {
    case isConsonant: return consonantConflict;
    case isVowel: return vowelConflict;
    default: return silenceConflict;
  }
}

// Takes one member out of a feature set (the set type has no removal).
void RemoveFeature(aPhonemeFeatureSet& set, aPhonemeFeature feature) {
  const auto member = static_cast<uint32_t>(feature);
  // The set is kept as two 32-bit words, and shifting a 32-bit value by 32 or more is undefined.
  // Member 35, for example, is bit 3 of the high word.
  if (member < 32)
    set.import(set.highWord(), set.lowWord() & ~(uint32_t(1) << member));
  else
    set.import(set.highWord() & ~(uint32_t(1) << (member - 32)), set.lowWord());
}

}  // namespace

std::string StatementStateImage(aStatementState state) {
  return EnumerationImage("aStatementState", statementStateNames,
                          sizeof statementStateNames / sizeof statementStateNames[0], state);
}

// ---- the input --------------------------------------------------------------

int aPhonemeDefinitionScanner::LexerInput(char* buffer, int maximumSize) {
  // Returning 0 tells the scanner that the input has ended. The field remembers this so that later
  // calls do not read again or add a second newline.
  if (inputEndedField || maximumSize <= 0) return 0;
  inputField.read(buffer, maximumSize);
  const auto count = static_cast<int>(inputField.gcount());
  // A short read at the end of the file is normal and sets other flags; only a real read failure
  // sets the bad state.
  if (inputField.bad()) LexerError("input in flex scanner failed");
  if (count > 0) {
    anyInputField = true;
    lastInputByteField = buffer[count - 1];
    return count;
  }
  inputEndedField = true;
  // Statements are checked at their line end, so a last line without one gets a newline here. Six
  // bytes without a newline give 6, then 1 for the added newline, then 0; an empty file gives 0 at
  // once.
  if (anyInputField && lastInputByteField != '\n' && lastInputByteField != '\r') {
    buffer[0] = '\n';
    return 1;
  }
  return 0;
}

void aPhonemeDefinitionScanner::LexerError(const char* message) {
  // The wording of the message is the only sign of the cause, so one that mentions memory becomes
  // an allocation error and the others, a null message included, an IO error.
  const bool memory = message != nullptr && std::strstr(message, "memory") != nullptr;
  RaisePhonemeDefinitionError(memory ? allocationError : IOError, scannerFailureMessage,
                              pathNameField, message == nullptr ? std::string() : message);
}

// ---- line ends ----------------------------------------------------------------

void aPhonemeDefinitionScanner::finishLine() {
  switch (lineKindField) {
    case noStatementLine:
    case skippedLine: return;
    case langLine: checkLanguageStatement(); return;
    case phonLine:
    case nonphonLine:
    case toneLine: checkDefinitionLine(); return;
  }
  // Every case above returns, so this is reached only when the field holds a value that is none of
  // them.
  RaisePhonemeDefinitionError(controlFlowError, 25380, UnsignedImage(lineKindField));
}

void aPhonemeDefinitionScanner::checkLanguageStatement() {
  switch (stateField) {
    // LANG without its string, and below it a variant keyword without its string, count as errors
    // and leave a language accepted earlier in place.
    case afterLangState:
      issue(25395, positionImage(), lineImage());
      ++resultField.languageStatementErrors;
      return;
    case afterVarState:
      issue(25396, positionImage(), lineImage());
      ++resultField.languageStatementErrors;
      return;
    case afterLangStringState:
    case afterVarStringState:
      // A second complete statement is reported and counted, yet its language and variant still
      // replace the earlier ones.
      if (langAcceptedField) {
        issue(25398, positionImage(), lineImage());
        ++resultField.languageStatementErrors;
      }
      resultField.language = aString(languageField);
      resultField.languageVariant = aString(variantField);
      langAcceptedField = true;
      return;
    default:
      RaisePhonemeDefinitionError(controlFlowError, 25397, UnsignedImage(stateField));
  }
}

// Rejecting at the line end: the message, one more rejected definition.
void aPhonemeDefinitionScanner::rejectLine(uint16_t number, std::string insert1,
                                           std::string insert2, std::string insert3,
                                           std::string insert4) {
  issue(number, std::move(insert1), std::move(insert2), std::move(insert3), std::move(insert4));
  ++resultField.rejectedDefinitions;
}

// The order of the checks matters: features are first cut down to what the statement allows, then
// the category is settled, and only what remains is compared with the table and the rules for '#'
// and '*'. Nothing is stored until all of them have passed.
void aPhonemeDefinitionScanner::checkDefinitionLine() {
  if (lineKindField != phonLine && lineKindField != nonphonLine && lineKindField != toneLine)
    RaisePhonemeDefinitionError(controlFlowError, 25379, UnsignedImage(lineKindField));
  if (!checkEndState()) return;
  resolveStatementConflicts();
  // Tested after the conflicts are resolved, since that can empty the set. A NONPHON line may go
  // on without any feature.
  if (lineKindField != nonphonLine && featuresField.isEmpty())
    return rejectLine(25381, positionImage(), lineImage(), symbolImage());
  if (lineKindField == phonLine && !settleCategory()) return;

  const auto slot = static_cast<unsigned char>(symbolField);
  // The first definition of a symbol stays and a later one is rejected.
  if (resultField.definitions[slot])
    return rejectLine(25389, positionImage(), lineImage(), symbolImage());
  if (symbolField == canonicalBoundarySymbol &&
      !checkCanonicalDefinition(nonphonLine, isBoundary, 25359, 25360))
    return;
  if (symbolField == canonicalSilenceSymbol &&
      !checkCanonicalDefinition(phonLine, isSilence, 25361, 25362))
    return;
  // Has to come before the conversion below, where a larger value would not fit into 16 bits.
  if (aspirationField > maximumAdditionalAspiration)
    return rejectLine(25390, lineImage(), RealImage(aspirationField, 6, false), "63.9990",
                      symbolImage());

  // Rounds to the nearest 1/1024: 1.5 becomes 1536, and 0.0005 gives 0.512, plus 0.5 is 1.012,
  // stored as 1. The largest permitted value gives exactly 65535.
  const auto aspiration = static_cast<uint16_t>(std::floor(aspirationField * 1024.0 + 0.5));
  // The zeroed array supplies the NUL after the copied characters, provided worldbetField holds no
  // more than maximumWorldbetLength of them.
  char worldbet[aPhonemeDefinition::maximumWorldbetLength + 1] = {};
  std::memcpy(worldbet, worldbetField.data(), worldbetField.size());
  resultField.definitions[slot] = std::make_unique<aPhonemeDefinition>(
      aspiration, static_cast<float>(amplitudeField), 80u, featuresField,
      lineKindField == phonLine, insertionField.c_str(), symbolField, unicodeField, worldbet);
  // Counts the definition once, however many of its features were repaired.
  if (repairedField) ++resultField.repairedDefinitions;
  ++resultField.phonemeDefinitions;
  // Done last, so a rejected line cannot claim a stress or syllabification role.
  if (lineKindField == nonphonLine) noteSpecialSymbol();
}

// Step 1 of the line check: is the statement complete where the line ends?
// False when the line has been rejected.
bool aPhonemeDefinitionScanner::checkEndState() {
  if (lineKindField == phonLine) {
    // A PHON line must reach its last field; there is no repair for one that stops earlier.
    if (stateField == afterAdditionalAspirationState) return true;
    rejectLine(25372, positionImage(), lineImage(), definitionLineImage(), symbolImage());
    return false;
  }
  const bool nonphon = lineKindField == nonphonLine;
  switch (stateField) {
    // A NONPHON may consist of its symbol alone. A TONE line that ends here gets the warning below
    // and is later rejected for its empty feature set.
    case afterSymbolState:
      if (nonphon) return true;
      break;
    case afterFeatureState: return true;
    // A trailing bar or comma costs a warning only, because the features before it are complete.
    case afterBarState: warn(nonphon ? 25373 : 25376); return true;
    case afterComma1State: warn(nonphon ? 25374 : 25377); return true;
    default: break;
  }
  warn(nonphon ? 25375 : 25378, definitionLineImage(), symbolImage());
  if (nonphon && stateField == afterKeywordState) {
    // No symbol: nothing to define. (A TONE line without one is rejected
    // below for its empty feature set.)
    ++resultField.rejectedDefinitions;
    return false;
  }
  // A NONPHON or TONE line that went on past its features keeps the symbol and features, but
  // whatever it gave as insertion string, amplitude or aspiration is discarded.
  insertionField.clear();
  amplitudeField = 0.0;
  aspirationField = 0.0;
  return true;
}

// Step 2: features the statement kind does not allow are taken out.
void aPhonemeDefinitionScanner::resolveStatementConflicts() {
  const aPhonemeFeatureSet* allowed = &PhonFeatures();
  // Set before the loop because resolveFeatureConflict() derives its message number from this
  // field.
  conflictField = phonConflict;
  if (lineKindField == nonphonLine) {
    allowed = &NonphonFeatures();
    conflictField = nonphonConflict;
  } else if (lineKindField == toneLine) {
    allowed = &ToneFeatures();
    conflictField = toneConflict;
  }
  // Goes through the feature numbers rather than the set, so taking features out on the way does
  // not disturb the loop.
  for (uint32_t m = firstPhonemeFeature; m <= lastPhonemeFeature; ++m) {
    const auto feature = static_cast<aPhonemeFeature>(m);
    if (featuresField.contains(feature) && !allowed->contains(feature))
      resolveFeatureConflict(feature);
  }
}

// Step 4, PHON only: exactly one category, no feature that contradicts it,
// PSEUDO only with an insertion string. False when the line was rejected.
bool aPhonemeDefinitionScanner::settleCategory() {
  // The ties are the outcomes that reject the line; an added or selected category is accepted with
  // a warning.
  switch (ChoosePhonemeCategory(featuresField)) {
    case categoryPresent: break;
    case consonantAdded: warn(25382); break;
    case vowelAdded: warn(25383); break;
    case consonantSelected: warn(25385); break;
    case vowelSelected: warn(25386); break;
    case noCategoryTie:
      rejectLine(25384, positionImage(), lineImage(), symbolImage());
      return false;
    case multipleCategoryTie:
      rejectLine(25387, positionImage(), lineImage(), symbolImage());
      return false;
  }
  // Silence is what remains when the set holds neither consonant nor vowel. The category must be
  // known here because it decides which features contradict it.
  aPhonemeFeature category = isSilence;
  if (featuresField.contains(isConsonant)) category = isConsonant;
  else if (featuresField.contains(isVowel)) category = isVowel;
  conflictField = CategoryConflict(category);
  const aPhonemeFeatureSet& conflicts = CategoryConflictFeatures(category);
  for (uint32_t m = firstPhonemeFeature; m <= lastPhonemeFeature; ++m) {
    const auto feature = static_cast<aPhonemeFeature>(m);
    if (featuresField.contains(feature) && conflicts.contains(feature))
      resolveFeatureConflict(feature);
  }
  if (featuresField.contains(isPseudo) && insertionField.empty()) {
    issue(25388, lineImage(), CharacterImage(symbolField));
    RemoveFeature(featuresField, isPseudo);
    repairedField = true;
  }
  return true;
}

void aPhonemeDefinitionScanner::resolveFeatureConflict(aPhonemeFeature feature) {
  // The message number is 25350 plus the conflict, so a conflict value of 2 would give 25352. A
  // value outside the range would pick an unrelated message and is raised as a control flow error
  // instead.
  if (conflictField < consonantConflict || conflictField > vowelConflict)
    RaisePhonemeDefinitionError(controlFlowError, 25358, UnsignedImage(conflictField));
  issue(static_cast<uint16_t>(25350 + conflictField), lineImage(), PhonemeFeatureImage(feature));
  repairedField = true;
  RemoveFeature(featuresField, feature);
}

// Step 6: '#' must be a NONPHON with BOUNDARY, '*' a PHON with SILENCE.
// False when the line has been rejected.
bool aPhonemeDefinitionScanner::checkCanonicalDefinition(aLineKind kind, aPhonemeFeature feature,
                                                         uint16_t wrongStatementNumber,
                                                         uint16_t missingFeatureNumber) {
  uint16_t number = 0;
  // The wrong statement kind takes precedence: '#' on a TONE line gives 25359 whatever its
  // features, while '#' on a NONPHON line without BOUNDARY gives 25360.
  if (lineKindField != kind) number = wrongStatementNumber;
  else if (!featuresField.contains(feature)) number = missingFeatureNumber;
  if (number == 0) return true;
  rejectLine(number, positionImage(), lineImage(), symbolImage(), symbolImage());
  return false;
}

// Step 9, NONPHON only: the first stress or syllabification role the new
// definition has names it as that special symbol, unless one came first.
void aPhonemeDefinitionScanner::noteSpecialSymbol() {
  struct aRole {
    aPhonemeFeature feature;
    char aPhonemeDefinitionFileResult::*symbol;
    uint16_t message;
  };
  // The order of the table is the order of precedence. A definition with both primary and
  // secondary stress is noted as primary only, because the loop returns after the first role it
  // finds.
  static const aRole roles[] = {
      {isPrimaryStress, &aPhonemeDefinitionFileResult::primaryStressSymbol, 25391},
      {isSecondaryStress, &aPhonemeDefinitionFileResult::secondaryStressSymbol, 25392},
      {isTertiaryStress, &aPhonemeDefinitionFileResult::tertiaryStressSymbol, 25393},
      {isSyllableEnd, &aPhonemeDefinitionFileResult::syllabificationSymbol, 25394}};
  for (const aRole& role : roles) {
    if (!featuresField.contains(role.feature)) continue;
    char& special = resultField.*role.symbol;
    // Zero means that no symbol has the role yet, and CompleteResult() tests for the same value. A
    // later candidate is reported and counted but does not replace the first.
    if (special == 0) {
      special = symbolField;
    } else {
      issue(role.message, lineImage(), std::string(1, special), symbolImage());
      ++resultField.additionalSpecialSymbols;
    }
    return;
  }
}

// The "Found:" text of a malformed definition line: the parts reached.
std::string aPhonemeDefinitionScanner::definitionLineImage() const {
  std::string image;
  switch (lineKindField) {
    case phonLine: image = "PHON"; break;
    case nonphonLine: image = "NONPHON"; break;
    case toneLine: image = "TONE"; break;
    default: RaisePhonemeDefinitionError(controlFlowError, 25349, UnsignedImage(lineKindField));
  }
  // Each state names the last part read, so a PHON line that stops after its second comma gives
  // "PHON symbol featureset , insertionstring ,". States not listed get the full form.
  switch (stateField) {
    case afterKeywordState: return image;
    case afterSymbolState: return image + " symbol";
    case afterFeatureState:
    case afterBarState: return image + " symbol featureset";
    case afterComma1State: return image + " symbol featureset ,";
    case afterStringState: return image + " symbol featureset , insertionstring";
    case afterComma2State: return image + " symbol featureset , insertionstring ,";
    case afterAmplitudeState: return image + " symbol featureset , insertionstring , amplitude";
    case afterComma3State: return image + " symbol featureset , insertionstring , amplitude ,";
    default:
      return image + " symbol featureset , insertionstring , amplitude , additionalaspiration";
  }
}
