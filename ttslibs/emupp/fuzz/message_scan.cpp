// Message bytes through loading and line scanning.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cppbase/message_list.h"
#include "emupp/email_message.h"

// Loads, scans and renders at most two messages from one input. The second round runs only after a
// "-~-~" line ended the first, and a failed load ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aMessageList messages;
  aRegionContext context;
  context.messages = &messages;
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  for (int round = 0; round < 2; ++round) {
    // Each round has a fresh message but the same stream, so reading resumes where it stopped.
    anEMAILMessage message(context, aMessageResources{});
    const int loaded = message.initialParse(input, false);
    if (loaded == -1) break;
    message.initialScan();
    std::ostringstream rendered;
    message.renderStep(rendered);
    if (loaded == 1) break;
  }
  return 0;
}
