// The source parameters controller: voice-source contours per minor phrase.

#include "source/source_parameters.h"

#include <algorithm>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

// Computes three time-ordered contours for each minor phrase while walking the tree from paragraph
// down to phoneme. processMinor points the controller at the phrase's vectors and sets the gender
// and start time; the word, syllable and phoneme steps and the point setters work through those
// members, so they need it to have run first. Points go in at the phrase start, then for the
// syllables and phonemes, then at the phrase end. Where two fall on the same time the later write
// wins, so this order decides values.
constexpr aSourceParameterRecord standardRecord = {0.5f, 0.0f, 0.4f, 0.0f, 0.3f, 0.3f, 0.05f, 0.05f};

// Ratios in the tree are 1024 for 1.0.
float Ratio(uint16_t value) { return static_cast<float>(value) / 1024.0f; }

// Runs one node's step; a failure is reported to the tree's message handler
// and the caller's loop goes on. Without a handler the report itself throws.
template <class Step>
void Guarded(aTTSTree& tree, uint16_t number, const char* text, Step step) {
  try {
    step();
  } catch (const anException& failure) {
    failure.report(tree.messageHandler());
  } catch (...) {
    // Anything that is not an anException is wrapped here, so the handler still gets the number
    // and text of the level that failed.
    anException(unexpectedExceptionError, aMessage(number, fatalErrorSeverity, text, TTS_HERE))
        .report(tree.messageHandler());
  }
}

// Calls visit(node) for every node from first to last along the level.
template <class T, class Visit>
void ForRange(T* first, T* last, Visit visit) {
  // Both ends are included and the test comes after the visit, so a range of one node is visited
  // once. It needs a non-null first and a last that nextNode can reach.
  for (T* node = first;; node = static_cast<T*>(node->nextNode())) {
    visit(*node);
    if (node == last) break;
  }
}

}  // namespace

// The genders share one record, so gender does not change the result yet. With both slopes 0 the
// open quotient is 0.5 for kind 1 and 0.4 for kind 2, whatever the span.
const aSourceParameterTable theSourceParameterTable = {
    {standardRecord, standardRecord, standardRecord}};

float aSourceParameterRecord::openQuotient(double span, int kind) const {
  if (kind == 2) return static_cast<float>(openQuotientIntercept2 + openQuotientSlope2 * span);
  return static_cast<float>(openQuotientIntercept + openQuotientSlope * span);
}

float aSourceParameterRecord::spectralTilt(float x, int kind) const {
  return kind == 2 ? x + spectralTiltOffset2 : x + spectralTiltOffset;
}

// Kind 2 adds no offset: a ratio of 0.5 stays 0.5, while kind 1 with the standard record makes it
// 0.55.
float aSourceParameterRecord::aspiration(float x, int kind) const {
  if (kind == 2) return x;
  return kind == 3 ? x + aspirationOffset3 : x + aspirationOffset;
}

const aSourceParameterRecord& aSourceParameterTable::record(aVoiceGender gender) const {
  // Tested before the subtraction, so the index stays within 0 to 2.
  if (gender < femaleVoice || gender > neutralVoice) return records[neutralVoice - femaleVoice];
  return records[gender - femaleVoice];
}

void PutSourcePoint(std::vector<aSourcePoint>& contour, uint32_t time, float value) {
  // Writers mostly append, so search from the end.
  auto position = contour.end();
  while (position != contour.begin() && std::prev(position)->time > time) --position;
  // Position now lies just past the last point not later than time. With points at 0, 100 and 200,
  // a put at 100 replaces the second value and a put at 150 goes in before 200. This relies on the
  // contour being sorted already.
  if (position != contour.begin() && std::prev(position)->time == time) {
    std::prev(position)->value = value;
    return;
  }
  contour.insert(position, aSourcePoint{time, value});
}

aSourceParametersController::aSourceParametersController(const aSourceParameterTable& table)
    : tableField(table) {}

void aSourceParametersController::process(aTTSTree& tree) {
  aTreeNode* first = tree.paragraphLevel().first();
  // ForRange visits its first node before any test, so an empty level has to be turned away here.
  if (first == nullptr) return;
  ForRange(static_cast<aParagraph*>(first), static_cast<aParagraph*>(tree.paragraphLevel().last()),
           [&](aParagraph& paragraph) { processParagraph(paragraph); });
}

void aSourceParametersController::processParagraph(aParagraph& paragraph) {
  // Unguarded, unlike the levels below: an exception raised outside a minor phrase's own step
  // leaves process.
  ForRange(paragraph.firstMajorPhrase(), paragraph.lastMajorPhrase(),
           [&](aMajorPhrase& major) { processMajor(major); });
}

void aSourceParametersController::processMajor(aMajorPhrase& majorPhrase) {
  ForRange(majorPhrase.firstMinorPhrase(), majorPhrase.lastMinorPhrase(), [&](aMinorPhrase& minor) {
    Guarded(*minor.tree(), 47001,
            "aSourceParametersController :: processMajor caught an unexpected exception.",
            [&] { processMinor(minor); });
  });
}

