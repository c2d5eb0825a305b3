// Reads arbitrary bytes as a grouped diphone file and converts whatever
// diphones it yields into units and index files.
#include <cstddef>
#include <cstdint>

#include "voicedata/voice_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  aGroupFile group;
  std::string error;
  if (!group.open(Data, Size, error)) return 0;
  aVoiceFiles voice;
  if (BuildVoiceFiles(group, voice)) {
    volatile size_t sink = voice.index.indexFile().size() + voice.index.contextFile().size();
    (void)sink;
  }
  return 0;
}
