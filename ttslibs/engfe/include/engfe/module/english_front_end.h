#pragma once
// The English front end: the data block of the module "vezudeza" and the one
// object through which the English units turn the held input text into the
// tree, sentence by sentence.

#include <cstdint>

#include "common/frontend/front_end.h"
#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "engfe/module/engfe_modes.h"
#include "engfe/phrasing/accent_assignment.h"
#include "engfe/phrasing/phrase_boundaries.h"
#include "engfe/phrasing/rewrite_rules.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/engauxdc.h"
#include "engfe/tagging/lemmatizer.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/text/englex.h"

class aMessageList;
class aModuleStepControl;
class aTTSTree;

// The data directory and the thirteen data files, as complete paths.
struct anEnglishFrontEndFiles {
  aString DataDirectory;
  aString ComNGramFile;
  aString customUserDictionaryFile;
  aString DictCIFile;
  aString DictCIRymFile;
  aString DictCITabFile;
  aString DisambComFile;
  aString DisambUncFile;
  aString EndingsFile;
  aString FtspecBFile;
  aString phonemeDefinitionFile;
  aString SpeakMFile;
  aString SupplementalSystemDictionaryFile;
  aString TrieFile;
};

// Everything else the set-up hands to a new front end.
struct anEnglishFrontEndSettings {
  uint32_t breakMin = 0;
  uint32_t debugFlags = 0;
  aLanguage EnglishVariant = AmericanEnglish;
  anInputMode inputMode = defaultInputModeValue;
  bool interactiveMode = false;
  aMessageList* messageHandler = nullptr;
  bool printStructures = false;
  bool printTree = false;
  bool suppressPositionResets = false;
  bool textLexerDebug = false;
  bool textScannerDebug = false;
  bool treeFileDebug = false;
  aString treeFileOutput = "treeFile";
  bool verbose = false;
  bool writeTreeFile = false;
};

// The names are the front end's own members, DataDirectory first.
class anEnglishFrontEnd : public aFrontEnd, public anEnglishFrontEndFiles {
 public:
  // Takes the tree over as its base does (25001, 25002 leave it with the
  // caller); a failed check (37401 to 37417) then destroys it with the base.
  anEnglishFrontEnd(const anEnglishFrontEndFiles& files, const anEnglishFrontEndSettings& settings,
                    aTTSTree* tree);
  ~anEnglishFrontEnd() override;

  // Turns the unread input into the tree; true while input remains.
  bool execute() override;
  // Loads the language data, then marks the front end valid.
  void setUp() override;

  // A text packet's position and text (by its length) joined to the unread
  // input.
  void takeText(uint32_t position, const char* text, uint32_t length);
  // Forgets all input and sentence state ("ECC_ClearTextBuffer").
  void clearTextBuffer();
  // The channel's step control for one call (null outside one): a stop it
  // asks for ends the call before the next sentence.
  void setStepControl(const aModuleStepControl* control) { stepControlField = control; }
  bool stopRequested() const;

  // Trace switches of the units; bit 0x1 is never set.
  uint32_t debugFlags = 0;
  // The per-sentence stores; englex fills them.
  engfecds stores;
  aLanguage EnglishVariant;
  englex lexicalAnalysis;
  anEnglishLemmatizer lemmas;
  engartic pronunciation;
  engauxdc auxiliaryDictionaries;
  engphras phrasing;
  engaccnt accents;
  engrrule rewriteRules;

 private:
  // The variant, once it and the names it needs are checked (37401 to 37417).
  static aLanguage CheckedVariant(const anEnglishFrontEndFiles& files, aLanguage variant);
  bool decideResult();
  // The steps after sentence assembly; false when no major phrase was built.
  bool processSentence();
  void printModeBanner() const;
  const aModuleStepControl* stepControlField = nullptr;
};
