// The phoneme inventory: building it definition by definition, validating it,
// looking symbols up, and its debug print and XML element.

#include "common/phonemes/phoneme_inventory.h"

#include <ostream>

#include "common/phonemes/phoneme_definition_file.h"
#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// Holds phoneme definitions in an array indexed by symbol, and owns them until the inventory is
// destroyed. An inventory is filled in one of two ways: a definition file is read into a result
// record whose contents are taken over at once, or the header values are passed in, definitions
// are added one by one and validate closes the object. Both ways end by setting isValidField,
// after which add and validate raise failures. Lookups index the array directly, while print and
// xmlImage walk it in slot order.
const char* const sourceFile = "ttslibs/common/phoninv";
const char* const inventoryPrefix = "tts-phoninv:";
const char* const inventoryName = "aPhonemeInventory";

// Plain char may be signed: a symbol with byte value 233 could be -23 and would turn into a huge
// index if converted directly. Going through unsigned char keeps the index between 0 and 255.
std::size_t Slot(char symbol) { return static_cast<unsigned char>(symbol); }

std::string SymbolText(char symbol) { return std::string(1, symbol); }

// The number identifies the way of construction in the failure: 25501 when a definition file or
// its result record is used, 25502 when the header values are passed in.
void CheckPath(const aString& pathName, uint16_t number) {
  if (pathName.isEmpty())
    RaiseTreeFailure(number, emptyStringError, "PathName is the empty string.", sourceFile,
                     __LINE__);
}

// A zero character means that the symbol was never set, so it is raised as a failure and not
// handed to the caller.
char SpecialSymbol(char symbol, uint16_t number, const char* what) {
  // The message text is a temporary that lives until the end of this statement, so its pointer
  // must not be used after the call.
  if (symbol == 0)
    RaiseTreeFailure(number, noEntryError,
                     (std::string("No phoneme definition for the ") + what +
                      " exists in this phoneme inventory object.")
                         .c_str(),
                     sourceFile, __LINE__);
  return symbol;
}

// Appends "Field" to the name itself, so callers pass the name without that ending.
void PrintSpecialSymbol(std::ostream& stream, const std::string& inner, const char* name,
                        char symbol) {
  stream << inner << name << "Field is ";
  if (symbol == 0)
    stream << "[undefined]";
  else
    stream << CharacterImage(symbol);
  stream << ";\n";
}

// An unset symbol becomes an empty attribute value; a one-character string holding zero would put
// a character into the output that XML does not allow.
std::string SpecialSymbolXML(char symbol) {
  return symbol == 0 ? std::string() : std::string(1, symbol);
}

}  // namespace

namespace {

// Checks the path before the file is read.
aPhonemeDefinitionFileResult ReadDefinitionFile(const aString& pathName, aMessageList& messages,
                                                bool lexerDebug, bool scannerDebug) {
  // The check in the constructor body would come too late here, because this function runs while
  // the arguments of the delegated constructor are still being evaluated.
  CheckPath(pathName, 25501);
  aPhonemeDefinitionFileResult result;
  PDFLexer(pathName, lexerDebug, scannerDebug, result, messages);
  return result;
}

}  // namespace

// The record returned by ReadDefinitionFile is a temporary, so this delegates to the overload
// taking an rvalue reference, which passes it on to the one that does the work.
aPhonemeInventory::aPhonemeInventory(const aString& pathName, aMessageList& messages,
                                     bool lexerDebug, bool scannerDebug)
    : aPhonemeInventory(pathName, ReadDefinitionFile(pathName, messages, lexerDebug, scannerDebug)) {}

// Inside this constructor the record has a name and counts as an lvalue, so the call selects the
// overload below and does not recurse.
aPhonemeInventory::aPhonemeInventory(const aString& pathName,
                                     aPhonemeDefinitionFileResult&& result)
    : aPhonemeInventory(pathName, result) {}

