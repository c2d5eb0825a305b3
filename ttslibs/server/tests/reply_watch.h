#pragma once
// Reads an engine's replies as they come until one passes a test, failing
// once the time is up or, when a bound is given, once the engine holds more
// memory than it (looked at every tenth of a second where the build can
// measure it).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "tts_test_client.h"

class aReplyWatch {
public:
  explicit aReplyWatch(aTTSProcess &engine, long memoryBoundKilobytes = 0)
      : engineField(engine), boundField(memoryBoundKilobytes) {}

  ::testing::AssertionResult waitFor(const std::function<bool(const aDecodedPackage &)> &test,
                                     std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const std::vector<uint8_t> &bytes = engineField.soFar().output;
      for (; decodedField < WholePackageCount(bytes); ++decodedField)
        if (test(DecodePackageAt(bytes, usedField))) {
          ++decodedField;
          return ::testing::AssertionSuccess();
        }
      if (boundField != 0 && engineMemoryIsMeasurable) {
        const long held = engineField.statusKilobytes("VmRSS");
        if (held > boundField)
          return ::testing::AssertionFailure() << "the engine holds " << held << " kB";
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return ::testing::AssertionFailure() << "no such reply within " << limit.count() << " ms";
      engineField.waitForPackages(decodedField + 1, std::min(left, std::chrono::milliseconds(100)));
    }
  }

private:
  aTTSProcess &engineField;
  long boundField;
  size_t decodedField = 0, usedField = 0;
};
