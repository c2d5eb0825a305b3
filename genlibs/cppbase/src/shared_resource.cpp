/*
 * Lets handles in one process share an object known by a type and a name, so that one handle
 * builds it and the others use the same pointer. Handles refer to counted entries in a registry,
 * whose single mutex guards the chains, counts, build ownership and failures. A handle becomes the
 * builder through lock, or through acquire returning null, and ends the build with record or
 * recordFailure, which wake the handles waiting in acquire. An entry whose count falls to zero may
 * stay for later handles; it goes when its data file is found stale or the registry is destroyed.
 */
#include "cppbase/shared_resource.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

static const char sourceFile[] = "roshrsrc";

// One (type, name) pair. Removed only when no handle refers to it and a
// data file its name gives the identity of is no longer that file.
struct aHiddenObject {
  static constexpr std::uint32_t liveTag = 0x6D7D2661; // "a&}m"

  aHiddenObject(aHiddenObject *Next, const aString &Type, const aString &Name) : next(Next), type(Type), name(Name) {}

  aHiddenObject *next;
  aString type;
  aString name;
  // Null until a build is recorded. It is atomic because access reads it without the mutex.
  std::atomic<void *> object{nullptr};
  // May be null, in which case the object is not released along with the entry.
  aSharedObjectReleaseFunction releaseFunction = nullptr;
  // The handle now building the object, or null. This mark outlasts the mutex, which is held only
  // while the mark is read or changed.
  const aReadOnlySharedResource *lockedBy = nullptr;
  // Starts at 1 for the handle that caused the entry to be made, so findOrAdd increments it only
  // for an existing entry.
  std::uint32_t useCount = 1;
  std::uint32_t tag = liveTag;
  // Counts failed builds; a loader that waited through one gets its failure.
  std::uint32_t failureCount = 0;
  std::exception_ptr failure;
};

// The process-wide registry: 7 type groups of 17 name buckets.
class aHiddenObjectList {
public:
  static constexpr std::uint32_t typeGroups = 7;
  static constexpr std::uint32_t nameBuckets = 17;

  ~aHiddenObjectList();

  // The entry of (Type, Name), one more handle referring to it.
  aHiddenObject *add(const aString &Type, const aString &Name);
  // Lets go of the entries of Type (of Name too, unless it is empty) that
  // no handle refers to and whose data files were replaced, changed or
  // removed: nothing can ask for them again.
  void dropStale(const aString &Type, const aString &Name);

  std::mutex lock;
  // Shared by all entries, so a wakeup may concern another resource: waiters must test their own
  // entry again, and changes are announced with notify_all.
  std::condition_variable changed;

private:
  aHiddenObject *findOrAdd(const aString &Type, const aString &Name, bool &Added);
  aHiddenObject *bucketsField[typeGroups * nameBuckets] = {};
};

// Set when the registry is gone at process end; handles destroyed later
// only forget their entries.
static std::atomic<bool> hiddenObjectListDestroyed{false};

// How many anEndingOfSharing are held.
static std::atomic<int> sharingEnding{0};

// While the count is above zero, release leaves unused entries in place without looking at their
// files. Counting allows several of these objects to overlap.
anEndingOfSharing::anEndingOfSharing() { ++sharingEnding; }

anEndingOfSharing::~anEndingOfSharing() { --sharingEnding; }

static aHiddenObjectList &TheHiddenObjectList() {
  static aHiddenObjectList list;
  return list;
}

static std::uint32_t TextKey(const aString &Text) {
  std::uint32_t h = 0;
  // For "ab" h becomes 97, then 194 ^ 98 = 160, and the length gives 320 ^ 2 = 322. Overflow
  // simply drops the high bits.
  for (const char *p = Text.text(); *p != '\0'; ++p) h = (h << 1) ^ static_cast<unsigned char>(*p);
  return (h << 1) ^ Text.length();
}

aHiddenObject *aHiddenObjectList::findOrAdd(const aString &Type, const aString &Name, bool &Added) {
  // The type picks a group of 17 buckets and the name a bucket within it. Type "b" has key 197 and
  // name "ab" key 322, so the index is (197 % 7) * 17 + 322 % 17 = 17 + 16 = 33.
  std::uint32_t index = (TextKey(Type) % typeGroups) * nameBuckets + TextKey(Name) % nameBuckets;
  // Held over both the search and the insertion, so that two threads cannot add the same pair
  // twice.
  std::lock_guard<std::mutex> hold(lock);
  for (aHiddenObject *entry = bucketsField[index]; entry != nullptr; entry = entry->next)
    if (entry->type == Type && entry->name == Name) {
      ++entry->useCount;
      return entry;
    }
  Added = true;
  aHiddenObject *entry = new aHiddenObject(bucketsField[index], Type, Name);
  bucketsField[index] = entry;
  return entry;
}

