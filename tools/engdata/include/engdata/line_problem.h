// A source line a converter could not read: where it was and why. The
// converters leave such lines out and go on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct aLineProblem {
  std::string file;
  uint32_t line = 0;
  std::string reason;
};

using aLineProblems = std::vector<aLineProblem>;

// "file:line: reason"
std::string LineProblemImage(const aLineProblem &Problem);
