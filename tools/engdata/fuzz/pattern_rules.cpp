// Pattern-rule source of any bytes: compiled, or refused with a line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engdata/pattern_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  aLineProblem problem;
  CompilePatternRules(std::string(reinterpret_cast<const char *>(Data), Size), "fuzz", problem);
  return 0;
}
