/*
 * Raises the errors for values that do not fit a flag set, and writes a set out as text. The three
 * raising functions serve sets of different widths, each with its own message number, and do no
 * checking themselves: the caller has already found the value too large.
 */
#include "cppbase/flag_set.h"

#include "cppbase/exception.h"
#include "cppbase/images.h"

// Shared by the plain and byte flag sets, whose messages differ in number and source name.
static const char setText[] =
    "The set value %(1) cannot be imported into a flag set whose largest member is %(2).";

void RaiseFlagSetImportError(std::uint32_t Value, std::uint32_t LargestMember) {
  anException(setError, aMessage(16401, fatalErrorSeverity, setText, "flagset", __LINE__,
                                 HexadecimalImage(Value, 8, true), UnsignedImage(LargestMember)))
      .raise();
}

void RaiseWideFlagSetImportError(std::uint32_t High, std::uint32_t Low, std::uint32_t LargestMember) {
  anException(setError,
              aMessage(18301, fatalErrorSeverity,
                       "The wide flag set value {%(1), %(2)} cannot be imported into a wide flag set whose largest "
                       "member is %(3).",
                       "wflagset", __LINE__, HexadecimalImage(High, 8, true), HexadecimalImage(Low, 8, true),
                       UnsignedImage(LargestMember)))
      .raise();
}

void RaiseByteFlagSetImportError(std::uint32_t Value, std::uint32_t LargestMember) {
  anException(setError, aMessage(16301, fatalErrorSeverity, setText, "bflagset", __LINE__,
                                 HexadecimalImage(Value, 8, true), UnsignedImage(LargestMember)))
      .raise();
}

// Lists the members in rising order, Low holding 0 to 31 and High 32 to 63. High 1 and Low 5 give
// "{ 0 2 32 }"; an empty set gives "{ }".
std::string FlagSetImage(std::uint32_t High, std::uint32_t Low) {
  std::string text = "{ ";
  for (std::uint32_t m = 0; m < 64; ++m) {
    std::uint32_t word = m < 32 ? Low : High;
    if ((word >> (m % 32)) & 1u) text += UnsignedImage(m) + " ";
  }
  return text + "}";
}
