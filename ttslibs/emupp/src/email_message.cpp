// Loading a message: lines with their line ends made uniform, quotations
// and lists set apart by empty lines, bullets made hyphens.

#include "emupp/email_message.h"

#include <new>

#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"

namespace {

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Position of the first character that is not white space, or npos.
size_t FirstNonWhite(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (!IsWhite(line[i])) return i;
  return std::string::npos;
}

bool IsQuoted(const std::string& line) {
  const size_t at = FirstNonWhite(line);
  return at != std::string::npos && line[at] == '>';
}

// A bullet line has '*', '+', '.' or '-' as its first character that is not
// white space; a hyphen followed by "----" is a rule, not a bullet, and a line
// beginning "--" (a MIME boundary) is never one. The bullet becomes '-' in
// cooked.
bool MakeBullet(std::string& cooked) {
  if (cooked.compare(0, 2, "--") == 0) return false;
  const size_t at = FirstNonWhite(cooked);
  if (at == std::string::npos) return false;
  const char c = cooked[at];
  if (c == '*' || c == '+' || c == '.') {
    cooked[at] = '-';
    return true;
  }
  return c == '-' && cooked.find("----", at) == std::string::npos;
}

}  // namespace

anEMAILMessage::anEMAILMessage(const aRegionContext& context, const aMessageResources& resources)
    : aTextElement("message", context, resources.language), resourcesField(resources) {
  for (int32_t index : {1, 2, 4, 5, 0, 3}) attributes.set(index, nullptr);
  freshField = 1;
  // Messages inside this one are read from its lines and share its cut.
  if (contextField.cutAfterLine == nullptr) contextField.cutAfterLine = &cutAfterLineField;
}

void anEMAILMessage::storeLine(const std::string& raw, const std::string& cooked, int32_t number) {
  auto line = std::make_unique<aMessageLine>(contextField, raw.c_str(), number, this);
  if (cooked != raw) line->setCookedFrom(cooked.c_str());
  children.push_back(std::move(line));
}

int anEMAILMessage::initialParse(std::istream& input, bool trace) {
  if (trace && contextField.messages != nullptr)
    contextField.messages->addMessage(aMessage(
        35708, informationSeverity, "anEMAILMessage: initialParse(): Loading Message...", TTS_HERE));
  firstLineField = 0;
  int32_t stored = 0;
  bool inQuotation = false;
  bool inList = false;
  std::string line;
  while (std::getline(input, line)) {
    if (stored == longestMessage) {
      if (contextField.messages != nullptr)
        contextField.messages->addMessage(
            aMessage(35710, warningSeverity,
                     "emupp: This file is longer than %(1) lines. I am truncating to the above "
                     "length.",
                     TTS_HERE, UnsignedImage(longestMessage)));
      cutAfterLineField = stored;
      break;
    }
    if (!line.empty() && line.back() == '\r') line.back() = '\n';
    else line += '\n';
    std::string cooked;
    try {
      cooked.reserve(line.size() + 2);
    } catch (const std::bad_alloc&) {
      if (contextField.messages != nullptr)
        contextField.messages->addMessage(
            aMessage(35709, errorSeverity, "emupp: Allocation of aux buffer [%(1) chars] failed.",
                     TTS_HERE, UnsignedImage(static_cast<uint32_t>(line.size() + 2))));
      return -1;
    }
    if (line.compare(0, 4, "-~-~") == 0) return 0;
    cooked = line;
    const int32_t number = stored + 1;
    const bool quoted = IsQuoted(line);
    bool considerBullet = false;
    if (!inQuotation) {
      if (line.compare(0, 5, ">From") == 0) {
        line.erase(0, 1);
        cooked = line;
      } else if (quoted) {
        inQuotation = true;
        storeLine("\n", "\n", number);
      } else {
        considerBullet = true;
      }
    } else if (!quoted) {
      inQuotation = false;
      storeLine("\n", "\n", number);
    } else {
      considerBullet = true;
    }
    if (considerBullet) {
      const bool bullet = MakeBullet(cooked);
      if (!inList && bullet) {
        inList = true;
        storeLine("\n", "\n", number);
        if (cooked[0] == '-') cooked.insert(0, 1, ' ');
      } else if (inList && !bullet) {
        inList = false;
      }
    }
    storeLine(line, cooked, number);
    stored = number;
  }
  input.clear();
  lastLineField = stored;
  return 1;
}
