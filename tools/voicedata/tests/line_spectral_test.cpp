/*
 * Checks the conversion between filter coefficients and line spectral codes in both directions.
 * Resonance frequencies and a pole radius become predictors, then coefficients, then 16-bit codes,
 * and the rebuilt filter's response is compared with the original's. The second test feeds the
 * stability check and the encoder filters they must refuse, plus the flat filter they must accept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "group_fixture.h"
#include "reslpccs/pitchmark_math.h"
#include "voicedata/line_spectral.h"

namespace {

struct aFilterCase {
  const char* what;
  std::vector<double> hertz;
  double radius;
};

// Each frequency adds two to the order, so eight frequencies make an order 16 filter. The nearer
// the radius is to 1, the sharper the resonance.
const aFilterCase stableFilters[] = {
    {"order 4, broad", {700, 2200}, 0.8},
    {"order 10, vowel-like", {300, 900, 2400, 3300, 4500}, 0.95},
    {"order 16, sharp resonances", {250, 800, 1500, 2500, 3500, 4500, 5500, 7000}, 0.985},
    {"order 16, close first formants", {300, 550, 2300, 3300, 4200, 5000, 6000, 7000}, 0.97},
};

// The synthesizer's reconstruction from the codes gives back 1/A(z).
TEST(LineSpectralTest, TheSynthesizersReconstructionGivesBackTheFilter) {
  for (const aFilterCase& c : stableFilters) {
    const std::vector<float> p = ResonancePredictors(c.hertz, c.radius);
    const unsigned n = unsigned(p.size());
    std::vector<double> a(n);
    PredictorsToCoefficients(p.data(), n, a.data());
    ASSERT_TRUE(IsStableFilter(a.data(), n)) << c.what;
    std::vector<uint16_t> codes(n);
    ASSERT_TRUE(CoefficientsToLineSpectralCodes(a.data(), n, codes.data())) << c.what;
    // Each half ascends; the halves interlace as the roots of a stable filter do.
    for (unsigned k = 1; k < n / 2; ++k) {
      EXPECT_LT(codes[k - 1], codes[k]) << c.what;
      EXPECT_LT(codes[n / 2 + k - 1], codes[n / 2 + k]) << c.what;
    }
    // The reconstruction takes 32-bit codes, so the 16-bit ones are widened first.
    std::vector<int32_t> wide(codes.begin(), codes.end());
    std::vector<float> rebuilt(n);
    LineSpectralToCoefficients(wide.data(), n, rebuilt.data());
    EXPECT_LT(ResponseDifferenceDb(a.data(), rebuilt.data(), n, 512), 0.1) << c.what;
  }
}

TEST(LineSpectralTest, UnstableAndMalformedFiltersAreRefused) {
  // A pole outside the unit circle.
  const std::vector<float> outside = ResonancePredictors({500, 1500, 2500, 3500}, 1.02);
  std::vector<double> a(outside.size());
  PredictorsToCoefficients(outside.data(), unsigned(a.size()), a.data());
  EXPECT_FALSE(IsStableFilter(a.data(), unsigned(a.size())));
  std::vector<uint16_t> codes(a.size());
  EXPECT_FALSE(CoefficientsToLineSpectralCodes(a.data(), unsigned(a.size()), codes.data()));

  // A last coefficient of magnitude 1 puts the roots on the unit circle itself, which already
  // counts as unstable.
  const double reflectionOne[] = {0.0, 0.0, 0.0, 1.0};
  EXPECT_FALSE(IsStableFilter(reflectionOne, 4));
  // The codes form two halves of n / 2 each, so an odd order cannot be encoded.
  const double odd[] = {0.1, 0.1, 0.1};
  EXPECT_FALSE(CoefficientsToLineSpectralCodes(odd, 3, codes.data()));
  const double flat[] = {0.0, 0.0, 0.0, 0.0};
  EXPECT_TRUE(IsStableFilter(flat, 4));
  ASSERT_TRUE(CoefficientsToLineSpectralCodes(flat, 4, codes.data()));
  // A(z) = 1: the angles are evenly spread, pi k / 5 alternating.
  EXPECT_NEAR(codes[0], 65535.0 * 2 / 5, 1.0);
  EXPECT_NEAR(codes[2], 65535.0 * 1 / 5, 1.0);
}

}  // namespace
