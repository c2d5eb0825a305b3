// Stepping a message: one child at a time is picked, processed and written,
// after the header announcements of the first step.

#include <cstring>

#include "emupp/email_message.h"
#include "emupp/fsm_matcher.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "fsm/fsmbasic.h"
#include "tokenize/tokenize_data_block.h"

namespace {

// Works a message off in steps: advance() picks, process() prepares the text and renderStep()
// writes it. The first advance() only parses and sets the cursor. While freshField is set,
// process() and renderStep() deal with the header announcements, and renderStep() then clears it;
// from there on both act on the child under the cursor. Header values pass between the two as
// attributes, so process() has to run first for them to be written in spoken form.
enum : int32_t { dateAttribute = 0, nameAttribute = 1, addressAttribute = 2, subjectAttribute = 3 };

bool StepsInside(const anVAVTextRegion& region) {
  const char* name = aTextElement::NameOf(region);
  return name != nullptr && (std::strcmp(name, "message") == 0 || std::strcmp(name, "quoted") == 0 ||
                             std::strcmp(name, "signature") == 0);
}

}  // namespace

anEMAILMessage::~anEMAILMessage() = default;

FSMStatus* anEMAILMessage::status() const {
  // Handed out when the context has no work block, so the result is never null. Each thread has
  // its own, shared by the messages it works on.
  static thread_local FSMStatus spare{nullptr, 0, 0};
  return contextField.workBlock != nullptr ? &contextField.workBlock->status : &spare;
}

bool anEMAILMessage::matchText(aMessageResources::aMatcherSlot slot, const char* text,
                               std::string& out) const {
  // A missing matcher or null text counts as no match; callers use out only after true.
  const anFsmMatcher* matcher = resourcesField.matcher(slot);
  return matcher != nullptr && text != nullptr && matcher->bestText(text, nullptr, out);
}

void anEMAILMessage::advance() {
  if (!parsed) {
    parsed = true;
    parse();
    // The cursor is set after parsing, because that regroups the children. An empty list counts as
    // all deleted too, so such a message is done at once.
    startCursor();
    bool allDeleted = true;
    for (const auto& child : children) allDeleted = allDeleted && child->type() == deletedRegion;
    if (allDeleted) doneField = 1;
    return;
  }
  stepChild(StepsInside);
}

void anEMAILMessage::process(int32_t) {
  if (contextField.traceFlag != 0 && contextField.messages != nullptr)
    contextField.messages->addMessage(
        aMessage(35501, warningSeverity, "emupp: Render DVI... ", TTS_HERE));
  if (cursorAtEnd()) return;
  if (freshField == 0) {
    cursorRegion()->process(0);
    return;
  }
  std::string spoken;
  if (const char* address = attributes.get(addressAttribute);
      address != nullptr && matchText(aMessageResources::addressSlot, address, spoken))
    attributes.set(addressAttribute, spoken.c_str());
  const char* subject = attributes.get(subjectAttribute);
  if (subject != nullptr && *subject != '\0') {
    // A subject that finds no match still goes through processLine(), in its original wording.
    const std::string text =
        matchText(aMessageResources::subjectSlot, subject, spoken) ? spoken : std::string(subject);
    attributes.set(subjectAttribute, processLine(text.c_str(), noLineFeedFlag).c_str());
  }
}

bool anEMAILMessage::renderStep(std::ostream& stream) {
  streamField = &stream;
  if (freshField != 0) {
    freshField = 0;
    aListOfSpeakers* speakers = contextField.speakers;
    if (speakers != nullptr && speakers->currentSpeaker != nullptr)
      speakers->writeSwitch(*speakers->currentSpeaker);
    renderHeader();
    // Not done yet: the children follow in later steps.
    return false;
  }
  anVAVTextRegion* region = cursorRegion();
  if (region == nullptr) return isDone();
  region->setStream(&stream);
  region->render();
  // The cursor may move on here, so the result is asked of the region taken before, not of the
  // next child.
  stepWhenDone();
  return region->isDone();
}

void anEMAILMessage::renderHeader() {
  if (streamField == nullptr) return;
  std::ostream& out = *streamField;
  const char* sender = attributes.get(nameAttribute);
  // The address is announced only when there is no name.
  if (sender == nullptr) sender = attributes.get(addressAttribute);
  if (sender != nullptr) {
    writeParameter(fromText);
    out << ' ' << sender << ' ';
    writeParameter(breakText);
    out << " \n";
  }
  if (const char* date = attributes.get(dateAttribute); date != nullptr) {
    writeParameter(dateText);
    out << ' ' << date << ' ';
    writeParameter(breakText);
    out << '\n';
  }
  if (const char* subject = attributes.get(subjectAttribute); subject != nullptr) {
    writeParameter(subjectText);
    out << ' ';
    renderLine(subject);
    writeParameter(breakText);
    out << '\n';
  }
}
