// Tree-file records that are not nodes: the tree's own settings with its
// current voice, and the phoneme inventory with its definitions.
#include <memory>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/voice.h"
#include "tree/tts_tree_raise.h"
#include "treefile/tree_file_sections.h"

namespace {

// Fixes the order of the per-gender values in the file: female, male, neutral. Reader and writer
// both go through this table, so reordering it would assign the lines of existing files to the
// wrong genders.
constexpr aVoiceGender genders[3] = {femaleVoice, maleVoice, neutralVoice};
const char* const fieldSetImage = "{ }";

// Equals the highest bit the inventory code uses: the four special symbols occupy bits 15 to 18.
constexpr uint32_t inventoryLargestMember = 18;
// Nothing below reads a value for fields 1, 11 or 14. If a header with one of them were accepted,
// its data would stay in the stream and be taken for the next field.
constexpr uint32_t inventoryRefusedBits =
    TreeFileFieldBits(1, 1) | TreeFileFieldBits(11, 11) | TreeFileFieldBits(14, 14);
// Fields 1 to 7 are mandatory and read without further tests; the Unicode and Worldbet
// transcriptions are the optional rest. The feature set counts as one field although it is stored
// as two words, so seven fields mean eight reads.
constexpr uint32_t definitionLargestMember = 9;
constexpr uint32_t definitionDemandedBits = TreeFileFieldBits(1, 7);

// Pairs a position in the writer's array of special symbols with the failure number and message
// raised when that symbol has no definition.
struct aSpecialSymbolCheck {
  int index;
  uint16_t number;
  const char* text;
};
// The indexes follow the writer's array: primary, secondary, tertiary, syllabification. The
// failure numbers do not rise in that order, so they cannot be computed from the index.
const aSpecialSymbolCheck specialSymbolChecks[4] = {
    {0, 28402,
     "No phoneme definition for the primary stress symbol exists in this phoneme inventory "
     "object."},
    {1, 28404,
     "No phoneme definition for the secondary stress symbol exists in this phoneme inventory "
     "object."},
    {2, 28408,
     "No phoneme definition for the tertiary stress symbol exists in this phoneme inventory "
     "object."},
    {3, 28406,
     "No phoneme definition for the syllabification symbol exists in this phoneme inventory "
     "object."}};

}  // namespace

// -------------------------------------------------------------- voices

void aTTSTreeFile::readVoiceField(aVoice& voice) {
  // Filled as a local copy, so the caller's voice is replaced only once the gender and all 14
  // words have been read.
  aVoice read;
  for (int i = 0; i < 14; ++i) {
    // The gender indexes the tree's tables of default lines.
    if (i == voiceGenderPosition)
      read.gender = aVoiceGender(readEnumerationField("aVoiceGender", femaleVoice, neutralVoice));
    read.*voiceWordFields[i] = readUnsigned16Field();
  }
  voice = read;
}

// Walks the same member table as readVoiceField. The gender is a 32-bit field slipped in just
// before the word at voiceGenderPosition; it does not replace that word.
void aTTSTreeFile::writeVoiceField(const aVoice& voice) {
  for (int i = 0; i < 14; ++i) {
    if (i == voiceGenderPosition) writeUnsigned32Field(static_cast<uint32_t>(voice.gender));
    writeUnsigned16Field(voice.*voiceWordFields[i]);
  }
}

// ------------------------------------------------------ internal fields

void aTTSTreeFile::readInternalFields(aTTSTree& tree) {
  readMiniHeader(internalFieldsNode);  // its field set means nothing
  const bool debugNodes = readBoolField();
  const bool debugPools = readBoolField();
  const bool debugSpeechControls = readBoolField();
  aVoice voice;
  readVoiceField(voice);
  // Rows are base, reference and top line, columns are genders, stored row by row. The fifth value
  // read is lines[1][1], the reference line of the male voice.
  uint16_t lines[3][3];
  for (auto& line : lines)
    for (uint16_t& value : line) value = readUnsigned16Field();
  uint16_t scalings[6];
  for (uint16_t& value : scalings) value = readUnsigned16Field();

  // Everything read: the tree takes it at once.
  tree.setDebugNodes(debugNodes);
  tree.setDebugPools(debugPools);
  tree.setDebugSpeechControls(debugSpeechControls);
  tree.currentVoiceReference() = voice;
  // The column number is translated through the gender table because the tree's arrays are indexed
  // by the enumeration itself, not by file position.
  for (int g = 0; g < 3; ++g) {
    tree.defaultBaseLineField[genders[g]] = lines[0][g];
    tree.defaultReferenceLineField[genders[g]] = lines[1][g];
    tree.defaultTopLineField[genders[g]] = lines[2][g];
  }
  // Positions 0 to 5 match the order of the last six writes in writeInternalFields. They all have
  // the same width, so a swapped pair would go unnoticed while reading.
  tree.additionalAspirationField = scalings[0];
  tree.additionalSpectralTiltField = scalings[1];
  tree.pitchScalingField = scalings[2];
  tree.speechRateField = scalings[3];
  tree.majorPhraseInitialPitchScalingField = scalings[4];
  tree.majorPhraseInitialSpeechRateField = scalings[5];
  tree.purgeAllQueues(false);
}

