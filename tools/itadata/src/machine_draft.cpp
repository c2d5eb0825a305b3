/*
 * Collects a finite-state machine as plain lists of arcs, can merge its equal states, and writes
 * it out through the library's standard machine. A state is an index into two parallel tables,
 * arcs and finals, so its number holds while states and arcs are being added. Merging renumbers
 * from First on, so numbers a caller kept from that range are stale afterwards. Writing leaves the
 * draft as it was.
 */
#include "itadata/machine_draft.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <tuple>

#include "ovfsl/arcs.h"
#include "ovfsl/standard_fsm.h"

std::uint32_t aMachineDraft::addState() {
  arcs.emplace_back();
  finals.push_back(notFinal);
  return static_cast<std::uint32_t>(arcs.size() - 1);
}

void aMachineDraft::addArc(std::uint32_t From, std::uint16_t Input, std::uint16_t Output, std::uint32_t To,
                           float Cost) {
  arcs[From].push_back(aDraftArc{Input, Output, Cost, To});
}

// The first arc carries Input and the whole Cost; the later ones read nothing and cost nothing.
// Three outputs make two new states between From and To.
void aMachineDraft::addChain(std::uint32_t From, std::uint16_t Input, const std::vector<std::uint16_t> &Outputs,
                             std::uint32_t To, float Cost) {
  // With no outputs To must still be reached, so one arc with output 0 is laid.
  if (Outputs.empty()) {
    addArc(From, Input, 0, To, Cost);
    return;
  }
  std::uint32_t state = From;
  for (std::size_t i = 0; i < Outputs.size(); ++i) {
    const std::uint32_t next = i + 1 == Outputs.size() ? To : addState();
    addArc(state, i == 0 ? Input : 0, Outputs[i], next, i == 0 ? Cost : 0.0F);
    state = next;
  }
}

std::size_t aMachineDraft::arcCount() const {
  std::size_t count = 0;
  for (const auto &list : arcs) count += list.size();
  return count;
}

// States from First on merge when their final costs and arcs agree, with targets compared after
// their own merging. The arcs among these states must form no cycle: a state still on the stack
// counts as unknown and would be pushed again without end.
void aMachineDraft::mergeEquivalentFrom(std::uint32_t First) {
  const std::uint32_t n = stateCount();
  constexpr std::uint32_t unknown = 0xFFFFFFFFu;
  std::vector<std::uint32_t> canonical(n, unknown);
  for (std::uint32_t s = 0; s < First; ++s) canonical[s] = s;
  using aSignature = std::tuple<float, std::vector<std::tuple<std::uint16_t, std::uint16_t, float, std::uint32_t>>>;
  std::map<aSignature, std::uint32_t> registry;
  // Post-order without recursion: a state is named once its targets are.
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;
  for (std::uint32_t root = First; root < n; ++root) {
    if (canonical[root] != unknown) continue;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto &[state, next] = stack.back();
      if (next < arcs[state].size()) {
        // next moves on before the push, since growing the stack can leave both references
        // dangling.
        const std::uint32_t target = arcs[state][next++].target;
        if (canonical[target] == unknown) stack.emplace_back(target, 0);
        continue;
      }
      aSignature signature;
      std::get<0>(signature) = finals[state];
      for (const aDraftArc &arc : arcs[state])
        std::get<1>(signature).emplace_back(arc.input, arc.output, arc.cost, canonical[arc.target]);
      // Sorted, so that the order in which arcs were added does not keep equal states apart.
      std::sort(std::get<1>(signature).begin(), std::get<1>(signature).end());
      canonical[state] = registry.try_emplace(std::move(signature), state).first->second;
      stack.pop_back();
    }
  }
  // Renumber: the states below First keep their numbers, then the kept ones.
  std::vector<std::uint32_t> number(n, unknown);
  std::uint32_t count = First;
  for (std::uint32_t s = 0; s < First; ++s) number[s] = s;
  // With First 2 and state 3 merged into 2, state 2 stays 2, 3 gets no number and 4 becomes 3.
  for (std::uint32_t s = First; s < n; ++s)
    if (canonical[s] == s) number[s] = count++;
  std::vector<std::vector<aDraftArc>> keptArcs(count);
  std::vector<float> keptFinals(count);
  for (std::uint32_t s = 0; s < n; ++s) {
    if (number[s] == unknown) continue;
    for (aDraftArc arc : arcs[s]) {
      arc.target = number[canonical[arc.target]];
      keptArcs[number[s]].push_back(arc);
    }
    keptFinals[number[s]] = finals[s];
  }
  arcs = std::move(keptArcs);
  finals = std::move(keptFinals);
  start = number[canonical[start]];
}

void aMachineDraft::fill(aStandardFSM &Machine) const {
  const std::uint32_t n = stateCount();
  Machine.reserve(n, static_cast<std::uint32_t>(arcCount()));
  // The states all exist before the first arc is added, so an arc may point to a later state.
  Machine.addEmptyStates(n);
  anArcsWorkSpace work(DefaultFSMArcView(), 16);
  for (std::uint32_t s = 0; s < n; ++s) {
    if (arcs[s].empty()) continue;
    work.count = 0;
    work.reserve(static_cast<std::uint32_t>(arcs[s].size()));
    for (const aDraftArc &arc : arcs[s]) {
      const std::uint32_t k = work.newArc();
      work.setArc(k, FSMNoAnnotation, arc.target, arc.input);
      work.outputLabels[k] = arc.output;
      work.costs[k] = arc.cost;
    }
    Machine.addArcs(s, work);
  }
  Machine.assignStartState(start);
  for (std::uint32_t s = 0; s < n; ++s)
    if (isFinal(s)) Machine.assignFinalState(s, finals[s]);
}

bool aMachineDraft::write(const std::string &Path) const {
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  fill(machine);
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  machine.write(out);
  // Flushing brings out a write error that buffering would still hide.
  return static_cast<bool>(out.flush());
}
