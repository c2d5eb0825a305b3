#include <gtest/gtest.h>

#include <cmath>

#include <random>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmindex.h"
#include "relations.h"

namespace {

// Besides the relation, each pair of operand paths that agree on the shared
// labels must give exactly one result path: a filter that lets two orders of
// the same empty moves through doubles paths, one that bars too much loses them.
TEST(Compose, MatchesTheRelationsComposedByEnumeration) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    aStatus status;
    FSM* a = RandomAcyclic(random, FSMTrans, 2 + round % 5, 2, &status);
    FSM* b = RandomAcyclic(random, round % 3 == 0 ? FSMAccep : FSMTrans, 2 + round % 4, 2, &status);
    // The operands' classes choose the driving side: vary them.
    FSM* left = round % 2 == 0 ? a : FSMOutputIndexedClass.copy(a, &FSMOutputIndexedClass, &status);
    FSM* right = round % 4 < 2 ? b : FSMInputIndexedClass.copy(b, &FSMInputIndexedClass, &status);
    // Every fifth round the lazy machine itself, untrimmed.
    FSM* c = FSMCompose(left, right, round % 5 == 4 ? 2 : 0, &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, FSMTrans);
    EXPECT_EQ(RelationOf(c, &status), Composed(RelationOf(a, &status), RelationOf(b, &status))) << round;
    EXPECT_EQ(PathsOf(c, &status), ComposedPaths(PathsOf(a, &status), PathsOf(b, &status))) << round;
    FSMFree(c, &status);
    if (left != a) FSMFree(left, &status);
    if (right != b) FSMFree(right, &status);
    FSMFree(a, &status);
    FSMFree(b, &status);
  }
}

// The single path the filter leaves. Filter states: 0 after the first side
// moved alone on an empty output, 1 after the second moved alone on an empty
// input, 2 after both moved. Empty labels of both sides meet only from 2;
// after 0 the second may not move alone; after 1 the first may not move on an
// empty output at all.
TEST(Compose, EpsilonFilterLeavesOnePath) {
  struct anArc {
    int32_t ilabel, olabel;
    float cost;
  };
  const struct {
    const char* name;
    int32_t firstStates;
    std::initializer_list<anArcSpec> first;
    int32_t secondStates;
    std::initializer_list<anArcSpec> second;
    std::vector<anArc> path;
  } cases[] = {
      {"empty output meets empty input: both move together",
       3, {{0, 1, 0, 0.1f, 1}, {1, 2, 5, 0.2f, 2}},
       3, {{0, 0, 7, 0.3f, 1}, {1, 5, 8, 0.4f, 2}},
       {{1, 7, 0.4f}, {2, 8, 0.6f}}},
      {"one empty move each and nothing else",
       2, {{0, 1, 0, 0.5f, 1}},
       2, {{0, 0, 2, 0.25f, 1}},
       {{1, 2, 0.75f}}},
      {"together, then the first alone (not alone first: the second could not follow)",
       4, {{0, 1, 0, 0.5f, 1}, {1, 2, 0, 0.25f, 2}, {2, 3, 4, 0.0f, 3}},
       3, {{0, 0, 5, 0.25f, 1}, {1, 4, 6, 0.0f, 2}},
       {{1, 5, 0.75f}, {2, 0, 0.25f}, {3, 6, 0.0f}}},
      {"together, then the second alone",
       3, {{0, 1, 0, 0.5f, 1}, {1, 2, 4, 0.0f, 2}},
       4, {{0, 0, 5, 0.25f, 1}, {1, 0, 6, 0.25f, 2}, {2, 4, 7, 0.0f, 3}},
       {{1, 5, 0.75f}, {0, 6, 0.25f}, {2, 7, 0.0f}}},
      {"nothing to meet: the first alone, a match, the second alone",
       3, {{0, 1, 0, 0.5f, 1}, {1, 2, 3, 0.0f, 2}},
       3, {{0, 3, 4, 0.25f, 1}, {1, 0, 5, 0.25f, 2}},
       {{1, 0, 0.5f}, {2, 4, 0.25f}, {0, 5, 0.25f}}},
  };
  for (const auto& t : cases) {
    // Trimmed from basic operands; and lazily from indexed ones, whose
    // counted arcs let a one-sided move be dropped when the other side could
    // never follow (its state has only empty arcs and is not final).
    for (const bool lazy : {false, true}) {
      aStatus status;
      FSM* a = MakeBasic(FSMTrans, t.firstStates, t.first, {{t.firstStates - 1, 0}}, 0, &status);
      FSM* b = MakeBasic(FSMTrans, t.secondStates, t.second, {{t.secondStates - 1, 0}}, 0, &status);
      FSM* left = lazy ? FSMOutputIndexedClass.copy(a, &FSMOutputIndexedClass, &status) : a;
      FSM* right = lazy ? FSMInputIndexedClass.copy(b, &FSMInputIndexedClass, &status) : b;
      FSM* c = FSMCompose(left, right, lazy ? 2 : 0, &status);
      ASSERT_NE(c, nullptr) << t.name;
      // One arc a state, in order, then a final state without arcs.
      int32_t state = c->cls->start(c, &status);
      for (const anArc& expected : t.path) {
        const std::vector<FSMArc> arcs = ArcsOf(c, state, &status);
        ASSERT_EQ(arcs.size(), 1u) << t.name << (lazy ? ", lazy" : "");
        EXPECT_EQ(arcs[0].ilabel, expected.ilabel) << t.name;
        EXPECT_EQ(arcs[0].olabel, expected.olabel) << t.name;
        EXPECT_FLOAT_EQ(arcs[0].cost, expected.cost) << t.name;
        state = arcs[0].nextstate;
      }
      EXPECT_TRUE(ArcsOf(c, state, &status).empty()) << t.name;
      EXPECT_EQ(c->cls->final(c, state, &status), 0.0) << t.name;
      if (!lazy) {
        EXPECT_EQ(c->cls->numstates(c, &status), static_cast<int32_t>(t.path.size()) + 1) << t.name;
      }
      for (FSM* made : {c, left, right}) FSMFree(made, &status);
      if (lazy) {
        FSMFree(a, &status);
        FSMFree(b, &status);
      }
    }
  }
}

