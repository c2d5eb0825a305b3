#pragma once
// The object that modules record in the registry of read-only shared
// resources: it carries the address of the real shared object, so that the
// registry never needs to know the object's class. A holder never owns its
// object; the release function recorded with it disposes of both.

#include <memory>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"

class aResourceHolder {
public:
  explicit aResourceHolder(void *SharedObject) : objectField(SharedObject) {}
  void *get() const { return objectField; }

private:
  void *objectField;
};

// Builds the holder of a new shared object; returns it owned by the caller.
using aHolderBuildFunction = aResourceHolder *(*)(void *Context);

// Gives Handle the entry (Type, Name), dropping any entry it had. Returns
// the recorded holder, or builds one with Build(Context) and records it with
// Release. When the build (or a build this handle waited for) fails, nothing
// is recorded, the handle is released and the exception goes on: the next
// loader of the same pair builds again.
aResourceHolder *BindResourceHolder(aReadOnlySharedResource &Handle, const aString &Type, const aString &Name,
                                    aHolderBuildFunction Build, void *Context, aSharedObjectReleaseFunction Release);

// The release function of a holder of a T: deletes the object, then the
// holder. Nothing escapes it, since the registry runs it at process end.
template <typename T> void ReleaseHeldObject(void *Holder, const aString *, const aString *) noexcept {
  auto *holder = static_cast<aResourceHolder *>(Holder);
  if (holder == nullptr) return;
  try {
    delete static_cast<T *>(holder->get());
  } catch (...) {
    // A failing destructor must not stop the other releases.
  }
  delete holder;
}

// BindResourceHolder for objects of class T made by build() (returning a
// std::unique_ptr<T>). Returns the shared object; Holder receives its holder.
// A build that gives no object records nothing and returns null.
template <typename T, typename Build>
T *BindSharedObject(aReadOnlySharedResource &Handle, const aString &Type, const aString &Name, Build build,
                    aResourceHolder *&Holder) {
  aHolderBuildFunction make = [](void *Context) -> aResourceHolder * {
    std::unique_ptr<T> object = (*static_cast<Build *>(Context))();
    if (object == nullptr) return nullptr;
    auto holder = std::make_unique<aResourceHolder>(object.get());
    object.release();
    return holder.release();
  };
  Holder = BindResourceHolder(Handle, Type, Name, make, &build, &ReleaseHeldObject<T>);
  return Holder != nullptr ? static_cast<T *>(Holder->get()) : nullptr;
}
