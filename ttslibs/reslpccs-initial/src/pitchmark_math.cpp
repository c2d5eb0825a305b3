#include "reslpccs/pitchmark_math.h"

#include <cmath>

namespace {
constexpr unsigned mostCoefficients = 64;

// Poly (degree 2 Count, leading 1) from the Count quadratics of Codes.
void MultiplyQuadratics(const int32_t* Codes, unsigned Count, double* Poly) {
  Poly[0] = 1.0;
  unsigned degree = 0;
  for (unsigned q = 0; q < Count; ++q) {
    const double c = -2.0 * std::cos(double(float(Codes[q]) * lineSpectralAngleFactor));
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
