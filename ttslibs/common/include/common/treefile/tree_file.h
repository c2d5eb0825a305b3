// The binary tree file: one complete utterance tree (settings, current voice,
// phoneme inventory and every node of every level) in the writer's byte
// order. An aTTSTreeFile serves one stream in one direction; it knows every
// primitive encoding, the header, the mini-headers that open the record
// sections, node identifiers and the end marker, and reads or writes each
// record section. readTree and writeTree drive a whole file.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "common/tree/tree_node.h"
#include "cppbase/astring.h"

class aModuleOutputFile;
class aTTSTree;
class aTTSTreeLevel;
class aPhonemeInventory;
class aSilencePhoneme;
class aVoice;
class anAbstractAIEDatum;
class anAIEDatum;
struct aSourcePoint;
struct aTreeFileSection;
struct aTreeFilePrimitive;

// The fields of each record kind; field k is bit k of the kind's field set
// (bit 0 is never used). Only the phoneme record's wire order differs from
// the bit order: its syllable-end flag (bit 8) comes before its stress (7).
enum aParagraphField : uint32_t {
  treeFieldInParagraphNode = 1,
  firstMajorPhraseFieldInParagraphNode,
  lastMajorPhraseFieldInParagraphNode,
  firstWordFieldInParagraphNode,
  lastWordFieldInParagraphNode
};
enum aMajorPhraseField : uint32_t {
  paragraphFieldInMajorPhraseNode = 1,
  firstMinorPhraseFieldInMajorPhraseNode,
  lastMinorPhraseFieldInMajorPhraseNode,
  minorPhraseCountFieldInMajorPhraseNode,
  firstWordFieldInMajorPhraseNode,
  lastWordFieldInMajorPhraseNode,
  majorPhraseFeatureSetFieldInMajorPhraseNode,
  amplitudeBufferFieldInMajorPhraseNode,
  f0BufferFieldInMajorPhraseNode
};
enum aMinorPhraseField : uint32_t {
  majorPhraseFieldInMinorPhraseNode = 1,
  firstIntermediatePhraseFieldInMinorPhraseNode,
  lastIntermediatePhraseFieldInMinorPhraseNode,
  firstWordFieldInMinorPhraseNode,
  lastWordFieldInMinorPhraseNode,
  firstPhonemeFieldInMinorPhraseNode,
  speechRenderingFieldInMinorPhraseNode,
  minorPhraseFeatureSetFieldInMinorPhraseNode,
  initialBoundaryToneFieldInMinorPhraseNode,
  finalBoundaryToneFieldInMinorPhraseNode,
  phraseAccentFieldInMinorPhraseNode,
  nuclearAccentedWordFieldInMinorPhraseNode,
  aspirationSourcePointsFieldInMinorPhraseNode,
  openQuotientSourcePointsFieldInMinorPhraseNode,
  spectralTiltSourcePointsFieldInMinorPhraseNode,
  initialSilenceFieldInMinorPhraseNode,
  finalSilenceFieldInMinorPhraseNode,
  bookMarkFieldInMinorPhraseNode,
  speechControlTextFieldInMinorPhraseNode
};
enum anIntermediatePhraseField : uint32_t {
  minorPhraseFieldInIntermediatePhraseNode = 1,
  firstAccentualPhraseFieldInIntermediatePhraseNode,
  lastAccentualPhraseFieldInIntermediatePhraseNode,
  firstWordFieldInIntermediatePhraseNode,
  lastWordFieldInIntermediatePhraseNode,
  intermediatePhraseFeatureSetFieldInIntermediatePhraseNode,
  nuclearAccentedWordFieldInIntermediatePhraseNode,
  phraseAccentWordFieldInIntermediatePhraseNode
};
enum anAccentualPhraseField : uint32_t {
  minorPhraseFieldInAccentualPhraseNode = 1,
  intermediatePhraseFieldInAccentualPhraseNode,
  firstWordFieldInAccentualPhraseNode,
  lastWordFieldInAccentualPhraseNode,
  firstSyllableFieldInAccentualPhraseNode,
  lastSyllableFieldInAccentualPhraseNode,
  accentualPhraseFeatureSetFieldInAccentualPhraseNode,
  prominenceFieldInAccentualPhraseNode,
  nuclearAccentFieldInAccentualPhraseNode,
  accentualPhraseAccentFieldInAccentualPhraseNode,
  finalBoundaryToneFieldInAccentualPhraseNode
};
enum aWordField : uint32_t {
  orthographyFieldInWordNode = 1,
  positionFieldInWordNode,
  minorPhraseFieldInWordNode,
  intermediatePhraseFieldInWordNode,
  accentualPhraseFieldInWordNode,
  firstSyllableFieldInWordNode,
  lastSyllableFieldInWordNode,
  syllableCountFieldInWordNode,
  firstPhonemeFieldInWordNode,
  lastPhonemeFieldInWordNode,
  phonemeCountFieldInWordNode,
  wordFeatureSetFieldInWordNode,
  fateSetFieldInWordNode,
  syntaxSetFieldInWordNode,
  lemmaFieldInWordNode,
  additionalAspirationFieldInWordNode,
  additionalSpectralTiltFieldInWordNode,
  pitchScalingFieldInWordNode,
  speechRateFieldInWordNode,
  accentedSyllableFieldInWordNode,
  accentFieldInWordNode,
  partOfSpeechFieldInWordNode,
  partOfSpeechStringFieldInWordNode,
  bookMarkFieldInWordNode,
  speechControlTextFieldInWordNode
};
enum aSyllableField : uint32_t {
  accentualPhraseFieldInSyllableNode = 1,
  wordFieldInSyllableNode,
  firstPhonemeFieldInSyllableNode,
  lastPhonemeFieldInSyllableNode,
  onsetStartFieldInSyllableNode,
  onsetEndFieldInSyllableNode,
  nucleusStartFieldInSyllableNode,
  nucleusEndFieldInSyllableNode,
  codaStartFieldInSyllableNode,
  codaEndFieldInSyllableNode,
  vowelFieldInSyllableNode,
  sonorantStartFieldInSyllableNode,
  sonorantEndFieldInSyllableNode,
  stressLevelFieldInSyllableNode,
  accentFieldInSyllableNode
};
enum aPhonemeField : uint32_t {
  syllableFieldInPhonemeNode = 1,
  firstAIESelectionItemFieldInPhonemeNode,
  lastAIESelectionItemFieldInPhonemeNode,
  definitionFieldInPhonemeNode,
  originalDefinitionFieldInPhonemeNode,
  synthesisDefinitionFieldInPhonemeNode,
  stressLevelFieldInPhonemeNode,
  syllableEndFlagFieldInPhonemeNode,
  segmentFieldInPhonemeNode,
  initialInSegmentFieldInPhonemeNode,
  finalInSegmentFieldInPhonemeNode,
  startTimeFieldInPhonemeNode,
  endTimeFieldInPhonemeNode,
  durationFieldInPhonemeNode,
  closureDurationFieldInPhonemeNode,
  burstDurationFieldInPhonemeNode,
  accentFieldInPhonemeNode
};
enum anAIESelectionItemField : uint32_t {
  datumFieldInAIESelectionItemNode = 1,
  nameFieldInAIESelectionItemNode,
  phonemeFieldInAIESelectionItemNode,
  readActionSetFieldInAIESelectionItemNode,
  selectionKindFieldInAIESelectionItemNode,
  stateLevelsFieldInAIESelectionItemNode
};
enum anAccentField : uint32_t {
  profileFieldInAccentNode = 1,
  wordFieldInAccentNode,
  syllableFieldInAccentNode,
  phonemeFieldInAccentNode,
  chainFieldInAccentNode,
  prominenceFieldInAccentNode
};
// One bit per voice field in the voice's order; bit 16 carries nothing.
enum aSpeechRenderingField : uint32_t {
  downStepRatioFieldInSpeechRenderingNode = 1,
  finalLoweringRatioFieldInSpeechRenderingNode,
  rateScalarFieldInSpeechRenderingNode,
  hStarLegsRatioFieldInSpeechRenderingNode,
  finalRaisingRatioFieldInSpeechRenderingNode,
  endEffectTimeFieldInSpeechRenderingNode,
  hMinusTimeFractionFieldInSpeechRenderingNode,
  genderFieldInSpeechRenderingNode,
  backTractScalingFieldInSpeechRenderingNode,
  frontTractScalingFieldInSpeechRenderingNode,
  baseLineFieldInSpeechRenderingNode,
  referenceLineFieldInSpeechRenderingNode,
  topLineFieldInSpeechRenderingNode,
  alternatingWordProminence1FieldInSpeechRenderingNode,
  alternatingWordProminence2FieldInSpeechRenderingNode,
  voiceKeyFieldInSpeechRenderingNode
};
enum aPhonemeInventoryField : uint32_t {
  isValidFieldInPhonemeInventory = 1,
  languageStatementErrorsFieldInPhonemeInventory,
  lexicalErrorsFieldInPhonemeInventory,
  missingRequiredDefinitionsFieldInPhonemeInventory,
  additionalSpecialSymbolsFieldInPhonemeInventory,
  repairedDefinitionsFieldInPhonemeInventory,
  rejectedDefinitionsFieldInPhonemeInventory,
  pathNameFieldInPhonemeInventory,
  languageFieldInPhonemeInventory,
  languageVariantFieldInPhonemeInventory,
  phonemeDefinitionsFieldInPhonemeInventory,
  definitionsWithUnicodeTranscriptionsFieldInPhonemeInventory,
  definitionsWithWorldbetTranscriptionsFieldInPhonemeInventory,
  pointerFieldInPhonemeInventory,
  primaryStressSymbolFieldInPhonemeInventory,
  secondaryStressSymbolFieldInPhonemeInventory,
  tertiaryStressSymbolFieldInPhonemeInventory,
  syllabificationSymbolFieldInPhonemeInventory
};
enum aPhonemeDefinitionField : uint32_t {
  additionalAspirationFieldInPhonemeDefinition = 1,
  amplitudeFieldInPhonemeDefinition,
  defaultDurationFieldInPhonemeDefinition,
  phonemeFeatureSetFieldInPhonemeDefinition,
  isPhoneFieldInPhonemeDefinition,
  insertionStringFieldInPhonemeDefinition,
  symbolFieldInPhonemeDefinition,
  unicodeFieldInPhonemeDefinition,
  worldbetFieldInPhonemeDefinition
};

