#pragma once
// A language's phoneme set: up to 256 definitions, one per symbol byte, with
// the special symbols and the bookkeeping of the file it came from.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "cppbase/astring.h"

class aMessageList;

constexpr char canonicalBoundarySymbol = '#';
constexpr char canonicalSilenceSymbol = '*';

class aPhonemeDefinition {
 public:
  static constexpr unsigned maximumInsertionLength = 8;
  static constexpr unsigned maximumWorldbetLength = 4;

  // `insertionString` holds at most 8 characters before its NUL (a null
  // pointer counts as empty); `unicode` four code units (null: all 0);
  // `worldbet` 5 bytes whose fifth must be NUL (null: empty). Throws 28201
  // for a longer Worldbet text and 28204 for a longer insertion string.
  aPhonemeDefinition(uint16_t additionalAspiration, float amplitude,
                     uint32_t defaultDuration,
                     const aPhonemeFeatureSet& phonemeFeatureSet, bool isPhone,
                     const char* insertionString, char symbol,
                     const uint16_t* unicode, const char* worldbet);

  uint16_t additionalAspiration() const { return additionalAspirationField; }
  float amplitude() const { return amplitudeField; }
  uint32_t defaultDuration() const { return defaultDurationField; }
  aPhonemeFeatureSet phonemeFeatureSet() const { return phonemeFeatureSetField; }
  bool isPhone() const { return isPhoneField; }
  const char* insertionString() const { return insertionStringField; }
  char symbol() const { return symbolField; }
  const uint16_t* unicode() const { return unicodeField; }
  const char* worldbet() const { return worldbetField; }

  bool hasFeature(aPhonemeFeature feature) const;
  // The marks of a transcription, which are not phones.
  bool isStressMark() const { return !isPhoneField && phonemeFeatureSetField.contains(isStressed); }
  bool isSyllableEndMark() const {
    return !isPhoneField && phonemeFeatureSetField.contains(isSyllableEnd);
  }
  // Any of the tone features but the tone-bearing unit.
  bool isToneSymbol() const {
    const aPhonemeFeatureSet& f = phonemeFeatureSetField;
    return f.contains(isTone) || f.contains(isRisingTone) || f.contains(isFallingTone) ||
           f.contains(isLowTone) || f.contains(isHighTone);
  }
  bool hasUnicodeTranscription() const { return unicodeField[0] != 0; }
  bool hasWorldbetTranscription() const { return worldbetField[0] != '\0'; }
  // The transcriptions for writing a phoneme out; a symbol without one
  // throws 28202 (Unicode) or 28203 (Worldbet).
  const uint16_t* unicodeTranscription() const;
  const char* worldbetTranscription() const;

  void print(std::ostream& stream, const std::string& indent,
             bool showAddresses) const;
  void xmlImage(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

 private:
  uint16_t additionalAspirationField;
  float amplitudeField;
  uint32_t defaultDurationField;
  aPhonemeFeatureSet phonemeFeatureSetField;
  bool isPhoneField;
  char insertionStringField[maximumInsertionLength + 1];
  char symbolField;
  uint16_t unicodeField[4];
  char worldbetField[maximumWorldbetLength + 1];
};

// What the phoneme definition file reader hands to the inventory: everything
// of an inventory but its path and completeness. Slots are indexed by the
// unsigned symbol byte.
struct aPhonemeDefinitionFileResult {
  uint32_t languageStatementErrors = 0;
  uint32_t lexicalErrors = 0;
  uint32_t missingRequiredDefinitions = 0;
  uint32_t additionalSpecialSymbols = 0;
  uint32_t repairedDefinitions = 0;
  uint32_t rejectedDefinitions = 0;
  aString language;
  aString languageVariant;
  uint8_t phonemeDefinitions = 0;
  uint8_t definitionsWithUnicodeTranscriptions = 0;
  uint8_t definitionsWithWorldbetTranscriptions = 0;
  std::array<std::unique_ptr<aPhonemeDefinition>, 256> definitions;
  char primaryStressSymbol = 0;
  char secondaryStressSymbol = 0;
  char tertiaryStressSymbol = 0;
  char syllabificationSymbol = 0;
};

class aPhonemeInventory {
 public:
  // Reads the phoneme definition file at `pathName`, reporting its problems
  // to `messages`: complete at once. An empty path throws 25501; the
  // reader's own failures pass through.
  aPhonemeInventory(const aString& pathName, aMessageList& messages, bool lexerDebug,
                    bool scannerDebug);

  // Takes over a definition file's result: complete at once. An empty path
  // throws 25501.
  aPhonemeInventory(const aString& pathName, aPhonemeDefinitionFileResult& result);
  aPhonemeInventory(const aString& pathName, aPhonemeDefinitionFileResult&& result);

