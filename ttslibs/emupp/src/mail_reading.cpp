// The message text as the line scanner expects it. Only the message after
// a separator line is read this way: what comes before it is dropped anyway.

#include "emupp/mail_reading.h"

#include "emupp/emupp_module.h"
#include "emupp/mail_headers.h"
#include "emupp/mime_parts.h"

namespace {

// Where the message proper starts: after the first separator line, if any.
size_t MessageStart(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t newline = text.find('\n', at);
    if (text.compare(at, 4, "-~-~") == 0) return newline == std::string::npos ? text.size() : newline + 1;
    if (newline == std::string::npos) break;
    at = newline + 1;
  }
  return 0;
}

// A boundary that starts no line of the parts.
std::string FreshBoundary(const std::vector<aFlatPart>& parts) {
  for (unsigned round = 0;; ++round) {
    const std::string boundary = "=_emupp_part_" + std::to_string(round);
    bool used = false;
    for (const aFlatPart& part : parts)
      used = used || part.content.find("--" + boundary) != std::string::npos;
    if (!used) return boundary;
  }
}

// A message comes from a third party: an escape or control tag of its own
// would change the channel's settings for the mails after it. Every
// backslash becomes a blank, so that what it began is read as words; a
// bookmark that is a word of its own stays, as the client's.
void EscapesAsWords(std::string& text) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
    size_t end = at;
    while (end < text.size() && !white(text[end])) ++end;
    const bool wordStart = at == 0 || white(text[at - 1]);
    if (wordStart && IsBookMarkEscape(std::string_view(text).substr(at, end - at))) {
      at = end - 1;
      continue;
    }
    text[at] = ' ';
  }
}

aMailReading ReadableMail(const std::string& text, const std::function<bool()>& stopRequested) {
  aMailReading reading;
  const size_t start = MessageStart(text);
  const std::string message = text.substr(start);
  const aHeaderSection section = ReadHeaderSection(message, stopRequested);
  if (section.stopped) {
    reading.stopped = true;
    return reading;
  }
  if (section.lines.empty()) {
    reading.text = text;
    return reading;
  }
  std::string body = message.substr(section.end);
  // The empty line that ends the headers belongs to neither.
  if (body.compare(0, 2, "\r\n") == 0) body.erase(0, 2);
  else if (body.compare(0, 1, "\n") == 0) body.erase(0, 1);
  aFlatBody flat;
  const bool flattened = FlattenBody(HeaderValue(section.lines, "content-type"),
                                     HeaderValue(section.lines, "content-transfer-encoding"), body, flat);
  reading.unreadable = std::move(flat.unreadable);
  reading.dropped = flat.dropped;

  reading.text = text.substr(0, start);
  for (const std::string& line : section.lines) {
    const bool content = IsHeaderNamed(line, "content-type") || IsHeaderNamed(line, "content-transfer-encoding");
    if (flattened && content) continue;
    reading.text += DecodeHeaderLine(line, reading.dropped);
  }
  if (!flattened) {
    reading.text += message.substr(section.end);
    return reading;
  }
  if (flat.parts.size() == 1 && flat.parts.front().text) {
    reading.text += "\n" + flat.parts.front().content;
    return reading;
  }
  const std::string boundary = FreshBoundary(flat.parts);
  reading.text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
  for (const aFlatPart& part : flat.parts) reading.text += "--" + boundary + "\n" + part.headers + "\n" + part.content;
  reading.text += "--" + boundary + "--\n";
  return reading;
}

}  // namespace

aMailReading ReadMail(const std::string& text, const std::function<bool()>& stopRequested) {
  aMailReading reading = ReadableMail(text, stopRequested);
  EscapesAsWords(reading.text);
  return reading;
}
