// Applying one compiled or loaded rule machine to a text, as the e-mail
// reader's matchers do: the text's acceptor composed with the machine, the
// best path's output.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "emupp/fsm_matcher.h"
#include "emuppdata/rule_compiler.h"
#include "fsm/cfsmrind.h"
#include "fsm/fsm.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"
#include "tokenize/tokenize_data_block.h"

// Binary mode keeps CR LF line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error, so a wrong path shows up only in what the caller does with the text.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The American English rule sources the build compiles, in its order.
inline std::vector<std::pair<std::string, std::string>> EnglishRuleSources() {
  std::vector<std::pair<std::string, std::string>> sources;
  // The build passes the paths as one string joined by '|', so a path must not contain that
  // character. Each path also serves as its source's name.
  std::stringstream list(TTS_EMUPP_RULE_SOURCES);
  for (std::string path; std::getline(list, path, '|');) sources.emplace_back(path, ReadAll(path));
  return sources;
}

// Each object owns one machine and frees it at the end, which is why copying is disabled: two
// copies would free the same machine twice.
class anAppliedRule {
 public:
  explicit anAppliedRule(const aRuleNet& net) : machine(RuleNetMachine(net, &work.status)) {}
  explicit anAppliedRule(const std::filesystem::path& file) {
    unsigned char rowIndexed = 0;
    machine = FSMSuperLoad(aString(file.string().c_str()), 1, 0, &rowIndexed, &work.status);
  }
  // The destructor body runs before the members are destroyed, so the status in work is still
  // there for the call.
  ~anAppliedRule() { FSMFree(machine, &work.status); }
  anAppliedRule(const anAppliedRule&) = delete;
  anAppliedRule& operator=(const anAppliedRule&) = delete;

  // The best path's output text; none when the machine refuses the text.
  std::optional<std::string> apply(const std::string& text) {
    anFsmMatcher matcher(machine, false, false, nullptr, true, nullptr, &work);
    FSM* matched = matcher.match(text.c_str(), nullptr);
    // A refusal can show in two ways: no machine at all, or a machine without states, which has to
    // be freed before leaving.
    if (matched == nullptr) return std::nullopt;
    if (FSMNumStates(matched, &work.status) <= 0) {
      FSMFree(matched, &work.status);
      return std::nullopt;
    }
    std::string out;
    BestPathText(matched, &work.status, out);
    return out;
  }

  // The best path's output labels for a path of labels.
  std::optional<std::vector<int32_t>> applyLabels(const std::vector<int32_t>& labels) {
    FSMStatus* s = &work.status;
    // The labels become a single chain: n labels need n + 1 states, with arc i leading from state
    // i to i + 1. For {270, 10, 270} that is states 0 to 3, with 0 the start and 3 final. With no
    // labels, state 0 is both.
    FSM* input = FSMNew(FSMAccep, &FSMBasicClass, s);
    input->cls->addstates(input, static_cast<int32_t>(labels.size()) + 1, s);
    for (size_t i = 0; i < labels.size(); ++i) {
      const FSMArc arc{labels[i], labels[i], 0.0f, static_cast<int32_t>(i) + 1};
      input->cls->addarcs(input, static_cast<int32_t>(i), &arc, 1, s);
    }
    input->cls->setstart(input, 0, s);
    input->cls->setfinal(input, static_cast<int32_t>(labels.size()), 0.0f, s);
    anFsmMatcher matcher(machine, false, false, nullptr, true, nullptr, &work);
    anOwnedMachine matched(matcher.match(nullptr, input), {s});
    FSMFree(input, s);
    if (matched == nullptr || FSMNumStates(matched.get(), s) <= 0) return std::nullopt;
    // The pointer is released to the call, so matched does not free the machine again; from here
    // plain owns the result. Arcs without labels are removed first so that they do not appear as
    // entries in the output.
    anOwnedMachine plain(FSMRmEpsilon(matched.release(), 1, s), {s});
    anOwnedMachine best(FSMBestPath(plain.get(), s), {s});
    std::vector<int32_t> out;
    int32_t state = best->cls->start(best.get(), s);
    // The best path is a single chain, so following the first arc of each state is enough. The
    // walk ends at a state without arcs, and the step limit keeps it finite even if the arcs
    // formed a loop.
    for (int32_t step = 0; step < FSMNumStates(best.get(), s) && state >= 0; ++step) {
      const FSMArc* arcs = nullptr;
      if (best->cls->arcs(best.get(), state, &arcs, s) <= 0) break;
      out.push_back(arcs[0].olabel);
      state = arcs[0].nextstate;
    }
    return out;
  }

 private:
  // This must stay declared before machine: members are initialised in declaration order, and the
  // first constructor already uses work.status while building machine.
  aTokenizeDataBlock work;
  FSM* machine = nullptr;
};
