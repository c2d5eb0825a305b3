// The set-up entry of the module "mlfrend": options, data files, phoneme
// inventory, tree and front end, every problem reported into the
// information packet.

#include <exception>
#include <memory>

#include "chanpack/information_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"
#include "mlfe_options.h"
#include "oldmlfe/mlfe_data_files.h"
#include "oldmlfe/mlfetop.h"
#include "oldmlfe/multilingual_front_end.h"

namespace {

// Lets the argument processor, which reports to a message handler, write straight into the
// packet's message list. It keeps only a reference, so the list must outlive it. Its maximum
// severity is that of the whole list, including messages that did not pass through this sink.
class aListSink : public aMessageHandler {
 public:
  explicit aListSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return listField.highestSeverity(); }
  void handleMessage(const aMessage& message) override { listField.addMessage(message); }

 private:
  aMessageList& listField;
};

// Takes the text as a std::string so that callers can pass setupPrefix joined to a literal.
void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const std::string& text,
          std::string insert1 = std::string(), std::string insert2 = std::string()) {
  messages.addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1), std::move(insert2)));
}

// Built during static initialization, so the set-up entry must not be called from another file's
// static initializers, which might run earlier.
const std::string setupPrefix = "[Mu%(a)ltiLingualFrontEndSetup] ";

// The resolved names: copies of the options, resolved in place.
struct aResolvedFiles {
  // Copies are needed because the options are passed as const while ResolveDataFiles changes the
  // names it is given.
  aString abbreviationsFile, labelFile, partsFile, phonemeDefinitionFile, punctuationFile;
  // The four lists have the same limits as their counterparts in aMultiLingualFrontEndOptions, so
  // whatever an option holds also fits here. Change both together.
  aPathList inputNormalizationFiles{maximumInputNormalizationFiles};
  aPathList languageModels{maximumLanguageModels};
  aPathList lexicalModels{maximumLexicalModels};
  aPathList phoneticModels{maximumPhoneticModels};
};

// Appends to what the target already holds, so the result equals the source only if the target
// starts empty, as the lists of a new aResolvedFiles do.
void CopyList(const aPathList& from, aPathList& to) {
  for (uint32_t index = 0; index < from.count(); ++index) to.addPath(from[index]);
}

// Fills files from the options, then resolves the names in place. The only messages it posts
// itself are the verbose ones at the end, all of them information.
void Resolve(const aMultiLingualFrontEndOptions& options, aResolvedFiles& files, aMessageList& messages) {
  files.abbreviationsFile = options.abbreviationsFile.value();
  files.labelFile = options.labelFile.value();
  files.partsFile = options.partsFile.value();
  files.phonemeDefinitionFile = options.phonemeDefinitionFile.value();
  files.punctuationFile = options.punctuationFile.value();
  CopyList(options.inputNormalizationFiles.paths(), files.inputNormalizationFiles);
  CopyList(options.languageModels.paths(), files.languageModels);
  CopyList(options.lexicalModels.paths(), files.lexicalModels);
  CopyList(options.phoneticModels.paths(), files.phoneticModels);
  // Has to follow the copying, since these arguments are both the names as given and the place for
  // the results. The arguments are positional and several share a type, so a swapped pair would
  // still compile.
  ResolveDataFiles(options.dataDirectory.value(), options.language.value(), files.abbreviationsFile,
                   files.inputNormalizationFiles, files.labelFile, files.languageModels, files.lexicalModels,
                   files.partsFile, files.phonemeDefinitionFile, files.phoneticModels, files.punctuationFile);
  if (!options.verbose.value()) return;
  const struct {
    uint16_t number;
    const char* text;
    std::string insert;
  } resolved[] = {
      {43455, "The resolved abbreviations files path name is \"%(1)\".", files.abbreviationsFile.text()},
      {43456, "The resolved input normalization files path name list is \"%(1)\".",
       PathListImage(files.inputNormalizationFiles)},
      {43457, "The resolved label file path name is \"%(1)\".", files.labelFile.text()},
      {43458, "The resolved language models path name list is %(1).", PathListImage(files.languageModels)},
      {43459, "The resolved lexical models path name list is %(1).", PathListImage(files.lexicalModels)},
      {43460, "The resolved parts file path name is \"%(1)\".", files.partsFile.text()},
      {43461, "The resolved phoneme definition file path name is \"%(1)\".", files.phonemeDefinitionFile.text()},
      {43462, "The resolved phonetic models path name list is %(1).", PathListImage(files.phoneticModels)},
      {43470, "The resolved punctuation file path name is \"%(1)\".", files.punctuationFile.text()},
  };
  for (const auto& name : resolved) Post(messages, name.number, informationSeverity, setupPrefix + name.text, name.insert);
}