TEST(Compose, ModesOwnershipAndEmptyOperands) {
  aStatus status;
  FSM* x = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}}, {{1, 0}}, 0, &status);
  FSM* self = FSMCompose(x, x, 1, &status);  // frees x once (ASan)
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->type, FSMTrans);  // two acceptors compose into a transducer
  FSMFree(self, &status);

  FSM* noStart = FSMNew(FSMAccep, &FSMBasicClass, &status);
  FSM* other = MakeBasic(FSMAccep, 1, {}, {{0, 0}}, 0, &status);
  FSM* empty = FSMCompose(noStart, other, 1, &status);
  EXPECT_EQ(empty->cls->numstates(empty, &status), 0);
  EXPECT_EQ(empty->type, FSMTrans);
  FSMFree(empty, &status);

  FSM* a = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}}, {{1, 0}}, 0, &status);
  FSM* lazy = FSMCompose(a, a, 2, &status);
  EXPECT_EQ(std::string(lazy->cls->name), "compose");
  EXPECT_EQ(RelationOf(lazy, &status).size(), 1u);
  FSMFree(lazy, &status);
  FSMFree(a, &status);
}

TEST(Compose, GrowsItsStateTablePastItsFirstSize) {
  aStatus status;
  // A chain of 60 states composed with a one-state loop: 60 composed states.
  FSM* chain = FSMNew(FSMAccep, &FSMBasicClass, &status);
  chain->cls->addstates(chain, 60, &status);
  for (int32_t s = 0; s + 1 < 60; ++s) {
    const FSMArc arc{1, 1, 0, s + 1};
    chain->cls->addarcs(chain, s, &arc, 1, &status);
  }
  chain->cls->setfinal(chain, 59, 0.0f, &status);
  FSM* loop = MakeBasic(FSMAccep, 1, {{0, 1, 1, 0, 0}}, {{0, 0}}, 0, &status);
  FSM* c = FSMCompose(chain, loop, 0, &status);
  EXPECT_EQ(c->cls->numstates(c, &status), 60);
  EXPECT_EQ(RelationOf(c, &status), RelationOf(chain, &status));
  FSMFree(c, &status);
  FSMFree(chain, &status);
  FSMFree(loop, &status);
}

// The result keeps only states that reach a final state, whether its arcs
// all lead forward in its numbering (trees, chains) or some lead back.
TEST(Compose, DropsStatesThatReachNoFinalState) {
  aStatus status;
  const struct {
    const char* name;
    FSM* fsm;
    int32_t kept;
  } cases[] = {
      {"dead branch", MakeBasic(FSMAccep, 4, {{0, 1, 1, 0, 1}, {0, 2, 2, 0, 2}, {2, 3, 3, 0, 3}}, {{1, 0}}, 0, &status), 2},
      {"dead loop on itself",
       MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {0, 2, 2, 0, 2}, {2, 2, 2, 0, 2}}, {{1, 0}}, 0, &status), 2},
      {"live loop on itself", MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 0}, {0, 2, 2, 0, 1}}, {{1, 0}}, 0, &status), 2},
      {"dead cycle back",
       MakeBasic(FSMAccep, 4, {{0, 1, 1, 0, 1}, {0, 3, 3, 0, 2}, {2, 4, 4, 0, 3}, {3, 5, 5, 0, 2}}, {{1, 0}}, 0,
                 &status),
       2},
      {"live cycle back",
       MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {1, 2, 2, 0, 0}, {1, 3, 3, 0, 2}}, {{2, 0}}, 0, &status), 3},
      {"nothing final", MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}}, {}, 0, &status), 0},
  };
  FSM* loops = MakeBasic(FSMAccep, 1, {{0, 1, 1, 0, 0}, {0, 2, 2, 0, 0}, {0, 3, 3, 0, 0}, {0, 4, 4, 0, 0}, {0, 5, 5, 0, 0}},
                         {{0, 0}}, 0, &status);
  for (const auto& c : cases) {
    FSM* composed = FSMCompose(c.fsm, loops, 0, &status);
    ASSERT_NE(composed, nullptr) << c.name;
    EXPECT_EQ(composed->cls->numstates(composed, &status), c.kept) << c.name;
    EXPECT_EQ(RelationOf(composed, &status), RelationOf(c.fsm, &status)) << c.name;
    FSMFree(composed, &status);
    FSMFree(c.fsm, &status);
  }
  FSMFree(loops, &status);
}

