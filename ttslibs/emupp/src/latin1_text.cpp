// Character sets into UTF-8 through iconv; the step on to Latin-1 is
// cppbase's Utf8ToLatin1.

#include "emupp/latin1_text.h"

#include <iconv.h>

#include <cerrno>

#include "cppbase/text_functions.h"

// Brings bytes of a named character set into UTF-8. An empty name counts as Latin-1, whose bytes
// are their own code points and need no converter; UTF-8 is copied unchecked, and the rest goes
// through iconv. ToUtf8 returns false for a set iconv does not know, and it adds to dropped
// without resetting it.
bool IsLatin1Charset(const std::string& charset) {
  if (charset.empty()) return true;
  for (const char* name : {"us-ascii", "ascii", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",
                           "latin-1", "l1", "iso-ir-100", "cp819", "ansi_x3.4-1968"})
    if (CompareIgnoringCase(charset.c_str(), name) == 0) return true;
  return false;
}

bool ToUtf8(const std::string& bytes, const std::string& charset, std::string& utf8,
            size_t& dropped) {
  utf8.clear();
  if (IsLatin1Charset(charset)) {
    // The cast keeps a byte such as 0xE9 at 233 where char is signed.
    for (char c : bytes) AppendUtf8(utf8, static_cast<unsigned char>(c));
    return true;
  }
  if (CompareIgnoringCase(charset.c_str(), "utf-8") == 0 || CompareIgnoringCase(charset.c_str(), "utf8") == 0) {
    // Checked on the way to Latin-1.
    utf8 = bytes;
    return true;
  }
  iconv_t converter = iconv_open("UTF-8", charset.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  bool ok = true;
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) continue;
    // The buffer was full. Its content is already appended and iconv has advanced the input, so
    // the next round simply goes on.
    if (errno == E2BIG) continue;
    if (errno == EILSEQ || errno == EINVAL) {
      // A byte the charset does not know, or a sequence cut off at the end.
      ++in;
      --inLeft;
      ++dropped;
      // Puts the converter back into its initial state, so that a broken sequence does not affect
      // the bytes after it.
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    ok = false;
    break;
  }
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  // A call without input fetches what the converter still holds.
  iconv(converter, nullptr, nullptr, &out, &outLeft);
  utf8.append(buffer, static_cast<size_t>(out - buffer));
  iconv_close(converter);
  return ok;
}

