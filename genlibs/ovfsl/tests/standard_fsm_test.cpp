// The standard machine: states and storage, arc lists, sorting and merging,
// deleting states, access objects and the interface's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fsm_test_support.h"
#include "ovfsl_test_support.h"

// Drives aStandardFSM through its public calls and compares what it reports with results worked
// out by hand. Build puts arcs in and ArcsOf reads them back as one flat list, state by state;
// ThrownNumber gives the message number of a refused call, or 0 when nothing is thrown, and can
// hand over the message so that its inserts are checked too. Other arcs go in through a work
// space, whose count is set back to 0 before it is filled afresh. The last test checks random
// mixtures of edits against a plain vector model.
TEST(StandardFSMStates, AddEmptyStatesGrowsTheTable) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  EXPECT_EQ(fsm.addEmptyStates(3), 0u);
  std::uint32_t allocated = 0;
  fsm.capacity(allocated);
  EXPECT_EQ(allocated, 3u);
  EXPECT_EQ(fsm.addEmptyStates(1), 3u);
  fsm.capacity(allocated);
  // The first growth took exactly the 3 entries asked for; the second leaves 100 entries to spare
  // beyond the 4 in use.
  EXPECT_EQ(allocated, 104u);
  EXPECT_EQ(fsm.numberOfStates(), 4u);
  aMessage message(0, informationSeverity, "", "", 0);
  EXPECT_EQ(ThrownNumber([&] { fsm.addEmptyStates(0); }), 13301u);
  // More than 16777215 states in one call are refused outright. The 16777212 asked for next would
  // be within that limit alone but make 16777216 with the 4 states present, so another number is
  // thrown and insert 2 gives those 4.
  EXPECT_EQ(ThrownNumber([&] { fsm.addEmptyStates(16777216); }, &message), 13302u);
  EXPECT_EQ(message.insertImage(2), "16777215");
  EXPECT_EQ(ThrownNumber([&] { fsm.addEmptyStates(16777212); }, &message), 13303u);
  EXPECT_EQ(message.insertImage(2), "4");
  EXPECT_EQ(fsm.numberOfStates(), 4u);
}

// A view without costs or annotations still accepts the calls that set them, but the readers then
// give 0.0 and FSMNoAnnotation. Being final does not depend on a stored cost, so it is the same in
// both views.
TEST(StandardFSMStates, FinalCostsAndAnnotationsFollowTheView) {
  struct {
    const char *name;
    anFSMArcView view;
    anFSMCost expectedCost;
    anFSMAnnotation expectedAnnotation;
  } cases[] = {
      {"full view", TransducerView(), 2.5F, 7},
      {"no cost, no annotation", ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent}), 0.0F,
       FSMNoAnnotation},
  };
  for (const auto &c : cases) {
    aStandardFSM fsm(noFSMArcOrder, c.view);
    fsm.addEmptyStates(2);
    EXPECT_EQ(fsm.stateCost(0), FSMWorstCost) << c.name;
    fsm.assignFinalState(0, 2.5F);
    fsm.assignStateAnnotation(0, 7);
    EXPECT_TRUE(fsm.isFinalState(0)) << c.name;
    EXPECT_EQ(fsm.stateCost(0), c.expectedCost) << c.name;
    EXPECT_EQ(fsm.stateAnnotation(0), c.expectedAnnotation) << c.name;
    EXPECT_EQ(fsm.numberOfFinalStates(), 1u) << c.name;
    fsm.assignFinalState(0, 1.0F);
    EXPECT_EQ(fsm.numberOfFinalStates(), 1u) << c.name;
    fsm.assignNonFinalState(0);
    EXPECT_EQ(fsm.stateCost(0), FSMWorstCost) << c.name;
    EXPECT_EQ(fsm.numberOfFinalStates(), 0u) << c.name;
    // FSMWorstCost is how a non-final state reads, so it is refused as a final cost.
    EXPECT_EQ(ThrownNumber([&] { fsm.assignFinalState(1, FSMWorstCost); }), 13305u) << c.name;
  }
}

