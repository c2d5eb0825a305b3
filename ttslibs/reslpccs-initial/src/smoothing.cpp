/*
 * Softens the steps in gain and spectral values at joins, changing the queue of pitchmark data in
 * place. SmoothPhrase walks the queue, finds the stretch between two boundaries that a join lies
 * in and passes it to SmoothJoin, once for the gain and once for the spectral elements. SmoothJoin
 * takes the window's length from the phoneme's class and bends the values on both sides towards
 * their mean. Positions must rise along the queue, because the window's ends are found by
 * scanning.
 */
#include "reslpccs/smoothing.h"

#include "common/phonemes/phoneme_features.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/abstract_phoneme.h"

namespace {
struct aSmoothingClass {
  aPhonemeFeature feature;
  const char* label;
  uint32_t powerMilliseconds;  // 0: not smoothed
  uint32_t spectralMilliseconds;
};

// The first matching feature decides, so the order counts for a phoneme that has several of them.
constexpr aSmoothingClass smoothingClasses[] = {
    {isVowel, "Vowel: ", 400, 80},        {isStop, "Stop: ", 0, 0},      {isFricative, "Fricative: ", 40, 20},
    {isNasal, "Nasal: ", 40, 40},         {isLateral, "Lateral: ", 50, 50}, {isSilence, "Silence: ", 0, 0},
};
// Returned without a look at its feature, so isSilence has no effect here.
constexpr aSmoothingClass otherClass{isSilence, "Approximant: ", 50, 50};

const aSmoothingClass& ClassOf(const anAbstractPhoneme* Phoneme) {
  const aPhonemeDefinition* definition = Phoneme != nullptr ? Phoneme->definition() : nullptr;
  if (definition != nullptr)
    for (const aSmoothingClass& c : smoothingClasses)
      if (definition->hasFeature(c.feature)) return c;
  return otherClass;
}
}  // namespace

std::string PhoneText(const aPitchmarkSynthesisInfo& Info) {
  std::string text(1, Info.phoneme != nullptr ? PhonemeSymbol(*Info.phoneme) : ' ');
  text += Info.closurePart != 0 ? "cl" : "  ";
  return text;
}

void SmoothJoin(aSynthesisInfoQueue& Infos, size_t I, size_t A, size_t B, unsigned First, unsigned End,
                bool PowerWindow, const aSmoothingSettings& Settings) {
  if (I == 0 || I >= Infos.size() || A >= B || B > Infos.size()) return;
  const aSmoothingClass& phoneClass = ClassOf(Infos[A].phoneme);
  if (Settings.classTrace && Settings.trace != nullptr)
    *Settings.trace << phoneClass.label << PhoneText(Infos[A]) << '\n';
  const uint32_t duration = PowerWindow ? phoneClass.powerMilliseconds : phoneClass.spectralMilliseconds;
  if (duration == 0) return;
  // Half the window in samples: 80 ms at 8000 Hz gives 80 * 8000 * 0.0005 = 320 on each side of
  // the centre.
  const auto half = static_cast<int64_t>(float(duration) * Settings.samplingRate * 0.0005f);
  auto position = [&Infos](size_t k) { return int64_t(Infos[k].position); };
  const int64_t centre = (position(I - 1) + position(I)) / 2;
  size_t k = A;
  while (k < B && position(k) <= centre - half) ++k;
  size_t e = B;
  while (e > A && position(e - 1) >= centre + half) --e;
  // The decrement turns e from one past the window's last pitchmark into that pitchmark; testing e
  // == A first keeps it from going below A.
  if (k == B || e == A || position(k) >= position(--e)) {
    if (Settings.warnings && Settings.trace != nullptr)
      *Settings.trace << "WARNING: Smoothing window does not cover enough pitchmarks to have any effect.\n";
    return;
  }
  const double leftSpan = double(centre - position(k)), rightSpan = double(position(e) - centre);
  for (unsigned element = First; element < End; ++element) {
    // Both values are read before a ramp changes them. Take 100 at position 80 and 200 at position
    // 120, with the window's outer pitchmarks at 0 and 200: the centre is 100 and the mean 150, so
    // the left value becomes 100 + 80 * 50 / 100 = 140 and the right one 200 - 80 * 50 / 100 =
    // 160.
    const double lv = Infos[I - 1].element(element), rv = Infos[I].element(element);
    const double mean = (lv + rv) / 2.0;
    // A ramp whose edge lies on the centre has no length: left alone.
    if (leftSpan != 0.0)
      for (size_t j = k; j < I; ++j)
        Infos[j].setElement(element, static_cast<int32_t>(Infos[j].element(element) +
                                                           double(position(j) - position(k)) * (mean - lv) / leftSpan));
    if (rightSpan != 0.0)
      for (size_t j = I; j <= e; ++j)
        Infos[j].setElement(element, static_cast<int32_t>(Infos[j].element(element) +
                                                           double(position(j) - position(e)) * (rv - mean) / rightSpan));
  }
}

void SmoothPhrase(aSynthesisInfoQueue& Infos, const aSmoothingSettings& Settings) {
  if ((!Settings.power && !Settings.spectral) || Infos.size() <= 2) return;
  size_t boundary = 0;
  for (size_t i = 1; i < Infos.size();) {
    if (Infos[i].boundary) boundary = i;
    if (!Infos[i].join) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < Infos.size() && !Infos[j].boundary) ++j;
    // A join that falls on a boundary is left as it is. The walk then resumes past the stretch's
    // end, so a second join in the same stretch is not smoothed.
    if (i != boundary && i != j) {
      if (Settings.power)
        SmoothJoin(Infos, i, boundary, j, aPitchmarkSynthesisInfo::gainElement, aPitchmarkSynthesisInfo::gainElement + 1,
                   true, Settings);
      if (Settings.spectral) SmoothJoin(Infos, i, boundary, j, 0, Infos[i].n, false, Settings);
    }
    boundary = j;
    i = j + 1;
  }
}
