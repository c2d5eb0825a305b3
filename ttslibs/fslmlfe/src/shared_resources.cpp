// The handle pool of a front end and its four loaders.

#include "fslmlfe/shared_resources.h"

#include <iostream>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/parts_of_speech_table.h"
#include "fslmlfe/message_list_sink.h"
#include "ovfsl/fsm_read.h"
#include "ovfsl/standard_fsm.h"

// One kind of shared object: its registry type, its loader and what the
// trace calls it.
struct anFSLMLFEResourceKind {
  // load casts the object behind a handle back to its C++ type without a check, so one type string
  // must stand for one C++ type.
  const char* type;
  const char* loader;
  const char* subject;
  // The debug flag that makes load trace this kind; the reader's own trace may hang on another
  // flag, as with 29 for label maps and 31 for transducers.
  uint32_t traceMember;
};

namespace {

constexpr anFSLMLFEResourceKind abbreviationsKind = {
    "FSLBasedMLFrontEnd.AbbreviationsTableResourceType", "abbreviationsTable", "abbreviations table", 0};
constexpr anFSLMLFEResourceKind labelMapKind = {"FSLBasedMLFrontEnd.LabelMapResource", "labelMap",
                                                "label map", 1};
constexpr anFSLMLFEResourceKind partsKind = {"FSLBasedMLFrontEnd.PartsOfSpeechTableResource",
                                             "partsOfSpeechTable", "parts of speech table", 2};
// load knows this kind by its address, for the file size in the trace, so it has to be passed on
// by reference and not as a copy.
constexpr anFSLMLFEResourceKind transducerKind = {"FSLBasedMLFrontEnd.TransducerResourceType",
                                                  "transducer", "transducer", 3};

// Given to the handle along with the builder, since the handle knows the object only as void*. T
// must be the type that the builder released; the two strings are not used.
template <typename T>
void DeleteShared(void* Object, const aString*, const aString*) noexcept {
  delete static_cast<T*>(Object);
}

// Never returns, which is why nextResource may leave its index unset on the branch that ends here.
[[noreturn]] void Fail(anExceptionKind kind, uint16_t number, std::string text,
                       std::string insert1 = std::string(), std::string insert2 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, std::move(text), TTS_HERE, std::move(insert1),
                             std::move(insert2)))
      .raise();
}

// The readers report into the list of the call that loads; a loader run
// outside a call (tests) reports into a list of its own.
class aLoaderMessages {
 public:
  // Without a list the reference is bound to ownField, and what is reported there goes when this
  // object does.
  explicit aLoaderMessages(aMessageList* list) : listField(list != nullptr ? *list : ownField), sinkField(listField) {}
  aMessageList& list() { return listField; }
  aMessageHandler& sink() { return sinkField; }

 private:
  // The order of these members matters: listField may refer to ownField, and sinkField is built
  // from listField.
  aMessageList ownField;
  aMessageList& listField;
  aMessageListSink sinkField;
};

}  // namespace

// Starts the pool with no holes. Slots below usedField have been handed out at some time;
// nextFreeField is the lowest of them that is free again, and the value capacityField means that
// there is none.
anFSLMLFESharedResources::anFSLMLFESharedResources(const anFSLBasedMLFrontEnd& FrontEnd,
                                                   uint32_t Capacity)
    : frontEndField(FrontEnd), capacityField(Capacity), nextFreeField(Capacity) {
  // A positive capacity also keeps capacityField - 1 in releaseResource from wrapping round.
  if (Capacity == 0)
    Fail(valueError, 49401, "[fslmlshr.constructor] Resources is not positive");
  handlesField = std::make_unique<aReadOnlySharedResource[]>(Capacity);
}

anFSLMLFESharedResources::~anFSLMLFESharedResources() = default;

// Fills the lowest hole before it touches a new slot. With capacity 4, slots 0 to 2 taken and slot
// 1 released, the next call returns 1, finds no further hole and sets nextFreeField back to 4; the
// call after it returns 3, and one more raises.
uint32_t anFSLMLFESharedResources::nextResource(const aString& Type, const aString& Name) {
  uint32_t index;
  if (nextFreeField < usedField) {
    index = nextFreeField;
    nextFreeField = capacityField;
    // Index was the lowest hole, so the next one can only lie above it.
    for (uint32_t i = index + 1; i < usedField; ++i) {
      if (!handlesField[i].hasEntry()) {
        nextFreeField = i;
        break;
      }
    }
  } else if (usedField < capacityField) {
    index = usedField++;
  } else {
    Fail(capacityError, 49402,
         "[fslmlshr.nextResource] This FSL-based multi-lingual front end shared resources object "
         "was constructed to hold %(1) resources, all of which are currently in use.",
         UnsignedImage(capacityField));
  }
  // This gives the slot its type and name only; the object comes when load calls acquireOrBuild.
  handlesField[index].create(Type, Name);
  return index;
}

// Releasing the top slot lowers usedField by one, while any other slot becomes a hole. Holes
// directly below the old top stay holes: with three slots used and 1 free, releasing 2 leaves
// usedField at 2 and nextFreeField at 1.
void anFSLMLFESharedResources::releaseResource(uint32_t Index) {
  if (Index >= capacityField)
    Fail(indexError, 49403,
         "[fslmlshr.releaseResource] Index is %(1), but must be in the range 0 .. %(2).",
         UnsignedImage(Index), UnsignedImage(capacityField - 1));
  handlesField[Index].release();
  if (Index + 1 == usedField) {
    usedField = Index;
    if (nextFreeField == Index) nextFreeField = capacityField;
  } else if (Index < nextFreeField) {
    // Keeps the lowest hole. When there was none, nextFreeField is capacityField, which is above
    // every index, so the same comparison serves.
    nextFreeField = Index;
  }
}

