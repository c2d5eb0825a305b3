// The tone rules and the registers of Mandarin intonation.

#include <cmath>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "mdrnintn/mandarin_intonation.h"

namespace {

// A value from integer operands, truncated toward zero.
int64_t Truncated(double Value) { return static_cast<int64_t>(std::trunc(Value)); }

// A missing neighbour or a phoneme without a definition simply lacks the feature, so callers can
// pass P and N untested.
bool HasFeature(const aPhoneme *Phoneme, aPhonemeFeature Feature) {
  return Phoneme != nullptr && Phoneme->definition() != nullptr && Phoneme->definition()->hasFeature(Feature);
}

anAccentProfile ProfileOf(const anAccent *Accent) { return Accent != nullptr ? Accent->profile() : accentNone; }

// The places and heights one tone rule works with.
struct aToneFrame {
  int64_t H, M, L;     // registers
  int64_t vStart, vEnd; // the accent's phoneme V
  int64_t pStart, pEnd; // the phoneme P before V (when a glide)
  int64_t S0, Se, D;   // the syllable
  bool glide, nasal, final, vBegins;
  int64_t HM() const { return H - M; }
  int64_t ML() const { return M - L; }
};

} // namespace

// Picks a row by tone, by the sounds around V and by the syllable's place, and appends its targets
// as times and pitches. Pitches are set relative to the registers, so the same row comes out lower
// after each fall. Profiles outside digits 0 to 5 add nothing.
void aMandarinIntonationProcessor::applyToneRule(const anAccent &A, const anAccent *B, const anAccent *C) {
  const anAccentProfile profile = A.profile();
  if (profile < accentDigit0 || profile > accentDigit5) return;
  const aPhoneme *V = A.phoneme();
  const aSyllable *S = A.syllable();
  const auto *P = static_cast<const aPhoneme *>(V->previousNodeField);
  const auto *N = static_cast<const aPhoneme *>(V->nextNodeField);
  aToneFrame f;
  f.H = registers.high;
  f.M = registers.mid;
  f.L = registers.low;
  f.vStart = V->startTime();
  f.vEnd = V->endTime();
  f.glide = HasFeature(P, isGlide);
  f.nasal = HasFeature(N, isNasal);
  // The zeros for a missing P are never used as times: the rows read them only when glide is set,
  // which requires P.
  f.pStart = P != nullptr ? P->startTime() : 0;
  f.pEnd = P != nullptr ? P->endTime() : 0;
  f.S0 = S->firstPhoneme()->startTime();
  f.Se = S->lastPhoneme()->endTime();
  f.D = f.Se - f.S0;
  // Final means last in the minor phrase, not in the major phrase.
  f.final = S == A.word()->minorPhrase()->lastSyllable();
  f.vBegins = f.vStart == f.S0;
  // A glide before V belongs to the tone's stretch, so the tone starts with it.
  const int64_t s = f.glide ? f.pStart : f.vStart;

  // Each call must pass as many times as pitches; a surplus on one side would pair all later
  // targets wrongly. Fractions are cut off here, once per value.
  auto add = [this](std::initializer_list<double> times, std::initializer_list<double> pitches) {
    for (double time : times) timePoints.push_back(Truncated(time));
    for (double pitch : pitches) pitchPoints.push_back(Truncated(pitch));
  };
  const double H = f.H, M = f.M, L = f.L, HM = f.HM(), ML = f.ML();
  const double vStart = f.vStart, vEnd = f.vEnd, pStart = f.pStart, pEnd = f.pEnd, S0 = f.S0, Se = f.Se, D = f.D;
  switch (profile) {
  case accentDigit1:
    // With H 14200 and M 10500, HM is 3700: a final syllable sinks through 13830, 13645 and 13460,
    // while others stay near the top at 14200, 14015 and 14126.
    if (f.final) add({double(s), s + 0.5 * (vEnd - s), Se}, {H - 0.1 * HM, H - 0.15 * HM, H - 0.2 * HM});
    else add({double(s), s + 0.5 * (vEnd - s), Se}, {H, H - 0.05 * HM, H - 0.02 * HM});
    break;
  case accentDigit2:
    // Dips below M, then rises towards H. With M 10500 and L 8000, ML is 2500, so a non-final
    // syllable with a glide goes 10500, 10250, 13830; without a glide, a final one dips to 9250.
    if (f.glide && f.final)
      add({pStart, pStart + 0.4 * (vEnd - pStart), Se}, {M - 0.25 * ML, M - 0.45 * ML, H - 0.1 * HM});
    else if (f.glide) add({pStart, pStart + 0.4 * (vEnd - pStart), Se}, {M, M - 0.1 * ML, H - 0.1 * HM});
    else if (f.final)
      add({vStart, vStart + 0.5 * (vEnd - vStart), Se}, {M - 0.2 * ML, M - 0.5 * ML, H - 0.2 * HM});
    else add({vStart, vStart + 0.3 * (vEnd - vStart), Se}, {M - 0.1 * ML, M - 0.2 * ML, H - 0.1 * HM});
    break;
  case accentDigit3:
    // Before another syllable the tone only falls from M to L; a final one goes below L and climbs
    // back. With L 8000 and ML 2500, the final row for vBegins gives 7500, 6500, 10500. A nasal
    // after V adds a target at V's end, so the climb happens during the nasal.
    if (!f.final && f.vBegins) add({S0 + 0.1 * D, Se}, {M, L});
    else if (!f.final) add({double(s), Se}, {M, L});
    else if (f.vBegins) add({S0 + 0.1 * D, S0 + 0.7 * D, Se}, {L - 0.2 * ML, L - 0.6 * ML, M});
    else if (f.nasal && !f.glide)
      add({vStart, vStart + 0.5 * (vEnd - vStart), vEnd, Se}, {M, L - 0.5 * ML, L - 0.6 * ML, M - 0.1 * ML});
    else if (f.nasal)
      add({S0 + 0.5 * (pEnd - S0), vStart + 0.5 * (vEnd - vStart), vEnd, Se}, {M, L - 0.4 * ML, L - 0.5 * ML, M + 0.1 * ML});
    else add({S0 + 0.1 * D, S0 + 0.6 * D, Se}, {M, L - 0.4 * ML, M + 0.1 * ML});
    break;
  case accentDigit4:
    if (!f.glide && f.final)
      add({vStart + 0.3 * (Se - vStart), vStart + 0.1 * (vEnd - vStart), Se}, {H - 0.05 * HM, H + 0.2 * HM, L});
    else if (!f.glide) add({vStart + 0.3 * (Se - vStart), vStart + 0.1 * (vEnd - vStart), Se}, {H, H + 0.2 * HM, M});
    else if (f.final)
      add({pStart + 0.2 * (pEnd - pStart), pStart + 0.7 * (pEnd - pStart), Se}, {H - 0.05 * HM, H + 0.25 * HM, L});
    else add({pStart, pStart + 0.7 * (pEnd - pStart), Se}, {H, H + 0.2 * HM, M - 0.1 * ML});
    break;
  case accentDigit5:
    // The glide row comes first, so with a glide the final position makes no difference.
    if (f.glide) add({pStart, pStart + 0.4 * (vEnd - pStart), Se}, {M, M - 0.1 * ML, H - 0.1 * HM});
    else if (!f.final) add({vStart, vStart + 0.3 * (vEnd - vStart), Se}, {M, M - 0.1 * ML, H - 0.1 * HM});
    else add({vStart, vStart + 0.4 * (vEnd - vStart), Se}, {M, M - 0.3 * ML, H - 0.2 * HM});
    break;
  default: { // tone "0": a missing neighbour matches no row that asks for it
    const anAccentProfile b = ProfileOf(B), c = ProfileOf(C);
    // 30 percent of the way back from the syllable's end to V's start: for V at 100 and an end at
    // 200 this is 170.
    const double late = Se - 0.3 * (Se - vStart);
    // A final tone looks only at the one before it: with M 10500 and L 8000 it is set to 10000
    // after tone 3 and to 7600 otherwise. Elsewhere the following tone can count too, and when no
    // row fits, no target is added and the contour runs on between the neighbouring ones.
    if (f.final) add({late}, {b == accentDigit3 ? M - 0.2 * ML : 0.95 * L});
    else if (b == accentDigit1) add({Se}, {M - 0.2 * ML});
    else if (b == accentDigit2) add({late}, {M + 0.5 * HM});
    else if (b == accentDigit3) add({late}, {M - 0.2 * ML});
    else if (b == accentDigit4 && (c == accentDigit1 || c == accentDigit4)) add({Se}, {L});
    else if (c == accentDigit3) add({Se - 0.2 * (Se - vStart)}, {M});
    break;
  }
  }
}

// Each register moves a fraction of the way to a floor of its own, so the steps shrink: 14200,
// 10500, 8000 become 13896, 10355, 7960. Repeated falls settle at 11666, 8888 and 7428, which
// keeps the three apart however long the phrase is.
void aMandarinIntonationProcessor::fall() {
  registers.high = static_cast<int32_t>(Truncated(0.88 * registers.high + 1400));
  registers.mid = static_cast<int32_t>(Truncated(0.91 * registers.mid + 800));
  registers.low = static_cast<int32_t>(Truncated(0.93 * registers.low + 520));
}
