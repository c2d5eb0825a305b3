// The older multilingual front end object: checks, shared machines, thread
// binding and the abbreviation list.

#include "oldmlfe/multilingual_front_end.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "common/tree/tts_tree.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fsm/cfsmarclists.h"
#include "fsm/cfsmrind.h"
#include "oslayer/os_thread.h"

// Loads the finite-state machines, labels, punctuation and abbreviations that text processing
// needs, and keeps the text still waiting for it. The constructor checks its arguments and makes
// one shared handle per model path. setUp then loads the data, taking a machine from shared
// storage if it is already there. After that takeText fills the buffer and execute runs Gentex on
// the tree. Machine pointers are borrowed through the handles, so the destructor drops the
// pointers before it releases the handles.
const char* const multiLingualFrontEndFSMType = "MultiLingualFrontEnd.FSM";

namespace {

enum : uint32_t { machineFileTrace = 64, arcListTrace = 512 };

// Raises at fatal severity and does not return. The inserts fill %(1), %(2) and %(3) of the text
// in that order.
[[noreturn]] void Throw(anExceptionKind kind, uint16_t number, const char* text, std::string insert1 = {},
                        std::string insert2 = {}, std::string insert3 = {}) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::move(insert1), std::move(insert2),
                             std::move(insert3)))
      .raise();
}

void CopyPaths(const aPathList& from, aPathList& to) {
  for (uint32_t index = 0; index < from.count(); ++index) to.addPath(from[index]);
}

// The destroyer of a shared machine: the process is ending, nothing may escape.
void FreeSharedMachine(void* object, const aString*, const aString*) {
  try {
    // A local status, because the destroyer receives no front end to borrow one from. Its message
    // starts null, so freeing it is harmless when FSMFree leaves none.
    FSMStatus status{};
    FSMFree(static_cast<FSM*>(object), &status);
    std::free(status.message);
  } catch (...) {
  }
}

void AddThread(FSM* machine, uint32_t threadId) {
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(machine)) lists->addThread(threadId);
}

void DeleteThread(FSM* machine, uint32_t threadId) {
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(machine)) lists->deleteThread(threadId);
}

}  // namespace

// The parameters have the same names as the members, so this-> marks the copies, while the checks
// and the group table read the caller's lists. The input normalization list may be empty; the
// other three model lists, the label file and the parts file may not. The checks run before the
// first handle is created.
aMultiLingualFrontEnd::aMultiLingualFrontEnd(
    const aString& abbreviationsFile, const aPathList& inputNormalizationFiles, const aString& labelFile,
    const aPathList& languageModels, const aPathList& lexicalModels, const aString& partsFile,
    const aPathList& phoneticModels, const aString& punctuationFile, uint32_t breakMin, uint32_t debugFlags,
    bool enableRIFSICaching, bool ignoreSpace, aLanguage language, bool lineMode, bool printStructures,
    bool printTree, bool suppressPositionResets, bool syllabify, bool textLexerDebug, bool textScannerDebug,
    aTTSTree* tree, bool treeFileDebug, const aString& treeFileOutput, bool twoByteCharacters, bool verbose,
    bool writeTreeFile)
    : aFrontEnd(breakMin, tree != nullptr ? &tree->messageHandler() : nullptr, printStructures, printTree,
                suppressPositionResets, textLexerDebug, textScannerDebug, tree, treeFileDebug, treeFileOutput,
                verbose, writeTreeFile),
      abbreviationsFile(abbreviationsFile),
      inputNormalizationFiles(maximumInputNormalizationFiles),
      labelFile(labelFile),
      languageModels(maximumLanguageModels),
      lexicalModels(maximumLexicalModels),
      partsFile(partsFile),
      phoneticModels(maximumPhoneticModels),
      punctuationFile(punctuationFile),
      debugFlags(debugFlags),
      enableRIFSICaching(enableRIFSICaching),
      language(language),
      syllabify(syllabify),
      ignoreSpace(ignoreSpace),
      lineMode(lineMode),
      twoByteCharacters(twoByteCharacters) {
  CopyPaths(inputNormalizationFiles, this->inputNormalizationFiles);
  CopyPaths(languageModels, this->languageModels);
  CopyPaths(lexicalModels, this->lexicalModels);
  CopyPaths(phoneticModels, this->phoneticModels);
  if (labelFile.isEmpty()) Throw(emptyStringError, 43301, "LabelFileName is the empty string.");
  if (languageModels.count() == 0) Throw(emptyListError, 43302, "LanguageModelsList is empty.");
  if (lexicalModels.count() == 0) Throw(emptyListError, 43303, "LexicalModelsList is empty.");
  if (partsFile.isEmpty()) Throw(emptyStringError, 43304, "PartsFileName is the empty string.");
  if (phoneticModels.count() == 0) Throw(emptyListError, 43305, "PhoneticModelsList is empty.");
  const aString type(multiLingualFrontEndFSMType);
  // Handles are appended in path order, so handles[i] belongs to path i, which loadGroup relies
  // on.
  const std::pair<aModelGroup*, const aPathList*> groups[] = {{&inputNormalization, &inputNormalizationFiles},
                                                              {&languageModelGroupField, &languageModels},
                                                              {&lexicalModelGroupField, &lexicalModels},
                                                              {&phoneticModelGroupField, &phoneticModels}};
  for (const auto& [group, paths] : groups)
    for (uint32_t index = 0; index < paths->count(); ++index) {
      auto handle = std::make_unique<aReadOnlySharedResource>();
      handle->create(type, WithDataFileIdentity((*paths)[index], (*paths)[index]));
      group->handles.push_back(std::move(handle));
    }
}

