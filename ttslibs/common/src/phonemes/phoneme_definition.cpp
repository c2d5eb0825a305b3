// One phoneme definition: creation checks, debug print and XML element.

#include <cstring>
#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

const char* const sourceFile = "ttslibs/common/phondef";
const char* const itemPrefix = "tts-phoninvitem:";
const char* const itemName = "aPhonemeInventoryItem";

// " U+xxxx" for each of the four code units.
std::string UnicodeImage(const uint16_t* unicode) {
  // Each unit brings its own leading space, so the result starts with one; print() relies on that
  // after its opening bracket.
  std::string text;
  for (int i = 0; i < 4; ++i) text += " U+" + HexadecimalImage(unicode[i], 4, false);
  return text;
}

std::string WorldbetByteImage(char c) {
  // Where plain char is signed, bytes from 0x80 up would be negative and pass the test for control
  // characters. As unsigned values they are printed unchanged.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) return HexadecimalImage(byte, 2, true);
  if (c == '\'') return "\\'";
  return std::string(1, c);
}

// Copies Text (NULL: nothing) into a zeroed field of Maximum characters plus
// its NUL; a longer text fails with Number naming Symbol.
void CopyBoundedText(char* field, const char* text, unsigned maximum, char symbol,
                     uint16_t number, const char* message) {
  if (text == nullptr) return;
  // Looking at one character more than the maximum is enough to tell a full field from a text that
  // is too long: with a maximum of 8, a text of 12 characters gives 9 and fails.
  const std::size_t length = strnlen(text, maximum + 1);
  if (length > maximum)
    RaiseTreeFailure(number, stringError, message, sourceFile, __LINE__, std::string(1, symbol),
                     UnsignedImage(maximum));
  // The NUL is not copied; the zeroed field supplies it, which is why the field must be one larger
  // than the maximum and cleared beforehand.
  std::memcpy(field, text, length);
}

}  // namespace

// The empty braces clear the three arrays before the body runs, and CopyBoundedText() depends on
// that for the terminating NUL. A null text or null unicode pointer leaves its field all zero.
aPhonemeDefinition::aPhonemeDefinition(uint16_t additionalAspiration, float amplitude,
                                       uint32_t defaultDuration,
                                       const aPhonemeFeatureSet& phonemeFeatureSet,
                                       bool isPhone, const char* insertionString, char symbol,
                                       const uint16_t* unicode, const char* worldbet)
    : additionalAspirationField(additionalAspiration),
      amplitudeField(amplitude),
      defaultDurationField(defaultDuration),
      phonemeFeatureSetField(phonemeFeatureSet),
      isPhoneField(isPhone),
      insertionStringField{},
      symbolField(symbol),
      unicodeField{},
      worldbetField{} {
  // Texts are read only up to their terminating NUL, never past the field's
  // size, so a short caller buffer is safe.
  CopyBoundedText(worldbetField, worldbet, maximumWorldbetLength, symbol, 28201,
                  "The symbol \"%(1)\" has a Worldbet transcription longer than %(2) "
                  "characters.");
  CopyBoundedText(insertionStringField, insertionString, maximumInsertionLength, symbol, 28204,
                  "The symbol \"%(1)\" has an insertion string longer than %(2) "
                  "characters.");
  // Copies the whole array without looking for an end, so a caller that passes a pointer must
  // supply as many code units as the field holds.
  if (unicode != nullptr) std::memcpy(unicodeField, unicode, sizeof unicodeField);
}

bool aPhonemeDefinition::hasFeature(aPhonemeFeature feature) const {
  return phonemeFeatureSetField.contains(feature);
}

// Fails for a definition without a transcription instead of returning a zeroed field, so callers
// test hasUnicodeTranscription() first, as xmlImage() does before it reads the field.
const uint16_t* aPhonemeDefinition::unicodeTranscription() const {
  if (!hasUnicodeTranscription())
    RaiseTreeFailure(28202, noEntryError, "The symbol \"%(1)\" has no Unicode transcription.",
                     sourceFile, __LINE__, std::string(1, symbolField));
  return unicodeField;
}

