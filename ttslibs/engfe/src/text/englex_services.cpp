// The front end's services for englex; see englex_services.h.

#include "engfe/text/englex_services.h"

#include <cstdlib>
#include <cstring>

#include "common/controls/speech_control_creation.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/tagging/tagger.h"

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

// Without the tagger's tables (a front end never set up) every word counts
// as common, so that nothing is taken for initials.
bool KnownAsCommonWord(anEnglishFrontEnd& frontEnd, const char* lower) {
  engparts& tagger = frontEnd.lexicalAnalysis.tagger;
  if (!tagger.isLoaded()) return true;
  const char* entry = yrblook::lookup_internal(tagger, lower);
  if (entry == nullptr) return false;
  // "TAG/count" parts parted by tabs; a name's tags begin "NP".
  for (const char* part = entry; *part != '\0';) {
    if (!(part[0] == 'N' && part[1] == 'P')) return true;
    part = std::strchr(part, '\t');
    if (part == nullptr) break;
    ++part;
  }
  return false;
}

bool MostlyFunctionWord(anEnglishFrontEnd& frontEnd, const char* lower) {
  engparts& tagger = frontEnd.lexicalAnalysis.tagger;
  if (!tagger.isLoaded()) return false;
  const char* entry = yrblook::lookup_internal(tagger, lower);
  if (entry == nullptr) return false;
  // "TAG/count" parts parted by tabs: the tag of the largest count; a
  // determiner's word ("no", "all") is none.
  const char* best = entry;
  long most = -1;
  for (const char* part = entry; part != nullptr && *part != '\0';) {
    if (std::strncmp(part, "AT", 2) == 0 || std::strncmp(part, "DT", 2) == 0 || std::strncmp(part, "AB", 2) == 0)
      return false;
    const char* slash = std::strchr(part, '/');
    const long count = slash == nullptr ? 0 : std::strtol(slash + 1, nullptr, 10);
    if (count > most) {
      most = count;
      best = part;
    }
    part = std::strchr(part, '\t');
    if (part != nullptr) ++part;
  }
  const bool content = std::strncmp(best, "NN", 2) == 0 || std::strncmp(best, "VB", 2) == 0 ||
                       std::strncmp(best, "JJ", 2) == 0 || std::strncmp(best, "NP", 2) == 0;
  return !content;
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

constexpr anEnglexServices theDefaultServices{DictionaryKnows, DictionaryHasSpelling, KnownAsCommonWord, MostlyFunctionWord,
                                              ParsedSpeechControl,
                                              ReportRejected};

}  // namespace

const anEnglexServices& DefaultEnglexServices() { return theDefaultServices; }
