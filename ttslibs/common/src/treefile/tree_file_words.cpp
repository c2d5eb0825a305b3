// Tree-file sections of the word level and below: words, syllables,
// phonemes, selection items, accents and speech renderings.
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tree_level.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"
#include "treefile/tree_file_sections.h"

namespace {

// Turns the nodes at word level and below into file records and back, one read and write pair per
// node kind. A reader opens its section, takes the record count from the file header, pulls the
// fields of each record in wire order and creates one node from them. A writer opens the section
// with a field set and visits the nodes, passing the same field numbers in the same order. Both
// directions share the file position, so each pair must change together. Nodes refer to each other
// by links across sections, and phonemes store symbols that are looked up again in the tree's
// inventory.
const aPhonemeDefinition* DefinitionOfSymbol(const aPhonemeInventory* inventory, char symbol) {
  if (inventory != nullptr) return inventory->definition(symbol);
  // Without an inventory no symbol has a definition.
  RaiseTreeFailure(28401, noEntryError,
                   "No phoneme definition for symbol %(1) exists in this phoneme inventory object.",
                   TTS_HERE, CharacterImage(symbol));
}

}  // namespace

// ----------------------------------------------------------------- words

void aTTSTreeFile::readWordNodes(aTTSTree& tree) {
  // The section is opened while the record reader is being built, so the file already stands at
  // the first record when the loop starts. A count of zero opens the section and creates nothing.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(wordNode)));
  for (uint32_t i = 0; i < headerField.count(wordNode); ++i) {
    // Each field goes into its own local, because C++ leaves the evaluation order of function
    // arguments open. Reading inside the createNode call could take the fields from the file in
    // the wrong order.
    const aString orthography = in.text(1);
    const uint32_t position = in.unsigned32(2);
    auto* minorPhrase = in.link<aMinorPhrase>(3, minorPhraseNode);
    auto* intermediatePhrase = in.link<anIntermediatePhrase>(4, intermediatePhraseNode);
    auto* accentualPhrase = in.link<anAccentualPhrase>(5, accentualPhraseNode);
    // Words point to syllables here and syllables point back to words in their own section, so
    // whichever section comes first names nodes of a later one.
    auto* firstSyllable = in.link<aSyllable>(6, syllableNode);
    auto* lastSyllable = in.link<aSyllable>(7, syllableNode);
    const uint8_t syllableCount = in.unsigned8(8);
    auto* firstPhoneme = in.link<aPhoneme>(9, phonemeNode);
    auto* lastPhoneme = in.link<aPhoneme>(10, phonemeNode);
    const uint8_t phonemeCount = in.unsigned8(11);
    const auto features = in.set<aWordFeatureSet>(12, 7);
    const auto fates = in.set<aWordFateSet>(13, 7);
    const auto syntax = in.set<aWordSyntaxSet>(14, 5);
    const aString lemma = in.text(15);
    // The last argument is the value used when the record leaves the field out. The two additions
    // fall back to 0, which adds nothing, while the pitch and rate settings below fall back to
    // 1024.
    const uint16_t aspiration = in.unsigned16(16, 0);
    const uint16_t spectralTilt = in.unsigned16(17, 0);
    const uint16_t pitchScaling = in.unsigned16(18, 1024);
    const uint16_t speechRate = in.unsigned16(19, 1024);
    auto* accentedSyllable = in.link<aSyllable>(20, syllableNode);
    auto* accent = in.link<anAccent>(21, accentNode);
    // The arguments are the field, its fallback, the type name and the first and last accepted
    // values. A part of speech added beyond prepositionPartOfSpeech needs the upper bound moved
    // with it.
    const auto partOfSpeech = in.enumeration(22, unassignedPartOfSpeech, "aPartOfSpeech",
                                             unassignedPartOfSpeech, prepositionPartOfSpeech);
    const aString partOfSpeechText = in.text(23);
    const uint32_t bookMark = in.unsigned32(24);
    const aString controlText = in.text(25);
    // The constructor takes its arguments by position, and many neighbours share a type, such as
    // the first and last syllable. A swapped pair would compile and quietly give wrong nodes.
    tree.wordLevel().createNode<aWord>(
        tree, nullptr, &tree, orthography, position, minorPhrase, intermediatePhrase,
        accentualPhrase, firstSyllable, lastSyllable, syllableCount, firstPhoneme, lastPhoneme,
        phonemeCount, features, fates, syntax, lemma, aspiration, spectralTilt, pitchScaling,
        speechRate, accentedSyllable, accent, partOfSpeech, partOfSpeechText, bookMark,
        controlText);
  }
}

