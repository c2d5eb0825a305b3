// Building and releasing the data block: the language's rule machines and
// matchers, the signature objects, the system parameters file.

#include "emupp/vav_data_block.h"

#include <sstream>

#include "cppbase/data_file.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "cppbase/value_image.h"
#include "emupp/email_message.h"
#include "emupp/fsm_matcher.h"
#include "emupp/signature.h"
#include "emupp/speakers.h"
#include "fsm/cfsmrind.h"
#include "oslayer/os_thread.h"

// Builds, hands to threads and releases the language-dependent resources of the preprocessor. The
// constructor makes the list of speakers, loads rule machines and matchers into m_Slots, then
// creates the signature matcher and the classifier that works on it. registerThread() must run
// before a thread uses machines loaded without cache, and readParameterFile() reads the speakers
// and texts as a separate step. Several helpers receive the addresses of members such as
// m_ThreadId and m_OutputStream, not their values, so they follow later changes to the block.
const char* const signatureRuleNames[34] = {
    "emailonly", "wwwonly", "phoneonly", "faxonly",   "ziponly",   "email",     "emailuname",
    "blankline", "alphanum", "www",      "phonenum",  "phone",     "fax",       "letter",
    "faxstub",   "zip1",    "zip2",      "digit",     "zip3",      "phonenum2", "title",
    "name1",     "name2",   "name3",     "name4",     "name5",     "twoword",   "sixword",
    "threeword", "misc1",   "wwwname",   "tipspace",  "newblock",  "familyfirst"};

// createSharedResources() indexes this table directly: a grammar slot finds its name at slot minus
// 1, and the language machine at 13. Reordering the names would load the wrong files.
const char* const dataBlockRuleNames[14] = {
    "NGRAMMAR", "NGRAMMARRUL", "mixcase", "farender", "subject",      "from",     "fromname",
    "fromaddr", "date",        "sigphone", "sigfax",  "sigextension", "sigemail", "language"};

const char* RuleLanguageCode(aLanguage language) {
  switch (language) {
    case BritishEnglish: return "enggbr";
    case CanadianFrench: return "fracaq";
    case CastilianSpanish: return "esless";
    case ContinentalFrench: return "frafrs";
    case German: return "deudes";
    case Italian: return "itaits";
    case MexicanSpanish: return "eslmxm";
    default: return "engusg";
  }
}

// German with the rule "date" gives "ldeudes.date.rfs". A language without a case of its own
// shares the "engusg" files.
std::string RuleFileName(aLanguage language, const char* ruleName) {
  return std::string("l") + RuleLanguageCode(language) + "." + ruleName + ".rfs";
}

namespace {

// Gives a thread its arc list on a row-indexed machine loaded without cache.
void AddThread(FSM* machine, uint32_t threadId) {
  // Null machines, machines of another kind and those without per-thread lists are passed over, so
  // callers can hand in whatever a slot holds.
  if (machine == nullptr || !FSMIsRiFsm(machine)) return;
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(machine)) lists->addThread(threadId);
}

void DeleteThread(FSM* machine, uint32_t threadId) {
  if (machine == nullptr || !FSMIsRiFsm(machine)) return;
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(machine))
    lists->deleteThread(threadId);
}

// Matcher slots in the order they are loaded, with their rule names.
struct aMatcherSlot {
  size_t slot;
  const char* rule;
};
// Slot numbers start at 1 and do not follow the order of dataBlockRuleNames: "mixcase" is third
// there but belongs to slot 4, stored at index 3. That is why each slot spells out its rule name.
const aMatcherSlot matcherSlots[] = {{4, "mixcase"},   {3, "farender"},    {5, "subject"},
                                     {6, "from"},      {7, "fromname"},    {8, "fromaddr"},
                                     {10, "date"},     {12, "sigphone"},   {13, "sigfax"},
                                     {14, "sigextension"}, {15, "sigemail"}};

}  // namespace

