#pragma once
// The data a build makes from installed packages (voices, data kits), as a
// test looks for it. A build without those packages has none, and its
// tests of that data skip. The test script sets TTS_REQUIRE_TEST_DATA=1:
// there the data must be there, and a missing file is a failure naming it,
// never a skip, which would let the test pass everywhere unchecked.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

inline bool TestDataRequired() {
  const char *required = std::getenv("TTS_REQUIRE_TEST_DATA");
  return required != nullptr && std::strcmp(required, "1") == 0;
}

// Whether path exists. Where the data is required a missing path throws:
// GoogleTest reports the exception, and so the file, as the test's failure.
inline bool HasTestData(const std::filesystem::path &path) {
  if (std::filesystem::exists(path))
    return true;
  if (TestDataRequired())
    throw std::runtime_error("missing test data: " + path.string());
  return false;
}