aMultiLingualFrontEnd::~aMultiLingualFrontEnd() {
  // execute registers its thread with the machines only when caching is off, so only then is there
  // something to undo. It has to happen while the machine pointers are still held.
  if (!enableRIFSICaching && threadIdField != UndefinedThreadId) {
    try {
      forEachLoadedMachine(DeleteThread, threadIdField);
    } catch (...) {
    }
  }
  FreeLabelSet(&labelSetField, &status);
  std::free(status.message);
  for (aModelGroup* group :
       {&inputNormalization, &languageModelGroupField, &lexicalModelGroupField, &phoneticModelGroupField}) {
    group->machines.clear();
    for (auto& handle : group->handles) handle->release();
  }
}

// Applies the action to the loaded machines that FSMIsRiFsm accepts. A null entry ends its own
// group only; the next group is still visited.
void aMultiLingualFrontEnd::forEachLoadedMachine(void (*action)(FSM*, uint32_t), uint32_t threadId) {
  for (const aModelGroup* group :
       {&inputNormalization, &languageModelGroupField, &lexicalModelGroupField, &phoneticModelGroupField})
    for (FSM* machine : group->machines) {
      if (machine == nullptr) break;
      if (FSMIsRiFsm(machine)) action(machine, threadId);
    }
}

void aMultiLingualFrontEnd::loadGroup(aModelGroup& group, const aPathList& paths, uint16_t limitMessage,
                                      const char* kind) {
  for (uint32_t index = 0; index < paths.count(); ++index) {
    // Tested before each load: with a limit of 2 and three paths, two machines are loaded and the
    // third path throws, naming the limit and that path.
    if (group.machines.size() >= group.limit)
      Throw(capacityError, limitMessage,
            (std::string("[Mu%(a)ltiLingualFrontEnd.setUp] There are more than %(1) ") + kind).c_str(),
            UnsignedImage(group.limit), paths[index].text());
    group.machines.push_back(accessFSMFile(paths[index], *group.handles[index], enableRIFSICaching));
  }
}

