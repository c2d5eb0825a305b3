#pragma once
// The MIME library is set up once per process, by whichever user comes first.

#include <gmime/gmime.h>

#include <mutex>

inline void EnsureMimeLibrary() {
  static std::once_flag ready;
  std::call_once(ready, [] { g_mime_init(); });
}
