/*
 * Checks that interpolation follows the line through two points, beyond them as well as between
 * them, and raises a fatal message when both abscissas are equal.
 */
#include "cppbase/linear_interpolation.h"

#include <gtest/gtest.h>

#include "cppbase/exception.h"

TEST(LinearInterpolationTest, PointsOnTheLineInsideAndOutside) {
  struct Case { double x, x1, x2, y1, y2, want; };
  const Case cases[] = {
      {50, 0, 100, 10, 20, 15},   {0, 0, 100, 10, 20, 10},  {100, 0, 100, 10, 20, 20},
      {-5, 0, 100, 10, 20, 9.5},  {150, 0, 100, 10, 20, 25}, {3, 4, 2, 1, 5, 3},
  };
  // For x = -5 the result is 10 - 5 * 10 / 100 = 9.5. The last case has x1 above x2: 3 is halfway
  // from 4 to 2, so y is halfway from 1 to 5.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LinearInterpolation(c.x, c.x1, c.x2, c.y1, c.y2), c.want) << c.x;
}

TEST(LinearInterpolationTest, EqualAbscissasRaise27801) {
  try {
    LinearInterpolation(1, 2, 2, 0, 1);
    FAIL() << "no exception";
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 27801);
    EXPECT_EQ(e.message().severity(), fatalErrorSeverity);
    EXPECT_EQ(e.message().messageText(), "X1 == X2 in LinearInterpolation.");
  }
}
