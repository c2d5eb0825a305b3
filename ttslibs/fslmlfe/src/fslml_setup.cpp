// The set-up entry of the module "fslmlfrend": options, data files, phoneme
// inventory, tree and front end, every problem reported into the set-up's
// message list; nothing is thrown out of it.

#include <exception>
#include <memory>

#include "chanpack/information_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslml_options.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "fslmlfe/message_list_sink.h"

namespace {

// Builds the front end step by step and gives back null as soon as a step fails. The longer
// FSLMLFrontEndSetup fetches the packet's message list, has the argument processor fill the
// options and calls Build, which resolves the files, reads the inventory, makes the tree around it
// and the front end around the tree. Ownership moves along the same chain, so the order of the
// steps is fixed. They share one message list, and its highest severity decides whether Build goes
// on to the data files.
constexpr const char* setupTag = "[FS%(a)LMLFrontEndSetup] ";

void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const std::string& text,
          std::string insert1 = std::string(), std::string insert2 = std::string()) {
  messages.addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1), std::move(insert2)));
}

// Zero takes the plural, so counts of 0, 1 and 2 read "0 symbols", "1 symbol" and "2 symbols". The
// endings may carry a verb too, as " was" and "s were" do for the rejected definitions.
std::string Plural(uint32_t count, const char* one, const char* many) { return count == 1 ? one : many; }

// Reads the phoneme inventory; null after a rejected definition (49565).
std::unique_ptr<aPhonemeInventory> ReadInventory(const anFSLMLFrontEndOptions& options, const aString& path,
                                                 aMessageList& messages) {
  const bool verbose = options.verbose();
  const std::string tag = setupTag;
  if (verbose)
    Post(messages, 49558, informationSeverity, tag + "Reading the phoneme inventory from \"%(1)\"...", path.text());
  auto inventory =
      std::make_unique<aPhonemeInventory>(path, messages, options.pdfLexerDebug(), options.pdfScannerDebug());
  uint32_t languageStatementErrors, lexicalErrors, missingRequired, additionalSpecial, repaired, rejected;
  uint8_t unrepaired;
  inventory->getMessageCounts(languageStatementErrors, lexicalErrors, missingRequired, additionalSpecial, repaired,
                              rejected, unrepaired);
  if (verbose) {
    Post(messages, 49559, informationSeverity, tag + "The phoneme inventory has been successfully read.");
    const uint32_t definitions = inventory->phonemeDefinitions();
    Post(messages, 49560, informationSeverity, tag + "It defines %(1) symbol%(2).", UnsignedImage(definitions),
         Plural(definitions, "", "s"));
    if (repaired > 0) {
      Post(messages, 49561, informationSeverity, tag + "%(1) phoneme definition%(2) had to be repaired.",
           UnsignedImage(repaired), Plural(repaired, "", "s"));
      if (lexicalErrors > 0)
        Post(messages, 49562, informationSeverity,
             tag + "The count of repaired definitions includes %(1) lexical error%(2).", UnsignedImage(lexicalErrors),
             Plural(lexicalErrors, "", "s"));
    }
    if (rejected > 0)
      Post(messages, 49563, informationSeverity, tag + "%(1) unrepairable phoneme definition%(2) rejected.",
           UnsignedImage(rejected), Plural(rejected, " was", "s were"));
    if (languageStatementErrors > 0)
      Post(messages, 49564, informationSeverity,
           tag + "%(1) message%(2) resulted from incorrect LANG statement usage.",
           UnsignedImage(languageStatementErrors), Plural(languageStatementErrors, "", "s"));
  }
  // Tested outside the verbose block, because a rejected definition must stop the set-up in quiet
  // mode as well. One is enough, while repaired definitions alone let the inventory through. The
  // unique pointer frees the refused inventory on return.
  if (rejected > 0) {
    Post(messages, 49565, errorSeverity,
         tag + "As previously reported, one or more phoneme definitions were rejected as invalid.  FSL-based "
               "multi-lingual front end processing has therefore been terminated.");
    return nullptr;
  }
  return inventory;
}

