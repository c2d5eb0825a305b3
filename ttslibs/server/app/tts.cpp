// The engine process.

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "server/registration.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TTS_CHECKED_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TTS_CHECKED_EXIT 1
#endif

namespace {

#ifndef TTS_CHECKED_EXIT
// Opening a channel fills a few megabytes of fresh tables. Faulted in page
// by page that costs more than all the reading, so the heap is grown once
// with its pages made present in one call; tables of up to 4 MB come from
// the heap, and it is kept when freed.
void PrepareHeap() {
  constexpr std::size_t tables = std::size_t{4} << 20, prepared = std::size_t{3} << 20;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(tables));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * prepared));
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto before = (reinterpret_cast<std::uintptr_t>(sbrk(0)) + page - 1) & ~(page - 1);
  void *volatile block = std::malloc(prepared);  // volatile: the pair is not left out
  std::free(block);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
#ifdef MADV_POPULATE_WRITE
  if (after > before) madvise(reinterpret_cast<void *>(before), after - before, MADV_POPULATE_WRITE);
#endif
}
#endif

}  // namespace

int main(int argc, char **argv) {
#ifndef TTS_CHECKED_EXIT
  PrepareHeap();
#endif
  const int status = engineMain(argc, argv);
#ifndef TTS_CHECKED_EXIT
  // The server has ended its threads and closed its channels. What is left
  // is read-only data shared by the channels (mapped dictionaries and
  // inventories, tables): unmapping and freeing it piece by piece at exit
  // only costs time, so the streams are flushed and the process ends here.
  // Sanitizer builds end as usual, so that their leak checks run.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
#else
  return status;
#endif
}
