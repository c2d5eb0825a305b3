// Composition and best path, against brute force on seeded random acyclic
// machines built through the interface, plus the specified small cases.
#include <gtest/gtest.h>

#include <map>

#include "fsm_test_support.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl_test_support.h"

namespace {

using aLabels = std::vector<anFSMLabel>;
using aRelation = std::map<std::pair<aLabels, aLabels>, anFSMCost>;

// Each call advances the seed, so the generator is passed by reference: a copy would give the
// right operand the same draws as the left. The fixed recurrence makes a failure repeatable from
// the seed number alone.
struct aRandom {
  std::uint32_t seed;
  std::uint32_t operator()(std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped. The result
    // lies in 0 to n - 1, and n must not be 0.
    return (seed >> 8) % n;
  }
};

// Arcs only lead to higher-numbered states, so every machine is acyclic.
void RandomAcyclic(aStandardFSM &Machine, aRandom &Random, anFSMLabel Labels) {
  const std::uint32_t states = 2 + Random(5);
  std::vector<aTestArc> arcs;
  for (std::uint32_t k = Random(9) + 1; k > 0; --k) {
    // The last state is never a source, which keeps the modulus for the target at 1 or more. With
    // 4 states and source 2, Random(1) gives 0 and the target is 3.
    const anFSMState from = Random(states - 1);
    // Label 0 is the epsilon, so empty labels turn up regularly. Costs are multiples of a quarter,
    // which floats add without rounding at this size; the tests can therefore compare sums for
    // equality.
    arcs.push_back({from, anFSMLabel(Random(Labels)), anFSMLabel(Random(Labels)),
                    from + 1 + Random(states - 1 - from), float(Random(5)) / 4, anFSMAnnotation(Random(20))});
  }
  std::vector<std::pair<anFSMState, anFSMCost>> finals;
  // The last state is made final in any case, so no machine lacks a final state, though it may not
  // be reachable. The draw stands first in the condition so that it happens for every state.
  for (anFSMState s = 0; s < states; ++s)
    if (Random(3) == 0 || s == states - 1) finals.push_back({s, float(Random(3)) / 4});
  Build(Machine, states, arcs, finals);
}

// Every path from the start to a final state, labels without epsilons, cheapest kept.
void Paths(anFSM &Machine, anFSMState State, aLabels &In, aLabels &Out, anFSMCost Cost, aRelation &Relation) {
  // A final state does not end the walk here, because longer paths through it belong to the
  // relation too. This differs from Search below. The recursion has no guard against cycles and
  // must be given acyclic machines only.
  if (Machine.isFinalState(State)) {
    const anFSMCost total = Cost + Machine.stateCost(State);
    // emplace leaves an existing entry alone, so a cheaper path with the same labels has to be
    // stored by hand.
    auto [at, added] = Relation.emplace(std::make_pair(In, Out), total);
    if (!added && total < at->second) at->second = total;
  }
  std::vector<aTestArc> arcs;
  for (const aTestArc &a : ArcsOf(Machine))
    if (a.from == State) arcs.push_back(a);
  for (const aTestArc &a : arcs) {
    if (a.input) In.push_back(a.input);
    if (a.output) Out.push_back(a.output);
    Paths(Machine, a.to, In, Out, Cost + a.cost, Relation);
    if (a.input) In.pop_back();
    if (a.output) Out.pop_back();
  }
}

aRelation RelationOf(anFSM &Machine) {
  aRelation relation;
  // A cleared machine has no start state and yields the empty relation, so it can be compared like
  // any other result.
  if (Machine.startState() == FSMNoState) return relation;
  aLabels in, out;
  Paths(Machine, Machine.startState(), in, out, 0.0F, relation);
  return relation;
}

// Joins each left pair with each right pair whose input string equals the left output string, and
// adds their costs. Different middle strings can lead to the same outer pair, and then the
// cheapest sum stays.
aRelation Composed(const aRelation &Left, const aRelation &Right) {
  aRelation relation;
  for (const auto &[l, lc] : Left)
    for (const auto &[r, rc] : Right) {
      if (l.second != r.first) continue;
      const anFSMCost total = lc + rc;
      auto [at, added] = relation.emplace(std::make_pair(l.first, r.second), total);
      if (!added && total < at->second) at->second = total;
    }
  return relation;
}

// The first-final-state rule: a path ends at the first final state it meets.
struct aBestPath {
  anFSMCost cost = FSMWorstCost;
  // Counts states, not arcs, so a path of one arc has length 2. The default 0 stands for no path,
  // as does the value FSMBestPath returns.
  std::uint32_t length = 0;
  std::vector<aTestArc> arcs;
};

// Tries every path by depth-first search and keeps the best in Best. Only arc targets are tested
// for being final, so the caller must handle a final start state itself. Path holds the arcs taken
// so far and is restored after each arc.
void Search(anFSM &Machine, anFSMState State, anFSMCost Cost, std::vector<aTestArc> &Path, aBestPath &Best) {
  std::vector<aTestArc> arcs;
  for (const aTestArc &a : ArcsOf(Machine))
    if (a.from == State) arcs.push_back(a);
  for (const aTestArc &a : arcs) {
    Path.push_back(a);
    if (Machine.isFinalState(a.to)) {
      // Suffix costs are summed from the end, as the search does.
      anFSMCost total = Machine.stateCost(a.to);
      for (auto p = Path.rbegin(); p != Path.rend(); ++p) total = total + p->cost;
      const std::uint32_t length = static_cast<std::uint32_t>(Path.size()) + 1;
      // Both comparisons are strict, so on equal cost and length the path found first stays. The
      // order in which ArcsOf lists the arcs thus decides such ties.
      if (total < Best.cost || (total == Best.cost && length < Best.length)) Best = {total, length, Path};
    } else {
      Search(Machine, a.to, Cost + a.cost, Path, Best);
    }
    Path.pop_back();
  }
}

} // namespace

