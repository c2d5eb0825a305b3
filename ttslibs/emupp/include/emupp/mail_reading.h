#pragma once
// A message text made readable before it is loaded: headers unfolded and
// decoded, MIME bodies flattened into Latin-1 text parts and announced
// parts (mime_parts.h). A message that needs none of it is left as it is,
// but for its backslashes: each becomes a blank (a bookmark word stays), so
// that no escape of a message reaches the front end.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct aMailReading {
  std::string text;
  std::vector<std::string> unreadable;  // why each unreadable part could not be read
  size_t dropped = 0;                   // characters with no Latin-1 form, left out
  bool stopped = false;                 // a stop request ended the reading: nothing to load
};

// stopRequested, when given, is asked now and then while the headers are read.
aMailReading ReadMail(const std::string& text, const std::function<bool()>& stopRequested = {});
