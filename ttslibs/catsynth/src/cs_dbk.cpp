// The catsynth data block: construction, the tree walk with its bookmarks,
// and the switch of inventory gender.

#include <utility>

#include "catsynth/cat_synth_data_block.h"
#include "catsynth_messages.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

namespace messages = catsynthMessages;

// Every node from first to last along its level.
template <class T, class F>
void ForEach(T* first, T* last, F&& visit) {
  // The end test follows the visit, so last itself is visited and the walk stops there even when
  // nextNodeField leads on to nodes of the next parent. A null first visits nothing, and a null
  // last runs to the end of the level. The successor is read after the visit, so visit must leave
  // its node alive.
  for (T* node = first; node != nullptr; node = static_cast<T*>(node->nextNodeField)) {
    visit(*node);
    if (node == last) break;
  }
}

// Inside a handler: the exception in flight goes to the tree's messages;
// one that is not anException becomes `unexpected`. Without a tree in work
// it goes on to the caller.
void ReportToTree(aTTSTree* tree, const aTreeModuleMessage& unexpected) {
  // A bare throw needs an exception in flight; called outside a handler, this function would end
  // the program.
  if (tree == nullptr) throw;
  try {
    throw;
  } catch (const anException& failure) {
    failure.report(tree->messageHandler());
  } catch (...) {
    anException(unexpectedExceptionError,
                aMessage(unexpected.number, fatalErrorSeverity, unexpected.text, TTS_HERE))
        .report(tree->messageHandler());
  }
}

}  // namespace

// Defaults are set first and a bound inventory overwrites them. A failed bind does not stop
// construction: the block then has no inventory, which CatSynthSetup finds out through
// hasInventory().
aCatSynthDataBlock::aCatSynthDataBlock(const aCatSynthConfiguration& configuration)
    : bookmarksField(configuration.bookmarks),
      bigEndianField(configuration.bigEndian),
      treeFileTraceField(configuration.treeFileTrace),
      debugField(configuration.debug),
      audioFormatField(configuration.audioFormat),
      synthesizerField(configuration.ringSize) {
  controllerField.setGenderPresets(maleVoice);
  controllerField.setSamplingRate(11025.0f);
  setInputFileName(configuration.inputFile);
  setOutputFileName(configuration.outputFile);
  setXMLOutputFileName(configuration.xmlOutputFile);
  if (bindingField.bind(anInventoryFileNames(configuration.inventory, configuration.codeBook))) applyInventory();
  // Comes after the binding, so the controller handed over already has the inventory's gender and
  // sampling rate. The fixed formants are passed by address, and later additions go into that same
  // list.
  synthesizerField.initialize(audioFormatField, controllerField.coefficientCount(), controllerField,
                              !bigEndianField, &fixedFormantsField);
}

aCatSynthDataBlock::~aCatSynthDataBlock() = default;

// Brings the pool, the reader's byte order and the controller in line with the bound inventory, so
// it has to follow every successful change of the binding. Without an inventory the pool gets null
// and the other settings stay as they were.
void aCatSynthDataBlock::applyInventory() {
  const aCatAIEInventory* inventory = bindingField.inventory();
  poolField.setInventory(inventory);
  if (inventory == nullptr) return;
  readerField.cursor().setByteOrder(*inventory);
  controllerField.setGenderPresets(inventory->gender());
  controllerField.setSamplingRate(inventory->samplingRate());
}

void aCatSynthDataBlock::addFixedFormant(uint32_t frequency, uint32_t bandwidth) {
  fixedFormantsField.add(frequency, bandwidth, static_cast<float>(SamplingRateOf(audioFormatField)));
}

// Switches the encoding at once, but rebuilds the fixed formants only when the sampling rate
// differs, because each formant was added for a particular rate. The old rate must be read before
// the field is overwritten.
void aCatSynthDataBlock::setAudioFormat(anAudioFormat format) {
  const uint32_t previousRate = SamplingRateOf(audioFormatField);
  audioFormatField = format;
  synthesizerField.setOutputEncoding(OutputEncoding(format));
  if (SamplingRateOf(format) == previousRate) return;
  // Built in a separate list, since the loop is still reading the present one; frequency and
  // bandwidth are carried over unchanged.
  aFixedFormantList recomputed;
  for (const aFixedFormant& formant : fixedFormantsField.formants())
    recomputed.add(formant.frequency, formant.bandwidth, static_cast<float>(SamplingRateOf(format)));
  fixedFormantsField = std::move(recomputed);
}

