// The accent curve of one accent group: frames of the group's phonemes,
// their phonetic context, point times, template and shape.

#include <algorithm>
#include <cmath>

#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "model_files.h"
#include "phoneme_classes.h"
#include "qinton/accent_groups.h"

namespace {

using P = anIntonationParameter;
using C = anIntonationCoefficient;

// Weights of the 15 frames from the onset split on. Only the excess over 1.0 counts, so the LicCf
// term fades from 0.291406 to 0.000463 of its value and is zero on the other frames.
constexpr double weightTable[15] = {1.291406, 1.184153, 1.11635,  1.073496, 1.046416, 1.029307, 1.018501, 1.011676,
                                    1.007368, 1.004648, 1.002932, 1.001849, 1.001166, 1.00073,  1.000463};
constexpr uint32_t frameStep = 10; // milliseconds
constexpr double pointTolerance = 1e-6;

using aFrame = anAccentFrame;

// Frame positions and class indexes of one group. The onset split may be one past the last group
// frame, when the group has neither a vowel nor a change of symbol; the other positions stay
// within the group.
struct aGroupContext {
  std::size_t lastGroupFrame = 0;
  std::size_t syllableEndFrame = 0;
  std::size_t onsetSplitFrame = 0;
  std::size_t sonorantEndFrame = 0;
  std::size_t groupSonorantEndFrame = 0;
  int32_t onsetClass = 0;
  int32_t codaClass = 0;
  uint32_t vowelClass = 0;
  int64_t index[intonationCoefficientCount] = {};
};

// 0 voiceless obstruent; 1 voiced obstruent or vowel-like; 2 other sonorant.
int32_t ClassValue(const anAbstractPhoneme &Phoneme) {
  aPhonemeFeatureSet f = FeaturesOf(Phoneme);
  bool voicelessObstruent = f.contains(isConsonant) && !f.contains(isVoiced) && !f.contains(isVowel) &&
                            !f.contains(isSonorant) && !f.contains(isGlide) && !f.contains(isNasal);
  // A phoneme that passes both the vowel and the sonorant test gets 1, because this class is tried
  // first; one that fits no class falls through to 0.
  bool voicedObstruent = f.contains(isConsonant) && (f.contains(isVoiced) || f.contains(isVowel)) && !f.contains(isSonorant);
  if (voicelessObstruent) return 0;
  if (voicedObstruent || IsVowelLike(f)) return 1;
  if (IsSonorantLike(f)) return 2;
  return 0;
}

bool FrameIsSilence(const aFrame &Frame) { return IsSilence(*Frame.phoneme); }

// Walks on from the group's first phoneme to the end of the major phrase, not of the group;
// LastGroupFrame marks where the group's own part ends. Each phoneme starts its own frames: one
// from 100 to 125 ms gives 100, 110 and 120, and the next starts at 125.
void BuildFrames(const anAccentGroup &Group, std::vector<aFrame> &Frames, std::size_t &LastGroupFrame) {
  Frames.clear();
  const anAbstractPhoneme *phoneme = Group.firstSyllable->firstPhoneme();
  const anAbstractPhoneme *last = Group.lastSyllable->minorPhrase()->majorPhrase()->lastPhoneme();
  const aSyllable *syllable = Group.firstSyllable;
  const double walkStart = phoneme->startTime();
  uint32_t syllableIndex = 0;
  LastGroupFrame = 0;
  for (;;) {
    uint64_t start = phoneme->startTime(), end = phoneme->endTime();
    // A pause without times has no frames.
    if (start != UndefinedTiming && end != UndefinedTiming)
      for (uint64_t c = start; c < end; c += frameStep)
        Frames.push_back({(static_cast<double>(c) - walkStart) * 0.001, phoneme, syllableIndex, 1.0});
    // Pauses neither extend the group nor advance the syllable count, so their frames carry the
    // index of the syllable before them.
    bool phraseSilence = IsPhraseSilence(*phoneme);
    if (!phraseSilence && !Frames.empty() && phoneme->syllable() == Group.lastSyllable)
      LastGroupFrame = Frames.size() - 1;
    if (phoneme == last) break;
    phoneme = phoneme->nextAbstractPhoneme();
    if (!IsPhraseSilence(*phoneme) && phoneme->syllable() != syllable) {
      syllable = phoneme->syllable();
      ++syllableIndex;
    }
  }
}

// Line is the source line of the failed check, not a line of the table file.
[[noreturn]] void RaiseTableMismatch(const aGenerationTable &Table, uint32_t Line) {
  RaiseModelFileFailure(IOError, 40102, "Format error in file \"%(1)\".", Table.fileName, Line);
}

aGroupContext BuildContext(const anIntonationModel &Model, const anAccentGroup &Group, const std::vector<aFrame> &Frames,
                           std::size_t LastGroupFrame) {
  aGroupContext context;
  context.lastGroupFrame = LastGroupFrame;
  // Finds the last sounding frame of the first syllable, leaving out silence at its end: with two
  // silent frames after frame 6 the result stays 6.
  for (std::size_t i = 1; i <= LastGroupFrame; ++i) {
    if (Frames[i].syllableIndex != Frames[i - 1].syllableIndex) break;
    if (!FrameIsSilence(Frames[i])) context.syllableEndFrame = i;
    else if (!FrameIsSilence(Frames[i - 1])) context.syllableEndFrame = i - 1;
  }
  context.onsetClass = ClassValue(*Frames[0].phoneme);

  const anAbstractPhoneme *vowel = Frames[0].phoneme, *syllableEnd = Frames[context.syllableEndFrame].phoneme;
  const anAbstractPhoneme *walkEnd = Frames.back().phoneme;
  while (!IsVowelLike(FeaturesOf(*vowel)) && vowel != syllableEnd && vowel != walkEnd) vowel = vowel->nextAbstractPhoneme();
  // Low vowels give 0, high ones 2, and mid ones, those without a height and syllables without a
  // vowel give 1. A vowel marked both mid and high counts as mid.
  aPhonemeFeatureSet vowelFeatures = FeaturesOf(*vowel);
  if (!IsVowelLike(vowelFeatures)) context.vowelClass = 1;
  else if (vowelFeatures.contains(isLowVowel)) context.vowelClass = 0;
  else if (vowelFeatures.contains(isMidHeightVowel) || !vowelFeatures.contains(isHighVowel)) context.vowelClass = 1;
  else context.vowelClass = 2;

  // 3 means that the group goes beyond its first syllable; it also changes how the durations are
  // shared out in computeAccentCurve.
  context.codaClass = Frames[LastGroupFrame].syllableIndex != 0 ? 3 : ClassValue(*syllableEnd);

  // The onset is split at the vowel, or at the start of the last phoneme before it if the symbol
  // changes earlier. Frames t t a split at 2, the vowel; s s t t a also split at 2, where t
  // begins.
  std::size_t changed = 0, firstVowel = LastGroupFrame + 1;
  for (std::size_t i = 0; i <= LastGroupFrame; ++i) {
    if (IsVowelLike(FeaturesOf(*Frames[i].phoneme))) {
      firstVowel = i;
      break;
    }
    if (i > 0 && Frames[i].phoneme->symbol() != Frames[i - 1].phoneme->symbol()) changed = i;
  }
  context.onsetSplitFrame = changed > 0 ? changed : firstVowel;

  auto lastSonorantAtOrBefore = [&](std::size_t limit) -> std::size_t {
    for (std::size_t i = limit + 1; i-- > 0;)
      if (IsSonorantLike(FeaturesOf(*Frames[i].phoneme))) return i;
    return 0;
  };
  context.sonorantEndFrame = lastSonorantAtOrBefore(context.syllableEndFrame);
  context.groupSonorantEndFrame = lastSonorantAtOrBefore(LastGroupFrame);

  const aDependencyTable &dependencies = Model.dependencies(Group.type);
  for (uint32_t c = 0; c < intonationCoefficientCount; ++c)
    context.index[c] = CoefficientIndex(dependencies[c], Model.classCount(Group.type), context.onsetClass,
                                        tenClassValue, context.codaClass);
  // A split at frame 0 means that the group opens on a vowel; its LicCf value is then number 2,
  // whatever the dependency table selected.
  if (context.onsetSplitFrame == 0) context.index[static_cast<uint32_t>(C::LicCf)] = 2;
  return context;
}

// An index that must select a value of a table of Size values.
uint32_t RequiredIndex(int64_t Index, std::size_t Size, const aGenerationTable &Table) {
  if (Index < 0 || static_cast<uint64_t>(Index) >= Size) RaiseTableMismatch(Table, __LINE__);
  return static_cast<uint32_t>(Index);
}

// An index whose term is left out when negative.
bool OptionalIndex(int64_t Index, std::size_t Size, const aGenerationTable &Table) {
  if (Index < 0) return false;
  if (static_cast<uint64_t>(Index) >= Size) RaiseTableMismatch(Table, __LINE__);
  return true;
}

// Interpolates the contour values c linearly between the point times p. With p = 0, 0.1, 0.3 and c
// = 0, 1, 0, time 0.2 gives 0.5. From the last point on the last value holds; a time before the
// first point follows the slope of the first segment.
double Template(const std::vector<double> &p, const std::vector<double> &c, double b) {
  const std::size_t R = p.size();
  if (std::fabs(p[0] - b) < pointTolerance || R == 1) return c[0];
  if (b <= p[R - 1] - pointTolerance) {
    std::size_t k = 1;
    while (k < R - 1 && !(p[k] > b)) ++k;
    double span = (b - p[k - 1]) + (p[k] - b);
    // Two points at the same time would otherwise divide by zero.
    if (span == 0.0) return c[k];
    return c[k - 1] + (b - p[k - 1]) / span * (c[k] - c[k - 1]);
  }
  return c[R - 1];
}

} // namespace

