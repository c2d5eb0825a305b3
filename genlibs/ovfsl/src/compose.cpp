// Eager composition: pairs of operand states are explored from the pair of
// start states in the order they are numbered; the arcs of each pair come
// from a merge of the left arcs in output order with the right arcs in input
// order, with a one-arc look-ahead that keeps pairs which cannot continue from
// being made. Arcs with both labels empty are spliced out afterwards and the
// result is trimmed when something may have become useless.
#include "ovfsl/compose.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "fsm_failures.h"
#include "ovfsl/arcs.h"
#include "ovfsl/bimap.h"
#include "ovfsl/connect.h"

namespace {

constexpr char unit[] = "fsmcmpos";

anFSMAnnotation Choose(std::uint32_t Mode, anFSMAnnotation A, anFSMAnnotation B) {
  switch (Mode) {
  case leftComposeAnnotation: return A;
  case rightComposeAnnotation: return B;
  case leftElseRightComposeAnnotation: return A != FSMNoAnnotation ? A : B;
  case rightElseLeftComposeAnnotation: return B != FSMNoAnnotation ? B : A;
  default: return FSMNoAnnotation;
  }
}

std::uint64_t EstimatedStates(std::uint64_t S1, std::uint64_t S2) {
  const std::uint64_t d = S1 > S2 ? S1 - S2 : S2 - S1;
  std::uint64_t e;
  if (S1 > S2)
    e = d < 1000 ? 11 * S1 / 4 : d < 2500 ? 5 * S1 / 2 : d < 5000 ? 12 * S1 / 5 : 23 * S1 / 20;
  else
    e = d < 1000 ? 55 * S1 / 10 : d < 10000 ? 10 * S1 : d < 100000 ? 20 * S1 : 63 * S1;
  e = std::min(e, S1 * S2);
  return std::min<std::uint64_t>(e, anFSMBiMap::NoMapping - 1);
}

std::uint32_t EstimatedArcs(std::uint64_t E) {
  const std::uint64_t arcs = E < 10 ? 3 * E : E < 100 ? 2 * E : E < 1000 ? 7 * E / 4 : E < 5000 ? 3 * E / 2
                             : E < 10000 ? 5 * E / 4 : 11 * E / 10;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(arcs, FSMMaximumCount));
}

// Whether a machine's stored arcs are sorted on the given side.
bool SortedOn(const anFSM &Machine, bool OutputSide) {
  if (!OutputSide) return Machine.arcOrder() == inputLabelFSMArcOrder;
  return Machine.arcOrder() == outputLabelFSMArcOrder ||
         (Machine.isAcceptor() && Machine.arcOrder() == inputLabelFSMArcOrder);
}

// Whether Count labels hold X; sorted labels are searched by halves from ten on.
bool HasLabel(const anFSMLabel *Labels, std::uint32_t Count, bool Sorted, anFSMLabel X) {
  if (Sorted && X != FSMEpsilon && Count >= 10) return std::binary_search(Labels, Labels + Count, X);
  for (std::uint32_t i = 0; i < Count; ++i) {
    if (Labels[i] == X) return true;
    if (Sorted && Labels[i] > X) return false;
  }
  return false;
}

class aComposer {
public:
  aComposer(anFSM &Result, anFSM &Left, anFSM &Right, std::uint32_t Mode, bool Debug)
      : result(Result), left(Left), right(Right), mode(Mode), debug(Debug), space(Result.arcView(), 0) {}

