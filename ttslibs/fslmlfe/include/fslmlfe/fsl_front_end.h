#pragma once
// The FSM-based multilingual front end: the data block of the module
// "fslmlfrend". It owns what one channel needs to turn text into a tree with
// weighted transducers: the text buffer and tree of its base, the shared
// label map, tables and machines of its language, and their handles.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/frontend/front_end.h"
#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "cppbase/path_list.h"
#include "fslmlfe/escapes_queue.h"
#include "fslmlfe/latin1_lexer.h"
#include "fslmlfe/shared_resources.h"
#include "ovfsl/symbol_map.h"

class aModuleStepControl;
class aStandardFSM;
class anFSLMLFEAbbreviationsTable;
class anFSLMLFEPartsOfSpeechTable;

// The data files and machine lists of one language, as set-up resolved them.
struct anFSLMLFEFiles {
  aString abbreviationsFile;
  aPathList inputNormalizers{6};
  aString labelDefinitionFile;
  aPathList languageModels{15};
  aPathList lexicalModels{4};
  aString partsDefinitionFile;
  aString phonemeDefinitionFile;
  aPathList phoneticModels{60};
};

// The option values the front end keeps besides the file names.
struct anFSLMLFESettings {
  uint32_t breakMin = 0;
  uint32_t debugFlags = 0;
  bool ignoreSpace = false;
  aLanguage language = UnspecifiedLanguage;
  bool lineMode = false;
  aMessageList* messageList = nullptr;
  bool printTree = false;
  bool suppressPositionResets = false;
  bool textLexerDebug = false;
  bool textScannerDebug = false;
  bool treeFileDebug = false;
  aString treeFileOutput;
  bool verbose = false;
  bool writeTreeFile = false;
};

// The labels with a meaning of their own to the front end, in the order
// set-up looks them up.
enum aSpecialLabel : uint8_t {
  morphemeBoundaryLabel,
  wordBoundaryLabel,
  accentualPhraseBoundaryLabel,
  intermediatePhraseBoundaryLabel,
  minorPhraseBoundaryLabel,
  declarativeBoundaryLabel,
  exclamatoryBoundaryLabel,
  interrogativeBoundaryLabel,
  accentedWordLabel,
  cliticizedWordLabel,
  unaccentedWordLabel,
  specialLabelCount
};

constexpr uint16_t noLabel = 0xFFFF;

class anFSLBasedMLFrontEnd : public aFrontEnd {
 public:
  // Takes the tree over (the base refuses a null or invalid one). Throws
  // 49101 to 49110 for missing names, lists, language or message list, or
  // when set-up has already reported errors.
  anFSLBasedMLFrontEnd(const anFSLMLFEFiles& Files, const anFSLMLFESettings& Settings, aTTSTree* Tree);
  ~anFSLBasedMLFrontEnd() override;

  // Loads the shared data of the language; marks the front end valid when
  // nothing worse than a warning was reported.
  void setUp() override;
  // Analyses the buffered text into the tree; true when text is left. A
  // stop asked for by the step control ends the analysis of the chunk
  // between two compositions, leaving the tree empty.
  bool process();
  // The channel's control of the step in progress; null when none.
  void setStepControl(const aModuleStepControl* Control) { stepControlField = Control; }
  bool stopRequested() const;

  // The transducer cascade over the input text machine: leaves the lexical
  // and phonetic analysis machines (49112 to 49114, 49121 to 49123).
  void analyzeText();
  // Walks the three machines into the tree, places the queued escapes and
  // deletes the machines of the analysis.
  void buildTree();
  // "debug" + the next value of the six-digit counter + "." + Tag + ".fsm".
  aString debugMachineName(const char* Tag);
  // Writes the machine to Name through a private file renamed into place
  // (49150, 49151: warnings only).
  void writeMachineToDebugFile(aStandardFSM& Machine, const aString& Name);
  // Heading, a framing line, the machine in text form and a framing line,
  // to the standard error stream.
  void printMachine(aStandardFSM& Machine, const char* Heading);
  const aStandardFSM* lexicalAnalysisMachine() const { return lexicalAnalysisMachineField.get(); }
  const aStandardFSM* phoneticAnalysisMachine() const { return phoneticAnalysisMachineField.get(); }
  bool execute() override { return process(); }

