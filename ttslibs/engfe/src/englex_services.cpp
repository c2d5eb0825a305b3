// The front end's services for englex; see englex_services.h.

#include "engfe/englex_services.h"

namespace {

// The pronunciation cascade's look-up is not part of the front end yet: no
// dictionary knows any word, as for a front end without dictionaries.
bool NoDictionaryKnows(anEnglishFrontEnd&, const aCDSWord&) { return false; }

// The speech-control parser is not part of the library yet: no escape text
// becomes a control, and there is nothing to report.
std::unique_ptr<aSpeechControl> NoSpeechControl(const char*) { return nullptr; }
void NoReport(aSpeechControl&, aSpeechControlScope, const char*, aMessageList&) {}

constexpr anEnglexServices theDefaultServices{NoDictionaryKnows, NoSpeechControl, NoReport};

}  // namespace

const anEnglexServices& DefaultEnglexServices() { return theDefaultServices; }
