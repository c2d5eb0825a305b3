// How aString's sources raise their failures. Private to them.
#pragma once

#include <cstdint>
#include <string>

#include "cppbase/exception.h"

// Builds the Fatal Error message issued by the unit "strings" and raises it.
[[noreturn]] void StringFailure(anExceptionKind Kind, uint16_t Number, uint32_t Line, const std::string& Text,
                                std::string Insert1 = std::string(), std::string Insert2 = std::string(),
                                std::string Insert3 = std::string(), std::string Insert4 = std::string(),
                                std::string Insert5 = std::string());

// Length itself when it is at most aString::maximumLength, else 16005.
uint32_t CheckedStringLength(uint64_t Length);
