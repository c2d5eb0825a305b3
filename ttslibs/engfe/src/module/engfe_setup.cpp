// The set-up entry of the English front end: options, phoneme inventory,
// tree and front end, every problem reported into the information packet.

#include <exception>
#include <memory>

#include "chanpack/information_packet.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_failure_text.h"
#include "module/engfe_options.h"

namespace {

// The argument processor's sink over the set-up's message list.
class aListSink : public aMessageHandler {
 public:
  // Holds the list by reference, so the list has to outlive the sink. In the set-up both end
  // together at the latest: the sink is a local of the try block, the list was there before it.
  explicit aListSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return listField.highestSeverity(); }
  void handleMessage(const aMessage& message) override { listField.addMessage(message); }

 private:
  aMessageList& listField;
};

// The inserts fill %(1) and %(2) of the text and stay empty when a message has none. The severity
// is more than a label: Build reads the highest one in the list to decide whether it goes on.
void Post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const char* text,
          std::string insert1 = std::string(), std::string insert2 = std::string()) {
  messages.addMessage(
      aMessage(number, severity, text, TTS_HERE, std::move(insert1), std::move(insert2)));
}

// Reads the phoneme inventory; null after a rejected definition (37566).
std::unique_ptr<aPhonemeInventory> ReadInventory(const anEnglishFrontEndOptions& options,
                                                 const aString& path, aMessageList& messages) {
  const bool verbose = options.verbose();
  if (verbose)
    Post(messages, 37563, informationSeverity,
         "[En%(a)glishFrontEndSetup] Reading the phoneme inventory from \"%(1)\"...", path.text());
  auto inventory = std::make_unique<aPhonemeInventory>(path, messages, options.pdfLexerDebug(),
                                                       options.pdfScannerDebug());
  uint32_t languageStatementErrors, lexicalErrors, missingRequired, additionalSpecial, repaired,
      rejected;
  uint8_t unrepaired;
  // The call fills all seven counts together; only languageStatementErrors and rejected are used
  // below.
  inventory->getMessageCounts(languageStatementErrors, lexicalErrors, missingRequired,
                              additionalSpecial, repaired, rejected, unrepaired);
  if (verbose) {
    Post(messages, 37564, informationSeverity,
         "[En%(a)glishFrontEndSetup] The phoneme inventory has been successfully read.");
    // The second insert is the plural ending: a count of 1 gives "1 message resulted", a count of
    // 3 gives "3 messages resulted".
    if (languageStatementErrors > 0)
      Post(messages, 37565, informationSeverity,
           "    %(a)%(1) message%(2) resulted from incorrect LANG statement usage.",
           UnsignedImage(languageStatementErrors), languageStatementErrors == 1 ? "" : "s");
  }
  // One rejected definition is enough to end the set-up, and the test stands outside the verbose
  // block so that it holds for quiet runs too.
  if (rejected > 0) {
    // Named too: the rejections give lines and positions, not the file.
    RaiseNamingDataFile(
        path, &messages,
        anException(dataError, aMessage(37566, errorSeverity,
                                        "    %(a)As previously reported, one or more phoneme definitions were "
                                        "rejected as invalid.  English front end processing has therefore been "
                                        "terminated.",
                                        TTS_HERE)));
  }
  return inventory;
}

