// The pattern-rule unit: its share of the process-wide PARS file data.

#include "engfe/text/engpars.h"

#include <cstdio>
#include <iostream>

#include "cppbase/exception.h"
#include "engfe/module/english_front_end.h"
#include "engfe/module/shared_table_types.h"
#include "module/engfe_resource_name.h"

namespace {

// The bit of the front end's debugFlags that turns on the loading trace.
constexpr uint32_t loadingTrace = 0x400;
constexpr const char* loaderName = "[engpars.initializePARSFile] ";

// The shared resource holds the data as an untyped pointer; the cast restores the type so that the
// right destructor runs.
void FreePARSFileData(void* object, const aString*, const aString*) { delete static_cast<aPARSFileData*>(object); }

}  // namespace

engpars::engpars(anEnglishFrontEnd& frontEnd, englex& lex, const aString&) : frontEndField(frontEnd), lexField(lex) {}

engpars::~engpars() = default;

// The pointer is stored before the topics are ranked, and the data is not owned here.
void engpars::useData(const aPARSFileData* data) {
  dataField = data;
  rankTopics();
}

void engpars::initializePARSFile(const aString& fileName) {
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  if (trace) std::cerr << loaderName << "Entered for PARS file " << fileName.text() << std::endl;
  doCount = 1;
  if (trace) std::cerr << loaderName << "The PARS file do list has " << doListCapacity << " entries." << std::endl;
  // The handle is kept in a field because the data acquired through it is used after this method
  // returns.
  handleField =
      std::make_unique<aReadOnlySharedResource>(EnglishFrontEndResource::PARSFile(), SharedResourceName(fileName));
  bool read = false;
  const aPARSFileData* data = nullptr;
  try {
    data = static_cast<const aPARSFileData*>(handleField->acquireOrBuild(
        [&] {
          // The builder runs when the data has to be made, so this flag tells a fresh read from
          // data already shared.
          read = true;
          return new aPARSFileData(ReadPARSFile(fileName, trace));
        },
        FreePARSFileData));
  } catch (...) {
    // Rethrowing skips useData, so dataField is not changed by a failed load.
    if (trace) std::cerr << loaderName << "In the catch block!" << std::endl;
    throw;
  }
  useData(data);
  if (!trace) return;
  if (read) {
    std::cerr << loaderName << "The PARS file data has been read from the external file " << fileName.text() << "."
              << std::endl;
  } else {
    // Only the low 32 bits are printed, ten characters with the prefix.
    char address[24];
    std::snprintf(address, sizeof address, "0x%08x",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(data) & 0xFFFFFFFFu));
    std::cerr << loaderName << "PARS file data initialized from shared storage at address " << address << std::endl;
  }
}