// The relation holds labels and costs but no annotations, so the expected value is the same
// whatever annotation mode is passed.
TEST(Compose, RelationEqualsBruteForceOnRandomMachines) {
  const std::uint32_t modes[] = {noComposeAnnotation, leftComposeAnnotation, rightComposeAnnotation,
                                 leftElseRightComposeAnnotation, rightElseLeftComposeAnnotation, 9};
  const anFSMArcOrder orders[] = {noFSMArcOrder, inputLabelFSMArcOrder, outputLabelFSMArcOrder};
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    aRandom random{seed};
    // Some operands are acceptors, which cannot be kept in output order.
    const bool leftAcceptor = seed % 4 == 0;
    const bool rightAcceptor = seed % 5 == 0;
    // The two divisors run through all nine pairs of operand orders in any nine seeds that start
    // at a multiple of three.
    const anFSMArcOrder leftOrder = orders[seed % 3];
    const anFSMArcOrder rightOrder = orders[(seed / 3) % 3];
    aStandardFSM left(leftAcceptor && leftOrder == outputLabelFSMArcOrder ? inputLabelFSMArcOrder : leftOrder,
                      leftAcceptor ? AcceptorView() : TransducerView());
    aStandardFSM right(rightAcceptor && rightOrder == outputLabelFSMArcOrder ? noFSMArcOrder : rightOrder,
                       rightAcceptor ? AcceptorView() : TransducerView());
    RandomAcyclic(left, random, 3);
    RandomAcyclic(right, random, 3);
    aStandardFSM result(inputLabelFSMArcOrder, TransducerView());
    aKeepingHandler handler;
    FSMCompose(handler, result, left, right, modes[seed % 6]);
    // The expected relation is read back from the built operands, not from the random arc lists,
    // so it reflects what an acceptor operand really stores.
    const aRelation expected = Composed(RelationOf(left), RelationOf(right));
    ASSERT_EQ(RelationOf(result), expected) << "seed " << seed;
    if (expected.empty()) {
      EXPECT_TRUE(result.isEmpty()) << seed;
    }
  }
}