// The steps after argument processing: null when no valid front end results.
std::unique_ptr<anFSLBasedMLFrontEnd> Build(const anFSLMLFrontEndOptions& options, aMessageList& messages) {
  const std::string tag = setupTag;
  anFSLMLFEFiles files;
  options.resolve(files, messages);
  // The whole list is looked at, not just what resolve added, so an error posted while the
  // arguments were processed also stops the set-up here, before a data file is read.
  if (messages.highestSeverity() >= errorSeverity) {
    Post(messages, 49557, fatalErrorSeverity,
         tag + "Command Line Error:  One or more errors were found in the parameters passed to the FSL-based "
               "multi-lingual front end, as reported by previous messages.  Processing terminated.");
    return nullptr;
  }
  std::unique_ptr<aPhonemeInventory> inventory = ReadInventory(options, files.phonemeDefinitionFile, messages);
  // No message is needed here, as ReadInventory has already posted 49565.
  if (!inventory) return nullptr;

  // The inventory is released into the tree's constructor, so this function no longer owns it and
  // must not use the local pointer afterwards.
  auto tree = std::make_unique<aTTSTree>(options.treeSize(), inventory.release(), options.voiceGender());
  tree->setDebugNodes(options.treeNodesDebug());
  tree->setDebugPools(options.treePoolsDebug());
  tree->setPrintAddresses(options.printAddresses());
  tree->setDebugSpeechControls(options.speechControlsDebug());
  tree->setDebugTreeBuild(options.treeBuildDebug());
  // The tree reports straight into the packet's list from here on. That holds only for the set-up
  // and is undone below, before the front end is handed out.
  tree->setMessageHandler(&messages);

  // The base takes a present, valid tree over even when a later check of
  // the front end fails; only a refused tree stays here.
  aTTSTree* handed = tree->isValid() ? tree.release() : tree.get();
  // A refused tree is still owned by the local pointer. It is declared before the front end and
  // therefore destroyed after it, so the front end never outlives the tree it was given.
  auto frontEnd = std::make_unique<anFSLBasedMLFrontEnd>(files, options.settings(&messages), handed);
  // Its first tree file judged before any data is read (15111).
  if (!frontEnd->openTreeFile(messages)) return nullptr;
  frontEnd->setUp();
  if (options.verbose())
    Post(messages, frontEnd->isValid() ? 49566 : 49567, informationSeverity,
         frontEnd->isValid()
             ? tag + "The FSM-based multi-lingual front end's set-up processing has completed successfully."
             : tag + "The FSM-based multi-lingual front end's set-up processing has completed normally, but "
                     "failed due to previously reported errors.");
  // The front end outlives this call but the message list belongs to the packet, so both
  // references to it are dropped. Each later entry call lends them anew through
  // anFSLMLFEHandlerLoan.
  frontEnd->tree()->setMessageHandler(nullptr);
  frontEnd->messageListField = nullptr;
  // Checked last, so that the verbose message about the failure is posted first; the invalid front
  // end is then destroyed with its pointer.
  if (!frontEnd->isValid()) return nullptr;
  return frontEnd;
}

}  // namespace

// The plain form runs the full set-up with no alternate descriptor, no path list and a fixed
// program name, which passes the two name checks there.
aModuleParameterBlock* FSLMLFrontEndSetup(int32_t ArgumentCount, char** Arguments,
                                          anInformationPacket** Information) {
  return FSLMLFrontEndSetup(ArgumentCount, Arguments, Information, nullptr, nullptr,
                            "TTS engine's FSL-based multi-lingual front end module");
}

aModuleParameterBlock* FSLMLFrontEndSetup(int32_t ArgumentCount, char** Arguments,
                                          anInformationPacket** Information,
                                          const aProgramArgumentsDescriptor* AlternateDescriptor,
                                          aProgramOption* PathList, const char* ProgramName) {
  // Declared outside the try block so that the handlers can reach it. It is still null if
  // SetupMessageList itself throws, hence their tests.
  aMessageList* messages = nullptr;
  try {
    messages = SetupMessageList(Information);
    if (messages == nullptr) return nullptr;
    // The exceptions raised for a bad name do not leave the function: the first handler below
    // catches them and reports them into the list, and the caller sees null.
    if (ProgramName == nullptr)
      anException(NULLError,
                  aMessage(49515, fatalErrorSeverity, "[FSLMLFrontEndSetup] ProgramName is NULL.", TTS_HERE))
          .raise();
    if (ProgramName[0] == '\0')
      anException(emptyStringError, aMessage(49516, fatalErrorSeverity,
                                             "[FSLMLFrontEndSetup] ProgramName is the empty string.", TTS_HERE))
          .raise();
    anFSLMLFrontEndOptions options;
    aProgramArgumentsProcessor processor(ProgramName, options.descriptor());
    aMessageListSink sink(*messages);
    // A negative count is taken as no arguments; cast directly, -1 would become 4294967295 and
    // send the processor far past the array. The options have their final values only after this
    // call, so verbose() is asked below it.
    processor.processProgramArguments(ArgumentCount < 0 ? 0 : static_cast<uint32_t>(ArgumentCount), Arguments,
                                      PathList, AlternateDescriptor, sink);
    if (options.verbose()) options.echo(*messages, PathList);
    auto frontEnd = Build(options, *messages);
    // Later setups of the channel (unit selection) read this tree's inventory.
    if (frontEnd != nullptr) (*Information)->setTree(frontEnd->tree());
    // The caller takes over the front end here. After a failed Build this returns null, and the
    // packet's tree has been left as it was.
    return frontEnd.release();
  } catch (const anException& failure) {
    if (messages != nullptr) failure.report(*messages);
  } catch (const std::exception& failure) {
    if (messages != nullptr)
      Post(*messages, 49568, fatalErrorSeverity,
           "[FSLMLFrontEndSetup] *** An unexpected standard library exception occurred during the FSL-based "
           "multi-lingual front end's set-up processing: %(1)",
           failure.what());
  } catch (...) {
    if (messages != nullptr)
      Post(*messages, 49569, fatalErrorSeverity,
           "[FSLMLFrontEndSetup] *** An unexpected exception occurred during the FSL-based multi-lingual front "
           "end's set-up processing.");
  }
  // Reached only after a caught exception, which has been reported if there was a list to report
  // into.
  return nullptr;
}
