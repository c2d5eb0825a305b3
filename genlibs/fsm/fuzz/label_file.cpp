// Any bytes as a label file: loaded with warnings or refused, never more.
#include <cstdlib>
#include <string>

#include "cppbase/exception.h"
#include "fsm/fsmlabels.h"
#include "fuzz_file.h"

// Writes the bytes to a file, loads it as a label set named "main" and builds an acceptor from
// that set; an anException from either step is swallowed, and the set and message are then
// released.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("label_file_fuzz", data, size);
  if (path.empty()) return 0;
  FSMStatus status{nullptr, 0, 0};
  aMessageList messages(true);
  FSMLabelSet* set = nullptr;
  uint32_t line = 0;
  try {
    LoadLabelFiles(aString(path.c_str()), &set, "main", &status, FSMLabelProgress | FSMLabelEach, &line, messages);
    LabelSetAcceptor(set, &status);
  } catch (const anException&) {
  }
  FreeLabelSet(&set, &status);
  std::free(status.message);
  return 0;
}
