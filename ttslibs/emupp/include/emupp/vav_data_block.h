#pragma once
// The data block of the e-mail preprocessor: options, system parameters and
// speakers, the language's shared rule machines and matchers, the signature
// objects, and the messages still being rendered.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "chanpack/module_contract.h"
#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "emupp/shared_fsm_reference.h"
#include "emupp/system_parameters.h"
#include "tokenize/tokenize_data_block.h"

struct aMailReading;

class aListOfSpeakers;
class aMessageList;
class aSigBlockClassifier;
class aSigBlockMatcher;
class anEMAILMessage;
class anFsmMatcher;

// "l" + language code + "." + rule name + ".rfs".
const char* RuleLanguageCode(aLanguage language);
std::string RuleFileName(aLanguage language, const char* ruleName);
// The signature rule names, 0 to 33, and the data block's 14.
extern const char* const signatureRuleNames[34];
extern const char* const dataBlockRuleNames[14];

class anVAVPreProcessorDataBlock : public aTTSModuleDataBlock {
 public:
  static constexpr size_t slotCount = 16;
  // Slot numbers (1-based) of the three plain machines.
  static constexpr size_t grammarSlot = 1, grammarRulesSlot = 2, languageSlot = 16;

  // Loads every shared rule file of the language; a file that cannot be
  // opened raises the loader's exception.
  anVAVPreProcessorDataBlock(aMessageList* messages, const aString& fsmBase, const aString& dictDir,
                             const aString& paramsFile, const aString& superClassFile,
                             aLanguage language, bool verbose, bool dumpLabels, bool debugAll,
                             bool cache, bool debugType, uint32_t minWords);
  ~anVAVPreProcessorDataBlock() override;

  bool readParameterFile(const aString& fileName);
  bool loadSystemParameters(const aString& fileName);
  // Reads text into a new message queued behind the pending ones and renders
  // the next part of the oldest; 35401 raised for a second thread. A stop
  // request (asked while a long text is read) drops the text and the pending
  // messages: the speech they would make is no longer wanted.
  bool vavParse(const std::string& text, std::string& output, uint16_t& referenceId, bool& done,
                const std::function<bool()>& stopRequested = {});
  void registerThread(uint32_t threadId);
  // Forgets the messages still being rendered and the carried escapes: the
  // speech they would make was discarded.
  void clearPendingMessages();

  const anVAVSystemParameters& parameters() const { return m_Parameters; }
  aListOfSpeakers* speakers() const { return m_Speakers.get(); }
  uint32_t minWords() const { return m_MinWords; }
  // Escapes that ended a packet while its message goes on: they begin the
  // next packet, before the words they apply to.
  std::string& carriedEscapes() { return m_CarriedEscapes; }
  uint32_t threadId() const { return m_ThreadId; }
  size_t pendingMessages() const { return m_PendingMessages.size(); }
  FSM* machine(size_t slot) const { return m_Slots[slot - 1].machine; }
  anFsmMatcher* matcher(size_t slot) const { return m_Slots[slot - 1].matcher.get(); }
  const aSharedFSMReference& reference(size_t slot) const { return m_Slots[slot - 1].reference; }
  aSigBlockMatcher* sigMatcher() const { return m_SigMatcher.get(); }
  aSigBlockClassifier* sigClassifier() const { return m_SigClass.get(); }

 private:
  struct aSlot {
    FSM* machine = nullptr;
    std::unique_ptr<anFsmMatcher> matcher;
    aSharedFSMReference reference;
  };

  void post(uint16_t number, uint32_t severity, const char* text, std::string insert = {});
  void createSharedResources();
  bool loadShared(const char* ruleName, aSharedFSMReference& reference);
  FSM* loadRuleMachine(const char* ruleName, aSharedFSMReference& reference);
  std::unique_ptr<anFsmMatcher> loadRuleMatcher(const char* ruleName,
                                                aSharedFSMReference& reference);
  void initSignatureBlock();
  void releaseResources();
  bool openOutputStream();
  void outputText(std::string& output);
  void closeOutputStream();
  std::unique_ptr<anEMAILMessage> newMessage(uint16_t referenceId);
  bool loadMessage(const std::string& text, uint16_t referenceId, const std::function<bool()>& stopRequested);
  void reportReading(const aMailReading& reading);
  void renderOldest(uint16_t& referenceId, bool& done);

  anVAVSystemParameters m_Parameters;
  aMessageList* m_Messages;
  aString m_FSMBase, m_DictDir, m_ParamsFile, m_SuperClassFile;
  bool m_Verbose, m_DumpLabels, m_DebugAll, m_DebugType;
  std::ostream* m_OutputStream = nullptr;
  std::unique_ptr<std::ostringstream> m_OwnedStream;
  std::unique_ptr<aListOfSpeakers> m_Speakers;
  uint32_t m_MinWords;
  aTokenizeDataBlock m_Tokenizer;
  uint32_t m_ThreadId = 0;
  bool m_Cache;
  std::array<aSlot, slotCount> m_Slots;
  std::unique_ptr<aSigBlockMatcher> m_SigMatcher;
  std::unique_ptr<aSigBlockClassifier> m_SigClass;
  anEMAILMessage* m_CurrentMessage = nullptr;
  aLanguage m_Language;
  std::list<std::unique_ptr<anEMAILMessage>> m_PendingMessages;
  bool m_NeverTrace = false;
  std::string m_CarriedEscapes;
};