// The path shared by the four loaders: take a slot, let its handle acquire or build the object,
// trace, return. Build must return a unique_ptr, whose object passes to the handle. The pointer
// returned is not the caller's to delete, as the handle has the deleter.
template <typename T, typename Build>
T* anFSLMLFESharedResources::load(const anFSLMLFEResourceKind& Kind, const aString& Path, Build build,
                                  const char* ReadWith) {
  const bool trace = frontEndField.debugFlag(Kind.traceMember);
  aString name = WithDataFileIdentity(Path, Path);
  // A machine depends on the label file it is read with, so that file goes into the name too; the
  // same machine read with other labels is then a different resource.
  if (ReadWith != nullptr) {
    name += " ";
    name += ReadWith;
    name = WithDataFileIdentity(name, aString(ReadWith));
  }
  // Stays outside the try block: if no slot is free, there is none to give back.
  const uint32_t index = nextResource(aString(Kind.type), name);
  aReadOnlySharedResource& handle = handlesField[index];
  // Set inside the builder, so it stays false when the handle found an object already made.
  bool built = false;
  void* object = nullptr;
  try {
    object = handle.acquireOrBuild(
        [&]() -> void* {
          built = true;
          // A refusal that does not name the file is followed by one that does.
          return ReadNamingDataFile(Path, frontEndField.messageListField, [&] { return build().release(); });
        },
        &DeleteShared<T>);
  } catch (...) {
    // The slot was taken before the build, so without this each failed load would use up one place
    // of the pool. The exception then goes on unchanged.
    releaseResource(index);
    if (trace) std::cerr << "[fslmlshr." << Kind.loader << "] In the catch block!" << std::endl;
    throw;
  }
  if (trace) {
    std::cerr << "[fslmlshr." << Kind.loader << "] The " << Kind.subject << " resource for \""
              << Path.text() << "\"\n";
    if (!built)
      std::cerr << "   was acquired from a previously created read-only shared resource." << std::endl;
    else if (&Kind == &transducerKind)
      std::cerr << "   was acquired by reading the file, whose size is " << FileSize(Path) << " bytes."
                << std::endl;
    else
      std::cerr << "   was acquired by reading the file." << std::endl;
  }
  return static_cast<T*>(object);
}

// The lambda may hold Path by reference because load runs it, if at all, before it returns.
const anFSLMLFEAbbreviationsTable* anFSLMLFESharedResources::abbreviationsTable(const aString& Path) {
  return load<anFSLMLFEAbbreviationsTable>(abbreviationsKind, Path, [&] {
    return std::make_unique<anFSLMLFEAbbreviationsTable>(Path, frontEndField.messageListField,
                                                         frontEndField.debugFlag(0));
  });
}

// This reader wants a handler and not a list, so aLoaderMessages stands between the two.
const anFSMSymbolMap* anFSLMLFESharedResources::labelMap(const aString& Path) {
  return load<anFSMSymbolMap>(labelMapKind, Path, [&] {
    aLoaderMessages messages(frontEndField.messageListField);
    return std::make_unique<anFSMSymbolMap>(Path.text(), messages.sink(), frontEndField.debugFlag(29));
  });
}

const anFSLMLFEPartsOfSpeechTable* anFSLMLFESharedResources::partsOfSpeechTable(
    const aString& Path, const anFSMSymbolMap& LabelMap) {
  return load<anFSLMLFEPartsOfSpeechTable>(partsKind, Path, [&] {
    return std::make_unique<anFSLMLFEPartsOfSpeechTable>(Path, LabelMap, frontEndField.messageListField,
                                                         frontEndField.debugFlag(2));
  });
}

// Reads the machine with LabelMap for both of its symbol sides, then freezes, casts and counts it
// before it is shared. The label path handed to load becomes part of the resource's name.
const aStandardFSM* anFSLMLFESharedResources::transducer(const aString& Path,
                                                         const anFSMSymbolMap& LabelMap) {
  return load<aStandardFSM>(transducerKind, Path, [&] {
    aLoaderMessages messages(frontEndField.messageListField);
    std::unique_ptr<anFSM> machine;
    try {
      machine = FSMRead(messages.sink(), Path.text(), &LabelMap, &LabelMap, frontEndField.debugFlag(31), Path.text());
    } catch (const anException& failure) {
      // Machine and labels must be of one making: either file may be the
      // damaged one, so both are named.
      if (failure.kind() != dataDependencyError || LabelMap.path() == nullptr) throw;
      // Fail replaces the caught exception, so its details are put into the list first.
      failure.report(messages.list());
      Fail(dataDependencyError, 49412,
           "[fslmlshr.transducer] The machine \"%(1)\" was not made with the label file \"%(2)\": one of them is "
           "damaged or of another kit.",
           Path.text(), LabelMap.path());
    }
    machine->makeImmutable();
    // A failed pointer cast gives null and does not throw; machine still owns the object then and
    // frees it as the exception leaves.
    auto* standard = dynamic_cast<aStandardFSM*>(machine.get());
    if (standard == nullptr)
      Fail(castingError, 49404,
           "[fslmlshr.transducer] The dynamic_cast from \"anFSM *\" to \"const aStandardFSM *\" "
           "failed.");
    // Ownership passes from machine to owned. Without the release both would delete the same
    // object.
    machine.release();
    std::unique_ptr<aStandardFSM> owned(standard);
    // Settles the machine's cached counts while it is still this loader's
    // alone, so that later readers of the shared machine change nothing.
    uint32_t states, finals, arcs, largest;
    // The four results are not used; the call is made for what it caches.
    owned->characterize(states, finals, arcs, largest);
    return owned;
  }, LabelMap.path());
}
