/*
 * Packs a diphone into the 16-bit words of a unit record: counts, segment bounds, pitchmarks and
 * residual, then for each frame a voicing word, the line spectral codes and a gain code.
 * BuildUnitRecord() checks the marks first, because the segment bounds and the level measurement
 * rely on their ascending order. Each frame's filter is turned into codes and back before its
 * level is measured, so the gain fits the rounded filter.
 */
#include "voicedata/unit_record.h"

#include <algorithm>
#include <cmath>

#include "reslpccs/pitchmark_math.h"
#include "reslpccs/synthesizer.h"
#include "voicedata/line_spectral.h"

namespace {
constexpr unsigned responsePoints = 256;
constexpr uint32_t mostWord = 65535;

// Level is a natural logarithm of amplitude. With a factor of 0.5, a level of 6.0 becomes code 12;
// negative levels become 0. LevelFactor must be positive.
uint16_t GainCode(double Level, float LevelFactor) {
  const double code = std::round(Level / double(LevelFactor));
  return static_cast<uint16_t>(std::clamp(code, 0.0, double(mostWord)));
}
}  // namespace

uint32_t SilentLeadEnd(const std::vector<int16_t>& Residual, uint32_t End, uint32_t SamplingRate) {
  // 5 ms windows; the lead ends at the first window within 18 dB of the
  // loudest one before End.
  const uint32_t window = std::max<uint32_t>(SamplingRate / 200, 1);
  End = std::min<uint32_t>(End, static_cast<uint32_t>(Residual.size()));
  std::vector<double> energies;
  double loudest = 0.0;
  // Only whole windows count; a shorter rest before End is ignored.
  for (uint32_t at = 0; at + window <= End; at += window) {
    double energy = 0.0;
    for (uint32_t i = at; i < at + window; ++i) energy += double(Residual[i]) * Residual[i];
    energies.push_back(energy);
    loudest = std::max(loudest, energy);
  }
  if (!(loudest > 0.0)) return 0;
  // A factor of 64 in energy is about 18 dB. At 16000 Hz a window is 80 samples, so energies 10,
  // 10, 1000 give 160: 640 is below 1000, and the third window starts there.
  for (size_t k = 0; k < energies.size(); ++k)
    if (energies[k] * 64.0 >= loudest) return static_cast<uint32_t>(k) * window;
  return 0;
}

// Returns the natural log of the windowed RMS output, or 0 for silence. LeadInStart <= Mark <=
// MainEnd must hold, as the unsigned differences would wrap otherwise.
double MeasureFrameLevel(const int16_t* Residual, uint32_t LeadInStart, uint32_t Mark, uint32_t MainEnd,
                         uint32_t PreviousLength, const float* Coefficients, uint16_t N) {
  // The lengths and windows of the synthesizer's frame.
  const uint32_t c = std::min(MainEnd - Mark, aResLPCSynthesisFrame::mostMainSamples);
  const uint32_t d = std::min(Mark - LeadInStart, aResLPCSynthesisFrame::mostLeadInSamples);
  // Half the previous main part, so the rising ramp covers the stretch where the previous frame
  // falls.
  const uint32_t e = std::min(std::min(PreviousLength, aResLPCSynthesisFrame::mostMainSamples) / 2, d);
  // Lead-in and main part lie back to back in the residual: one run.
  aResLPCCatSynthesizer::aVTractFilter filter;
  filter.resize(N);
  filter.clear(Coefficients);
  filter.run(Residual + (Mark - d), d + c);
  // y[0] belongs to sample Mark - d, so y[d] is the pitchmark itself.
  const float* y = filter.output();
  double energy = 0.0;
  for (uint32_t k = 0; k < e; ++k) {
    const double v = y[d - e + k];
    energy += 2.0 * v * v * (float(k) / float(e));
  }
  // An odd length gives its extra sample to the flat half: 5 splits into 3 and 2.
  const uint32_t firstHalf = (c + 1) / 2, half = c / 2;
  for (uint32_t k = 0; k < firstHalf; ++k) {
    const double v = y[d + k];
    energy += v * v;
  }
  for (uint32_t k = 0; k < half; ++k) {
    const double v = y[d + firstHalf + k];
    energy += 2.0 * v * v * (float(half - k) / float(half));
  }
  const uint32_t count = e + c;
  if (count == 0 || !(energy > 0.0)) return 0.0;
  return 0.5 * std::log(energy / count);
}

