// The parts file parser over arbitrary bytes, against a small label set.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cppbase/message_list.h"
#include "oldmlfe/mlparts.h"

// Parses each input against a five-label set, built on the first call and kept for the run, and
// traps if more labels than names come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FSMLabelSet* labels = [] {
    FSMLabelSet* set = nullptr;
    FSMStatus status{};
    BuildLabelSet(&set, "fuzz", &status);
    aMessageList messages(true);
    uint32_t scratch = 0;
    int32_t label = 1;
    for (const char* text : {"##", "NN", "VB", "JJ", "\xA4\x40"}) {
      // The number rises only in the second call, so both directions agree: "##" is 1, "NN" is 2.
      StoreStringToLabel(text, label, set, 0, &scratch, messages);
      StoreLabelToString(label++, text, set, messages);
    }
    return set;
  }();
  aMessageList messages(true);
  const aPartsLabels parts =
      ParsePartsText(std::string_view(reinterpret_cast<const char*>(data), size), labels, messages);
  if (parts.labels.size() > parts.names) __builtin_trap();
  return 0;
}
