#pragma once
// Read-only objects shared by every channel of the process: dictionaries,
// rule sets, tables, inventories. A loader names its data by a type string
// ("EnglishFrontEnd.TrieFile") and a name string (usually the lower-cased
// canonical path). The first loader to ask builds the object and records
// it; every later one uses the recorded object; one that asks during a build
// waits for it. Recorded objects live until the process ends, when their
// release functions run; or, when a name holds data files' identities
// (WithDataFileIdentity), until no handle refers to them and one of the
// files is no longer the one read.
//
// The usual pattern:
//   aReadOnlySharedResource handle(type, name);
//   void *object = handle.acquireOrBuild([&] { return new aTable(path); }, DeleteTable);
// acquireOrBuild records the object, or gives the build back when it fails;
// a build that throws hands its exception to every loader waiting for it.

#include <cstdint>
#include <exception>

#include "cppbase/astring.h"

// Destroys a recorded object at process end; gets its type and name.
using aSharedObjectReleaseFunction = void (*)(void *Object, const aString *Type, const aString *Name);

struct aHiddenObject;

// Held while the engine ends: what is released then is not looked at for
// entries whose data files were replaced (a path lookup for every file of
// each), since nothing asks for them again; a later new entry of the type
// still drops them.
class anEndingOfSharing {
public:
  anEndingOfSharing();
  ~anEndingOfSharing();
  anEndingOfSharing(const anEndingOfSharing &) = delete;
  anEndingOfSharing &operator=(const anEndingOfSharing &) = delete;
};

class aReadOnlySharedResource {
public:
  // Finds or adds the entry of (Type, Name), case-sensitive: 15903 for an
  // empty Type, 15904 for an empty Name.
  aReadOnlySharedResource(const aString &Type, const aString &Name);
  // No entry yet: create must come before any other operation.
  aReadOnlySharedResource();
  // Releases the handle's use. A handle that still holds the right to build
  // gives it back, so that no loader waits for a build that never ends.
  ~aReadOnlySharedResource();
  aReadOnlySharedResource(const aReadOnlySharedResource &) = delete;
  aReadOnlySharedResource &operator=(const aReadOnlySharedResource &) = delete;

  // Gives an argumentless handle its entry: 15906 when it has one, 15907
  // for an empty Type, 15908 for an empty Name.
  void create(const aString &Type, const aString &Name);

  // The recorded object or null (15905 without an entry).
  void *access() const;
  // Claims the right to build: 15909 without an entry, 15910
  // (lockInUseError) when some handle holds it, 15911 (duplicateEntryError)
  // when an object is recorded.
  void lock();
  // Ends a build by the handle that holds the right: stores Object (with
  // Release when Object is not null) and frees the right; a null Object
  // records nothing, so the next loader builds. 15912 without an entry,
  // 15913 when nobody holds the right, 15914 when another handle does.
  void record(void *Object, aSharedObjectReleaseFunction Release);
  // Ends a failed build: frees the right and hands Failure to the loaders
  // that were waiting for this build; later loaders try again.
  void recordFailure(std::exception_ptr Failure);
  // The recorded object; or null when this handle now holds the right and
  // must build and record. Waits while another handle builds; rethrows the
  // failure of the build it waited for. 15910 when this handle itself
  // already holds the right (waiting would never end).
  void *acquire();

  // acquire, and on null Build() (returning the object or null), then record.
  template <typename Build> void *acquireOrBuild(Build &&build, aSharedObjectReleaseFunction Release) {
    if (void *object = acquire()) return object;
    void *object = nullptr;
    try {
      object = build();
    } catch (...) {
      recordFailure(std::current_exception());
      throw;
    }
    record(object, Release);
    return object;
  }

  // Drops this handle's use (the object stays) and forgets the entry.
  void release();

  bool hasEntry() const { return entryField != nullptr; }
  // The number of handles that refer to the entry; 0 without an entry.
  std::uint32_t useCount() const;

private:
  void requireEntry(std::uint16_t Number, const char *Operation) const;
  aHiddenObject *entryField = nullptr;
};
