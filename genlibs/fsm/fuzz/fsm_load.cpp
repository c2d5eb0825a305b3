// Any bytes as a machine file: FSMLoad throws or hands out a machine that
// verification accepted, which the algorithms then walk safely.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cppbase/exception.h"
#include "fsm/fsmload.h"
#include "fsm/fsmprops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fsm_load_fuzz_" + std::to_string(getpid()) + ".fsm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  FSMStatus status{nullptr, 0, 0};
  try {
    FSM* fsm = FSMLoad(aString(path.c_str()), &status);
    FSMTest(fsm, 0xFFFF, &status);
    FSM* trimmed = FSMConnect(fsm, 0, &status);
    FSMFree(trimmed, &status);
    FSMFree(fsm, &status);
  } catch (const anException&) {
  }
  std::free(status.message);
  return 0;
}