  void run();

private:
  // Whether State of Machine has an arc with label X on the given side.
  bool hasLabel(anFSM &Machine, anFSMArcsAccess &Arcs, anFSMState State, anFSMLabel X, bool OutputSide) {
    Machine.accessArcs(State, Arcs, noFSMArcOrder);
    return HasLabel(OutputSide ? Arcs.outputLabels : Arcs.inputLabels, Arcs.count, SortedOn(Machine, OutputSide), X);
  }
  // The look-ahead of one move with look-ahead, read once for all the labels it
  // is tried on: the target's labels on the shared side and whether the target
  // passes whatever the label (an empty label there, or final); the target
  // pair's number once the first copy of the move has made it.
  struct aMoveTarget {
    const anFSMLabel *labels = nullptr;
    std::uint32_t count = 0;
    bool sorted = false;
    bool always = false;
    std::uint32_t number = anFSMBiMap::NoMapping;
  };
  aMoveTarget moveTarget(anFSM &Machine, anFSMState Target, bool OutputSide) {
    Machine.accessArcs(Target, moveAhead, noFSMArcOrder);
    aMoveTarget t;
    t.labels = OutputSide ? moveAhead.outputLabels : moveAhead.inputLabels;
    t.count = moveAhead.count;
    t.sorted = SortedOn(Machine, OutputSide);
    t.always = HasLabel(t.labels, t.count, t.sorted, FSMEpsilon) || Machine.isFinalState(Target);
    return t;
  }
  bool passes(const aMoveTarget &T, anFSMLabel X) const { return T.always || HasLabel(T.labels, T.count, T.sorted, X); }
  bool rightContinues(anFSMState Target, anFSMLabel X) {
    return hasLabel(right, rightAhead, Target, X, false) || hasLabel(right, rightAhead, Target, FSMEpsilon, false);
  }
  void append(anFSMState First, anFSMState Second, anFSMLabel Input, anFSMLabel Output, anFSMCost Cost,
              anFSMAnnotation Annotation, bool MayBeEmpty) {
    appendTo(pairs->findOrAddMapping(First, Second), Input, Output, Cost, Annotation, MayBeEmpty);
  }
  void appendTo(std::uint32_t target, anFSMLabel Input, anFSMLabel Output, anFSMCost Cost,
                anFSMAnnotation Annotation, bool MayBeEmpty) {
    const std::uint32_t k = space.newArc();
    space.nextStates[k] = target;
    space.inputLabels[k] = Input;
    space.outputLabels[k] = Output;
    if (space.costs) space.costs[k] = Cost;
    if (space.annotations) space.annotations[k] = Annotation;
    if (MayBeEmpty && Input == FSMEpsilon && Output == FSMEpsilon) {
      emptyArcs = true;
      (*pairs)[current].flag1 = 1;
    }
  }
  void match(std::uint32_t I, std::uint32_t J) {
    const anFSMState lt = leftArcs.nextState(I);
    const anFSMState rt = rightArcs.nextState(J);
    left.accessArcs(lt, leftAhead, noFSMArcOrder);
    // A pair of final targets ends a path even when neither can move on.
    if (leftAhead.count == 1 && leftAhead.outputLabel(0) != FSMEpsilon && !rightContinues(rt, leftAhead.outputLabel(0)) &&
        !(left.isFinalState(lt) && right.isFinalState(rt)))
      return;
    append(lt, rt, leftArcs.inputLabel(I), rightArcs.outputLabel(J), leftArcs.cost(I) + rightArcs.cost(J),
           Choose(mode, leftArcs.annotation(I), rightArcs.annotation(J)), true);
  }
  // Moves of one side alone: without look-ahead (L0, R0), or tried on label X
  // with the look-ahead read once into T (L, R; a final right target may end
  // a path where the left state is final too).
  void leftMove(std::uint32_t I, anFSMState Q2) {
    append(leftArcs.nextState(I), Q2, leftArcs.inputLabel(I), leftArcs.outputLabel(I), leftArcs.cost(I),
           Choose(mode, leftArcs.annotation(I), FSMNoAnnotation), false);
  }
  void rightMove(std::uint32_t J, anFSMState Q1) {
    append(Q1, rightArcs.nextState(J), rightArcs.inputLabel(J), rightArcs.outputLabel(J), rightArcs.cost(J),
           Choose(mode, FSMNoAnnotation, rightArcs.annotation(J)), false);
  }
  bool leftMove(std::uint32_t I, anFSMState Q2, aMoveTarget &T, anFSMLabel X) {
    if (!passes(T, X)) return false;
    if (T.number == anFSMBiMap::NoMapping) T.number = pairs->findOrAddMapping(leftArcs.nextState(I), Q2);
    appendTo(T.number, leftArcs.inputLabel(I), leftArcs.outputLabel(I), leftArcs.cost(I),
             Choose(mode, leftArcs.annotation(I), FSMNoAnnotation), true);
    return true;
  }
  bool rightMove(std::uint32_t J, anFSMState Q1, aMoveTarget &T, anFSMLabel X) {
    if (!passes(T, X)) return false;
    if (T.number == anFSMBiMap::NoMapping) T.number = pairs->findOrAddMapping(Q1, rightArcs.nextState(J));
    appendTo(T.number, rightArcs.inputLabel(J), rightArcs.outputLabel(J), rightArcs.cost(J),
             Choose(mode, FSMNoAnnotation, rightArcs.annotation(J)), true);
    return true;
  }
  void matchPair(anFSMState Q1, anFSMState Q2);
  void splice(const std::vector<bool> &Marked);

