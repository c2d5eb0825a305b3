// The front-end object: its checks, its set-up and its text buffer.

#include "fslmlfe/fsl_front_end.h"

#include "common/frontend/front_end_buffer.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe/parts_of_speech_table.h"
#include "fsl_stop.h"
#include "fsl_tree_builder.h"
#include "ovfsl/standard_fsm.h"

namespace {

constexpr const char* setUpTag = "[fslmlfe.setUp] ";

// The abbreviations file is counted even when its path is empty, in which case loadAbbreviations
// makes a local table instead of asking for a shared one. One normalizer, two lexical models, one
// language model and one phonetic model give 1 + 2 + 1 + 1 + 3 = 8.
uint32_t ResourceCount(const anFSLMLFEFiles& files) {
  // Every machine file, and the label map, parts table and abbreviations.
  return files.inputNormalizers.count() + files.lexicalModels.count() + files.languageModels.count() +
         files.phoneticModels.count() + 3;
}

// Raises when the condition is true, so callers state what is wrong rather than what is required.
// The constructor uses it, so a failed check means that no front-end object comes into being.
void Check(bool failed, anExceptionKind kind, uint16_t number, const char* text) {
  if (failed) anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE)).raise();
}

// One row of the table below: the text looked up in the label map, and the number, severity and
// wording of the message posted when the lookup gives noLabel.
struct aSpecialSymbol {
  const char* symbol;
  uint16_t number;
  aMessageSeverity severity;
  const char* name;
};

// Row i fills labelsField[i], so the rows must stay in the order of the special label indexes that
// label() is asked for. A missing symbol with fatal severity, such as "##", makes setUp stop after
// the labels. One with warning severity, such as "aa", lets set-up go on with its label left at
// noLabel.
const aSpecialSymbol specialSymbols[specialLabelCount] = {
    {"++", 49130, warningSeverity, "morpheme boundary symbol"},
    {"##", 49131, fatalErrorSeverity, "word boundary symbol"},
    {"aa", 49132, warningSeverity, "accentual phrase boundary symbol"},
    {"ii", 49133, warningSeverity, "intermediate phrase boundary symbol"},
    {",,", 49134, fatalErrorSeverity, "minor phrase boundary symbol"},
    {"..", 49135, fatalErrorSeverity, "declarative major phrase boundary symbol"},
    {"!!", 49136, fatalErrorSeverity, "exclamatory major phrase boundary symbol"},
    {"??", 49137, fatalErrorSeverity, "interrogative major phrase boundary symbol"},
    {"ACC:+", 49138, warningSeverity, "accented word symbol"},
    {"ACC:c", 49139, warningSeverity, "cliticized word symbol"},
    {"ACC:-", 49140, warningSeverity, "unaccented word symbol"},
};

}  // namespace

// Adds to whatever To already holds; it does not clear it first.
void AppendPaths(aPathList& To, const aPathList& From) {
  for (uint32_t i = 0; i < From.count(); ++i) To.addPath(From[i]);
}