TEST(Compose, SmallCaseAndAnnotations) {
  // Left a:b, Right b:c, both with final start states.
  aStandardFSM left(inputLabelFSMArcOrder, TransducerView());
  Build(left, 2, {{0, 1, 2, 1, 0.5F, 7}}, {{0, 0.25F}, {1, 1.0F}});
  left.assignStateAnnotation(0, 11);
  aStandardFSM right(inputLabelFSMArcOrder, TransducerView());
  Build(right, 2, {{0, 2, 3, 1, 0.25F, 8}}, {{0, 0.5F}, {1, 2.0F}});
  struct {
    std::uint32_t mode;
    anFSMAnnotation arc, state;
  } cases[] = {{leftComposeAnnotation, 7, 11}, {rightComposeAnnotation, 8, FSMNoAnnotation},
               {rightElseLeftComposeAnnotation, 8, 11}, {noComposeAnnotation, FSMNoAnnotation, FSMNoAnnotation}};
  // The left state 0 has annotation 11 and the right one has none. The right mode therefore yields
  // no state annotation, while right-else-left takes 8 for the arc but falls back to 11 for the
  // state.
  for (const auto &c : cases) {
    aStandardFSM result(inputLabelFSMArcOrder, TransducerView());
    aKeepingHandler handler;
    FSMCompose(handler, result, left, right, c.mode);
    ASSERT_EQ(result.numberOfStates(), 2u) << c.mode;
    // The shared label 2 disappears, leaving 1:3 at cost 0.5 + 0.25. State costs add in the same
    // way: 0.25 + 0.5 for the start and 1.0 + 2.0 for the end.
    EXPECT_EQ(ArcsOf(result), (std::vector<aTestArc>{{0, 1, 3, 1, 0.75F, c.arc}})) << c.mode;
    EXPECT_EQ(result.stateCost(0), 0.75F);
    EXPECT_EQ(result.stateCost(1), 3.0F);
    EXPECT_EQ(result.stateAnnotation(0), c.state) << c.mode;
    EXPECT_EQ(result.startState(), 0u);
  }
  // A result view without annotations keeps none.
  aStandardFSM plain(inputLabelFSMArcOrder, ViewOf({costFSMArcComponent, targetStateFSMArcComponent,
                                                    inputLabelFSMArcComponent, outputLabelFSMArcComponent}));
  aKeepingHandler handler;
  FSMCompose(handler, plain, left, right, leftComposeAnnotation);
  EXPECT_FALSE(plain.arcView().contains(annotationFSMArcComponent));
  EXPECT_EQ(plain.stateAnnotation(0), FSMNoAnnotation);
  // An acceptor result becomes a transducer.
  aStandardFSM acceptor(noFSMArcOrder, ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent}));
  FSMCompose(handler, acceptor, left, right, noComposeAnnotation);
  EXPECT_TRUE(acceptor.isTransducer());
  EXPECT_TRUE(acceptor.arcView().contains(costFSMArcComponent));
}

TEST(Compose, ResultChecksAndEmptyOutcomes) {
  aStandardFSM left(inputLabelFSMArcOrder, TransducerView());
  Build(left, 2, {{0, 1, 2, 1}}, {{1, 0.0F}});
  aStandardFSM right(inputLabelFSMArcOrder, TransducerView());
  Build(right, 2, {{0, 5, 3, 1}}, {{1, 0.0F}});
  aKeepingHandler handler;
  aStandardFSM full(inputLabelFSMArcOrder, TransducerView());
  full.addEmptyStates(1);
  full.makeImmutable();
  // This result is both non-empty and immutable, so the number also shows that the test for
  // emptiness comes first.
  EXPECT_EQ(ThrownNumber([&] { FSMCompose(handler, full, left, right, 2); }), 13501u);
  aStandardFSM frozen(inputLabelFSMArcOrder, TransducerView());
  frozen.makeImmutable();
  EXPECT_EQ(ThrownNumber([&] { FSMCompose(handler, frozen, left, right, 2); }), 13502u);
  // No final pair: the result is cleared.
  aStandardFSM result(inputLabelFSMArcOrder, TransducerView());
  FSMCompose(handler, result, left, right, 2);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_EQ(result.startState(), FSMNoState);
  // Operands without arcs compose to their final start pair.
  aStandardFSM one(inputLabelFSMArcOrder, TransducerView());
  Build(one, 1, {}, {{0, 0.5F}});
  aStandardFSM both(inputLabelFSMArcOrder, TransducerView());
  // The same machine serves as both operands, and its final cost of 0.5 counts twice.
  FSMCompose(handler, both, one, one, 2);
  ASSERT_EQ(both.numberOfStates(), 1u);
  EXPECT_EQ(both.stateCost(0), 1.0F);
  // A left operand without a start state.
  aStandardFSM startless(inputLabelFSMArcOrder, TransducerView());
  startless.addEmptyStates(1);
  aStandardFSM other(inputLabelFSMArcOrder, TransducerView());
  EXPECT_EQ(ThrownNumber([&] { FSMCompose(handler, other, startless, right, 2); }), 13213u);
}

