// Arc work spaces, cost images and connection.
#include <gtest/gtest.h>

#include <cmath>

#include "fsm_test_support.h"
#include "ovfsl/connect.h"
#include "ovfsl_test_support.h"

// The capacity is 0 until the first growth. That growth goes to the initial capacity, or to 100 if
// it is 0. Later ones multiply by ten in the zero case and otherwise add a hundred, so 30 leads to
// 130 and 230.
TEST(ArcsWorkSpace, GrowthByTenOrByAHundred) {
  struct {
    std::uint32_t initial;
    std::vector<std::uint32_t> capacities;
  } cases[] = {{0, {0, 100, 1000, 10000}}, {30, {0, 30, 130, 230}}};
  for (const auto &c : cases) {
    anArcsWorkSpace space(TransducerView(), c.initial);
    std::vector<std::uint32_t> seen{space.capacity()};
    for (int i = 0; i < 3; ++i) {
      space.grow(0);
      seen.push_back(space.capacity());
    }
    EXPECT_EQ(seen, c.capacities) << c.initial;
    // The argument is a minimum that beats the usual step: neither 10000 times ten nor 230 plus
    // 100 reaches 150000, so the capacity becomes exactly that.
    space.grow(150000);
    EXPECT_EQ(space.capacity(), 150000u);
  }
}

TEST(ArcsWorkSpace, ReserveRulesAndBlockSize) {
  anArcsWorkSpace reserved(TransducerView(), 0);
  // On a space that has not grown yet, reserving also sets the initial capacity, which selects
  // growth by a hundred: 5, then 105. The later request for 3 shrinks nothing.
  EXPECT_EQ(reserved.reserve(5), 5u);
  EXPECT_EQ(reserved.initialCapacity(), 5u);
  reserved.grow(0);
  EXPECT_EQ(reserved.capacity(), 105u);
  EXPECT_EQ(reserved.reserve(3), 105u);
  anArcsWorkSpace grown(TransducerView(), 0);
  grown.grow(0);
  EXPECT_EQ(grown.initialCapacity(), 0u);
  aMessage message(0, informationSeverity, "", "", 0);
  // Both refused requests leave the space as it was, hence the capacity of 100 below. The second
  // insert holds 16777215, one less than the refused value.
  EXPECT_EQ(ThrownNumber([&] { grown.reserve(16777216); }, &message), 13106u);
  EXPECT_EQ(message.insertImage(2), "16777215");
  EXPECT_EQ(ThrownNumber([&] { grown.reserve(0); }), 13107u);
  EXPECT_EQ(grown.capacity(), 100u);
  EXPECT_EQ(anArcsWorkSpace(ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent}), 0).blockWords(3), 5u);
  EXPECT_EQ(anArcsWorkSpace(TransducerView(), 0).blockWords(3), 12u);
}

TEST(ArcsWorkSpace, ArcsSurviveGrowth) {
  // With an initial capacity of 2, 250 arcs force several growths in the middle of filling, and
  // newArc has to make the room itself. setArc is given no cost, so the zeros read back below show
  // that new arcs start at cost 0.
  anArcsWorkSpace space(TransducerView(), 2);
  for (std::uint32_t i = 0; i < 250; ++i) {
    const std::uint32_t at = space.newArc();
    space.setArc(at, anFSMAnnotation(i), i * 3, anFSMLabel(i));
    space.outputLabels[at] = anFSMLabel(i + 1);
  }
  for (std::uint32_t i = 0; i < 250; ++i) {
    EXPECT_EQ(space.annotations[i], anFSMAnnotation(i));
    EXPECT_EQ(space.costs[i], 0.0F);
    EXPECT_EQ(space.nextStates[i], i * 3);
    EXPECT_EQ(space.inputLabels[i], i);
    EXPECT_EQ(space.outputLabels[i], i + 1);
  }
}

TEST(CostImage, FormsAndRefusal) {
  struct {
    anFSMCost cost;
    const char *image;
  } cases[] = {
      {0.0F, "0.0"},          {1.5F, "1.500"},           {0.0001F, "1.000000e-04"}, {0.0005F, "0.001"},
      {12345.678F, "12345.678"}, {FSMWorstCost, "inf"},
  };
  // Three decimals are the normal form. 0.0005 still rounds up to 0.001, but 0.0001 would print as
  // zero and so takes the exponent form.
  for (const auto &c : cases) {
    if (c.cost == FSMWorstCost)
      EXPECT_EQ(CostImage(c.cost).substr(0, 3), c.image);
    else
      EXPECT_EQ(CostImage(c.cost), c.image) << c.cost;
  }
  EXPECT_EQ(CostImage(1e11F).find('e') != std::string::npos, true);
  EXPECT_EQ(ThrownNumber([] { CostImage(-1.0F); }), 14101u);
  EXPECT_EQ(ThrownNumber([] { CostImage(std::nanf("")); }), 14101u);
}

