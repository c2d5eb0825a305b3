/*
 * Turns a text into a hash of up to 28 bits. Characters become 6-bit codes, two codes make a digit
 * of base 4096, first pair lowest, and the digits are summed under two prime moduli. At most 64
 * characters are read; one of them without a code gives invalidHashCode.
 */
#include "engfe/tagging/string_hash_table.h"

#include <array>
#include <cstddef>

namespace {

constexpr const char CodedCharacters[] = "&f0ZoDKdcnehQLylEvGp2Tats1uxgbC'U9W3Ijq76H8BwrSFkPmJYz4NMXORA5iV";

constexpr std::array<int8_t, 256> MakeCodes() {
  std::array<int8_t, 256> codes{};
  for (int c = 0; c < 256; ++c) codes[static_cast<size_t>(c)] = -1;
  for (int code = 0; code < 64; ++code) codes[static_cast<unsigned char>(CodedCharacters[code])] = static_cast<int8_t>(code);
  return codes;
}

constexpr std::array<int8_t, 256> Codes = MakeCodes();
constexpr uint32_t PrimeA = 16369;
constexpr uint32_t PrimeB = 16381;
constexpr int MaximumPairs = 32;

} // namespace

int32_t hash_code(const char *Text) {
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t powerA = 1;  // 4096 to the power i, reduced
  uint32_t powerB = 1;
  const unsigned char *c = reinterpret_cast<const unsigned char *>(Text);
  for (int pair = 0; pair < MaximumPairs && c[0] != 0; ++pair, c += 2) {
    const int first = Codes[c[0]];
    const int second = c[1] == 0 ? 0 : Codes[c[1]];
    if (first < 0 || second < 0) return invalidHashCode;
    const uint32_t v = static_cast<uint32_t>(first + 64 * second);
    a = (a + v * powerA) % PrimeA;
    b = (b + v * powerB) % PrimeB;
    powerA = powerA * 4096 % PrimeA;
    powerB = powerB * 4096 % PrimeB;
    // An odd last character ends the loop here; stepping on by two would pass the terminator.
    if (c[1] == 0) break;
  }
  // Both remainders are below 16384, so a fills the low 14 bits and b those above: "a" has code 22
  // and gives 22 * 16384 + 22 = 360470.
  return static_cast<int32_t>(((b % PrimeB) << 14) ^ (a % PrimeA));
}