// Bits First .. Last of a field set.
constexpr uint32_t TreeFileFieldBits(uint32_t first, uint32_t last) {
  uint32_t bits = 0;
  for (uint32_t bit = first; bit <= last && bit < 32; ++bit) bits |= uint32_t(1) << bit;
  return bits;
}

// The field sets a writer is asked for, in level order: paragraph, major,
// minor, intermediate and accentual phrase, word, syllable, phoneme,
// selection item, accent, speech rendering.
using aTreeFileFieldSets = std::array<uint32_t, 11>;
// Every field of every kind.
aTreeFileFieldSets AllTreeFileFields();

// The header as held in memory: the cookie, the number of phoneme
// definitions (one byte on the wire) and the node counts in level order.
struct aTTSTreeFileHeader {
  uint32_t cookie = 0;
  uint16_t phonemeDefinitions = 0;
  std::array<uint16_t, 11> nodeCounts{};

  // The count of a level's kind (paragraphNode .. speechRenderingNode).
  uint16_t count(aTreeNodeKind kind) const { return nodeCounts[kind - paragraphNode]; }
};

class aTTSTreeFile {
 public:
  static constexpr uint32_t cookieValue = 0x56000101u;
  static constexpr uint32_t endMarkerValue = 0xE0F18369u;
  // Strings longer than this cannot be written.
  static constexpr uint32_t maximumStringLength = 32767;

