#pragma once
// Line spectral frequency codes of an all-pole filter, in the order and
// scaling the residual-LPC synthesizer turns back into coefficients: the
// first N / 2 codes are the angles of the difference polynomial (the one
// with the factor 1 - z^-1), the last N / 2 those of the sum polynomial,
// each ascending, code = angle * 65535 / pi.

#include <cstdint>

// Predictor coefficients p1 .. pN (A(z) = 1 - sum p_k z^-k) to the
// synthesizer's a1 .. aN (A(z) = 1 + sum a_k z^-k).
void PredictorsToCoefficients(const float* Predictors, unsigned N, double* Coefficients);

// True when 1 / A(z) is stable (every reflection coefficient inside the
// unit circle).
bool IsStableFilter(const double* Coefficients, unsigned N);

// The N codes of a1 .. aN; false when the polynomials do not have N / 2
// distinct angles each (an unstable or degenerate filter). N is even, 2 to 64.
bool CoefficientsToLineSpectralCodes(const double* Coefficients, unsigned N, uint16_t* Codes);

// The largest difference in dB between the magnitude responses of
// 1 / (1 + sum a_k z^-k) and 1 / (1 + sum b_k z^-k) over Points frequencies
// from 0 to pi.
double ResponseDifferenceDb(const double* A, const float* B, unsigned N, unsigned Points);
