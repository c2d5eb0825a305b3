// The front end's services for englex; see englex_services.h.

#include "engfe/englex_services.h"

#include "common/speech_control_creation.h"

namespace {

// The pronunciation cascade's look-up is not part of the front end yet: no
// dictionary knows any word, as for a front end without dictionaries.
bool NoDictionaryKnows(anEnglishFrontEnd&, const aCDSWord&) { return false; }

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

constexpr anEnglexServices theDefaultServices{NoDictionaryKnows, ParsedSpeechControl, ReportRejected};

}  // namespace

const anEnglexServices& DefaultEnglexServices() { return theDefaultServices; }