// Copies the settings and file names and checks them, but loads no label map, table or transducer.
// That work is left to setUp(), which also creates the lexer that process() dereferences, so
// setUp() has to succeed before process() is called.
anFSLBasedMLFrontEnd::anFSLBasedMLFrontEnd(const anFSLMLFEFiles& Files, const anFSLMLFESettings& Settings,
                                           aTTSTree* Tree)
    : aFrontEnd(Settings.breakMin, Settings.messageList, false, Settings.printTree,
                Settings.suppressPositionResets, Settings.textLexerDebug, Settings.textScannerDebug, Tree,
                Settings.treeFileDebug, Settings.treeFileOutput, Settings.verbose, Settings.writeTreeFile),
      sharedResourcesField(*this, ResourceCount(Files)),
      ignoreSpaceField(Settings.ignoreSpace),
      languageField(Settings.language),
      lineModeField(Settings.lineMode) {
  filesField.abbreviationsFile = Files.abbreviationsFile;
  AppendPaths(filesField.inputNormalizers, Files.inputNormalizers);
  filesField.labelDefinitionFile = Files.labelDefinitionFile;
  AppendPaths(filesField.languageModels, Files.languageModels);
  AppendPaths(filesField.lexicalModels, Files.lexicalModels);
  filesField.partsDefinitionFile = Files.partsDefinitionFile;
  filesField.phonemeDefinitionFile = Files.phonemeDefinitionFile;
  AppendPaths(filesField.phoneticModels, Files.phoneticModels);
  // Until loadLabels has run, a special label reads as noLabel rather than as an arbitrary value
  // that might match a real symbol.
  labelsField.fill(noLabel);

  // From here the first failing check raises and the later ones are not reached. The input
  // normalizers and the abbreviations file have no check, as set-up works without them.
  Check(Files.labelDefinitionFile.isEmpty(), emptyStringError, 49101,
        "LabelDefinitionFile is the empty string.");
  Check(Files.partsDefinitionFile.isEmpty(), emptyStringError, 49102,
        "PartsDefinitionFile is the empty string.");
  Check(Files.languageModels.count() == 0, emptyListError, 49103, "LanguageModelsList is the empty list.");
  Check(Files.lexicalModels.count() == 0, emptyListError, 49104, "LexicalModelsList is the empty list.");
  Check(Files.phoneticModels.count() == 0, emptyListError, 49105, "PhoneticModelsList is the empty list.");
  Check(Settings.language == UnspecifiedLanguage, valueError, 49106, "Language is UnspecifiedLanguage.");
  // Has to come before the next check, which reads the severity through this pointer.
  Check(Settings.messageList == nullptr, NULLError, 49107, "MessageHandler is NULL.");
  // An error already in the list stops construction. setUp judges its own success by the highest
  // severity in the same list, so an older error would make it fail whatever it loaded.
  Check(Settings.messageList->highestSeverity() >= errorSeverity, operationError, 49110,
        "Set-up processing has resulted in error or fatal error messages.");
  // Stored before debugFlag(5) is asked for on behalf of the escapes queue.
  debugFlagsField = Settings.debugFlags;
  escapesQueueField.setTrace(debugFlag(5));
  // The input text machine carries just these three components. They are what the tree builder's
  // orthography walk reads from it: the buffer position, the next state and the character. Its
  // labels get their map later, in setUp, once that map has been loaded.
  anFSMArcView view;
  view.insert(annotationFSMArcComponent);
  view.insert(targetStateFSMArcComponent);
  view.insert(inputLabelFSMArcComponent);
  inputTextMachineField =
      std::make_unique<aStandardFSM>(inputLabelFSMArcOrder, view, nullptr, nullptr, false, "input text machine");
}

anFSLBasedMLFrontEnd::~anFSLBasedMLFrontEnd() { isValidField = false; }

// Fetches the shared label map and resolves the special symbols to label numbers. It returns
// normally even when a symbol is missing; the caller finds out from the severity in the message
// list.
void anFSLBasedMLFrontEnd::loadLabels() {
  aMessageList& messages = *messageListField;
  const aString& file = filesField.labelDefinitionFile;
  labelMapField = sharedResourcesField.labelMap(file);
  if (verboseField) {
    uint16_t least, largest;
    bool gaps;
    labelMapField->symbolValueRange(least, largest, gaps);
    messages.addMessage(aMessage(
        gaps ? 49128 : 49129, informationSeverity,
        std::string(setUpTag) +
            "The label map read-only shared resource built from the label definition file \"%(1)\" "
            "contains %(2) labels, in the range %(3) .. %(4)" +
            (gaps ? " [with gaps in that range]." : "."),
        TTS_HERE, file.text(), UnsignedImage(labelMapField->numberOfMappings()), UnsignedImage(least),
        UnsignedImage(largest)));
  }
  // The loop goes on after a missing symbol, so a single set-up run reports the whole set of
  // missing ones.
  for (uint8_t i = 0; i < specialLabelCount; ++i) {
    const aSpecialSymbol& special = specialSymbols[i];
    labelsField[i] = labelMapField->symbolValue(special.symbol);
    if (labelsField[i] != noLabel) continue;
    messages.addMessage(aMessage(
        special.number, special.severity,
        std::string(setUpTag) +
            "The label map read-only shared resource built from the label definition file \"%(1)\" "
            "contains no definition for the " +
            special.name + ", \"" + special.symbol + "\".",
        TTS_HERE, file.text()));
  }
}