  // The tree-file reader's form: incomplete and empty; `add` each definition,
  // then `validate`. An empty path throws 25502.
  aPhonemeInventory(const aString& pathName, const aString& language,
                    const aString& languageVariant,
                    uint32_t languageStatementErrors, uint32_t lexicalErrors,
                    uint32_t missingRequiredDefinitions,
                    uint32_t additionalSpecialSymbols,
                    uint32_t repairedDefinitions, uint32_t rejectedDefinitions,
                    uint8_t definitionsWithUnicodeTranscriptions,
                    uint8_t definitionsWithWorldbetTranscriptions,
                    char primaryStressSymbol, char secondaryStressSymbol,
                    char tertiaryStressSymbol, char syllabificationSymbol);

  aPhonemeInventory(const aPhonemeInventory&) = delete;
  aPhonemeInventory& operator=(const aPhonemeInventory&) = delete;
  ~aPhonemeInventory();

  // Stores a definition in its symbol's slot (25503 to 25509). A definition
  // refused before it is stored (null, complete inventory, slot taken) is
  // deleted with the argument; one refused by the canonical-symbol checks
  // stays stored.
  void add(std::unique_ptr<aPhonemeDefinition> definition);

  // Makes the inventory complete when `count` matches (25510 to 25514).
  void validate(uint8_t count);

  // The definition of a symbol; 28401 when there is none.
  const aPhonemeDefinition* definition(char symbol) const;
  // The same for an inventory that may be missing: a tree without one has
  // no definition for any symbol.
  static const aPhonemeDefinition* definitionIn(const aPhonemeInventory* inventory, char symbol);
  // The definition of a symbol, or null.
  const aPhonemeDefinition* findDefinition(char symbol) const;

  // The special symbols; 28402, 28404, 28408, 28406 when undefined.
  char primaryStressSymbol() const;
  char secondaryStressSymbol() const;
  char tertiaryStressSymbol() const;
  char syllabificationSymbol() const;

  // The six counters in field order and the number of definitions that
  // needed no repair; true when any counter is not zero.
  bool getMessageCounts(uint32_t& languageStatementErrors, uint32_t& lexicalErrors,
                        uint32_t& missingRequiredDefinitions,
                        uint32_t& additionalSpecialSymbols,
                        uint32_t& repairedDefinitions,
                        uint32_t& rejectedDefinitions,
                        uint8_t& unrepairedDefinitions) const;

  bool isValid() const { return isValidField; }
  uint32_t languageStatementErrors() const { return languageStatementErrorsField; }
  uint32_t lexicalErrors() const { return lexicalErrorsField; }
  uint32_t missingRequiredDefinitions() const { return missingRequiredDefinitionsField; }
  uint32_t additionalSpecialSymbols() const { return additionalSpecialSymbolsField; }
  uint32_t repairedDefinitions() const { return repairedDefinitionsField; }
  uint32_t rejectedDefinitions() const { return rejectedDefinitionsField; }
  const aString& pathName() const { return pathNameField; }
  const aString& language() const { return languageField; }
  const aString& languageVariant() const { return languageVariantField; }
  uint8_t phonemeDefinitions() const { return phonemeDefinitionsField; }
  uint8_t definitionsWithUnicodeTranscriptions() const {
    return definitionsWithUnicodeTranscriptionsField;
  }
  uint8_t definitionsWithWorldbetTranscriptions() const {
    return definitionsWithWorldbetTranscriptionsField;
  }
  // The raw special-symbol fields (0 when undefined).
  char primaryStressSymbolValue() const { return primaryStressSymbolField; }
  char secondaryStressSymbolValue() const { return secondaryStressSymbolField; }
  char tertiaryStressSymbolValue() const { return tertiaryStressSymbolField; }
  char syllabificationSymbolValue() const { return syllabificationSymbolField; }

  void print(std::ostream& stream, const std::string& indent,
             bool showAddresses) const;
  void xmlImage(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

 private:
  bool isValidField = false;
  uint32_t languageStatementErrorsField = 0;
  uint32_t lexicalErrorsField = 0;
  uint32_t missingRequiredDefinitionsField = 0;
  uint32_t additionalSpecialSymbolsField = 0;
  uint32_t repairedDefinitionsField = 0;
  uint32_t rejectedDefinitionsField = 0;
  aString pathNameField;
  aString languageField;
  aString languageVariantField;
  uint8_t phonemeDefinitionsField = 0;
  uint8_t definitionsWithUnicodeTranscriptionsField = 0;
  uint8_t definitionsWithWorldbetTranscriptionsField = 0;
  std::array<aPhonemeDefinition*, 256> pointerField{};
  char primaryStressSymbolField = 0;
  char secondaryStressSymbolField = 0;
  char tertiaryStressSymbolField = 0;
  char syllabificationSymbolField = 0;
};
