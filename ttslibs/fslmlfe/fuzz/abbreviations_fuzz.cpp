// Any bytes as an abbreviations file: warnings or an exception, never a fault.

#include <cstring>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fslmlfe/abbreviations_table.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFile(data, size);
  aMessageList messages;
  try {
    anFSLMLFEAbbreviationsTable table(aString(path.c_str()), &messages, false);
    // Every prefix of the input is a valid question.
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t length = 0; length <= size && length < 16; ++length)
      (void)table.contains(text, static_cast<uint32_t>(length));
  } catch (const anException&) {
  }
  return 0;
}
