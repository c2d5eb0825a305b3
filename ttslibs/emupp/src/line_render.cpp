// Lines: soft breaks unfolded, separators told apart, processed texts
// written out with the markup tags replaced by their parameter texts.

#include <cstring>
#include <iostream>
#include <string_view>

#include "emupp/email_message.h"
#include "emupp/system_parameters.h"
#include "emupp/text_region.h"

namespace {

bool IsTokenBreak(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A letter, a digit or a character above 128 before the line end.
bool HasWordCharacter(const std::string& text) {
  for (char c : text) {
    if (c == '\n') break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        static_cast<unsigned char>(c) > 128)
      return true;
  }
  return false;
}

// '=' before the line end becomes a blank, "=20" three blanks.
void UnfoldSoftBreaks(std::string& text) {
  // Stops at the first line end. Three characters are replaced by three, so end stays valid:
  // "a=20b" becomes "a", three blanks and "b".
  const size_t end = std::min(text.find('\n'), text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] != '=') continue;
    if (i + 1 == end) text[i] = ' ';
    else if (i + 2 < end && text[i + 1] == '2' && text[i + 2] == '0')
      text.replace(i, 3, "   ");
  }
}

}  // namespace

void anVAVTextRegion::writeParameter(aVAVParameterText which) {
  if (streamField != nullptr && contextField.parameterTexts != nullptr)
    *streamField << contextField.parameterTexts->text(which);
}

// Tags are recognised as whole words between white space; one joined to other text is written out
// as it stands. Runs of white space come out as single blanks, and a line without words still
// gives its line end.
void anVAVTextRegion::renderLine(const char* text) {
  if (streamField == nullptr || text == nullptr) return;
  std::ostream& out = *streamField;
  bool first = true, itemMode = false, cell = false;
  const auto tagText = [&](aVAVParameterText which) {
    if (!first) out << ' ';
    writeParameter(which);
    out << ' ';
  };
  const char* p = text;
  while (true) {
    while (*p != '\0' && IsTokenBreak(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && !IsTokenBreak(*p)) ++p;
    const std::string_view token(start, static_cast<size_t>(p - start));
    if (contextField.traceFlag == 1) std::cerr << "renderLine(): lp = " << token << '\n';
    if (token == "<itemnum>") {
      tagText(breakText);
      itemMode = true;
    } else if (token == "</itemnum>") {
      out << ' ';
      writeParameter(breakText);
      out << ' ';
      itemMode = false;
    } else if (token == "<tr>") {
      writeParameter(breakText);
      out << ' ';
      cell = false;
    } else if (token == "</tr>") {
      tagText(breakText);
      cell = false;
    } else if (token == "<td>") {
      // The column text goes between cells, not before the first: a row with three td tags gets it
      // twice. Row tags reset the flag for the next row.
      if (cell) tagText(tblColumnText);
      cell = true;
    } else if (token == "<cap>" || token == "<emph>") {
      tagText(emphasisText);
    } else if (token == "<ellipsis>") {
      tagText(ellipsisText);
    } else if (token == "<emoticon>") {
      tagText(emoticonOpenText);
    } else if (token == "</emoticon>") {
      tagText(emoticonCloseText);
    } else if (itemMode) {
      // Between the item tags each word is announced with the item text in front, except "0",
      // which is left out.
      if (token != "0") {
        writeParameter(itemText);
        out << "  " << token << ' ';
      }
    } else {
      out << token << ' ';
    }
    first = false;
  }
  out << '\n';
}

// Settles the type and the processed text that render uses later. Unfolding has to come first: the
// digits in "=20" would otherwise count as word characters, and a line holding nothing else would
// not become a separator.
void aMessageLine::process(int32_t flags) {
  std::string text = cooked();
  UnfoldSoftBreaks(text);
  setCookedFrom(text.c_str());
  if (typeField == blankRegion || typeField == deletedRegion) return;
  // A line such as "-----" ends here as a separator, without going through the owner's
  // processLine.
  if (!HasWordCharacter(text)) {
    setType(separatorRegion);
    setLabel(RegionTypeName(separatorRegion));
    return;
  }
  if (ownerField != nullptr) setCookedFrom(ownerField->processLine(text.c_str(), flags).c_str());
}

// A separator is written as the medium silence text in place of its characters, and a deleted line
// gives nothing, not even a line end.
void aMessageLine::render() {
  if (typeField == deletedRegion || streamField == nullptr) return;
  if (typeField == separatorRegion) {
    writeParameter(mediumSilenceText);
    *streamField << '\n';
    return;
  }
  renderLine(cookedForm());
}
