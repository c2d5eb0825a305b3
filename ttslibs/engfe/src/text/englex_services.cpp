// The front end's services for englex; see englex_services.h.

#include "engfe/text/englex_services.h"

#include "common/controls/speech_control_creation.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"

namespace {

// Known unless only the letter-to-sound rules or spelling would say it.
bool DictionaryKnows(anEnglishFrontEnd& frontEnd, const aCDSWord& word) {
  const anArticulationMethod method = frontEnd.pronunciation.lookUp(&word, true);
  return method != NoArticulationMethod && method != FromTadrinsLetterToSoundRules && method != FromTadrinsSpelling;
}

bool DictionaryHasSpelling(anEnglishFrontEnd& frontEnd, const char* spelling) {
  std::string lower(spelling);
  for (char& c : lower) c = Latin1LowerCase(c);
  std::string pronunciation;
  return frontEnd.auxiliaryDictionaries.has(lower, NoLLCTag, pronunciation);
}

// An escape word's text begins at its back slash; faults in it come back as
// rejected controls, which the caller reports.
std::unique_ptr<aSpeechControl> ParsedSpeechControl(const char* text) {
  uint32_t consumed = 0;
  aSpeechControl* control = nullptr;
  CreateSpeechControl(text, consumed, control, std::string(), 0, 0);
  return std::unique_ptr<aSpeechControl>(control);
}

void ReportRejected(aSpeechControl& control, aSpeechControlScope scope, const char* text, aMessageList& messages) {
  ReportRejectedSpeechControl(&control, scope, text, messages);
}

constexpr anEnglexServices theDefaultServices{DictionaryKnows, DictionaryHasSpelling, ParsedSpeechControl,
                                              ReportRejected};

}  // namespace

const anEnglexServices& DefaultEnglexServices() { return theDefaultServices; }
