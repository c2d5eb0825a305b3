// The utterance tree that every tree module reads and extends: the phoneme
// inventory, the voices, the scalings, the three speech-control queues and
// the eleven node levels. The tree allocates no node itself; every node lives
// in the pool of its level.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/controls/speech_control.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/tree_level.h"
#include "common/tree/tree_node.h"
#include "common/tree/voice.h"
#include "common/tree/word.h"
#include "cppbase/flag_set.h"
#include "cppbase/utilities.h"

class aMessageList;
class aModuleOutputFile;
class aString;
class aTTSTreeFile;
class aPhonemeDefinition;
class aPhonemeInventory;
class anAbstractPhoneme;
class anAccent;
class aMajorPhrase;
class aMinorPhrase;
class aPhoneme;
class aSpeechRendering;

// The call-backs through which a front end hands the tree its stored word
// records. Cursors are the front end's own record pointers, passed back
// unexamined; the out values are the tree's variables the call-back fills.

// One stored phoneme: offered the identifier its node will get; returns the
// next phoneme's cursor.
using aPhonemeCallBack = void* (*)(void* phonemeCursor, aPhonemeInventory* inventory,
                                   uint16_t nextIdentifier,
                                   const aPhonemeDefinition*& definition,
                                   const aPhonemeDefinition*& originalDefinition,
                                   aStressLevel& stressLevel, bool& syllableEndFlag,
                                   aSegment& segment, bool& initialInSegment,
                                   bool& finalInSegment, uint32_t& startTime, uint32_t& endTime,
                                   uint32_t& duration, uint32_t& closureDuration,
                                   uint32_t& burstDuration, void*& accentCursor);
// One stored syllable: the identifiers (0 for none) of its phoneme nodes;
// returns the next syllable's cursor.
using aSyllableCallBack = void* (*)(void* syllableCursor, uint16_t& firstPhoneme,
                                    uint16_t& lastPhoneme, uint16_t& onsetStart,
                                    uint16_t& onsetEnd, uint16_t& nucleusStart,
                                    uint16_t& nucleusEnd, uint16_t& codaStart,
                                    uint16_t& codaEnd, uint16_t& vowel, uint16_t& sonorantStart,
                                    uint16_t& sonorantEnd, aStressLevel& stressLevel,
                                    void*& accentCursor);
// One stored accent: sets the identifier of its node when it has one already,
// else 0 with its profile and prominence (and records nextIdentifier).
using anAccentCallBack = void (*)(void* accentCursor, uint16_t nextIdentifier,
                                  uint16_t& accentIdentifier, anAccentProfile& profile,
                                  uint16_t& prominence);

class aTTSTree {
 public:
  using aSpeechControlQueue = std::vector<aSpeechControl*>;

  // The inventory (may be none) passes to the tree. Gender outside 1 .. 3
  // throws 27104.
  aTTSTree(uint16_t nodeCountHint, aPhonemeInventory* inventory, aVoiceGender gender);
  ~aTTSTree();
  aTTSTree(const aTTSTree&) = delete;
  aTTSTree& operator=(const aTTSTree&) = delete;

  // Empties the tree for reuse; keeps the pool blocks.
  void clear(bool purgeSpeechControls, bool diagnose);
  bool isValid() const { return isValidTreeField; }

  aMessageList& messageHandler() const;
  bool hasMessageHandler() const { return messageHandlerField != nullptr; }
  void setMessageHandler(aMessageList* messages) { messageHandlerField = messages; }
  aPhonemeInventory* phonemeInventory() const { return inventoryField; }
  uint32_t nodeCount() const { return nodeCountField; }
  // Kept by the levels as nodes are created and deleted.
  void adjustNodeCount(int32_t delta) { nodeCountField += static_cast<uint32_t>(delta); }

  // Debug switches.
  bool debugNodes() const { return debugNodesField; }
  bool debugPools() const { return debugPoolsField; }
  bool debugSpeechControls() const { return debugSpeechControlsField; }
  bool debugTreeBuild() const { return debugTreeBuildField; }
  bool printAddresses() const { return printAddressesField; }
  void setDebugNodes(bool on) { debugNodesField = on; }
  void setDebugPools(bool on) { debugPoolsField = on; }
  void setDebugSpeechControls(bool on) { debugSpeechControlsField = on; }
  void setDebugTreeBuild(bool on) { debugTreeBuildField = on; }
  void setPrintAddresses(bool on) { printAddressesField = on; }