  anFSM &result;
  anFSM &left;
  anFSM &right;
  std::uint32_t mode;
  bool debug;
  anArcsWorkSpace space;
  anFSMArcsAccess leftArcs, rightArcs, leftAhead, rightAhead, moveAhead;
  anFSMBiMap *pairs = nullptr;
  std::uint32_t current = 0;
  bool emptyArcs = false;
};

void aComposer::matchPair(anFSMState Q1, anFSMState Q2) {
  const std::uint32_t nL = leftArcs.count;
  const std::uint32_t nR = rightArcs.count;
  std::uint32_t epsL = 0;
  while (epsL < nL && leftArcs.outputLabel(epsL) == FSMEpsilon) ++epsL;
  std::uint32_t epsR = 0;
  while (epsR < nR && rightArcs.inputLabel(epsR) == FSMEpsilon) ++epsR;
  space.count = 0;
  if (nL == 0) {
    if (epsR > 0 && left.isFinalState(Q1))
      for (std::uint32_t j = 0; j < epsR; ++j) rightMove(j, Q1);
    return;
  }
  if (nR == 0) {
    if (epsL > 0 && right.isFinalState(Q2))
      for (std::uint32_t i = 0; i < epsL; ++i) leftMove(i, Q2);
    return;
  }
  // A move of one side alone is made for every label of the other side it can
  // meet; where the other side stays at a final state, once more when it can
  // end there too (else a path ending there would be lost).
  const bool q1Final = left.isFinalState(Q1);
  const bool q2Final = right.isFinalState(Q2);
  // A move with both labels empty is spliced out later with its copies, so
  // one copy does (the word ends of a looping lexicon meet every label).
  for (std::uint32_t i = 0; i < epsL; ++i) {
    bool moved = false;
    const bool once = leftArcs.inputLabel(i) == FSMEpsilon;
    aMoveTarget target = moveTarget(left, leftArcs.nextState(i), true);
    for (std::uint32_t j = 0; j < nR; ++j) {
      if (rightArcs.inputLabel(j) == FSMEpsilon)
        match(i, j);
      else if (!(once && moved))
        moved = leftMove(i, Q2, target, rightArcs.inputLabel(j)) || moved;
    }
    if (q2Final && !moved) leftMove(i, Q2, target, FSMEpsilon);
  }
  for (std::uint32_t j = 0; j < epsR; ++j) {
    bool moved = false;
    const bool once = rightArcs.outputLabel(j) == FSMEpsilon;
    aMoveTarget target = moveTarget(right, rightArcs.nextState(j), false);
    for (std::uint32_t i = epsL; i < nL && !(once && moved); ++i)
      moved = rightMove(j, Q1, target, leftArcs.outputLabel(i)) || moved;
    if (q1Final && !moved) rightMove(j, Q1, target, FSMEpsilon);
  }
  std::uint32_t i = epsL;
  std::uint32_t j = epsR;
  while (i < nL && j < nR) {
    const anFSMLabel l = leftArcs.outputLabel(i);
    const anFSMLabel r = rightArcs.inputLabel(j);
    if (l < r) {
      ++i;
    } else if (l > r) {
      ++j;
    } else {
      std::uint32_t iEnd = i;
      while (iEnd < nL && leftArcs.outputLabel(iEnd) == l) ++iEnd;
      std::uint32_t jEnd = j;
      while (jEnd < nR && rightArcs.inputLabel(jEnd) == r) ++jEnd;
      for (std::uint32_t a = i; a < iEnd; ++a)
        for (std::uint32_t b = j; b < jEnd; ++b) match(a, b);
      i = iEnd;
      j = jEnd;
    }
  }
}

