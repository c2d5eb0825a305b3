// Any bytes as a machine file: FSMLoad throws or hands out a machine that
// verification accepted, which the algorithms then walk safely.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cppbase/exception.h"
#include "fuzz_file.h"
#include "fsm/fsmload.h"
#include "fsm/fsmprops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("fsm_load_fuzz", data, size);
  if (path.empty()) return 0;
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
