// Fuzz target: any bytes as a symbol file. The reader either gives a frozen
// map that maps 0 and answers its own symbols, or throws a Fatal Error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_handler.h"
#include "ovfsl/symbol_map.h"

namespace {

class aCountingHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &message) override {
    if (message.severity() > highest) highest = message.severity();
  }
  aMessageSeverity highest = informationSeverity;
};

// Each input is written to a file of this process, in memory where possible.
struct anInputFile {
  anInputFile() {
    std::error_code error;
    std::filesystem::path folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path();
    path = (folder / ("symbol-file-fuzz-" + std::to_string(getpid()))).string();
  }
  ~anInputFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  std::string path;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const anInputFile input;
  {
    std::ofstream out(input.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  aCountingHandler handler;
  try {
    anFSMSymbolMap map(input.path.c_str(), handler);
    Check(map.isFrozen());
    Check(map.symbol(0) != nullptr);
    for (std::uint32_t v = 0; v <= map.largestSymbolValue() && v < 512; ++v) {
      const char *symbol = map.symbol(static_cast<std::uint16_t>(v));
      if (symbol != nullptr) Check(map.symbolValue(symbol) == v);
    }
  } catch (const anException &failure) {
    Check(failure.message().severity() == fatalErrorSeverity);
  }
  return 0;
}