// FSMNoAnnotation on a new state leaves its flags at 0, while a real annotation such as 7 shows in
// the capacity bits although the state has no arcs.
TEST(StandardFSMStates, AnnotationMinusOneNeedsNoBlock) {
  aStandardFSM fsm(noFSMArcOrder, TransducerView());
  fsm.addEmptyStates(1);
  fsm.assignStateAnnotation(0, FSMNoAnnotation);
  EXPECT_EQ(fsm.stateFlags(0), 0u);
  fsm.assignStateAnnotation(0, 7);
  EXPECT_NE(fsm.stateFlags(0) & arcCapacityFlag, 0u);
  EXPECT_EQ(fsm.stateAnnotation(0), 7);
}

// A machine without states answers 13212, one with states 13215 for a number out of range. With 2
// states the first invalid number is 2, and the inserts give it and the highest valid number, 1.
TEST(StandardFSMStates, QueriesCheckTheirState) {
  aStandardFSM fsm(noFSMArcOrder, TransducerView());
  EXPECT_EQ(ThrownNumber([&] { fsm.isFinalState(0); }), 13212u);
  fsm.addEmptyStates(2);
  const std::function<void()> queries[] = {
      [&] { fsm.isFinalState(2); },          [&] { fsm.isNonFinalState(2); },
      [&] { fsm.numberOfArcs(2); },          [&] { fsm.numberOfInputEpsilons(2); },
      [&] { fsm.numberOfOutputEpsilons(2); }, [&] { fsm.stateAnnotation(2); },
      [&] { fsm.stateCost(2); },
  };
  for (const auto &query : queries) {
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber(query, &message), 13215u);
    EXPECT_EQ(message.insertImage(2), "2");
    EXPECT_EQ(message.insertImage(3), "1");
  }
  EXPECT_EQ(ThrownNumber([&] { fsm.assignStartState(FSMNoState); }), 13213u);
}

TEST(StandardFSMStates, ReserveAndClear) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView(), nullptr, nullptr, false, "m");
  fsm.reserve(0, 0);
  std::uint32_t states = 9, arcs = 9;
  fsm.capacity(states, arcs);
  EXPECT_EQ(states, 0u);
  EXPECT_EQ(ThrownNumber([&] { fsm.reserve(16777216, 0); }), 13360u);
  fsm.reserve(50, 200);
  fsm.capacity(states);
  EXPECT_EQ(states, 50u);
  Build(fsm, 3, {{0, 1, 1, 1}, {1, 2, 2, 2}}, {{2, 0.5F}});
  fsm.makeImmutable();
  EXPECT_EQ(ThrownNumber([&] { fsm.clear(); }), 13217u);
  fsm.makeMutable();
  // Clearing drops the states, the start state and the largest labels, but keeps the arc order and
  // the debug name given to the constructor.
  fsm.clear();
  EXPECT_TRUE(fsm.isEmpty());
  EXPECT_EQ(fsm.startState(), FSMNoState);
  EXPECT_EQ(fsm.largestInputLabel(), FSMNoLabel);
  EXPECT_EQ(fsm.arcOrder(), inputLabelFSMArcOrder);
  EXPECT_STREQ(fsm.debugId().text(), "m");
}