void aComposer::run() {
  std::uint32_t s1, s2, arcs1, arcs2, largest1, largest2;
  left.characterize(s1, arcs1, largest1);
  right.characterize(s2, arcs2, largest2);
  // Operands without arcs still compose: the work space holds at least one arc.
  space.reserve(std::max<std::uint32_t>({largest1, largest2, 1}));
  const std::uint64_t e = EstimatedStates(s1, s2);
  anFSMBiMap map(static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(e), debug);
  pairs = &map;
  map.addMapping(left.startState(), right.startState());
  result.reserve(static_cast<std::uint32_t>(e), EstimatedArcs(e));
  std::uint32_t deadStates = 0;
  for (current = 0; current < map.numberOfEntries(); ++current) {
    const anFSMState q1 = map[current].first;
    const anFSMState q2 = map[current].second;
    left.accessArcs(q1, leftArcs, outputLabelFSMArcOrder);
    right.accessArcs(q2, rightArcs, inputLabelFSMArcOrder);
    matchPair(q1, q2);
    if (result.numberOfStates() < map.numberOfEntries()) {
      // Past the estimate the state table doubles rather than growing by a hundred at a time.
      std::uint32_t allocated = 0;
      result.capacity(allocated);
      if (map.numberOfEntries() > allocated)
        result.reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(
                           std::max<std::uint64_t>(map.numberOfEntries(), 2 * std::uint64_t(allocated)),
                           FSMMaximumCount)),
                       0);
      result.addEmptyStates(map.numberOfEntries() - result.numberOfStates());
    }
    const anFSMAnnotation annotation = Choose(mode, left.stateAnnotation(q1), right.stateAnnotation(q2));
    const anFSMCost cost = left.stateCost(q1) + right.stateCost(q2);
    result.assignState(current, space, annotation, cost);
    if (space.count == 0 && cost == FSMWorstCost) {
      map[current].flag2 = 1;
      ++deadStates;
    }
  }
  leftArcs.release();
  rightArcs.release();
  leftAhead.release();
  rightAhead.release();
  moveAhead.release();
  if (result.numberOfFinalStates() == 0) {
    result.clear();
    return;
  }
  result.assignStartState(0);
  // The pair map is freed before splicing adds its arcs: only the marks are still needed.
  std::vector<bool> marked;
  if (emptyArcs) {
    marked.resize(map.numberOfEntries());
    for (std::uint32_t i = 0; i < map.numberOfEntries(); ++i) marked[i] = map[i].flag1 != 0;
  }
  map.destroy();
  pairs = nullptr;
  if (emptyArcs) splice(marked);
  if (emptyArcs || deadStates > 0) FSMConnect(result, debug);
}