// Takes the definitions out of the caller's record, leaving its slots null, while the counts and
// symbols are read from it. The caller must not expect to find definitions in the record
// afterwards.
aPhonemeInventory::aPhonemeInventory(const aString& pathName,
                                     aPhonemeDefinitionFileResult& result)
    : pathNameField(pathName) {
  // Comes before the takeover, so if the path is empty the record still owns its definitions. It
  // also covers callers that pass a record directly and so bypass ReadDefinitionFile.
  CheckPath(pathName, 25501);
  languageStatementErrorsField = result.languageStatementErrors;
  lexicalErrorsField = result.lexicalErrors;
  missingRequiredDefinitionsField = result.missingRequiredDefinitions;
  additionalSpecialSymbolsField = result.additionalSpecialSymbols;
  repairedDefinitionsField = result.repairedDefinitions;
  rejectedDefinitionsField = result.rejectedDefinitions;
  languageField = result.language;
  languageVariantField = result.languageVariant;
  definitionsWithUnicodeTranscriptionsField = result.definitionsWithUnicodeTranscriptions;
  definitionsWithWorldbetTranscriptionsField = result.definitionsWithWorldbetTranscriptions;
  primaryStressSymbolField = result.primaryStressSymbol;
  secondaryStressSymbolField = result.secondaryStressSymbol;
  tertiaryStressSymbolField = result.tertiaryStressSymbol;
  syllabificationSymbolField = result.syllabificationSymbol;
  // The count follows the slots actually taken over, whatever the record says.
  for (std::size_t i = 0; i < pointerField.size(); ++i) {
    // Ownership moves from the record to this array; from here on the destructor is responsible
    // for the definition.
    pointerField[i] = result.definitions[i].release();
    if (pointerField[i] != nullptr) ++phonemeDefinitionsField;
  }
  // Closes the inventory to add and validate. The canonical symbols are not looked up on this
  // path; the record's count of missing required definitions is carried over instead.
  isValidField = true;
}

// Starts an inventory without definitions and leaves isValidField alone. The caller goes on with
// add for each definition and then calls validate with the number it expects.
aPhonemeInventory::aPhonemeInventory(
    const aString& pathName, const aString& language, const aString& languageVariant,
    uint32_t languageStatementErrors, uint32_t lexicalErrors,
    uint32_t missingRequiredDefinitions, uint32_t additionalSpecialSymbols,
    uint32_t repairedDefinitions, uint32_t rejectedDefinitions,
    uint8_t definitionsWithUnicodeTranscriptions, uint8_t definitionsWithWorldbetTranscriptions,
    char primaryStressSymbol, char secondaryStressSymbol, char tertiaryStressSymbol,
    char syllabificationSymbol)
    : languageStatementErrorsField(languageStatementErrors),
      lexicalErrorsField(lexicalErrors),
      missingRequiredDefinitionsField(missingRequiredDefinitions),
      additionalSpecialSymbolsField(additionalSpecialSymbols),
      repairedDefinitionsField(repairedDefinitions),
      rejectedDefinitionsField(rejectedDefinitions),
      pathNameField(pathName),
      languageField(language),
      languageVariantField(languageVariant),
      definitionsWithUnicodeTranscriptionsField(definitionsWithUnicodeTranscriptions),
      definitionsWithWorldbetTranscriptionsField(definitionsWithWorldbetTranscriptions),
      primaryStressSymbolField(primaryStressSymbol),
      secondaryStressSymbolField(secondaryStressSymbol),
      tertiaryStressSymbolField(tertiaryStressSymbol),
      syllabificationSymbolField(syllabificationSymbol) {
  CheckPath(pathName, 25502);
}

// Pointers handed out by findDefinition, definition and definitionIn refer to these objects, so
// they must not be used once the inventory is gone.
aPhonemeInventory::~aPhonemeInventory() {
  // The loop variable is a reference to the pointer, so that the slot itself is cleared. Empty
  // slots need no test, since deleting a null pointer does nothing.
  for (aPhonemeDefinition*& definition : pointerField) {
    delete definition;
    definition = nullptr;
  }
}

