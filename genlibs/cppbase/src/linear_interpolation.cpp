/*
 * Evaluates the line through two points; X outside them extrapolates: (0, 0), (2, 10) at X = 3
 * gives 15.
 */
#include "cppbase/linear_interpolation.h"

#include "cppbase/exception.h"

double LinearInterpolation(double X, double X1, double X2, double Y1, double Y2) {
  if (X1 == X2)
    anException(zeroDivideError, aMessage(27801, fatalErrorSeverity, "X1 == X2 in LinearInterpolation.", TTS_HERE))
        .raise();
  return Y1 + (Y2 - Y1) * (X - X1) / (X2 - X1);
}