// The order counts: the message list comes first because loading reports to it, and the label
// files come before the parts, the builtins and the text machine, which take the label set. The
// valid flag is set last, so an exception from an earlier step skips it.
void aMultiLingualFrontEnd::setUp() {
  messageListField = &treeField->messageHandler();
  // One scratch value runs through LoadLabelFiles, the blank's label and buildEditMachines, so it
  // must not be zeroed between them.
  labelScratch = 0;
  loadGroup(inputNormalization, inputNormalizationFiles, 43310,
            "input normalization FSTs; the input normalization FST in file \"%(2)\" could not therefore be "
            "loaded.");
  loadGroup(lexicalModelGroupField, lexicalModels, 43311,
            "lexical model FSTs; the lexical model in file \"%(2)\" could not therefore be loaded.");
  loadGroup(phoneticModelGroupField, phoneticModels, 43312,
            "phonetic model FSTs; the phonetic model in file \"%(2)\" could not therefore be loaded.");
  loadGroup(languageModelGroupField, languageModels, 43313,
            "language model FSTs; the language model in file \"%(2)\" could not therefore be loaded.");
  LoadLabelFiles(labelFile, &labelSetField, "main", &status, debugFlags, &labelScratch, *messageListField);
  // With ignoreSpace the blank gets no label here. Otherwise it shares the first label of "##": if
  // that is 1, " " maps to 1 too. When "##" is unknown or has no labels, nothing is stored and
  // loading goes on.
  if (!ignoreSpace) {
    // A blank in the text reads as the word boundary.
    if (FSMStringToLabel* boundary = LookUpStringLabel("##", labelSetField); boundary && boundary->count > 0)
      StoreStringToLabel(" ", boundary->labels[0], labelSetField, debugFlags, &labelScratch, *messageListField);
  }
  partsLabels = ReadPartsFile(partsFile, labelSetField, debugFlags, *messageListField);
  builtinLabels = retrieveBuiltins(labelSetField, labelFile, debugFlags, *messageListField);
  textMachine = std::make_unique<aTextMachine>(labelSetField, *messageListField, status, debugFlags, ignoreSpace,
                                               twoByteCharacters, treeField->printAddresses());
  textMachine->buildEditMachines(&labelScratch);
  readAbbreviations();
  punctuation.read(punctuationFile, *messageListField);
  labelScratch = 0;
  isValidField = true;
}

// Returns a borrowed machine. When acquire yields null, this call has to build it and finish with
// record or recordFailure, because other channels may be waiting for the outcome.
FSM* aMultiLingualFrontEnd::accessFSMFile(const aString& path, aReadOnlySharedResource& handle, bool caching) {
  const bool trace = (debugFlags & machineFileTrace) != 0;
  if (trace) std::cerr << "[mlfe.accessFSMFile]  Entered for FSM file " << path.text() << '\n';
  if (void* shared = handle.acquire()) {
    if (trace)
      std::cerr << "[mlfe.accessFSMFile]  FSM file data initialized from shared storage at address "
                << AddressImage(shared) << '\n';
    return static_cast<FSM*>(shared);
  }
  FSM* machine = nullptr;
  try {
    unsigned char rowIndexed = 0;
    machine = FSMSuperLoad(path, caching ? 1 : 0, debugFlags & arcListTrace, &rowIndexed, &status);
    if (machine == nullptr)
      Throw(dataError, 43306,
            "[Mu%(a)ltiLingualFrontEnd.accessFSMFile] Unable to load the FSM from file \"%(1)\".", path.text());
    if (verboseField && messageListField != nullptr)
      messageListField->addMessage(aMessage(
          43307, informationSeverity, "[Mu%(a)ltiLingualFrontEnd.accessFSMFile] Loaded FSM from file \"%(1)\".",
          TTS_HERE, path.text()));
    if (trace)
      FSMDumpObject("MultiLingualFrontEnd.accessFSMFile", path.text(), machine, treeField->printAddresses(),
                    &status);
  } catch (...) {
    // Frees the build right; the channels waiting for it see the failure.
    if (machine != nullptr) FreeSharedMachine(machine, nullptr, nullptr);
    // Hands the original exception to the waiting channels; the rethrow gives the same one to this
    // caller.
    handle.recordFailure(std::current_exception());
    if (trace) std::cerr << "[mlfe.accessFSMFile]  In the catch block!\n";
    throw;
  }
  handle.record(machine, FreeSharedMachine);
  if (trace) std::cerr << "[mlfe.accessFSMFile]  The FSM has been loaded from the external file " << path.text()
                       << ".\n";
  return machine;
}

// Needs the machines loaded first, since only those already in the groups are visited. The id is
// stored last, once the machines have taken the thread.
void aMultiLingualFrontEnd::registerThread(uint32_t threadId) {
  forEachLoadedMachine(AddThread, threadId);
  threadIdField = threadId;
}