  // For reading (27001 when the stream is not good). The trace flag writes
  // the constructor's line to the standard error stream.
  aTTSTreeFile(std::istream& stream, bool trace);
  // For writing (27002). reverseByteOrder writes every multi-byte value
  // byte-reversed, as a machine of the other byte order would: test files.
  aTTSTreeFile(std::ostream& stream, bool trace, bool reverseByteOrder = false);
  aTTSTreeFile(const aTTSTreeFile&) = delete;
  aTTSTreeFile& operator=(const aTTSTreeFile&) = delete;

  const aTTSTreeFileHeader& header() const { return headerField; }
  bool swapsBytes() const { return swapField; }

  // A whole file into an empty tree, or out of a finished one (the tree's
  // own read and write run these). A failed read leaves the tree empty,
  // without inventory and not valid.
  void readTree(aTTSTree& tree);
  void writeTree(aTTSTree& tree, const aTreeFileFieldSets& fieldSets);

  // Header, mini-headers and end marker.
  const aTTSTreeFileHeader& readHeader();
  void writeHeader(aTTSTree& tree, bool writeAccents);
  // Refuses (27099) a header whose counts promise more records than the rest
  // of a seekable stream can hold; a stream that cannot tell passes.
  void checkRecordSpace();
  // Refuses (27191) a count read from the file whose `needed`
  // bytes are more than a seekable stream has left, before it sizes
  // anything; a stream that cannot tell passes.
  void checkRemaining(uint64_t needed, const char* operation);
  uint32_t readMiniHeader(aTreeNodeKind expected);
  void writeMiniHeader(aTreeNodeKind kind, uint32_t fieldSet);
  void readEndMarker();
  void writeEndMarker();