aHiddenObject *aHiddenObjectList::add(const aString &Type, const aString &Name) {
  bool added = false;
  // The mutex is free again once this returns, as dropStale needs, since it locks the mutex
  // itself. The new entry already has a count of 1, so that sweep cannot remove it.
  aHiddenObject *entry = findOrAdd(Type, Name, added);
  // A file replaced while no channel used it leaves an entry only a new
  // one of its type can tell is stale.
  if (added) dropStale(Type, aString());
  return entry;
}

// Works in stages: collect unused pairs under the mutex, check their files without it, unlink what
// is still unused under it again, and finally release the objects without it.
void aHiddenObjectList::dropStale(const aString &Type, const aString &Name) {
  // The files are looked at without the lock; an entry taken up again
  // meanwhile is kept.
  std::vector<std::pair<aString, aString>> unused;
  {
    std::lock_guard<std::mutex> hold(lock);
    for (aHiddenObject *head : bucketsField)
      for (aHiddenObject *entry = head; entry != nullptr; entry = entry->next)
        if (entry->useCount == 0 && entry->lockedBy == nullptr && entry->type == Type &&
            (Name.isEmpty() || entry->name == Name))
          unused.emplace_back(entry->type, entry->name);
  }
  // Pairs whose files are unchanged are taken off the list, so their entries stay available for
  // reuse.
  std::erase_if(unused, [](const auto &Pair) { return DataFileIdentitiesHold(Pair.second); });
  if (unused.empty()) return;
  std::vector<aHiddenObject *> dropped;
  {
    // Entries are found again by type and name and not by remembered pointers, since another
    // thread may have deleted them in between.
    std::lock_guard<std::mutex> hold(lock);
    // Here at points to the link that leads to the entry, so the head and later entries are
    // unlinked in the same way. After a removal it stays put, because that link now holds the
    // following entry.
    for (aHiddenObject *&head : bucketsField)
      for (aHiddenObject **at = &head; *at != nullptr;) {
        aHiddenObject *entry = *at;
        const bool stale = entry->useCount == 0 && entry->lockedBy == nullptr &&
                           std::find_if(unused.begin(), unused.end(), [entry](const auto &Pair) {
                             return Pair.first == entry->type && Pair.second == entry->name;
                           }) != unused.end();
        if (!stale) {
          at = &entry->next;
          continue;
        }
        *at = entry->next;
        dropped.push_back(entry);
      }
  }
  // These entries can no longer be found through the registry. With the mutex free, a release
  // function may itself use shared resources without a deadlock.
  for (aHiddenObject *entry : dropped) {
    void *object = entry->object.load();
    // Must come before the delete, because the function is given pointers to the entry's own type
    // and name.
    if (object != nullptr && entry->releaseFunction != nullptr) entry->releaseFunction(object, &entry->type, &entry->name);
    entry->tag = 0;
    delete entry;
  }
}

aHiddenObjectList::~aHiddenObjectList() {
  std::lock_guard<std::mutex> hold(lock);
  // Set before any release function runs: a handle destroyed by one of them then just forgets its
  // entry and does not try to take the mutex held here.
  hiddenObjectListDestroyed = true;
  try {
    for (aHiddenObject *&head : bucketsField) {
      while (aHiddenObject *entry = head) {
        // The entry leaves the chain before its release function runs, so an exception does not
        // leave it linked.
        head = entry->next;
        void *object = entry->object.load();
        if (object != nullptr && entry->releaseFunction != nullptr)
          entry->releaseFunction(object, &entry->type, &entry->name);
        entry->tag = 0;
        delete entry;
      }
    }
  } catch (...) {
    // A destructor cannot pass the exception on; the remaining entries stay.
    std::fputs("[roshrsrc.~aHiddenObjectList]  Unexpected entry into the catch block!\n", stderr);
  }
}

