// Raising the symbol map's numbered failures, shared by the map and its
// symbol file reader.
#pragma once

#include <string>

#include "cppbase/exception.h"

// Builds a fatal message, numbered and tagged with the symbol map's unit name, and raises it as an
// exception of the given kind.
inline constexpr char symbolMapUnit[] = "fslsymap";

// The inserts belong to the marks %(1) to %(4) in Text. Callers rely on this not returning: they
// dereference a pointer right after its null check.
[[noreturn]] inline void RaiseSymbolMapError(anExceptionKind Kind, std::uint16_t Number, const char *Text,
                                             std::string Insert1 = std::string(),
                                             std::string Insert2 = std::string(),
                                             std::string Insert3 = std::string(),
                                             std::string Insert4 = std::string()) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, symbolMapUnit, 0, std::move(Insert1),
                             std::move(Insert2), std::move(Insert3), std::move(Insert4)))
      .raise();
}
