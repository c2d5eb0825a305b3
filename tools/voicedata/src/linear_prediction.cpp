#include "voicedata/linear_prediction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// -40 dB of white noise keeps the normal equations well conditioned.
constexpr double whiteNoise = 1.0001;

// Out[n] = In[n] + sum p_k Out[n - k] (the all-pole filter), or with
// Inverse Out[n] = In[n] - sum p_k In[n - k] (its inverse), each frame's
// predictors on its own samples.
template <bool Inverse, class aSample>
void FilterFrames(const aSample* In, size_t Count, const aFrameSpans& Spans, const float* Predictors, uint16_t N,
                  std::vector<float>& Out) {
  Out.assign(Count, 0.0f);
  Spans.forEach(Count, [&](size_t Frame, size_t From, size_t To) {
    const float* p = Predictors + Frame * N;
    for (size_t n = From; n < To; ++n) {
      double sum = 0.0;
      const size_t reach = std::min<size_t>(N, n);
      for (size_t k = 1; k <= reach; ++k) sum += double(p[k - 1]) * (Inverse ? double(In[n - k]) : double(Out[n - k]));
      Out[n] = static_cast<float>(Inverse ? double(In[n]) - sum : double(In[n]) + sum);
    }
  });
}

}  // namespace

void SynthesizeSpeech(const int16_t* Residual, size_t Count, const aFrameSpans& Spans, const float* Predictors,
                      uint16_t N, std::vector<float>& Speech) {
  FilterFrames<false>(Residual, Count, Spans, Predictors, N, Speech);
}

void AnalyseFrame(const float* Speech, size_t From, size_t To, uint16_t N, double LagWindowHertz, double Rate,
                  std::vector<double>& Work, float* Predictors) {
  // Work: the windowed frame, then r[0..N], a[0..N] and the previous a.
  const size_t length = To - From;
  Work.resize(length + 3 * (size_t(N) + 1));
  double* x = Work.data();
  double* r = x + length;
  double* a = r + N + 1;
  double* previous = a + N + 1;
  for (size_t n = 0; n < length; ++n)
    x[n] = Speech[From + n] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (double(n) + 0.5) / double(length)));
  for (size_t k = 0; k <= N; ++k) {
    double sum = 0.0;
    for (size_t n = k; n < length; ++n) sum += x[n] * x[n - k];
    // A Gaussian lag window widens sharp resonances a little.
    const double lag = 2.0 * std::numbers::pi * LagWindowHertz * double(k) / Rate;
    r[k] = sum * std::exp(-0.5 * lag * lag);
  }
  std::fill(Predictors, Predictors + N, 0.0f);
  if (!(r[0] > 0.0)) return;  // silence: a flat filter
  r[0] *= whiteNoise;
  // Levinson-Durbin for A(z) = 1 + sum a_k z^-k.
  std::fill(a, a + N + 1, 0.0);
  a[0] = 1.0;
  double error = r[0];
  for (size_t i = 1; i <= N; ++i) {
    double acc = r[i];
    for (size_t j = 1; j < i; ++j) acc += a[j] * r[i - j];
    const double k = -acc / error;
    std::copy(a, a + i, previous);
    for (size_t j = 1; j < i; ++j) a[j] = previous[j] + k * previous[i - j];
    a[i] = k;
    error *= 1.0 - k * k;
  }
  for (size_t k = 1; k <= N; ++k) Predictors[k - 1] = static_cast<float>(-a[k]);
}

void InverseFilter(const float* Speech, size_t Count, const aFrameSpans& Spans, const float* Predictors, uint16_t N,
                   std::vector<float>& Residual) {
  FilterFrames<true>(Speech, Count, Spans, Predictors, N, Residual);
}