void aTTSTreeFile::writeWordNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(wordNode), fieldSet));
  // The number of nodes comes from the header, the same figure the reader loops over, so the
  // header counts must be settled before this runs.
  VisitLevelNodes<aWord>(tree.wordLevel(), headerField.count(wordNode), [&](const aWord& node) {
    out.text(1, node.orthographyField);
    out.unsigned32(2, node.positionField);
    out.link(3, minorPhraseNode, node.minorPhraseField);
    out.link(4, intermediatePhraseNode, node.intermediatePhraseField);
    out.link(5, accentualPhraseNode, node.accentualPhraseField);
    out.link(6, syllableNode, node.firstSyllableField);
    out.link(7, syllableNode, node.lastSyllableField);
    out.unsigned8(8, node.syllableCountField);
    out.link(9, phonemeNode, node.firstPhonemeField);
    out.link(10, phonemeNode, node.lastPhonemeField);
    out.unsigned8(11, node.phonemeCountField);
    // A set is stored as its whole 32-bit word, from which the reader rebuilds the typed set.
    out.unsigned32(12, node.wordFeatureSetField.word());
    out.unsigned32(13, node.fateSetField.word());
    out.unsigned32(14, node.syntaxSetField.word());
    out.text(15, node.lemmaField);
    out.unsigned16(16, node.additionalAspirationField);
    out.unsigned16(17, node.additionalSpectralTiltField);
    out.unsigned16(18, node.pitchScalingField);
    out.unsigned16(19, node.speechRateField);
    out.link(20, syllableNode, node.accentedSyllableField);
    out.link(21, accentNode, node.accentField);
    out.unsigned32(22, node.partOfSpeechField);
    out.text(23, node.partOfSpeechStringField);
    out.unsigned32(24, node.bookMarkField);
    out.text(25, node.speechControlTextField);
  });
}

// ------------------------------------------------------------- syllables

void aTTSTreeFile::readSyllableNodes(aTTSTree& tree) {
  // The loop below mirrors writeSyllableNodes field by field; a field added to one needs the same
  // number and place in the other.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(syllableNode)));
  for (uint32_t i = 0; i < headerField.count(syllableNode); ++i) {
    auto* accentualPhrase = in.link<anAccentualPhrase>(1, accentualPhraseNode);
    auto* word = in.link<aWord>(2, wordNode);
    // Fields 3 to 13 are eleven phoneme links of one type, held at index field minus 3: field 3
    // lands in phonemes[0], the first phoneme, and field 13 in phonemes[10], the sonorant end.
    aPhoneme* phonemes[11];
    for (uint32_t bit = 3; bit <= 13; ++bit) phonemes[bit - 3] = in.link<aPhoneme>(bit, phonemeNode);
    // An omitted stress counts as unstressed, and the accepted values run from unstressed to
    // primaryStress.
    const auto stress =
        in.enumeration(14, unstressed, "aStressLevel", unstressed, primaryStress);
    auto* accent = in.link<anAccent>(15, accentNode);
    tree.syllableLevel().createNode<aSyllable>(
        tree, nullptr, &tree, accentualPhrase, word, phonemes[0], phonemes[1], phonemes[2],
        phonemes[3], phonemes[4], phonemes[5], phonemes[6], phonemes[7], phonemes[8],
        phonemes[9], phonemes[10], stress, accent);
  }
}

