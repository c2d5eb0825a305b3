#include "server/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Bit N: descriptor N was closed at start. Written once, before any thread.
unsigned closedAtStart = 0;
} // namespace

void OpenClosedStandardDescriptors() {
  // In order: the lowest free number is the one the open takes.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
      continue;
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened != descriptor) {
      static const char line[] = "tts: cannot open /dev/null for a closed standard descriptor\n";
      if (::write(2, line, sizeof line - 1) < 0) {
        // Nowhere to say it.
      }
      ::_exit(1);
    }
    closedAtStart |= 1u << descriptor;
  }
}

bool StandardDescriptorWasClosed(int descriptor) {
  return descriptor >= 0 && descriptor <= 2 && (closedAtStart & (1u << descriptor)) != 0;
}
