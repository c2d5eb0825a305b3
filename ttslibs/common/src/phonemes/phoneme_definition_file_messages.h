#pragma once
// The numbered messages of the phoneme definition file reader (25301 to
// 25399): texts and severities in one table, built into messages here.

#include <cstdint>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message.h"

// The message `number` with its table text and severity, issued from the
// caller's source place.
aMessage PhonemeDefinitionMessage(uint16_t number, std::string insert1 = std::string(),
                                  std::string insert2 = std::string(),
                                  std::string insert3 = std::string(),
                                  std::string insert4 = std::string(),
                                  const char* sourceFile = __builtin_FILE(),
                                  uint32_t sourceLine = __builtin_LINE());

// Throws the message `number` (a Fatal Error of the table) as `kind`.
[[noreturn]] void RaisePhonemeDefinitionError(anExceptionKind kind, uint16_t number,
                                              std::string insert1 = std::string(),
                                              std::string insert2 = std::string(),
                                              const char* sourceFile = __builtin_FILE(),
                                              uint32_t sourceLine = __builtin_LINE());

// Message 25399: the generated scanner itself failed (input error, memory).
constexpr uint16_t scannerFailureMessage = 25399;
