#pragma once
// The older multilingual front end: its resolved data files, the rule
// machines of its four model groups (shared by every channel naming the same
// files), the label set and the abbreviation list, bound to the first thread
// that executes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/frontend/front_end.h"
#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "cppbase/path_list.h"
#include "cppbase/shared_resource.h"
#include "fsm/fsm.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmlabels.h"
#include "oldmlfe/mlfe_data_files.h"
#include "oldmlfe/mlfecds.h"
#include "oldmlfe/mllexer.h"
#include "oldmlfe/mlparts.h"
#include "oldmlfe/mlpunct.h"
#include "oldmlfe/mltextfsm.h"

// The resource type of the shared machines.
extern const char* const multiLingualFrontEndFSMType;

// One model group: its machines in load order and their shared handles.
struct aModelGroup {
  explicit aModelGroup(uint32_t limit) : limit(limit) {}
  uint32_t limit;
  std::vector<FSM*> machines;
  std::vector<std::unique_ptr<aReadOnlySharedResource>> handles;
};

class aMultiLingualFrontEnd : public aFrontEnd {
 public:
  aMultiLingualFrontEnd(const aString& abbreviationsFile, const aPathList& inputNormalizationFiles,
                        const aString& labelFile, const aPathList& languageModels, const aPathList& lexicalModels,
                        const aString& partsFile, const aPathList& phoneticModels, const aString& punctuationFile,
                        uint32_t breakMin, uint32_t debugFlags, bool enableRIFSICaching, bool ignoreSpace,
                        aLanguage language, bool lineMode, bool printStructures, bool printTree,
                        bool suppressPositionResets, bool syllabify, bool textLexerDebug, bool textScannerDebug,
                        aTTSTree* tree, bool treeFileDebug, const aString& treeFileOutput, bool twoByteCharacters,
                        bool verbose, bool writeTreeFile);
  ~aMultiLingualFrontEnd() override;

  bool execute() override;
  void setUp() override;

  // The machine of one file, loaded once per process (43306, 43307).
  FSM* accessFSMFile(const aString& path, aReadOnlySharedResource& handle, bool caching);
  // Gives the thread its own arc lists in every uncached row-indexed machine.
  void registerThread(uint32_t threadId);
  void readAbbreviations();
  bool isAbbreviation(const char* word) const;

  // Analyses the available text chunk by chunk, until a forced break or the
  // end of the input (43501 for a failure, which is raised again).
  void Gentex(aTTSTree& tree);
  // One chunk through the models into the stores; flag 1 at a forced break.
  void processInput(int32_t flag, aTTSTree& tree);
  // Every unmarked word that is neither punctuation nor escape gets an
  // accent of no given prominence.
  void assignDefaultAccents();
  // The head of the sentence's word chain; none without words.
  aMLCDSWord* firstWord() const;

  // New text: the lexer keeps what it read ahead.
  void takeText(uint32_t position, const char* text, uint32_t length);
  void clearTextBuffer();

  const std::vector<std::string>& abbreviations() const { return abbreviationList; }
  uint32_t threadId() const { return threadIdField; }
  const aModelGroup& inputNormalizationGroup() const { return inputNormalization; }
  const aModelGroup& languageModelGroup() const { return languageModelGroupField; }
  const aModelGroup& lexicalModelGroup() const { return lexicalModelGroupField; }
  const aModelGroup& phoneticModelGroup() const { return phoneticModelGroupField; }
  FSMLabelSet* labelSet() const { return labelSetField; }

  aString abbreviationsFile;
  aPathList inputNormalizationFiles;
  aString labelFile;
  aPathList languageModels;
  aPathList lexicalModels;
  aString partsFile;
  aPathList phoneticModels;
  aString punctuationFile;
  uint32_t debugFlags;
  bool enableRIFSICaching;
  aLanguage language;
  bool syllabify;
  bool ignoreSpace;
  bool lineMode;
  bool twoByteCharacters;
  mlpunct punctuation;
  mllexer lexer{*this};
  aPartsLabels partsLabels;
  aBuiltinLabels builtinLabels;
  // Built at set-up, once the labels are known.
  std::unique_ptr<aTextMachine> textMachine;
  aTextRegionController regions;
  aStoredText storedText;
  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(this);

 private:
  void loadGroup(aModelGroup& group, const aPathList& paths, uint16_t limitMessage, const char* kind);
  void forEachLoadedMachine(void (*action)(FSM*, uint32_t), uint32_t threadId);

  void analyseChunk(int32_t flag, aTTSTree& tree);

  std::vector<std::string> abbreviationList;
  FSMLanguageModelSet languageModelSet{};
  aModelGroup inputNormalization{maximumInputNormalizationFiles};
  aModelGroup languageModelGroupField{maximumLanguageModels};
  aModelGroup lexicalModelGroupField{maximumLexicalModels};
  aModelGroup phoneticModelGroupField{maximumPhoneticModels};
  FSMStatus status{};
  FSMLabelSet* labelSetField = nullptr;
  uint32_t labelScratch = 0;
  uint32_t threadIdField = 0;
};
