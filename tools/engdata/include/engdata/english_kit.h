// Writes the American data kit from the public sources into a folder and
// reads every tagger file back through the engine's own readers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engdata/cmu_lexicon.h"
#include "engdata/letter_rules.h"

#include "engdata/line_problem.h"

struct anEnglishKitSources {
  std::string lexicon;        // pronouncing lexicon text
  std::string lexiconName;
  std::string taggerLexicon;  // ln P(word | tag) text
  std::string taggerLexiconName;
  std::string trigrams;       // binary trigram counts
  std::string trigramsName;
  std::string notice;         // the sources' notices, as text
  std::string phonemeDefinitions;  // the hand-written xengusg.phondef, or empty
  std::string patternRules;        // the pattern-rule source, or empty for an empty rule file
  std::string patternRulesName;
  std::string lexiconAddenda;      // the lexicon's set-up file with its added entries, or empty
  // Which tenth of the lexicon's words (0 to 9) the letter rules and the
  // pronouncer's stems leave out to be measured on: another than the
  // build's lets endings and rules be judged without looking at its tenth.
  size_t heldOutTenth = 9;
};

// The kit's files by name: the supplemental dictionary, the spelling table,
// the stubs and the tagger files; a NOTICE beside those that cannot hold
// comments. With phoneme definitions the kit is complete: they are written
// too and an English front end must set up on the folder without an error.
// Unreadable source lines go to Problems; false when a source cannot be
// used at all or a written file fails the engine's reader (Failure says why).
// Notes, when given, gets lines about what was learned (the letter-to-sound
// rules' accuracy on held-out words).
bool WriteEnglishKit(const anEnglishKitSources &Sources, const std::string &Folder, aLineProblems &Problems,
                     std::string &Failure, std::string *Notes = nullptr);

// The speak.m table's entries: the spelling entries, then the letter rules
// learned from nine words in ten within what the table leaves; HeldOut gets
// the tenth HeldOutTenth, on which Notes gets the rules' figures.
std::vector<std::pair<std::string, std::string>> SpeakMEntries(const std::vector<aCmuEntry> &Lexicon,
                                                               std::vector<aLetterSoundWord> &HeldOut,
                                                               size_t HeldOutTenth, std::string &Notes);