[[noreturn]] static void Raise(anExceptionKind Kind, std::uint16_t Number, std::uint32_t Line, std::string Text,
                               std::string Insert1 = std::string(), std::string Insert2 = std::string(),
                               std::string Insert3 = std::string()) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, std::move(Text), sourceFile, Line, std::move(Insert1),
                             std::move(Insert2), std::move(Insert3)))
      .raise();
}

// Both names are checked before add, so a refused pair creates no entry and takes no count.
aReadOnlySharedResource::aReadOnlySharedResource(const aString &Type, const aString &Name) {
  if (Type.isEmpty()) Raise(emptyStringError, 15903, __LINE__, "[roshrsrc.constructor]  Type is the empty string.");
  if (Name.isEmpty()) Raise(emptyStringError, 15904, __LINE__, "[roshrsrc.constructor]  Name is the empty string.");
  entryField = TheHiddenObjectList().add(Type, Name);
}

aReadOnlySharedResource::aReadOnlySharedResource() = default;

aReadOnlySharedResource::~aReadOnlySharedResource() {
  if (entryField != nullptr) release();
}

void aReadOnlySharedResource::create(const aString &Type, const aString &Name) {
  if (entryField != nullptr)
    Raise(operationError, 15906, __LINE__,
          "[roshrsrc.create] The hidden object field has the non-NULL value %(1).  This read-only shared resource "
          "object was therefore either previously processed by the create operation or was constructed by the "
          "normal (name pair) constructor.  The create operation can only be used once on a read-only shared "
          "resource object and only on one that was constructed by the special (argumentless) constructor.",
          AddressImage(entryField));
  if (Type.isEmpty()) Raise(emptyStringError, 15907, __LINE__, "Type is the empty string.");
  if (Name.isEmpty()) Raise(emptyStringError, 15908, __LINE__, "Name is the empty string.");
  entryField = TheHiddenObjectList().add(Type, Name);
}

// Guards operations that need an entry. A handle that has been released has none either and fails
// here in the same way.
void aReadOnlySharedResource::requireEntry(std::uint16_t Number, const char *Operation) const {
  if (entryField == nullptr)
    Raise(operationError, Number, __LINE__,
          std::string("[roshrsrc.") + Operation +
              "] This read-only shared resource object was constructed by the special (argumentless) constructor "
              "and has not yet been processed by the create operation, as is required before the " +
              Operation + " operation can be validly invoked.");
}

void *aReadOnlySharedResource::access() const {
  requireEntry(15905, "access");
  // Pairs with the release store in record: a thread that sees the pointer also sees the finished
  // object behind it. Null means that nothing has been recorded yet.
  return entryField->object.load(std::memory_order_acquire);
}

[[noreturn]] static void RaiseLockInUse(const aHiddenObject &Entry) {
  Raise(lockInUseError, 15910, __LINE__,
        "[roshrsrc.lock] The resource with type \"%(1)\" and name \"%(2)\" has already been locked by the shared "
        "resource object at address %(3).",
        Entry.type.text(), Entry.name.text(), AddressImage(Entry.lockedBy));
}

// Claims the build without waiting. Unlike acquire, it raises an error if a build is under way,
// even by this same handle, or if the object already exists.
void aReadOnlySharedResource::lock() {
  requireEntry(15909, "lock");
  std::unique_lock<std::mutex> hold(TheHiddenObjectList().lock);
  aHiddenObject &entry = *entryField;
  if (entry.lockedBy != nullptr) RaiseLockInUse(entry);
  if (void *object = entry.object.load())
    Raise(duplicateEntryError, 15911, __LINE__,
          "[roshrsrc.lock] The resource with type \"%(1)\" and name \"%(2)\" has already been recorded as being at "
          "address %(3).",
          entry.type.text(), entry.name.text(), AddressImage(object));
  entry.lockedBy = this;
}