void aTTSTreeFile::writeSyllableNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(syllableNode), fieldSet));
  VisitLevelNodes<aSyllable>(
      tree.syllableLevel(), headerField.count(syllableNode), [&](const aSyllable& node) {
        out.link(1, accentualPhraseNode, node.accentualPhraseField);
        out.link(2, wordNode, node.wordField);
        // This order is part of the file format. It must match the order in which the reader hands
        // phonemes[0] to phonemes[10] to the syllable, since only the position tells the eleven
        // links apart.
        const aPhoneme* const phonemes[11] = {
            node.firstPhonemeField, node.lastPhonemeField,  node.onsetStartField,
            node.onsetEndField,     node.nucleusStartField, node.nucleusEndField,
            node.codaStartField,    node.codaEndField,      node.vowelField,
            node.sonorantStartField, node.sonorantEndField};
        for (uint32_t bit = 3; bit <= 13; ++bit) out.link(bit, phonemeNode, phonemes[bit - 3]);
        out.unsigned32(14, node.stressLevelField);
        out.link(15, accentNode, node.accentField);
      });
}

// -------------------------------------------------------------- phonemes

void aTTSTreeFile::readPhonemeNodes(aTTSTree& tree) {
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(phonemeNode)));
  // Fetched once for the whole section. A tree without an inventory can still read an empty
  // phoneme section, because the failure is raised only when a symbol is looked up.
  const aPhonemeInventory* inventory = tree.phonemeInventory();
  for (uint32_t i = 0; i < headerField.count(phonemeNode); ++i) {
    auto* syllable = in.link<aSyllable>(1, syllableNode);
    auto* firstItem = in.link<anAIESelectionItem>(2, AIESelectionItemNode);
    auto* lastItem = in.link<anAIESelectionItem>(3, AIESelectionItemNode);
    // The symbol, field 4, is read without asking whether the record has it. Every phoneme
    // therefore needs one, and the fallbacks for the next two definitions and the syllable-end
    // flag depend on it.
    const aPhonemeDefinition* definition = DefinitionOfSymbol(inventory, readCharacterField());
    // An omitted original or synthesis symbol means the same definition as the phoneme itself. The
    // test must come before the read, as reading an absent symbol would consume the start of the
    // next field.
    const aPhonemeDefinition* original =
        in.has(5) ? DefinitionOfSymbol(inventory, readCharacterField()) : definition;
    const aPhonemeDefinition* synthesis =
        in.has(6) ? DefinitionOfSymbol(inventory, readCharacterField()) : definition;
    // On the wire the syllable-end flag comes before the stress.
    const bool syllableEnd = in.flag(8, definition->hasFeature(isSyllableEnd));
    const auto stress = in.enumeration(7, unstressed, "aStressLevel", unstressed, primaryStress);
    // Fields 9, 10 and 11 are also read unconditionally, so a record has to hold the segment and
    // both of its flags.
    const auto segment = aSegment(readEnumerationField("aSegment", noSegment, tailSegment));
    const bool initialInSegment = readBoolField();
    const bool finalInSegment = readBoolField();
    // The five timings stay UndefinedTiming when left out, which keeps a missing time distinct
    // from a real time of 0.
    const uint32_t startTime = in.unsigned32(12, UndefinedTiming);
    const uint32_t endTime = in.unsigned32(13, UndefinedTiming);
    const uint32_t duration = in.unsigned32(14, UndefinedTiming);
    const uint32_t closure = in.unsigned32(15, UndefinedTiming);
    const uint32_t burst = in.unsigned32(16, UndefinedTiming);
    auto* accent = in.link<anAccent>(17, accentNode);
    tree.phonemeLevel().createNode<aPhoneme>(
        tree, nullptr, &tree, syllable, firstItem, lastItem, definition, original, synthesis,
        syllableEnd, stress, segment, initialInSegment, finalInSegment, startTime, endTime,
        duration, closure, burst, accent);
  }
}

