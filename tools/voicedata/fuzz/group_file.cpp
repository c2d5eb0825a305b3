// Reads arbitrary bytes as a grouped diphone file and converts whatever
// diphones it yields into units and index files, at the group's rate and
// resampled to 8,000 Hz, with the American and the Italian phone sets; and
// measures its phone durations into a duration information file.
#include <cstddef>
#include <cstdint>

#include "voicedata/duration_model.h"
#include "voicedata/voice_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  aGroupFile group;
  std::string error;
  if (!group.open(Data, Size, error)) return 0;
  for (const aPhoneSet* phones : {&KalPhoneSet(), &ItalianPhoneSet()})
    for (uint32_t rate : {0u, 8000u}) {
      aVoiceFiles voice;
      if (BuildVoiceFiles(group, voice, rate, *phones)) {
        volatile size_t sink = voice.index.indexFile().size() + voice.index.contextFile().size();
        (void)sink;
      }
    }
  const aPhoneDurations durations = MeasurePhoneDurations(group, ItalianPhoneSet());
  volatile size_t sink = DurationInformationFile(durations, ItalianPhoneSet(), aDurationShape()).size();
  (void)sink;
  return 0;
}