// Pool blocks past a few megabytes are mapped on their own; regions given back
// are reused by later states of other sizes. Every arc must survive both.
TEST(StandardFSMStates, LargeBlocksAndReusedRegionsKeepTheArcs) {
  aStandardFSM fsm(noFSMArcOrder, TransducerView());
  constexpr std::uint32_t many = 300000;
  fsm.reserve(40, many + 1000);
  fsm.addEmptyStates(40);
  anArcsWorkSpace space(fsm.arcView(), many);
  // Arc k follows from k and Seed alone, so holds can work out the same arcs again without a copy.
  // Targets stay within the 40 states and labels start at 1, so no arc is an epsilon. With Seed 3,
  // arc 0 leads to state 3 with labels 4 and 4.
  auto fill = [&space](std::uint32_t Count, std::uint32_t Seed) {
    space.count = 0;
    for (std::uint32_t k = 0; k < Count; ++k) {
      const std::uint32_t i = space.newArc();
      space.setArc(i, FSMNoAnnotation, (k + Seed) % 40, anFSMLabel(1 + (k * 7 + Seed) % 500));
      space.outputLabels[i] = anFSMLabel(1 + (k + Seed) % 300);
      space.costs[i] = float(k % 13) / 8.0F;
    }
  };
  auto holds = [&fsm](anFSMState State, std::uint32_t Count, std::uint32_t Seed) {
    anFSMArcsAccess arcs;
    fsm.accessArcs(State, arcs, noFSMArcOrder);
    if (arcs.count != Count) return false;
    for (std::uint32_t k = 0; k < Count; ++k)
      if (arcs.nextState(k) != (k + Seed) % 40 || arcs.inputLabel(k) != 1 + (k * 7 + Seed) % 500 ||
          arcs.outputLabel(k) != 1 + (k + Seed) % 300 || arcs.cost(k) != float(k % 13) / 8.0F)
        return false;
    return true;
  };
  fill(many, 3);
  fsm.assignState(0, space, FSMNoAnnotation, FSMWorstCost);
  // Sizes change every round, so freed regions are split and taken by others.
  std::vector<std::uint32_t> counts(40, 0);
  for (std::uint32_t round = 0; round < 6; ++round)
    for (anFSMState s = 1; s < 40; ++s) {
      // Sizes lie between 0 and 22, and a state can lose its arcs altogether: state 7 has 12 arcs
      // in round 0, none in round 1 and 11 in round 2.
      counts[s] = (s * 5 + round * 11) % 23;
      fill(counts[s], s + round);
      fsm.assignArcs(s, space);
    }
  EXPECT_TRUE(holds(0, many, 3));
  // The last round is 5, hence the seed s + 5.
  for (anFSMState s = 1; s < 40; ++s) EXPECT_TRUE(holds(s, counts[s], s + 5)) << "state " << s;
}

// Output order needs a view with output labels, a view with the target alone is refused, and
// symbol maps must be frozen before a machine takes them. Where two refusals apply, the test also
// pins which check comes first.
TEST(StandardFSMInterface, ConstructionAndArcOrderChecks) {
  aMessage message(0, informationSeverity, "", "", 0);
  EXPECT_EQ(ThrownNumber([] { aStandardFSM fsm(outputLabelFSMArcOrder, AcceptorView()); }), 13201u);
  EXPECT_EQ(ThrownNumber([] { aStandardFSM fsm(noFSMArcOrder, ViewOf({targetStateFSMArcComponent})); }, &message),
            13211u);
  EXPECT_EQ(message.insertImage(1), "constructor");
  EXPECT_EQ(message.insertImage(2), "{ 3 }");
  anFSMSymbolMap unfrozen;
  unfrozen.addMapping("a", 1, 0);
  EXPECT_EQ(ThrownNumber([&] { aStandardFSM fsm(noFSMArcOrder, AcceptorView(), &unfrozen); }), 13202u);
  EXPECT_EQ(ThrownNumber([&] { aStandardFSM fsm(noFSMArcOrder, TransducerView(), nullptr, &unfrozen); }), 13203u);

  aStandardFSM acceptor(inputLabelFSMArcOrder, AcceptorView());
  EXPECT_TRUE(acceptor.isAcceptor());
  EXPECT_EQ(ThrownNumber([&] { acceptor.assignArcOrder(4); }, &message), 13208u);
  EXPECT_EQ(message.insertImage(1), "4");
  acceptor.assignArcOrder(noFSMArcOrder);
  EXPECT_EQ(acceptor.arcOrder(), noFSMArcOrder);
  acceptor.addEmptyStates(1);
  // 4 is no valid order, yet the number is now 13218 and not 13208: the order is fixed once there
  // is a state, and this is checked before the value.
  EXPECT_EQ(ThrownNumber([&] { acceptor.assignArcOrder(4); }, &message), 13218u);
  EXPECT_EQ(message.insertImage(2), "1");
  acceptor.makeImmutable();
  // The machine still has its state, so immutability is checked before that as well.
  EXPECT_EQ(ThrownNumber([&] { acceptor.assignArcOrder(2); }), 13217u);
}