  // Takes one text packet's position and text into the buffer.
  void takeText(uint32_t Position, const char* Text, uint32_t Length);
  // Back to the buffer state of a new front end.
  void clearTextBuffer();
  void resetLexer();
  // Consumes Count buffered characters.
  void consume(uint32_t Count);

  bool debugFlag(unsigned Member) const { return Member < 32 && ((debugFlagsField >> Member) & 1u) != 0; }
  uint32_t debugFlags() const { return debugFlagsField; }
  aLanguage language() const { return languageField; }
  bool ignoreSpace() const { return ignoreSpaceField; }
  bool lineMode() const { return lineModeField; }
  uint16_t label(aSpecialLabel Which) const { return labelsField[Which]; }

  const anFSMSymbolMap* labelMap() const { return labelMapField; }
  const anFSLMLFEPartsOfSpeechTable* partsOfSpeechTable() const { return partsOfSpeechTableField; }
  const anFSLMLFEAbbreviationsTable* abbreviationsTable() const { return abbreviationsTableField; }
  const std::vector<const aStandardFSM*>& inputNormalizerMachines() const { return inputNormalizerMachinesField; }
  // The lexical models, then the language models.
  const std::vector<const aStandardFSM*>& lexicalAnalyzerMachines() const { return lexicalAnalyzerMachinesField; }
  const std::vector<const aStandardFSM*>& phoneticAnalyzerMachines() const { return phoneticAnalyzerMachinesField; }
  const anFSLMLFEFiles& files() const { return filesField; }
  anFSLMLFESharedResources& sharedResources() { return sharedResourcesField; }
  anFSLMLFEEscapesQueue& escapesQueue() { return escapesQueueField; }
  // The acceptor of the last chunk the lexer read.
  const aStandardFSM& inputTextMachine() const { return *inputTextMachineField; }

 private:
  void loadLabels();
  void loadTransducers(const aPathList& Paths, uint16_t Number, std::vector<const aStandardFSM*>& Machines);
  void loadAbbreviations();
  void checkLanguage();
  void normalizeInput();
  // Composes Left with every machine of Machines; the first Left is kept.
  std::unique_ptr<aStandardFSM> cascade(aStandardFSM& Left, const std::vector<const aStandardFSM*>& Machines,
                                        const char* Tag, const char* LastTag, bool Trace);
  std::unique_ptr<aStandardFSM> compose(aStandardFSM& Left, const aStandardFSM& Right, const char* Tag, bool Trace,
                                        bool Last);
  std::unique_ptr<aStandardFSM> bestPath(aStandardFSM& Machine, const char* Tag, bool Trace);
  // Stage end: print under PrintFlag, write under WriteFlag.
  void showMachine(aStandardFSM& Machine, const char* Heading, unsigned PrintFlag, unsigned WriteFlag);
  void releaseAnalysis();

  anFSLMLFEFiles filesField;
  anFSLMLFESharedResources sharedResourcesField;
  uint32_t debugFlagsField = 0;
  anFSLMLFEEscapesQueue escapesQueueField;
  std::unique_ptr<aFSLMLFELatin1Lexer> lexerField;
  std::unique_ptr<aStandardFSM> inputTextMachineField;
  // The input text machine itself when the language has no normalizers.
  aStandardFSM* normalizedInputMachineField = nullptr;
  std::unique_ptr<aStandardFSM> ownedNormalizedInputField;
  std::unique_ptr<aStandardFSM> lexicalAnalysisMachineField;
  std::unique_ptr<aStandardFSM> phoneticAnalysisMachineField;
  uint32_t machineCounterField = 0;
  const aModuleStepControl* stepControlField = nullptr;
  bool ignoreSpaceField;
  aLanguage languageField;
  bool lineModeField;
  const anFSMSymbolMap* labelMapField = nullptr;
  std::array<uint16_t, specialLabelCount> labelsField;
  const anFSLMLFEPartsOfSpeechTable* partsOfSpeechTableField = nullptr;
  const anFSLMLFEAbbreviationsTable* abbreviationsTableField = nullptr;
  // The empty table of a front end without an abbreviations file.
  std::unique_ptr<anFSLMLFEAbbreviationsTable> localAbbreviationsTableField;
  std::vector<const aStandardFSM*> inputNormalizerMachinesField;
  std::vector<const aStandardFSM*> lexicalAnalyzerMachinesField;
  std::vector<const aStandardFSM*> phoneticAnalyzerMachinesField;
};

// Copies the paths of From to the end of To.
void AppendPaths(aPathList& To, const aPathList& From);
