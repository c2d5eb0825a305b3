#pragma once
// The 34 signature rule machines of a language and the two questions asked
// of them: does a machine accept a text, and what does its best path write.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "emupp/fsm_matcher.h"
#include "emupp/shared_fsm_reference.h"

class aMessageList;
class aTokenizeDataBlock;

// Indices of the signature rules (the order of signatureRuleNames).
enum aSigRule : int32_t {
  sigEmailOnly, sigWwwOnly, sigPhoneOnly, sigFaxOnly, sigZipOnly, sigEmail, sigEmailUname,
  sigBlankLine, sigAlphanum, sigWww, sigPhoneNum, sigPhone, sigFax, sigLetter, sigFaxStub,
  sigZip1, sigZip2, sigDigit, sigZip3, sigPhoneNum2, sigTitle, sigName1, sigName2, sigName3,
  sigName4, sigName5, sigTwoWord, sigSixWord, sigThreeWord, sigMisc1, sigWwwName, sigTipSpace,
  sigNewBlock, sigFamilyFirst, sigRuleCount
};

class aSigBlockMatcher {
 public:
  // Loads the 34 machines; a file that cannot be opened raises the loader's
  // exception, a file without a valid machine leaves its entry null.
  aSigBlockMatcher(const aString* fsmBase, const aLanguage* language, uint32_t* threadId,
                   const bool* cache, const bool* trace, const bool* verbose,
                   aMessageList* messages, aTokenizeDataBlock* workBlock);
  ~aSigBlockMatcher();
  aSigBlockMatcher(const aSigBlockMatcher&) = delete;
  aSigBlockMatcher& operator=(const aSigBlockMatcher&) = delete;

  // caseInsensitive lowers A to Z first. A null machine accepts nothing.
  bool match(int32_t index, std::string_view text, bool caseInsensitive = false);
  // The output labels of the best path; false when the text is not accepted.
  bool transduce(int32_t index, std::string_view text, std::string& output,
                 bool caseInsensitive = false);

  void setThread(uint32_t id);
  // Gives the thread's arc list back on a row-indexed machine and forgets
  // the machine for good; nothing with the arc-list cache.
  void releaseThread(int32_t index);
  // Arc lists for a thread on every machine but "blankline" and "tipspace".
  void registerThread(uint32_t id);
  // The same for those two, which the word-list reader uses at set-up, and
  // their release.
  void registerInitMachines(uint32_t id);
  void dropInitMachines();
  void setThreadId(uint32_t id) { setThread(id); }

  FSM* machine(int32_t index) const { return machines[static_cast<size_t>(index)]; }

 private:
  // The composition of the text's acceptor with the machine, or null.
  FSM* compose(int32_t index, std::string_view text, bool caseInsensitive);
  void addThread(int32_t index, uint32_t id);

  std::array<FSM*, sigRuleCount> machines{};
  aTokenizeDataBlock* workBlock;
  aMessageList* messages;
  std::array<aSharedFSMReference, sigRuleCount> references;
  uint32_t* threadId;
  const bool* cache;
};