void aTTSTreeFile::writePhonemeNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(phonemeNode), fieldSet));
  VisitLevelNodes<aPhoneme>(
      tree.phonemeLevel(), headerField.count(phonemeNode), [&](const aPhoneme& node) {
        out.link(1, syllableNode, node.syllableField);
        out.link(2, AIESelectionItemNode, node.firstAIESelectionItemField);
        out.link(3, AIESelectionItemNode, node.lastAIESelectionItemField);
        // Only the symbol of a definition goes into the file, so reading the tree back needs an
        // inventory that knows the same symbols.
        writeCharacterField(node.definitionField->symbol());
        // The character writer takes no field number, so presence has to be tested here. The
        // condition pairs with in.has(5) in the reader.
        if (out.has(5)) writeCharacterField(node.originalDefinitionField->symbol());
        if (out.has(6)) writeCharacterField(node.synthesisDefinitionField->symbol());
        // The number only names the field, while the order of the calls fixes its place in the
        // record. Putting 7 before 8 for tidiness would break the match with the reader.
        out.flag(8, node.syllableEndFlagField);
        out.unsigned32(7, node.stressLevelField);
        out.unsigned32(9, node.segmentField);
        out.flag(10, node.initialInSegmentField);
        out.flag(11, node.finalInSegmentField);
        out.unsigned32(12, node.startTimeField);
        out.unsigned32(13, node.endTimeField);
        out.unsigned32(14, node.durationField);
        out.unsigned32(15, node.closureDurationField);
        out.unsigned32(16, node.burstDurationField);
        out.link(17, accentNode, node.accentField);
      });
}

// ------------------------------------------------------- selection items

anAIEDatum aTTSTreeFile::readAIEDatumField() {
  // Three separate reads in a fixed order: levels, length, offset. Folding them into the
  // constructor call would leave their order to the compiler.
  const uint16_t inventoryLevels = readUnsigned16Field();
  const uint16_t length = readUnsigned16Field();
  const uint32_t offset = readUnsigned32Field();
  return anAIEDatum(inventoryLevels, length, offset);
}

// Writes the parts in the order readAIEDatumField expects. It takes the abstract datum and uses
// just its three accessors, whereas reading always produces an anAIEDatum.
void aTTSTreeFile::writeAIEDatumField(const anAbstractAIEDatum& datum) {
  writeUnsigned16Field(datum.inventoryLevels());
  writeUnsigned16Field(datum.length());
  writeUnsigned32Field(datum.offset());
}

void aTTSTreeFile::readAIESelectionItemNodes(aTTSTree& tree) {
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(AIESelectionItemNode)));
  for (uint32_t i = 0; i < headerField.count(AIESelectionItemNode); ++i) {
    // One presence bit covers all three parts of the datum; when it is clear, nothing is consumed
    // and a default-constructed datum stands in.
    const anAIEDatum datum = in.has(1) ? readAIEDatumField() : anAIEDatum();
    const aString name = in.text(2);
    auto* phoneme = in.link<aPhoneme>(3, phonemeNode);
    const auto readActions = in.set<aReadActionSet>(4, 7);
    const auto kind = in.enumeration(5, readFromPreviousElement, "anAIESelectionKind",
                                     readFromPreviousElement, fricativeElement);
    const uint16_t stateLevels = in.unsigned16(6);
    // The constructor's order differs from the wire order: the name comes second in the record but
    // follows the phoneme here, and the datum, read first, goes last.
    tree.acousticInventoryElementSelectionItemLevel().createNode<anAIESelectionItem>(
        tree, nullptr, &tree, phoneme, name, kind, stateLevels, readActions, datum);
  }
}

void aTTSTreeFile::writeAIESelectionItemNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree,
                            openSection(TreeFileSection(AIESelectionItemNode), fieldSet));
  VisitLevelNodes<anAIESelectionItem>(
      tree.acousticInventoryElementSelectionItemLevel(), headerField.count(AIESelectionItemNode),
      [&](const anAIESelectionItem& node) {
        // Tested here because writeAIEDatumField knows nothing of field numbers and would write
        // its three values regardless.
        if (out.has(1)) writeAIEDatumField(node.datumField);
        out.text(2, node.nameField);
        out.link(3, phonemeNode, node.phonemeField);
        out.unsigned32(4, node.readActionSetField.word());
        out.unsigned32(5, node.selectionKindField);
        out.unsigned16(6, node.stateLevelsField);
      });
}