// Takes ownership of the definition and files it under its own symbol. A null definition, a
// completed inventory or a symbol already present raises a failure; in the last two cases the
// definition is still held by the unique_ptr and is freed with it.
void aPhonemeInventory::add(std::unique_ptr<aPhonemeDefinition> definition) {
  if (!definition)
    RaiseTreeFailure(25503, NULLError, "Definition is NULL.", sourceFile, __LINE__);
  if (isValidField)
    RaiseTreeFailure(25504, operationError,
                     "A definition cannot be added to a completed phoneme inventory object.",
                     sourceFile, __LINE__);
  const char symbol = definition->symbol();
  // A reference to the slot, so that the assignment below stores into the array and not into a
  // local copy.
  aPhonemeDefinition*& slot = pointerField[Slot(symbol)];
  if (slot != nullptr)
    RaiseTreeFailure(25505, duplicateEntryError,
                     "A definition for the phoneme \"%(1)\" already exists in this phoneme "
                     "inventory object.",
                     sourceFile, __LINE__, SymbolText(symbol));
  // Ownership passes to the slot before the canonical symbols are checked. If one of those checks
  // raises, the definition is already stored and counted, and the destructor will free it.
  slot = definition.release();
  ++phonemeDefinitionsField;

  // Two symbols have fixed meanings. The boundary symbol must have isBoundary and must not be a
  // phone, while the silence symbol must have isSilence and must be a phone. Other symbols are
  // accepted without a check of their features.
  if (symbol == canonicalBoundarySymbol) {
    if (!slot->hasFeature(isBoundary))
      RaiseTreeFailure(25506, valueError,
                       "The definition for the canonical boundary symbol \"%(1)\" is "
                       "incompatible with its required definition.",
                       sourceFile, __LINE__, SymbolText(symbol));
    if (slot->isPhone())
      RaiseTreeFailure(25507, valueError,
                       "The definition for the canonical boundary symbol \"%(1)\" is a phone.",
                       sourceFile, __LINE__, SymbolText(symbol));
  } else if (symbol == canonicalSilenceSymbol) {
    if (!slot->hasFeature(isSilence))
      RaiseTreeFailure(25508, valueError,
                       "The definition for the canonical silence symbol \"%(1)\" is "
                       "incompatible with its required definition.",
                       sourceFile, __LINE__, SymbolText(symbol));
    if (!slot->isPhone())
      RaiseTreeFailure(25509, valueError,
                       "The definition for the canonical silence symbol \"%(1)\" is not a "
                       "phone.",
                       sourceFile, __LINE__, SymbolText(symbol));
  }
}

// Ends the construction that uses add. It can succeed once per object and needs at least one
// definition, because the empty case is raised before the count is compared.
void aPhonemeInventory::validate(uint8_t count) {
  if (isValidField)
    RaiseTreeFailure(25510, operationError,
                     "A completed phoneme inventory object can not be validated.", sourceFile,
                     __LINE__);
  if (phonemeDefinitionsField == 0)
    RaiseTreeFailure(25511, operationError,
                     "An empty phoneme inventory object can not be validated.", sourceFile,
                     __LINE__);
  // The caller's count guards against lost or surplus definitions: if 40 are announced and 39 were
  // added, failure 25512 reports both numbers.
  if (count != phonemeDefinitionsField)
    RaiseTreeFailure(25512, valueError,
                     "Count is %(1), but the inventory object has %(2) definition(s).",
                     sourceFile, __LINE__, UnsignedImage(count),
                     UnsignedImage(phonemeDefinitionsField));
  isValidField = true;
  // Presence is enough here, because add has already checked the features of both canonical
  // symbols when they were stored.
  if (findDefinition(canonicalBoundarySymbol) == nullptr)
    RaiseTreeFailure(25513, operationError,
                     "No definition exists for the canonical boundary symbol \"%(1)\".",
                     sourceFile, __LINE__, SymbolText(canonicalBoundarySymbol));
  if (findDefinition(canonicalSilenceSymbol) == nullptr)
    RaiseTreeFailure(25514, operationError,
                     "No definition exists for the canonical silence symbol \"%(1)\".",
                     sourceFile, __LINE__, SymbolText(canonicalSilenceSymbol));
}