  // Voices and pitch lines.
  aVoice currentVoice() const { return currentVoiceField; }
  // The current voice as speech controls change it.
  aVoice& currentVoiceReference() { return currentVoiceField; }
  aVoice voice() const { return initialVoiceField; }
  uint16_t referenceFrequency() const;
  void assignVoice(aVoice voice);
  // Scales the current voice's lines to the new reference from the lines a
  // reference frequency last scaled (while the voice still has the lines it
  // gave them), so that the lines a frequency gives do not depend on the
  // frequencies set before it. A line that is not 0 must stay one.
  void assignReferenceFrequency(float hertz);
  uint16_t defaultBaseLine(aVoiceGender gender) const { return defaultBaseLineField[gender]; }
  uint16_t defaultReferenceLine(aVoiceGender gender) const {
    return defaultReferenceLineField[gender];
  }
  uint16_t defaultTopLine(aVoiceGender gender) const { return defaultTopLineField[gender]; }
  // The speech controls change a gender's default lines (genders 1 .. 3).
  void assignDefaultBaseLine(aVoiceGender gender, uint16_t value) {
    defaultBaseLineField[gender] = value;
  }
  void assignDefaultReferenceLine(aVoiceGender gender, uint16_t value) {
    defaultReferenceLineField[gender] = value;
  }
  void assignDefaultTopLine(aVoiceGender gender, uint16_t value) {
    defaultTopLineField[gender] = value;
  }
  // The rendering node of the current voice, shared by equal voices.
  aSpeechRendering* speechRenderingForCurrentVoice();

  // Scalings, 1024 = 1.0.
  uint16_t additionalAspiration() const { return additionalAspirationField; }
  uint16_t additionalSpectralTilt() const { return additionalSpectralTiltField; }
  uint16_t pitchScaling() const { return pitchScalingField; }
  uint16_t rateScalar() const { return speechRateField; }
  uint16_t majorPhraseInitialPitchScaling() const { return majorPhraseInitialPitchScalingField; }
  uint16_t majorPhraseInitialSpeechRate() const { return majorPhraseInitialSpeechRateField; }
  void assignAdditionalAspiration(uint16_t value) { additionalAspirationField = value; }
  void assignAdditionalSpectralTilt(uint16_t value) { additionalSpectralTiltField = value; }
  void assignPitchScaling(uint16_t value) { pitchScalingField = value; }
  void assignRateScalar(uint16_t value) { speechRateField = value; }

  // Word building, one word at a time in text order. The stored forms build
  // the word from a front end's records; a failure before placement takes
  // down all that was built for the word.
  void appendWord(const aString& orthography, uint32_t position, aWordFeatureSet wordFeatureSet,
                  aWordFateSet fateSet, aWordSyntaxSet syntaxSet, const aString& lemma,
                  void* firstPhoneme, uint8_t phonemeCount, uint8_t syllableCount,
                  void* firstSyllable, void* wordAccent, aPartOfSpeech partOfSpeech,
                  const aString& partOfSpeechString, uint16_t additionalAspiration,
                  uint16_t additionalSpectralTilt, uint32_t bookMark,
                  anAccentCallBack accentCallBack, aPhonemeCallBack phonemeCallBack,
                  aSyllableCallBack syllableCallBack);
  // The same with the word's own pitch scaling and speech rate.
  void appendWord(const aString& orthography, uint32_t position, aWordFeatureSet wordFeatureSet,
                  aWordFateSet fateSet, aWordSyntaxSet syntaxSet, const aString& lemma,
                  void* firstPhoneme, uint8_t phonemeCount, uint8_t syllableCount,
                  void* firstSyllable, void* wordAccent, uint16_t pitchScaling,
                  uint16_t speechRate, aPartOfSpeech partOfSpeech,
                  const aString& partOfSpeechString, uint16_t additionalAspiration,
                  uint16_t additionalSpectralTilt, uint32_t bookMark,
                  anAccentCallBack accentCallBack, aPhonemeCallBack phonemeCallBack,
                  aSyllableCallBack syllableCallBack);
  // From a phonetic transcription; repairs go to the message handler, which
  // must be set. A failure leaves no node of the word.
  void appendWord(const aString& orthography, uint32_t position, const aString& lemma,
                  const aString& transcription, const aString& partOfSpeechString,
                  const aWordFeatureSet& featureSet, const aWordFateSet& fateSet);
  // Places a built word into the five phrase levels, then runs the word queue.
  void placeWord(aWord& word);
  // Reads the bracketed duration at `bracketPosition` for a phone that takes
  // `durationValues` (0 .. 2) values; returns the index of the "]". The out
  // values are written only on success.
  static uint32_t handleDuration(const aString& transcription, uint32_t bracketPosition,
                                 uint32_t durationValues, uint32_t& firstValue,
                                 uint32_t& secondValue);

  // Editing a finished tree: the new phoneme goes next to `phoneme`, placed
  // in its syllable by `method`; syllable, word and minor phrase stay consistent.
  aPhoneme* insertPhoneme(char symbol, anInsertionPosition where, aPhoneme* phoneme,
                          aPhonemePlacementMethod method);
  void deletePhoneme(aPhoneme* phoneme);