// Returns null only when phoneme definitions were rejected, and then the reason has been posted;
// the caller needs no message of its own. Exceptions pass through to the set-up entry.
std::unique_ptr<aPhonemeInventory> ReadInventory(const aMultiLingualFrontEndOptions& options, const aString& path,
                                                 aMessageList& messages) {
  const bool verbose = options.verbose.value();
  if (verbose)
    Post(messages, 43464, informationSeverity, setupPrefix + "Reading the phoneme inventory from \"%(1)\"...",
         path.text());
  auto inventory = std::make_unique<aPhonemeInventory>(path, messages, options.PDFLexerDebug.value(),
                                                       options.PDFScannerDebug.value());
  // getMessageCounts fills all seven through references, but only languageStatementErrors and
  // rejected are used here.
  uint32_t languageStatementErrors, lexicalErrors, missingRequired, additionalSpecial, repaired, rejected;
  uint8_t unrepaired;
  inventory->getMessageCounts(languageStatementErrors, lexicalErrors, missingRequired, additionalSpecial, repaired,
                              rejected, unrepaired);
  if (verbose) {
    Post(messages, 43465, informationSeverity, setupPrefix + "The phoneme inventory has been successfully read.");
    // The second insert is only the plural ending: a count of 1 prints "1 message", a count of 3
    // prints "3 messages".
    if (languageStatementErrors > 0)
      Post(messages, 43466, informationSeverity,
           "    %(a)%(1) message%(2) resulted from incorrect LANG statement usage.",
           UnsignedImage(languageStatementErrors), languageStatementErrors == 1 ? "" : "s");
  }
  // Posted whether or not verbose is set, because it ends the set-up. The inventory is freed on
  // return by its unique_ptr.
  if (rejected > 0) {
    Post(messages, 43467, errorSeverity,
         "    %(a)As previously reported, one or more phoneme definitions were rejected as invalid.  Multi-lingual "
         "front end processing has therefore been terminated.");
    return nullptr;
  }
  return inventory;
}

// Goes from cheap checks to costly work: language and file options, resolved names, inventory,
// tree, then the front end. A null result means that set-up stopped, and whatever had been built
// so far is released on the way out.
std::unique_ptr<aMultiLingualFrontEnd> Build(const aMultiLingualFrontEndOptions& options, aMessageList& messages) {
  if (options.language.value() == UnspecifiedLanguage) {
    const uint32_t given = options.givenDataFileOptions();
    // With no language chosen, all six files must be named: five given post 43454 with the insert
    // 5 and stop, six go on. When a language is set, the count is not looked at.
    if (given < 6) {
      Post(messages, 43454, fatalErrorSeverity,
           "Com%(a)mand Line Error:  No language option was specified in the parameters passed to the multi-lingual "
           "front end and conflicting or incomplete data files information was found:  found only %(1) of the six "
           "data file options the multi-lingual front end requires when the language is left unspecified "
           "(-labelfile, -languagemodels, -lexicalmodels, -partsfile, -phonemedefinitionfile, -phoneticmodels).  "
           "Processing terminated.",
           UnsignedImage(given));
      return nullptr;
    }
  }
  aResolvedFiles files;
  Resolve(options, files, messages);
  // Resolve posts nothing above information, so an error found here was already in the list, for
  // example from the argument processing. Testing the whole list stops set-up before any data file
  // is read for faulty arguments.
  if (messages.highestSeverity() >= errorSeverity) {
    Post(messages, 43463, fatalErrorSeverity,
         "Com%(a)mand Line Error:  One or more errors were found in the parameters passed to the multi-lingual front "
         "end, as reported by previous messages.  Processing terminated.");
    return nullptr;
  }
  std::unique_ptr<aPhonemeInventory> inventory = ReadInventory(options, files.phonemeDefinitionFile, messages);
  if (!inventory) return nullptr;
  // After this line the local inventory pointer is empty and the tree has the inventory, so later
  // code must reach it through the tree.
  auto tree = std::make_unique<aTTSTree>(options.treeSize.value(), inventory.release(), options.voiceGender.value());
  // Attached only for the length of the set-up, so that problems in the steps below reach the
  // packet; it is detached again before the front end is returned.
  tree->setMessageHandler(&messages);
  tree->setDebugNodes(options.treeNodesDebug.value());
  tree->setDebugPools(options.treePoolsDebug.value());
  tree->setDebugSpeechControls(options.speechControlsDebug.value());
  tree->setDebugTreeBuild(options.treeBuildDebug.value());
  tree->setPrintAddresses(options.printAddresses.value());
  // The base takes a present, valid tree over even when a later check fails.
  aTTSTree* handed = tree->isValid() ? tree.release() : tree.get();
  // The arguments are matched by position and many are plain bools in a row, so a swapped pair
  // compiles without an error. Check the order against the constructor when adding an option.
  auto frontEnd = std::make_unique<aMultiLingualFrontEnd>(
      files.abbreviationsFile, files.inputNormalizationFiles, files.labelFile, files.languageModels,
      files.lexicalModels, files.partsFile, files.phoneticModels, files.punctuationFile, options.breakMin.value(),
      options.debugFlags.value(), options.enableRIFSICaching.value(), options.ignoreSpace.value(),
      options.language.value(), options.lineMode.value(), options.printStructures.value(),
      options.printTree.value(), options.suppressPositionResets.value(), options.syllabify.value(),
      options.textLexerDebug.value(), options.textScannerDebug.value(), handed, options.treeFileDebug.value(),
      options.treeFileOutput.value(), options.twoByteCharacters.value(), options.verbose.value(),
      options.writeTreeFile.value());
  // Its first tree file judged before any data is read (15111).
  if (!frontEnd->openTreeFile(messages)) return nullptr;
  frontEnd->setUp();
  // The list belongs to this call's information packet, while the front end lives on for later
  // text packets. Both references are dropped here, and aMultiLingualHandlerLoan lends a new list
  // on each module call.
  frontEnd->tree()->setMessageHandler(nullptr);
  frontEnd->messageListField = nullptr;
  // Validity is asked only after setUp has run, so an invalid front end is destroyed here and
  // never reaches the caller.
  if (!frontEnd->isValid()) return nullptr;
  return frontEnd;
}

}  // namespace

