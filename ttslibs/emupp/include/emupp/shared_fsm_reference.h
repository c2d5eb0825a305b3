#pragma once
// A rule machine loaded once per process and shared by every data block that
// names the same file.

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "fsm/fsm.h"
#include "mldurcom/resource_holder.h"

class aResourceHolder;

// The name a file is shared under: its canonical path (letter case kept, so
// two files differing in case are two objects); false for an empty or
// unusable path.
bool SharedResourceName(const aString& fileName, aString& name);

// Binds the handle to the object shared under name, built by build() when
// this is the first use in the process. Null (and name cleared) when the
// build gives nothing; a build's exception clears name and goes on.
template <typename T, typename Build>
T* BindSharedReference(aReadOnlySharedResource& handle, const char* type, aString& name,
                       Build build) {
  handle.release();
  aResourceHolder* holder = nullptr;
  T* object = nullptr;
  try {
    object = BindSharedObject<T>(handle, aString(type), name, build, holder);
  } catch (...) {
    name = aString();
    throw;
  }
  if (object == nullptr) name = aString();
  return object;
}

struct anFSMFileDescriptor {
  aString fileName;
  unsigned char cache = 0;
  FSMStatus status{nullptr, 0, 0};
};

// The shared object: the machine (null when the file held no valid machine)
// and the file it came from. Frees the machine with itself.
class aLoadedFSM {
 public:
  aLoadedFSM(FSM* machine, const aString& fileName) : fsm(machine), fileName(fileName) {}
  ~aLoadedFSM();
  aLoadedFSM(const aLoadedFSM&) = delete;
  aLoadedFSM& operator=(const aLoadedFSM&) = delete;

  FSM* fsm;
  aString fileName;
};

class aSharedFSMReference {
 public:
  static const char* const resourceType;  // "EMAILPreProcessor.FSM"

  aSharedFSMReference() = default;
  aSharedFSMReference(const aSharedFSMReference&) = delete;
  aSharedFSMReference& operator=(const aSharedFSMReference&) = delete;

  // True when the machine of the descriptor's file is loaded (by this call
  // or an earlier one anywhere in the process). A file that cannot be read
  // raises the loader's exception.
  bool load(const anFSMFileDescriptor& descriptor);
  aLoadedFSM* object() const { return objectField; }
  // The canonical path the machine is shared under; empty until loaded.
  const aString& resourceName() const { return nameField; }

 private:
  aReadOnlySharedResource handle;
  aLoadedFSM* objectField = nullptr;
  aString nameField;
  anFSMFileDescriptor descriptorField;
};
