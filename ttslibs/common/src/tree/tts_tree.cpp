/*
 * Builds, resets and destroys a speech tree that owns a phoneme inventory, three queues of speech
 * controls and one node pool level per node kind. Construction sizes the levels from one hint and
 * loads the default voices; clear empties the levels but keeps the inventory, so the tree can be
 * filled again. The tree counts as valid just while it has an inventory, and clear marks it
 * invalid until the levels are empty. Destruction purges the queues before it deletes the
 * inventory. The message handler is optional there, but asking for an absent one through its
 * accessor raises a failure.
 */
#include "common/tree/tts_tree.h"

#include <iostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "cppbase/message_list.h"
#include "tree/tts_tree_raise.h"

namespace {

// Widens the hint to 32 bits unsigned, so the multiples below cannot wrap: 12 times 65535 is
// 786420, far beyond 16 bits.
uint32_t Hint(uint16_t n) { return n; }

// Takes the inventory over even when the tree is never built, so a refused
// construction does not leave it to nobody.
aPhonemeInventory* CheckedInventory(aPhonemeInventory* inventory, aVoiceGender gender) {
  // Relies on the enumerators running from femaleVoice to neutralVoice without other values
  // between them; 0 is refused as well.
  if (gender < femaleVoice || gender > neutralVoice) {
    // Must come before the raise, which does not return. The tree's destructor does not run for a
    // construction that fails, so nobody else would free the inventory.
    delete inventory;
    RaiseTreeFailure(27104, controlFlowError, "Gender is \"%(1)\".", TTS_HERE,
                     VoiceGenderImage(gender));
  }
  return inventory;
}

}  // namespace

// Scales each level from the one hint n. With n = 1000 the levels get 31 paragraphs, 125 major,
// 166 minor, 250 intermediate and 500 accentual phrases, 1000 words, 2500 syllables, 5000 phonemes
// and 12000 selection items. The divisions truncate, so a hint below 32 gives 0 for paragraphs.
aTTSTree::aTTSTree(uint16_t n, aPhonemeInventory* inventory, aVoiceGender gender)
    : inventoryField(CheckedInventory(inventory, gender)),
      paragraphLevelField(paragraphNode, Hint(n) >> 5, sizeof(aParagraph)),
      majorPhraseLevelField(majorPhraseNode, Hint(n) / 8, sizeof(aMajorPhrase)),
      minorPhraseLevelField(minorPhraseNode, Hint(n) / 6, sizeof(aMinorPhrase)),
      intermediatePhraseLevelField(intermediatePhraseNode, Hint(n) / 4,
                                   sizeof(anIntermediatePhrase)),
      accentualPhraseLevelField(accentualPhraseNode, Hint(n) / 2, sizeof(anAccentualPhrase)),
      wordLevelField(wordNode, Hint(n), sizeof(aWord)),
      syllableLevelField(syllableNode, 5 * Hint(n) / 2, sizeof(aSyllable)),
      phonemeLevelField(phonemeNode, 5 * Hint(n), sizeof(aPhoneme)),
      acousticInventoryElementSelectionItemLevelField(AIESelectionItemNode, 12 * Hint(n),
                                                      sizeof(anAIESelectionItem)),
      accentLevelField(accentNode, Hint(n), sizeof(anAccent)),
      speechRenderingLevelField(speechRenderingNode, Hint(n), sizeof(aSpeechRendering)) {
  // Reserves capacity, not a limit; a queue with more than five controls simply grows.
  wordQueueField.reserve(5);
  minorQueueField.reserve(5);
  majorQueueField.reserve(5);
  // Fills the defaults for the three genders, not just the chosen one, since the arrays are
  // indexed by gender.
  for (aVoiceGender g : {femaleVoice, maleVoice, neutralVoice}) {
    const aVoice defaults = DefaultVoice(g);
    defaultBaseLineField[g] = defaults.baseLine;
    defaultReferenceLineField[g] = defaults.referenceLine;
    defaultTopLineField[g] = defaults.topLine;
  }
  initialVoiceField = DefaultVoice(gender);
  currentVoiceField = initialVoiceField;
  // A null inventory is accepted, but it leaves the tree marked invalid.
  isValidTreeField = inventoryField != nullptr;
}

aTTSTree::~aTTSTree() {
  // A control's diagnosis may fail; the remaining queues are still purged and
  // the failure goes to the message handler when there is one.
  for (auto [queue, name] : {std::pair{&wordQueueField, wordSpeechControlQueue},
                             std::pair{&minorQueueField, minorPhraseSpeechControlQueue},
                             std::pair{&majorQueueField, majorPhraseSpeechControlQueue}}) {
    // Each queue has its own try block, so a failure in one does not skip the next. An exception
    // leaving a destructor would end the program.
    try {
      // Diagnosis is requested just when a handler exists to receive the messages.
      if (!queue->empty()) purgeSpeechControlQueue(*queue, name, hasMessageHandler());
    } catch (const anException& failure) {
      if (hasMessageHandler()) failure.report(*messageHandlerField);
    } catch (...) {
    }
  }
  // The level members are destroyed after this body has run, so by then the inventory is gone and
  // the field is null.
  delete inventoryField;
  inventoryField = nullptr;
}

// With purgeSpeechControls false the queued controls stay for the next filling of the tree, and
// diagnose then has no effect beyond the trace.
void aTTSTree::clear(bool purgeSpeechControls, bool diagnose) {
  if (purgeSpeechControls) purgeAllQueues(diagnose);
  // Marks the tree invalid while its levels are partly emptied. If clearing a level throws, the
  // flag stays false.
  isValidTreeField = false;
  clearLevels();
  nodeCountField = 0;
  isValidTreeField = inventoryField != nullptr;
  if (debugNodesField || debugPoolsField || debugSpeechControlsField || debugTreeBuildField)
    std::cerr << "[aTTSTree.clear] Tree cleared; PurgeSpeechControls is "
              << (purgeSpeechControls ? 1 : 0) << "; Diagnose is " << (diagnose ? 1 : 0) << "."
              << std::endl;
}

// Runs in the exact reverse of the order in which the constructor sets the levels up: annotations
// and phonemes go first, the paragraphs that contain them last.
void aTTSTree::clearLevels() {
  speechRenderingLevelField.clear();
  accentLevelField.clear();
  acousticInventoryElementSelectionItemLevelField.clear();
  phonemeLevelField.clear();
  syllableLevelField.clear();
  wordLevelField.clear();
  accentualPhraseLevelField.clear();
  intermediatePhraseLevelField.clear();
  minorPhraseLevelField.clear();
  majorPhraseLevelField.clear();
  paragraphLevelField.clear();
}

// Callers for whom a missing handler is acceptable have to ask hasMessageHandler first, as the
// destructor does.
aMessageList& aTTSTree::messageHandler() const {
  if (messageHandlerField == nullptr)
    RaiseTreeFailure(29201, NULLError,
                     "[tts_tree.messageHandler]  The message handler field was not previously "
                     "set or was last set to NULL.",
                     TTS_HERE);
  return *messageHandlerField;
}

// Returns the stored value of the current voice, not hertz. The scale is the one used in the debug
// print, where 1024 stands for 10 Hz.
uint16_t aTTSTree::referenceFrequency() const { return currentVoiceField.referenceLine; }
