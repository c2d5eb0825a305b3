#pragma once
// A rule machine loaded once per process and shared by every data block that
// names the same file.

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "fsm/fsm.h"
#include "mldurcom/resource_holder.h"

class aResourceHolder;

// The name a file is shared under: its canonical path (letter case kept, so
// two files differing in case are two objects) with the file's identity (a
// file replaced on disk is read anew); false for an empty or unusable path.
bool SharedResourceName(const aString& fileName, aString& name);

// A use of one object shared by every data block of the process that names
// the same file: the machines and the signature word lists.
template <typename T>
class aSharedReference {
 public:
  aSharedReference() = default;
  aSharedReference(const aSharedReference&) = delete;
  aSharedReference& operator=(const aSharedReference&) = delete;

  T* object() const { return objectField; }
  // The canonical path the object is shared under; empty until loaded.
  const aString& resourceName() const { return nameField; }

 protected:
  // Binds to the object shared under the file's name, built by build() when
  // this is the first use in the process. False (name cleared) when the
  // path is unusable or the build gives nothing; a build's exception clears
  // the name and goes on.
  template <typename Build>
  bool bind(const aString& fileName, const char* type, Build build) {
    if (!SharedResourceName(fileName, nameField)) return false;
    handle.release();
    aResourceHolder* holder = nullptr;
    try {
      objectField = BindSharedObject<T>(handle, aString(type), nameField, build, holder);
    } catch (...) {
      nameField = aString();
      throw;
    }
    if (objectField == nullptr) nameField = aString();
    return objectField != nullptr;
  }

  aReadOnlySharedResource handle;
  T* objectField = nullptr;
  aString nameField;
};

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

class aSharedFSMReference : public aSharedReference<aLoadedFSM> {
 public:
  static const char* const resourceType;  // "EMAILPreProcessor.FSM"

  // True when the machine of the descriptor's file is loaded (by this call
  // or an earlier one anywhere in the process). A file that cannot be read
  // raises the loader's exception.
  bool load(const anFSMFileDescriptor& descriptor);

 private:
  anFSMFileDescriptor descriptorField;
};