// Works like unicodeTranscription(): absence is a noEntryError that names the symbol, not an empty
// string.
const char* aPhonemeDefinition::worldbetTranscription() const {
  if (!hasWorldbetTranscription())
    RaiseTreeFailure(28203, noEntryError, "The symbol \"%(1)\" has no Worldbet transcription.",
                     sourceFile, __LINE__, std::string(1, symbolField));
  return worldbetField;
}

void aPhonemeDefinition::print(std::ostream& stream, const std::string& indent,
                               bool showAddresses) const {
  const std::string inner = indent + "   ";
  const std::string quotedSymbol = std::string("\"") + symbolField + "\"";
  stream << indent << "Phoneme definition for " << quotedSymbol;
  if (showAddresses) stream << " at " << AddressImage(this);
  stream << " {\n";
  // The aspiration is held as an integer in units of 1/1024, so a stored 1536 is shown as 1536
  // with 1.5 in parentheses.
  stream << inner << "additionalAspirationField is " << additionalAspirationField << " ("
         << static_cast<float>(additionalAspirationField) / 1024.0f << ");\n";
  stream << inner << "amplitudeField is " << RealImage(amplitudeField, 6, false) << ";\n";
  stream << inner << "defaultDurationField is " << defaultDurationField << "ms;\n";
  stream << inner << "phonemeFeatureSetField is " << EmptyFlagSetImage(phonemeFeatureSetField) << ";\n";
  stream << inner << "isPhoneField is " << BoolImage(isPhoneField) << ";\n";
  stream << inner << "insertionStringField is \"" << insertionStringField << "\";\n";
  stream << inner << "symbolField is " << quotedSymbol << ";\n";
  stream << inner << "unicodeField is [" << UnicodeImage(unicodeField) << " ];\n";
  stream << inner << "worldbetField is [";
  // Runs over the whole array, not just the text, so the unused bytes after the transcription
  // appear as hexadecimal zeros.
  for (char c : worldbetField) stream << ' ' << WorldbetByteImage(c);
  stream << " ];\n";
  stream << indent << "} // end Phoneme definition for " << quotedSymbol;
  if (showAddresses) stream << " at " << AddressImage(this);
  stream << '\n';
}

void aPhonemeDefinition::xmlImage(std::ostream& stream, unsigned indentation,
                                  const char* documentType) const {
  // The order of the calls makes the nesting: document start, opening tag, one empty element for
  // each feature, end tag.
  WriteXMLDocumentStart(stream, itemPrefix, itemName, documentType);
  anXMLTagAbstraction tag(itemPrefix, itemName, indentation, stream);
  tag.addAttribute("symbol", std::string(1, symbolField));
  // The two transcriptions are optional and their attributes are left out when absent, whereas
  // insertionString is written even when it is empty.
  if (hasUnicodeTranscription()) tag.addAttribute("unicodeSymbol", UnicodeImage(unicodeField));
  if (hasWorldbetTranscription()) tag.addAttribute("worldbetSymbol", std::string(worldbetField));
  // Converts the stored units of 1/1024 back to the scale used in definition files, where
  // checkDefinitionLine() multiplied by 1024.
  tag.addAttribute("additionalAspiration", additionalAspirationField / 1024.0);
  tag.addAttribute("amplitude", static_cast<double>(amplitudeField));
  tag.addAttribute("defaultDuration", defaultDurationField);
  tag.addAttribute("insertionString", std::string(insertionStringField));
  // The opening tag goes out here, so its attributes have to be added before this call and the
  // feature elements written after it.
  tag.write();
  // Both ends of the range are included, and an integer counts because an enumeration has no
  // increment of its own. Features appear in the order of their values.
  for (uint32_t m = firstPhonemeFeature; m <= lastPhonemeFeature; ++m) {
    const auto feature = static_cast<aPhonemeFeature>(m);
    if (!phonemeFeatureSetField.contains(feature)) continue;
    anXMLEmptyTagAbstraction featureTag(itemPrefix, "feature", indentation + 3, stream);
    featureTag.addAttribute("name", PhonemeFeatureImage(feature));
    featureTag.write();
  }
  WriteXMLEndTag(stream, indentation, itemPrefix, itemName);
}
