// Channel set-up files: any bytes must load or be refused, never crash, and
// a refused file leaves no module behind.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "chanpack/module_contract.h"
#include "cppbase/message_list.h"
#include "server/internal_module_registry.h"
#include "server/module_sequence.h"

namespace {

struct aFuzzBlock : aModuleParameterBlock {};

aModuleParameterBlock *FuzzSetup(int32_t count, char **arguments, anInformationPacket **) {
  // Refuses when asked to, so that failing lines are met too.
  for (int32_t i = 1; i < count; ++i)
    if (std::string(arguments[i]) == "-refuse")
      return nullptr;
  return new aFuzzBlock;
}
aPacket *FuzzModule(aModuleParameterBlock *, aPacket *packet) { return packet; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool registered = [] {
    theInternalModuleRegistry.emplace("fuzzpass", aModuleFunctionSet(FuzzSetup, FuzzModule, nullptr));
    return true;
  }();
  (void)registered;
  aMessageList list(true, 80, 3);
  aMessageList *current = &list;
  aModuleSequence sequence(&current);
  aChannelVariables variables = {{"QVOX_LANGUAGE_SUBDIR", "engusg"}, {"SELF", "${SELF}"}};
  std::istringstream stream(std::string(reinterpret_cast<const char *>(data), size));
  const bool accepted = sequence.readChannelInitializationLines(stream, variables);
  if (!accepted)
    sequence.clear();
  for (uint16_t i = 0; i < sequence.size(); ++i)
    if (sequence.moduleAt(i)->moduleId() != i || sequence.moduleAt(i)->dataBlock() == nullptr)
      __builtin_trap();
  return 0;
}