// True means the wanted gender is in force, also when nothing had to change. False leaves the
// binding's users untouched, and processMinorPhrase then goes on with the voice it has.
bool aCatSynthDataBlock::changeVoiceGender(aVoiceGender gender) {
  const aCatAIEInventory* before = bindingField.inventory();
  if (before == nullptr) return false;
  if (before->gender() == gender) return true;
  if (!bindingField.changeGender(gender)) return false;
  applyInventory();
  return true;
}

// ---------------------------------------------------------------------------
// The walk

void aCatSynthDataBlock::record(aCatSynthBookmark member, uint32_t value) {
  if (!bookmarksField.contains(member)) return;
  // Set members count from 1 and bookmark types are single bits from bit 0, so member 3 becomes 1
  // << 2 = 4. The control entry shifts its mask by one for the same reason.
  const auto kind = static_cast<aBookMarkType>(uint32_t(1) << (member - 1));
  synthesizerField.addBookMark(kind == userNumberBookMark ? aBookMarkElement(value) : aBookMarkElement(kind, value));
}

void aCatSynthDataBlock::reservedOperation(uint32_t) {}

// Walks the tree down to its phonemes, which fill the frame ring, and then writes the collected
// samples to the stream. The bookmark list and the tree are borrowed for this call and dropped on
// both ways out. An exception that was not turned into a message further down reaches the caller
// after the partial output is written.
std::ostream& aCatSynthDataBlock::synthesizeTree(aTTSTree& tree, std::ostream& stream, aBookMarkList& bookMarks) {
  synthesizerField.setPacketBookMarks(&bookMarks);
  treeInWorkField = &tree;
  // Cleared so that the first word is not compared with a word of an earlier tree.
  previousWordField = nullptr;
  try {
    for (auto* paragraph = static_cast<aParagraph*>(tree.paragraphLevel().first()); paragraph != nullptr;
         paragraph = static_cast<aParagraph*>(paragraph->nextNodeField))
      processParagraph(*paragraph);
    // Works off the frames still waiting in the ring; without it the end of the text would be
    // missing from the samples.
    synthesizerField.synthesizeRing();
  } catch (...) {
    // What was synthesized before the failure still goes out with its bookmarks.
    WriteSynthesizedSamples(stream, synthesizerField);
    synthesizerField.setPacketBookMarks(nullptr);
    treeInWorkField = nullptr;
    throw;
  }
  WriteSynthesizedSamples(stream, synthesizerField);
  synthesizerField.setPacketBookMarks(nullptr);
  treeInWorkField = nullptr;
  return stream;
}

// The bookmarks take their positions from the first and last word, so a paragraph must hold at
// least one word. The phrase levels below follow the same pattern.
void aCatSynthDataBlock::processParagraph(aParagraph& paragraph) {
  record(paragraphStartBookmarks, paragraph.firstWord()->positionField);
  ForEach(paragraph.firstMajorPhrase(), paragraph.lastMajorPhrase(),
          [this](aMajorPhrase& phrase) { processMajorPhrase(phrase); });
  record(paragraphEndBookmarks, paragraph.lastWord()->positionField);
}

// Starts the sample totals and contour positions from zero, so timing drift is not carried from
// one major phrase into the next. The cursors point into the phrase's own buffers, which must stay
// in place while it is spoken.
void aCatSynthDataBlock::beginMajorPhrase(const aMajorPhrase& phrase) {
  amplitudeField.setContour(&phrase.amplitudeBufferField);
  f0Field.setContour(&phrase.f0BufferField);
  amplitudeField.index = f0Field.index = 0;
  targetField = producedField = 0;
}

void aCatSynthDataBlock::processMajorPhrase(aMajorPhrase& phrase) {
  record(majorPhraseStartBookmarks, phrase.firstWord()->positionField);
  beginMajorPhrase(phrase);
  ForEach(phrase.firstMinorPhrase(), phrase.lastMinorPhrase(),
          [this](aMinorPhrase& minor) { processMinorPhrase(minor); });
  record(majorPhraseEndBookmarks, phrase.lastWord()->positionField);
}

