// Parsing a labelled message: header lines become the message's attributes;
// attachments, uuencoded data and forwarded messages become regions of their
// own; every run of equally labelled lines becomes one element.

#include <cstdio>
#include <cstring>

#include "cppbase/message.h"
#include "emupp/elements.h"
#include "emupp/email_message.h"
#include "emupp/fsm_matcher.h"
#include "emupp/nested_parts.h"
#include "fsm/fsmalgorithms.h"

namespace {

// Turns the flat list of lines that scanning has typed into a tree the message can step through.
// The header pass stores sender, date and subject as attributes and marks the lines it used as
// deleted. The body pass then walks the list once, with its state in one struct, and replaces each
// finished run by a single region that adopts the lines. Such a replacement can shift the lines
// behind it, so the closing helpers return the index where the walk goes on. The header pass has
// to come first, because signatures are built with the sender's address.
constexpr size_t headerTextSize = 1024;  // header values, with the end mark
// The width 255 in the sscanf format of parseBody() is this size less one; the two have to change
// together.
constexpr size_t partWordSize = 256;     // words of a part label, with the end mark

enum : int32_t { dateAttribute = 0, nameAttribute = 1, addressAttribute = 2, subjectAttribute = 3 };

// The text up to its last line-feed, cut to fit a header value.
std::string HeaderValue(const char* text) {
  std::string value(text);
  // Only the last line-feed and what follows it go, so earlier ones in a value of several lines
  // stay.
  const size_t lineFeed = value.rfind('\n');
  if (lineFeed != std::string::npos) value.erase(lineFeed);
  if (value.size() > headerTextSize - 1) value.resize(headerTextSize - 1);
  return value;
}

// Relies on the block types standing together in the enum. A type added between these two is
// collected into blocks and needs its own case in completeBlock(), or it becomes a quoted element.
bool IsBlockType(int32_t type) { return type >= graphicRegion && type <= itemStartRegion; }

// A further item start does not close an item block, so a whole list becomes one element.
bool SameBlockType(int32_t a, int32_t b) {
  const auto item = [](int32_t t) { return t == itemStartRegion ? itemRegion : t; };
  return item(a) == item(b);
}

}  // namespace

void anEMAILMessage::parse() {
  if (contextField.traceFlag != 0)
    report(35707, informationSeverity, "anEMAILMessage: parse(): Parsing Message... ");
  parseHeader();
  parseBody();
}

void anEMAILMessage::parseHeader() {
  FSMStatus* st = status();
  bool headerSeen = false;
  for (const auto& child : children) {
    const int32_t type = child->type();
    // The first line of one of these types ends the pass and keeps its type, so parseBody() still
    // finds it.
    if ((type >= mimeRegion && type <= forwardStartRegion) || (type >= dataRegion && type <= itemStartRegion))
      break;
    if (type < mimeRegion || type > itemStartRegion) continue;
    // A blank line ends the headers only once something came before it. A leading one is tried as
    // a sender line below and counts as seen, so a second one would end the pass.
    if (type == blankRegion && headerSeen) break;
    headerSeen = true;
    const char* cooked = child->cookedForm();
    const std::string text = cooked != nullptr ? cooked : "";
    if (type == fromHeaderRegion || type == blankRegion) {
      const anFsmMatcher* from = resourcesField.matcher(aMessageResources::fromSlot);
      FSM* matched = from != nullptr ? from->match(text.c_str(), nullptr) : nullptr;
      // The match is reduced to its best path, and name and address are both read from that path,
      // so they belong to the same reading of the line.
      anOwnedMachine plain(matched != nullptr ? FSMRmEpsilon(matched, 1, st) : nullptr, {st});
      anOwnedMachine path(plain != nullptr ? FSMBestPath(plain.get(), st) : nullptr, {st});
      for (auto [slot, index] : {std::pair{aMessageResources::fromNameSlot, nameAttribute},
                                 std::pair{aMessageResources::fromAddressSlot, addressAttribute}}) {
        const anFsmMatcher* matcher = resourcesField.matcher(slot);
        std::string value;
        if (path != nullptr && matcher != nullptr && matcher->bestText(nullptr, path.get(), value))
          attributes.set(index, HeaderValue(value.c_str()).c_str());
        else
          attributes.set(index, nullptr);
      }
    } else if (type == dateHeaderRegion) {
      const size_t colon = text.find(':');
      if (colon != std::string::npos) {
        const std::string date = text.substr(colon + 1);
        std::string spoken;
        if (matchText(aMessageResources::dateSlot, date.c_str(), spoken)) {
          // The original text goes along because the hour written there decides between A and P.
          fixMeridiem(date.c_str(), spoken);
          attributes.set(dateAttribute, HeaderValue(spoken.c_str()).c_str());
        } else {
          attributes.set(dateAttribute, HeaderValue(date.c_str()).c_str());
        }
      }
    } else if (type == subjectHeaderRegion) {
      const size_t colon = text.find(':');
      // Skips the colon and the character after it: in "Subject: Hi" the colon is at 7 and the
      // value starts at 9. The limit keeps a line that ends at its colon within the text and gives
      // an empty value.
      const size_t start = colon == std::string::npos ? 0 : std::min(colon + 2, text.size());
      attributes.set(subjectAttribute, HeaderValue(text.c_str() + start).c_str());
    }
    // Lines that set no attribute get here too, so parseBody() passes over them as well.
    child->setType(deletedRegion);
  }
}