// --------------------------------------------------------------- accents

void aTTSTreeFile::readAccentNodes(aTTSTree& tree) {
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(accentNode)));
  for (uint32_t i = 0; i < headerField.count(accentNode); ++i) {
    // The profile is read without a presence test, so each accent record begins with one, in the
    // range accentL to accentNone.
    const auto profile = anAccentProfile(readEnumerationField("anAccentProfile", accentL, accentNone));
    auto* word = in.link<aWord>(2, wordNode);
    auto* syllable = in.link<aSyllable>(3, syllableNode);
    auto* phoneme = in.link<aPhoneme>(4, phonemeNode);
    // A link to another accent of this same section, so it may name a record that is still to be
    // read.
    auto* chain = in.link<anAccent>(5, accentNode);
    // A missing prominence becomes NoProminence and not 0, so the two stay distinguishable.
    const uint16_t prominence = in.unsigned16(6, NoProminence);
    tree.accentLevel().createNode<anAccent>(tree, nullptr, &tree, profile, word, syllable,
                                            phoneme, chain, prominence);
  }
}

void aTTSTreeFile::writeAccentNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(accentNode), fieldSet));
  VisitLevelNodes<anAccent>(tree.accentLevel(), headerField.count(accentNode),
                            [&](const anAccent& node) {
                              out.unsigned32(1, node.profileField);
                              out.link(2, wordNode, node.wordField);
                              out.link(3, syllableNode, node.syllableField);
                              out.link(4, phonemeNode, node.phonemeField);
                              out.link(5, accentNode, node.chainField);
                              out.unsigned16(6, node.prominenceField);
                            });
}

// ----------------------------------------------------- speech renderings

void aTTSTreeFile::readSpeechRenderingNodes(aTTSTree& tree) {
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(speechRenderingNode)));
  for (uint32_t i = 0; i < headerField.count(speechRenderingNode); ++i) {
    // Fields the record leaves out keep the male defaults; bit k is the
    // voice's k-th field, the gender being the eighth.
    aVoice voice = DefaultVoice(maleVoice);
    // All fifteen fields must be visited in rising order, since the reader takes them from the
    // file as it goes.
    for (uint32_t bit = 1; bit <= 15; ++bit) {
      if (bit == voiceGenderPosition + 1) {
        // The current gender serves as its own fallback, so an omitted field leaves maleVoice in
        // place.
        voice.gender = in.enumeration(bit, voice.gender, "aVoiceGender", femaleVoice, neutralVoice);
      } else {
        // The gender has no entry in voiceWordFields, so later fields shift down by one: field 7
        // uses index 6, field 8 is the gender, field 9 uses index 7 and field 15 uses index 13.
        uint16_t& field = voice.*voiceWordFields[bit <= voiceGenderPosition ? bit - 1 : bit - 2];
        field = in.unsigned16(bit, field);
      }
    }
    // The key is computed from the finished voice, after the defaults and the fields read have
    // been merged. Computing it earlier would describe a different voice.
    tree.speechRenderingLevel().createNode<aSpeechRendering>(tree, nullptr, &tree, voice,
                                                             VoiceKey(voice));
  }
}

void aTTSTreeFile::writeSpeechRenderingNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree,
                            openSection(TreeFileSection(speechRenderingNode), fieldSet));
  VisitLevelNodes<aSpeechRendering>(
      tree.speechRenderingLevel(), headerField.count(speechRenderingNode),
      [&](const aSpeechRendering& node) {
        const aVoice& voice = node.voiceField;
        // Uses the same mapping from field to member as the reader. A change to voiceWordFields or
        // voiceGenderPosition alters both directions together, and with them the meaning of
        // existing files.
        for (uint32_t bit = 1; bit <= 15; ++bit) {
          if (bit == voiceGenderPosition + 1)
            out.unsigned32(bit, voice.gender);
          else
            out.unsigned16(bit, voice.*voiceWordFields[bit <= voiceGenderPosition ? bit - 1 : bit - 2]);
        }
      });
}
