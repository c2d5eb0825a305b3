// Signature elements: classification on the first step, the part elements
// with their introductions and breaks, names spoken first, and the
// fall-back to plain text or a graphic.

#include "emupp/sig_elements.h"

#include <cstring>
#include <new>
#include <vector>

#include "cppbase/message.h"
#include "emupp/email_message.h"
#include "emupp/sig_classifier.h"

namespace {

// Speaks a signature part by part, with an introduction and breaks chosen by this table. The first
// advance of aSigElement has the classifier sort its lines and replaces them with part elements,
// or falls back to a plain text or graphic holder. In a classified signature the first step
// processes and renders the name parts, wherever they stand; render then clears freshField, and
// later steps follow the cursor through the other parts. The three methods share freshField and
// the cursor, so each step needs advance, process and render in that order.
const aSigPartKind partKinds[9] = {
    {"email", "SIG_EMAIL", 8, sigEmailText, false, false},
    {"web", "SIG_WEB", 0, sigWebText, false, false},
    {"phone", "SIG_PHONE", 16, sigPhoneText, false, false},
    {"fax", "SIG_FAX", 32, sigFaxText, false, false},
    {"name", "SIG_NAME", 0, sigNameText, false, false},
    {"postal", "SIG_POSTAL", 0, sigPostalText, true, false},
    {"title", "SIG_TITLE", 0, std::nullopt, false, false},
    {"quote", "SIG_QUOTE", 0, sigQuoteText, false, false},
    {"misc", "SIG_MISC", 0, std::nullopt, false, true},
};

}  // namespace

const aSigPartKind* SigPartKind(int32_t symbol) {
  // Symbols count from 1, so symbol 5 selects the fifth row, "name". Any symbol outside 1 to 9
  // gives null, which addParts has to check.
  return symbol >= 1 && symbol <= 9 ? &partKinds[symbol - 1] : nullptr;
}

aSigPartElement::aSigPartElement(const aSigPartKind& kind, int32_t lineCount,
                                 const aRegionContext& context, const aLanguage* language)
    : aCountedElement(kind.typeName, lineCount, context, language), kind(kind) {}

void aSigPartElement::render() {
  // A silent kind, "misc" in the table, writes nothing at all: no introduction, no lines and no
  // break.
  if (kind.silent) return;
  auto writeBreak = [&] {
    writeParameter(breakText);
    if (streamField != nullptr) *streamField << ' ';
  };
  if (kind.intro) {
    writeParameter(*kind.intro);
    if (streamField != nullptr) *streamField << ' ';
  }
  for (const auto& line : children) {
    line->setStream(streamField);
    line->render();
    // A postal part of three lines gets three breaks, so that each address line stands apart; a
    // phone part of three lines gets one, after the last.
    if (kind.breakAfterEachLine) writeBreak();
  }
  if (!kind.breakAfterEachLine) writeBreak();
}

aSigElement::aSigElement(int32_t lineCount, int32_t fallbackKind, const aRegionContext& context,
                         const aLanguage* language, aSigBlockClassifier* classifier,
                         anEMAILMessage* owner)
    : aCountedElement("signature", lineCount, context, language), owner(owner),
      fallbackKind(fallbackKind), classifier(classifier) {}

void aSigElement::setSender(const char* text) {
  if (text != nullptr) senderField = text;
  else senderField.reset();
}

bool aSigElement::isName(const anVAVTextRegion& child) const {
  const char* name = NameOf(child);
  return name != nullptr && std::strcmp(name, "name") == 0;
}

// Leaves the element as a non-signature. With a graphic or ptext kind the lines move into one
// holder, which becomes the sole child; with another kind they stay direct children.
void aSigElement::fallBack(int32_t n) {
  isSignatureField = false;
  setAttribute(resultAttribute, "no");
  std::unique_ptr<aTextElement> holder;
  if (fallbackKind == graphicRegion)
    holder = std::make_unique<aGraphicElement>(n, contextField, languageField);
  else if (fallbackKind == ptextRegion)
    holder = std::make_unique<aPtextElement>(n, contextField, languageField);
  if (holder == nullptr) return;
  // The range is inclusive, and size() - 1 would wrap around for an empty list, hence the test.
  if (!children.empty()) holder->adoptChildren(children, 0, children.size() - 1);
  children.clear();
  children.push_back(std::move(holder));
}

