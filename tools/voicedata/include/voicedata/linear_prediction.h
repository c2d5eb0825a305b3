#pragma once
// Pitch-synchronous linear prediction over a diphone's pitchmarks: frame i
// governs the samples from its pitchmark to the next (frame 0 also those
// before it), as the residual-LPC synthesizer lays its frames.

#include <cstddef>
#include <cstdint>
#include <vector>

// The frame that governs each sample: Marks ascending, each at most Count.
class aFrameSpans {
 public:
  aFrameSpans(const uint32_t* Marks, size_t Frames) : marksField(Marks), framesField(Frames) {}
  // Calls Each(frame, from, to) for every frame's samples in [0, Count).
  template <class aVisitor>
  void forEach(size_t Count, aVisitor&& Each) const {
    for (size_t i = 0; i < framesField; ++i) {
      const size_t from = i == 0 ? 0 : marksField[i];
      const size_t to = i + 1 < framesField ? marksField[i + 1] : Count;
      if (from < to) Each(i, from, to);
    }
  }

 private:
  const uint32_t* marksField;
  size_t framesField;
};

// The speech a residual and its frames' predictors stand for: the residual
// through each frame's all-pole filter 1 / (1 - sum p_k z^-k), the state
// carried across frames. Predictors holds N per frame.
void SynthesizeSpeech(const int16_t* Residual, size_t Count, const aFrameSpans& Spans, const float* Predictors,
                      uint16_t N, std::vector<float>& Speech);

// Predictors p1 .. pN of the Hann-windowed Speech [From, To) by the
// autocorrelation method with a little white noise and a lag window, so the
// filter is always stable. Work is scratch space kept between calls.
void AnalyseFrame(const float* Speech, size_t From, size_t To, uint16_t N, double LagWindowHertz, double Rate,
                  std::vector<double>& Work, float* Predictors);

// The residual of Speech through each frame's inverse filter
// 1 - sum p_k z^-k, the speech before a frame's first sample taken as it is.
void InverseFilter(const float* Speech, size_t Count, const aFrameSpans& Spans, const float* Predictors, uint16_t N,
                   std::vector<float>& Residual);
