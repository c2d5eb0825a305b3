// Loading rule machines through the registry of shared resources.

#include "emupp/shared_fsm_reference.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cppbase/data_file.h"
#include "fsm/cfsmrind.h"
#include "mldurcom/resource_holder.h"

const char* const aSharedFSMReference::resourceType = "EMAILPreProcessor.FSM";

aLoadedFSM::~aLoadedFSM() {
  if (fsm == nullptr) return;
  try {
    FSMStatus status{nullptr, 0, 0};
    FSMFree(fsm, &status);
  } catch (...) {
    // Released at process end: nothing may escape.
  }
}

bool SharedResourceName(const aString& fileName, aString& name) {
  std::error_code error;
  const std::filesystem::path path(fileName.text());
  const std::string canonical =
      path.empty() ? std::string() : std::filesystem::weakly_canonical(path, error).string();
  if (canonical.empty() || error) return false;
  name = WithDataFileIdentity(aString(canonical.c_str()), fileName);
  return true;
}

bool aSharedFSMReference::load(const anFSMFileDescriptor& descriptor) {
  descriptorField = descriptor;
  descriptorField.status = FSMStatus{nullptr, 0, 0};
  // The library records a failure's text in the status, allocated: freed
  // however the load ends, since the failure itself is raised as a message.
  struct aStatusRelease {
    FSMStatus& status;
    ~aStatusRelease() {
      std::free(status.message);
      status = FSMStatus{nullptr, 0, 0};
    }
  } release{descriptorField.status};
  auto build = [this]() -> std::unique_ptr<aLoadedFSM> {
    if (descriptorField.fileName.isEmpty()) return nullptr;
    unsigned char rowIndexed = 0;
    FSM* machine = FSMSuperLoad(descriptorField.fileName, descriptorField.cache, 0, &rowIndexed,
                                &descriptorField.status);
    return std::make_unique<aLoadedFSM>(machine, descriptorField.fileName);
  };
  return bind(descriptor.fileName, resourceType, build);
}
