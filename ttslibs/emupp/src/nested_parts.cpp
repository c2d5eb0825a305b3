// Forwarded and quoted messages in the next voice, runs of quoted lines,
// and the announcement of non-text parts.

#include "emupp/nested_parts.h"

#include <cctype>
#include <cstring>
#include <string>

#include "cppbase/message.h"
#include "emupp/attachment.h"
#include "emupp/mime_parts.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"

// One class serves both kinds of nested message; the flag selects the attribute that carries the
// depth here and the parameter texts in render.
aNestedMessage::aNestedMessage(bool quoted, int32_t nestedDepth, const aRegionContext& context,
                               const aMessageResources& resources)
    : anEMAILMessage(context, resources), quotedField(quoted) {
  depth = nestedDepth;
  setAttribute(quoted ? quotedDepthAttribute : forwardedDepthAttribute,
               std::to_string(nestedDepth).c_str());
}

// Works in steps over repeated calls. The first call changes the voice and writes the opening and
// the header; each later call renders the region at the cursor. The speaker pushed at the start
// must be popped exactly once, or the text after this message would be read in the wrong voice.
void aNestedMessage::render() {
  aListOfSpeakers* speakers = contextField.speakers;
  // Several paths can find the message finished, and the flag makes only the first of them pop.
  const auto popOnce = [&] {
    if (!popped && speakers != nullptr) speakers->popSpeaker();
    popped = true;
  };
  if (freshField != 0) {
    freshField = 0;
    // Pushed even without a stream, since the pop at the end does not look at the stream either.
    if (speakers != nullptr) speakers->pushSpeaker();
    if (streamField != nullptr) {
      std::ostream& out = *streamField;
      writeParameter(shortSilenceText);
      out << ' ';
      writeParameter(quotedField ? quotedOpenText : forwardedOpenText);
      out << ' ' << depth << ' ';
      writeParameter(quotedField ? quotedCloseText : forwardedCloseText);
      out << ' ';
      writeParameter(breakText);
      out << '\n';
    }
    renderHeader();
    // Nothing of it will be rendered: the previous voice comes back now.
    if (isDone()) popOnce();
    return;
  }
  anVAVTextRegion* region = cursorRegion();
  if (region == nullptr) {
    if (isDone()) popOnce();
    return;
  }
  region->setStream(streamField);
  region->render();
  // The voice is given back in the same call that finishes the last region, before anything after
  // this message is rendered.
  if (cursorOnLast() && region->isDone()) popOnce();
  else stepWhenDone();
}

// quoteDepth is the depth around this element; the messages that closeRun creates are one deeper.
aQuotedElement::aQuotedElement(int32_t lineCount, int32_t quoteDepth, const aRegionContext& context,
                               const aMessageResources& messageResources)
    : aCountedElement("quoted", lineCount, context, messageResources.language),
      depth(quoteDepth), resources(messageResources) {}

// Besides the length, this leaves the initials found in the prefix in the initials field. Each
// call overwrites them, so splitQuotes reads them straight after the call.
int32_t aQuotedElement::quotePrefixLength(const char* text) {
  char letters[quoterInitialsSize];
  const int32_t length = QuotePrefixLength(text, letters);
  initials = letters;
  return length;
}