void aSourceParametersController::processMinor(aMinorPhrase& minorPhrase) {
  if (minorPhrase.speechRenderingField == nullptr) {
    // A stored tree may lack the link; the gender cannot be known then.
    anException(NULLError,
                aMessage(47005, fatalErrorSeverity,
                         "aSourceParametersController :: processMinor: minor phrase %(1) has no "
                         "speech rendering.",
                         TTS_HERE, std::to_string(minorPhrase.nodeId())))
        .raise();
  }
  // The vectors are not cleared, so points already in them stay unless a new one falls on the same
  // time.
  openQuotientField = &minorPhrase.openQuotientSourcePointsField;
  spectralTiltField = &minorPhrase.spectralTiltSourcePointsField;
  aspirationField = &minorPhrase.aspirationSourcePointsField;
  genderField = minorPhrase.speechRenderingField->voice().gender;

  const uint32_t start = minorPhrase.initialSilence().startTime();
  const uint32_t end = minorPhrase.finalSilence().endTime();
  // Reset for each phrase; otherwise the first syllable's halfway point would be measured from the
  // previous phrase's last centre.
  lastTimeField = start;
  aWord* firstWord = minorPhrase.firstWord();
  aWord* lastWord = minorPhrase.lastWord();

  setOpenQuotientPoint(start, start, 2);
  setSpectralTiltPoint(Ratio(firstWord->additionalSpectralTiltField), start, 1);
  setAspirationPoint(Ratio(firstWord->additionalAspirationField), start, 1);
  ForRange(firstWord, lastWord, [&](aWord& word) {
    Guarded(*word.tree(), 47002,
            "aSourceParametersController :: processMinor caught an unexpected exception.",
            [&] { processWord(word); });
  });
  // Written after the words, so these values replace a syllable or phoneme point that falls
  // exactly on the phrase end.
  setOpenQuotientPoint(start, end, 1);
  setSpectralTiltPoint(Ratio(lastWord->additionalSpectralTiltField), end, 2);
  setAspirationPoint(Ratio(lastWord->additionalAspirationField), end, 3);
}

void aSourceParametersController::processWord(aWord& word) {
  ForRange(word.firstSyllable(), word.lastSyllable(), [&](aSyllable& syllable) {
    Guarded(*syllable.tree(), 47003,
            "aSourceParametersController :: processWord caught an unexpected exception.",
            [&] { processSyllable(syllable); });
  });
}

void aSourceParametersController::processSyllable(aSyllable& syllable) {
  // Phonemes go first, so the syllable's aspiration wins at a shared time. A lone sonorant phoneme
  // starting at 100 and lasting 80 has both its middle and the syllable centre at 140.
  ForRange(syllable.firstPhoneme(), syllable.lastPhoneme(), [&](aPhoneme& phoneme) {
    Guarded(*phoneme.tree(), 47004,
            "aSourceParametersController::processSyllable caught an unexpected exception.",
            [&] { processPhoneme(phoneme); });
  });
  const uint32_t phraseStart = syllable.minorPhrase()->initialSilence().startTime();
  const aWord* word = syllable.word();
  const float tilt = Ratio(word->additionalSpectralTiltField);
  const float aspiration = Ratio(word->additionalAspirationField);
  const aPhoneme* sonorantStart = syllable.sonorantStart();
  const aPhoneme* sonorantEnd = syllable.sonorantEnd();
  // Sums in 64 bits: a stored tree may carry undefined (all-ones) times.
  const auto centre = static_cast<uint32_t>(
      (uint64_t{sonorantEnd->startTime()} + sonorantEnd->duration() + sonorantStart->startTime()) / 2);
  // If the sonorants start at 200 and the last one starts at 260 and lasts 40, the centre is (260
  // + 40 + 200) / 2 = 250. With the previous centre at 100, halfway is 175.
  const auto halfway = static_cast<uint32_t>((uint64_t{lastTimeField} + centre) / 2);
  // Updated only after halfway is taken from the old value; the other order would put both points
  // on the centre.
  lastTimeField = centre;

  // Kind 1 between syllables and kind 2 at the centre make the open quotient dip from 0.5 to 0.4
  // on each syllable with the standard record.
  setOpenQuotientPoint(phraseStart, halfway, 1);
  setOpenQuotientPoint(phraseStart, centre, 2);
  setSpectralTiltPoint(tilt, halfway, 1);
  setSpectralTiltPoint(tilt, centre, 1);
  // Aspiration gets no halfway point, only the centre.
  setAspirationPoint(aspiration, centre, 1);
}

void aSourceParametersController::processPhoneme(aPhoneme& phoneme) {
  const aPhonemeDefinition* definition = phoneme.definition();
  // A phoneme without aspiration of its own adds no point, which leaves the contour to its
  // neighbours.
  if (definition == nullptr || definition->additionalAspiration() == 0) return;
  const auto middle = static_cast<uint32_t>(uint64_t{phoneme.startTime()} + phoneme.duration() / 2);
  setAspirationPoint(Ratio(definition->additionalAspiration()), middle, 2);
}

void aSourceParametersController::setOpenQuotientPoint(uint32_t startTime, uint32_t pointTime,
                                                       int kind) {
  // Converted before subtracting, since unsigned arithmetic would wrap for a point earlier than
  // the start: 90 against 100 must give -10.
  const double span = static_cast<double>(pointTime) - static_cast<double>(startTime);
  PutSourcePoint(*openQuotientField, pointTime, record().openQuotient(span, kind));
}

void aSourceParametersController::setSpectralTiltPoint(float x, uint32_t pointTime, int kind) {
  PutSourcePoint(*spectralTiltField, pointTime, record().spectralTilt(x, kind));
}

void aSourceParametersController::setAspirationPoint(float x, uint32_t pointTime, int kind) {
  PutSourcePoint(*aspirationField, pointTime, record().aspiration(x, kind));
}