// Returns null for a symbol without a definition, which makes it the lookup for callers that only
// want to test. The inventory keeps ownership of the result.
const aPhonemeDefinition* aPhonemeInventory::findDefinition(char symbol) const {
  return pointerField[Slot(symbol)];
}

const aPhonemeDefinition* aPhonemeInventory::definition(char symbol) const {
  return definitionIn(this, symbol);
}

// Static so that a caller may pass a null inventory, which is treated like a missing symbol and
// raises the same failure. Otherwise the result is never null.
const aPhonemeDefinition* aPhonemeInventory::definitionIn(const aPhonemeInventory* inventory,
                                                          char symbol) {
  const aPhonemeDefinition* found =
      inventory != nullptr ? inventory->findDefinition(symbol) : nullptr;
  if (found == nullptr)
    RaiseTreeFailure(28401, noEntryError,
                     "No phoneme definition for symbol %(1) exists in this phoneme inventory "
                     "object.",
                     sourceFile, __LINE__, CharacterImage(symbol));
  return found;
}

// This getter and the three after it raise a failure if their symbol is unset, so they cannot be
// used to test for one. The message numbers do not follow the order of the methods: tertiary
// stress has 28408 and syllabification 28406.
char aPhonemeInventory::primaryStressSymbol() const {
  return SpecialSymbol(primaryStressSymbolField, 28402, "primary stress symbol");
}

char aPhonemeInventory::secondaryStressSymbol() const {
  return SpecialSymbol(secondaryStressSymbolField, 28404, "secondary stress symbol");
}

char aPhonemeInventory::tertiaryStressSymbol() const {
  return SpecialSymbol(tertiaryStressSymbolField, 28408, "tertiary stress symbol");
}

char aPhonemeInventory::syllabificationSymbol() const {
  return SpecialSymbol(syllabificationSymbolField, 28406, "syllabification symbol");
}

// Copies the counts out and returns true if at least one of the six problem counts is not zero.
// The number of unrepaired definitions does not influence the result, since it is above zero for
// an ordinary inventory without problems.
bool aPhonemeInventory::getMessageCounts(uint32_t& languageStatementErrors,
                                         uint32_t& lexicalErrors,
                                         uint32_t& missingRequiredDefinitions,
                                         uint32_t& additionalSpecialSymbols,
                                         uint32_t& repairedDefinitions,
                                         uint32_t& rejectedDefinitions,
                                         uint8_t& unrepairedDefinitions) const {
  languageStatementErrors = languageStatementErrorsField;
  lexicalErrors = lexicalErrorsField;
  missingRequiredDefinitions = missingRequiredDefinitionsField;
  additionalSpecialSymbols = additionalSpecialSymbolsField;
  repairedDefinitions = repairedDefinitionsField;
  rejectedDefinitions = rejectedDefinitionsField;
  // Derived and not stored: with 40 definitions of which 2 were repaired, 38 are reported.
  unrepairedDefinitions = static_cast<uint8_t>(phonemeDefinitionsField - repairedDefinitionsField);
  // The bitwise OR of the counts is zero exactly when all six are zero, and unlike a sum it cannot
  // overflow back to zero.
  return (languageStatementErrors | lexicalErrors | missingRequiredDefinitions |
          additionalSpecialSymbols | repairedDefinitions | rejectedDefinitions) != 0;
}

