// Random raw message texts, inserts and end-user paths through the
// formatter and wrapper. Input: width byte, severity byte, then NUL-separated
// raw text, five inserts and a path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cppbase/message_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t width = data[0];
  const auto severity = static_cast<aMessageSeverity>(data[1] % 5);
  std::vector<std::string> parts(7);
  size_t part = 0;
  for (size_t i = 2; i < size; ++i) {
    if (data[i] == 0 && part + 1 < parts.size())
      ++part;
    else
      parts[part] += static_cast<char>(data[i]);
  }
  aMessageList list(true, width, 3);
  const aMessage message(16001, severity, parts[0], "format_message.cpp", 1, parts[6], width % 7,
                         width % 5, parts[1], parts[2], parts[3], parts[4], parts[5]);
  list.addMessage(message);
  size_t visited = 0;
  list.forEachMessage(true, [&](const aMessage&, const std::string& text) {
    // The alignment mark never survives wrapping.
    if (text.find('\x1F') != std::string::npos) std::abort();
    return ++visited < 1000;
  });
  return 0;
}
