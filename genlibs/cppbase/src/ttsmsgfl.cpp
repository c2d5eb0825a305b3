#include "ttsmsgfl.h"

#include <algorithm>

#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/value_image.h"

namespace {

constexpr size_t none = std::string::npos;

void ReportBadCode(aMessageList& list, uint16_t number, const char* text, std::string insert1,
                   const aMessage& message) {
  list.addMessage(aMessage(number, errorSeverity, text, TTS_HERE, std::move(insert1),
                           message.messageNumberImage()));
}

// Longest insert a message shows whole: a word from outside (a module's
// argument, say) may be a megabyte.
constexpr size_t maximumInsertLength = 4096;

// An insert as the text shows it: its control characters (but the blanks
// and line ends the wrapping takes) escaped, since they come from outside
// and are no build error; a long one cut, with its length.
std::string ShowableInsert(const std::string& insert) {
  const auto escaped = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
  };
  if (insert.size() > maximumInsertLength) return ValueImage(insert, maximumInsertLength);
  if (std::none_of(insert.begin(), insert.end(), escaped)) return insert;
  std::string shown;
  for (const char c : insert) shown += escaped(c) ? CharacterImage(c, true) : std::string(1, c);
  return shown;
}

}  // namespace

std::string LocationPrefix(const aMessage& message) {
  std::string severity = message.severityImage();
  if (!severity.empty() && severity[0] >= 'a' && severity[0] <= 'z') severity[0] -= 'a' - 'A';
  std::string prefix = std::string("*** ") + alignmentMark + severity;
  bool placed = false;
  if (message.endUserColumnNumber() != 0) {
    prefix += " in column " + message.endUserColumnNumberImage();
    placed = true;
  }
  if (message.endUserLineNumber() != 0) {
    prefix += (placed ? " of line " : " in line ") + message.endUserLineNumberImage();
    placed = true;
  }
  if (!message.endUserPathName().empty())
    prefix += (placed ? " of file " : " in file ") + message.endUserPathName();
  return prefix + ":  ";
}

std::string EvaluateFormattingCode(char code, const aMessage& message, aMessageList& list, bool& rescan) {
  rescan = false;
  switch (code) {
    case '1': case '2': case '3': case '4': case '5':
      return ShowableInsert(message.insertImage(static_cast<unsigned>(code - '0')));
    case 'a': return std::string(1, alignmentMark);
    case 'b': return "\n";
    case 't': return "\t";
    case '#': case 'x': return " ";
    case 'c': return message.endUserColumnNumberImage();
    case 'l': return message.endUserLineNumberImage();
    case 'p': return message.endUserPathName();
    case 'f': return message.sourceFileName();
    case 'n': return message.sourceFileLineNumberImage();
    case 's': return message.severityImage();
    case 'i': return std::string();
    case 'w': return LocationPrefix(message);
    case '"': case '?': case 'm':
      ReportBadCode(list, 27202,
                    "The message customization code beginning \"%(1)...\" in the raw text of message %(2) "
                    "cannot be processed by EvaluateFormattingCode; it has been ignored.  "
                    "[This is a TTS engine build error, not an end-user error.]",
                    std::string(1, code), message);
      return std::string();
    default:
      ReportBadCode(list, 27203,
                    "The message customization code beginning \"%(1)...\" in the raw text of message %(2) "
                    "is malformed; it has been ignored.  "
                    "[This is a TTS engine build error, not an end-user error.]",
                    std::string(1, code), message);
      return std::string();
  }
}

size_t ProcessCustomizationCode(std::string& text, size_t position, const aMessage& message,
                                aMessageList& list) {
  if (position + 1 >= text.size()) return position + 1;
  if (text[position + 1] == '%') {
    text.erase(position, 1);
    return position + 1;
  }
  if (text[position + 1] != '(') return position + 1;
  if (position + 3 >= text.size()) {
    ReportBadCode(list, 27204,
                  "The message customization code beginning \"%(1)\" in the raw text of message %(2) "
                  "is malformed; it has been ignored.  "
                  "[This is a TTS engine build error, not an end-user error.]",
                  text.substr(position), message);
    return position + 1;
  }
  if (text[position + 3] != ')') return position + 1;
  bool rescan = false;
  const std::string value = EvaluateFormattingCode(text[position + 2], message, list, rescan);
  text.replace(position, 4, value);
  return rescan ? position : position + value.size();
}

