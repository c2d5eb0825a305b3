// Header sections: found by their form, unfolded, and decoded where a mail
// program encoded them.

#include "emupp/mail_headers.h"

#include <cstring>
#include <string_view>

#include "cppbase/text_functions.h"
#include "emupp/latin1_text.h"
#include "mime_library.h"

namespace {

// The length of the header name before ':', or 0 when line is no header.
size_t HeaderNameLength(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z') ||
                             (line[i] >= '0' && line[i] <= '9') || line[i] == '-' || line[i] == '_'))
    ++i;
  return i > 0 && i < line.size() && line[i] == ':' ? i : 0;
}

// The mail headers that make a run of "Name:" lines a mail's header section.
bool IsMailHeader(const std::string& line) {
  static constexpr const char* names[] = {"from",       "to",         "cc",         "date",
                                          "subject",    "content-type", "mime-version", "received",
                                          "message-id", "return-path", "reply-to",   "sender",
                                          "content-transfer-encoding"};
  for (const char* name : names)
    if (IsHeaderNamed(line, name)) return true;
  return false;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

bool IsHeaderNamed(const std::string& line, const char* name) {
  const size_t length = HeaderNameLength(line);
  return length > 0 && length == std::strlen(name) &&
         CompareIgnoringCaseN(line.c_str(), name, static_cast<long>(length)) == 0;
}

aHeaderSection ReadHeaderSection(const std::string& text, const std::function<bool()>& stopRequested) {
  aHeaderSection section;
  bool mail = false;
  size_t at = 0;
  // The line end of the last header line, put back once its folded lines
  // are joined: each joined piece is appended where it stands, so that a
  // header folded n times costs its length, not n times it.
  std::string pendingEnding;
  auto closeLast = [&] {
    if (!section.lines.empty()) section.lines.back() += pendingEnding;
    pendingEnding.clear();
  };
  for (size_t count = 0; at < text.size(); ++count) {
    if (stopRequested && count % 4096 == 4095 && stopRequested()) {
      section.stopped = true;
      return section;
    }
    const size_t newline = text.find('\n', at);
    const size_t next = newline == std::string::npos ? text.size() : newline + 1;
    size_t lineEnd = next;
    while (lineEnd > at && (text[lineEnd - 1] == '\n' || text[lineEnd - 1] == '\r')) --lineEnd;
    const std::string_view line(text.data() + at, lineEnd - at);
    const std::string_view ending(text.data() + lineEnd, next - lineEnd);
    const bool mbox = at == 0 && line.substr(0, 5) == "From ";
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !section.lines.empty()) {
      // A folded line goes on with the header before it, after one blank.
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string_view::npos) {
        section.lines.back() += ' ';
        section.lines.back().append(line.substr(first));
      }
      pendingEnding.assign(ending);
    } else if (mbox || HeaderNameLength(line) > 0) {
      closeLast();
      const std::string header(line);
      mail = mail || IsMailHeader(header);
      section.lines.push_back(header);
      pendingEnding.assign(ending);
    } else {
      break;
    }
    at = next;
  }
  closeLast();
  if (!mail) return {};
  section.end = at;
  return section;
}

std::string DecodeHeaderLine(const std::string& line, size_t& dropped) {
  const size_t colon = HeaderNameLength(line);
  if (colon == 0) return line;
  const std::string value = WithoutLineEnd(line.substr(colon + 1));
  std::string utf8;
  if (value.find("=?") != std::string::npos) {
    if (EnsureMimeLibrary() == nullptr) return line;
    char* decoded = MimeLibrary().utilsHeaderDecodeText(nullptr, value.c_str());
    if (decoded == nullptr) return line;
    utf8 = decoded;
    MimeLibrary().free(decoded);
  } else if (IsUtf8WithNonAscii(value)) {
    utf8 = value;
  } else {
    return line;
  }
  return line.substr(0, colon + 1) + Utf8ToLatin1(utf8, dropped) +
         line.substr(WithoutLineEnd(line).size());
}

std::string HeaderValue(const std::vector<std::string>& lines, const char* name) {
  for (const std::string& line : lines) {
    if (!IsHeaderNamed(line, name)) continue;
    std::string value = WithoutLineEnd(line.substr(line.find(':') + 1));
    size_t first = 0;
    while (first < value.size() && (value[first] == ' ' || value[first] == '\t')) ++first;
    return value.substr(first);
  }
  return {};
}
