// Fuzz target: any bytes as a phoneme definition file. The reader must
// either fill a consistent result or throw its numbered exception; every
// message it issued must format.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "common/phoneme_definition_file.h"
#include "cppbase/message_list.h"

namespace {

// Swallows the scanner's echo of characters no rule wants.
class aNullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// The reader takes a path: each input is written to a file of this process,
// in memory when the system has a memory file system.
// The file is removed when the process ends.
struct anInputFile {
  anInputFile() {
    std::error_code error;
    std::filesystem::path folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::temp_directory_path();
    path = (folder / ("phondef-fuzz-" + std::to_string(getpid()))).string();
  }
  ~anInputFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
  std::string path;
};

const std::string& InputPath() {
  static const anInputFile file;
  return file.path;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static aNullBuffer null;
  std::streambuf* const saved = std::cerr.rdbuf(&null);
  aMessageList messages(true);
  aPhonemeDefinitionFileResult result;
  bool read = true;
  try {
    PDFLexer(aString(InputPath()), false, false, result, messages);
  } catch (const anException& failure) {
    read = false;
    Check(failure.message().severity() == fatalErrorSeverity);
  }
  if (read) {
    unsigned defined = 0;
    for (const auto& slot : result.definitions) defined += slot ? 1 : 0;
    Check(defined == result.phonemeDefinitions);
    Check(result.definitions['#'] && result.definitions['#']->hasFeature(isBoundary));
    Check(result.definitions['*'] && result.definitions['*']->hasFeature(isSilence));
  }
  aMessageList formatted(true);
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    formatted.formatMessage(*m, true);
  std::cerr.rdbuf(saved);
  return 0;
}
