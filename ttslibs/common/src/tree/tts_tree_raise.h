// Raising the tree's numbered failures: a Fatal Error message thrown inside
// an anException of the given kind.
#pragma once

#include <cstdint>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message.h"

// Builds a fatal message from the number, text, source position and up to five inserts, which fill
// %(1) to %(5), and throws it inside an anException of the given kind. Callers pass TTS_HERE for
// both file and line. Since it never returns, a check can end with this call and need no else
// branch.
[[noreturn]] inline void RaiseTreeFailure(uint16_t number, anExceptionKind kind, const char* text,
                                          const char* sourceFile, uint32_t sourceLine,
                                          std::string insert1 = std::string(),
                                          std::string insert2 = std::string(),
                                          std::string insert3 = std::string(),
                                          std::string insert4 = std::string(),
                                          std::string insert5 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, sourceFile, sourceLine,
                             std::move(insert1), std::move(insert2), std::move(insert3),
                             std::move(insert4), std::move(insert5)))
      .raise();
}
