// The engine process.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "oslayer/os_thread.h"
#include "server/registration.h"
#include "server/standard_descriptors.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TTS_CHECKED_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TTS_CHECKED_EXIT 1
#endif

int main(int argc, char **argv) {
  // Before anything is opened: a closed 0, 1 or 2 would be taken by the
  // first file, pipe or descriptor the engine opens.
  OpenClosedStandardDescriptors();
#if defined(__GLIBC__) && !defined(TTS_CHECKED_EXIT)
  // Blocks of a few hundred KB (tables read at open) come from the heap,
  // not from mmap: a map/unmap per block costs system calls and cross-core
  // TLB flushes at start and at exit. The threads keep the C library's
  // heaps of their own: threaded channels sharing one heap would queue on
  // its lock.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
  // No more heaps than steps that run at once (threaded channels take turns
  // past the processor count): each reserves 64 MiB of address space, and
  // the library's own bound (eight a processor) let 1,024 threaded
  // channels speaking at once reserve some 17 GB.
  mallopt(M_ARENA_MAX, static_cast<int>(UsableProcessorCount()));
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
