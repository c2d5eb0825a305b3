// The walk over a major phrase's tones, the alignment of their targets and
// the smoothed frame contour.

#include <iostream>

#include "common/tree/accent.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "mdrnintn/mandarin_intonation.h"

namespace {

// Turns the tones of one major phrase into smoothed pitch frames. intonate gathers the accents,
// lets applyToneRule append targets for each, then has alignPoints put them in time order and
// frameContour interpolate between them before the result joins the phrase's buffer. The targets
// live in two parallel vectors where equal indexes belong together, and the registers carry over
// from tone to tone, so each phrase has to start by resetting them.
constexpr aMandarinRegisters phraseStartRegisters{14200, 10500, 8000};
// Lower than the phrase start, so a later minor phrase gets only part of the height back: 13500
// instead of 14200.
constexpr aMandarinRegisters minorPhraseStartRegisters{13500, 10000, 7500};
constexpr int smoothingFrames = 4;

// Skips accents without a profile, so the neighbours given to a tone rule are real ones. A node
// visited twice keeps its first place.
bool CollectAccent(anAccent &Accent, void *UserData) {
  auto &accents = *static_cast<std::vector<const anAccent *> *>(UserData);
  if (Accent.profile() == accentNone) return true;
  for (const anAccent *kept : accents)
    if (kept->nodeId() == Accent.nodeId()) return true;
  accents.push_back(&Accent);
  return true;
}

} // namespace

// A difference of 100 gives 81900 >> 12 = 19, rounded down. Time must not lie before T0, as the
// unsigned cast would wrap; alignPoints ensures that for the contour.
uint32_t MandarinFrame(int64_t Time, int64_t T0) {
  return (static_cast<uint32_t>(Time - T0) * 819u) >> 12;
}

void aMandarinIntonationProcessor::collectAccents(aMajorPhrase &Phrase) {
  accents.clear();
  VisitMajorPhraseAccents(Phrase, CollectAccent, &accents);
}

void aMandarinIntonationProcessor::intonate(aMajorPhrase &Phrase) {
  registers = phraseStartRegisters;
  pitchPoints.clear();
  timePoints.clear();
  collectAccents(Phrase);
  const aWord *phraseFirstWord = Phrase.firstWord();
  for (std::size_t i = 0; i < accents.size(); ++i) {
    const anAccent &accent = *accents[i];
    // Tones and phrase tones without a word have no place to reset at.
    if (const aWord *word = accent.wordField; word != nullptr && word == word->minorPhrase()->firstWord())
      registers = word == phraseFirstWord ? phraseStartRegisters : minorPhraseStartRegisters;
    // The order matters: reset first, then the rule with the current registers, then the fall,
    // which affects only later tones. Tone 0 does not lower them.
    applyToneRule(accent, i > 0 ? accents[i - 1] : nullptr, i + 1 < accents.size() ? accents[i + 1] : nullptr);
    if (accent.profile() >= accentDigit1 && accent.profile() <= accentDigit5) fall();
  }
  const int64_t t0 = Phrase.startTime();
  if (!alignPoints(t0)) return;
  std::vector<int32_t> contour = frameContour(t0);
  Phrase.f0BufferField.insert(Phrase.f0BufferField.end(), contour.begin(), contour.end());
}

bool aMandarinIntonationProcessor::alignPoints(int64_t T0) {
  if (timePoints.size() > pitchPoints.size()) {
    std::cerr << "Warning: More Time points than Pitch points in Mandarin intonation" << std::endl;
    timePoints.resize(pitchPoints.size());
  } else if (pitchPoints.size() > timePoints.size()) {
    std::cerr << "Warning: More Pitch points than Time points in Mandarin intonation" << std::endl;
    pitchPoints.resize(timePoints.size());
  }
  // frameContour reads the first and last point, so it may run only after a true result.
  if (timePoints.empty()) return false;
  // A time before the phrase has no frame: it counts as the phrase's start.
  for (int64_t &time : timePoints)
    if (time < T0) time = T0;
  if (T0 < timePoints.front()) {
    timePoints.insert(timePoints.begin(), T0);
    pitchPoints.insert(pitchPoints.begin(), pitchPoints.front());
  }
  // Compacts in place, dropping a point earlier than the last kept one: times 0, 40, 30, 60 become
  // 0, 40, 60. Equal times both stay.
  std::size_t kept = 1;
  for (std::size_t j = 1; j < timePoints.size(); ++j) {
    if (timePoints[j] < timePoints[kept - 1]) continue;
    timePoints[kept] = timePoints[j];
    pitchPoints[kept] = pitchPoints[j];
    ++kept;
  }
  timePoints.resize(kept);
  pitchPoints.resize(kept);
  return true;
}

std::vector<int32_t> aMandarinIntonationProcessor::frameContour(int64_t T0) const {
  std::vector<int64_t> contour;
  contour.reserve(MandarinFrame(timePoints.back(), T0) + 2);
  contour.push_back(pitchPoints.front() * 65536);
  // i equals contour.size() throughout. With i = 1, n = 4 and pitches 100 to 130, the step is 10
  // and 100, 110, 120, 130 are appended, so the target lands in frame 4 and i becomes 5. Values
  // carry 16 fraction bits.
  uint32_t i = 1;
  for (std::size_t j = 0; j + 1 < timePoints.size(); ++j) {
    const uint32_t n = MandarinFrame(timePoints[j + 1], T0);
    if (n == i) continue;
    int64_t value = pitchPoints[j] * 65536;
    contour.push_back(value);
    if (n > i) {
      const int64_t step = (pitchPoints[j + 1] * 65536 - value) / static_cast<int64_t>(n - i);
      for (uint32_t k = 0; k < n - i; ++k) contour.push_back(value += step);
      i = n + 1;
    } else {
      ++i;
    }
  }
  std::vector<int32_t> smoothed(contour.size());
  // Frames before 0 repeat the first value; frame k averages k − 4 to k − 1.
  auto at = [&](int64_t k) { return contour[k < 0 ? 0 : static_cast<std::size_t>(k)] >> 16; };
  for (std::size_t k = 0; k < contour.size(); ++k) {
    int64_t sum = 0;
    for (int back = 1; back <= smoothingFrames; ++back) sum += at(static_cast<int64_t>(k) - back);
    smoothed[k] = static_cast<int32_t>(sum / smoothingFrames);
  }
  return smoothed;
}
