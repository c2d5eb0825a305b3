// Tree-file sections of the paragraph and phrase levels, with the composite
// fields only phrases carry: source points, value lists and silences.
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/silence_phoneme.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tree_level.h"
#include "common/tree/word.h"
#include "treefile/tree_file_sections.h"

// ------------------------------------------------------ composite fields

void aTTSTreeFile::readSourcePointsField(std::vector<aSourcePoint>& points) {
  // Grown point by point: the count is the file's word, not a size to trust.
  const uint32_t count = readUnsigned32Field();
  // Whatever the caller's vector held is dropped, so the result is exactly the points taken from
  // the stream, and a count of 0 leaves it empty.
  points.clear();
  for (uint32_t i = 0; i < count; ++i) {
    aSourcePoint point;
    // Time comes before value, the order writeSourcePointsField uses. The two fields differ in
    // type, so swapping them here alone would misread every point.
    point.time = readUnsigned32Field();
    point.value = readReal32Field();
    points.push_back(point);
  }
}

// Lays the list out as a 32-bit count followed by a time and a value for each point. Two points
// become five fields: 2, time, value, time, value. An empty list is the count 0 alone, which reads
// back as an empty vector.
void aTTSTreeFile::writeSourcePointsField(const std::vector<aSourcePoint>& points) {
  writeUnsigned32Field(static_cast<uint32_t>(points.size()));
  for (const aSourcePoint& point : points) {
    writeUnsigned32Field(point.time);
    writeReal32Field(point.value);
  }
}

// Reads the layout of writeSigned32ListField: a count, then that many signed values. The vector
// grows as values arrive and nothing is reserved from the count, so a damaged count does not turn
// into one huge allocation up front.
std::vector<int32_t> aTTSTreeFile::readSigned32ListField() {
  const uint32_t count = readUnsigned32Field();
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < count; ++i) values.push_back(readSigned32Field());
  return values;
}

// The count in front is what tells the reader where the list ends, since nothing marks the end.
// The list {5, -3} becomes three fields: 2, 5, -3.
void aTTSTreeFile::writeSigned32ListField(const std::vector<int32_t>& values) {
  writeUnsigned32Field(static_cast<uint32_t>(values.size()));
  for (const int32_t& value : values) writeSigned32Field(value);
}

// Rebuilds a silence from seven consecutive fields. They have no presence bits of their own: the
// caller tests one bit for the whole silence, and once that bit is set all seven must be in the
// stream.
aSilencePhoneme aTTSTreeFile::readSilencePhonemeField(aTTSTree& tree) {
  // Each field goes into a named local before the constructor call. C++ leaves the evaluation
  // order of function arguments open, so reads placed directly in the argument list could consume
  // the stream in the wrong order.
  auto* minorPhrase = readLink<aMinorPhrase>(tree, minorPhraseNode);
  auto* first = readLink<anAIESelectionItem>(tree, AIESelectionItemNode);
  auto* last = readLink<anAIESelectionItem>(tree, AIESelectionItemNode);
  const uint32_t startTime = readUnsigned32Field();
  const uint32_t endTime = readUnsigned32Field();
  const uint32_t duration = readUnsigned32Field();
  const bool initial = readBoolField();
  return aSilencePhoneme(minorPhrase, first, last, startTime, endTime, duration, initial);
}

// Mirror of readSilencePhonemeField: three references, three times and the flag, in the same order
// and widths. A field added or moved here has to change there too, or everything after the silence
// in the stream shifts.
void aTTSTreeFile::writeSilencePhonemeField(aTTSTree& tree, const aSilencePhoneme& silence) {
  writeReference(tree, minorPhraseNode, silence.minorPhraseField);
  writeReference(tree, AIESelectionItemNode, silence.firstAIESelectionItemField);
  writeReference(tree, AIESelectionItemNode, silence.lastAIESelectionItemField);
  writeUnsigned32Field(silence.startTimeField);
  writeUnsigned32Field(silence.endTimeField);
  writeUnsigned32Field(silence.durationField);
  writeBoolField(silence.initialField);
}

// ------------------------------------------------------------ paragraphs

void aTTSTreeFile::readParagraphNodes(aTTSTree& tree) {
  // Field numbers start at 2 in both paragraph methods; neither of them uses 1. The loop bound
  // comes from the file header, not from the section, so the header has to be in place before this
  // runs.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(paragraphNode)));
  for (uint32_t i = 0; i < headerField.count(paragraphNode); ++i) {
    auto* firstMajor = in.link<aMajorPhrase>(2, majorPhraseNode);
    auto* lastMajor = in.link<aMajorPhrase>(3, majorPhraseNode);
    auto* firstWord = in.link<aWord>(4, wordNode);
    auto* lastWord = in.link<aWord>(5, wordNode);
    // The node is created only after its whole record has been read. Paragraphs link to major
    // phrases and words, and major phrases link back to paragraphs, so the pointers are just
    // handed on here and not dereferenced: their targets may belong to a section that is read
    // later.
    tree.paragraphLevel().createNode<aParagraph>(tree, nullptr, &tree, firstMajor, lastMajor,
                                                 firstWord, lastWord);
  }
}