TEST(Compose, EpsilonMovesAndSplicing) {
  // A left epsilon output against three right labels its target can all take.
  aStandardFSM left(inputLabelFSMArcOrder, TransducerView());
  Build(left, 3, {{0, 4, 0, 1}, {1, 5, 1, 2}, {1, 5, 2, 2}, {1, 5, 3, 2}}, {{2, 0.0F}});
  aStandardFSM right(inputLabelFSMArcOrder, TransducerView());
  Build(right, 2, {{0, 1, 1, 1}, {0, 2, 2, 1}, {0, 3, 3, 1}}, {{1, 0.0F}});
  aKeepingHandler handler;
  aStandardFSM result(noFSMArcOrder, TransducerView());
  FSMCompose(handler, result, left, right, noComposeAnnotation);
  // The epsilon move does not appear as one arc to a waiting state: the start state gets one arc
  // for each of the three labels that can follow.
  EXPECT_EQ(result.numberOfArcs(0), 3u);

  // eps:eps into a final state of cost 0.5: the source becomes final at arc cost + 0.5.
  aStandardFSM epsLeft(inputLabelFSMArcOrder, TransducerView());
  Build(epsLeft, 2, {{0, 0, 7, 1, 0.25F}}, {{1, 0.5F}});
  aStandardFSM epsRight(inputLabelFSMArcOrder, TransducerView());
  Build(epsRight, 2, {{0, 7, 0, 1}}, {{1, 0.0F}});
  aStandardFSM spliced(inputLabelFSMArcOrder, TransducerView());
  FSMCompose(handler, spliced, epsLeft, epsRight, noComposeAnnotation);
  ASSERT_GE(spliced.numberOfStates(), 1u);
  // The arc cost 0.25 and the final cost 0.5 add up to 0.75 on the start state. The number of
  // states is only bounded from below, so the test does not depend on what else is kept.
  EXPECT_EQ(spliced.stateCost(0), 0.75F);
  EXPECT_EQ(RelationOf(spliced), Composed(RelationOf(epsLeft), RelationOf(epsRight)));

  // A cycle of empty-label arcs ends.
  aStandardFSM loopLeft(inputLabelFSMArcOrder, TransducerView());
  Build(loopLeft, 3, {{0, 0, 7, 1}, {1, 0, 7, 0}, {1, 2, 2, 2}}, {{2, 0.0F}});
  aStandardFSM loopRight(inputLabelFSMArcOrder, TransducerView());
  Build(loopRight, 2, {{0, 7, 0, 0}, {0, 2, 3, 1}}, {{1, 0.0F}});
  aStandardFSM looped(inputLabelFSMArcOrder, TransducerView());
  FSMCompose(handler, looped, loopLeft, loopRight, noComposeAnnotation);
  // Paths would recurse forever if the result kept the cycle, so only the arc 2:3 is looked for.
  // Getting this far already shows that composition terminates.
  bool found = false;
  for (const aTestArc &a : ArcsOf(looped)) found = found || (a.input == 2 && a.output == 3);
  EXPECT_TRUE(found);
}

TEST(BestPath, EqualsBruteForceUnderTheFirstFinalStateRule) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    aRandom random{seed};
    aStandardFSM machine(seed % 2 ? inputLabelFSMArcOrder : noFSMArcOrder, TransducerView());
    RandomAcyclic(machine, random, 4);
    aBestPath best;
    std::vector<aTestArc> path;
    // Search does not look at the start state, so a final start is left out here. The best length
    // then stays 0, which is what FSMBestPath must return.
    if (!machine.isFinalState(0)) Search(machine, 0, 0.0F, path, best);
    aStandardFSM result(inputLabelFSMArcOrder, TransducerView());
    const std::uint32_t length = FSMBestPath(result, machine);
    ASSERT_EQ(length, best.length) << seed;
    if (length == 0) {
      EXPECT_TRUE(result.isEmpty());
      continue;
    }
    const std::vector<aTestArc> arcs = ArcsOf(result);
    // Stops the test on a mismatch, since the loop below indexes both arc lists with the same
    // counter.
    ASSERT_EQ(arcs.size(), best.arcs.size()) << seed;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
      EXPECT_EQ(arcs[i].input, best.arcs[i].input) << seed;
      EXPECT_EQ(arcs[i].output, best.arcs[i].output) << seed;
      EXPECT_EQ(arcs[i].cost, best.arcs[i].cost) << seed;
      EXPECT_EQ(arcs[i].annotation, best.arcs[i].annotation) << seed;
      EXPECT_EQ(arcs[i].to, i + 1) << seed;
    }
    // The result is a chain numbered from 0, so a length of 3 means two arcs and a final state 2.
    // That state takes over the cost of the final state reached in the source machine.
    EXPECT_EQ(result.stateCost(length - 1), machine.stateCost(best.arcs.back().to)) << seed;
    EXPECT_EQ(result.startState(), 0u);
  }
}