// On failure Words and Statistics may be partly filled and must not be used. Diphone.midFrame must
// be a valid frame index.
bool BuildUnitRecord(const aGroupDiphone& Diphone, const aUnitPlan& Plan, std::vector<uint16_t>& Words,
                     aUnitStatistics& Statistics, std::string& Error) {
  const size_t frames = Diphone.frameCount();
  const uint16_t n = Diphone.order;
  const size_t r = Diphone.residual.size();
  if (frames < 2 || frames > mostWord || r > mostWord) {
    Error = "frame or residual count does not fit a unit";
    return false;
  }
  if (n % 2 != 0 || n < 4) {
    Error = "filter order " + std::to_string(n) + " is not even and at least 4";
    return false;
  }
  std::vector<uint32_t> marks(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double sample = std::round(double(Diphone.times[i]) * Diphone.samplingRate);
    // The negated test also catches NaN. Marks must differ after rounding: 0.01 s and 0.01002 s at
    // 16000 Hz both give sample 160 and are refused.
    if (!(sample >= 0.0) || sample > double(r) || (i > 0 && sample <= double(marks[i - 1]))) {
      Error = "frame " + std::to_string(i) + " runs past the residual or out of order";
      return false;
    }
    marks[i] = static_cast<uint32_t>(sample);
  }
  const uint32_t middle = marks[Diphone.midFrame];
  Words.clear();
  Words.push_back(2);
  Words.push_back(static_cast<uint16_t>(frames));
  Words.push_back(static_cast<uint16_t>(r));
  // Segments: the left phone up to the middle, the right phone after it.
  // A stop that begins the unit keeps its closure apart from its release,
  // so that only the release is kept at its recorded length: in some
  // recordings the closure before it is longer than a whole phoneme.
  const uint32_t leadEnd =
      Plan.leftRelease ? SilentLeadEnd(Diphone.residual, middle, static_cast<uint32_t>(Diphone.samplingRate)) : 0;
  // A 0 in the second or fourth place means no separate lead or closure. With middle 800, 1500
  // samples and a lead of 240 before a right stop, the bounds are 0, 240, 800, 1500, 1500.
  const uint32_t segments[] = {0, leadEnd < middle ? leadEnd : 0u, middle, Plan.rightClosure ? uint32_t(r) : 0u,
                               uint32_t(r)};
  for (uint32_t x : segments) Words.push_back(static_cast<uint16_t>(x));
  for (uint32_t m : marks) Words.push_back(static_cast<uint16_t>(m));
  for (int16_t s : Diphone.residual) Words.push_back(static_cast<uint16_t>(s));

  std::vector<double> coefficients(n);
  std::vector<uint16_t> codes(n);
  std::vector<int32_t> wideCodes(n);
  std::vector<float> rebuilt(n);
  Statistics = aUnitStatistics();
  for (size_t i = 0; i < frames; ++i) {
    PredictorsToCoefficients(Diphone.frame(i), n, coefficients.data());
    if (!IsStableFilter(coefficients.data(), n) || !CoefficientsToLineSpectralCodes(coefficients.data(), n, codes.data())) {
      Error = "frame " + std::to_string(i) + " has an unstable filter";
      return false;
    }
    // The level is measured through the filter the synthesizer will use.
    std::copy(codes.begin(), codes.end(), wideCodes.begin());
    // Rebuilt from the rounded codes, so the level and the worst response difference both include
    // the rounding error.
    LineSpectralToCoefficients(wideCodes.data(), n, rebuilt.data());
    Statistics.worstResponseDb = std::max(
        Statistics.worstResponseDb, ResponseDifferenceDb(coefficients.data(), rebuilt.data(), n, responsePoints));
    const uint32_t leadIn = i > 0 ? marks[i - 1] : 0;
    const uint32_t mainEnd = i + 1 < frames ? marks[i + 1] : uint32_t(r);
    const double level = MeasureFrameLevel(Diphone.residual.data(), leadIn, marks[i], mainEnd, marks[i] - leadIn,
                                           rebuilt.data(), n);
    // The frame at the middle mark itself already counts as the right phone.
    Words.push_back(marks[i] < middle ? Plan.leftUnvoiced : Plan.rightUnvoiced);
    Words.insert(Words.end(), codes.begin(), codes.end());
    Words.push_back(GainCode(level, Plan.levelFactor));
  }
  return true;
}
