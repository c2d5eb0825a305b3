// Any bytes as a machine file through FSMSuperLoad, row-indexed or
// text-headed: a refused file throws; an accepted one is walked state by
// state in both arc-list modes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cppbase/exception.h"
#include "fuzz_file.h"
#include "fsm/cfsmrind.h"
#include "oslayer/os_thread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("fsm_superload_fuzz", data, size);
  if (path.empty()) return 0;
  FSMStatus status{nullptr, 0, 0};
  for (unsigned char cache : {0, 1}) {
    FSM* fsm = nullptr;
    try {
      unsigned char isRi = 0;
      fsm = FSMSuperLoad(aString(path.c_str()), cache, 0, &isRi, &status);
      if (aPerThreadArcListArray* array = fsm != nullptr ? RiFSMPerThreadArcListArray(fsm) : nullptr)
        array->addThread(CurrentThreadId());
      const int32_t n = fsm != nullptr ? fsm->cls->numstates(fsm, &status) : 0;
      for (int32_t s = 0; s < n && s < 4096; ++s) {
        const FSMArc* arcs = nullptr;
        fsm->cls->arcs(fsm, s, &arcs, &status);
        fsm->cls->final(fsm, s, &status);
      }
    } catch (const anException&) {
    }
    FSMFree(fsm, &status);
  }
  std::free(status.message);
  return 0;
}
