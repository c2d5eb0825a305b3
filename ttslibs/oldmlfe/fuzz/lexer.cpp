// The lexer over arbitrary bytes, in one- and two-byte mode: the first byte
// picks the switches, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mlfe_test_support.h"

namespace {

// One front end over the tests' small German data, kept for the whole run.
aMultiLingualFrontEnd* TheFrontEnd() {
  static aDataFolder folder("oldmlfe_fuzz_lexer");
  static aSetupRun run({"-german", "-dd", folder.path()});
  return run.frontEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  aMultiLingualFrontEnd* frontEnd = TheFrontEnd();
  if (frontEnd == nullptr) return 0;
  frontEnd->twoByteCharacters = (data[0] & 1) != 0;
  frontEnd->lineMode = (data[0] & 2) != 0;
  frontEnd->lexer.reset();
  frontEnd->lexer.clearPushBack();
  frontEnd->clearTextBuffer();
  frontEnd->takeText(0, reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
  // Each call reads at least one character or ends: bounded by twice the size.
  for (size_t calls = 0; calls < 4 * size + 8 && frontEnd->lexer.nextToken() != TEXT_EOF; ++calls) {
  }
  return 0;
}
