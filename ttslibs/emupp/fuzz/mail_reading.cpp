// Message bytes made readable: header unfolding and decoding, the MIME
// walk, charset conversion and HTML text, without the rest of the module.
#include <cstddef>
#include <cstdint>
#include <string>

#include "emupp/html_text.h"
#include "emupp/latin1_text.h"
#include "emupp/mail_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadMail(bytes);
  size_t dropped = 0;
  Utf8ToLatin1(HtmlToText(bytes), dropped);
  return 0;
}
