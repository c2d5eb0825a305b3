// Times whatever tree a file holds, with every universal factor looked up
// for every phone: the module may refuse a tree with an exception of the
// system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "../../edur/tests/prosody_trees.h"
#include "cppbase/message_list.h"
#include "mldur/duration_module.h"
#include "mldurcom/universal_factors.h"

namespace {

// Every factor that has an access function; a leaf giving "a" 0.1 s and
// "tcl" 0.05 s by the first of them (the phone).
anMLDurationInformation EveryFactor() {
  anMLDurationInformation information;
  information.calculationMethod = 2;
  for (uint32_t row = 0; row < UniversalFactorCount(); ++row)
    if (UniversalFactorAccessFunction(row) != nullptr) information.factorMap.push_back(static_cast<int32_t>(row));
  information.root = std::make_unique<anMLDurationNode>();
  information.root->type = leafDurationNode;
  anMLDurationLeafFactor phone;
  for (const auto &[text, seconds] : {std::pair{"a", 0.1}, std::pair{"tcl", 0.05}}) {
    anMLDurationParameter parameter;
    parameter.level.itemCount = 1;
    parameter.level.items[0].setString(text);
    parameter.value = seconds;
    phone.parameters.push_back(parameter);
  }
  information.root->leafFactors.push_back(phone);
  return information;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const anMLDurationInformation information = EveryFactor();
  aTTSTree tree(100, nullptr, maleVoice);
  if (!ReadTreeBytes(tree, data, size)) return 0;
  aMessageList messages(true);
  tree.setMessageHandler(&messages);
  anMLDurationContext context(information);
  try {
    ComputeMLDurations(tree, context, 50, 150, false);
  } catch (const anException &) {
  }
  tree.setMessageHandler(nullptr);
  return 0;
}
