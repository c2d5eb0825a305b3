#pragma once
// A pronouncer whose checks run with the trace on, the trace kept for the
// test to read, and a dictionary line of the test's own.

#include <gtest/gtest.h>

#include <string>

#include "morphology/pronouncer_fixture.h"

class aStemChecksFixture : public aPronouncerFixture {
 protected:
  // Runs a check with the trace on; the trace goes to `trace`.
  template <typename Check>
  bool traced(Check check) {
    debugFlags = 0x40000;
    ::testing::internal::CaptureStderr();
    const bool result = check();
    trace = ::testing::internal::GetCapturedStderr();
    debugFlags = 0;
    return result;
  }
  bool has(const std::string& text) const { return trace.find(text) != std::string::npos; }
  std::string text() const { return pronouncer.pronunciationPointer->text; }

  std::string lineText;
  std::string trace;
};