// Replaces every arc with both labels empty by the arcs of the states it
// reaches through such arcs, each reached state once per source state at its
// cheapest distance; the source becomes final at the cheapest final cost so
// reached. Cycles of such arcs end.
void aComposer::splice(const std::vector<bool> &Marked) {
  const std::uint32_t n = result.numberOfStates();
  std::vector<std::uint32_t> stamp(n, 0);
  std::vector<anFSMCost> distance(n, FSMWorstCost);
  std::vector<anFSMState> reached;
  std::vector<bool> settled;
  // Unsettled reached states by (distance, place in reached), cheapest first;
  // an entry whose distance has since dropped is stale and passed over.
  using aQueued = std::pair<anFSMCost, std::uint32_t>;
  std::vector<aQueued> queue;
  const auto later = std::greater<aQueued>();
  std::vector<std::uint32_t> place(n, 0);
  anFSMArcsAccess arcs;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!Marked[i]) continue;
    // Cheapest distances over empty arcs from i (costs are never negative).
    reached.assign(1, i);
    settled.assign(1, false);
    stamp[i] = i + 1;
    distance[i] = 0.0F;
    place[i] = 0;
    queue.assign(1, {0.0F, 0});
    while (!queue.empty()) {
      std::pop_heap(queue.begin(), queue.end(), later);
      const auto [queuedDistance, best] = queue.back();
      queue.pop_back();
      if (settled[best] || queuedDistance != distance[reached[best]]) continue;
      settled[best] = true;
      const anFSMState u = reached[best];
      result.accessArcs(u, arcs, noFSMArcOrder);
      for (std::uint32_t a = 0; a < arcs.count; ++a) {
        if (arcs.inputLabel(a) != FSMEpsilon || arcs.outputLabel(a) != FSMEpsilon) continue;
        const anFSMState t = arcs.nextState(a);
        const anFSMCost d = distance[u] + arcs.cost(a);
        if (stamp[t] != i + 1) {
          stamp[t] = i + 1;
          distance[t] = d;
          place[t] = static_cast<std::uint32_t>(reached.size());
          reached.push_back(t);
          settled.push_back(false);
        } else if (d < distance[t]) {
          distance[t] = d;
        } else {
          continue;
        }
        queue.emplace_back(d, place[t]);
        std::push_heap(queue.begin(), queue.end(), later);
      }
    }
    space.count = 0;
    anFSMCost finalCost = result.stateCost(i);
    for (anFSMState u : reached) {
      const anFSMCost d = distance[u];
      if (result.isFinalState(u)) finalCost = std::min(finalCost, d + result.stateCost(u));
      result.accessArcs(u, arcs, noFSMArcOrder);
      for (std::uint32_t a = 0; a < arcs.count; ++a) {
        if (arcs.inputLabel(a) == FSMEpsilon && arcs.outputLabel(a) == FSMEpsilon) continue;
        const std::uint32_t k = space.newArc();
        space.nextStates[k] = arcs.nextState(a);
        space.inputLabels[k] = arcs.inputLabel(a);
        space.outputLabels[k] = arcs.outputLabel(a);
        if (space.costs) space.costs[k] = arcs.cost(a) + d;
        if (space.annotations) space.annotations[k] = arcs.annotation(a);
      }
    }
    arcs.release();
    result.assignArcs(i, space);
    if (finalCost < result.stateCost(i)) result.assignFinalState(i, finalCost);
  }
}

} // namespace

void FSMCompose(aMessageHandler &, anFSM &Result, anFSM &Left, anFSM &Right, std::uint32_t AnnotationMode,
                bool Debug) {
  if (!Result.isEmpty()) RaiseFSMError(unit, operationError, 13501, "[FSMCompose] Result is not empty.");
  if (!Result.isMutable()) RaiseFSMError(unit, mutabilityError, 13502, "[FSMCompose] Result is not mutable.");
  if (!Result.supports(addEmptyStatesFSMOperation) || !Result.supports(assignArcViewFSMOperation) ||
      !Result.supports(assignStateFSMOperation) || !Result.supports(assignStartStateFSMOperation) ||
      !Result.supports(deleteStatesFSMOperation))
    RaiseFSMError(unit, operationError, 13503,
                  "[FSMCompose] Result does not support all of the mutable operations FSMCompose requires.");
  anFSMArcView view = Result.arcView();
  view.insert(outputLabelFSMArcComponent);
  if (Left.arcView().contains(costFSMArcComponent) || Right.arcView().contains(costFSMArcComponent))
    view.insert(costFSMArcComponent);
  std::uint32_t mode = AnnotationMode;
  const bool keepAnnotations = Result.arcView().contains(annotationFSMArcComponent) && mode != noComposeAnnotation &&
                               (Left.arcView().contains(annotationFSMArcComponent) ||
                                Right.arcView().contains(annotationFSMArcComponent));
  if (!keepAnnotations) {
    anFSMArcView without;
    for (anFSMArcComponent m : {costFSMArcComponent, targetStateFSMArcComponent, inputLabelFSMArcComponent,
                                outputLabelFSMArcComponent})
      if (view.contains(m)) without.insert(m);
    view = without;
    mode = noComposeAnnotation;
  }
  if (!(view == Result.arcView())) Result.assignArcView(view);
  aComposer composer(Result, Left, Right, mode, Debug);
  composer.run();
}