// The required operations are a subset of the supported ones. Number 58, writeFSMOperation, shows
// the difference: this class supports it, but it is not required.
TEST(StandardFSMInterface, OperationSets) {
  aStandardFSM fsm(noFSMArcOrder, TransducerView());
  EXPECT_TRUE(fsm.supportedFSMOperations().includes(RequiredFSMOperations()));
  EXPECT_TRUE(fsm.supports(writeFSMOperation));
  EXPECT_EQ(fsm.classCode(), 'S');
  EXPECT_STREQ(fsm.className(), "aStandardFSM");
  const anFSMOperationSet &required = RequiredFSMOperations();
  for (std::uint32_t m : {1u, 2u, 7u, 8u, 20u, 23u, 26u, 27u, 30u, 38u, 40u, 42u, 45u, 51u, 53u, 57u})
    EXPECT_TRUE(required.contains(static_cast<aSupportedFSMOperation>(m))) << m;
  for (std::uint32_t m : {3u, 6u, 19u, 24u, 25u, 28u, 29u, 39u, 43u, 44u, 52u, 58u})
    EXPECT_FALSE(required.contains(static_cast<aSupportedFSMOperation>(m))) << m;
  EXPECT_EQ(SupportedFSMOperationImage(0), "??? aSupportedFSMOperation = 0 ???");
  EXPECT_EQ(SupportedFSMOperationImage(58), "writeFSMOperation");
}

TEST(StandardFSMArcs, DuplicateArcsMergeOnlyInOrderedMachines) {
  struct {
    anFSMArcOrder order;
    std::vector<anFSMCost> costs;
  } cases[] = {{inputLabelFSMArcOrder, {1.0F}}, {outputLabelFSMArcOrder, {1.0F}}, {noFSMArcOrder, {2.0F, 1.0F}}};
  for (const auto &c : cases) {
    aStandardFSM fsm(c.order, TransducerView());
    Build(fsm, 6, {{0, 1, 1, 5, 2.0F, 3}, {0, 1, 1, 5, 1.0F, 4}}, {});
    std::vector<anFSMCost> costs;
    for (const aTestArc &a : ArcsOf(fsm)) costs.push_back(a.cost);
    EXPECT_EQ(costs, c.costs) << int(c.order);
  }
}

// Cost and annotation of a merged arc are chosen separately. The cost is the lowest, 3.0 from the
// first arc; the annotation is the first that is not FSMNoAnnotation, 9 from the second arc,
// although the third is cheaper than the second.
TEST(StandardFSMArcs, MergedRunTakesTheFirstRealAnnotation) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  Build(fsm, 2, {{0, 4, 4, 1, 3.0F, FSMNoAnnotation}, {0, 4, 4, 1, 5.0F, 9}, {0, 4, 4, 1, 4.0F, 8}}, {});
  const std::vector<aTestArc> arcs = ArcsOf(fsm);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].cost, 3.0F);
  EXPECT_EQ(arcs[0].annotation, 9);
  std::uint32_t states, finals, arcCount, largest;
  fsm.characterize(states, finals, arcCount, largest);
  EXPECT_EQ(arcCount, 1u);
}

// The label pairs repeat only after 101 * 89 = 8989 steps, so the 300 arcs all differ and none
// merge. That is why neighbours can be compared strictly: by the leading label, then the other
// label, then the target.
TEST(StandardFSMArcs, LongListsAreSortedInBothOrders) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  std::vector<aTestArc> arcs;
  for (std::uint32_t i = 0; i < 300; ++i)
    arcs.push_back({0, anFSMLabel((i * 37) % 101 + 1), anFSMLabel((i * 53) % 89 + 1), i % 3, float(i)});
  Build(fsm, 3, arcs, {});
  const std::vector<aTestArc> byInput = ArcsOf(fsm);
  const std::vector<aTestArc> byOutput = ArcsOf(fsm, outputLabelFSMArcOrder);
  ASSERT_EQ(byInput.size(), byOutput.size());
  for (std::size_t i = 1; i < byInput.size(); ++i) {
    EXPECT_LT(std::tie(byInput[i - 1].input, byInput[i - 1].output, byInput[i - 1].to),
              std::tie(byInput[i].input, byInput[i].output, byInput[i].to));
    EXPECT_LT(std::tie(byOutput[i - 1].output, byOutput[i - 1].input, byOutput[i - 1].to),
              std::tie(byOutput[i].output, byOutput[i].input, byOutput[i].to));
  }
}