namespace {

// The state of the body pass over a message's children.
struct aBodyPass {
  // uuFlag is set between a start line and its end line; uuPending means the end line was seen and
  // the region is closed on the next turn.
  bool uuPending = false, uuFlag = false, partHeader = false;
  size_t uuStart = 0;
  bool partPending = false;
  size_t partFirst = 0;
  int partFields = 0;
  char partWord[partWordSize] = {}, partMedia[partWordSize] = {}, partName[partWordSize] = {};
  bool forwarded = false;
  size_t forwardStart = 0;
  int32_t nesting = 0;
  // -1 stands for no open block.
  int32_t blockType = -1;
  size_t blockFirst = 0;
  int32_t blockLines = 0;
  int64_t blockLength = 0;
};

}  // namespace

void anEMAILMessage::parseBody() {
  aBodyPass s;
  const char* sender = attributes.get(addressAttribute);
  const std::string senderText = sender != nullptr ? sender : "";
  // Moves children [first, end) into region, which takes their place.
  const auto enclose = [&](size_t first, size_t end, std::unique_ptr<aTextElement> region) {
    // With first 4 and end 7, children 4 to 6 move into the region, it becomes child 4, and the
    // former child 7 is now child 5. That is why the helpers below return first + 1.
    if (end > first) region->adoptChildren(children, first, end - 1);
    insertChild(first, std::move(region));
  };
  const auto signature = [&](int32_t fallback, bool withSender) {
    return NewSignatureElement(s.blockLines, fallback, *this,
                               withSender && sender != nullptr ? senderText.c_str() : nullptr);
  };
  // Closes the open block ending before end; last: the block ends the body.
  const auto completeBlock = [&](size_t end, bool last) {
    const int32_t n = s.blockLines;
    const int64_t average = n > 0 ? s.blockLength / n : 0;
    bool atEnd = false;
    if (!last && depth == 0 && end < children.size() && lastLineField > firstLineField)
      atEnd = static_cast<double>(children[end]->firstLine() - firstLineField) /
                  static_cast<double>(lastLineField - firstLineField) >
              0.8;
    const aLanguage* language = languageField;
    std::unique_ptr<aTextElement> element;
    switch (s.blockType) {
      case graphicRegion:
        if (last || atEnd) element = signature(graphicRegion, false);
        else element = std::make_unique<aGraphicElement>(n, contextField, language);
        break;
      case headlineRegion:
        element = std::make_unique<aHeadlElement>(n, contextField, language);
        break;
      case itemRegion:
      case itemStartRegion:
        element = std::make_unique<anItemElement>(n, contextField, language);
        break;
      case ptextRegion:
        // Tested before the other cases, since a quotation at the end would otherwise be taken for
        // a signature.
        if (isQuotedBlock(s.blockFirst, end)) {
          for (size_t i = s.blockFirst; i < end; ++i) {
            children[i]->setType(quotedRegion);
            children[i]->setLabel(RegionTypeName(quotedRegion));
          }
          element = std::make_unique<aQuotedElement>(n, depth, contextField, resourcesField);
        } else if (last) {
          element = signature(ptextRegion, depth != 0);
        } else if (atEnd) {
          element = signature(ptextRegion, false);
        } else if (n < 4 || average >= 25) {
          // Many short lines are taken for columns: 5 lines with a total length of 124 average 24
          // and make a table, while a total of 125 gives 25 and stays text, as do 3 lines of any
          // length.
          element = std::make_unique<aPtextElement>(n, contextField, language);
        } else {
          element = std::make_unique<aTableElement>(n, contextField, language);
        }
        break;
      case sigRegion:
        element = signature(ptextRegion, true);
        break;
      case tableRegion:
        element = std::make_unique<aTableElement>(n, contextField, language);
        break;
      case addressRegion:
        element = std::make_unique<anAddressElement>(n, contextField, language);
        break;
      default:  // quotedRegion
        element = std::make_unique<aQuotedElement>(n, depth, contextField, resourcesField);
        break;
    }
    const size_t first = s.blockFirst;
    enclose(first, end, std::move(element));
    s.blockType = -1;
    s.blockLines = 0;
    s.blockLength = 0;
    return first + 1;  // where the line at end now stands
  };
  const auto completePart = [&](size_t end) {
    auto part = std::make_unique<aNonTextRegion>(s.partFields >= 2 ? s.partMedia : "", contextField,
                                                 languageField);
    if (s.partFields == 3) part->setAttribute(aNonTextRegion::nameAttribute, s.partName);
    const size_t first = s.partFirst;
    enclose(first, end, std::move(part));
    s.partPending = false;
    return first + 1;
  };
  const auto completeUuencoded = [&](size_t end) {
    const size_t first = s.uuStart;
    enclose(first, end, std::make_unique<aNonTextRegion>("uuencoded", contextField, languageField));
    s.uuPending = false;
    return first + 1;
  };

  for (size_t i = 0; i < children.size(); ++i) {
    // Done before the line is taken, because closing the region moves it. Waiting one turn lets
    // the region include the end line.
    if (s.uuPending) i = completeUuencoded(i);
    anVAVTextRegion& line = *children[i];
    const int32_t type = line.type();
    // A deleted line does not close a block; inside one it is adopted with the rest but not
    // counted.
    if (type == deletedRegion) continue;
    // A block never reaches over a line that is no part of it.
    if (s.blockType != -1 && !s.forwarded && !SameBlockType(type, s.blockType))
      i = completeBlock(i, false);
    if (type == dataRegion) {
      s.partHeader = false;
      continue;
    }
    if (type == mimeRegion) {
      // The next boundary ends an attachment, and its own line stays outside.
      if (s.partPending) i = completePart(i);
      s.partHeader = true;
      children[i]->setType(deletedRegion);
      continue;
    }
    if (s.partHeader) {
      if (type == contentTypeHeaderRegion) {
        const char* label = line.label() != nullptr ? line.label() : "";
        s.partMedia[0] = s.partName[0] = '\0';
        // The label was composed while scanning: "HDR_CONTENTT image/gif cat.gif" gives three
        // fields, the same without a name gives two, and "HDR_CONTENTT text" marks a part that is
        // no attachment.
        s.partFields = std::sscanf(label, "%255s %255s %255s", s.partWord, s.partMedia, s.partName);
        if (std::strcmp(s.partMedia, "text") != 0) {
          s.partPending = true;
          s.partFirst = i;
        } else {
          line.setType(deletedRegion);
        }
      } else if (type == blankRegion) {
        s.partHeader = false;
      } else if (type == miscHeaderRegion) {
        line.setType(deletedRegion);
      }
    }
    if (type == uuEndRegion && s.uuFlag) {
      s.uuFlag = false;
      s.uuPending = true;
    } else if (type == uuStartRegion) {
      s.uuFlag = true;
      s.uuStart = i;
    }
    if (type == forwardStartRegion) {
      if (!s.forwarded) {
        s.forwarded = true;
        s.forwardStart = i;
        line.setType(deletedRegion);
      }
      // Start lines inside a forwarded message only raise the count and keep their type for the
      // nested message.
      ++s.nesting;
      continue;
    }
    if (s.forwarded) {
      // Start, start, end, end counts 1, 2, 1, 0, so an inner end line does not close the outer
      // message.
      if ((type == forwardEndRegion || i + 1 == children.size()) && --s.nesting == 0) {
        s.forwarded = false;
        if (type == forwardEndRegion) line.setType(deletedRegion);
        auto nested = std::make_unique<aForwardedEMAILMessage>(depth + 1, contextField, resourcesField);
        nested->setFirstLine(children[s.forwardStart]->firstLine());
        nested->setLastLine(line.firstLine());
        const size_t first = s.forwardStart;
        enclose(first, i, std::move(nested));
        i = first + 1;
      }
      continue;
    }
    if (!IsBlockType(type)) continue;
    if (s.blockType == -1) {
      s.blockType = type;
      s.blockFirst = i;
    }
    ++s.blockLines;
    s.blockLength += line.cookedLength();
  }
  // The size is read anew for each call, since closing a block changes it. The attachment comes
  // last, so that it also adopts elements made after its header.
  if (s.uuPending) completeUuencoded(children.size());
  else if (s.blockType != -1) completeBlock(children.size(), true);
  // Attachment data is never read out, even without a closing boundary.
  if (s.partPending) completePart(children.size());
}