// Writes the records readParagraphNodes takes back, with the same numbers and node kinds. The
// header's count is passed to the visit because the reader loops on that same count.
void aTTSTreeFile::writeParagraphNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(paragraphNode), fieldSet));
  VisitLevelNodes<aParagraph>(tree.paragraphLevel(), headerField.count(paragraphNode),
                              [&](const aParagraph& node) {
                                out.link(2, majorPhraseNode, node.firstMajorPhraseField);
                                out.link(3, majorPhraseNode, node.lastMajorPhraseField);
                                out.link(4, wordNode, node.firstWordField);
                                out.link(5, wordNode, node.lastWordField);
                              });
}

// --------------------------------------------------------- major phrases

void aTTSTreeFile::readMajorPhraseNodes(aTTSTree& tree) {
  // The calls below consume the stream in the order they are made, so their order is part of the
  // format, and the numbers must rise in step with writeMajorPhraseNodes.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(majorPhraseNode)));
  for (uint32_t i = 0; i < headerField.count(majorPhraseNode); ++i) {
    auto* paragraph = in.link<aParagraph>(1, paragraphNode);
    auto* firstMinor = in.link<aMinorPhrase>(2, minorPhraseNode);
    auto* lastMinor = in.link<aMinorPhrase>(3, minorPhraseNode);
    const uint16_t minorPhraseCount = in.unsigned16(4);
    auto* firstWord = in.link<aWord>(5, wordNode);
    auto* lastWord = in.link<aWord>(6, wordNode);
    // The last argument belongs to the level, not to the set type: accentual phrases read the same
    // aPhraseFeatureSet with 1 instead of 0. Keep the two apart when copying this code.
    const auto features = in.set<aPhraseFeatureSet>(7, 0);
    // Both lists start empty and stay so when their field is absent, so a node cannot tell a
    // missing list from one written with a count of 0.
    std::vector<int32_t> amplitudes, f0;
    // The list is read straight from the file rather than through the record reader, so its
    // presence has to be tested here. Reading it without the test would take the next field's data
    // as a count.
    if (in.has(8)) amplitudes = readSigned32ListField();
    if (in.has(9)) f0 = readSigned32ListField();
    tree.majorPhraseLevel().createNode<aMajorPhrase>(
        tree, nullptr, &tree, paragraph, firstMinor, lastMinor, minorPhraseCount, firstWord,
        lastWord, features, std::move(amplitudes), std::move(f0));
  }
}

// The field set given to openSection holds for the whole section: each major phrase writes the
// same fields, whatever its own values are.
void aTTSTreeFile::writeMajorPhraseNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(majorPhraseNode), fieldSet));
  VisitLevelNodes<aMajorPhrase>(
      tree.majorPhraseLevel(), headerField.count(majorPhraseNode), [&](const aMajorPhrase& node) {
        out.link(1, paragraphNode, node.paragraphField);
        out.link(2, minorPhraseNode, node.firstMinorPhraseField);
        out.link(3, minorPhraseNode, node.lastMinorPhraseField);
        out.unsigned16(4, node.minorPhraseCountField);
        out.link(5, wordNode, node.firstWordField);
        out.link(6, wordNode, node.lastWordField);
        out.unsigned32(7, node.majorPhraseFeatureSetField.word());
        // The list writers know nothing of the field set, so the test stands in front of them.
        // Without it, a section whose set lacks 8 would still carry the list, and the reader would
        // take it for later data.
        if (out.has(8)) writeSigned32ListField(node.amplitudeBufferField);
        if (out.has(9)) writeSigned32ListField(node.f0BufferField);
      });
}

// --------------------------------------------------------- minor phrases