aModuleParameterBlock* MultiLingualFrontEndSetup(int32_t argumentCount, char** arguments,
                                                 anInformationPacket** information) {
  return MultiLingualFrontEndSetup(argumentCount, arguments, information, nullptr, nullptr,
                                   "TTS multi-lingual front end engine module");
}

// Turns every exception into a message and a null result, so none thrown in the body leaves this
// entry. On success the caller takes over the returned front end.
aModuleParameterBlock* MultiLingualFrontEndSetup(int32_t argumentCount, char** arguments,
                                                 anInformationPacket** information,
                                                 const aProgramArgumentsDescriptor* AlternateDescriptor,
                                                 aProgramOption* PathList, const char* ProgramName) {
  // Declared outside the try block so that the handlers can tell whether a list was obtained;
  // while it is null they have nowhere to report.
  aMessageList* messages = nullptr;
  try {
    messages = SetupMessageList(information);
    if (messages == nullptr) return nullptr;
    if (ProgramName == nullptr)
      anException(NULLError, aMessage(43417, fatalErrorSeverity, "ProgramName is NULL.", TTS_HERE)).raise();
    // Reads the first character, so it must stay behind the null check, which relies on raise()
    // not returning.
    if (ProgramName[0] == '\0')
      anException(emptyStringError,
                  aMessage(43418, fatalErrorSeverity, "ProgramName is the empty string.", TTS_HERE))
          .raise();
    // Has to outlive the processor, whose keyword table points at the members of this object.
    aMultiLingualFrontEndOptions options;
    aProgramArgumentsProcessor processor(ProgramName, options.descriptor());
    aListSink sink(*messages);
    // A negative count is treated as no arguments; converted directly, -1 would become 4294967295
    // and the processor would read far past the array.
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount), arguments,
                                      PathList, AlternateDescriptor, sink);
    // Placed between parsing and Build, so the values are final and are on record even when Build
    // then gives up.
    if (options.verbose.value()) options.echo(*messages, AlternateDescriptor, PathList);
    auto frontEnd = Build(options, *messages);
    // Later setups of the channel (unit selection) read this tree's inventory.
    if (frontEnd != nullptr) (*information)->setTree(frontEnd->tree());
    return frontEnd.release();
  } catch (const anException& failure) {
    if (messages != nullptr) failure.report(*messages);
  } catch (...) {
    // The exception's type is unknown here, so the text is fixed and carries no details.
    if (messages != nullptr)
      Post(*messages, 43468, fatalErrorSeverity,
           "*** An unexpected exception occurred during multi-lingual front end set-up processing.");
  }
  return nullptr;
}
