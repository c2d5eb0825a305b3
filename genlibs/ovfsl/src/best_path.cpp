// Best path: an iterative depth-first search with memoised best suffixes. A
// path ends at the first final state it meets; an arc back to a state on the
// current search path is not followed. A state found unable to reach a final
// state without any such arc skipped below it is remembered as dead, so it is
// never searched again (a state whose search skipped one is searched anew when
// met another way).
#include "ovfsl/best_path.h"

#include <iostream>
#include <vector>

#include "fsm_failures.h"
#include "ovfsl/arcs.h"

namespace {

constexpr char unit[] = "fsmbestp";
constexpr std::uint32_t parentMask = 0x00FFFFFFu;
constexpr std::uint32_t skippedBackArc = 1u << 27;
constexpr std::uint32_t dead = 1u << 28;
constexpr std::uint32_t allExamined = 1u << 29;
constexpr std::uint32_t onPath = 1u << 30;
constexpr std::uint32_t reachesFinal = 1u << 31;
constexpr std::uint32_t stopHere = 0xFFFFFFFFu;

struct aNode {
  std::uint32_t flags;
  std::uint32_t nextArc;
  anFSMCost arcCost;
  std::uint32_t bestArc;
  anFSMCost bestCost;
  std::uint32_t bestLength;
};

// The receiving node takes the suffix when it has none yet or when it is
// cheaper, or as cheap and shorter; ties keep the earlier arc.
void Offer(aNode &Node, anFSMCost Cost, std::uint32_t Length) {
  if (!(Node.flags & reachesFinal) || Cost < Node.bestCost || (Cost == Node.bestCost && Length < Node.bestLength)) {
    Node.flags |= reachesFinal;
    Node.bestArc = Node.nextArc;
    Node.bestCost = Cost;
    Node.bestLength = Length;
  }
}

} // namespace

std::uint32_t FSMBestPath(anFSM &Result, anFSM &Machine, bool Debug) {
  if (!Result.isEmpty()) RaiseFSMError(unit, operationError, 13603, "[FSMBestPath] Result is not empty.");
  if (!Result.isMutable()) RaiseFSMError(unit, mutabilityError, 13604, "[FSMBestPath] Result is not mutable.");
  if (!Result.supports(addEmptyStatesFSMOperation) || !Result.supports(assignStateFSMOperation) ||
      !Result.supports(assignStartStateFSMOperation) || !Result.supports(deleteStatesFSMOperation))
    RaiseFSMError(unit, operationError, 13605,
                  "[FSMBestPath] Result does not support all of the mutable operations FSMBestPath requires.");
  std::uint32_t n, finals, arcCount, largest;
  Machine.characterize(n, finals, arcCount, largest);
  const anFSMState s = Machine.startState();
  if (s == FSMNoState || finals == 0 || Machine.isFinalState(s) || Machine.numberOfArcs(s) == 0) return 0;

  std::vector<aNode> nodes(n, aNode{0, 0, 0.0F, 0, 0.0F, 0});
  anFSMArcsAccess arcs;
  nodes[s].flags = s | onPath;
  Machine.accessArcs(s, arcs, noFSMArcOrder);
  if (Debug) std::cerr << "[Visit] size of access is " << sizeof(anFSMArcsAccess) << "." << std::endl;
  anFSMState c = s;
  for (;;) {
    aNode &current = nodes[c];
    if (current.flags & allExamined) {
      if (c == s) break;
      const anFSMState p = current.flags & parentMask;
      aNode &parent = nodes[p];
      if (current.flags & reachesFinal) {
        current.flags &= ~onPath;
        Offer(parent, current.bestCost + parent.arcCost, current.bestLength + 1);
      } else if (current.flags & skippedBackArc) {
        parent.flags |= skippedBackArc;
        current.flags = 0;
      } else {
        current.flags = dead;
      }
      ++parent.nextArc;
      c = p;
      continue;
    }
    Machine.accessArcs(c, arcs, noFSMArcOrder);
    const std::uint32_t i = current.nextArc;
    current.arcCost = arcs.cost(i);
    if (i + 1 >= arcs.count) current.flags |= allExamined;
    const anFSMState t = arcs.nextState(i);
    aNode &target = nodes[t];
    if (target.flags & onPath) {
      current.flags |= skippedBackArc;
      ++current.nextArc;
    } else if (target.flags & reachesFinal) {
      Offer(current, target.bestCost + current.arcCost, target.bestLength + 1);
      ++current.nextArc;
    } else if (target.flags & dead) {
      ++current.nextArc;
    } else {
      const std::uint32_t targetArcs = Machine.numberOfArcs(t);
      target.flags = c | onPath | (targetArcs == 0 ? allExamined : 0);
      target.nextArc = 0;
      if (Machine.isFinalState(t)) {
        target.flags = (target.flags | reachesFinal) & ~onPath;
        target.bestArc = stopHere;
        target.bestCost = Machine.stateCost(t);
        target.bestLength = 1;
        target.arcCost = 0.0F;
        target.nextArc = targetArcs;
        Offer(current, target.bestCost + current.arcCost, 2);
        ++current.nextArc;
      } else {
        c = t;
      }
    }
  }
  if (!(nodes[s].flags & reachesFinal)) return 0;

  const std::uint32_t length = nodes[s].bestLength;
  Result.reserve(length, length - 1);
  Result.addEmptyStates(length);
  anArcsWorkSpace space(Machine.arcView(), 1);
  space.reserve(1);
  anFSMState q = s;
  anFSMState r = 0;
  while (nodes[q].bestArc != stopHere) {
    Machine.accessArcs(q, arcs, noFSMArcOrder);
    const std::uint32_t a = nodes[q].bestArc;
    space.count = 1;
    space.setArc(0, arcs.annotation(a), r + 1, arcs.inputLabel(a));
    if (space.costs) space.costs[0] = arcs.cost(a);
    if (space.hasOwnOutputLabels()) space.outputLabels[0] = arcs.outputLabel(a);
    Result.assignState(r, space, Machine.stateAnnotation(q), FSMWorstCost);
    q = arcs.nextState(a);
    ++r;
  }
  Result.assignFinalState(r, Machine.stateCost(q));
  Result.assignStartState(0);
  return length;
}
