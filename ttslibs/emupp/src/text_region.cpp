// The regions of a message: lines, elements, attributes and their images.

#include "emupp/text_region.h"

#include <cstring>
#include <iostream>

#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"

namespace {

// Implements the tree of regions that represents a message: leaves hold text, and elements own
// child regions and pass processing, rendering and stepping down to them. Children arrive from a
// sibling list through adoptChildren() or singly through insertChild(). A walk over them keeps its
// place in cursor and current: startCursor() begins it, stepChild() works on the child under the
// cursor and stepWhenDone() moves on, until doneField is set. Deleted regions stay in the tree and
// are passed over by the walk.
const char* const typeNames[] = {
    "MIME",       "UU_END",     "UU_START",   "FORWARDE", "FORWARDS",     "BLANK",
    "HDR_FROM",   "HDR_TO",     "HDR_DATE",   "HDR_SUBJECT", "HDR_CC",    "HDR_CONTENTT",
    "HDR_MISC",   "DATA",       "GRAPHIC",    "HEADL",    "ITEM",         "PTEXT",
    "SIG",        "TABLE",      "ADDRESS",    "QUOTED",   "ITEMSTART",    "TAG_FNSTRT",
    "TAG_FNEND",  "TAG_FASTRT", "TAG_FAEND",  "SEPARATOR"};

}  // namespace

const char* RegionTypeName(int32_t type) {
  if (type == deletedRegion) return "DELETED";
  // The name is found by its distance from mimeRegion, so a type added within this range needs its
  // name at the same place in the table.
  if (type < mimeRegion || type > separatorRegion) return nullptr;
  return typeNames[type - mimeRegion];
}

anVAVTextRegion::anVAVTextRegion(const aRegionContext& context)
    : contextField(context), streamField(context.initialStream) {}

void anVAVTextRegion::process(int32_t) {}
void anVAVTextRegion::render() {}
void anVAVTextRegion::advance() {}

void anVAVTextRegion::warn(uint16_t number, const char* text) const {
  report(number, warningSeverity, text);
}

void anVAVTextRegion::report(uint16_t number, aMessageSeverity severity, const char* text,
                             std::string insert1, std::string insert2, std::string insert3) const {
  if (contextField.messages != nullptr)
    contextField.messages->addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1),
                                               std::move(insert2), std::move(insert3)));
}

// This and the next accessors are fallbacks for region kinds that do not supply their own. Each
// warns and gives null or 0, so a caller that may meet any kind has to expect null.
const char* anVAVTextRegion::rawForm() {
  warn(36501, "emupp: rawForm requested on TextRegion type which does not support this request");
  return nullptr;
}

int32_t anVAVTextRegion::rawLength() {
  warn(36502, "emupp: rawLength requested on TextRegion type which does not support this request");
  return 0;
}

const char* anVAVTextRegion::cookedForm() {
  warn(36503, "emupp: cookedForm requested on TextRegion type which does not support this request");
  return nullptr;
}

int32_t anVAVTextRegion::cookedLength() {
  warn(36504,
       "emupp: cookedLength requested on TextRegion type which does not support this request");
  return 0;
}

void anVAVTextRegion::setCookedFrom(const char*) {
  warn(36505,
       "emupp: setCookedFrom requested on TextRegion type which does not support this request");
}

void anVAVTextRegion::setLabel(const char* text) {
  if (text == nullptr) labelField.reset();
  else labelField = text;
}

// The cooked text starts as a copy of the raw text, and a null text counts as empty for both.
aPCDataRegion::aPCDataRegion(const aRegionContext& context, const char* text, int32_t lineNumber)
    : anVAVTextRegion(context), rawText(text != nullptr ? text : ""), cookedText(rawText) {
  cookedLengthField = static_cast<int32_t>(cookedText->size());
  firstLineField = lineNumber;
}

void aPCDataRegion::setCookedFrom(const char* text) {
  // Null leaves no cooked text at all, a different state from an empty string although both have
  // length 0.
  if (text == nullptr) {
    cookedText.reset();
    cookedLengthField = 0;
    return;
  }
  // The region's own cooked text may be passed back in; returning here avoids assigning the string
  // from its own buffer.
  if (cookedText && text == cookedText->c_str()) return;
  cookedText = text;
  cookedLengthField = static_cast<int32_t>(cookedText->size());
}

void aPCDataRegion::print(std::ostream& stream) const {
  const std::string text = cooked();
  // With labels on, a deleted region is shown only if showDeletedFlag is set as well; with labels
  // off it is never shown.
  if (contextField.showLabelsFlag != 0) {
    if (typeField == deletedRegion) {
      if (contextField.showDeletedFlag != 0) stream << "<DELETED>\t" << text;
      return;
    }
    stream << '<' << (labelField ? *labelField : std::string()) << ">\t" << text;
    return;
  }
  if (typeField != deletedRegion) stream << text;
}

void anVAVAttributes::set(int32_t index, const char* text) {
  if (index < 0 || index >= count) {
    std::cerr << "VAV ERROR: attribute value " << index << " out of range." << std::endl;
    return;
  }
  if (text == nullptr) values[static_cast<size_t>(index)].reset();
  else values[static_cast<size_t>(index)] = text;
}

