// Rule source of any bytes: compiled into nets and machines, or refused
// with a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "emuppdata/rule_compiler.h"
#include "fsm/fsm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    const auto nets = CompileRuleSources({{"fuzz", std::string(reinterpret_cast<const char*>(Data), Size)}});
    FSMStatus status{nullptr, 0, 0};
    for (const aRuleNet& net : nets)
      if (net.arcs.size() < 20000) FSMFree(RuleNetMachine(net, &status), &status);
    std::free(status.message);
  } catch (const aRuleSourceError&) {
  }
  return 0;
}
