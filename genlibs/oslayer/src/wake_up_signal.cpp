#include "oslayer/wake_up_signal.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <limits.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

aWakeUpSignal::aWakeUpSignal() : descriptorField(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

aWakeUpSignal::~aWakeUpSignal() {
  if (descriptorField >= 0)
    ::close(descriptorField);
}

void aWakeUpSignal::signal() {
  if (descriptorField < 0)
    return;
  uint64_t one = 1;
  // The counter is never read back, so it stays readable once signalled.
  while (::write(descriptorField, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool aWakeUpSignal::isSignalled() const {
  if (descriptorField < 0)
    return false;
  pollfd entry{descriptorField, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

aDescriptorWait WaitForDescriptor(int descriptor, bool forWriting, const aWakeUpSignal *wakeUp) {
  pollfd entries[2];
  entries[0] = pollfd{descriptor, short(forWriting ? POLLOUT : POLLIN), 0};
  nfds_t count = 1;
  if (wakeUp != nullptr && wakeUp->isValid()) {
    entries[1] = pollfd{wakeUp->descriptor(), POLLIN, 0};
    count = 2;
  }
  for (;;) {
    int ready = ::poll(entries, count, -1);
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      return aDescriptorWait::failed;
    }
    if (count == 2 && (entries[1].revents & POLLIN) != 0)
      return aDescriptorWait::woken;
    if ((entries[0].revents & POLLNVAL) != 0) {
      errno = EBADF;
      return aDescriptorWait::failed;
    }
    // Errors and hang-ups are left to the read or write to report.
    if (entries[0].revents != 0)
      return aDescriptorWait::ready;
  }
}

namespace {

// Waits until the descriptor is ready or the signal wakes the caller, then
// runs the transfer, again after an interruption or a spurious wake-up.
template <typename Transfer>
ssize_t InterruptibleTransfer(int descriptor, bool forWriting, const aWakeUpSignal *wakeUp, Transfer transfer) {
  for (;;) {
    switch (WaitForDescriptor(descriptor, forWriting, wakeUp)) {
    case aDescriptorWait::woken:
      errno = ECANCELED;
      return -1;
    case aDescriptorWait::failed:
      return -1;
    case aDescriptorWait::ready:
      break;
    }
    ssize_t n = transfer();
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    return n;
  }
}

} // namespace

ssize_t InterruptibleRead(int descriptor, void *buffer, size_t length, const aWakeUpSignal *wakeUp) {
  return InterruptibleTransfer(descriptor, false, wakeUp, [&] { return ::read(descriptor, buffer, length); });
}

ssize_t InterruptibleWrite(int descriptor, const void *buffer, size_t length, const aWakeUpSignal *wakeUp) {
  // A pipe reported writable takes PIPE_BUF bytes without blocking.
  if (length > PIPE_BUF)
    length = PIPE_BUF;
  return InterruptibleTransfer(descriptor, true, wakeUp, [&] { return ::write(descriptor, buffer, length); });
}

int OpenNonBlockingPipeWriter(int descriptor) {
  struct stat status;
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return -1;
  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  int reopened;
  do {
    reopened = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  } while (reopened < 0 && errno == EINTR);
  return reopened;
}

bool EnlargePipeBuffer(int descriptor, size_t bytes) {
  return descriptor >= 0 && ::fcntl(descriptor, F_SETPIPE_SZ, static_cast<int>(bytes)) >= 0;
}

ssize_t InterruptibleNonBlockingWrite(int descriptor, const void *buffer, size_t length,
                                      const aWakeUpSignal *wakeUp) {
  // A full pipe gives EAGAIN, and the wait for room comes again.
  return InterruptibleTransfer(descriptor, true, wakeUp, [&] { return ::write(descriptor, buffer, length); });
}
