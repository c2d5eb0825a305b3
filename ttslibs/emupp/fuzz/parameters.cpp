// Bytes read as a system parameters file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cppbase/message_list.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"

// Parses the input as parameters and, only when the reader accepts them, pushes and pops a speaker
// on the list built over the same parameters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aMessageList messages;
  anVAVSystemParameters parameters;
  std::ostringstream stream;
  // The speaker list takes a pointer to this pointer, so it needs a variable of its own.
  std::ostream* output = &stream;
  aListOfSpeakers speakers(&messages, &output, &parameters);
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  if (ReadSystemParameters(input, "fuzz", parameters, speakers, messages)) {
    speakers.pushSpeaker();
    speakers.popSpeaker();
  }
  return 0;
}
