#pragma once
// Header lines of a mail as the scanner wants them: folded lines joined,
// encoded words and UTF-8 values turned into Latin-1.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The header section at the start of a text: where it ends (the position of
// the line that follows it, an empty line included) and its lines unfolded,
// each with its own line end (none for a last line without one). Empty lines when the text starts with no mail
// header.
struct aHeaderSection {
  size_t end = 0;
  std::vector<std::string> lines;
  // The reading ended early on a stop request: nothing else is meaningful.
  bool stopped = false;
};

// Its cost grows with the text's length alone, however often a header is
// folded; stopRequested, when given, is asked every few thousand lines.
aHeaderSection ReadHeaderSection(const std::string& text, const std::function<bool()>& stopRequested = {});

// A header line ("Name: value" and its line end) with encoded words decoded
// and a UTF-8 value made Latin-1; characters left out are counted.
std::string DecodeHeaderLine(const std::string& line, size_t& dropped);

// The value of the first header of this name (ignoring case), or "".
std::string HeaderValue(const std::vector<std::string>& lines, const char* name);

// True when line names this header (ignoring case).
bool IsHeaderNamed(const std::string& line, const char* name);
