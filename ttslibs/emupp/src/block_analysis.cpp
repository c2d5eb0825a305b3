// Block analysis: every line of a block scored against nine character-class
// models, the scores strung into one acceptor, and the block grammar's best
// labeling of the whole block read back onto the lines.

#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "cppbase/message.h"
#include "emupp/content_models.h"
#include "emupp/email_message.h"
#include "emupp/fsm_matcher.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"

namespace {

// Cost of a model that rejects the line. The arc is still added with this cost, so each line keeps
// its full set of arcs.
constexpr float infinite = std::numeric_limits<float>::infinity();

// The nine model scores of one line.
std::array<float, contentModelCount> ScoreLine(const std::string& text) {
  // Worked example: "> a" costs the quoted model 0.1 + 0.35 + 0.45 = 0.9 and the ptext model 0.9 +
  // 0.3 + 0.4 = 1.6, so quoted is the cheaper reading.
  std::array<int32_t, contentModelCount> state{};
  std::array<float, contentModelCount> score{};
  for (char c : text) {
    if (c == '\n') break;
    const uint8_t cls = CharacterClass(static_cast<unsigned char>(c));
    for (size_t m = 0; m < contentModelCount; ++m) {
      // A negative state means the model had no move for an earlier character. It stays dead for
      // the rest of the line, and the test keeps the state from indexing rows.
      if (state[m] < 0) continue;
      const aModelRow& row = ContentModel(m).rows[state[m]];
      state[m] = row.moves[cls].next;
      score[m] += row.moves[cls].cost;
    }
  }
  for (size_t m = 0; m < contentModelCount; ++m) {
    // A final of -1 marks a state where the line may not end. An empty line leaves every model in
    // state 0, which is not final, so all its scores are infinite.
    const float final = state[m] < 0 ? -1.0f : ContentModel(m).rows[state[m]].final;
    score[m] = final == -1.0f ? infinite : score[m] + final;
  }
  return score;
}

}  // namespace

// Returns false only when the analysis could not be carried out. An empty or inconsistent result
// is reported as a warning and returns true, with the lines' types and labels left as they were.
bool anEMAILMessage::analyzeBlock(size_t first, size_t end, bool headerSeen, int32_t lineCount,
                                  int32_t headerCount) {
  if (end > children.size()) end = children.size();
  // The share must exceed one half: 3 headers in 5 lines take this path, 2 in 4 do not. Lines
  // already labelled keep their label.
  if (headerSeen && lineCount > 0 &&
      static_cast<double>(headerCount) / static_cast<double>(lineCount) > 0.5) {
    for (size_t i = first; i < end; ++i)
      if (children[i]->label() == nullptr) {
        children[i]->setType(miscHeaderRegion);
        children[i]->setLabel(RegionTypeName(miscHeaderRegion));
      }
    return true;
  }
  // Tested after end is clamped, so children[first] is valid from here on.
  if (first >= end) return true;
  FSMStatus* st = status();
  // One state per line boundary, the nine model scores as arcs between.
  anOwnedMachine block(FSMNew(FSMAccep, &FSMBasicClass, st), {st});
  if (block == nullptr) return false;
  FSM* const machine = block.get();
  machine->cls->addstates(machine, static_cast<int32_t>(end - first) + 1, st);
  machine->cls->setstart(machine, 0, st);
  machine->cls->setfinal(machine, static_cast<int32_t>(end - first), 0.0f, st);
  for (size_t i = first; i < end; ++i) {
    anVAVTextRegion& line = *children[i];
    const char* cooked = line.cookedForm();
    std::string expanded;
    try {
      expanded = transTabs(cooked != nullptr ? cooked : "");
    } catch (const std::bad_alloc&) {
      report(35001, warningSeverity, "emupp: Ran out of storage for processed version of: %(1)",
             cooked != nullptr ? cooked : "");
      report(35002, errorSeverity, "emupp:analyzeBlock(): transTabs() failed");
      return false;
    }
    // The expanded text replaces the cooked form, so later readers see the text that was scored.
    // This stays even if a later step fails.
    line.setCookedFrom(expanded.c_str());
    const std::array<float, contentModelCount> score = ScoreLine(expanded);
    const int32_t state = static_cast<int32_t>(i - first);
    std::array<FSMArc, contentModelCount> arcs;
    for (size_t m = 0; m < contentModelCount; ++m) {
      // The model's index is added to the first region type, so the models' order must match the
      // numbering of the region types.
      const int32_t label = graphicRegion + static_cast<int32_t>(m);
      arcs[m] = FSMArc{label, label, score[m], state + 1};
    }
    if (machine->cls->addarcs(machine, state, arcs.data(), contentModelCount, st) < 0 ||
        machine->cls->numarcs(machine, state, st) != contentModelCount) {
      report(35003, warningSeverity, "emupp: Sanity check failed on input line: %(1)",
             line.rawForm() != nullptr ? line.rawForm() : "");
      return false;
    }
  }
  FSM* grammar = resourcesField.grammar != nullptr ? *resourcesField.grammar : nullptr;
  FSM* rules = resourcesField.grammarRules != nullptr ? *resourcesField.grammarRules : nullptr;
  if (grammar == nullptr || rules == nullptr) {
    report(35004, errorSeverity, "emupp: grammar or grammarRules FSM is not loaded. Cannot proceed.");
    return false;
  }
  anOwnedMachine result(nullptr, {st});
  {
    // The grammar picks the cheapest labeling before the rules rewrite it. Projection, epsilon
    // removal and compaction then leave a plain chain that can be matched to the lines.
    anOwnedMachine composed(FSMCompose(block.get(), grammar, 0, st), {st});
    block.reset();
    anOwnedMachine best(composed != nullptr ? FSMBestPath(composed.get(), st) : nullptr, {st});
    composed.reset();
    if (best != nullptr) result.reset(FSMCompose(best.get(), rules, 0, st));
    best.reset();
    if (result != nullptr && result->type == FSMTrans) result.reset(FSMProject(result.release(), 2, 1, st));
    if (result != nullptr) result.reset(FSMRmEpsilon(result.release(), 1, st));
    if (result != nullptr) result.reset(FSMCompact(result.release(), 1, st));
  }
  const int32_t states = result != nullptr ? FSMNumStates(result.get(), st) : 0;
  const std::string firstRaw = children[first]->rawForm() != nullptr ? children[first]->rawForm() : "";
  if (states == 0) {
    report(35005, warningSeverity, "emupp: Warning: null analysis at block starting: %(1)", firstRaw);
    return true;
  }
  const int32_t lines = static_cast<int32_t>(end - first);
  // A block of 3 lines needs exactly 4 states; with any other number, labels would land on the
  // wrong lines.
  if (states != lines + 1) {
    report(35006, warningSeverity,
         "emupp: Warning: inconsistent analysis at block starting:  %(1). Number of states: %(2)   "
         "block length: %(3)",
         firstRaw, std::to_string(states), std::to_string(lines));
    return true;
  }
  // Follows the arcs from the start state, since state numbers need not run in line order.
  int32_t state = result->cls->start(result.get(), st);
  for (size_t i = first; i < end && state >= 0 && state < states; ++i) {
    const FSMArc* arcs = nullptr;
    if (result->cls->arcs(result.get(), state, &arcs, st) <= 0) break;
    children[i]->setType(arcs[0].ilabel);
    children[i]->setLabel(RegionTypeName(arcs[0].ilabel));
    state = arcs[0].nextstate;
  }
  return true;
}