// Frames give the context, the context selects the coefficients, these place the contour points in
// time, and the template read at each frame becomes the curve. The buffers are the workspace's, so
// the returned curve holds only until the next call with it.
const std::vector<double> &computeAccentCurve(const anIntonationModel &Model, const anAccentGroup &Group,
                                              anIntonationWorkspace &Workspace) {
  std::size_t lastGroupFrame = 0;
  std::vector<aFrame> &frames = Workspace.frames;
  std::vector<double> &curve = Workspace.accentCurve;
  curve.clear();
  BuildFrames(Group, frames, lastGroupFrame);
  // Must come before BuildContext, which reads the first and last frames. An empty curve makes
  // addAccentCurve add nothing.
  if (frames.empty()) return curve;
  const std::size_t K = frames.size();
  aGroupContext context = BuildContext(Model, Group, frames, lastGroupFrame);
  const aGenerationTable &table = Model.generation(Group.type);
  const std::vector<double> &points = Model.contourPoints(Group.type);
  const std::size_t R = points.size();
  // Each table row gives the time of one contour point, so the two counts must agree; at least one
  // point is needed for p[0] and p[R - 1] below.
  if (R == 0 || table.rows != R) RaiseTableMismatch(table, __LINE__);

  auto t = [&](std::size_t i) { return frames[std::min(i, K - 1)].time; };
  // Durations in seconds, taken between frame starts. For a 50-ms t and a 100-ms a, the split is
  // frame 5 and the syllable end frame 14, so O = 0.05, S = 0.14 and Rh = 0.09.
  const double O = t(context.onsetSplitFrame) - t(0);
  const double S = t(context.syllableEndFrame) - t(0);
  const double Rh = S - O;
  const double Rs = t(context.sonorantEndFrame) - t(0) - O;
  const double M = t(context.groupSonorantEndFrame) - t(0) - S;
  // In a one-syllable group the rhyme goes into the third term and the second is zero. In a longer
  // group the second term takes the rhyme and the third what follows the first syllable.
  double X2 = 0.0, X3 = Group.isNuclear() ? Rs : Rh;
  if (context.codaClass == 3) X2 = Rh, X3 = M;
  double a1, a2, a3;
  if (Group.isNuclear()) {
    a1 = O * Model.parameter(P::NUC_D1);
    a2 = X2 * Model.parameter(P::NUC_D2);
    a3 = X3 * Model.parameter(P::NUC_D3);
  } else {
    // Outside the nuclear groups long durations are capped: a rhyme of 0.5 s counts as 0.375.
    a1 = std::min(O, 0.25) * Model.parameter(P::PRENUC_D1);
    a2 = std::min(X2, 0.375) * Model.parameter(P::PRENUC_D2);
    a3 = std::min(X3, 0.375) * Model.parameter(P::PRENUC_D3);
  }

  auto index = [&](C coefficient) { return context.index[static_cast<uint32_t>(coefficient)]; };
  const uint32_t iIntercept = RequiredIndex(index(C::Intercept), table.intercept.size(), table);
  const uint32_t iVowST = RequiredIndex(index(C::VowST), table.columns[0], table);
  const uint32_t iRhymeD = RequiredIndex(index(C::RhymeD), table.columns[1], table);
  const uint32_t iRemD = RequiredIndex(index(C::RemD), table.columns[2], table);
  std::vector<double> &p = Workspace.points;
  p.assign(R, 0.0);
  for (uint32_t i = 0; i < R; ++i)
    p[i] = table.intercept[iIntercept] + a1 * table.element(0, i, iVowST) + a2 * table.element(1, i, iRhymeD) +
           a3 * table.element(2, i, iRemD);
  // If the last sonorant ends before the last point, the points are drawn in towards the first so
  // that the last falls on that end. With points 0.1, 0.2, 0.5 and F = 0.3, lambda is 0.5 and they
  // become 0.1, 0.15, 0.3.
  if (Group.type == declarativeNucleusGroup || Group.type == prenuclearGroup) {
    double F = (static_cast<double>(Group.finalSonorant->endTime()) -
                static_cast<double>(Group.firstSyllable->firstPhoneme()->startTime())) * 0.001;
    if (F < p[R - 1] && p[R - 1] != p[0]) {
      double lambda = (F - p[0]) / (p[R - 1] - p[0]);
      for (double &point : p) point = (1.0 - lambda) * p[0] + lambda * point;
    }
  }

  for (std::size_t j = context.onsetSplitFrame, w = 0; j < K && w < 15; ++j, ++w) frames[j].weight = weightTable[w];

  // Stays 1.0 unless both excursion terms have a value, leaving only the vowel factor in D.
  // Otherwise a later last sonorant moves it along a logistic curve; at time excurInt it is 0.5
  // and D is 0.75 times the vowel factor.
  double sigma = 1.0;
  const int64_t iSonET = index(C::ExcurSonET), iInt = index(C::ExcurInt);
  const bool withSonET = OptionalIndex(iSonET, table.excurSonET.size(), table);
  const bool withInt = OptionalIndex(iInt, table.excurInt.size(), table);
  if (withSonET && withInt)
    sigma = 1.0 / (1.0 + std::exp(-table.excurSonET[iSonET] * (t(context.groupSonorantEndFrame) - table.excurInt[iInt])));
  const double D = std::max(0.5, 0.5 * sigma + 0.5) * table.vowelFactors[context.vowelClass];
  const int64_t iLicCf = index(C::LicCf);
  const bool withLicCf = OptionalIndex(iLicCf, table.licCf.size(), table);

  std::vector<double> &values = Workspace.values;
  values.assign(K, 0.0);
  for (std::size_t j = 0; j < K; ++j) {
    values[j] = D * Template(p, points, frames[j].time);
    if (withLicCf) values[j] += (frames[j].weight - 1.0) * table.licCf[static_cast<std::size_t>(iLicCf)];
  }
  // Midpoints turn the 10-ms frames into 5-ms steps, and the last value is doubled to keep two per
  // frame: 1, 2 becomes 1, 1.5, 2, 2.
  for (std::size_t j = 0; j + 1 < K; ++j) {
    curve.push_back(values[j]);
    curve.push_back((values[j] + values[j + 1]) / 2.0);
  }
  curve.push_back(values[K - 1]);
  curve.push_back(values[K - 1]);
  return curve;
}