  // Primitives.
  bool readBoolField();
  uint8_t readUnsigned8Field();
  uint16_t readUnsigned16Field();
  uint32_t readUnsigned32Field();
  int32_t readSigned32Field();
  float readReal32Field();
  char readCharacterField();
  void readStringField(aString& target);
  // A string into a zero-filled array of `elements` bytes; the text must
  // leave room for at least one terminating zero (27015).
  void readByteArrayField(char* array, uint32_t elements);
  uint16_t readNodeIdentifierField(aTreeNodeKind kind);
  // An enumeration's unsigned 32-bit value, refused (27100) outside its
  // named range.
  uint32_t readEnumerationField(const char* typeName, uint32_t first, uint32_t last);
  void writeBoolField(const bool& value);
  void writeUnsigned8Field(const uint8_t& value);
  void writeUnsigned16Field(const uint16_t& value);
  void writeUnsigned32Field(const uint32_t& value);
  void writeSigned32Field(const int32_t& value);
  void writeReal32Field(const float& value);
  void writeCharacterField(const char& value);
  void writeStringField(const aString& value);
  void writeNodeIdentifierField(aTreeNodeKind kind, uint16_t identifier);

  // A reference to a node of a level: resolved into its pool slot on
  // reading (the node may come later in the file), written as its
  // identifier.
  aTreeNode* readReference(aTTSTree& tree, aTreeNodeKind kind);
  template <class T>
  T* readLink(aTTSTree& tree, aTreeNodeKind kind) {
    // The slot may not hold its node yet: no checked cast.
    return reinterpret_cast<T*>(readReference(tree, kind));
  }
  void writeReference(aTTSTree& tree, aTreeNodeKind kind, const aTreeNode* node);

  // Composite fields.
  void readSourcePointsField(std::vector<aSourcePoint>& points);
  void writeSourcePointsField(const std::vector<aSourcePoint>& points);
  std::vector<int32_t> readSigned32ListField();
  void writeSigned32ListField(const std::vector<int32_t>& values);
  aSilencePhoneme readSilencePhonemeField(aTTSTree& tree);
  void writeSilencePhonemeField(aTTSTree& tree, const aSilencePhoneme& silence);
  anAIEDatum readAIEDatumField();
  void writeAIEDatumField(const anAbstractAIEDatum& datum);
  void readVoiceField(aVoice& voice);
  void writeVoiceField(const aVoice& voice);