// A list is taken whole or not at all. In each case a good arc comes before the bad one, and
// afterwards state 0 must still have just the arc it was built with.
TEST(StandardFSMArcs, RefusedArcsLeaveTheStateAsItWas) {
  anFSMSymbolMap labels;
  labels.addMapping("a", 1, 0);
  labels.addMapping("b", 2, 0);
  labels.freeze();
  struct {
    const char *name;
    aTestArc bad;
  } cases[] = {
      {"label 0xfffe", {0, 0xFFFE, 1, 1}},
      {"label 0xffff", {0, 1, 0xFFFF, 1}},
      {"label outside the map", {0, 3, 1, 1}},
      {"target past the states", {0, 1, 1, 2}},
      {"worst cost", {0, 1, 1, 1, FSMWorstCost}},
  };
  for (const auto &c : cases) {
    aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView(), &labels, &labels);
    Build(fsm, 2, {{0, 2, 2, 1}}, {});
    anArcsWorkSpace space(fsm.arcView(), 0);
    for (const aTestArc &a : {aTestArc{0, 1, 1, 0}, c.bad}) {
      const std::uint32_t i = space.newArc();
      space.setArc(i, -1, a.to, a.input);
      space.outputLabels[i] = a.output;
      space.costs[i] = a.cost;
    }
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber([&] { fsm.addArcs(0, space); }, &message), 13209u) << c.name;
    // Insert 2 is the index of the refused arc, counted from 0.
    EXPECT_EQ(message.insertImage(2), "1") << c.name;
    EXPECT_EQ(ThrownNumber([&] { fsm.assignArcs(0, space); }), 13209u) << c.name;
    // An access object over the same arcs; addState also takes its own number as a target.
    anFSMArcsAccess access;
    // This object is filled by hand and borrows the work space's arrays. It has no machine's arcs
    // to give back, so holding is cleared again after the call.
    access.holding = true;
    access.count = space.count;
    access.costs = space.costs;
    access.nextStates = space.nextStates;
    access.inputLabels = space.inputLabels;
    access.outputLabels = space.outputLabels;
    // With 2 states present the new one would be number 2, so a target of 2 is valid here: nothing
    // is thrown and a third state is added. The checks below look at state 0, which this leaves
    // alone.
    EXPECT_EQ(ThrownNumber([&] { fsm.addState(access, -1, 0.0F); }), c.bad.to == 2 ? 0u : 13210u) << c.name;
    access.holding = false;
    EXPECT_EQ(ArcsOf(fsm)[0], (aTestArc{0, 2, 2, 1})) << c.name;
    EXPECT_EQ(fsm.numberOfArcs(0), 1u) << c.name;
  }
}

// The largest labels describe the arcs now present, not the largest ever added. Epsilons are
// counted for each side: 0:3 and 0:2 give two on the input side, 9:0 gives one on the output side.
TEST(StandardFSMArcs, LargestLabelsAndEpsilons) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  fsm.addEmptyStates(2);
  EXPECT_EQ(fsm.largestInputLabel(), FSMNoLabel);
  Build(fsm, 0, {}, {});
  anArcsWorkSpace space(fsm.arcView(), 4);
  for (const aTestArc &a : {aTestArc{0, 0, 3, 1}, aTestArc{0, 9, 0, 1}, aTestArc{0, 0, 2, 0}}) {
    const std::uint32_t i = space.newArc();
    space.setArc(i, -1, a.to, a.input);
    space.outputLabels[i] = a.output;
  }
  fsm.addArcs(0, space);
  EXPECT_EQ(fsm.largestInputLabel(), 9);
  EXPECT_EQ(fsm.largestOutputLabel(), 3);
  EXPECT_EQ(fsm.numberOfInputEpsilons(0), 2u);
  EXPECT_EQ(fsm.numberOfOutputEpsilons(0), 1u);
  space.count = 1; // keeps only (0, 0:3 -> 1)
  space.inputLabels[0] = 4;
  fsm.addArcs(1, space);
  space.count = 0;
  fsm.assignArcs(0, space);
  EXPECT_EQ(fsm.numberOfArcs(0), 0u);
  EXPECT_EQ(fsm.numberOfInputEpsilons(0), 0u);
  // The 9 went with the arcs of state 0, so the maximum falls to the 4 of state 1. The output
  // maximum stays at 3 because state 1 has that label too.
  EXPECT_EQ(fsm.largestInputLabel(), 4);
  EXPECT_EQ(fsm.largestOutputLabel(), 3);

  aStandardFSM acceptor(noFSMArcOrder, AcceptorView());
  Build(acceptor, 1, {{0, 5, 5, 0}, {0, 0, 0, 0}}, {});
  EXPECT_EQ(acceptor.largestInputLabel(), 5);
  EXPECT_EQ(acceptor.outputLabelMap(), acceptor.inputLabelMap());
  // An acceptor answers for the output side with its input labels, so the arc with label 0 is an
  // output epsilon as well.
  EXPECT_EQ(acceptor.numberOfOutputEpsilons(0), 1u);
}

