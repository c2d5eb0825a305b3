// Any bytes as a parts definition file against a fixed label map.

#include <filesystem>
#include <fstream>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fslmlfe/parts_of_speech_table.h"
#include "fuzz_file.h"
#include "fslmlfe/message_list_sink.h"

namespace {

// Reads arbitrary bytes as a parts file and queries the resulting table, with the labels held
// constant so that only the parts file varies. The map is built on the first call and then shared
// by all later inputs.
const anFSMSymbolMap& Labels() {
  static const anFSMSymbolMap* labels = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "fslmlfe-fuzz-labels.lab").string();
    std::ofstream(path, std::ios::binary) << "<eps> 0\nNN 1\nVV 2\nADJ 3\nb 4\n";
    aMessageList messages;
    aMessageListSink sink(messages);
    return new anFSMSymbolMap(path.c_str(), sink);
  }();
  return *labels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFile(data, size);
  aMessageList messages;
  try {
    anFSLMLFEPartsOfSpeechTable table(aString(path.c_str()), Labels(), &messages, false);
    // Labels 0 to 4 are in the map and 5 is just past it, so both known and unknown labels are
    // asked for.
    for (uint16_t label = 0; label < 6; ++label) (void)table.contains(label);
  } catch (const anException&) {
  }
  return 0;
}