// Writes an empty field set because none of these fields is optional: the reader ignores the set
// and takes every value in a fixed order.
void aTTSTreeFile::writeInternalFields(aTTSTree& tree) {
  writeMiniHeader(internalFieldsNode, 0);
  writeBoolField(tree.debugNodes());
  writeBoolField(tree.debugPools());
  writeBoolField(tree.debugSpeechControls());
  writeVoiceField(tree.currentVoice());
  for (aVoiceGender g : genders) writeUnsigned16Field(tree.defaultBaseLine(g));
  for (aVoiceGender g : genders) writeUnsigned16Field(tree.defaultReferenceLine(g));
  for (aVoiceGender g : genders) writeUnsigned16Field(tree.defaultTopLine(g));
  writeUnsigned16Field(tree.additionalAspiration());
  writeUnsigned16Field(tree.additionalSpectralTilt());
  writeUnsigned16Field(tree.pitchScaling());
  writeUnsigned16Field(tree.rateScalar());
  writeUnsigned16Field(tree.majorPhraseInitialPitchScaling());
  writeUnsigned16Field(tree.majorPhraseInitialSpeechRate());
}

// ----------------------------------------------------- phoneme inventory

aPhonemeInventory* aTTSTreeFile::readPhonemeInventory() {
  // Checked before anything is taken from the stream, so an inventory without definitions is
  // refused up front.
  if (headerField.phonemeDefinitions == 0)
    RaiseTreeFailure(27042, zeroError,
                     "[treefile.readPhonemeInventory] The header read from the binary input stream "
                     "has a count of zero phoneme definitions.",
                     TTS_HERE);
  const uint32_t fields =
      ImportedSetValue(readMiniHeader(phonemeInventoryNode), inventoryLargestMember);
  if ((fields & inventoryRefusedBits) != 0)
    RaiseTreeFailure(27043, dataError,
                     "[treefile.readPhonemeInventory] The phoneme inventory field set read from the "
                     "binary input stream is %(1); it must not include any member of the set %(2).",
                     TTS_HERE, fieldSetImage, fieldSetImage);
  // The path is the one inventory field that must be present, which is why it is read below
  // without a presence test.
  if (!HasField(fields, pathNameFieldInPhonemeInventory))
    RaiseTreeFailure(27044, dataError,
                     "[treefile.readPhonemeInventory] The phoneme inventory field set read from the "
                     "binary input stream is %(1); it must include the member "
                     "pathNameFieldInPhonemeInventory.",
                     TTS_HERE, fieldSetImage);

  // Bits 2 to 7 map to elements 0 to 5, and an absent counter is 0. With only bit 4 set, one value
  // is read into counters[2] and the other five are 0.
  uint32_t counters[6];
  for (uint32_t bit = 2; bit <= 7; ++bit)
    counters[bit - 2] = HasField(fields, bit) ? readUnsigned32Field() : 0;
  aString path, language, variant;
  readStringField(path);
  if (HasField(fields, languageFieldInPhonemeInventory)) readStringField(language);
  if (HasField(fields, languageVariantFieldInPhonemeInventory)) readStringField(variant);
  // An absent count reads as 0, matching the writer, which leaves a count of 0 out.
  const auto count8 = [&](uint32_t bit) -> uint8_t {
    return HasField(fields, bit) ? readUnsigned8Field() : 0;
  };
  const uint8_t withUnicode = count8(definitionsWithUnicodeTranscriptionsFieldInPhonemeInventory);
  const uint8_t withWorldbet = count8(definitionsWithWorldbetTranscriptionsFieldInPhonemeInventory);
  // Bit 15 fills element 0 and bit 18 element 3. A zero character stands for a symbol that is not
  // set.
  char symbols[4];
  for (uint32_t bit = 15; bit <= 18; ++bit)
    symbols[bit - 15] = HasField(fields, bit) ? readCharacterField() : '\0';
  // Held by a unique_ptr while the definitions are read, so leaving through an exception frees the
  // inventory and the definitions added so far.
  auto inventory = std::make_unique<aPhonemeInventory>(
      path, language, variant, counters[0], counters[1], counters[2], counters[3], counters[4],
      counters[5], withUnicode, withWorldbet, symbols[0], symbols[1], symbols[2], symbols[3]);

  // One header and one field set serve all the definitions, so either each of them carries a given
  // transcription field or none does.
  const uint32_t definitionFields =
      ImportedSetValue(readMiniHeader(phonemeDefinitionNode), definitionLargestMember);
  if ((definitionFields & definitionDemandedBits) != definitionDemandedBits)
    RaiseTreeFailure(27045, dataError,
                     "[treefile.readPhonemeInventory] The phoneme definition field set read from "
                     "the binary input stream is %(1); it must include all of the members of the "
                     "set %(2).",
                     TTS_HERE, fieldSetImage, fieldSetImage);
  for (uint32_t i = 0; i < headerField.phonemeDefinitions; ++i) {
    const uint16_t aspiration = readUnsigned16Field();
    const float amplitude = readReal32Field();
    const uint32_t duration = readUnsigned32Field();
    const uint32_t highFeatures = readUnsigned32Field();
    const uint32_t lowFeatures = readUnsigned32Field();
    aPhonemeFeatureSet features;
    // The high word precedes the low word in the stream, as in writePhonemeInventory.
    features.import(highFeatures, lowFeatures);
    const bool isPhone = readBoolField();
    // One byte longer than the longest insertion, for the terminator. The buffer is left
    // uninitialised because this field is mandatory and the read fills it.
    char insertion[aPhonemeDefinition::maximumInsertionLength + 1];
    readByteArrayField(insertion, sizeof insertion);
    const char symbol = readCharacterField();
    // Zeroed so that a file without this field yields four zero codes, which count as no
    // transcription. The Worldbet buffer below starts as an empty string for the same purpose.
    uint16_t unicode[4] = {};
    if (HasField(definitionFields, unicodeFieldInPhonemeDefinition))
      for (uint16_t& code : unicode) code = readUnsigned16Field();
    char worldbet[aPhonemeDefinition::maximumWorldbetLength + 1] = {};
    if (HasField(definitionFields, worldbetFieldInPhonemeDefinition))
      readByteArrayField(worldbet, sizeof worldbet);
    inventory->add(std::make_unique<aPhonemeDefinition>(aspiration, amplitude, duration, features,
                                                        isPhone, insertion, symbol, unicode,
                                                        worldbet));
  }
  inventory->validate(static_cast<uint8_t>(headerField.phonemeDefinitions));
  // Ownership passes to the caller, who receives a raw pointer.
  return inventory.release();
}