// An access object that holds nothing stands for an empty arc list. Arcs may also come from
// another machine, and their targets are taken as plain numbers: the source's arc 0 -> 1 becomes a
// loop on the new state 1.
TEST(StandardFSMArcs, AddStateWithoutArcsKeepsAnnotationAndCost) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  anFSMArcsAccess none;
  EXPECT_EQ(fsm.addState(none, 5, 1.5F), 0u);
  EXPECT_EQ(fsm.stateAnnotation(0), 5);
  EXPECT_EQ(fsm.stateCost(0), 1.5F);
  EXPECT_TRUE(fsm.isFinalState(0));
  // The new state's own number is a valid target.
  aStandardFSM source(noFSMArcOrder, TransducerView());
  Build(source, 2, {{0, 1, 2, 1}}, {});
  anFSMArcsAccess access;
  source.accessArcs(0, access, noFSMArcOrder);
  EXPECT_EQ(fsm.addState(access, FSMNoAnnotation, FSMWorstCost), 1u);
  EXPECT_FALSE(fsm.isFinalState(1));
  EXPECT_EQ(ArcsOf(fsm), (std::vector<aTestArc>{{1, 1, 2, 1}}));
}

TEST(StandardFSMAccess, DirectViewOrOwnedSortedCopy) {
  aStandardFSM acceptor(inputLabelFSMArcOrder, AcceptorView());
  Build(acceptor, 2, {{0, 3, 3, 1}, {0, 1, 1, 1}}, {});
  anFSMArcsAccess access;
  // Input and output labels are the same in an acceptor, so its input order serves as output order
  // without a copy.
  acceptor.accessArcs(0, access, outputLabelFSMArcOrder);
  EXPECT_FALSE(access.ownsCopy);
  EXPECT_EQ(access.inputLabel(0), 1);

  aStandardFSM none(noFSMArcOrder, TransducerView());
  Build(none, 2, {{0, 3, 1, 1, 0.5F}, {0, 1, 4, 1, 0.25F}}, {});
  none.accessArcs(0, access, noFSMArcOrder);
  EXPECT_FALSE(access.ownsCopy);
  EXPECT_EQ(access.inputLabel(0), 3);
  // The arcs are stored as 3:1, then 1:4, so input order needs a sorted copy. Costs must move with
  // their arcs, which puts 0.25 first.
  none.accessArcs(0, access, inputLabelFSMArcOrder);
  EXPECT_TRUE(access.ownsCopy);
  EXPECT_EQ(access.inputLabel(0), 1);
  EXPECT_EQ(access.cost(0), 0.25F);
  none.accessArcs(0, access, outputLabelFSMArcOrder);
  EXPECT_EQ(access.outputLabel(0), 1);
  access.release();
  EXPECT_FALSE(access.holding);

  // Arcs already in the order asked for are shown as stored; equal arcs are
  // still merged, in a copy.
  aStandardFSM ordered(inputLabelFSMArcOrder, TransducerView());
  Build(ordered, 2, {{0, 1, 2, 1, 0.5F}, {0, 2, 5, 1, 0.25F}}, {});
  ordered.accessArcs(0, access, outputLabelFSMArcOrder);
  EXPECT_FALSE(access.ownsCopy);
  EXPECT_EQ(access.count, 2u);
  aStandardFSM repeated(noFSMArcOrder, TransducerView());
  Build(repeated, 2, {{0, 1, 2, 1, 0.5F}, {0, 1, 2, 1, 0.25F}}, {});
  repeated.accessArcs(0, access, outputLabelFSMArcOrder);
  EXPECT_TRUE(access.ownsCopy);
  ASSERT_EQ(access.count, 1u);
  EXPECT_EQ(access.cost(0), 0.25F);
  access.release();

  anArcsWorkSpace space(AcceptorView(), 0);
  none.accessArcs(0, space, inputLabelFSMArcOrder);
  ASSERT_EQ(space.count, 2u);
  EXPECT_EQ(space.inputLabels[0], 1);
  EXPECT_EQ(space.costs[1], 0.5F);

  aStandardFSM bare(noFSMArcOrder, ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent}));
  Build(bare, 1, {{0, 2, 2, 0}}, {});
  bare.accessArcs(0, access, noFSMArcOrder);
  EXPECT_EQ(access.annotation(0), FSMNoAnnotation);
  EXPECT_EQ(access.cost(0), 0.0F);
}

