// Signature rule machines: loading through the shared references, text
// acceptance and transduction, per-thread arc lists.

#include "emupp/sig_matcher.h"

#include <memory>
#include <new>

#include "cppbase/paths.h"
#include "emupp/sig_post.h"
#include "emupp/vav_data_block.h"
#include "fsm/cfsmrind.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"
#include "tokenize/tokenize_data_block.h"

// Builds a straight chain of n + 1 states in which byte k labels the arc from state k to k + 1.
// For "ab" that is states 0, 1 and 2 with labels 97 and 98; an empty text gives one state that is
// both start and final. The caller owns the result.
FSM* TextAcceptor(std::string_view text, FSMStatus* status) {
  FSM* acceptor = FSMNew(FSMAccep, &FSMBasicClass, status);
  if (acceptor == nullptr) return nullptr;
  const auto n = static_cast<int32_t>(text.size());
  acceptor->cls->addstates(acceptor, n + 1, status);
  for (int32_t k = 0; k < n; ++k) {
    // Going through unsigned char keeps bytes from 128 up positive; a signed char would turn them
    // into negative labels.
    const int32_t label = static_cast<unsigned char>(text[static_cast<size_t>(k)]);
    const FSMArc arc{label, label, 0.0f, k + 1};
    acceptor->cls->addarcs(acceptor, k, &arc, 1, status);
  }
  acceptor->cls->setstart(acceptor, 0, status);
  acceptor->cls->setfinal(acceptor, n, 0.0f, status);
  return acceptor;
}

aSigBlockMatcher::aSigBlockMatcher(const aString* fsmBase, const aLanguage* language,
                                   uint32_t* threadId, const bool* cache, const bool* trace,
                                   const bool* verbose, aMessageList* messages,
                                   aTokenizeDataBlock* workBlock)
    : workBlock(workBlock), messages(messages), threadId(threadId), cache(cache) {
  (void)trace, (void)verbose;  // kept by the data block for tracing; unused here
  for (int32_t i = 0; i < sigRuleCount; ++i) {
    anFSMFileDescriptor descriptor;
    ConstructPathName(*fsmBase, aString(RuleFileName(*language, signatureRuleNames[i]).c_str()),
                      descriptor.fileName);
    descriptor.cache = *cache ? 1 : 0;
    if (workBlock != nullptr) descriptor.status = workBlock->status;
    // The pointer is borrowed from the loaded reference and set only when the load succeeds, so
    // the methods below test for null before using a machine.
    if (references[static_cast<size_t>(i)].load(descriptor))
      machines[static_cast<size_t>(i)] = references[static_cast<size_t>(i)].object()->fsm;
  }
}

aSigBlockMatcher::~aSigBlockMatcher() {
  for (int32_t i = 0; i < sigRuleCount; ++i) releaseThread(i);
}

// Puts the text on the input side and the rule on the output side, so the result's output labels
// come from the rule. The caller owns the composition; null stands for a missing rule, failed
// allocation or failed composition alike.
FSM* aSigBlockMatcher::compose(int32_t index, std::string_view text, bool caseInsensitive) {
  FSM* rule = machines[static_cast<size_t>(index)];
  if (rule == nullptr) return nullptr;
  // Declared outside the block because the text view points into it until the acceptor has been
  // built.
  std::string lowered;
  if (caseInsensitive) {
    try {
      lowered.assign(text);
    } catch (const std::bad_alloc&) {
      PostSigMessage(messages, 36102, errorSeverity, "emupp: Cannot allocate memory any more! ");
      return nullptr;
    }
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    text = lowered;
  }
  FSMStatus* status = &workBlock->status;
  anOwnedMachine acceptor(TextAcceptor(text, status), {status});
  if (acceptor == nullptr) return nullptr;
  return FSMCompose(acceptor.get(), rule, 0, status);
}

// A text matches when the composition has at least one state. A null composition also reads as no
// match, so callers cannot tell a missing rule from a rejected text.
bool aSigBlockMatcher::match(int32_t index, std::string_view text, bool caseInsensitive) {
  FSMStatus* status = &workBlock->status;
  anOwnedMachine composition(compose(index, text, caseInsensitive), {status});
  return composition != nullptr && FSMNumStates(composition.get(), status) > 0;
}

bool aSigBlockMatcher::transduce(int32_t index, std::string_view text, std::string& output,
                                 bool caseInsensitive) {
  // Cleared first, so that a false return leaves the output empty.
  output.clear();
  FSMStatus* status = &workBlock->status;
  anOwnedMachine composition(compose(index, text, caseInsensitive), {status});
  if (composition == nullptr) return false;
  anOwnedMachine path(FSMBestPath(composition.get(), status), {status});
  if (path == nullptr) return false;
  FSM* p = path.get();
  const int32_t n = FSMNumStates(p, status);
  if (n <= 0) return false;
  try {
    // The walk below takes at most n steps and appends at most one character per step, so this one
    // reservation covers the later push_back calls.
    output.reserve(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36101, errorSeverity, "emupp: Cannot allocate memory any more! ");
    return false;
  }
  // The path's states run from its start along one arc each.
  int32_t state = p->cls->start(p, status);
  // The step limit ends the walk even if the arcs should form a cycle.
  for (int32_t steps = 0; state >= 0 && steps < n; ++steps) {
    const FSMArc* arcs = nullptr;
    if (p->cls->arcs(p, state, &arcs, status) <= 0) break;
    // Label 0 is epsilon and adds no character.
    if (arcs[0].olabel != 0) output.push_back(static_cast<char>(arcs[0].olabel));
    state = arcs[0].nextstate;
  }
  return true;
}

void aSigBlockMatcher::setThread(uint32_t id) {
  if (threadId != nullptr) *threadId = id;
}

// Does nothing while caching is on. Otherwise it removes the current thread's arc list and clears
// the slot through the reference m, after which compose() returns null for this rule.
void aSigBlockMatcher::releaseThread(int32_t index) {
  if (*cache) return;
  FSM*& m = machines[static_cast<size_t>(index)];
  if (m == nullptr || !FSMIsRiFsm(m) || threadId == nullptr || *threadId == 0) return;
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(m)) lists->deleteThread(*threadId);
  m = nullptr;
}

void aSigBlockMatcher::addThread(int32_t index, uint32_t id) {
  FSM* m = machines[static_cast<size_t>(index)];
  if (m == nullptr || !FSMIsRiFsm(m)) return;
  if (aPerThreadArcListArray* lists = RiFSMPerThreadArcListArray(m)) lists->addThread(id);
}

// Leaves out the two rules that registerInitMachines() handles, so that those can be dropped
// separately.
void aSigBlockMatcher::registerThread(uint32_t id) {
  for (int32_t i = 0; i < sigRuleCount; ++i)
    if (i != sigBlankLine && i != sigTipSpace) addThread(i, id);
}

void aSigBlockMatcher::registerInitMachines(uint32_t id) {
  addThread(sigBlankLine, id);
  addThread(sigTipSpace, id);
  // Stored because releaseThread() reads the id through the shared pointer and returns early when
  // it is 0.
  setThread(id);
}

void aSigBlockMatcher::dropInitMachines() {
  releaseThread(sigBlankLine);
  releaseThread(sigTipSpace);
}