// Steps after the arguments were read: null when the front end cannot run.
std::unique_ptr<anEnglishFrontEnd> Build(const anEnglishFrontEndOptions& options,
                                         aMessageList& messages) {
  // Tested before the file names are resolved and before any file is opened, so a missing
  // directory gives this one message instead of a series about files not found.
  if (options.dataDirectory().isEmpty()) {
    Post(messages, 37548, fatalErrorSeverity,
         "Com%(a)mand Line Error:  No value was given for the -datadirectory option.  This option "
         "must always be specified for the English front end so that it can locate the data files "
         "it requires for its operation.  Processing terminated.");
    return nullptr;
  }
  const anEnglishFrontEndFiles files = options.resolveFiles(messages);
  // The list also holds what the argument processor reported through the sink, so an error in the
  // arguments stops the set-up here just as one from resolveFiles does. Warnings let it go on.
  if (messages.highestSeverity() >= errorSeverity) {
    Post(messages, 37562, fatalErrorSeverity,
         "Com%(a)mand Line Error:  One or more errors were found in the parameters passed to the "
         "English Front End, as reported by previous messages.  Processing terminated.");
    return nullptr;
  }
  std::unique_ptr<aPhonemeInventory> inventory =
      ReadInventory(options, files.phonemeDefinitionFile, messages);
  if (!inventory) return nullptr;

  // The release hands the inventory over to the tree; the front end's constructor later fetches it
  // from there for the pronunciation unit, so the two work on one inventory.
  auto tree = std::make_unique<aTTSTree>(options.treeSize(), inventory.release(), options.voiceGender());
  // The handler and the debug switches are set before the front end takes the tree over, so they
  // are in force during everything that follows.
  tree->setMessageHandler(&messages);
  tree->setDebugNodes(options.treeNodesDebug());
  tree->setDebugPools(options.treePoolsDebug());
  tree->setPrintAddresses(options.printAddresses());
  tree->setDebugSpeechControls(options.speechControlsDebug());
  tree->setDebugTreeBuild(options.treeBuildDebug());

  const anEnglishFrontEndSettings settings = options.settings(&messages);
  // The front end's base takes a present, valid tree over even when a later
  // check of the front end fails; only a refused tree stays here.
  aTTSTree* handed = tree->isValid() ? tree.release() : tree.get();
  // The constructor raises on a bad variant or file name. Nothing here catches that; it goes up to
  // EnglishFrontEndSetup, which reports it and returns null.
  auto frontEnd = std::make_unique<anEnglishFrontEnd>(files, settings, handed);
  // Its first tree file judged before any data is read (15111).
  if (!frontEnd->openTreeFile(messages)) return nullptr;
  // Loads the data files. The front end is marked valid as the last step of setUp, after all of
  // them were read.
  frontEnd->setUp();
  if (!frontEnd->isValid()) return nullptr;
  // The message list belongs to this set-up call, while the front end lives on. Both pointers to
  // it are dropped, or later messages would go to a list that may be gone. With messageListField
  // null, execute passes its exceptions on instead of reporting them.
  frontEnd->tree()->setMessageHandler(nullptr);
  frontEnd->messageListField = nullptr;
  return frontEnd;
}

}  // namespace

// The plain form: no alternate descriptor, no path list, and a fixed program name that passes the
// checks of the full form.
aModuleParameterBlock* EnglishFrontEndSetup(int32_t argumentCount, char** arguments,
                                            anInformationPacket** information) {
  return EnglishFrontEndSetup(argumentCount, arguments, information, nullptr, nullptr,
                              "TTS Engine's English Front End module");
}

// Runs the whole set-up and lets no exception out: a failure becomes a message in the list and a
// null result. On success the caller receives the front end and owns it.
aModuleParameterBlock* EnglishFrontEndSetup(int32_t argumentCount, char** arguments,
                                            anInformationPacket** information,
                                            const aProgramArgumentsDescriptor* alternateDescriptor,
                                            aProgramOption* pathList, const char* programName) {
  // Declared outside the try block so that the handlers can reach it. It is still null if
  // SetupMessageList itself raises, which is why each handler tests it before posting.
  aMessageList* messages = nullptr;
  try {
    messages = SetupMessageList(information);
    if (messages == nullptr) return nullptr;
    // The name is checked only now that the list exists, so that the exceptions raised here can be
    // reported in it.
    if (programName == nullptr)
      anException(NULLError, aMessage(37513, fatalErrorSeverity, "ProgramName is NULL.", TTS_HERE))
          .raise();
    if (programName[0] == '\0')
      anException(emptyStringError,
                  aMessage(37514, fatalErrorSeverity, "ProgramName is the empty string.", TTS_HERE))
          .raise();
    anEnglishFrontEndOptions options;
    aProgramArgumentsProcessor processor(programName, options.descriptor());
    aListSink sink(*messages);
    // A negative count is read as 0. The bare cast would turn -1 into 4294967295 and send the
    // processor far past the end of the arguments.
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount),
                                      arguments, pathList, alternateDescriptor, sink);
    if (options.verbose()) options.echo(*messages, alternateDescriptor, pathList);
    auto frontEnd = Build(options, *messages);
    // Later setups of the channel (unit selection) read this tree's inventory.
    if (frontEnd != nullptr) (*information)->setTree(frontEnd->tree());
    // Gives up ownership to the caller; when Build returned null, this returns null as well.
    return frontEnd.release();
  } catch (const anException& failure) {
    if (messages != nullptr) {
      failure.report(*messages);
      // The reader's own words speak of heap space; a client looks for memory.
      if (failure.kind() == allocationError)
        Post(*messages, 37573, fatalErrorSeverity,
             "[En%(a)glishFrontEndSetup] A block of the English Front End's data did not fit in memory.");
    }
  } catch (const std::exception& failure) {
    if (messages != nullptr)
      Post(*messages, 37567, fatalErrorSeverity,
           "[En%(a)glishFrontEndSetup] The unexpected standard exception \"%(1)\" occurred during "
           "English Front End set-up processing.",
           FailureText(failure));
  } catch (...) {
    if (messages != nullptr)
      Post(*messages, 37568, fatalErrorSeverity,
           "[En%(a)glishFrontEndSetup] An unexpected exception occurred during English Front End "
           "set-up processing.");
  }
  // Reached only after one of the handlers, since each path through the try block returns by
  // itself.
  return nullptr;
}