// Only the handle holding the build lock may call this. A null Object gives the lock back with
// nothing stored, and a waiting handle can then take over the build.
void aReadOnlySharedResource::record(void *Object, aSharedObjectReleaseFunction Release) {
  requireEntry(15912, "record");
  aHiddenObjectList &list = TheHiddenObjectList();
  {
    std::unique_lock<std::mutex> hold(list.lock);
    aHiddenObject &entry = *entryField;
    if (entry.lockedBy == nullptr)
      Raise(operationError, 15913, __LINE__,
            "[roshrsrc.record] The resource with type \"%(1)\" and name \"%(2)\" has not previously been locked.",
            entry.type.text(), entry.name.text());
    if (entry.lockedBy != this)
      Raise(operationError, 15914, __LINE__,
            "[roshrsrc.record] The resource with type \"%(1)\" and name \"%(2)\" has previously been locked for the "
            "hidden object at address %(3).",
            entry.type.text(), entry.name.text(), AddressImage(entry.lockedBy));
    if (Object != nullptr) {
      // Stored before the object, so that a published object already has its release function.
      entry.releaseFunction = Release;
      entry.object.store(Object, std::memory_order_release);
    }
    entry.lockedBy = nullptr;
  }
  list.changed.notify_all();
}

// Ends a build without an object. With a Failure, handles already waiting get that exception; with
// a null one, one of them becomes the next builder. Unlike record, it quietly does nothing if this
// handle does not hold the lock.
void aReadOnlySharedResource::recordFailure(std::exception_ptr Failure) {
  requireEntry(15912, "record");
  aHiddenObjectList &list = TheHiddenObjectList();
  {
    std::lock_guard<std::mutex> hold(list.lock);
    aHiddenObject &entry = *entryField;
    if (entry.lockedBy != this) return; // nothing of ours to give back
    entry.lockedBy = nullptr;
    if (Failure) {
      entry.failure = Failure;
      ++entry.failureCount;
    }
  }
  list.changed.notify_all();
}

// Returns the shared object, waiting for another handle's build if necessary. Null means this
// handle is now the builder and must call record, recordFailure or release; otherwise the waiting
// handles sleep on.
void *aReadOnlySharedResource::acquire() {
  requireEntry(15905, "access");
  aHiddenObjectList &list = TheHiddenObjectList();
  std::unique_lock<std::mutex> hold(list.lock);
  aHiddenObject &entry = *entryField;
  bool waited = false;
  std::uint32_t failuresBefore = 0;
  for (;;) {
    // Tested before the failure count, so an object built by a later attempt wins over an earlier
    // failure.
    if (void *object = entry.object.load()) return object;
    // A handle that began waiting at a count of 2 and wakes to find 3 rethrows the failure. One
    // arriving afterwards has not waited, so it ignores the old failure and tries the build
    // itself.
    if (waited && entry.failureCount != failuresBefore) std::rethrow_exception(entry.failure);
    if (entry.lockedBy == nullptr) {
      entry.lockedBy = this;
      return nullptr;
    }
    // Waiting here would be waiting for itself, without end.
    if (entry.lockedBy == this) RaiseLockInUse(entry);
    if (!waited) {
      waited = true;
      failuresBefore = entry.failureCount;
    }
    // Gives up the mutex while asleep and holds it again on return. The wakeup may be for another
    // entry, so the loop repeats every test.
    list.changed.wait(hold);
  }
}

// May be called repeatedly, since later calls find no entry. The destroyed flag is tested before
// the registry or the entry is touched, as both may be gone.
void aReadOnlySharedResource::release() {
  if (entryField == nullptr) return;
  if (!hiddenObjectListDestroyed) {
    aHiddenObjectList &list = TheHiddenObjectList();
    bool gaveBack = false, unused = false;
    aString type, name;
    {
      std::lock_guard<std::mutex> hold(list.lock);
      if (entryField->useCount > 0) --entryField->useCount;
      // An unfinished build is given back without counting a failure, so a waiting handle takes it
      // over.
      if (entryField->lockedBy == this) {
        entryField->lockedBy = nullptr;
        gaveBack = true;
      }
      unused = entryField->useCount == 0;
      // The names are copied under the mutex, because another thread may delete an unused entry as
      // soon as the mutex is free.
      if (unused) {
        type = entryField->type;
        name = entryField->name;
      }
    }
    if (gaveBack) list.changed.notify_all();
    entryField = nullptr;
    // Called after the mutex is released, because dropStale takes it again, and after entryField
    // is cleared, because the entry may be deleted there.
    if (unused && sharingEnding.load() == 0) list.dropStale(type, name);
  }
  entryField = nullptr;
}

// Gives 0 for a handle without an entry. The count may change as soon as the mutex is released, so
// it is only a snapshot.
std::uint32_t aReadOnlySharedResource::useCount() const {
  if (entryField == nullptr) return 0;
  std::lock_guard<std::mutex> hold(TheHiddenObjectList().lock);
  return entryField->useCount;
}