  // Speech-control queues.
  void appendSpeechControl(aSpeechControl* control);
  void processWordSpeechControlQueue(aWord& word);
  void processMinorPhraseSpeechControlQueue();
  void processMajorPhraseSpeechControlQueue();
  void purgeSpeechControlQueue(aSpeechControlQueue& queue, aSpeechControlQueueName name,
                               bool diagnose);
  void purgeSpeechControlQueues(bool diagnose);
  static unsigned compactSpeechControlQueue(aSpeechControlQueue& queue);
  const aSpeechControlQueue& wordQueue() const { return wordQueueField; }
  const aSpeechControlQueue& minorPhraseQueue() const { return minorQueueField; }
  const aSpeechControlQueue& majorPhraseQueue() const { return majorQueueField; }

  // Closing constituents: true when the level was already ended.
  bool endAccentualPhrase();
  bool endIntermediatePhrase();
  bool endMinorPhrase();
  bool endMajorPhrase();
  bool endParagraph();
  void endTree();

  // Accents and unit-selection items.
  anAccent* newAccent(anAccentProfile profile, uint16_t prominence);
  anAccent* appendAccent(aWord& word, anAccentProfile profile, uint16_t prominence);
  anAIESelectionItem* appendAIESelectionItem(anAbstractPhoneme* phoneme, anAIESelectionKind kind,
                                             uint16_t stateLevels, aReadActionSet readActions,
                                             const anAbstractAIEDatum& datum);
  anAIESelectionItem* appendAIESelectionItem(aPhoneme* phoneme, anAIESelectionKind kind,
                                             uint16_t stateLevels, aReadActionSet readActions,
                                             const anAbstractAIEDatum& datum);
  anAIESelectionItem* appendAIESelectionItem(aMinorPhrase* minorPhrase, bool initialSilence,
                                             anAIESelectionKind kind, uint16_t stateLevels,
                                             aReadActionSet readActions,
                                             const anAbstractAIEDatum& datum);

  // Binary tree file (built with the tree file): read into an empty or invalid
  // tree; write a finished one. The path forms open the file in binary mode.
  void read(const aString& path, bool trace);
  void read(std::istream& stream, bool trace);
  // Every field of every kind.
  void write(const aString& path, bool trace);
  // Into the output file a module's set-up kept, emptied first.
  void write(aModuleOutputFile& file, bool trace);
  // Field sets in level order: paragraph, major, minor, intermediate, accentual phrase,
  // word, syllable, phoneme, selection item, accent, speech rendering.
  void write(std::ostream& stream, bool trace, uint32_t paragraphFields,
             uint32_t majorPhraseFields, uint32_t minorPhraseFields,
             uint32_t intermediatePhraseFields, uint32_t accentualPhraseFields,
             uint32_t wordFields, uint32_t syllableFields, uint32_t phonemeFields,
             uint32_t selectionItemFields, uint32_t accentFields,
             uint32_t speechRenderingFields);

  // Debug dump: kinds 2 .. 12 ask for the node dumps of those levels,
  // phonemeInventoryNode for the inventory.
  void print(std::ostream& stream, const aFlagSet<aTreeNodeKind, phonemeInventoryNode>& kinds,
             const std::string& indentation) const;
  // XML image; documentType null: no declaration or document type lines. Adds
  // the current voice's speech-rendering node when the tree has none yet.
  void writeXML(std::ostream& stream, unsigned indentation, const char* documentType);

  // Node levels, outermost first.
  aTTSTreeLevel& paragraphLevel() { return paragraphLevelField; }
  aTTSTreeLevel& majorPhraseLevel() { return majorPhraseLevelField; }
  aTTSTreeLevel& minorPhraseLevel() { return minorPhraseLevelField; }
  aTTSTreeLevel& intermediatePhraseLevel() { return intermediatePhraseLevelField; }
  aTTSTreeLevel& accentualPhraseLevel() { return accentualPhraseLevelField; }
  aTTSTreeLevel& wordLevel() { return wordLevelField; }
  aTTSTreeLevel& syllableLevel() { return syllableLevelField; }
  aTTSTreeLevel& phonemeLevel() { return phonemeLevelField; }
  aTTSTreeLevel& acousticInventoryElementSelectionItemLevel() {
    return acousticInventoryElementSelectionItemLevelField;
  }
  aTTSTreeLevel& accentLevel() { return accentLevelField; }
  aTTSTreeLevel& speechRenderingLevel() { return speechRenderingLevelField; }
  const aTTSTreeLevel& minorPhraseLevel() const { return minorPhraseLevelField; }