  // The tree's own settings and the phoneme inventory.
  void readInternalFields(aTTSTree& tree);
  void writeInternalFields(aTTSTree& tree);
  // A new inventory, owned by the caller.
  aPhonemeInventory* readPhonemeInventory();
  void writePhonemeInventory(aTTSTree& tree);

  // One section per level. Readers fill pools sized from the header;
  // writers widen the field set by the kind's always-written bits.
  void readParagraphNodes(aTTSTree& tree);
  void readMajorPhraseNodes(aTTSTree& tree);
  void readMinorPhraseNodes(aTTSTree& tree);
  void readIntermediatePhraseNodes(aTTSTree& tree);
  void readAccentualPhraseNodes(aTTSTree& tree);
  void readWordNodes(aTTSTree& tree);
  void readSyllableNodes(aTTSTree& tree);
  void readPhonemeNodes(aTTSTree& tree);
  void readAIESelectionItemNodes(aTTSTree& tree);
  void readAccentNodes(aTTSTree& tree);
  void readSpeechRenderingNodes(aTTSTree& tree);
  void writeParagraphNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeMajorPhraseNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeMinorPhraseNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeIntermediatePhraseNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeAccentualPhraseNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeWordNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeSyllableNodes(aTTSTree& tree, uint32_t fieldSet);
  void writePhonemeNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeAIESelectionItemNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeAccentNodes(aTTSTree& tree, uint32_t fieldSet);
  void writeSpeechRenderingNodes(aTTSTree& tree, uint32_t fieldSet);

 private:
  void requireInput(uint16_t number, const char* operation) const;
  void requireOutput(uint16_t number, const char* operation, const char* text = nullptr) const;
  // One primitive's bytes, with its missing-stream and I/O failures.
  void readChecked(void* bytes, std::size_t count, const aTreeFilePrimitive& primitive);
  void writeChecked(const void* bytes, std::size_t count, const aTreeFilePrimitive& primitive);
  void readRaw(void* bytes, std::size_t count);
  void writeRaw(const void* bytes, std::size_t count);
  // The section reader or writer of a level's kind.
  void readSection(aTTSTree& tree, aTreeNodeKind kind);
  void writeSection(aTTSTree& tree, aTreeNodeKind kind, uint32_t fieldSet);
  // Empties the tree, drops its inventory and marks it not valid.
  void dropTree(aTTSTree& tree);
  bool inputFailed() const;
  bool outputFailed() const;
  uint16_t fileOrder(uint16_t value) const;
  uint32_t fileOrder(uint32_t value) const;
  uint32_t readStringLength();
  // The bytes a seekable input stream has left, or -1 when it cannot tell.
  int64_t remainingInput();

  // Reads a section's mini-header and checks its field set; returns the set.
  uint32_t openSection(const aTreeFileSection& section);
  // Checks the count and writes the mini-header; returns the widened set.
  uint32_t openSection(const aTreeFileSection& section, uint32_t fieldSet);

  bool swapField = false;
  bool traceField;
  aTTSTreeFileHeader headerField;
  std::istream* inputField = nullptr;
  std::ostream* outputField = nullptr;
};

// The level of a node kind (paragraphNode .. speechRenderingNode).
aTTSTreeLevel& TreeLevelOf(aTTSTree& tree, aTreeNodeKind kind);

// The tree's read and write. The path forms open the file in binary mode
// (27170, 27171; 27186, 27187) and write every field of every kind; a file
// that cannot be flushed or closed fails (27188, 27189).
void ReadTTSTree(aTTSTree& tree, const aString& path, bool trace);
void ReadTTSTree(aTTSTree& tree, std::istream& stream, bool trace);
void WriteTTSTree(aTTSTree& tree, const aString& path, bool trace);
void WriteTTSTree(aTTSTree& tree, aModuleOutputFile& file, bool trace);
void WriteTTSTree(aTTSTree& tree, std::ostream& stream, bool trace,
                  const aTreeFileFieldSets& fieldSets);