anVAVPreProcessorDataBlock::anVAVPreProcessorDataBlock(
    aMessageList* messages, const aString& fsmBase, const aString& dictDir, const aString& paramsFile,
    const aString& superClassFile, aLanguage language, bool verbose, bool dumpLabels, bool debugAll,
    bool cache, bool debugType, uint32_t minWords)
    : m_Messages(messages), m_FSMBase(fsmBase), m_DictDir(dictDir), m_ParamsFile(paramsFile),
      m_SuperClassFile(superClassFile), m_Verbose(verbose), m_DumpLabels(dumpLabels),
      m_DebugAll(debugAll), m_DebugType(debugType), m_MinWords(minWords), m_Cache(cache),
      m_Language(language) {
  if (m_Verbose) post(35101, informationSeverity, "emupp: Started ");
  try {
    // The stream is passed as the address of m_OutputStream, so the speakers write to whichever
    // stream is set at the time of a switch. The parameters may likewise be filled in later.
    m_Speakers = std::make_unique<aListOfSpeakers>(m_Messages, &m_OutputStream, &m_Parameters);
  } catch (const std::bad_alloc&) {
    post(35102, errorSeverity, "emupp: Failed to create List of Speakers! ");
  }
  try {
    createSharedResources();
    // Running out of memory for a signature object is reported and leaves its pointer null, and
    // construction goes on. An exception from createSharedResources() instead reaches the outer
    // handler and ends it.
    try {
      m_SigMatcher = std::make_unique<aSigBlockMatcher>(&m_FSMBase, &m_Language, &m_ThreadId,
                                                        &m_Cache, &m_NeverTrace, &m_Verbose,
                                                        m_Messages, &m_Tokenizer);
    } catch (const std::bad_alloc&) {
      post(35104, errorSeverity,
           "emupp: Failed to create Signature Block Matching object - m_SigMatcher! ");
    }
    try {
      m_SigClass = std::make_unique<aSigBlockClassifier>(&m_Slots[languageSlot - 1].machine,
                                                         m_SigMatcher.get(), m_Verbose, m_Messages,
                                                         &m_Tokenizer);
    } catch (const std::bad_alloc&) {
      post(35105, errorSeverity, "emupp: Failed to create Signature Block object - m_SigClass! ");
    }
    initSignatureBlock();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the slots filled so
    // far are released here.
    releaseResources();
    throw;
  }
}

anVAVPreProcessorDataBlock::~anVAVPreProcessorDataBlock() {
  // Cleared first, which keeps post() silent for the rest of the teardown.
  m_Messages = nullptr;
  m_Verbose = m_DumpLabels = m_DebugAll = m_DebugType = false;
  releaseResources();
  m_CurrentMessage = nullptr;
  m_Speakers.reset();
  // The classifier was given a plain pointer to the matcher, so it has to go before it.
  m_SigClass.reset();
  m_SigMatcher.reset();
  // Every pending message goes with the block, not only the oldest.
  m_PendingMessages.clear();
}

void anVAVPreProcessorDataBlock::post(uint16_t number, uint32_t severity, const char* text,
                                      std::string insert) {
  if (m_Messages == nullptr) return;
  m_Messages->addMessage(aMessage(number, static_cast<aMessageSeverity>(severity), text, TTS_HERE,
                                  std::move(insert)));
}

void anVAVPreProcessorDataBlock::createSharedResources() {
  for (size_t slot : {grammarSlot, grammarRulesSlot, languageSlot})
    m_Slots[slot - 1].machine =
        loadRuleMachine(dataBlockRuleNames[slot == languageSlot ? 13 : slot - 1], m_Slots[slot - 1].reference);
  for (const aMatcherSlot& entry : matcherSlots)
    m_Slots[entry.slot - 1].matcher = loadRuleMatcher(entry.rule, m_Slots[entry.slot - 1].reference);
}

// The loaded object is held through the slot's reference, while loadRuleMachine() and
// loadRuleMatcher() only take its fsm pointer. The reference therefore has to stay in place as
// long as that pointer is used.
bool anVAVPreProcessorDataBlock::loadShared(const char* ruleName, aSharedFSMReference& reference) {
  anFSMFileDescriptor descriptor;
  ConstructPathName(m_FSMBase, aString(RuleFileName(m_Language, ruleName).c_str()),
                    descriptor.fileName);
  descriptor.cache = m_Cache ? 1 : 0;
  descriptor.status = m_Tokenizer.status;
  return reference.load(descriptor);
}

