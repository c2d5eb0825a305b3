// Reads arbitrary bytes as a grouped diphone file and converts whatever
// diphones it yields into units and index files, at the group's rate and
// resampled to 8,000 Hz.
#include <cstddef>
#include <cstdint>

#include "voicedata/voice_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  aGroupFile group;
  std::string error;
  if (!group.open(Data, Size, error)) return 0;
  for (uint32_t rate : {0u, 8000u}) {
    aVoiceFiles voice;
    if (BuildVoiceFiles(group, voice, rate)) {
      volatile size_t sink = voice.index.indexFile().size() + voice.index.contextFile().size();
      (void)sink;
    }
  }
  return 0;
}