void aTTSTreeFile::readMinorPhraseNodes(aTTSTree& tree) {
  // Nineteen numbered fields, read in rising order. Numbers 13 to 17 are composites of several
  // stream fields each, so one wrong presence test there displaces the rest of the section.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(minorPhraseNode)));
  for (uint32_t i = 0; i < headerField.count(minorPhraseNode); ++i) {
    auto* majorPhrase = in.link<aMajorPhrase>(1, majorPhraseNode);
    auto* firstIntermediate = in.link<anIntermediatePhrase>(2, intermediatePhraseNode);
    auto* lastIntermediate = in.link<anIntermediatePhrase>(3, intermediatePhraseNode);
    auto* firstWord = in.link<aWord>(4, wordNode);
    auto* lastWord = in.link<aWord>(5, wordNode);
    auto* firstPhoneme = in.link<aPhoneme>(6, phonemeNode);
    auto* rendering = in.link<aSpeechRendering>(7, speechRenderingNode);
    const auto features = in.set<aMinorPhraseFeatureSet>(8, 9);
    auto* initialTone = in.link<anAccent>(9, accentNode);
    auto* finalTone = in.link<anAccent>(10, accentNode);
    auto* phraseAccent = in.link<anAccent>(11, accentNode);
    auto* nuclearWord = in.link<aWord>(12, wordNode);
    // Each vector stays empty when its field is absent. They are moved into the node further down
    // and must not be used after that call.
    std::vector<aSourcePoint> aspiration, openQuotient, spectralTilt;
    if (in.has(13)) readSourcePointsField(aspiration);
    if (in.has(14)) readSourcePointsField(openQuotient);
    if (in.has(15)) readSourcePointsField(spectralTilt);
    // An absent silence has no items and zero times; the phrase claims both.
    const aSilencePhoneme initialSilence = in.has(16) ? readSilencePhonemeField(tree)
                                                      : aSilencePhoneme(nullptr, nullptr, nullptr,
                                                                        0, 0, 0, true);
    // Only the default differs from the initial silence: its last argument is false. For a silence
    // that is present, the flag comes from the stream, not from which of the two fields it was
    // read from.
    const aSilencePhoneme finalSilence = in.has(17) ? readSilencePhonemeField(tree)
                                                    : aSilencePhoneme(nullptr, nullptr, nullptr,
                                                                      0, 0, 0, false);
    const uint32_t bookMark = in.unsigned32(18);
    const aString controlText = in.text(19);
    tree.minorPhraseLevel().createNode<aMinorPhrase>(
        tree, nullptr, &tree, majorPhrase, firstIntermediate, lastIntermediate, firstWord,
        lastWord, firstPhoneme, rendering, features, initialTone, finalTone, phraseAccent,
        nuclearWord, std::move(aspiration), std::move(openQuotient), std::move(spectralTilt),
        initialSilence, finalSilence, bookMark, controlText);
  }
}

// Counterpart of readMinorPhraseNodes. Simple fields go through the record writer, while the
// source points and silences are written directly and so need their own tests against the field
// set.
void aTTSTreeFile::writeMinorPhraseNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree, openSection(TreeFileSection(minorPhraseNode), fieldSet));
  VisitLevelNodes<aMinorPhrase>(
      tree.minorPhraseLevel(), headerField.count(minorPhraseNode), [&](const aMinorPhrase& node) {
        out.link(1, majorPhraseNode, node.majorPhraseField);
        out.link(2, intermediatePhraseNode, node.firstIntermediatePhraseField);
        out.link(3, intermediatePhraseNode, node.lastIntermediatePhraseField);
        out.link(4, wordNode, node.firstWordField);
        out.link(5, wordNode, node.lastWordField);
        out.link(6, phonemeNode, node.firstPhonemeField);
        out.link(7, speechRenderingNode, node.speechRenderingField);
        out.unsigned32(8, node.minorPhraseFeatureSetField.word());
        out.link(9, accentNode, node.initialBoundaryToneField);
        out.link(10, accentNode, node.finalBoundaryToneField);
        out.link(11, accentNode, node.phraseAccentField);
        out.link(12, wordNode, node.nuclearAccentedWordField);
        if (out.has(13)) writeSourcePointsField(node.aspirationSourcePointsField);
        if (out.has(14)) writeSourcePointsField(node.openQuotientSourcePointsField);
        if (out.has(15)) writeSourcePointsField(node.spectralTiltSourcePointsField);
        // The test looks at the section's field set, not at the node. With 16 in the set, each
        // minor phrase writes a complete silence, even one that holds only null links and zero
        // times.
        if (out.has(16)) writeSilencePhonemeField(tree, node.initialSilenceField);
        if (out.has(17)) writeSilencePhonemeField(tree, node.finalSilenceField);
        out.unsigned32(18, node.bookMarkField);
        out.text(19, node.speechControlTextField);
      });
}

// -------------------------------------------------- intermediate phrases

void aTTSTreeFile::readIntermediatePhraseNodes(aTTSTree& tree) {
  // An intermediate phrase links up to its minor phrase and down to a first and last accentual
  // phrase, and minor phrases link back to it. The links are therefore only passed on to the new
  // node.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(intermediatePhraseNode)));
  for (uint32_t i = 0; i < headerField.count(intermediatePhraseNode); ++i) {
    auto* minorPhrase = in.link<aMinorPhrase>(1, minorPhraseNode);
    auto* firstAccentual = in.link<anAccentualPhrase>(2, accentualPhraseNode);
    auto* lastAccentual = in.link<anAccentualPhrase>(3, accentualPhraseNode);
    auto* firstWord = in.link<aWord>(4, wordNode);
    auto* lastWord = in.link<aWord>(5, wordNode);
    const auto features = in.set<aPhraseFeatureSet>(6, 0);
    auto* nuclearWord = in.link<aWord>(7, wordNode);
    auto* phraseAccentWord = in.link<aWord>(8, wordNode);
    tree.intermediatePhraseLevel().createNode<anIntermediatePhrase>(
        tree, nullptr, &tree, minorPhrase, firstAccentual, lastAccentual, firstWord, lastWord,
        features, nuclearWord, phraseAccentWord);
  }
}