const char* anVAVAttributes::get(int32_t index) const {
  if (index < 0 || index >= count) {
    std::cerr << "VAV ERROR: attribute value " << index << " out of range." << std::endl;
    return nullptr;
  }
  // The pointer given out belongs to the stored value and holds only until that attribute is set
  // again.
  const auto& value = values[static_cast<size_t>(index)];
  return value ? value->c_str() : nullptr;
}

aTextElement::aTextElement(const char* name, const aRegionContext& context,
                           const aLanguage* language)
    : anVAVTextRegion(context), typeName(name != nullptr ? name : ""), languageField(language) {
  labelField = typeName;
}

void aTextElement::print(std::ostream& stream) const {
  stream << '<' << typeName << static_cast<const void*>(&attributes) << ">\n";
  for (const auto& child : children) child->print(stream);
  stream << "</" << typeName << ">\n";
}

bool aTextElement::hasTypeIn(const int32_t* types, int32_t count,
                             const anVAVTextRegion& region) const {
  for (int32_t i = 0; i < count; ++i)
    if (types[i] == region.type()) return true;
  return false;
}

void aTextElement::adoptChildren(aChildList& siblings, size_t first, size_t last) {
  // Both ends are included: of five siblings, first 1 and last 3 move three and leave two. A range
  // that does not fit moves nothing. The siblings must not be this element's own children, since
  // appending to that list could invalidate the iterators.
  if (first > last || last >= siblings.size()) return;
  auto begin = siblings.begin() + static_cast<std::ptrdiff_t>(first);
  auto end = siblings.begin() + static_cast<std::ptrdiff_t>(last) + 1;
  for (auto it = begin; it != end; ++it) children.push_back(std::move(*it));
  siblings.erase(begin, end);
}

const char* aTextElement::NameOf(const anVAVTextRegion& region) {
  const auto* element = dynamic_cast<const aTextElement*>(&region);
  return element != nullptr ? element->typeName.c_str() : nullptr;
}

void aTextElement::insertChild(size_t position, std::unique_ptr<anVAVTextRegion> child) {
  if (position > children.size()) position = children.size();
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), std::move(child));
}

// The walk is reset along with the list because current would otherwise point to a destroyed
// region.
void aTextElement::clearChildren() {
  children.clear();
  cursor = 0;
  current = nullptr;
}

void aTextElement::startCursor() {
  cursor = 0;
  current = cursorRegion();
}

// Deleted children are marked done on the way past. If all the rest are deleted, the cursor ends
// at children.size(), beyond the last child.
void aTextElement::skipDeleted() {
  while (cursor < children.size() && children[cursor]->type() == deletedRegion) {
    children[cursor]->setDone(1);
    ++cursor;
  }
  current = cursorRegion();
}

void aTextElement::stepWhenDone() {
  const anVAVTextRegion* region = cursorRegion();
  // The cursor stays on the last child even when that is done, because stepChild() recognises the
  // end of the walk by cursorOnLast().
  if (region != nullptr && region->isDone() && !cursorOnLast()) {
    ++cursor;
    current = cursorRegion();
  }
}

// Take the children A, a deleted one and B. The first call finishes A, stepWhenDone() moves to the
// deleted one, and the next call skips it, finishes B and sets doneField, B being the last. Where
// stepsInside accepts a child, its own advance() settles when it is done, which may take several
// calls.
void aTextElement::stepChild(bool (*stepsInside)(const anVAVTextRegion&)) {
  skipDeleted();
  anVAVTextRegion* region = cursorRegion();
  if (region == nullptr) {
    doneField = 1;
    return;
  }
  if (stepsInside(*region)) region->advance();
  else region->setDone(1);
  if (cursorOnLast() && region->isDone()) doneField = 1;
}

void aTextElement::renderChildren(bool breakAfter) {
  for (const auto& child : children) {
    // The stream is handed down at each rendering, so children write to the one their parent has
    // now.
    child->setStream(streamField);
    child->render();
    if (breakAfter) {
      writeParameter(breakText);
      if (streamField != nullptr) *streamField << ' ';
    }
  }
}

void aTextElement::processChildren(int32_t flags) {
  for (const auto& child : children) child->process(flags);
}

void aTextElement::announceNonText(int32_t kind) {
  if (kind == 0 || streamField == nullptr) return;
  int32_t count = 0;
  // The counter lives in the list of speakers, so numbering runs on across the elements that share
  // it: count 0 takes the first opening text, 1 the second, and 2 or more the third. Without a
  // list the count stays 0.
  if (contextField.speakers != nullptr) count = contextField.speakers->nonTextCount++;
  writeParameter(count == 0 ? nonTextOpen0Text : count == 1 ? nonTextOpen1Text
                                                            : nonTextOpenRestText);
  *streamField << ' ';
  static constexpr aVAVParameterText kindTexts[] = {asciiGraphicText, uuencodedText, xaiffText,
                                                    xwavText, unreadableText};
  // Another nonzero kind still gets the opening, closing and break texts, only without a text
  // naming the kind.
  if (kind >= 1 && kind <= 5) {
    writeParameter(kindTexts[kind - 1]);
    *streamField << ' ';
  }
  *streamField << ' ';
  writeParameter(nonTextCloseText);
  *streamField << ' ';
  writeParameter(breakText);
  *streamField << ' ';
}
