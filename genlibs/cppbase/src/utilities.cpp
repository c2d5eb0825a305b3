/*
 * Rounds up to a multiple, raising on a zero divisor or a 32-bit overflow, and names an insertion
 * position.
 */
#include "cppbase/utilities.h"

#include "cppbase/exception.h"
#include "cppbase/images.h"

static const char sourceFile[] = "utility";

std::uint32_t RoundUpToMultiple(std::uint32_t value, std::uint32_t to) {
  if (to == 0)
    anException(zeroDivideError, aMessage(18201, fatalErrorSeverity, "\"To\" is zero.", sourceFile, __LINE__)).raise();
  std::uint32_t remainder = value % to;
  if (remainder == 0) return value;
  // Summed in 64 bits so that an overflow shows: 4294967295 to a multiple of 10 has remainder 5
  // and gives 4294967300, which is above the limit and raises.
  std::uint64_t result = std::uint64_t(value) - remainder + to;
  if (result > 0xFFFFFFFFu)
    anException(overflowError,
                aMessage(18202, fatalErrorSeverity,
                         "An overflow occurred while rounding %(1) to the next multiple of %(2).", sourceFile,
                         __LINE__, UnsignedImage(value), UnsignedImage(to)))
        .raise();
  return static_cast<std::uint32_t>(result);
}

std::string InsertionPositionImage(anInsertionPosition position) {
  static const char *const names[] = {nullptr, "before", "after"};
  return EnumerationImage("anInsertionPosition", names, 3, position);
}