// Same eight fields, in the same order, as readIntermediatePhraseNodes.
void aTTSTreeFile::writeIntermediatePhraseNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree,
                            openSection(TreeFileSection(intermediatePhraseNode), fieldSet));
  VisitLevelNodes<anIntermediatePhrase>(
      tree.intermediatePhraseLevel(), headerField.count(intermediatePhraseNode),
      [&](const anIntermediatePhrase& node) {
        out.link(1, minorPhraseNode, node.minorPhraseField);
        out.link(2, accentualPhraseNode, node.firstAccentualPhraseField);
        out.link(3, accentualPhraseNode, node.lastAccentualPhraseField);
        out.link(4, wordNode, node.firstWordField);
        out.link(5, wordNode, node.lastWordField);
        // The feature set travels as one 32-bit word and is turned back into a set by the reader's
        // field 6.
        out.unsigned32(6, node.intermediatePhraseFeatureSetField.word());
        out.link(7, wordNode, node.nuclearAccentedWordField);
        out.link(8, wordNode, node.phraseAccentWordField);
      });
}

// ---------------------------------------------------- accentual phrases

void aTTSTreeFile::readAccentualPhraseNodes(aTTSTree& tree) {
  // Accentual phrases carry two upward links, the minor phrase as 1 and the intermediate phrase as
  // 2, so first and last word are 3 and 4 here, not 4 and 5 as at the two levels above.
  aTreeFileRecordReader in(*this, tree, openSection(TreeFileSection(accentualPhraseNode)));
  for (uint32_t i = 0; i < headerField.count(accentualPhraseNode); ++i) {
    auto* minorPhrase = in.link<aMinorPhrase>(1, minorPhraseNode);
    auto* intermediatePhrase = in.link<anIntermediatePhrase>(2, intermediatePhraseNode);
    auto* firstWord = in.link<aWord>(3, wordNode);
    auto* lastWord = in.link<aWord>(4, wordNode);
    auto* firstSyllable = in.link<aSyllable>(5, syllableNode);
    auto* lastSyllable = in.link<aSyllable>(6, syllableNode);
    const auto features = in.set<aPhraseFeatureSet>(7, 1);
    const uint16_t prominence = in.unsigned16(8, NoProminence);
    auto* nuclearAccent = in.link<anAccent>(9, accentNode);
    auto* phraseAccent = in.link<anAccent>(10, accentNode);
    auto* finalTone = in.link<anAccent>(11, accentNode);
    tree.accentualPhraseLevel().createNode<anAccentualPhrase>(
        tree, nullptr, &tree, minorPhrase, intermediatePhrase, firstWord, lastWord, firstSyllable,
        lastSyllable, features, prominence, nuclearAccent, phraseAccent, finalTone);
  }
}

// Keeps the numbering of readAccentualPhraseNodes. Fields 9, 10 and 11 are all accent links, so
// exchanging two of them on one side would still read without a type mismatch and would attach the
// wrong accents.
void aTTSTreeFile::writeAccentualPhraseNodes(aTTSTree& tree, uint32_t fieldSet) {
  aTreeFileRecordWriter out(*this, tree,
                            openSection(TreeFileSection(accentualPhraseNode), fieldSet));
  VisitLevelNodes<anAccentualPhrase>(
      tree.accentualPhraseLevel(), headerField.count(accentualPhraseNode),
      [&](const anAccentualPhrase& node) {
        out.link(1, minorPhraseNode, node.minorPhraseField);
        out.link(2, intermediatePhraseNode, node.intermediatePhraseField);
        out.link(3, wordNode, node.firstWordField);
        out.link(4, wordNode, node.lastWordField);
        out.link(5, syllableNode, node.firstSyllableField);
        out.link(6, syllableNode, node.lastSyllableField);
        out.unsigned32(7, node.accentualPhraseFeatureSetField.word());
        // Prominence is a 16-bit field, unlike the 32-bit feature word before it; the reader's
        // field 8 has to keep the same width.
        out.unsigned16(8, node.prominenceField);
        out.link(9, accentNode, node.nuclearAccentField);
        out.link(10, accentNode, node.accentualPhraseAccentField);
        out.link(11, accentNode, node.finalBoundaryToneField);
      });
}
