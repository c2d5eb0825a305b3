// The front end's services for englex; see englex_services.h.

#include "engfe/englex_services.h"

#include "engfe/english_front_end.h"

namespace {

// Known unless only the letter-to-sound rules or spelling would say it.
bool DictionaryKnows(anEnglishFrontEnd& frontEnd, const aCDSWord& word) {
  const anArticulationMethod method = frontEnd.pronunciation.lookUp(&word, true);
  return method != NoArticulationMethod && method != FromTadrinsLetterToSoundRules && method != FromTadrinsSpelling;
}

// The speech-control parser is not part of the library yet: no escape text
// becomes a control, and there is nothing to report.
std::unique_ptr<aSpeechControl> NoSpeechControl(const char*) { return nullptr; }
void NoReport(aSpeechControl&, aSpeechControlScope, const char*, aMessageList&) {}

constexpr anEnglexServices theDefaultServices{DictionaryKnows, NoSpeechControl, NoReport};

}  // namespace

const anEnglexServices& DefaultEnglexServices() { return theDefaultServices; }
