// The list of speakers and the speaker switches it writes.

#include "emupp/speakers.h"

#include <utility>

#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"
#include "emupp/system_parameters.h"

// Holds the speakers in order and writes the escape sequences that switch the voice from one to
// another. addSpeaker() fills the list and resetSpeakers() rewinds it; after that pushSpeaker()
// and popSpeaker() move speakerCursor by one place and call writeSwitch(). The cursor alone acts
// as the stack: nesting depth selects the speaker, and a push or pop adds or removes no entry.
// GenderLetter() takes the letter or the word in either case and gives null for anything else.
const char* GenderLetter(const std::string& gender) {
  for (const auto& [letter, word] : {std::pair{"f", "female"}, std::pair{"m", "male"}})
    if (CompareIgnoringCase(gender.c_str(), letter) == 0 || CompareIgnoringCase(gender.c_str(), word) == 0)
      return letter;
  return nullptr;
}

aListOfSpeakers::aListOfSpeakers(aMessageList* messageList, std::ostream** output,
                                 const anVAVSystemParameters* parameters)
    : messages(messageList), outputHolder(output), parameterTexts(parameters) {}

aListOfSpeakers::~aListOfSpeakers() = default;

// The newest speaker becomes current, so the field tags that follow its line in the parameters
// file apply to it. The return value is the new count, not an index.
int32_t aListOfSpeakers::addSpeaker(const std::string& name) {
  try {
    speakers.push_back(std::make_unique<anVAVSpeaker>(name));
  } catch (const std::bad_alloc&) {
    anException(allocationError, aMessage(35201, fatalErrorSeverity,
                                          "emupp: addSpeaker() couldn't create new anVAVSpeaker",
                                          TTS_HERE))
        .raise();
  }
  currentSpeaker = speakers.back().get();
  return static_cast<int32_t>(speakers.size());
}

void aListOfSpeakers::resetSpeakers() {
  speakerCursor = 0;
  currentSpeaker = speakers.empty() ? nullptr : speakers.front().get();
}

void aListOfSpeakers::pushSpeaker() {
  // With three speakers the cursor runs from 0 to 2. A push at 2 warns, stays there and still
  // writes that speaker's switch again.
  if (speakerCursor + 1 < speakers.size()) {
    ++speakerCursor;
  } else if (messages != nullptr) {
    messages->addMessage(aMessage(35202, warningSeverity,
                                  "emupp: attempt to push speakers beyond maximum number.", TTS_HERE));
  }
  if (speakers.empty()) return;
  currentSpeaker = speakers[speakerCursor].get();
  writeSwitch(*currentSpeaker);
}

void aListOfSpeakers::popSpeaker() {
  if (speakerCursor > 0) {
    --speakerCursor;
  } else if (messages != nullptr) {
    messages->addMessage(aMessage(35203, warningSeverity,
                                  "emupp: attempt to pop from an empty speaker list.", TTS_HERE));
  }
  if (speakers.empty()) return;
  currentSpeaker = speakers[speakerCursor].get();
  writeSwitch(*currentSpeaker);
  // Only a pop adds the silence and return texts, and it does so after the switch, so they follow
  // in the restored voice.
  std::ostream* stream = outputHolder != nullptr ? *outputHolder : nullptr;
  if (stream == nullptr || parameterTexts == nullptr) return;
  *stream << parameterTexts->text(shortSilenceText) << '\n'
          << parameterTexts->text(returnText) << '\n';
}

void aListOfSpeakers::writeSwitch(const anVAVSpeaker& speaker) {
  // The holder is read at each call, so a replaced stream takes effect at the next switch.
  std::ostream* stream = outputHolder != nullptr ? *outputHolder : nullptr;
  if (stream == nullptr) return;
  // The escape takes the gender's letter only; without one the gender stays.
  *stream << "\\!br";
  if (const char* letter = GenderLetter(speaker.gender)) *stream << " \\!uS" << letter;
  *stream << " \\!{!T" << speaker.top << " \\!{!R"
          << speaker.ref << " \\!{!B" << speaker.base << " \\!uF" << speaker.front << " \\!uB"
          << speaker.back << " \n";
}
