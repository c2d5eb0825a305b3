#pragma once
// What a listener hears of the engine's audio, measured for the voice
// tests: the loudness of a stretch of samples and an F0 track by normalised
// autocorrelation, frame by frame.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Root mean square of the samples [From, To), 0 for an empty stretch.
inline double SampleRms(const std::vector<int16_t> &Samples, size_t From, size_t To) {
  To = std::min(To, Samples.size());
  if (From >= To)
    return 0.0;
  double sum = 0.0;
  for (size_t i = From; i < To; ++i)
    sum += double(Samples[i]) * Samples[i];
  return std::sqrt(sum / double(To - From));
}

// The loudest 20 ms window of [From, To), hop 5 ms: a word with speech in
// it has at least one loud window, however short its vowel.
inline double PeakWindowRms(const std::vector<int16_t> &Samples, size_t From, size_t To, unsigned Rate) {
  const size_t window = Rate / 50, hop = Rate / 200;
  double peak = SampleRms(Samples, From, To);
  for (size_t at = From; at + window <= std::min(To, Samples.size()); at += hop)
    peak = std::max(peak, SampleRms(Samples, at, at + window));
  return peak;
}

// The quietest 20 ms window of [From, To), hop 5 ms: a stretch of voiced
// sounds without a stop in it has no near-silent window.
inline double QuietestWindowRms(const std::vector<int16_t> &Samples, size_t From, size_t To, unsigned Rate) {
  const size_t window = Rate / 50, hop = Rate / 200;
  double quietest = SampleRms(Samples, From, To);
  for (size_t at = From; at + window <= std::min(To, Samples.size()); at += hop)
    quietest = std::min(quietest, SampleRms(Samples, at, at + window));
  return quietest;
}

struct aPitchFrame {
  size_t centre = 0; // sample at the middle of the frame
  double f0 = 0.0;   // hertz; 0 where the frame is unvoiced
  double rms = 0.0;
};

struct aPitchTrackSettings {
  double lowest = 60.0;   // hertz
  double highest = 400.0; // hertz
  // Seconds correlated per lag: short, so a question's fast rise on one
  // vowel still correlates well.
  double window = 0.015;
  double hop = 0.005;   // seconds between frames
  double voicing = 0.6; // least normalised correlation of a voiced frame
  // Frames quieter than this part of the loudest frame's RMS are unvoiced:
  // the breath and clicks in pauses correlate too.
  double quiet = 0.1;
};

// The F0 of every frame: the shortest lag whose normalised correlation is
// within 10% of the frame's best, so a period's multiples (whose
// correlations are near the period's own) do not halve the F0; refined by a
// parabola through the lag's neighbours; then a median of 5 frames removes
// single-frame octave slips.
inline std::vector<aPitchFrame> TrackPitch(const std::vector<int16_t> &Samples, unsigned Rate,
                                           const aPitchTrackSettings &Settings = {}) {
  const size_t minLag = size_t(Rate / Settings.highest);
  const size_t maxLag = size_t(Rate / Settings.lowest) + 1;
  const size_t window = size_t(Rate * Settings.window);
  const size_t hop = std::max<size_t>(1, size_t(Rate * Settings.hop));
  std::vector<aPitchFrame> frames;
  std::vector<double> x(Samples.begin(), Samples.end());
  std::vector<double> correlation(maxLag + 2);
  for (size_t start = 0; start + window + maxLag + 1 <= x.size(); start += hop) {
    aPitchFrame frame;
    frame.centre = start + window / 2;
    double energy0 = 0.0;
    for (size_t n = start; n < start + window; ++n)
      energy0 += x[n] * x[n];
    // Energy of the lagged window, slid one sample per lag.
    double energyLag = 0.0;
    for (size_t n = start + minLag - 1; n < start + minLag - 1 + window; ++n)
      energyLag += x[n] * x[n];
    double best = 0.0;
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
      if (lag > minLag - 1) {
        const double out = x[start + lag - 1], in = x[start + lag - 1 + window];
        energyLag += in * in - out * out;
      }
      double product = 0.0;
      for (size_t n = start; n < start + window; ++n)
        product += x[n] * x[n + lag];
      const double norm = std::sqrt(energy0 * std::max(energyLag, 0.0));
      correlation[lag] = norm > 0.0 ? product / norm : 0.0;
      if (lag >= minLag && lag <= maxLag)
        best = std::max(best, correlation[lag]);
    }
    frame.rms = std::sqrt(energy0 / double(window));
    if (best >= Settings.voicing) {
      for (size_t lag = minLag; lag <= maxLag; ++lag) {
        const double here = correlation[lag];
        if (here < 0.9 * best || here < correlation[lag - 1] || here < correlation[lag + 1])
          continue;
        const double left = correlation[lag - 1], right = correlation[lag + 1];
        const double curvature = left - 2.0 * here + right;
        const double shift = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
        frame.f0 = Rate / (double(lag) + shift);
        break;
      }
    }
    frames.push_back(frame);
  }
  double loudest = 0.0;
  for (const aPitchFrame &frame : frames)
    loudest = std::max(loudest, frame.rms);
  for (aPitchFrame &frame : frames)
    if (frame.rms < Settings.quiet * loudest)
      frame.f0 = 0.0;
  // Median of 5 over the voiced frames of each voiced stretch.
  std::vector<aPitchFrame> smoothed = frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].f0 == 0.0)
      continue;
    double near[5];
    size_t count = 0;
    for (size_t j = i >= 2 ? i - 2 : 0; j <= std::min(frames.size() - 1, i + 2); ++j)
      if (frames[j].f0 > 0.0)
        near[count++] = frames[j].f0;
    std::nth_element(near, near + count / 2, near + count);
    smoothed[i].f0 = near[count / 2];
  }
  return smoothed;
}

// The median F0 of the voiced frames centred in [From, To); 0 when none is.
inline double MedianF0(const std::vector<aPitchFrame> &Track, size_t From, size_t To) {
  std::vector<double> voiced;
  for (const aPitchFrame &frame : Track)
    if (frame.centre >= From && frame.centre < To && frame.f0 > 0.0)
      voiced.push_back(frame.f0);
  if (voiced.empty())
    return 0.0;
  std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
  return voiced[voiced.size() / 2];
}

// The voiced frames centred in [From, To), in order.
inline std::vector<aPitchFrame> VoicedFrames(const std::vector<aPitchFrame> &Track, size_t From, size_t To) {
  std::vector<aPitchFrame> voiced;
  for (const aPitchFrame &frame : Track)
    if (frame.centre >= From && frame.centre < To && frame.f0 > 0.0)
      voiced.push_back(frame);
  return voiced;
}
