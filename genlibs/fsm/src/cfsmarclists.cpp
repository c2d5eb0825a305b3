/*
 * Two owners of malloc'ed arc lists for one machine. The cache has one slot per state, filled once
 * under its lock and kept until destruction. The per-thread array keeps just the latest list of
 * each registered thread: addThread reserves an entry, saveArcList replaces the list in it, and
 * deleteThread frees the list and opens the entry to another thread. Misuse of either raises an
 * exception, and with trace set both report to standard error.
 */
#include "fsm/cfsmarclists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "oslayer/os_thread.h"
#include "rifsm_record.h"

namespace {

void line(const std::string& text) { std::cerr << text << std::endl; }

std::string quoted(const char* name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// ---- the arc-list cache ----
anFSMArcListCache::anFSMArcListCache(RiFsmRecord* machine, bool trace, const char* path)
    : lists(static_cast<size_t>(machine->numStates())), trace(trace), fileName(NewCString(path, false)),
      machine(machine) {
  // The slots are cleared one by one because a null slot is what marks a state as not cached.
  // Relaxed order is enough while no other thread can know the object.
  for (auto& list : lists) list.store(nullptr, std::memory_order_relaxed);
  if (trace) {
    const int32_t n = machine->numStates();
    line("[cfsmrifc.constructor]  A cache with " + std::to_string(n) + (n == 1 ? " entry" : " entries") +
         " has been created for the");
    line("   row-indexed FSM created from file " + quoted(fileName.get()) + ".");
  }
}

anFSMArcListCache::~anFSMArcListCache() {
  // The cache owns the lists it accepted, and slots never filled hold null, which free ignores. No
  // lock is taken, so all use by other threads must have ended.
  for (auto& list : lists) std::free(list.load(std::memory_order_relaxed));
  if (trace) {
    const uint32_t states = static_cast<uint32_t>(lists.size());
    uint32_t percent = 0;
    if (states != 0) {
      // Works in tenths of a percent and then rounds half up: 2 lists out of 3 states give q =
      // 666, so 66 plus 1 for the last digit 6, shown as 67%. A machine without states skips the
      // division and shows 0%.
      const uint32_t q = static_cast<uint32_t>(listsHeld) * 1000u / states;
      percent = q / 10 + (q % 10 >= 5 ? 1 : 0);
    }
    line("[cfsmrifc.destructor]  The cache for the row-indexed FSM created from file");
    line("   " + quoted(fileName.get()) + " cached " + std::to_string(listsHeld) + " arc list" +
         (listsHeld == 1 ? " " : "s "));
    line("   out of a total possible " + std::to_string(states) + " (" + std::to_string(percent) + "%) and held " +
         std::to_string(arcsHeld) + " arc" + (arcsHeld == 1 ? "." : "s."));
    line("   The total size of the cache is therefore " + std::to_string(4 * (states + 4 * arcsHeld)) + " bytes.");
  }
}

// Returns true when the list was stored, and the cache then owns it. On false, or when the
// exception is raised, the list was not stored and stays the caller's to free.
bool anFSMArcListCache::addToCache(int32_t state, int32_t count, FSMArc* list) {
  aCriticalSectionGuard guard(lock);
  auto& slot = lists[static_cast<size_t>(state)];
  const FSMArc* cached = slot.load(std::memory_order_acquire);
  if (cached == nullptr) {
    // The release store makes the filled arcs visible to a thread that loads the slot with acquire
    // order without holding the lock. The counters have no such protection and change only under
    // the lock.
    slot.store(list, std::memory_order_release);
    arcsHeld += count;
    ++listsHeld;
    return true;
  }
  // Two threads may build the same state's list at once; the later one finds an equal list and
  // gets false, which is no error. The comparison is bytewise over count arcs, so the cached list
  // must hold at least that many. Differing contents raise the exception.
  if (std::memcmp(cached, list, static_cast<size_t>(count) * sizeof(FSMArc)) == 0) return false;
  anException(duplicateEntryError,
              aMessage(22601, fatalErrorSeverity,
                       "[cfsmrifc.addToCache]  An attempt was made to add an arc list for state %(1) to the cache for "
                       "the (compressed) row-indexed FSM created from \"%(2)\".  This state already has an arc list.",
                       TTS_HERE, UnsignedImage(static_cast<uint32_t>(state)), fileName.get()))
      .raise();
}

// ---- the per-thread array ----
aPerThreadArcListArray::aPerThreadArcListArray(RiFsmRecord* machine, bool trace, const char* path)
    : first(nullptr), trace(trace), fileName(NewCString(path, false)), machine(machine) {
  first = appendBlock(nullptr);
}

// Adds blockSize chained entries with no list and returns the first of them. Blocks are separate
// allocations, so growing the vector moves only their owners and entry pointers stay valid. With
// last null nothing is linked, as for the constructor's first block.
aPerThreadArcListArray::Entry* aPerThreadArcListArray::appendBlock(Entry* last) {
  blocks.push_back(std::make_unique<Entry[]>(blockSize));
  Entry* block = blocks.back().get();
  for (int i = 0; i < blockSize; ++i) block[i] = Entry{i + 1 < blockSize ? &block[i + 1] : nullptr, 0, nullptr};
  if (last != nullptr) last->link = block;
  return block;
}

void aPerThreadArcListArray::traceEntry(const char* where, int number, const std::string& text) const {
  line(std::string(where) + "  Entry " + std::to_string(number) +
       " in the per-thread associative arc list array for ");
  line("   the compressed row-indexed FSM file " + quoted(fileName.get()));
  line(text);
}

// Reserves an entry for the thread and must come before its first saveArcList. Registering an id
// twice raises an exception and leaves the array unchanged.
void aPerThreadArcListArray::addThread(uint32_t threadId) {
  if (threadId == UndefinedThreadId)
    anException(valueError,
                aMessage(22401, fatalErrorSeverity,
                         "[cfsmptal.addThread]  An attempt has been made to add UndefinedThreadId to the per-thread "
                         "associative arc list array object for the (compressed) row-indexed indexed FSM created from "
                         "\"%(1)\".  Only a valid thread id can be added.",
                         TTS_HERE, fileName.get()))
        .raise();
  // The outcome is kept in locals so that the exception and the trace output come after the lock
  // is released.
  bool registered = false;
  int number = 0;
  {
    aCriticalSectionGuard guard(lock);
    Entry* free = nullptr;
    int freeNumber = 0;
    Entry* last = nullptr;
    int n = 0;
    // The scan goes on past a free entry because the id may stand further along. With entries A,
    // free, B, adding B is found at 2 and refused, while adding C reaches the end and takes entry
    // 1.
    for (Entry* e = first; e != nullptr; e = e->link, ++n) {
      if (e->threadId == threadId) {
        registered = true;
        number = n;
        break;
      }
      if (free == nullptr && e->threadId == UndefinedThreadId) {
        free = e;
        freeNumber = n;
      }
      last = e;
    }
    if (!registered) {
      if (free == nullptr) {
        free = appendBlock(last);
        // After a full scan n equals the number of entries passed, which is the position of the
        // new block's first entry.
        freeNumber = n;
      }
      free->threadId = threadId;
      number = freeNumber;
    }
  }
  if (registered)
    anException(duplicateEntryError,
                aMessage(22402, fatalErrorSeverity,
                         "[cfsmptal.addThread]  An attempt was made to add thread id %(1) to the per-thread "
                         "associative arc list array object for the (compressed) row-indexed FSM created from "
                         "\"%(2)\".  This array object already has an entry for this thread.",
                         TTS_HERE, UnsignedImage(threadId), fileName.get()))
        .raise();
  if (trace)
    traceEntry("[cfsmptal.addThread]", number,
               "   has been reserved for the thread with thread id " + std::to_string(threadId) + ".");
}

// Frees the thread's list, so pointers into it become invalid, and leaves the entry in the chain
// for reuse by addThread. An id without an entry is ignored silently.
void aPerThreadArcListArray::deleteThread(uint32_t threadId) {
  aCriticalSectionGuard guard(lock);
  if (threadId == UndefinedThreadId)
    anException(valueError,
                aMessage(22403, fatalErrorSeverity,
                         "[cfsmptal.addThread]  An attempt has been made to delete UndefinedThreadId from the "
                         "per-thread associative arc list array object for the (compressed) row-indexed indexed FSM "
                         "created from \"%(1)\".  Only a valid thread id can be deleted.",
                         TTS_HERE, fileName.get()))
        .raise();
  int n = 0;
  for (Entry* e = first; e != nullptr; e = e->link, ++n) {
    if (e->threadId != threadId) continue;
    std::free(e->list);
    e->list = nullptr;
    e->threadId = UndefinedThreadId;
    if (trace)
      traceEntry("[cfsmptal.deleteThread]", n,
                 "   has been released by the thread with thread id " + std::to_string(threadId) + ".");
    return;
  }
}

// Takes ownership of the list in every case and works only for the calling thread's own entry. The
// list saved before is freed, so a thread must be done with it by then, and must not pass that
// same list again.
void aPerThreadArcListArray::saveArcList(FSMArc* list) {
  const uint32_t threadId = CurrentThreadId();
  aCriticalSectionGuard guard(lock);
  for (Entry* e = first; e != nullptr; e = e->link) {
    if (e->threadId != threadId) continue;
    std::free(e->list);
    e->list = list;
    return;
  }
  // Freed before raising, since the caller has already given the list up.
  std::free(list);
  anException(noEntryError,
              aMessage(22404, fatalErrorSeverity,
                       "[cfsmptal.saveArcList]  An attempt was made to add an arc list for the thread with thread id "
                       "%(1) to the per-thread associative arc list array object for the (compressed) row-indexed FSM "
                       "created from \"%(2)\".  This array object does not have an entry for this thread:  either "
                       "addThread has not been called for this thread id or deleteThread has been called.",
                       TTS_HERE, UnsignedImage(threadId), fileName.get()))
      .raise();
}

// Lists still held are freed here, including those of threads that never called deleteThread; the
// entries themselves go later with their blocks. The walk takes no lock, so no thread may still be
// using the array.
aPerThreadArcListArray::~aPerThreadArcListArray() {
  int n = 0;
  for (Entry* e = first; e != nullptr; e = e->link, ++n) {
    if (e->threadId != UndefinedThreadId && trace)
      traceEntry("[cfsmptal.destructor]", n,
                 "   was reserved by the thread with thread id " + std::to_string(e->threadId) + " but never released.");
    if (e->list != nullptr) {
      if (trace) traceEntry("[cfsmptal.destructor]", n, "   has an allocated arc list.");
      std::free(e->list);
      e->list = nullptr;
    }
    e->threadId = UndefinedThreadId;
  }
  state = -1;
  (void)machine;
}