 private:
  // The internal-fields record of the tree file reads and writes the fields below.
  friend class aTTSTreeFile;

  void clearLevels();
  // The placement methods of insertPhoneme: each checks that the placement is
  // possible, then creates and links the new phoneme.
  aPhoneme* insertPhonemeInOnset(const aPhonemeDefinition& definition, anInsertionPosition where,
                                 aPhoneme& phoneme);
  aPhoneme* insertPhonemeInNucleus(const aPhonemeDefinition& definition,
                                   anInsertionPosition where, aPhoneme& phoneme);
  aPhoneme* insertPhonemeInCoda(const aPhonemeDefinition& definition, anInsertionPosition where,
                                aPhoneme& phoneme);
  aPhoneme* insertPhonemeInSameSegment(const aPhonemeDefinition& definition,
                                       anInsertionPosition where, aPhoneme& phoneme);
  aPhoneme* insertPhonemeOutsideConstituent(const aPhonemeDefinition& definition,
                                            anInsertionPosition where, aPhoneme& phoneme);
  aPhoneme* insertPhonemeByRule(const aPhonemeDefinition& definition, anInsertionPosition where,
                                aPhoneme& phoneme);
  aPhoneme* linkPlacedPhoneme(const aPhonemeDefinition& definition, aPhoneme& base,
                              bool linkBefore, aSegment segment, bool initial, bool final);
  void processPhraseSpeechControlQueue(aSpeechControlQueue& queue, aSpeechControlQueueName name,
                                       const char* operation);
  // The three queues in order, whatever the tree's state.
  void purgeAllQueues(bool diagnose);
  void purgeEntries(aSpeechControlQueue& queue, aSpeechControlQueueName name, bool diagnose,
                    aMinorPhrase* lastMinorPhrase);
  void enqueue(aSpeechControlQueue& queue, aSpeechControl* control, aSpeechControlQueueName name);
  void executeSpeechControl(aSpeechControl* control);
  // Takes a control whose record the word refused out of every queue and deletes it.
  void dropRefusedControl(aSpeechControl* control);
  anAIESelectionItem* insertAIESelectionItem(aTreeNode* before, aPhoneme* phoneme,
                                             anAIESelectionKind kind, uint16_t stateLevels,
                                             aReadActionSet readActions,
                                             const anAbstractAIEDatum& datum);

  bool isValidTreeField = false;
  bool debugNodesField = false;
  bool debugPoolsField = false;
  bool debugSpeechControlsField = false;
  bool debugTreeBuildField = false;
  bool printAddressesField = false;
  aPhonemeInventory* inventoryField;
  aMessageList* messageHandlerField = nullptr;
  uint32_t nodeCountField = 0;
  aVoice currentVoiceField;
  aVoice initialVoiceField;
  // The lines the last reference frequency scaled, and those it gave.
  struct aPitchLines {
    uint16_t reference = 0, base = 0, top = 0;
    bool operator==(const aPitchLines&) const = default;
  };
  aPitchLines pitchOriginField;
  aPitchLines pitchScaledField;
  bool hasPitchOriginField = false;
  uint16_t defaultBaseLineField[4] = {};
  uint16_t defaultReferenceLineField[4] = {};
  uint16_t defaultTopLineField[4] = {};
  uint16_t additionalAspirationField = 0;
  uint16_t additionalSpectralTiltField = 0;
  uint16_t pitchScalingField = 1024;
  uint16_t speechRateField = 1024;
  uint16_t majorPhraseInitialPitchScalingField = 1024;
  uint16_t majorPhraseInitialSpeechRateField = 1024;
  aSpeechControlQueue wordQueueField;
  aSpeechControlQueue minorQueueField;
  aSpeechControlQueue majorQueueField;
  aTTSTreeLevel paragraphLevelField;
  aTTSTreeLevel majorPhraseLevelField;
  aTTSTreeLevel minorPhraseLevelField;
  aTTSTreeLevel intermediatePhraseLevelField;
  aTTSTreeLevel accentualPhraseLevelField;
  aTTSTreeLevel wordLevelField;
  aTTSTreeLevel syllableLevelField;
  aTTSTreeLevel phonemeLevelField;
  aTTSTreeLevel acousticInventoryElementSelectionItemLevelField;
  aTTSTreeLevel accentLevelField;
  aTTSTreeLevel speechRenderingLevelField;
};

// The frequency in Hz of a pitch-line value (102.4 units per Hz).
long double LineValueToHertz(uint16_t lineValue);

// Calls visitor(accent, userData) for the accents of a major phrase in the
// intonation model's fixed order, while the visitor returns true.
using anAccentVisitor = bool (*)(anAccent& accent, void* userData);
void VisitMajorPhraseAccents(aMajorPhrase& majorPhrase, anAccentVisitor visitor, void* userData);