TEST(FSMConnect, KeepsExactlyTheStatesThatReachAFinalState) {
  struct {
    const char *name;
    std::uint32_t states;
    std::vector<aTestArc> arcs;
    std::vector<std::pair<anFSMState, anFSMCost>> finals;
    std::uint32_t remaining;
    std::vector<aTestArc> kept;
  } cases[] = {
      {"dead branch", 4, {{0, 1, 1, 1}, {1, 2, 2, 2}, {1, 3, 3, 3}}, {{2, 0.0F}}, 3, {{0, 1, 1, 1}, {1, 2, 2, 2}}},
      {"cycle that reaches a final state",
       4,
       {{0, 1, 1, 1}, {1, 2, 2, 2}, {2, 3, 3, 1}, {1, 4, 4, 3}},
       {{3, 0.0F}},
       4,
       {{0, 1, 1, 1}, {1, 2, 2, 2}, {1, 4, 4, 3}, {2, 3, 3, 1}}},
      {"unreachable state", 3, {{0, 1, 1, 2}, {1, 2, 2, 2}}, {{2, 0.0F}}, 2, {{0, 1, 1, 1}}},
      {"all useful", 2, {{0, 1, 1, 1}}, {{1, 0.0F}}, 2, {{0, 1, 1, 1}}},
      {"no final state", 2, {{0, 1, 1, 1}}, {}, 0, {}},
      {"final state unreachable", 2, {{1, 1, 1, 1}}, {{1, 0.0F}}, 0, {}},
  };
  // Surviving states are renumbered without gaps: in the unreachable case state 1 goes, state 2
  // becomes 1, and the arc from 0 to 2 is expected as 0 to 1.
  for (const auto &c : cases) {
    aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
    Build(fsm, c.states, c.arcs, c.finals);
    FSMConnect(fsm);
    EXPECT_EQ(fsm.numberOfStates(), c.remaining) << c.name;
    EXPECT_EQ(ArcsOf(fsm), c.kept) << c.name;
  }
}

TEST(FSMConnect, ChecksAndMachinesWithoutStart) {
  aStandardFSM fsm(inputLabelFSMArcOrder, TransducerView());
  // No start state was assigned, so connecting leaves both states in place, although neither of
  // them is final.
  fsm.addEmptyStates(2);
  FSMConnect(fsm);
  EXPECT_EQ(fsm.numberOfStates(), 2u);
  fsm.makeImmutable();
  EXPECT_EQ(ThrownNumber([&] { FSMConnect(fsm); }), 13601u);
}

TEST(FSMConnect, RandomCyclicMachinesKeepTheUsefulStates) {
  std::uint32_t seed = 99;
  auto random = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 200; ++round) {
    const std::uint32_t n = 1 + random(10);
    std::vector<aTestArc> arcs;
    // Braced initializers are evaluated from left to right, so the source state is drawn before
    // the target and a failing round can be repeated with any compiler.
    for (std::uint32_t k = random(2 * n + 1); k > 0; --k) arcs.push_back({random(n), 1, 1, random(n)});
    std::vector<std::pair<anFSMState, anFSMCost>> finals;
    for (anFSMState s = 0; s < n; ++s)
      if (random(4) == 0) finals.push_back({s, 0.0F});
    // Reachable from 0 and reaching a final state, by plain fixed points.
    std::vector<bool> reachable(n, false), reaches(n, false);
    reachable[0] = true;
    for (const auto &f : finals) reaches[f.first] = true;
    // Flags only ever turn from false to true, so the passes end even on cyclic machines.
    for (bool changed = true; changed;) {
      changed = false;
      for (const aTestArc &a : arcs) {
        if (reachable[a.from] && !reachable[a.to]) changed = reachable[a.to] = true;
        if (reaches[a.to] && !reaches[a.from]) changed = reaches[a.from] = true;
      }
    }
    std::uint32_t useful = 0;
    for (anFSMState s = 0; s < n; ++s) useful += reachable[s] && reaches[s];
    aStandardFSM fsm(noFSMArcOrder, TransducerView());
    Build(fsm, n, arcs, finals);
    FSMConnect(fsm);
    ASSERT_EQ(fsm.numberOfStates(), useful) << round;
    std::uint32_t kept = 0;
    // The target needs no reachability test, as it follows from that of the source. Parallel arcs
    // count separately, so connecting must not merge them.
    for (const aTestArc &a : arcs) kept += reachable[a.from] && reaches[a.from] && reaches[a.to];
    if (useful > 0) {
      ASSERT_EQ(ArcsOf(fsm).size(), kept) << round;
    }
  }
}
