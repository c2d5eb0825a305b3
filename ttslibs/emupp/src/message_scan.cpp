// Scanning a loaded message: every line labelled by its form, runs of other
// lines handed to block analysis.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "emupp/email_message.h"

namespace {

// Gives every line of a message its type and label in one pass, on which parsing later relies.
// What a line is depends on its text and on the lines before it: a known boundary, an open
// attachment or uuencoded data changes how the next ones are read. Header and plain lines gather
// into blocks, which go to analyzeBlock() with their line and header counts when a dividing line
// or the end of the message closes them. The first failed analysis ends the scan with false.
constexpr size_t mediaTextSize = 256;     // media type and attachment name, with the end mark
constexpr size_t boundaryTextSize = 1024;  // boundary, with the end mark

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

bool IsBlankLine(const std::string& text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsOtherHeader(const std::string& text) {
  const size_t firstAt = text.find('@');
  // Two at-signs are enough, as in a continued list of addresses. Otherwise the line needs a name
  // of letters and hyphens right before a colon: "Reply-To:" passes, "Meet at 10:" does not.
  if (firstAt != std::string::npos && text.find('@', firstAt + 1) != std::string::npos) return true;
  size_t i = 0;
  while (i < text.size() && (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '-')) ++i;
  return i > 0 && i < text.size() && text[i] == ':';
}

bool IsUuencodeStart(const std::string& text) {
  unsigned mode = 0;
  char name[256];
  // Both the octal mode and the name have to be read: "begin 644 cat.gif" gives 2, "begin the
  // work" gives 0.
  return std::sscanf(text.c_str(), "begin %o %255s", &mode, name) == 2;
}

// The header type of a From, To, Date, Subject or Cc line, or 0.
int32_t SimpleHeaderType(const std::string& text) {
  if (StartsWith(text, "From:")) return fromHeaderRegion;
  if (StartsWith(text, "To:")) return toHeaderRegion;
  if (StartsWith(text, "Date:")) return dateHeaderRegion;
  if (StartsWith(text, "Subject:")) return subjectHeaderRegion;
  if (StartsWith(text, "CC:") || StartsWith(text, "Cc:") || StartsWith(text, "cc:"))
    return ccHeaderRegion;
  return 0;
}

// The text from start up to the first stop character, cut to fit size - 1.
std::string TakeUntil(const std::string& text, size_t start, const char* stops, size_t size) {
  // strchr() also finds the end mark of stops, so a zero byte in the text ends the value too.
  // start must not lie beyond the text, or substr() throws.
  size_t end = start;
  while (end < text.size() && std::strchr(stops, text[end]) == nullptr) ++end;
  return text.substr(start, std::min(end - start, size - 1));
}

// The value after key, one double quote skipped.
size_t ValueStart(const std::string& text, size_t keyAt, size_t keyLength) {
  size_t at = keyAt + keyLength;
  if (at < text.size() && text[at] == '"') ++at;
  return at;
}

// "--" and the boundary parameter: a quoted value ends at its quote, a bare
// one at white space.
std::optional<std::string> BoundaryOf(const std::string& text) {
  const size_t key = text.find("boundary=");
  if (key == std::string::npos) return std::nullopt;
  const size_t start = key + 9;
  const bool quoted = start < text.size() && text[start] == '"';
  // The size leaves room for the two hyphens: at most 1021 characters are taken, which makes 1023
  // with them. From boundary="abc" comes "--abc".
  const std::string value = TakeUntil(text, ValueStart(text, key, 9), quoted ? "\"" : " \t\r\n",
                                      boundaryTextSize - 2);
  return "--" + value;
}

// "HDR_CONTENTT <media type> <name>" for an attachment, else "HDR_CONTENTT text".
std::string PartHeaderLabel(const std::string& text, bool& isMedia) {
  isMedia = false;
  for (const char* prefix : {"audio/", "image/", "video/", "application/"}) {
    const size_t at = text.find(prefix);
    if (at == std::string::npos) continue;
    isMedia = true;
    const std::string media = TakeUntil(text, at, ";\n \t", mediaTextSize);
    // The name is looked for behind the media type and ends at a blank, so the label stays three
    // words that parseBody() can split. Without a name it ends in a blank and reads as two.
    const size_t nameKey = text.find("name=", at + media.size());
    const std::string name = nameKey == std::string::npos
                                 ? std::string()
                                 : TakeUntil(text, ValueStart(text, nameKey, 5), "\";\n \t",
                                             mediaTextSize);
    return "HDR_CONTENTT " + media + " " + name;
  }
  return "HDR_CONTENTT text";
}

}  // namespace

bool anEMAILMessage::initialScan() {
  aMessageList* messages = contextField.messages;
  if (contextField.traceFlag != 0 && messages != nullptr)
    messages->addMessage(aMessage(35701, informationSeverity, "emupp: Scanning Message... ", TTS_HERE));
  std::optional<std::string> boundary;
  bool blockOpen = false, headerSeen = false;
  size_t blockFirst = 0;
  int32_t blockLines = 0, blockHeaders = 0;
  bool dataMode = false, uuMode = false, partHeader = false;

  auto openBlock = [&](size_t at) {
    // Does nothing while a block is open, so its start and counts go on.
    if (blockOpen) return;
    blockOpen = true;
    blockFirst = at;
    blockLines = blockHeaders = 0;
    headerSeen = false;
  };
  // Closes the open block; false (after warning number) when analysis failed.
  auto closeBlock = [&](size_t end, uint16_t number) {
    // No open block counts as success. The number tells which of the calls failed.
    if (!blockOpen) return true;
    blockOpen = false;
    if (analyzeBlock(blockFirst, end, headerSeen, blockLines, blockHeaders)) return true;
    if (messages != nullptr)
      messages->addMessage(
          aMessage(number, warningSeverity, "emupp:initialScan(): analyzeBlock() failed ", TTS_HERE));
    return false;
  };

  for (size_t index = 0; index < children.size(); ++index) {
    anVAVTextRegion& line = *children[index];
    const std::string text = line.cookedForm() != nullptr ? line.cookedForm() : "";
    if (contextField.traceFlag != 0) std::cerr << "Inside scan...msg = " << text;
    int32_t type = plainLineRegion;
    std::string ownLabel;
    if (boundary && text.compare(0, boundary->size(), *boundary) == 0) {
      // Comes before the test for data, as only a boundary ends an attachment. Comparing just the
      // start of the line also accepts the closing form "--abc--".
      partHeader = true;
      dataMode = false;
      if (!closeBlock(index, 35702)) return false;
      type = mimeRegion;
    } else if (uuMode && text == "end\n") {
      // The whole line has to match, line-feed included, and only after a uuencode start.
      uuMode = dataMode = false;
      type = uuEndRegion;
    } else if (dataMode) {
      // Data is recognised before any text form, so a blank or header-like line within it keeps
      // this type and closes no block.
      type = dataRegion;
    } else if (IsBlankLine(text)) {
      if (!closeBlock(index, 35703)) return false;
      type = blankRegion;
    } else if (text[0] == '-' && (Contains(text, "End of forwarded") || Contains(text, "End of Forwarded"))) {
      // Tested before the start form, because "End of forwarded message" contains "forwarded m" as
      // well. An empty line was caught above, so there is a first character to look at.
      if (!closeBlock(index, 35704)) return false;
      type = forwardEndRegion;
    } else if (text[0] == '-' && (Contains(text, "forwarded m") || Contains(text, "Forwarded m"))) {
      if (!closeBlock(index, 35705)) return false;
      type = forwardStartRegion;
    } else if (int32_t header = SimpleHeaderType(text); header != 0) {
      openBlock(index);
      headerSeen = true;
      ++blockHeaders;
      ++blockLines;
      type = header;
    } else if (StartsWith(text, "Content-Type:") || StartsWith(text, "Content-type:")) {
      openBlock(index);
      headerSeen = true;
      ++blockHeaders;
      ++blockLines;
      type = contentTypeHeaderRegion;
      if (!boundary) {
        // Tried on each Content-Type line until one names a boundary; later ones do not replace
        // it.
        boundary = BoundaryOf(text);
      } else if (partHeader) {
        bool isMedia = false;
        ownLabel = PartHeaderLabel(text, isMedia);
        // The rest of the part is data from the next line on, further part headers included. These
        // lines do not close the block, so the range analysed at the next boundary can be longer
        // than blockLines.
        if (isMedia) dataMode = true;
      } else {
        // Outside a part's headers such a line must not look like the start of an attachment to
        // parseBody().
        type = unsetRegion;
      }
      partHeader = false;
    } else if (IsOtherHeader(text)) {
      openBlock(index);
      // Counted as a header, but headerSeen stays as it was: only the headers tested above set it.
      ++blockHeaders;
      ++blockLines;
      type = miscHeaderRegion;
    } else if (IsUuencodeStart(text)) {
      blockOpen = false;
      uuMode = dataMode = true;
      type = uuStartRegion;
    } else {
      openBlock(index);
      ++blockLines;
    }
    // Set at the end of each turn, so a block's lines all have their types when a later line
    // closes it.
    line.setType(type);
    if (!ownLabel.empty()) line.setLabel(ownLabel.c_str());
    else line.setLabel(RegionTypeName(type));
  }
  boundary.reset();
  return closeBlock(children.size(), 35706);
}
