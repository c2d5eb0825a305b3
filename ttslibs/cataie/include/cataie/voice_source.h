#pragma once
// The voice-source state of synthesis frames and the LPC interpolator that
// interpolates a frame's coefficients and converts them into the synthesis
// filter's values, optionally warping the vocal tract.

#include <cstdint>
#include <vector>

#include "cataie/inventory_frame.h"
#include "common/tree/phrases.h"
#include "common/tree/tree_node.h"
#include "wavesynt/voice_params.h"

// The three voice-source contours of a minor phrase share one point type.
using anOpenQuotientSourcePoint = aSourcePoint;
using anSpectralTiltSourcePoint = aSourcePoint;
using anAspirationSourcePoint = aSourcePoint;

// A contour of source points in increasing time, read at increasing times.
template <class Point>
class aSourcePointCursor {
 public:
  void bind(const std::vector<Point>* Points) {
    pointsField = Points;
    cacheField = 0;
  }
  // The contour's value at Time (milliseconds): the end points' values
  // outside it, linear between two points, 0 without points.
  float valueAt(int64_t Time);

 private:
  const std::vector<Point>* pointsField = nullptr;
  size_t cacheField = 0;
};

extern template class aSourcePointCursor<aSourcePoint>;

class aVoiceParametersController : public anIVoiceParams {
 public:
  float& openQuotient() override { return openQuotientField; }
  float& aspiration() override { return aspirationField; }
  float& spectralTilt() override { return spectralTiltField; }
  float& damping() override { return dampingField; }

  // Female 60/40/40/5, male 50/60/30/5 (open quotient, aspiration, tilt,
  // damping); any other gender changes nothing.
  void setGenderPresets(aVoiceGender Gender);
  // 14 coefficients and companion 60 from 9512.5 Hz on (above 8000); else
  // 12 and 80.
  void setSamplingRate(float Rate);
  uint16_t coefficientCount() const { return coefficientCountField; }
  uint16_t companionSetting() const { return companionField; }

  aSourcePointCursor<anOpenQuotientSourcePoint> openQuotientCursor;
  aSourcePointCursor<anSpectralTiltSourcePoint> spectralTiltCursor;
  aSourcePointCursor<anAspirationSourcePoint> aspirationCursor;

 private:
  float openQuotientField = 0.0f;
  float aspirationField = 0.0f;
  float spectralTiltField = 0.0f;
  float dampingField = 0.0f;
  uint16_t coefficientCountField = 14;
  uint16_t companionField = 60;
};

// 16384 * tanh(i / 512) for i in 0 .. 2047, in single precision.
const int16_t* LPCConversionTable();

class anLPCInterpolator {
 public:
  static constexpr unsigned coefficientCount = 16;
  static constexpr uint32_t unitWarp = 0x10000;

  // Interpolation from frame A's coefficients to B's over N samples.
  void setUp(const anIAIEFrame& A, const anIAIEFrame& B, uint32_t N);
  // The current coefficients: interpolated when F is flagged so, else F's.
  void interpolate(anIAIEFrame& F, uint16_t Position);
  // The 16 output values from the current coefficients.
  void convert();

  const int16_t* output() const { return outputField; }
  const int16_t* current() const { return currentField; }
  int32_t step(unsigned I) const { return stepField[I]; }
  void setWarping(uint32_t Lower, uint32_t Upper) {
    lowerWarpField = Lower;
    upperWarpField = Upper;
  }

 private:
  int16_t outputField[coefficientCount] = {};
  int16_t currentField[coefficientCount] = {};
  int32_t stepField[coefficientCount] = {};
  int16_t startField[coefficientCount] = {};
  uint16_t startPositionField = 0;
  uint32_t lowerWarpField = unitWarp;
  uint32_t upperWarpField = unitWarp;
};

inline int32_t clampToRange(int32_t Value, int32_t Low, int32_t High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

// 1000 / Value; 0 for 0.
inline float reciprocalPerMille(uint16_t Value) { return Value == 0 ? 0.0f : 1000.0f / Value; }
// The 16.16 warping factor of a per-mille tract scaling; 0 means 1.0.
inline uint32_t WarpingFactor(uint16_t PerMille) {
  return PerMille == 0 ? anLPCInterpolator::unitWarp : uint32_t(65536.0f / reciprocalPerMille(PerMille));
}
