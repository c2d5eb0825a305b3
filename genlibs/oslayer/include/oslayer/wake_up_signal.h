#pragma once
// Blocking reads and writes that another thread can interrupt.
//
// A thread blocked on a descriptor waits in poll() on that descriptor and on
// a wake-up signal; signalling wakes it for good, so a stopping thread never
// has to be killed out of a read or a write.

#include <cstddef>
#include <sys/types.h>

class aWakeUpSignal {
public:
  aWakeUpSignal();
  ~aWakeUpSignal();
  aWakeUpSignal(const aWakeUpSignal &) = delete;
  aWakeUpSignal &operator=(const aWakeUpSignal &) = delete;

  bool isValid() const { return descriptorField >= 0; }
  // Wakes every present and future waiter.
  void signal();
  bool isSignalled() const;
  int descriptor() const { return descriptorField; }

private:
  int descriptorField;
};

enum class aDescriptorWait { ready, woken, failed };

// Waits until the descriptor can be read (or written) without blocking, or
// until the signal is given (null: no signal).
aDescriptorWait WaitForDescriptor(int descriptor, bool forWriting, const aWakeUpSignal *wakeUp);

// One read or write of at most the length, after waiting as above; the
// number of bytes moved (0 at the end of input), -1 on failure with errno
// set, and -1 with errno ECANCELED when woken.
ssize_t InterruptibleRead(int descriptor, void *buffer, size_t length, const aWakeUpSignal *wakeUp);
ssize_t InterruptibleWrite(int descriptor, const void *buffer, size_t length, const aWakeUpSignal *wakeUp);

// A second, non-blocking description of the pipe or FIFO the descriptor
// writes to (its own flags, the shared description left as it is); -1 for
// anything else or when it cannot be opened. The caller closes it.
int OpenNonBlockingPipeWriter(int descriptor);
// Asks for a pipe buffer of the given size (the kernel caps it for a
// process without privileges); false when the descriptor is no pipe or the
// size was refused. A writer that fills a larger buffer hands over to its
// reader less often, and each hand-over may wait for a free core.
bool EnlargePipeBuffer(int descriptor, size_t bytes);
// InterruptibleWrite on such a descriptor: one write of as much of the
// length as the pipe takes, so that large data goes in large writes.
ssize_t InterruptibleNonBlockingWrite(int descriptor, const void *buffer, size_t length,
                                      const aWakeUpSignal *wakeUp);
