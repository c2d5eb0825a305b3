// Fuzz target: any bytes as a phoneme definition file. The reader must
// either fill a consistent result or throw its numbered exception; every
// message it issued must format.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

#include "common/phonemes/phoneme_definition_file.h"
#include "../fuzz_input_file.h"
#include "cppbase/message_list.h"

namespace {

// Swallows the scanner's echo of characters no rule wants.
class aNullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteInput("phondef-fuzz-", data, size);
  static aNullBuffer null;
  std::streambuf* const saved = std::cerr.rdbuf(&null);
  aMessageList messages(true);
  aPhonemeDefinitionFileResult result;
  bool read = true;
  try {
    PDFLexer(aString(path), false, false, result, messages);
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