void aTTSTreeFile::writePhonemeInventory(aTTSTree& tree) {
  const aPhonemeInventory* inventory = tree.phonemeInventory();
  // A missing inventory is reported like a zero count. The test has to precede the first use of
  // the pointer below.
  if (headerField.phonemeDefinitions == 0 || inventory == nullptr)
    RaiseTreeFailure(27081, zeroError,
                     "[treefile.writePhonemeInventory] The header written to the binary output "
                     "stream has a count of zero phoneme definitions.",
                     TTS_HERE);
  // Listed in the order of bits 2 to 7, so element n belongs to bit n + 2. The reader hands them
  // to the inventory's constructor in this same order.
  const uint32_t counters[6] = {inventory->languageStatementErrors(),
                                inventory->lexicalErrors(),
                                inventory->missingRequiredDefinitions(),
                                inventory->additionalSpecialSymbols(),
                                inventory->repairedDefinitions(),
                                inventory->rejectedDefinitions()};
  // A special symbol is written only when it is set, and only when the
  // inventory defines it: a reader could not resolve it otherwise.
  const char symbols[4] = {
      inventory->primaryStressSymbolValue(), inventory->secondaryStressSymbolValue(),
      inventory->tertiaryStressSymbolValue(), inventory->syllabificationSymbolValue()};
  // Runs before the first write, so an undefined symbol is reported before any part of the
  // inventory reaches the stream.
  for (const aSpecialSymbolCheck& check : specialSymbolChecks)
    if (symbols[check.index] != 0 && inventory->findDefinition(symbols[check.index]) == nullptr)
      RaiseTreeFailure(check.number, noEntryError, check.text, TTS_HERE);

  // The field set is derived from the values: zero counters, empty strings and unset symbols are
  // left out, and the reader restores them as defaults. If only lexicalErrors is nonzero, element
  // 1 sets bit 3. The path's bit is set unconditionally because the reader demands it.
  uint32_t fields = TreeFileFieldBits(pathNameFieldInPhonemeInventory, pathNameFieldInPhonemeInventory);
  for (uint32_t bit = 2; bit <= 7; ++bit)
    if (counters[bit - 2] != 0) fields |= 1u << bit;
  if (!inventory->language().isEmpty()) fields |= 1u << languageFieldInPhonemeInventory;
  if (!inventory->languageVariant().isEmpty()) fields |= 1u << languageVariantFieldInPhonemeInventory;
  const uint8_t withUnicode = inventory->definitionsWithUnicodeTranscriptions();
  const uint8_t withWorldbet = inventory->definitionsWithWorldbetTranscriptions();
  if (withUnicode != 0) fields |= 1u << definitionsWithUnicodeTranscriptionsFieldInPhonemeInventory;
  if (withWorldbet != 0)
    fields |= 1u << definitionsWithWorldbetTranscriptionsFieldInPhonemeInventory;
  for (uint32_t bit = 15; bit <= 18; ++bit)
    if (symbols[bit - 15] != 0) fields |= 1u << bit;

  // The set must be complete at this point, since it precedes the values and tells the reader
  // which of them follow.
  writeMiniHeader(phonemeInventoryNode, fields);
  for (uint32_t bit = 2; bit <= 7; ++bit)
    if (HasField(fields, bit)) writeUnsigned32Field(counters[bit - 2]);
  writeStringField(inventory->pathName());
  if (HasField(fields, languageFieldInPhonemeInventory)) writeStringField(inventory->language());
  if (HasField(fields, languageVariantFieldInPhonemeInventory))
    writeStringField(inventory->languageVariant());
  // Testing the count is the same as testing its bit, which was set above from this very
  // comparison.
  if (withUnicode != 0) writeUnsigned8Field(withUnicode);
  if (withWorldbet != 0) writeUnsigned8Field(withWorldbet);
  for (uint32_t bit = 15; bit <= 18; ++bit)
    if (HasField(fields, bit)) writeCharacterField(symbols[bit - 15]);

  uint32_t definitionFields = definitionDemandedBits;
  // A single definition with a transcription is enough to add the field to the records of all
  // definitions.
  if (withUnicode != 0) definitionFields |= 1u << unicodeFieldInPhonemeDefinition;
  if (withWorldbet != 0) definitionFields |= 1u << worldbetFieldInPhonemeDefinition;
  writeMiniHeader(phonemeDefinitionNode, definitionFields);
  // Tries each possible character value, so definitions come out in symbol order. Where char is
  // signed, slot 200 looks up -56. The number found has to equal the header's phonemeDefinitions,
  // because the reader loops on that count.
  for (unsigned slot = 0; slot < 256; ++slot) {
    const aPhonemeDefinition* definition = inventory->findDefinition(static_cast<char>(slot));
    if (definition == nullptr) continue;
    writeUnsigned16Field(definition->additionalAspiration());
    writeReal32Field(definition->amplitude());
    writeUnsigned32Field(definition->defaultDuration());
    const aPhonemeFeatureSet features = definition->phonemeFeatureSet();
    writeUnsigned32Field(features.highWord());
    writeUnsigned32Field(features.lowWord());
    writeBoolField(definition->isPhone());
    writeStringField(aString(definition->insertionString()));
    writeCharacterField(definition->symbol());
    if (withUnicode != 0) {
      // A first code of 0 means no transcription, whatever follows it.
      const bool hasUnicode = definition->hasUnicodeTranscription();
      for (int i = 0; i < 4; ++i)
        writeUnsigned16Field(hasUnicode ? definition->unicode()[i] : uint16_t(0));
    }
    // Written for each definition once the field is in the set, even when the string is empty;
    // skipping it would shift the records that follow.
    if (withWorldbet != 0) writeStringField(aString(definition->worldbet()));
  }
}