// Appends to Machines without clearing it, which lets setUp put two path lists into one vector by
// calling this twice. The label map must have been loaded, since it is dereferenced for each path.
// Number is the message number used for the verbose report.
void anFSLBasedMLFrontEnd::loadTransducers(const aPathList& Paths, uint16_t Number,
                                           std::vector<const aStandardFSM*>& Machines) {
  for (uint32_t i = 0; i < Paths.count(); ++i) {
    const aStandardFSM* machine = sharedResourcesField.transducer(Paths[i], *labelMapField);
    Machines.push_back(machine);
    // Without verbose output the machine is not characterized, as the counts serve the message
    // alone.
    if (!verboseField) continue;
    uint32_t states, finals, arcs, largest;
    // Counts only: the loader settled them before sharing the machine.
    const_cast<aStandardFSM*>(machine)->characterize(states, finals, arcs, largest);
    messageListField->addMessage(aMessage(
        Number, informationSeverity,
        std::string(setUpTag) +
            "The transducer read-only shared resource built from the file \"%(1)\" has %(2) states "
            "(%(3) final states) and %(4) arcs; its largest arc list has %(5) arcs.",
        TTS_HERE, Paths[i].text(), UnsignedImage(states), UnsignedImage(finals), UnsignedImage(arcs),
        UnsignedImage(largest)));
  }
}

// Leaves abbreviationsTableField pointing at a table in both cases, so code that uses it needs no
// separate case for a missing file: the table is either the shared one or an empty one held by
// this object.
void anFSLBasedMLFrontEnd::loadAbbreviations() {
  const aString& file = filesField.abbreviationsFile;
  if (!file.isEmpty()) {
    abbreviationsTableField = sharedResourcesField.abbreviationsTable(file);
    if (verboseField)
      messageListField->addMessage(aMessage(
          49147, informationSeverity,
          std::string(setUpTag) +
              "The abbreviations table read-only shared resource built from the abbreviations file "
              "\"%(1)\" contains %(2) tokens.",
          TTS_HERE, file.text(), UnsignedImage(abbreviationsTableField->numberOfTokens())));
    return;
  }
  // Owned here: nothing else would ever delete it.
  localAbbreviationsTableField = std::make_unique<anFSLMLFEAbbreviationsTable>(aString(), messageListField, false);
  // A plain pointer into the object held by localAbbreviationsTableField, so it is valid for as
  // long as that member keeps the table.
  abbreviationsTableField = localAbbreviationsTableField.get();
  if (verboseField)
    messageListField->addMessage(aMessage(49146, informationSeverity,
                                          std::string(setUpTag) +
                                              "A local, empty, abbreviations table has been created for "
                                              "this FSL-based multi-lingual front end object.",
                                          TTS_HERE));
}

// Accepts the languages that the Latin-1 lexer is used for and creates that lexer. Any other
// language posts a fatal message and leaves lexerField unset, and that severity keeps setUp from
// marking the object valid.
void anFSLBasedMLFrontEnd::checkLanguage() {
  switch (languageField) {
    case CanadianFrench:
    case CastilianSpanish:
    case ContinentalFrench:
    case German:
    case Italian:
    case MexicanSpanish:
      if (ignoreSpaceField) {
        messageListField->addMessage(aMessage(
            49148, warningSeverity,
            std::string(setUpTag) +
                "The \"-ignorespace\" option specified in the command line is incompatible with the "
                "language of the input text (%(1)); it has therefore been ignored.",
            TTS_HERE, LanguageName(languageField)));
        // Cleared before the lexer is built, so the lexer, which is given this front end, cannot
        // find the option still set.
        ignoreSpaceField = false;
      }
      lexerField = std::make_unique<aFSLMLFELatin1Lexer>(*this, *labelMapField);
      return;
    default:
      // Mandarin too: it has data files but no lexer to read its text.
      messageListField->addMessage(aMessage(
          49149, fatalErrorSeverity,
          std::string(setUpTag) +
              "Language is %(1), which is not supported by this version of the FSL-based multi-lingual "
              "front end.",
          TTS_HERE, LanguageName(languageField)));
  }
}