FSM* anVAVPreProcessorDataBlock::loadRuleMachine(const char* ruleName,
                                                 aSharedFSMReference& reference) {
  return loadShared(ruleName, reference) ? reference.object()->fsm : nullptr;
}

std::unique_ptr<anFsmMatcher> anVAVPreProcessorDataBlock::loadRuleMatcher(
    const char* ruleName, aSharedFSMReference& reference) {
  // A failed load leaves the slot's matcher null, and registerThread() and releaseResources() both
  // check for that.
  if (!loadShared(ruleName, reference)) return nullptr;
  return std::make_unique<anFsmMatcher>(reference.object()->fsm, m_DebugAll, m_Verbose, &m_ThreadId,
                                        m_Cache, m_Messages, &m_Tokenizer);
}

void anVAVPreProcessorDataBlock::initSignatureBlock() {
  if (m_SigMatcher == nullptr) return;
  // The classifier is loaded during construction, before any registerThread(), so without cache
  // the current thread must first be registered on the init machines. They are dropped once
  // loading ends, and the matcher's thread id goes back to 0.
  if (!m_Cache) m_SigMatcher->registerInitMachines(CurrentThreadId());
  if (m_SigClass != nullptr && !m_SigClass->load(m_DictDir, m_Language))
    post(35402, errorSeverity, "emupp: Failed to init() Signature Block object - m_SigClass! ");
  m_SigMatcher->dropInitMachines();
  m_SigMatcher->setThreadId(0);
}

void anVAVPreProcessorDataBlock::registerThread(uint32_t threadId) {
  for (size_t slot : {grammarSlot, grammarRulesSlot, languageSlot})
    AddThread(m_Slots[slot - 1].machine, threadId);
  for (const aMatcherSlot& entry : matcherSlots) {
    anFsmMatcher* matcher = m_Slots[entry.slot - 1].matcher.get();
    if (matcher == nullptr) continue;
    AddThread(matcher->machine(), threadId);
    matcher->setThreadId(threadId);
  }
  if (m_SigMatcher != nullptr) {
    m_SigMatcher->registerThread(threadId);
    m_SigMatcher->setThreadId(threadId);
  }
  // This is the id that releaseResources() later takes off the machines.
  m_ThreadId = threadId;
}

void anVAVPreProcessorDataBlock::releaseResources() {
  for (aSlot& slot : m_Slots) {
    // An id of 0 means that no thread was registered. The thread's lists are deleted before the
    // pointers are cleared, because the machine is reached through slot.machine or through the
    // matcher.
    if (m_ThreadId != 0) {
      DeleteThread(slot.machine, m_ThreadId);
      if (slot.matcher != nullptr) DeleteThread(slot.matcher->machine(), m_ThreadId);
    }
    slot.machine = nullptr;
    slot.matcher.reset();
  }
}

bool anVAVPreProcessorDataBlock::readParameterFile(const aString& fileName) {
  // After one successful read, later calls return true without looking at fileName. After a failed
  // one loaded is still false, so the next call tries again.
  if (m_Parameters.loaded) return true;
  return loadSystemParameters(fileName);
}

bool anVAVPreProcessorDataBlock::loadSystemParameters(const aString& fileName) {
  if (m_Verbose)
    post(35205, informationSeverity, "emupp: Loading Vav System Parameters from - %(1) ",
         FileNameImage(fileName.text() != nullptr ? fileName.text() : ""));
  // Read the one way every data file is read: a pipe in its place is
  // refused at once (15106), never waited on.
  std::string text;
  // Without a list of speakers the read fails too, since ReadSystemParameters() needs one to fill.
  if (!ReadDataFileIfItOpens(fileName, text) || m_Speakers == nullptr) {
    post(35206, errorSeverity, "emupp: Opening of Vav System Parameters file %(1) failed",
         FileNameImage(fileName.text() != nullptr ? fileName.text() : ""));
    return false;
  }
  std::istringstream file(text);
  // ReadSystemParameters() takes its message list by reference, so when the block has none, the
  // messages go to a local list that is dropped on return.
  aMessageList discard;
  return ReadSystemParameters(file, fileName.text(), m_Parameters, *m_Speakers,
                              m_Messages != nullptr ? *m_Messages : discard);
}