// Deleting state 0 drops the arcs leading to it and moves the higher numbers down. So 1 -> 2
// becomes 0 -> 1, 2 -> 1 becomes 1 -> 0, 2 -> 0 disappears, and the start moves from 1 to 0.
TEST(StandardFSMDelete, RenumbersTargetsAndStart) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView(), nullptr, nullptr, true, "d");
  Build(fsm, 3, {{0, 1, 1, 1}, {1, 2, 2, 2}, {2, 3, 3, 1}, {2, 0, 0, 0}}, {{2, 1.0F}});
  fsm.assignStartState(1);
  const anFSMState bad[] = {0, FSMNoState};
  aMessage message(0, informationSeverity, "", "", 0);
  // The whole list is checked before anything is deleted: entry 0 is valid and entry 1 is not, so
  // insert 2 gives index 1 and all 3 states remain.
  EXPECT_EQ(ThrownNumber([&] { fsm.deleteStates(2, bad); }, &message), 13214u);
  EXPECT_EQ(message.insertImage(2), "1");
  EXPECT_EQ(ThrownNumber([&] { fsm.deleteStates(0, bad); }), 13306u);
  EXPECT_EQ(fsm.numberOfStates(), 3u);
  const anFSMState zero[] = {0};
  std::uint32_t remaining = 0;
  const std::string trace = CapturedErrorOutput([&] { remaining = fsm.deleteStates(1, zero); });
  EXPECT_EQ(remaining, 2u);
  EXPECT_EQ(fsm.startState(), 0u);
  EXPECT_EQ(ArcsOf(fsm), (std::vector<aTestArc>{{0, 2, 2, 1}, {1, 3, 3, 0}}));
  EXPECT_TRUE(fsm.isFinalState(1));
  EXPECT_EQ(fsm.numberOfInputEpsilons(1), 0u);
  EXPECT_EQ(fsm.largestInputLabel(), 3);
  // Searching backwards from position 0 tests how the trace begins; the text stops before the
  // change id, whose value is not pinned.
  EXPECT_EQ(trace.rfind("[deleteStates] Ended for indexed FSM d;\n   states remaining = 2; arcs remaining = 2; "
                        "max arcs = 1; change id = ",
                        0),
            0u)
      << trace;
  const anFSMState start[] = {0};
  CapturedErrorOutput([&] { fsm.deleteStates(1, start); });
  EXPECT_EQ(fsm.startState(), FSMNoState);
  // One state is left, and naming it twice deletes it once.
  const anFSMState all[] = {0, 0};
  EXPECT_EQ(CapturedErrorOutput([&] { EXPECT_EQ(fsm.deleteStates(2, all), 0u); }),
            "[deleteStates] Ended for standard FSM d;\n   no states remain.\n");
  EXPECT_TRUE(fsm.isEmpty());
}