// Zero for n stands for the element's own line count. Falling back still returns true, since plain
// text is a valid outcome; false is left for too many lines or exhausted memory.
bool aSigElement::parse(int32_t n) {
  if (n == 0) n = lineCountField;
  if (children.size() > maximumLines) {
    report(35901, errorSeverity, "emupp: aSigElement::parse() too many lines in signature part ");
    return false;
  }
  std::vector<std::string> lines;
  lines.reserve(children.size());
  for (const auto& child : children) {
    const char* cooked = child->cookedForm();
    // A line without a cooked form still takes an empty row, so the rows the classifier sees keep
    // their positions.
    lines.emplace_back(cooked != nullptr ? cooked : "");
  }
  std::vector<aFunctionBlockEntry> block;
  if (classifier == nullptr || !classifier->run(lines, sender(), block)) {
    fallBack(n);
    return true;
  }
  isSignatureField = true;
  setAttribute(resultAttribute, "yes");
  // The classifier's block holds its own copies of the text, so the original lines can go before
  // the parts are added.
  clearChildren();
  return addParts(block);
}

bool aSigElement::addParts(const std::vector<aFunctionBlockEntry>& block) {
  for (const aFunctionBlockEntry& entry : block) {
    const aSigPartKind* kind = SigPartKind(entry.symbol);
    // An unknown symbol costs just its own entry: it is reported and the remaining entries are
    // still added.
    if (kind == nullptr) {
      report(35902, warningSeverity, "emupp: aSigElement::parse(): WARNING: Symbol %(1) unrecognized",
             std::to_string(static_cast<uint32_t>(entry.symbol)));
      continue;
    }
    auto part = std::make_unique<aSigPartElement>(*kind, static_cast<int32_t>(entry.lines.size()),
                                                  contextField, languageField);
    try {
      for (size_t j = 0; j < entry.lines.size(); ++j) {
        // The block's lines carry no terminator, so one is added back. j numbers the lines from 0
        // within each part.
        auto line = std::make_unique<aMessageLine>(contextField, (entry.lines[j] + "\n").c_str(),
                                                   static_cast<int32_t>(j), owner);
        line->setLabel(kind->lineLabel);
        part->addChild(std::move(line));
      }
    } catch (const std::bad_alloc&) {
      report(35903, errorSeverity, "emupp: aSigElement::parse() Not enough memory ");
      return false;
    }
    children.push_back(std::move(part));
  }
  return true;
}

void aSigElement::advance() {
  // freshField stays set until render, so the separate parsed flag prevents a second
  // classification if advance is called again before then.
  if (freshField != 0 && !parsed) {
    parsed = true;
    parse(0);
    // Parsing has replaced the children, so the cursor has to be set up afresh.
    startCursor();
    // The names are spoken first, by the render of this step.
    if (isSignatureField) {
      for (const auto& child : children)
        if (isName(*child)) child->setDone(1);
      if (children.empty()) doneField = 1;
      // Returns without moving the cursor, because this step belongs to the names. An unclassified
      // element goes on to stepChild in the same call.
      return;
    }
  }
  stepChild([](const anVAVTextRegion& region) {
    const char* label = region.label();
    return label != nullptr && std::strcmp(label, "quoted") == 0;
  });
}

void aSigElement::process(int32_t) {
  // Mirrors the choice made in render: names alone while the element is fresh, afterwards the
  // cursor's region unless it is a name.
  if (isSignatureField && freshField != 0) {
    for (const auto& child : children)
      if (isName(*child)) child->process(0);
    return;
  }
  anVAVTextRegion* region = cursorRegion();
  if (region != nullptr && !(isSignatureField && isName(*region))) region->process(0);
}

void aSigElement::render() {
  if (isSignatureField && freshField != 0) {
    // Cleared even when there are no names, so the next render moves on to the cursor.
    freshField = 0;
    for (const auto& child : children)
      if (isName(*child)) {
        child->setStream(streamField);
        child->render();
        child->setType(deletedRegion);
      }
    return;
  }
  freshField = 0;
  if (isSignatureField)
    while (cursor < children.size() && isName(*children[cursor])) ++cursor;
  current = cursorRegion();
  if (current == nullptr) return;
  current->setStream(streamField);
  current->render();
  stepWhenDone();
}

std::unique_ptr<aTextElement> NewSignatureElement(int32_t lineCount, int32_t fallbackKind,
                                                  anEMAILMessage& owner, const char* sender) {
  // The element keeps a plain pointer to the owner and uses it when the first advance builds the
  // lines, so the message must outlive it.
  auto element = std::make_unique<aSigElement>(lineCount, fallbackKind, owner.context(),
                                               owner.languageSetting(),
                                               owner.resources().signatureClassifier, &owner);
  element->setSender(sender);
  return element;
}
