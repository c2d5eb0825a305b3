// Any bytes as a duration information file: it loads or fails with its message.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>

#include "cppbase/exception.h"
#include "mldur/duration_information.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::ostringstream quiet;
  std::streambuf *saved = std::cerr.rdbuf(quiet.rdbuf());
  try {
    anMLDurationInformation information;
    information.loadBytes(data, size);
  } catch (const anException &) {
  }
  std::cerr.rdbuf(saved);
  return 0;
}