// The order matters: the parts table, the transducers and the lexer are all given the label map,
// so the labels come first. Failure is not returned or thrown from here; isValidField is simply
// not set to true.
void anFSLBasedMLFrontEnd::setUp() {
  aMessageList& messages = *messageListField;
  loadLabels();
  // A fatal special symbol ends set-up here, before the larger files are loaded.
  if (messages.highestSeverity() >= errorSeverity) return;
  inputTextMachineField->assignInputLabelMap(labelMapField);
  partsOfSpeechTableField = sharedResourcesField.partsOfSpeechTable(filesField.partsDefinitionFile, *labelMapField);
  if (verboseField)
    messages.addMessage(aMessage(
        49141, informationSeverity,
        std::string(setUpTag) +
            "The parts of speech table read-only shared resource built from the parts definition file "
            "\"%(1)\" contains %(2) labels.",
        TTS_HERE, filesField.partsDefinitionFile.text(),
        UnsignedImage(partsOfSpeechTableField->numberOfLabels())));
  inputNormalizerMachinesField.reserve(filesField.inputNormalizers.count());
  loadTransducers(filesField.inputNormalizers, 49142, inputNormalizerMachinesField);
  // Lexical and language models share one vector, lexical ones first, so room is reserved for both
  // lists together. Swapping the two calls below would change the order of the machines.
  lexicalAnalyzerMachinesField.reserve(filesField.lexicalModels.count() + filesField.languageModels.count());
  loadTransducers(filesField.lexicalModels, 49143, lexicalAnalyzerMachinesField);
  loadTransducers(filesField.languageModels, 49144, lexicalAnalyzerMachinesField);
  phoneticAnalyzerMachinesField.reserve(filesField.phoneticModels.count());
  loadTransducers(filesField.phoneticModels, 49145, phoneticAnalyzerMachinesField);
  loadAbbreviations();
  checkLanguage();
  // Covers the transducers, the tables and the language check together, since they report into the
  // same list.
  if (messages.highestSeverity() < errorSeverity) isValidField = true;
}

// Handles one chunk: the lexer fills the input text machine and the escapes queue, the text is
// analysed, and the result goes to the tree. A true result means that text is still in the buffer
// and the caller can call again for the next chunk.
bool anFSLBasedMLFrontEnd::process() {
  lexerField->getInputText(*inputTextMachineField);
  // Neither text nor escapes came out of the lexer, so there is nothing to build. A chunk with
  // escapes alone goes on: it skips the analysis, and the tree builder just appends the escapes.
  if (escapesQueueField.isEmpty() && inputTextMachineField->isEmpty()) return false;
  try {
    if (!inputTextMachineField->isEmpty()) analyzeText();
    buildTree();
    // The text ends here: a control still waiting for a word gets none (a
    // bookmark goes with the last phrase), rather than the next text's first.
    if (bufferRemainingField == 0) treeField->purgeSpeechControlQueues(true);
  } catch (const anFSLMLFEStop&) {
    // Nothing of the chunk reaches the tree; the text after it waits.
    releaseAnalysis();
    // Escapes of the dropped chunk must go too, or they would be appended to the tree with the
    // words of the next chunk.
    escapesQueueField.clear();
  } catch (...) {
    // Same clean-up as for a stop, but the exception goes on to the caller.
    releaseAnalysis();
    escapesQueueField.clear();
    throw;
  }
  return bufferRemainingField != 0;
}

// Releases the analysis after a normal build. If the build throws, the handlers in process()
// release it.
void anFSLBasedMLFrontEnd::buildTree() {
  aFSLMLFETreeBuilder(*this).build(*inputTextMachineField, lexicalAnalysisMachineField.get(),
                                   phoneticAnalysisMachineField.get());
  releaseAnalysis();
}

// There is no lexer until checkLanguage has accepted the language, hence the test.
void anFSLBasedMLFrontEnd::resetLexer() {
  if (lexerField != nullptr) lexerField->reset();
}

void anFSLBasedMLFrontEnd::takeText(uint32_t Position, const char* Text, uint32_t Length) {
  TakeFrontEndText(*this, Position, Text, Length);
}

void anFSLBasedMLFrontEnd::consume(uint32_t Count) { ConsumeFrontEndText(*this, Count); }

// Drops the buffered text together with what was derived from it: the lexer's state, then the
// buffer, then the speech controls waiting in the tree.
void anFSLBasedMLFrontEnd::clearTextBuffer() {
  resetLexer();
  ClearFrontEndText(*this);
  treeField->purgeSpeechControlQueues(false);
}