void aMultiLingualFrontEnd::readAbbreviations() {
  if (abbreviationsFile.isEmpty()) return;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file(abbreviationsFile);
  if (!file) Throw(IOError, 43309, "The file \"%(1)\" could not be opened.", abbreviationsFile.text());
  std::string line;
  while (std::getline(file, line)) {
    // The carriage return must go before the period test, or "etc.\r" would become "etc.\r."
    // instead of "etc.".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Entries end in a period: "Dr" is stored as "Dr.", while "Dr." stays as it is. The emptiness
    // test guards back(), which needs a character.
    if (line.empty() || line.back() != '.') line += '.';
    abbreviationList.push_back(std::move(line));
  }
  // std::string compares as unsigned bytes, like the lookup below.
  std::sort(abbreviationList.begin(), abbreviationList.end());
}

// Matches the stored form exactly, so an entry "Dr" in the file is found as "Dr." but not as "Dr".
// Null is no abbreviation.
bool aMultiLingualFrontEnd::isAbbreviation(const char* word) const {
  return word != nullptr && std::binary_search(abbreviationList.begin(), abbreviationList.end(), std::string(word));
}

// Positions are settled before the text is looked at, so a call with null or empty text can still
// move the position and leaves the buffer alone.
void aMultiLingualFrontEnd::takeText(uint32_t position, const char* text, uint32_t length) {
  // An explicit position wins. Without one, positions restart at 0 only when resets are allowed,
  // the input has ended and no text is unprocessed; otherwise they run on.
  if (position != noTextPosition) {
    textPositionField = position;
    bufferPositionField = position;
  } else if (!suppressPositionResetsField && endOfInputField && !unprocessedTextField) {
    textPositionField = 0;
    bufferPositionField = 0;
  }
  executionStartPositionField = bufferPositionField;
  if (text == nullptr || length == 0) return;
  // The unread rest goes in front of the new text.
  const uint32_t kept = bufferRemainingField;
  // With 3 unread and 5 new characters the block has 9 bytes: the rest at 0 to 2, the text at 3 to
  // 7, the NUL at 8.
  auto block = std::make_unique<char[]>(static_cast<std::size_t>(kept) + length + 1);
  if (kept > 0) std::memcpy(block.get(), bufferNextField, kept);
  std::memcpy(block.get() + kept, text, length);
  block[static_cast<std::size_t>(kept) + length] = '\0';
  // This frees the old block, so it must follow the copy of the unread rest, which lies in that
  // block.
  bufferStartField = std::move(block);
  bufferNextField = bufferStartField.get();
  bufferRemainingField = kept + length;
  endOfInputField = false;
  unprocessedTextField = true;
  lexer.resumeInput();
}

// Drops pending text, lexer state and stored records but keeps the machines and the thread
// binding. Positions are zeroed even when resets are suppressed, and the flags end as they do for
// finished input.
void aMultiLingualFrontEnd::clearTextBuffer() {
  lexer.reset();
  lexer.clearPushBack();
  stores->clear();
  bufferStartField.reset();
  bufferNextField = nullptr;
  bufferRemainingField = 0;
  endOfInputField = true;
  unprocessedTextField = false;
  textPositionField = 0;
  bufferPositionField = 0;
  executionStartPositionField = 0;
  treeField->purgeSpeechControlQueues(false);
}

// Binds the object to the first thread that runs it and refuses others. The result tells whether
// the lexer still holds look-ahead text after Gentex.
bool aMultiLingualFrontEnd::execute() {
  messageListField = &treeField->messageHandler();
  const uint32_t current = CurrentThreadId();
  if (threadIdField == UndefinedThreadId) {
    // With caching on, only the id is noted and no per-thread arc lists are added.
    if (enableRIFSICaching)
      threadIdField = current;
    else
      registerThread(current);
  } else if (threadIdField != current) {
    Throw(threadingError, 43308,
          "[Mu%(a)ltiLingualFrontEnd.execute] The thread id field contains %(1).  It must contain either "
          "UndefinedThreadId (%(2)) or the id of the currently executing thread (%(3)).",
          UnsignedImage(threadIdField), "0", UnsignedImage(current));
  }
  Gentex(*treeField);
  return lexer.hasLookAheadText();
}