std::string FormatMessageText(const aMessage& message, unsigned lineWidth, bool wrap, aMessageList& list) {
  std::string text = message.messageText();
  for (size_t p = text.find('%'); p != none; p = text.find('%', p))
    p = ProcessCustomizationCode(text, p, message, list);
  if (wrap) WrapMessageText(text, message, lineWidth, list);
  return text;
}

// One walk over the text, building the wrapped text beside it. A line takes
// at most lineWidth characters (the hanging indent included) and breaks at
// the start of its last run of blanks; a word longer than a line is split.
// Every line takes at least one character, so an indent at or past the width
// cannot stall the walk. What follows a break point is walked again as the
// start of the next line: it waits in a short pending text, so the work stays
// linear in the length of the text.
void WrapMessageText(std::string& text, const aMessage& message, unsigned lineWidth, aMessageList& list) {
  const size_t maxIndent = lineWidth > 0 ? lineWidth - 1 : 0;
  std::string wrapped;
  wrapped.reserve(text.size() + text.size() / (lineWidth > 0 ? lineWidth : 1) + 16);
  std::string pending;  // already walked once: no control characters
  size_t pendingAt = 0;
  size_t next = 0;      // in text
  size_t column = 1;
  size_t indent = 0;
  size_t lineStart = 0;
  size_t breakPosition = none;
  size_t charactersOnLine = 0;
  bool previousBlank = false;
  bool lineEnded = false;

  auto atEnd = [&] { return pendingAt >= pending.size() && next >= text.size(); };
  auto current = [&] { return pendingAt < pending.size() ? pending[pendingAt] : text[next]; };
  auto advance = [&] {
    if (pendingAt < pending.size())
      ++pendingAt;
    else
      ++next;
  };
  // The blanks at the start of a new line vanish; the hanging indent replaces them.
  auto startLine = [&] {
    while (!atEnd() && current() == ' ') advance();
    const size_t n = std::min(indent, maxIndent);
    wrapped.append(n, ' ');
    lineStart = wrapped.size();
    column = n + 1;
    breakPosition = none;
    charactersOnLine = 0;
    previousBlank = false;
    lineEnded = false;
  };

  while (!atEnd()) {
    const unsigned char c = static_cast<unsigned char>(current());
    if (c < 32 || c == 127) {
      advance();
      if (c == '\t') {
        wrapped += '?';
        continue;
      }
      if (c == '\n' || c == '\r') {
        lineEnded = true;
        wrapped += static_cast<char>(c);
        continue;
      }
      if (c == static_cast<unsigned char>(alignmentMark)) {
        indent = column - 1;
        continue;
      }
      list.addMessage(aMessage(27201, errorSeverity,
                               "The text of message %(1) contains the control character %(2); the "
                               "control character has been replaced by a blank.  "
                               "[This is a TTS engine build error, not an end-user error.]",
                               TTS_HERE, message.messageNumberImage(),
                               CharacterImage(static_cast<char>(c))));
      // Control characters come only from the text, so nothing is pending.
      pending.assign(1, ' ');
      pendingAt = 0;
      continue;
    }
    if (lineEnded) {
      startLine();
      continue;
    }
    if (column > lineWidth && charactersOnLine > 0) {
      const size_t at =
          (breakPosition != none && breakPosition > lineStart) ? breakPosition : wrapped.size();
      pending = wrapped.substr(at) + pending.substr(pendingAt);
      pendingAt = 0;
      wrapped.resize(at);
      wrapped += '\n';
      startLine();
      continue;
    }
    const bool blank = c == ' ';
    if (blank && !previousBlank) breakPosition = wrapped.size();
    previousBlank = blank;
    ++column;
    ++charactersOnLine;
    wrapped += static_cast<char>(c);
    advance();
  }
  text.swap(wrapped);
}
