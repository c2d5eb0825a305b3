// Raising the machine interface's numbered failures.
#pragma once

#include <string>

#include "cppbase/exception.h"

// Builds an exception from a failure's number, unit, text and up to four inserts and raises it
// without returning, so callers can end a path with this call; an insert left out goes in as an
// empty string.
[[noreturn]] inline void RaiseFSMError(const char *Unit, anExceptionKind Kind, std::uint16_t Number,
                                       const std::string &Text, std::string Insert1 = std::string(),
                                       std::string Insert2 = std::string(), std::string Insert3 = std::string(),
                                       std::string Insert4 = std::string()) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, Unit, 0, std::move(Insert1), std::move(Insert2),
                             std::move(Insert3), std::move(Insert4)))
      .raise();
}

inline constexpr char fsmUnit[] = "fslfsm";
