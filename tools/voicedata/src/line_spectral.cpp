#include "voicedata/line_spectral.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr unsigned mostOrder = 64;
// Sign changes are looked for on this grid of angles, then refined by
// bisection in x = cos w.
constexpr unsigned gridPoints = 1024;
constexpr unsigned bisections = 40;

// e^{jMw} C(e^{jw}) of the palindromic C of degree 2M is a sum of Chebyshev
// polynomials in x = cos w: D[0] = C[M], D[m] = 2 C[M - m].
double ChebyshevValue(const double* D, unsigned M, double X) {
  double b1 = 0.0, b2 = 0.0;
  for (unsigned m = M; m >= 1; --m) {
    const double b = D[m] + 2.0 * X * b1 - b2;
    b2 = b1;
    b1 = b;
  }
  return D[0] + X * b1 - b2;
}

const double* GridCosines() {
  static const auto table = [] {
    std::array<double, gridPoints + 1> t{};
    for (unsigned g = 0; g <= gridPoints; ++g) t[g] = std::cos(std::numbers::pi * g / gridPoints);
    return t;
  }();
  return table.data();
}

// The angles in (0, pi) where the palindrome changes sign, ascending, up to
// M of them; the count found (more than M when there are more).
unsigned Angles(const double* C, unsigned M, double* Found) {
  double d[mostOrder / 2 + 1];
  d[0] = C[M];
  for (unsigned m = 1; m <= M; ++m) d[m] = 2.0 * C[M - m];
  const double* x = GridCosines();
  unsigned count = 0;
  double v0 = ChebyshevValue(d, M, x[0]);
  for (unsigned g = 1; g <= gridPoints && count <= M; ++g) {
    const double v1 = ChebyshevValue(d, M, x[g]);
    if (v1 == 0.0 && g < gridPoints) {
      if (count < M) Found[count] = std::acos(x[g]);
      ++count;
      // Step over the exact zero so that it is counted once.
      v0 = -v0;
      continue;
    }
    if (v0 != 0.0 && (v0 < 0.0) != (v1 < 0.0)) {
      double lo = x[g - 1], hi = x[g], vlo = v0;
      for (unsigned b = 0; b < bisections; ++b) {
        const double mid = 0.5 * (lo + hi), vm = ChebyshevValue(d, M, mid);
        if ((vm < 0.0) == (vlo < 0.0)) {
          lo = mid;
          vlo = vm;
        } else {
          hi = mid;
        }
      }
      if (count < M) Found[count] = std::acos(0.5 * (lo + hi));
      ++count;
    }
    v0 = v1;
  }
  return count;
}

uint16_t Code(double Angle) {
  const double code = std::round(Angle * 65535.0 / std::numbers::pi);
  return static_cast<uint16_t>(code < 0.0 ? 0.0 : code > 65535.0 ? 65535.0 : code);
}

}  // namespace

void PredictorsToCoefficients(const float* Predictors, unsigned N, double* Coefficients) {
  for (unsigned k = 0; k < N; ++k) Coefficients[k] = -double(Predictors[k]);
}

bool IsStableFilter(const double* Coefficients, unsigned N) {
  if (N > mostOrder) return false;
  double a[mostOrder + 1], b[mostOrder + 1];
  a[0] = 1.0;
  for (unsigned k = 1; k <= N; ++k) a[k] = Coefficients[k - 1];
  // Step-down recursion: the last coefficient of each order is its
  // reflection coefficient.
  for (unsigned m = N; m >= 1; --m) {
    const double k = a[m];
    if (!(std::fabs(k) < 1.0)) return false;
    const double scale = 1.0 - k * k;
    for (unsigned i = 1; i < m; ++i) b[i] = (a[i] - k * a[m - i]) / scale;
    for (unsigned i = 1; i < m; ++i) a[i] = b[i];
  }
  return true;
}

bool CoefficientsToLineSpectralCodes(const double* Coefficients, unsigned N, uint16_t* Codes) {
  if (N < 2 || N > mostOrder || N % 2 != 0) return false;
  const unsigned M = N / 2;
  double a[mostOrder + 2];
  a[0] = 1.0;
  for (unsigned k = 1; k <= N; ++k) a[k] = Coefficients[k - 1];
  a[N + 1] = 0.0;
  // Q(z) = A(z) - z^-(N+1) A(1/z) = (1 - z^-1) G(z);
  // P(z) = A(z) + z^-(N+1) A(1/z) = (1 + z^-1) H(z).
  double g[mostOrder + 1], h[mostOrder + 1];
  g[0] = h[0] = 1.0;
  for (unsigned k = 1; k <= N; ++k) {
    g[k] = (a[k] - a[N + 1 - k]) + g[k - 1];
    h[k] = (a[k] + a[N + 1 - k]) - h[k - 1];
  }
  double angles[mostOrder];
  if (Angles(g, M, angles) != M || Angles(h, M, angles + M) != M) return false;
  for (unsigned k = 0; k < N; ++k) Codes[k] = Code(angles[k]);
  return true;
}

double ResponseDifferenceDb(const double* A, const float* B, unsigned N, unsigned Points) {
  double worst = 0.0;
  for (unsigned p = 0; p < Points; ++p) {
    const double w = std::numbers::pi * (double(p) + 0.5) / Points;
    double ar = 1.0, ai = 0.0, br = 1.0, bi = 0.0;
    for (unsigned k = 1; k <= N; ++k) {
      const double c = std::cos(w * k), s = std::sin(w * k);
      ar += A[k - 1] * c;
      ai -= A[k - 1] * s;
      br += double(B[k - 1]) * c;
      bi -= double(B[k - 1]) * s;
    }
    // |1/A| over |1/B| in dB.
    const double db = 10.0 * std::log10((br * br + bi * bi) / (ar * ar + ai * ai));
    if (std::fabs(db) > worst || std::isnan(db)) worst = std::isnan(db) ? INFINITY : std::fabs(db);
  }
  return worst;
}
