/*
 * Checks the graph walks and what rests on them: depth-first events, topological order, arc
 * sorting, property bits, trimming to useful states, and the verifier's messages. The tests build
 * small machines with MakeBasic, run one library function and compare the exact result. AsClass
 * puts another class on the same machine, so that the same arcs are read through other methods.
 * Where a function takes an in-place flag, 0 leaves the operand alone and gives a second machine
 * to free, while 1 may return the operand itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"
#include "fsm_fixture.h"

namespace {

// A source of -1 marks the root of a search tree, which no real arc leads to.
struct Event {
  int32_t event, source, target;
  bool operator==(const Event&) const = default;
};

// Even a root event comes with an arc, whose nextstate is the root, so arc can be read without a
// check. The 1 returned for each event keeps the walk going.
int32_t record(int32_t event, int32_t source, const FSMArc* arc, void* data, FSMStatus*) {
  static_cast<std::vector<Event>*>(data)->push_back({event, source, arc->nextstate});
  return 1;
}

TEST(DepthFirstSearch, VisitsTheStartTreeThenTheLowestUndiscoveredState) {
  aStatus status;
  // 0 -> 1 -> 0 (back arc), 0 -> 2, 1 -> 2 (black); 3 -> 2 in another part.
  FSM* fsm = MakeBasic(FSMAccep, 4, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 2, 2, 0, 2}, {0, 2, 2, 0, 2}, {3, 1, 1, 0, 2}},
                       {}, 0, &status);
  // Code 2 is a state discovered, 3 a state finished, 1 an arc to a state still open and 0 an arc
  // to a finished one. The first eight events are the tree of state 0, the last three belong to
  // state 3.
  const std::vector<Event> expected = {{2, -1, 0}, {2, 0, 1}, {1, 1, 0}, {2, 1, 2}, {3, 1, 2}, {3, 0, 1},
                                       {0, 0, 2}, {3, -1, 0}, {2, -1, 3}, {0, 3, 2}, {3, -1, 3}};
  for (const FSMClass* cls : {&FSMBasicClass, UncountedClass()}) {
    std::vector<Event> events;
    AsClass(fsm, cls);
    // A class that cannot count knows only the states it met: 3 is never reached.
    const bool counts = cls == &FSMBasicClass;
    EXPECT_EQ(FSMDepthFirstSearch(fsm, record, &events, &status), counts ? 4 : 3);
    EXPECT_EQ(events, std::vector<Event>(expected.begin(), expected.begin() + (counts ? 11 : 8))) << cls->name;
  }
  // The arc-list form gives the same events.
  FSMClass lists = FSMBasicClass;
  // The copied class still counts its states, so all eleven events are expected; only the way arcs
  // are opened differs.
  lists.arcsopen = FSMDefaultArcsOpen;
  lists.capabilities = 0;
  std::vector<Event> events;
  AsClass(fsm, &lists);
  FSMDepthFirstSearch(fsm, record, &events, &status);
  EXPECT_EQ(events, expected);
  // lists is a local, so the machine must not keep pointing to it.
  AsClass(fsm, &FSMBasicClass);
  FSMFree(fsm, &status);

  // A new machine has no start and no states, so the walk has no root to report.
  FSM* noStart = FSMNew(FSMAccep, &FSMBasicClass, &status);
  events.clear();
  EXPECT_EQ(FSMDepthFirstSearch(noStart, record, &events, &status), 0);
  EXPECT_TRUE(events.empty());
  FSMFree(noStart, &status);
}

TEST(TopologicalOrder, OrdersAcyclicMachinesAndFindsCyclesThroughPassingArcs) {
  aStatus status;
  // The path 0 -> 2 -> 1 allows one order only. This permutation is its own inverse, so it reads
  // the same as a list of states or as a position for each state.
  FSM* chain = MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 2}, {2, 1, 1, 0, 1}}, {}, 0, &status);
  int32_t* order = nullptr;
  int32_t count = 0;
  EXPECT_EQ(fsmtoporder(chain, FSMEveryArc, &order, &count, &status), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::vector<int32_t>(order, order + 3), (std::vector<int32_t>{0, 2, 1}));
  // The order comes back as a machine vector that the caller must release with FSMVecFree.
  FSMVecFree(order);
  FSMFree(chain, &status);

  FSM* loop = MakeBasic(FSMAccep, 2, {{0, 0, 0, 0, 1}, {1, 5, 5, 0, 1}}, {}, 0, &status);
  // The self-loop on state 1 is a cycle, so the result is 0, yet an order is still handed out and
  // must be freed.
  EXPECT_EQ(fsmtoporder(loop, FSMEveryArc, &order, &count, &status), 0);
  EXPECT_EQ(std::vector<int32_t>(order, order + 2), (std::vector<int32_t>{0, 1}));  // identity
  FSMVecFree(order);
  // The self-loop carries a label: no epsilon cycle.
  EXPECT_EQ(fsmtoporder(loop, FSMInputEpsilonArc, nullptr, nullptr, &status), 1);
  FSMFree(loop, &status);
}

TEST(ArcSort, SortsEveryStateOrCopiesAnIndexOrderedClass) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMTrans, 2, {{0, 2, 1, 0, 1}, {0, 1, 9, 0, 1}, {0, 1, 3, 0, 0}}, {}, 0, &status);
  EXPECT_EQ(FSMArcSort(fsm, FSMCompareInputFirst, 1, &status), fsm);
  // Equal input labels are ordered by output label: 1:3 goes before 1:9, though 1:9 was added
  // first.
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{1, 3, 0, 0}, {1, 9, 0, 1}, {2, 1, 0, 1}}));
  FSM* byOutput = FSMArcSort(fsm, FSMCompareOutputFirst, 0, &status);
  EXPECT_NE(byOutput, fsm);
  EXPECT_EQ(ArcsOf(byOutput, 0, &status), (std::vector<FSMArc>{{2, 1, 0, 1}, {1, 3, 0, 0}, {1, 9, 0, 1}}));
  FSMFree(byOutput, &status);

  FSMClass indexed = FSMBasicClass;
  // This capability says that the class fixes the order of its arcs, so the in-place flag below is
  // not honoured and a basic copy is sorted instead.
  indexed.capabilities |= FSMOwnArcOrder;
  AsClass(fsm, &indexed);
  FSM* copy = FSMArcSort(fsm, FSMCompareOutputFirst, 1, &status);
  EXPECT_NE(copy, fsm);
  EXPECT_EQ(copy->cls, &FSMBasicClass);
  EXPECT_EQ(ArcsOf(copy, 0, &status)[0], (FSMArc{2, 1, 0, 1}));
  EXPECT_EQ(ArcsOf(fsm, 0, &status)[0], (FSMArc{1, 3, 0, 0}));  // its own order stays
  FSMFree(copy, &status);
  FSMFree(AsClass(fsm, &FSMBasicClass), &status);
}

TEST(PropertyTest, ClearsEachBitAtItsCounterExample) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMTrans, 2, {{0, 0, 5, 0, 1}}, {{1, 0}}, 0, &status);
  const uint32_t wanted = FSMNoInputEpsilons | FSMNoInputEpsilonsToo | FSMNoOutputEpsilons;
  // The one arc reads 0 and writes 5, so both input epsilon bits fall and the output bit stays.
  EXPECT_EQ(FSMTest(fsm, wanted, &status), static_cast<uint32_t>(FSMNoOutputEpsilons));
  // Only the two input epsilon bits are missing here. A single costless arc 0 -> 1 per machine is
  // sorted, forward and deterministic by itself.
  EXPECT_EQ(FSMTest(fsm, 0xFFFF, &status),
            static_cast<uint32_t>(FSMInputSorted | FSMOutputSorted | FSMCostSorted | FSMTrim | FSMAcyclic |
                                  FSMInputEpsilonAcyclic | FSMEpsilonAcyclic | FSMTopSorted | FSMInputEpsilonTopSorted |
                                  FSMEpsilonTopSorted | FSMNoOutputEpsilons | FSMCostless | FSMNonNegative |
                                  FSMDeterministic));
  FSMFree(fsm, &status);

  // Two arcs on label 3, a negative cost, a backward arc, unsorted.
  FSM* other = MakeBasic(FSMAccep, 2, {{0, 3, 3, 1.0f, 1}, {0, 3, 3, -1.0f, 0}, {1, 1, 1, 0, 0}}, {{1, 0}}, 0, &status);
  // Label 3 twice breaks determinism, -1 breaks the two cost signs, 1 before -1 breaks cost order,
  // and the loop on 0 breaks both acyclic and topological order. Input order fails too although
  // both labels are 3, so ties are settled by the rest of the arc. No arc has label 0, which
  // leaves epsilon acyclicity.
  EXPECT_EQ(FSMTest(other, FSMDeterministic | FSMNonNegative | FSMCostless | FSMTopSorted | FSMCostSorted |
                               FSMInputSorted | FSMAcyclic | FSMEpsilonAcyclic,
                    &status),
            static_cast<uint32_t>(FSMEpsilonAcyclic));
  FSMFree(other, &status);
}

TEST(Connect, KeepsOnlyStatesOnAPathFromTheStartToAFinalState) {
  aStatus status;
  struct Case {
    const char* name;
    FSM* fsm;
    std::vector<int32_t> keptFinals;  // final cost of each kept state, in order (-1: not final)
    bool trim;
  };
  // 0 -> 1 -> 2 (final); 3 unreachable and final; 4 reachable, dead end.
  FSM* mixed = MakeBasic(FSMAccep, 5, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 2}, {0, 2, 2, 0, 4}, {3, 1, 1, 0, 2}},
                         {{2, 0}, {3, 0}}, 0, &status);
  // A cycle 1 <-> 2 that reaches no final state.
  FSM* deadCycle = MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 2}, {2, 1, 1, 0, 1}}, {{0, 0}}, 0, &status);
  // The same cycle with 2 final: kept whole.
  FSM* liveCycle = MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 2}, {2, 1, 1, 0, 1}}, {{2, 0}}, 0, &status);
  // The only final state is unreachable.
  FSM* unreachable = MakeBasic(FSMAccep, 2, {}, {{1, 0}}, 0, &status);
  // The number is how many states survive: 0, 1 and 2 of mixed, state 0 alone of deadCycle because
  // it is start and final at once, and none of unreachable.
  const std::vector<std::pair<FSM*, int32_t>> cases = {{mixed, 3}, {deadCycle, 1}, {liveCycle, 3}, {unreachable, 0}};
  for (const auto& [fsm, kept] : cases) {
    EXPECT_EQ(FSMTest(fsm, FSMTrim, &status), fsm == liveCycle ? static_cast<uint32_t>(FSMTrim) : 0u);
    // The copy has to come first, since the in-place call further down removes states from fsm
    // itself.
    FSM* copy = FSMConnect(fsm, 0, &status);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cls->numstates(copy, &status), kept);
    EXPECT_EQ(copy->cls->start(copy, &status), kept == 0 ? -1 : 0);
    // A machine left with no states at all counts as trim as well.
    EXPECT_EQ(FSMTest(copy, FSMTrim, &status), static_cast<uint32_t>(FSMTrim));
    FSMFree(copy, &status);
    FSM* same = FSMConnect(fsm, 1, &status);  // "basic" deletes in place
    EXPECT_EQ(same, fsm);
    EXPECT_EQ(same->cls->numstates(same, &status), kept);
    FSMFree(same, &status);
  }
}

TEST(Verify, ReportsTheFirstFaultWithTheName) {
  const struct {
    int32_t type, n, start;
    std::vector<anArcSpec> arcs;
    int32_t code;
    const char* text;
  } cases[] = {
      {FSMAccep, 2, 0, {{0, 1, 1, 0, 1}}, 0, ""},
      {3, 1, 0, {}, 7, "FSMVerify: bad FSM type, 3 -- m"},
      {FSMAccep, 0, 0, {}, 2, "FSMVerify: bad start state, 0 -- m"},
      {FSMAccep, 2, 2, {}, 2, "FSMVerify: bad start state, 2 -- m"},
      {FSMAccep, 2, 0, {{1, 3, 4, 0, 0}}, 2,
       "FSMVerify: acceptor input arc label 3 and output arc label 4 do not match from source state 1 -- m"},
      {FSMTrans, 2, 0, {{0, -1, 4, 0, 0}}, 2, "FSMVerify: bad input arc label -1 from source state 0 -- m"},
      {FSMTrans, 2, 0, {{0, 1, -4, 0, 0}}, 2, "FSMVerify: bad output arc label -4 from source state 0 -- m"},
      {FSMTrans, 2, 0, {{1, 1, 1, 0, 2}}, 2, "FSMVerify: bad destination state 2 from source state 1 -- m"},
  };
  for (const auto& c : cases) {
    aStatus status;
    // Each machine starts as a plain acceptor without arcs; arcs, type and start are then set
    // directly, so the bad values are in place when FSMVerify runs. The fresh status keeps one
    // case's code out of the next.
    FSM* fsm = MakeBasic(FSMAccep, c.n, {}, {}, 0, &status);
    for (const anArcSpec& a : c.arcs) {
      const FSMArc arc{a.ilabel, a.olabel, a.cost, a.to};
      fsm->cls->addarcs(fsm, a.from, &arc, 1, &status);
    }
    fsm->type = c.type;
    fsm->cls->setstart(fsm, c.start, &status);
    FSMVerify(fsm, "m", &status);
    EXPECT_EQ(status.code, c.code) << c.text;
    EXPECT_EQ(status.text(), c.text);
    FSMFree(fsm, &status);
  }
}

}  // namespace