// Voice settings and speaking have separate handlers: a phrase whose settings fail is reported and
// still spoken. Only anException is caught here; other exceptions travel up to synthesizeTree.
void aCatSynthDataBlock::processMinorPhrase(aMinorPhrase& phrase) {
  aTTSTree& tree = *phrase.tree();
  try {
    // A phrase without its own speech rendering gets the default voice rather than keeping that of
    // the phrase before.
    const aVoice voice =
        phrase.speechRenderingField != nullptr ? phrase.speechRenderingField->voice() : aVoice();
    lowerWarpField = WarpingFactor(voice.backTractScaling);
    upperWarpField = WarpingFactor(voice.frontTractScaling);
    interpolatorField.setWarping(lowerWarpField, upperWarpField);
    changeVoiceGender(voice.gender);
    controllerField.openQuotientCursor.bind(&phrase.openQuotientSourcePointsField);
    controllerField.spectralTiltCursor.bind(&phrase.spectralTiltSourcePointsField);
    controllerField.aspirationCursor.bind(&phrase.aspirationSourcePointsField);
  } catch (const anException& failure) {
    failure.report(tree.messageHandler());
  }
  try {
    internalProcessMinor(phrase);
  } catch (const anException& failure) {
    failure.report(tree.messageHandler());
  }
}

// The two silences belong to no syllable, so they are spoken here, around the intermediate
// phrases. A bookmark number of 0 means the phrase has none.
void aCatSynthDataBlock::internalProcessMinor(aMinorPhrase& phrase) {
  record(minorPhraseStartBookmarks, phrase.firstWord()->positionField);
  processPhoneme(phrase.initialSilence());
  ForEach(phrase.firstIntermediatePhrase(), phrase.lastIntermediatePhrase(),
          [this](anIntermediatePhrase& intermediate) { processIntermediatePhrase(intermediate); });
  processPhoneme(phrase.finalSilence());
  if (phrase.bookMarkField != 0) record(userNumberBookmarks, phrase.bookMarkField);
  record(minorPhraseEndBookmarks, phrase.lastWord()->positionField);
}

void aCatSynthDataBlock::processIntermediatePhrase(anIntermediatePhrase& phrase) {
  record(intermediatePhraseStartBookmarks, phrase.firstWord()->positionField);
  ForEach(phrase.firstAccentualPhrase(), phrase.lastAccentualPhrase(),
          [this](anAccentualPhrase& accentual) { processAccentualPhrase(accentual); });
  record(intermediatePhraseEndBookmarks, phrase.lastWord()->positionField);
}

void aCatSynthDataBlock::processAccentualPhrase(anAccentualPhrase& phrase) {
  record(accentualPhraseStartBookmarks, phrase.firstWord()->positionField);
  ForEach(phrase.firstWord(), phrase.lastWord(), [this](aWord& word) { processWord(word); });
  record(accentualPhraseEndBookmarks, phrase.lastWord()->positionField);
}

// Words with positions 4, 4 and 9 give word starts 4 and 9 but word ends 4, 4 and 9, because only
// the start is shared.
void aCatSynthDataBlock::processWord(aWord& word) {
  if (word.bookMarkField != 0) record(userNumberBookmarks, word.bookMarkField);
  // The words of one written token share one word-start bookmark.
  if (previousWordField == nullptr || previousWordField->positionField != word.positionField)
    record(wordStartBookmarks, word.positionField);
  previousWordField = &word;
  ForEach(word.firstSyllable(), word.lastSyllable(), [this](aSyllable& syllable) { processSyllable(syllable); });
  record(wordEndBookmarks, word.positionField);
}

void aCatSynthDataBlock::processSyllable(aSyllable& syllable) {
  record(syllableStartBookmarks);
  // Each phoneme has its own handler, so one failure costs that phoneme and not the rest of the
  // syllable.
  ForEach(syllable.firstPhoneme(), syllable.lastPhoneme(), [this](aPhoneme& phoneme) {
    try {
      processPhoneme(phoneme);
    } catch (...) {
      ReportToTree(treeInWorkField, messages::syllableException);
    }
  });
  record(syllableEndBookmarks);
}

void aCatSynthDataBlock::processPhoneme(anAbstractPhoneme& phoneme) {
  record(phonemeStartBookmarks);
  // Only an aPhoneme gets a symbol bookmark; other kinds of abstract phoneme get just the start
  // and end marks. A missing definition is recorded as symbol 0.
  if (bookmarksField.contains(phonemeSymbolBookmarks) && dynamic_cast<aPhoneme*>(&phoneme) != nullptr) {
    const aPhonemeDefinition* definition = phoneme.definition();
    synthesizerField.addBookMark(
        aBookMarkElement(0, static_cast<uint8_t>(definition != nullptr ? definition->symbol() : 0)));
  }
  // Caught here rather than in processSyllable, so that a phoneme whose units fail still gets its
  // end bookmark. This also covers the silences, which do not pass through processSyllable.
  try {
    processPhonemeUnits(phoneme);
  } catch (...) {
    ReportToTree(treeInWorkField, messages::phonemeException);
  }
  record(phonemeEndBookmarks);
}
