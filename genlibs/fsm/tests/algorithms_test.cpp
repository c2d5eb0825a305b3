/*
 * Checks the machine algorithms against what they must preserve, mostly on small random acyclic
 * machines. The usual round records a machine's relation or language, runs the algorithm, and
 * compares the result's relation or language with the record. Small hand-built machines cover
 * refusals, with their exact codes and messages, and results that can be worked out by hand. The
 * mode argument decides ownership: where mode 1 is passed the input is spent, so anything needed
 * from it is read beforehand and only the result is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmprops.h"
#include "relations.h"

namespace {

// Costless acceptors with the given costs dropped.
FSM* RandomCostlessAcceptor(std::mt19937& random, int32_t n, FSMStatus* status) {
  FSM* fsm = RandomAcyclic(random, FSMAccep, n, 2, status);
  return FSMZeroCosts(fsm, status);
}

std::set<aString32> Language(FSM* fsm, FSMStatus* status) {
  std::set<aString32> strings;
  // Only the input string of each pair is kept, so costs and outputs do not count, and paths
  // reading the same string become one entry.
  for (const auto& [pair, cost] : RelationOf(fsm, status)) strings.insert(pair.first);
  return strings;
}

TEST(RmEpsilon, KeepsTheRelationAndLeavesNoEpsilonArcs) {
  // The fixed seed gives the same sequence of numbers on each run, so the round printed with a
  // failure can be found again.
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    aStatus status;
    // Sizes run from 2 to 7 states as round % 6 goes from 0 to 5.
    FSM* fsm = RandomAcyclic(random, FSMTrans, 2 + round % 6, 2, &status);
    const aRelation before = RelationOf(fsm, &status);
    FSM* result = FSMRmEpsilon(fsm, round % 3 == 0 ? 2 : 1, &status);  // mode 1 consumes fsm
    ASSERT_NE(result, nullptr);
    // Rounds 0, 3, 6 and so on use mode 2, which leaves fsm to the test; after mode 1 this would
    // free it a second time.
    if (round % 3 == 0) FSMFree(fsm, &status);
    EXPECT_EQ(RelationOf(result, &status), before) << round;
    // An epsilon arc here has 0 on both sides; an arc with 0 on one side only may remain.
    for (int32_t s = 0; s < result->cls->numstates(result, &status); ++s)
      for (const FSMArc& arc : ArcsOf(result, s, &status)) EXPECT_FALSE(arc.ilabel == 0 && arc.olabel == 0);
    FSMFree(result, &status);
  }
}

TEST(RmEpsilon, RefusesEpsilonCycles) {
  aStatus status;
  // States 0 and 1 reach each other by epsilon arcs alone, so following epsilons from either one
  // comes back to it.
  FSM* fsm = MakeBasic(FSMAccep, 2, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}}, {{1, 0}}, 0, &status);
  EXPECT_EQ(FSMRmEpsilon(fsm, 0, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "cyclic epsilon closure not supported -- epsclosure");
  // The refused call ran in mode 0, so the machine is still the test's to free.
  FSMFree(fsm, &status);
}

TEST(Determinize, KeepsTheLanguageWithOneArcPerLabel) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    aStatus status;
    FSM* fsm = RandomCostlessAcceptor(random, 2 + round % 6, &status);
    const std::set<aString32> language = Language(fsm, &status);
    FSM* d = FSMDeterminize(fsm, 0, &status);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Language(d, &status), language) << round;
    // The returned bits must equal the mask asked for, so a result with just one of the two
    // properties fails.
    EXPECT_EQ(FSMTest(d, FSMDeterministic | FSMNoInputEpsilons, &status),
              static_cast<uint32_t>(FSMDeterministic | FSMNoInputEpsilons));
    FSMFree(d, &status);
    FSMFree(fsm, &status);
  }
}

// A basic machine is determinized as it is (mode 0) rather than from a copy
// whose repeated arcs are merged and whose arcs of infinite cost are dropped
// (mode 1): the two must give the same machine.
TEST(Determinize, ReadingInPlaceMatchesTheMergedCopy) {
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    aStatus status;
    FSM* fsm = RandomCostlessAcceptor(random, 2 + round % 6, &status);
    const int32_t n = fsm->cls->numstates(fsm, &status);
    // The targets are drawn from all states, so these arcs may lead backwards and close a cycle.
    // The two results are therefore compared state by state and not by their sets of strings.
    const FSMArc repeated{1, 1, 0.0f, static_cast<int32_t>(random() % n)};
    const FSMArc dropped{static_cast<int32_t>(1 + random() % 3), 0, INFINITY, static_cast<int32_t>(random() % n)};
    for (const FSMArc& arc : {repeated, repeated, dropped})
      fsm->cls->addarcs(fsm, static_cast<int32_t>(random() % n), &arc, 1, &status);
    // Copied after the extra arcs are added and before either run, so both modes start from the
    // same arcs.
    FSM* copy = FSMBasicClass.copy(fsm, &FSMBasicClass, &status);
    FSM* inPlace = FSMDeterminize(fsm, 0, &status);
    // Mode 1 spends the copy, which is why only fsm is freed below along with the two results.
    FSM* merged = FSMDeterminize(copy, 1, &status);
    ASSERT_NE(inPlace, nullptr);
    ASSERT_NE(merged, nullptr);
    // Must stop the test on a mismatch, since the loop uses the state numbers of one machine to
    // ask the other.
    ASSERT_EQ(inPlace->cls->numstates(inPlace, &status), merged->cls->numstates(merged, &status)) << round;
    for (int32_t s = 0; s < inPlace->cls->numstates(inPlace, &status); ++s) {
      EXPECT_EQ(inPlace->cls->final(inPlace, s, &status), merged->cls->final(merged, s, &status)) << round;
      const std::vector<FSMArc> a = ArcsOf(inPlace, s, &status), b = ArcsOf(merged, s, &status);
      ASSERT_EQ(a.size(), b.size()) << round << " state " << s;
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].ilabel, b[k].ilabel);
        EXPECT_EQ(a[k].nextstate, b[k].nextstate);
      }
    }
    FSMFree(inPlace, &status);
    FSMFree(merged, &status);
    FSMFree(fsm, &status);
  }
}

TEST(Determinize, RefusesTransducersAndCosts) {
  aStatus status;
  // No states are joined by arcs here, so the machine's type alone brings the refusal.
  FSM* t = MakeBasic(FSMTrans, 1, {}, {}, 0, &status);
  EXPECT_EQ(FSMDeterminize(t, 0, &status), nullptr);
  EXPECT_EQ(status.text(), "FSM must be an acceptor -- FSMDeterminize");
  FSMFree(t, &status);
  // One arc of cost 0.5 is enough for both FSMDeterminize and FSMMinimize to refuse, each with its
  // own message.
  FSM* costly = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0.5f, 1}}, {{1, 0}}, 0, &status);
  EXPECT_EQ(FSMDeterminize(costly, 0, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "FSM must be costless -- FSMDeterminize");
  EXPECT_EQ(FSMMinimize(costly, 0, &status), nullptr);
  EXPECT_EQ(status.text(), "FSM must be a costless, deterministic acceptor -- FSMMinimize");
  FSMFree(costly, &status);
}

// The number of distinct right languages among the states on a successful path.
size_t RightLanguages(FSM* fsm, FSMStatus* status) {
  std::set<std::set<aString32>> distinct;
  const int32_t start = fsm->cls->start(fsm, status);
  for (int32_t s = 0; s < fsm->cls->numstates(fsm, status); ++s) {
    // With the start moved to s, the machine's language is the right language of s. Two states
    // that both accept just "b" add one entry between them, and a state that reaches no final adds
    // none.
    fsm->cls->setstart(fsm, s, status);
    const std::set<aString32> language = Language(fsm, status);
    if (!language.empty()) distinct.insert(language);
  }
  // The caller's machine gets its own start back after the loop has moved it through all the
  // states.
  fsm->cls->setstart(fsm, start, status);
  return distinct.size();
}

// The machines are acyclic, so FSMMinimize merges them height by height; the
// refinement it runs on cyclic ones must give the same machine, state for
// state and arc for arc.
TEST(Minimize, LeavesOneStatePerRightLanguage) {
  std::mt19937 random(9);
  for (int round = 0; round < 200; ++round) {
    aStatus status;
    FSM* fsm = RandomCostlessAcceptor(random, 2 + round % 7, &status);
    FSM* d = FSMDeterminize(fsm, 1, &status);
    const std::set<aString32> language = Language(d, &status);
    // Mode 0 leaves d whole, so it can be trimmed once for counting and once more for the
    // refinement, and still reach FSMMinimize as it was determinized.
    FSM* trimmed = FSMConnect(d, 0, &status);
    const size_t distinct = RightLanguages(trimmed, &status);
    FSM* refined = fsmminimize(FSMConnect(d, 0, &status), &status);
    FSMFree(trimmed, &status);
    FSM* m = FSMMinimize(d, 1, &status);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Language(m, &status), language) << round;
    // A minimal deterministic machine has exactly one state for each distinct nonempty right
    // language. When nothing is accepted distinct is 0, and the result must have no states at all.
    EXPECT_EQ(static_cast<size_t>(m->cls->numstates(m, &status)), distinct) << round;
    refined = FSMConnect(refined, 1, &status);
    const int32_t n = m->cls->numstates(m, &status);
    // Equal counts are needed before the loop, which reads both machines with the same state
    // numbers.
    ASSERT_EQ(refined->cls->numstates(refined, &status), n) << round;
    EXPECT_EQ(refined->cls->start(refined, &status), m->cls->start(m, &status)) << round;
    for (int32_t s = 0; s < n; ++s) {
      EXPECT_EQ(ArcsOf(refined, s, &status), ArcsOf(m, s, &status)) << round << " state " << s;
      EXPECT_EQ(refined->cls->final(refined, s, &status), m->cls->final(m, s, &status)) << round;
    }
    FSMFree(refined, &status);
    FSMFree(m, &status);
  }
}

TEST(Minimize, AcyclicMergeRefusesCyclesAndEmptiesADeadStart) {
  aStatus status;
  // The arcs 0 -> 1 and 1 -> 0 form the cycle that the height-by-height merge cannot order.
  FSM* cyclic = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 0}}, {{1, 0}}, 0, &status);
  EXPECT_EQ(fsmacycmin(cyclic, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "fsmacycmin: FSM has cycles");
  FSMFree(cyclic, &status);
  // State 0 leads only to state 1, which is neither final nor has arcs; the final state 2 is not
  // reachable from 0. Nothing is accepted, so the result has 0 states and start -1.
  FSM* dead = MakeBasic(FSMAccep, 3, {{0, 1, 1, 0, 1}, {2, 2, 2, 0, 1}}, {{2, 0}}, 0, &status);
  FSM* empty = fsmacycmin(dead, &status);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->cls->numstates(empty, &status), 0);
  EXPECT_EQ(empty->cls->start(empty, &status), -1);
  FSMFree(empty, &status);
}

TEST(Minimize, CollapsesEquivalentLoops) {
  aStatus status;
  // a* with two looping states: 0 -a-> 1 -a-> 0, both final.
  FSM* fsm = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}, {1, 1, 1, 0, 0}}, {{0, 0}, {1, 0}}, 0, &status);
  FSM* m = FSMMinimize(fsm, 0, &status);
  EXPECT_EQ(m->cls->numstates(m, &status), 1);
  // Both states accept the same strings, so they merge and the two arcs become a single loop on
  // state 0.
  EXPECT_EQ(ArcsOf(m, 0, &status), (std::vector<FSMArc>{{1, 1, 0, 0}}));
  FSMFree(m, &status);
  FSMFree(fsm, &status);
}

TEST(Compact, KeepsTheWeightedRelation) {
  std::mt19937 random(13);
  for (int round = 0; round < 200; ++round) {
    aStatus status;
    // Odd rounds test transducers and even rounds acceptors.
    FSM* fsm = RandomAcyclic(random, round % 2 ? FSMTrans : FSMAccep, 2 + round % 6, 2, &status);
    const aRelation before = RelationOf(fsm, &status);
    // Saved now because mode 1 spends fsm before the type is compared.
    const int32_t type = fsm->type;
    FSM* c = FSMCompact(fsm, 1, &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, type);
    EXPECT_EQ(RelationOf(c, &status), before) << round;
    FSMFree(c, &status);
  }
}

TEST(Prune, KeepsArcsOfPathsUnderTheBestPlusTheThreshold) {
  aStatus status;
  // Two paths 0->1->3 (cost 1) and 0->2->3 (cost 1), one 0->3 of cost 2.
  FSM* fsm = MakeBasic(FSMAccep, 4, {{0, 1, 1, 0.5f, 1}, {1, 2, 2, 0.5f, 3}, {0, 3, 3, 0.5f, 2}, {2, 4, 4, 0.5f, 3},
                                     {0, 5, 5, 2.0f, 3}},
                       {{3, 0}}, 0, &status);
  // The best cost is 1, so the bound is 1 + 0 = 1. Paths must cost strictly less than the bound,
  // so even the two best are dropped and one state without arcs is left.
  FSM* none = FSMPrune(fsm, 0.0f, &status);
  EXPECT_EQ(none->cls->numstates(none, &status), 1);
  EXPECT_TRUE(ArcsOf(none, 0, &status).empty());
  FSMFree(none, &status);
  // The bound is now 1 + 0.5 = 1.5: both paths of cost 1 stay and the direct arc of cost 2 goes.
  FSM* both = FSMPrune(fsm, 0.5f, &status);
  aRelation expected = RelationOf(fsm, &status);
  // Label 5 is on the direct arc 0 -> 3 alone, so removing its pair leaves what the two cheaper
  // paths accept.
  expected.erase({{5}, {5}});
  EXPECT_EQ(RelationOf(both, &status), expected);
  FSMFree(both, &status);
  FSMFree(fsm, &status);

  // The loop costs nothing, yet any cycle is refused, whatever its cost.
  FSM* loop = MakeBasic(FSMAccep, 1, {{0, 1, 1, 0, 0}}, {{0, 0}}, 0, &status);
  EXPECT_EQ(FSMPrune(loop, 1.0f, &status), nullptr);
  EXPECT_EQ(status.text(), "FSM is cyclic -- FSMPrune");
  FSMFree(loop, &status);
}

TEST(LanguageModels, OffLeavesTheLatticeAsItIs) {
  aStatus status;
  FSM* lattice = MakeBasic(FSMTrans, 2, {{0, 1, 2, 0, 1}}, {{1, 0}}, 0, &status);
  const FSMLanguageModelSet off{};
  // Compares pointers: with no groups set the same machine comes back, not a copy, so it can be
  // used again below.
  EXPECT_EQ(ApplyLanguageModels(lattice, &off, &status), lattice);
  // A group whose model never writes the marker leaves the lattice's relation.
  FSM* model = MakeBasic(FSMTrans, 1, {{0, 2, 2, 0, 0}}, {{0, 0}}, 0, &status);
  FSM* models[] = {model};
  FSMLanguageModelGroup group{models, 1, model};
  // The label 99 is on no arc of the lattice or of the model.
  const FSMLanguageModelSet on{&group, 1, model, model, model, 99, 1};
  // Recorded before the call, which spends the lattice.
  const aRelation before = RelationOf(lattice, &status);
  FSM* result = ApplyLanguageModels(lattice, &on, &status);  // consumes the lattice
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(RelationOf(result, &status), before);
  FSMFree(result, &status);
  // The one model stands in several places of the set but is a single machine, so it is freed
  // once, after the result.
  FSMFree(model, &status);
}

}  // namespace
