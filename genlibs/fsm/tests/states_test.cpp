/*
 * Checks functions that walk, join, project or renumber the states of a machine. Each test builds
 * small machines, calls one function and reads the result back through the class methods, so the
 * expected numbers show how old states map to new ones. The in-place flag also decides ownership:
 * a concatenation with flag 1 consumes both operands, while a refused call leaves its operand to
 * the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fsm/fsmstates.h"
#include "fsm_fixture.h"

namespace {

// Gives the states in the order the iterator yields them. A failed open gives an empty list and is
// not closed; -1 ends the walk.
std::vector<int32_t> StatesOf(FSM* fsm, FSMStatus* status) {
  FSMStates it;
  std::vector<int32_t> states;
  if (FSMStatesOpen(fsm, &it, status) == nullptr) return states;
  for (int32_t s = FSMStatesNext(&it, status); s != -1; s = FSMStatesNext(&it, status)) states.push_back(s);
  FSMStatesClose(&it, status);
  return states;
}

TEST(StateIteration, CountsOrExploresEveryNumberBelowTheBound) {
  aStatus status;
  // Only 5, 7 and 6 can be reached from the start, yet reaching 7 shows that numbers 0 to 7 are in
  // use.
  FSM* fsm = MakeBasic(FSMAccep, 8, {{5, 1, 1, 0, 7}, {7, 1, 1, 0, 6}}, {}, 5, &status);
  EXPECT_EQ(StatesOf(fsm, &status), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Explored from start 5: 0 to 4 are visited too, reached or not.
  AsClass(fsm, UncountedClass());
  EXPECT_EQ(StatesOf(fsm, &status), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(FSMNumStates(fsm, &status), 8);
  FSMFree(fsm, &status);
}

TEST(Concat, JoinsFinalStatesToTheSecondStartByEpsilonArcs) {
  aStatus status;
  FSM* a = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}}, {{0, 0.25f}, {1, 0.5f}}, 0, &status);
  FSM* b = MakeBasic(FSMTrans, 2, {{1, 2, 3, 1.0f, 0}}, {{0, 0.0f}}, 1, &status);
  // The states of b follow the two of a, so its 0 and 1 become 2 and 3, and its start is now 3.
  FSM* c = FSMConcat(a, b, 0, &status);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, FSMTrans);  // an acceptor after a transducer
  EXPECT_EQ(a->type, FSMAccep);  // the operands are untouched
  EXPECT_EQ(c->cls->numstates(c, &status), 4);
  EXPECT_EQ(c->cls->start(c, &status), 0);
  // The final cost 0.25 of state 0 has become the cost of an epsilon arc to 3, placed after the
  // state's own arcs.
  EXPECT_EQ(ArcsOf(c, 0, &status), (std::vector<FSMArc>{{1, 1, 0, 1}, {0, 0, 0.25f, 3}}));
  EXPECT_EQ(ArcsOf(c, 1, &status), (std::vector<FSMArc>{{0, 0, 0.5f, 3}}));
  EXPECT_EQ(ArcsOf(c, 3, &status), (std::vector<FSMArc>{{2, 3, 1.0f, 2}}));
  // The old final states of a are no longer final; only 2, once state 0 of b, still is.
  for (int32_t s : {0, 1, 3}) EXPECT_TRUE(std::isinf(c->cls->final(c, s, &status))) << s;
  EXPECT_EQ(c->cls->final(c, 2, &status), 0.0);
  FSMFree(c, &status);
  FSMFree(a, &status);
  FSMFree(b, &status);
}

TEST(Concat, WithAnEmptyOperandGivesAnEmptyMachineAndConsumesInPlace) {
  aStatus status;
  FSM* a = MakeBasic(FSMAccep, 1, {}, {{0, 0}}, 0, &status);
  FSM* empty = FSMNew(FSMAccep, &FSMBasicClass, &status);
  FSM* c = FSMConcat(a, empty, 1, &status);  // both consumed: ASan reports a leak otherwise
  ASSERT_NE(c, nullptr);
  // No path can pass through a machine without states, so the state of a is not kept either.
  EXPECT_EQ(c->cls->numstates(c, &status), 0);
  EXPECT_EQ(c->cls->start(c, &status), -1);
  FSMFree(c, &status);
}

TEST(Append, RefusesTheSameMachineTwice) {
  aStatus status;
  FSM* a = MakeBasic(FSMAccep, 1, {}, {}, 0, &status);
  EXPECT_EQ(append(a, a, &status), 0);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "FSM1 and FSM2 must be distinct -- append");
  FSMFree(a, &status);
}

TEST(Project, KeepsOneSideOrRefusesAnAcceptor) {
  aStatus status;
  FSM* acceptor = MakeBasic(FSMAccep, 1, {}, {}, 0, &status);
  // A refusal does not consume the machine even with the in-place flag, so it is still freed
  // below.
  EXPECT_EQ(FSMProject(acceptor, 1, 1, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "FSM must be a transducer -- FSMProject");
  EXPECT_EQ(acceptor->type, FSMAccep);
  FSMFree(acceptor, &status);

  for (int32_t side : {1, 2}) {
    FSM* t = MakeBasic(FSMTrans, 2, {{0, 3, 4, 0, 1}}, {}, 0, &status);
    FSM* p = FSMProject(t, side, 1, &status);
    ASSERT_EQ(p, t);  // "basic" works in place
    EXPECT_EQ(p->type, FSMAccep);
    // Side 1 keeps the input label 3 and side 2 the output label 4, written to both labels of the
    // arc.
    const int32_t kept = side == 1 ? 3 : 4;
    EXPECT_EQ(ArcsOf(p, 0, &status), (std::vector<FSMArc>{{kept, kept, 0, 1}}));
    FSMFree(p, &status);
  }
}

TEST(PartialCopy, KeepsListedStatesInListOrderAndDropsOtherArcs) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMAccep, 4, {{0, 1, 1, 0, 2}, {0, 2, 2, 0, 1}, {2, 3, 3, 0.5f, 3}, {3, 4, 4, 0, 0}},
                       {{3, 1.0f}}, 0, &status);
  // The position in the list is the new number: 3 becomes 0, 0 becomes 1 and 2 stays 2. The start
  // 0 is therefore 1 in the copy, and the arc 3 -> 0 becomes 0 -> 1.
  const int32_t listed[] = {3, 0, 2};
  FSM* copy = FSMPartialCopy(fsm, &FSMBasicClass, listed, 3, &status);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->cls->numstates(copy, &status), 3);
  EXPECT_EQ(copy->cls->start(copy, &status), 1);
  EXPECT_EQ(copy->cls->final(copy, 0, &status), 1.0);
  EXPECT_EQ(ArcsOf(copy, 0, &status), (std::vector<FSMArc>{{4, 4, 0, 1}}));
  EXPECT_EQ(ArcsOf(copy, 1, &status), (std::vector<FSMArc>{{1, 1, 0, 2}}));  // the arc to 1 is gone
  EXPECT_EQ(ArcsOf(copy, 2, &status), (std::vector<FSMArc>{{3, 3, 0.5f, 0}}));
  FSMFree(copy, &status);

  // Without the start among the listed states the copy has no start.
  const int32_t noStart[] = {2, 3};
  copy = FSMPartialCopy(fsm, &FSMBasicClass, noStart, 2, &status);
  EXPECT_EQ(copy->cls->start(copy, &status), -1);
  FSMFree(copy, &status);

  const int32_t all[] = {0, 1, 2, 3};
  copy = FSMPartialCopy(fsm, &FSMBasicClass, all, 4, &status);
  EXPECT_EQ(copy->cls->numstates(copy, &status), 4);
  EXPECT_EQ(ArcsOf(copy, 0, &status).size(), 2u);
  FSMFree(copy, &status);
  FSMFree(fsm, &status);
}

}  // namespace
