// Random texts through the number parsers, the escaping images and the
// token functions: every bad text must end in a numbered exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

namespace {

// Passes when parse returns or throws anException with a fatal message numbered 16101 to 16123. An
// exception of another type is not caught here and ends the run as well.
template <typename F>
void ExpectValueOrNumberedFailure(F parse) {
  try {
    parse();
  } catch (const anException& e) {
    const unsigned n = e.message().messageNumber();
    if (n < 16101 || n > 16123 || e.message().severity() != fatalErrorSeverity) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* c = text.c_str();  // parsers read up to the first NUL
  ExpectValueOrNumberedFailure([&] { RealValue(c); });
  ExpectValueOrNumberedFailure([&] { UnsignedValue(c); });
  ExpectValueOrNumberedFailure([&] { UnsignedNumberValue(c); });
  ExpectValueOrNumberedFailure([&] { HexadecimalValue(c); });
  if (size >= 5) {
    uint32_t value = 0;
    // The first byte is the most significant: 01 02 03 04 gives 0x01020304.
    for (int i = 0; i < 4; ++i) value = (value << 8) | data[i];
    // One byte drives both arguments: 0x83 is 131, giving 1 and true.
    ExpectValueOrNumberedFailure([&] { HexadecimalImage(value, data[4] % 10, data[4] & 0x80); });
    double real = 0;
    if (size >= 13) {
      // The eight bytes may form any double, NaN and infinities included; copying them avoids a
      // misaligned read.
      __builtin_memcpy(&real, data + 5, sizeof real);
      ExpectValueOrNumberedFailure([&] { RealImage(real, data[4] % 48, data[4] & 1); });
    }
  }
  const std::string image = StringImage(c, size % 2 == 0);
  // Without the cast, bytes from 0x80 up would be negative where char is signed and fail this
  // test.
  for (char ch : image)
    if (static_cast<unsigned char>(ch) < 0x20) std::abort();
  std::string line = text;
  while (!line.empty()) {
    const size_t before = line.size();
    NextQuotedToken(line);
    // Each call must shorten the line, otherwise this loop would never end.
    if (line.size() >= before && !line.empty()) std::abort();
  }
  return 0;
}