TEST(Compose, ResultSharingOneArcBlockStaysEditable) {
  aStatus status;
  // 0 -(1)-> 1 -(2)-> 2 -(3)-> 3: the composed states' arcs sit in one block.
  FSM* chain = MakeBasic(FSMAccep, 4, {{0, 1, 1, 1, 1}, {1, 2, 2, 0, 2}, {2, 3, 3, 0, 3}}, {{3, 0}}, 0, &status);
  FSM* c = FSMCompose(chain, chain, 0, &status);
  ASSERT_EQ(c->cls->numstates(c, &status), 4);
  const FSMArc extra{4, 4, 0.5f, 3};
  c->cls->addarcs(c, 0, &extra, 1, &status);  // copies state 0's arcs out of the block
  c->cls->setarcs(c, 1, &extra, 1, &status);
  c->cls->setarcs(c, 2, nullptr, 0, &status);
  const int32_t dropped = 2;
  c->cls->deletestates(c, &dropped, 1, &status);
  ASSERT_EQ(c->cls->numstates(c, &status), 3);
  EXPECT_EQ(c->cls->numarcs(c, 0, &status), 2);
  EXPECT_EQ(RelationOf(c, &status).size(), 2u);  // "4" from 0 and "1 4" through 1
  FSMFree(c, &status);
  FSMFree(chain, &status);
}

TEST(BestPath, FindsTheLeastEnumeratedCost) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    aStatus status;
    FSM* fsm = RandomAcyclic(random, FSMTrans, 2 + round % 7, 3, &status);
    const aRelation relation = RelationOf(fsm, &status);
    float least = notFinal;
    for (const auto& [strings, cost] : relation) least = std::min(least, cost);
    FSM* best = FSMBestPath(fsm, &status);
    ASSERT_NE(best, nullptr);
    const aRelation path = RelationOf(best, &status);
    if (relation.empty()) {
      EXPECT_EQ(best->cls->numstates(best, &status), 0);
      EXPECT_EQ(best->cls->start(best, &status), -1);
    } else {
      ASSERT_EQ(path.size(), 1u) << round;
      EXPECT_EQ(path.begin()->second, least) << round;
      EXPECT_TRUE(relation.count(path.begin()->first)) << round;
    }
    FSMFree(best, &status);
    FSMFree(fsm, &status);
  }
}

TEST(BestPath, RefusesNegativeCostsAnywhere) {
  aStatus status;
  // Costs are checked as the search reads them and then in the states it
  // did not expand: each place must still refuse.
  const struct {
    const char* name;
    FSM* fsm;
  } cases[] = {
      {"arc the search follows", MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {0, 2, 2, -1.0f, 2}}, {{1, 0}}, 0, &status)},
      {"arc of an unreachable state",
       MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {2, 1, 1, -1.0f, 1}}, {{1, 0}}, 0, &status)},
      {"final cost of an unreachable state", MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}}, {{1, 0}, {2, -0.5f}}, 0, &status)},
      {"state past the search's early stop",
       MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {0, 2, 2, 5.0f, 2}, {2, 3, 3, -1.0f, 1}}, {{1, 0}}, 0, &status)},
      {"cost that is not a number", MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {0, 2, 2, NAN, 2}}, {{1, 0}}, 0, &status)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FSMBestPath(c.fsm, &status), nullptr) << c.name;
    EXPECT_EQ(status.code, 6) << c.name;
    EXPECT_EQ(status.text(), "FSM must be non-negative -- FSMBestPath") << c.name;
    FSMFree(c.fsm, &status);
  }
  // The start alone, final: one state, no arcs.
  FSM* start = MakeBasic(FSMAccep, 2, {{0, 1, 1, 3.0f, 1}}, {{0, 0.5f}, {1, 0.0f}}, 0, &status);
  FSM* best = FSMBestPath(start, &status);
  EXPECT_EQ(best->cls->numstates(best, &status), 1);
  EXPECT_EQ(best->cls->final(best, 0, &status), 0.5);
  FSMFree(best, &status);
  FSMFree(start, &status);
}

}  // namespace