TEST(BestPath, SpecifiedCases) {
  struct {
    const char *name;
    std::uint32_t states;
    std::vector<aTestArc> arcs;
    std::vector<std::pair<anFSMState, anFSMCost>> finals;
    std::uint32_t length;
    std::vector<anFSMLabel> labels;
  } cases[] = {
      {"final start", 2, {{0, 1, 1, 1}}, {{0, 0.0F}, {1, 0.0F}}, 0, {}},
      {"equal cost, shorter wins", 4, {{0, 1, 1, 1, 1.0F}, {1, 2, 2, 2, 1.0F}, {0, 3, 3, 2, 2.0F}}, {{2, 0.0F}}, 2,
       {3}},
      {"equal cost and length, first arc wins", 2, {{0, 5, 5, 1, 1.0F}, {0, 4, 4, 1, 1.0F}}, {{1, 0.0F}}, 2, {5}},
      {"first final state ends the path", 3, {{0, 1, 1, 1, 5.0F}, {1, 2, 2, 2, 0.0F}}, {{1, 1.0F}, {2, 0.0F}}, 2, {1}},
      {"cycle is not followed", 3, {{0, 1, 1, 1}, {1, 2, 2, 0}, {1, 3, 3, 2}}, {{2, 0.0F}}, 3, {1, 3}},
      {"no final reachable", 3, {{0, 1, 1, 1}, {1, 1, 1, 0}}, {{2, 0.0F}}, 0, {}},
      {"start without arcs", 2, {}, {{1, 0.0F}}, 0, {}},
  };
  // In the first-final case the path stops in state 1 at 5 + 1 = 6, although going on to state 2
  // would cost only 5. In the shorter-wins case both routes cost 2, and the direct one has two
  // states instead of three.
  for (const auto &c : cases) {
    aStandardFSM machine(noFSMArcOrder, TransducerView());
    Build(machine, c.states, c.arcs, c.finals);
    aStandardFSM result(noFSMArcOrder, TransducerView());
    EXPECT_EQ(FSMBestPath(result, machine), c.length) << c.name;
    std::vector<anFSMLabel> labels;
    for (const aTestArc &a : ArcsOf(result)) labels.push_back(a.input);
    EXPECT_EQ(labels, c.labels) << c.name;
  }
  // Arc costs and annotations are copied unchanged, as are the annotations of states that are left
  // by an arc. The final state keeps its cost of 1.5 but not its annotation 12.
  aStandardFSM machine(noFSMArcOrder, TransducerView());
  Build(machine, 3, {{0, 1, 1, 1, 0.5F, 3}, {1, 2, 2, 2, 0.25F, 4}}, {{2, 1.5F}});
  machine.assignStateAnnotation(0, 10);
  machine.assignStateAnnotation(1, 11);
  machine.assignStateAnnotation(2, 12);
  aStandardFSM result(noFSMArcOrder, TransducerView());
  EXPECT_EQ(FSMBestPath(result, machine), 3u);
  EXPECT_EQ(ArcsOf(result), (std::vector<aTestArc>{{0, 1, 1, 1, 0.5F, 3}, {1, 2, 2, 2, 0.25F, 4}}));
  EXPECT_EQ(result.stateAnnotation(0), 10);
  EXPECT_EQ(result.stateAnnotation(1), 11);
  EXPECT_EQ(result.stateAnnotation(2), FSMNoAnnotation);
  EXPECT_EQ(result.stateCost(2), 1.5F);
  // The result still holds the path from the call above, and a filled result is refused.
  EXPECT_EQ(ThrownNumber([&] { FSMBestPath(result, machine); }), 13603u);
  aStandardFSM frozen(noFSMArcOrder, TransducerView());
  frozen.makeImmutable();
  EXPECT_EQ(ThrownNumber([&] { FSMBestPath(frozen, machine); }), 13604u);
}

TEST(BestPath, ManyDeadEndsAreSearchedOnce) {
  // A ladder whose every rung leads into a dead region reachable two ways:
  // without remembering dead states this takes exponential time.
  aStandardFSM machine(noFSMArcOrder, TransducerView());
  const std::uint32_t rungs = 60;
  std::vector<aTestArc> arcs;
  // Each rung leads from state 2r to 2r + 2 either directly or through 2r + 1, so 60 rungs give 2
  // to the power 60 paths.
  for (std::uint32_t r = 0; r < rungs; ++r) {
    arcs.push_back({2 * r, 1, 1, 2 * r + 2});
    arcs.push_back({2 * r, 2, 2, 2 * r + 1});
    arcs.push_back({2 * r + 1, 3, 3, 2 * r + 2});
  }
  // The only final state, 121, has no incoming arc, and the ladder ends in state 120, which has no
  // outgoing one. The search must therefore exhaust the whole ladder before it returns 0.
  Build(machine, 2 * rungs + 2, arcs, {{2 * rungs + 1, 0.0F}});
  aStandardFSM result(noFSMArcOrder, TransducerView());
  EXPECT_EQ(FSMBestPath(result, machine), 0u);
}
