#pragma once
// A front end's window on the process-wide registry of read-only shared
// resources: a fixed pool of handles, one per object the front end uses,
// and one loader per kind of object. A loader returns what another channel
// built from the same file, or builds it and records it for the others.

#include <cstdint>
#include <memory>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "ovfsl/symbol_map.h"

class aStandardFSM;
class anFSLBasedMLFrontEnd;
class anFSLMLFEAbbreviationsTable;
class anFSLMLFEPartsOfSpeechTable;
struct anFSLMLFEResourceKind;

class anFSLMLFESharedResources {
 public:
  // Capacity 0 fails with 49401.
  anFSLMLFESharedResources(const anFSLBasedMLFrontEnd& FrontEnd, uint32_t Capacity);
  anFSLMLFESharedResources(const anFSLMLFESharedResources&) = delete;
  anFSLMLFESharedResources& operator=(const anFSLMLFESharedResources&) = delete;
  // Every handle lets go of its entry; the shared objects stay.
  ~anFSLMLFESharedResources();

  // A handle given (Type, Name): the lowest released one, else the next
  // never used; 49402 when all are in use.
  uint32_t nextResource(const aString& Type, const aString& Name);
  // 49403 for an index outside the pool.
  void releaseResource(uint32_t Index);

  const anFSLMLFEAbbreviationsTable* abbreviationsTable(const aString& Path);
  const anFSMSymbolMap* labelMap(const aString& Path);
  const anFSLMLFEPartsOfSpeechTable* partsOfSpeechTable(const aString& Path,
                                                        const anFSMSymbolMap& LabelMap);
  const aStandardFSM* transducer(const aString& Path, const anFSMSymbolMap& LabelMap);

  uint32_t capacity() const { return capacityField; }
  uint32_t used() const { return usedField; }

 private:
  // The object read from Path by build, shared while Path (and ReadWith,
  // the file it is read against, when there is one) is the file read.
  template <typename T, typename Build>
  T* load(const anFSLMLFEResourceKind& Kind, const aString& Path, Build build, const char* ReadWith = nullptr);

  const anFSLBasedMLFrontEnd& frontEndField;
  uint32_t capacityField;
  uint32_t usedField = 0;
  uint32_t nextFreeField;
  std::unique_ptr<aReadOnlySharedResource[]> handlesField;
};
