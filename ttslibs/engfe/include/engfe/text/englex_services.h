#pragma once
// What the word-list passes and the sentence limits need of units that are
// built apart from englex: whether a dictionary knows a word, and turning an
// escape text into a speech control. One seam each, so that a test can put
// its own in.

#include <memory>

#include "common/controls/speech_control.h"

class aMessageList;
class anEnglishFrontEnd;
struct aCDSWord;

struct anEnglexServices {
  // True when a dictionary knows the word; false sends it to spelling.
  bool (*dictionaryKnows)(anEnglishFrontEnd& frontEnd, const aCDSWord& word);
  // True when the dictionary has an entry of this very spelling, letter case
  // aside ("'tis"): no rule that would read some other word in it.
  bool (*dictionaryHasSpelling)(anEnglishFrontEnd& frontEnd, const char* spelling);
  // True when the tagger's lexicon knows the lower-case word as more than a
  // name ("not", "us"; not "cia", "un").
  bool (*knownAsCommonWord)(anEnglishFrontEnd& frontEnd, const char* lower);
  // True when the word's most frequent part of speech in the tagger's
  // lexicon is no noun, verb or adjective and none is a determiner's ("as",
  // "it", "er"; not "go", "no").
  bool (*mostlyFunctionWord)(anEnglishFrontEnd& frontEnd, const char* lower);
  // The control for one escape text; null when none can be made.
  std::unique_ptr<aSpeechControl> (*createSpeechControl)(const char* text);
  // Reports a control of a rejection scope; the caller then deletes it.
  void (*reportRejectedSpeechControl)(aSpeechControl& control, aSpeechControlScope scope, const char* text,
                                      aMessageList& messages);
};

// The front end's own services.
const anEnglexServices& DefaultEnglexServices();
