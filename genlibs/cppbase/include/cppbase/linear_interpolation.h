#pragma once
// The straight line through (X1, Y1) and (X2, Y2), taken at X.

// Y1 + (Y2 - Y1) * (X - X1) / (X2 - X1). Equal abscissas raise 27801
// (Fatal Error) as an exception.
double LinearInterpolation(double X, double X1, double X2, double Y1, double Y2);