void addAccentCurve(std::vector<double> &PhraseCurve, const std::vector<double> &AccentCurve,
                    const aPhraseRegisters &Registers, const anAccentGroup &Group, int64_t N) {
  const bool question = Group.type == questionNucleusGroup;
  double e = question ? 100.0 : Group.excursion;
  // An excursion beyond every number still peaks at the ceiling.
  if (!std::isfinite(e)) e = e > 0.0 ? 3.4028235e38 : 0.0;
  const double ceiling = question ? Registers.questionFinalLevel : 550.0;
  const bool continuation = Group.type == continuationGroup || Group.type == continuationRiseGroup;
  // Continuation accents stop at the end of their own group; for the others the end of the phrase
  // curve or of the accent curve sets the bound.
  const double limit = continuation ? Group.endTime : Group.startTime + static_cast<double>(N) * 0.005;
  const aMajorPhrase *phrase = Group.firstSyllable->word()->minorPhrase()->majorPhrase();
  double time = phrase->firstMinorPhrase()->initialSilence().startTime() * 0.001;
  int64_t j0 = 0;
  // Finds the first 5-ms step at or after the group's start: with the phrase at 0 and the group at
  // 0.012 s, j0 is 3.
  while (time < Group.startTime && j0 < N) {
    time += 0.005;
    ++j0;
  }
  const int64_t frames = std::min<int64_t>(N, static_cast<int64_t>(PhraseCurve.size()));
  std::size_t count = 0;
  for (double stepTime = time; j0 + static_cast<int64_t>(count) < frames && stepTime < limit &&
                               count < AccentCurve.size();
       stepTime += 0.005)
    ++count;

  // The peak is sought on the sum, including accents already added to this curve, so the ceiling
  // applies to overlapping accents together.
  double peak = 0.0;
  std::size_t peakK = 0, peakFrame = 0;
  for (std::size_t k = 0; k < count; ++k) {
    double value = e * AccentCurve[k] + PhraseCurve[j0 + k];
    if (value > 0.0 && value > peak) {
      peak = value;
      peakK = k;
      peakFrame = j0 + k;
    }
  }
  double scale = 1.0;
  // A question is scaled up or down to meet its final level at the peak; other groups are only
  // reduced. With 150 in the phrase curve and an accent of 500, the scale is (550 - 150) / 500 =
  // 0.8. A zero height leaves the scale at 1.
  if (question || peak > ceiling) {
    double height = e * (peakK < AccentCurve.size() ? AccentCurve[peakK] : 0.0);
    double wanted = PhraseCurve.empty() ? 0.0 : (ceiling - PhraseCurve[peakFrame]) / height;
    if (height != 0.0 && std::isfinite(wanted)) scale = wanted;
  }
  for (std::size_t k = 0; k < count; ++k) PhraseCurve[j0 + k] += e * (scale * AccentCurve[k]);
}
