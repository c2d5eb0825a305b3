#pragma once
// The universal factor table of the multilingual duration model: 107 rows
// that a duration information file names by number, each with its value
// type and, for 84 of them, the function that extracts its values from a
// phone.

#include <cstdint>

#include "mldurcom/operand.h"
#include "mldurcom/phone_cursor.h"

// Writes the factor's values for the phone into Values (room for sixteen)
// and returns how many it wrote.
using aFactorAccessFunction = uint16_t (*)(aPhoneCursor Phone, anOperand *Values);

struct aUniversalFactor {
  const char *name;
  int32_t valueType;
  aFactorAccessFunction access; // null for the rows without one
  // Whether access is set, as a constant: g++ with -fsanitize=undefined
  // takes no comparison of a function's address with null as one.
  bool hasAccess;
};

// No range check: callers check the row against UniversalFactorCount.
const char *UniversalFactorName(uint32_t Row);
int32_t UniversalFactorValueType(uint32_t Row);
aFactorAccessFunction UniversalFactorAccessFunction(uint32_t Row);
uint32_t UniversalFactorCount();