namespace {

bool HasTwoWords(const char* text) {
  int words = 0;
  for (const char* p = text; *p != '\0' && words < 2;) {
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') break;
    ++words;
    while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  return words >= 2;
}

}  // namespace

// Replaces the children from first up to, but not including, end with one quoted message at first.
// adoptChildren takes the last index inclusively, hence end - 1, and the run must hold at least
// one line.
void aQuotedElement::closeRun(size_t first, size_t end, const std::string& runInitials) {
  auto message = std::make_unique<aQuotedMessage>(depth + 1, contextField, resources);
  message->adoptChildren(children, first, end - 1);
  if (!runInitials.empty()) message->setAttribute(1, runInitials.c_str());
  // The reference is taken before the pointer is moved away. The scan runs once the message has
  // its lines, its initials and its place among the children.
  aQuotedMessage& scanned = *message;
  insertChild(first, std::move(message));
  scanned.initialScan();
}

// Removes the quote prefix from each line and gathers neighbouring quoted lines into runs. It
// changes children while looping over them, so the index is reset after each closed run.
void aQuotedElement::splitQuotes() {
  bool open = false;
  size_t first = 0;
  std::string runInitials;
  for (size_t i = 0; i < children.size(); ++i) {
    anVAVTextRegion& line = *children[i];
    const char* cooked = line.cookedForm();
    // A line without a cooked form neither opens nor closes a run; inside an open run it is taken
    // along.
    if (cooked == nullptr) continue;
    const int32_t prefix = quotePrefixLength(cooked);
    // Copied first, because cooked comes from the very line whose cooked form is about to be set.
    const std::string rest(cooked + prefix);
    line.setCookedFrom(rest.c_str());
    if (prefix > 0) {
      if (!open) {
        open = true;
        first = i;
        runInitials.clear();
      }
      // The last initials seen in the run are the ones used; a line without any leaves the earlier
      // ones standing.
      if (!initials.empty()) runInitials = initials;
    } else if (open && !HasTwoWords(rest.c_str())) {
      // A short reply line right after a quotation belongs to it.
    } else if (open) {
      open = false;
      closeRun(first, i, runInitials);
      i = first + 1;
    }
  }
  // A run still open at the end takes all the remaining children.
  if (open) closeRun(first, children.size(), runInitials);
}

void aQuotedElement::advance() {
  // The split must come before startCursor, because it replaces children that the cursor would
  // otherwise point among.
  if (freshField != 0) {
    splitQuotes();
    startCursor();
    freshField = 0;
  }
  stepChild([](const anVAVTextRegion& region) {
    const char* name = NameOf(region);
    return name != nullptr && std::strcmp(name, "message") == 0;
  });
}

void aQuotedElement::process(int32_t) {
  if (anVAVTextRegion* region = cursorRegion(); region != nullptr) region->process(0);
}

void aQuotedElement::render() {
  anVAVTextRegion* region = cursorRegion();
  if (region == nullptr) return;
  region->setStream(streamField);
  region->render();
  stepWhenDone();
}

aNonTextRegion::aNonTextRegion(const char* kind, const aRegionContext& context,
                               const aLanguage* language)
    : aTextElement("nontext", context, language) {
  // A null kind is stored as an empty string, which matches none of the kinds tested in render.
  setAttribute(kindAttribute, kind != nullptr ? kind : "");
}

// The kind selects the type to announce; other kinds keep the type already set. Only type 3, set
// here for audio/x-aiff, goes on to be unpacked, while the rest end with the announcement.
void aNonTextRegion::render() {
  const char* kind = attributes.get(kindAttribute);
  if (kind == nullptr) return;
  if (std::strcmp(kind, "uuencoded") == 0) setType(2);
  else if (std::strcmp(kind, "audio/x-aiff") == 0) setType(3);
  else if (std::strcmp(kind, "audio/x-wav") == 0) setType(4);
  else if (std::strcmp(kind, unreadableMediaType) == 0) setType(5);
  announceNonText(typeField);
  if (typeField != 3) return;
  const char* name = attributes.get(nameAttribute);
  if (name == nullptr) return;
  // A part that runs to the line where the message was cut lacks its end:
  // a sound file is written whole or not at all.
  const int32_t cut = contextField.cutAfterLine != nullptr ? *contextField.cutAfterLine : 0;
  if (cut > 0 && !children.empty() && children.back()->firstLine() >= cut) {
    report(35720, warningSeverity,
           "emupp: The audio attachment %(1) was cut with the message at its length limit; it is not "
           "unpacked.",
           name);
    return;
  }
  // The raw forms are joined because unpacking needs the lines as received, not their cooked form.
  std::string part;
  for (const auto& child : children)
    if (const char* raw = child->rawForm(); raw != nullptr) part += raw;
  std::string reason;
  const anUnpackResult result = UnpackAudioAttachment(part, name, reason);
  if (result == anUnpackResult::failed)
    report(35712, warningSeverity, "emupp: Could not unpack the audio attachment %(1) (%(2))", name, reason);
  else if (result == anUnpackResult::refused)
    report(35721, warningSeverity,
           "emupp: The audio attachment's name \"%(1)\" is not a plain file name; it is not unpacked.", name);
}