// Machine and model get the same edits, and states, costs and arcs are compared after each step.
// Without an arc order nothing is sorted or merged, so plain vectors that append, replace and
// erase are model enough.
TEST(StandardFSMModel, RandomEditsMatchASimpleModel) {
  // A plain model of an unordered transducer; every step compares the two.
  struct aModelState {
    std::vector<aTestArc> arcs;
    anFSMCost cost = FSMWorstCost;
    anFSMAnnotation annotation = FSMNoAnnotation;
  };
  std::uint32_t seed = 12345;
  // The fixed seed makes each run the same, so a failing round and step can be reached again. The
  // low 8 bits are dropped because they repeat with short periods in a generator that wraps at a
  // power of two. n must not be 0.
  auto random = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 20; ++round) {
    aStandardFSM fsm(noFSMArcOrder, TransducerView());
    std::vector<aModelState> model(5);
    fsm.addEmptyStates(5);
    anArcsWorkSpace space(fsm.arcView(), 0);
    for (int step = 0; step < 60; ++step) {
      const std::uint32_t n = static_cast<std::uint32_t>(model.size());
      const anFSMState s = random(n);
      // Kind 4 with a single state left falls through to the last branch and adds a state, so the
      // model does not become empty and random(n) does not divide by 0.
      const std::uint32_t kind = random(6);
      if (kind <= 2) {
        space.count = 0;
        std::vector<aTestArc> added;
        for (std::uint32_t k = random(5); k > 0; --k) {
          aTestArc a{s, anFSMLabel(random(4)), anFSMLabel(random(4)), random(n), float(random(8)),
                     anFSMAnnotation(random(3)) - 1};
          const std::uint32_t i = space.newArc();
          space.setArc(i, a.annotation, a.to, a.input);
          space.outputLabels[i] = a.output;
          space.costs[i] = a.cost;
          added.push_back(a);
        }
        if (kind == 0) {
          fsm.addArcs(s, space);
          model[s].arcs.insert(model[s].arcs.end(), added.begin(), added.end());
        } else if (kind == 1) {
          fsm.assignArcs(s, space);
          model[s].arcs = added;
        } else {
          // With FSMWorstCost, assignState also takes finality away from a state that had it.
          const anFSMCost cost = random(2) ? FSMWorstCost : float(random(5));
          fsm.assignState(s, space, anFSMAnnotation(random(9)), cost);
          model[s] = {added, cost, anFSMAnnotation(0)};
          model[s].annotation = fsm.stateAnnotation(s);
        }
      } else if (kind == 3) {
        const anFSMCost cost = float(random(5));
        fsm.assignFinalState(s, cost);
        model[s].cost = cost;
      } else if (kind == 4 && n > 1) {
        fsm.deleteStates(1, &s);
        model.erase(model.begin() + s);
        // Erasing closes the gap in the vector, and the arcs must follow: with s = 2, an arc to 2
        // is dropped and one to 4 now leads to 3.
        for (aModelState &m : model) {
          std::vector<aTestArc> kept;
          for (aTestArc a : m.arcs) {
            if (a.to == s) continue;
            if (a.to > s) --a.to;
            if (a.from > s) --a.from;
            kept.push_back(a);
          }
          m.arcs = kept;
        }
      } else {
        fsm.addEmptyStates(1);
        model.push_back({});
      }
      std::vector<aTestArc> expected;
      std::uint32_t finals = 0;
      for (anFSMState q = 0; q < model.size(); ++q) {
        for (aTestArc a : model[q].arcs) {
          a.from = q;
          expected.push_back(a);
        }
        if (model[q].cost != FSMWorstCost) ++finals;
        // A difference ends the test at once, since the later steps would build on it.
        ASSERT_EQ(fsm.stateCost(q), model[q].cost) << round << " " << step;
      }
      ASSERT_EQ(ArcsOf(fsm), expected) << round << " " << step;
      std::uint32_t states, finalStates, arcs, largest;
      fsm.characterize(states, finalStates, arcs, largest);
      ASSERT_EQ(states, model.size());
      ASSERT_EQ(finalStates, finals);
      ASSERT_EQ(arcs, expected.size());
    }
  }
}
