#include "leased_view.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A slot's life: free, taken while it is set up, leased; then copied (by
// the lease's break) or released (by its owner), and free again. A leased
// slot is trimmed (its pages let go) and leased again; a break told
// meanwhile is seen to by the trimmer.
enum aSlotState : int { freeSlot, settingUp, leased, copying, copied, releasing, trimming };

struct aSlot {
  std::atomic<int> state{freeSlot};
  std::atomic<int> file{-1};
  std::atomic<void *> view{nullptr};
  std::atomic<std::size_t> size{0};
  std::atomic<bool> writable{false};
};

// The handler reads and swaps the slots' fields: none may take a lock.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<void *>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// One descriptor held for each: a few dozen files per language and voice.
constexpr std::size_t slotCount = 256;
aSlot slots[slotCount];

// Runs in the signal handler: system calls and memcpy only. The copy is
// moved over the shared view in one step, so that no reader finds a hole;
// the writer held back by the lease goes on only after it.
void Preserve(aSlot &Slot) {
  void *view = Slot.view.load();
  const std::size_t size = Slot.size.load();
  const int file = Slot.file.load();
  const bool writable = Slot.writable.load();
  void *copy = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (copy != MAP_FAILED) {
    if (size >= largePageBytes) ::madvise(copy, size, MADV_HUGEPAGE);
    std::memcpy(copy, view, size);
    if (!writable) ::mprotect(copy, size, PROT_READ);
    if (::mremap(copy, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, view) != MAP_FAILED) {
      ::fcntl(file, F_SETLEASE, F_UNLCK);
      ::close(file);
      Slot.file.store(-1);
      Slot.state.store(copied);
      return;
    }
    ::munmap(copy, size);
  }
  // No memory for the copy: the lease stays, and the writer waits out the
  // kernel's lease-break time.
  Slot.state.store(leased);
}

void OnLeaseBreak(int, siginfo_t *Information, void *) {
  const int saved = errno;
  for (aSlot &slot : slots) {
    int expected = leased;
    if (slot.file.load() == Information->si_fd && slot.state.compare_exchange_strong(expected, copying)) Preserve(slot);
  }
  errno = saved;
}

// The signal a lease's break is told by; 0 when leases are not used: the
// signal is someone else's, or held back in the thread that would take it.
int LeaseSignal() {
  static const int signal = [] {
    const int chosen = SIGRTMAX - 3;
    struct sigaction before {};
    sigset_t held;
    if (::sigaction(chosen, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
        before.sa_handler != SIG_DFL || ::pthread_sigmask(SIG_BLOCK, nullptr, &held) != 0 ||
        sigismember(&held, chosen) != 0)
      return 0;
    struct sigaction action {};
    action.sa_sigaction = OnLeaseBreak;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(chosen, &action, nullptr) == 0 ? chosen : 0;
  }();
  return signal;
}

aSlot *TakeSlot() {
  for (aSlot &slot : slots) {
    int expected = freeSlot;
    if (slot.state.compare_exchange_strong(expected, settingUp)) return &slot;
  }
  return nullptr;
}

// Lets a leased slot go: its lease, descriptor and view. After a break the
// view is the copy; one being copied is waited for.
void Release(aSlot &Slot) {
  for (;;) {
    int state = leased;
    if (Slot.state.compare_exchange_strong(state, releasing)) {
      const int file = Slot.file.exchange(-1);
      ::fcntl(file, F_SETLEASE, F_UNLCK);
      ::close(file);
      break;
    }
    if (state == copied) break;
    if (state != copying && state != trimming) return;
    sched_yield();
  }
  ::munmap(Slot.view.load(), Slot.size.load());
  Slot.view.store(nullptr);
  Slot.state.store(freeSlot);
}

}  // namespace

void *LeasedView(int File, std::size_t Size, bool Writable) {
  const int signal = LeaseSignal();
  if (signal == 0 || Size == 0) return nullptr;
  aSlot *slot = TakeSlot();
  if (slot == nullptr) return nullptr;
  // A descriptor of the lease's own: the caller closes its own. Taken only
  // from the first quarter of the table, so that the leases never crowd
  // out the descriptors the engine opens as it goes (a process started
  // with a few only copies).
  int file = ::fcntl(File, F_DUPFD_CLOEXEC, 0);
  struct rlimit descriptors {};
  if (file >= 0 && (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 ||
                    static_cast<rlim_t>(file) >= descriptors.rlim_cur / 4)) {
    ::close(file);
    file = -1;
  }
  // Not populated: the pages a reader touches are mapped from the file
  // cache in batches as it goes (measured cheaper than mapping each page
  // at once), and populating a private view would copy every page.
  void *view = file < 0                 ? MAP_FAILED
               : Writable ? ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0)
                          : ::mmap(nullptr, Size, PROT_READ, MAP_SHARED, file, 0);
  if (view == MAP_FAILED) {
    if (file >= 0) ::close(file);
    slot->state.store(freeSlot);
    return nullptr;
  }
  // A large file the cache does not hold yet is read into large pages,
  // and mapped a large page a fault from then on, in every process (a
  // fault per 16 small pages costs some 3 µs). Pages the cache already
  // holds stay as they are.
  if (!Writable && Size >= largePageBytes) ::madvise(view, Size, MADV_HUGEPAGE);
  slot->file.store(file);
  slot->view.store(view);
  slot->size.store(Size);
  slot->writable.store(Writable);
  slot->state.store(leased);
  // Refused while anyone has the file open for writing. Once it is held,
  // the size is looked at again: a file cut before the lease is not mapped
  // whole, and a reader past its end would be killed.
  struct stat status {};
  if (::fcntl(file, F_SETSIG, signal) != 0 || ::fcntl(file, F_SETLEASE, F_RDLCK) != 0 || ::fstat(file, &status) != 0 ||
      static_cast<std::size_t>(status.st_size) != Size) {
    Release(*slot);
    return nullptr;
  }
  return view;
}

bool ReleaseLeasedView(const void *View) {
  if (View == nullptr) return false;
  for (aSlot &slot : slots)
    if (slot.view.load() == View) {
      const int state = slot.state.load();
      if (state == leased || state == copying || state == copied) {
        Release(slot);
        return true;
      }
    }
  return false;
}

void TrimLeasedView(const void *View) {
  if (View == nullptr) return;
  for (aSlot &slot : slots) {
    if (slot.view.load() != View) continue;
    int expected = leased;
    // Dropped from a copy, the pages would come back as zeros.
    if (slot.writable.load() || !slot.state.compare_exchange_strong(expected, trimming)) return;
    ::madvise(slot.view.load(), slot.size.load(), MADV_DONTNEED);
    slot.state.store(leased);
    // A break whose signal found the slot trimming is still pending: the
    // lease's target is then none, and the copy is made here.
    if (::fcntl(slot.file.load(), F_GETLEASE) != F_RDLCK) {
      expected = leased;
      if (slot.state.compare_exchange_strong(expected, copying)) Preserve(slot);
    }
    return;
  }
}