// Unset symbols are printed as undefined, since the fields are read directly and not through the
// raising getters. Without showAddresses the text holds no memory addresses, so it can be compared
// between runs.
void aPhonemeInventory::print(std::ostream& stream, const std::string& indent,
                              bool showAddresses) const {
  const std::string inner = indent + "   ";
  stream << indent << "Phoneme inventory";
  if (showAddresses) stream << " at " << AddressImage(this);
  stream << " {\n";
  stream << inner << "isValidField is " << BoolImage(isValidField) << ";\n";
  stream << inner << "languageStatementErrorsField is " << languageStatementErrorsField << ";\n";
  stream << inner << "lexicalErrorsField is " << lexicalErrorsField << ";\n";
  stream << inner << "repairedDefinitionsField is " << repairedDefinitionsField << ";\n";
  stream << inner << "rejectedDefinitionsField is " << rejectedDefinitionsField << ";\n";
  stream << inner << "pathNameField is \"" << pathNameField.text() << "\";\n";
  stream << inner << "languageField is \"" << languageField.text() << "\";\n";
  stream << inner << "languageVariantField is \"" << languageVariantField.text() << "\";\n";
  // An eight-bit integer would be written to the stream as a character, so this count and the two
  // below are widened to print as numbers.
  stream << inner << "phonemeDefinitionsField is " << unsigned{phonemeDefinitionsField} << ";\n";
  stream << inner << "definitionsWithUnicodeTranscriptionsField is "
         << unsigned{definitionsWithUnicodeTranscriptionsField} << ";\n";
  stream << inner << "definitionsWithWorldbetTranscriptionsField is "
         << unsigned{definitionsWithWorldbetTranscriptionsField} << ";\n";
  const std::string label = "pointerField is [ ";
  stream << inner << label;
  for (std::size_t i = 0; i < pointerField.size(); ++i) {
    // Starts a new row before slots 4, 8, 12 and so on, padded by the width of the label so that
    // the entries line up under the first row. The NULL and NON-NULL texts are filled up to the
    // same width for the same reason.
    if (i > 0 && i % 4 == 0) stream << '\n' << inner << std::string(label.size(), ' ');
    if (pointerField[i] == nullptr)
      stream << "NULL       ";
    else if (showAddresses)
      stream << AddressImage(pointerField[i]) << ' ';
    else
      stream << "NON-NULL   ";
  }
  stream << "];\n";
  PrintSpecialSymbol(stream, inner, "primaryStressSymbol", primaryStressSymbolField);
  PrintSpecialSymbol(stream, inner, "secondaryStressSymbol", secondaryStressSymbolField);
  PrintSpecialSymbol(stream, inner, "tertiaryStressSymbol", tertiaryStressSymbolField);
  PrintSpecialSymbol(stream, inner, "syllabificationSymbol", syllabificationSymbolField);
  stream << indent << "} // end Phoneme inventory";
  if (showAddresses) stream << " at " << AddressImage(this);
  stream << '\n';
}

// Writes the document start, then the inventory's own tag, the definitions inside it and the end
// tag. Prefix and name are shared constants, so that the opening and closing tags match.
void aPhonemeInventory::xmlImage(std::ostream& stream, unsigned indentation,
                                 const char* documentType) const {
  WriteXMLDocumentStart(stream, inventoryPrefix, inventoryName, documentType);
  anXMLTagAbstraction tag(inventoryPrefix, inventoryName, indentation, stream);
  tag.addAttribute("language", std::string(languageField.text()));
  tag.addAttribute("variant", std::string(languageVariantField.text()));
  tag.addAttribute("pathName", std::string(pathNameField.text()));
  // Uses the stored symbol and not its getter, because the getter would raise a failure for an
  // inventory that lacks one of these symbols.
  tag.addAttribute("primaryStressSymbol", SpecialSymbolXML(primaryStressSymbolField));
  tag.addAttribute("secondaryStressSymbol", SpecialSymbolXML(secondaryStressSymbolField));
  tag.addAttribute("tertiaryStressSymbol", SpecialSymbolXML(tertiaryStressSymbolField));
  tag.addAttribute("syllabificationSymbol", SpecialSymbolXML(syllabificationSymbolField));
  // The attributes have to be added before this call, and the definitions must follow it to be
  // nested inside the element.
  tag.write();
  // Definitions come out in ascending order of the symbol's unsigned value, whatever order they
  // were added in, indented three columns deeper than the inventory.
  for (const aPhonemeDefinition* definition : pointerField)
    if (definition != nullptr) definition->xmlImage(stream, indentation + 3);
  WriteXMLEndTag(stream, indentation, inventoryPrefix, inventoryName);
}
