#include "reslpccs/pitchmark_math.h"

#include <atomic>
#include <cmath>

namespace {
constexpr unsigned mostCoefficients = 64;
constexpr int32_t mostCode = 65535;

// -2 cos of each code's angle, filled as codes are met: the same double
// the cosine gives, without a cosine per code of every pitchmark. 0.0
// stands for a value not yet computed (a value of exactly 0.0 is simply
// computed each time); relaxed atomics let channels share the table.
std::atomic<double> cosineTable[mostCode + 1];

double MinusTwoCosine(int32_t Code) {
  if (Code < 0 || Code > mostCode) return -2.0 * std::cos(double(float(Code) * lineSpectralAngleFactor));
  std::atomic<double>& entry = cosineTable[Code];
  double value = entry.load(std::memory_order_relaxed);
  if (value == 0.0) {
    value = -2.0 * std::cos(double(float(Code) * lineSpectralAngleFactor));
    entry.store(value, std::memory_order_relaxed);
  }
  return value;
}

// Poly (degree 2 Count, leading 1) from the Count quadratics of Codes.
void MultiplyQuadratics(const int32_t* Codes, unsigned Count, double* Poly) {
  Poly[0] = 1.0;
  unsigned degree = 0;
  for (unsigned q = 0; q < Count; ++q) {
    const double c = MinusTwoCosine(Codes[q]);
    Poly[degree + 1] = 0.0;
    Poly[degree + 2] = 0.0;
    for (unsigned k = degree + 2; k >= 2; --k) Poly[k] += c * Poly[k - 1] + Poly[k - 2];
    Poly[1] += c * Poly[0];
    degree += 2;
  }
}
}  // namespace

void LineSpectralToCoefficients(const int32_t* Codes, unsigned N, float* Coefficients) {
  if (N > mostCoefficients) N = mostCoefficients;
  double q[mostCoefficients + 2], p[mostCoefficients + 2];
  const unsigned half = N / 2;
  MultiplyQuadratics(Codes, half, q);
  MultiplyQuadratics(Codes + half, half, p);
  // Times (1 - z^-1) and (1 + z^-1): only terms 1 .. N are needed.
  for (unsigned k = 1; k <= N; ++k) {
    const double qk = q[k] - q[k - 1];
    const double pk = p[k] + p[k - 1];
    Coefficients[k - 1] = static_cast<float>((qk + pk) / 2.0);
  }
}
