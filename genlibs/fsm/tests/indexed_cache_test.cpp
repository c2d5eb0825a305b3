/*
 * Checks how the index and epsilon classes arrange a state's arcs, how arc iterators search them,
 * and how a cache serves the arcs of another machine. The ordering tests build a basic machine,
 * copy it through a class record's copy slot and read the copy back, so source and copy are freed
 * separately. The seek tests place an iterator and then read one arc to see where it landed. The
 * cache tests wrap a source that is freed after the cache, and two of them count fetches through a
 * replaced arcs slot to tell a stored answer from a fresh one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fsm/fsmcache.h"
#include "fsm/fsmindex.h"
#include "fsm/fsmload.h"
#include "fsm_fixture.h"

namespace {

// Keeps the stored order, so comparing the vector checks the arrangement as well as the labels.
std::vector<int32_t> InputLabels(FSM* fsm, int32_t state, FSMStatus* status) {
  std::vector<int32_t> labels;
  for (const FSMArc& arc : ArcsOf(fsm, state, status)) labels.push_back(arc.ilabel);
  return labels;
}

// State 0 has inputs 5, 0, 3, 5, 0 and outputs 1, 2, 0, 4, 0. Both sides are unsorted and hold
// label 0 twice, and the repeated 5 makes grouping by label distinguishable from sorting.
FSM* Unsorted(int32_t type, FSMStatus* status) {
  return MakeBasic(type, 2, {{0, 5, 1, 0, 1}, {0, 0, 2, 0, 1}, {0, 3, 0, 0, 1}, {0, 5, 4, 0, 0}, {0, 0, 0, 0, 1}},
                   {{1, 0}}, 0, status);
}

TEST(IndexedClasses, CopiesRearrangeEachStateByTheirOrder) {
  aStatus status;
  FSM* acceptorish = Unsorted(FSMTrans, &status);
  const struct {
    const FSMClass* cls;
    // From 5, 0, 3, 5, 0 the first class sorts fully. The second moves the zeros to the front and
    // leaves 5, 3, 5 as they stood. The third, read from the end, meets 0, then 5, then 3, so both
    // fives precede the 3.
    std::vector<int32_t> inputs;
  } cases[] = {
      {&FSMInputIndexedClass, {0, 0, 3, 5, 5}},
      {&FSMInputEpsilonClass, {0, 0, 5, 3, 5}},
      // label 0 first (latest first), then labels by their last arc from the end
      {&FSMInputGroupedClass, {0, 0, 5, 5, 3}},
  };
  for (const auto& c : cases) {
    FSM* x = c.cls->copy(acceptorish, c.cls, &status);
    ASSERT_NE(x, nullptr) << c.cls->name;
    EXPECT_EQ(InputLabels(x, 0, &status), c.inputs) << c.cls->name;
    EXPECT_EQ(x->cls->numinputeps(x, 0, &status), 2) << c.cls->name;
    FSMFree(x, &status);
  }
  // Outputs 1, 2, 0, 4, 0 are sorted here regardless of the input labels.
  FSM* byOutput = FSMOutputIndexedClass.copy(acceptorish, &FSMOutputIndexedClass, &status);
  std::vector<int32_t> outputs;
  for (const FSMArc& arc : ArcsOf(byOutput, 0, &status)) outputs.push_back(arc.olabel);
  EXPECT_EQ(outputs, (std::vector<int32_t>{0, 0, 1, 2, 4}));
  EXPECT_EQ(byOutput->cls->numoutputeps(byOutput, 0, &status), 2);
  FSMFree(byOutput, &status);

  // The refusal is a null result plus a status entry; the source remains the caller's to free.
  EXPECT_EQ(FSMIndexedClass.copy(acceptorish, &FSMIndexedClass, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "make_index: FSM must be an acceptor for class \"indexed\"");
  FSMFree(acceptorish, &status);
}

TEST(IndexedClasses, ReadingKeepsTheFileOrder) {
  aStatus status;
  FSM* basic = Unsorted(FSMTrans, &status);
  aTempFile file("fsm_indexed_test");
  WriteMachine(file, basic, 5, &status);  // "input indexed" over the basic body
  FSM* read = FSMLoad(aString(file.path().c_str()), &status);
  EXPECT_EQ(read->cls, &FSMInputIndexedClass);
  // Copying through this class would give 0, 0, 3, 5, 5. Loading picks the class from the id but
  // does not sort, so later searches work on whatever order the file holds.
  EXPECT_EQ(InputLabels(read, 0, &status), (std::vector<int32_t>{5, 0, 3, 5, 0}));
  FSMFree(read, &status);
  FSMFree(basic, &status);
}

TEST(IndexedClasses, SeekLabelFindsTheFirstArcOfItsLabel) {
  // Labels one apart are found by position, others by search: either way the
  // first arc of the label, or none.
  struct aCase {
    std::vector<int32_t> labels;  // sorted
    int32_t sought;
    int32_t first;  // -1: none
  };
  // In 1, 2, 2, 3, 5 the plain offset of label 3 is 3 - 1 = 2, which is the second 2; the right
  // answer is 3. In 1, 3, 3, 3 the same offset falls inside the run of threes, whose first arc is
  // 1. The misses cover a gap (4), a label past the end (6) and one before the start (1 in 2, 3).
  const aCase cases[] = {{{1, 2, 2, 3, 5}, 1, 0}, {{1, 2, 2, 3, 5}, 2, 1}, {{1, 2, 2, 3, 5}, 3, 3},
                         {{1, 2, 2, 3, 5}, 5, 4}, {{1, 2, 2, 3, 5}, 4, -1}, {{1, 2, 2, 3, 5}, 6, -1},
                         {{1, 3, 3, 3}, 3, 1},    {{1, 2, 3, 3, 3}, 3, 2},    {{2, 3}, 1, -1}};
  for (const aCase& c : cases) {
    aStatus status;
    FSM* basic = FSMNew(FSMAccep, &FSMBasicClass, &status);
    basic->cls->addstates(basic, 1, &status);
    for (size_t i = 0; i < c.labels.size(); ++i) {
      // The cost records the arc's position, which tells arcs with equal labels apart after the
      // seek.
      const FSMArc arc{c.labels[i], c.labels[i], static_cast<float>(i), 0};
      basic->cls->addarcs(basic, 0, &arc, 1, &status);
    }
    FSM* x = FSMConstIndexedClass.copy(basic, &FSMConstIndexedClass, &status);
    FSMArcIterator it = x->cls->arcsopen(x, 0, &status);
    EXPECT_EQ(FSMArcSeekLabel(&it, c.sought, &status), c.first >= 0 ? 1 : 0) << c.sought;
    if (c.first >= 0) {
      EXPECT_EQ(FSMArcNext(&it, &status)->cost, static_cast<float>(c.first)) << c.sought;
    }
    FSMArcClose(&it, &status);
    FSMFree(x, &status);
    FSMFree(basic, &status);
  }
}

TEST(IndexedClasses, IteratorsSeekLabelsAndEpsilons) {
  aStatus status;
  FSM* acceptor = MakeBasic(FSMAccep, 2, {{0, 7, 7, 0, 1}, {0, 0, 0, 0, 1}, {0, 3, 3, 0, 1}, {0, 7, 7, 1, 0}}, {},
                            0, &status);
  // The copy holds 0, 3, 7, 7.
  FSM* x = FSMConstIndexedClass.copy(acceptor, &FSMConstIndexedClass, &status);
  ASSERT_NE(x, nullptr);
  FSMArcIterator it = x->cls->arcsopen(x, 0, &status);
  EXPECT_EQ(FSMArcSeekLabel(&it, 7, &status), 1);
  EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 7);
  EXPECT_EQ(FSMArcSeekLabel(&it, 4, &status), 0);
  EXPECT_EQ(FSMArcSeekLabel(&it, -1, &status), 0);
  // Seeks also move backward: the iterator had already passed a 7, yet this lands on the 3.
  EXPECT_EQ(FSMArcSeekNonEps(&it, &status), 1);
  EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 3);
  EXPECT_EQ(FSMArcSeekEps(&it, &status), 1);
  EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 0);
  FSMArcClose(&it, &status);
  FSMFree(x, &status);

  FSM* e = FSMEpsilonClass.copy(acceptor, &FSMEpsilonClass, &status);
  FSMArcIterator unindexed = e->cls->arcsopen(e, 0, &status);
  // The result 0 is the same as for an absent label, so only the status shows that the class has
  // no such search.
  EXPECT_EQ(FSMArcSeekLabel(&unindexed, 7, &status), 0);
  EXPECT_EQ(status.code, 8);
  EXPECT_EQ(status.text(), "no \"seeklabel\" method specified for class \"unindexed arcs\"");
  FSMArcClose(&unindexed, &status);
  // After set arcs the epsilon arcs come first again and are counted.
  const FSMArc fresh[] = {{9, 9, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  e->cls->setarcs(e, 1, fresh, 3, &status);
  EXPECT_EQ(InputLabels(e, 1, &status), (std::vector<int32_t>{0, 0, 9}));
  EXPECT_EQ(e->cls->numinputeps(e, 1, &status), 2);
  // Added states start unknown and are counted on request; deleting renumbers.
  EXPECT_EQ(e->cls->addstates(e, 1, &status), 2);
  EXPECT_EQ(e->cls->numinputeps(e, 2, &status), 0);
  const int32_t gone[] = {0};
  // Old state 1 held 0 to state 0, 0 to itself and 9 to itself. It becomes state 0 and its count
  // must drop from 2 to 1.
  e->cls->deletestates(e, gone, 1, &status);
  EXPECT_EQ(e->cls->numinputeps(e, 0, &status), 1);  // old state 1 lost its arc into 0
  FSMFree(e, &status);
  FSMFree(acceptor, &status);
}

TEST(Cache, UnboundedCacheGivesAnyMachineLabelSearch) {
  aStatus status;
  FSM* source = MakeBasic(FSMAccep, 3, {{0, 9, 9, 0, 1}, {0, 2, 2, 0, 2}, {1, 1, 1, 0, 2}}, {{2, 0.5f}}, 0, &status);
  // The source lists 9 before 2 and is not indexed; the label search comes from the class given
  // for the cache's storage.
  FSM* cached = FSMCache(source, &FSMInputIndexedClass, FSMUnboundedCache, &status);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->cls->start(cached, &status), 0);
  EXPECT_EQ(cached->cls->final(cached, 2, &status), 0.5);
  EXPECT_NE(FSMClassCapabilities(cached->cls, FSMIndexed), 0u);
  EXPECT_EQ(FSMClassCapabilities(cached->cls, FSMHasNumStates), 0u);
  FSMArcIterator it = cached->cls->arcsopen(cached, 0, &status);
  EXPECT_EQ(FSMArcSeekLabel(&it, 9, &status), 1);
  EXPECT_EQ(FSMArcNext(&it, &status)->nextstate, 1);
  FSMArcClose(&it, &status);
  EXPECT_EQ(cached->cls->numarcs(cached, 1, &status), 1);
  FSMFree(cached, &status);
  FSMFree(source, &status);
}

// A source that counts how often each state's arcs are fetched.
int fetches = 0;
// Counts, then forwards to the basic class, so a request the cache answers itself leaves the
// counter alone.
int32_t countingArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status) {
  ++fetches;
  return FSMBasicClass.arcs(fsm, state, arcs, status);
}
const FSMClass countingClass = [] {
  FSMClass c = FSMBasicClass;
  c.arcs = countingArcs;
  return c;
}();

// A two-state source that counts its arc fetches, behind a cache of size 0.
class SmallCache : public ::testing::Test {
 protected:
  // The cache goes first because it reads from the source.
  void TearDown() override {
    FSMFree(cached, &status);
    FSMFree(AsClass(source, &FSMBasicClass), &status);
  }
  // Declaration order matters: the source's initializer uses status, and the cache's uses both.
  aStatus status;
  FSM* source = AsClass(MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}, {1, 2, 2, 0, 0}}, {}, 0, &status), &countingClass);
  FSM* cached = FSMCache(source, &FSMBasicClass, 0, &status);
};

TEST_F(SmallCache, SizeZeroKeepsOnlyReferencedArcs) {
  const FSMArc* arcs = nullptr;
  // The counter is shared by the tests, so each one resets it before measuring.
  fetches = 0;
  EXPECT_EQ(cached->cls->arcs(cached, 0, &arcs, &status), 1);
  EXPECT_EQ(cached->cls->arcs(cached, 0, &arcs, &status), 1);
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(cached->cls->arcs(cached, 1, &arcs, &status), 1);  // drops state 0's arcs
  EXPECT_EQ(FSMCacheCollections(cached), 1);
  EXPECT_EQ(cached->cls->arcs(cached, 0, &arcs, &status), 1);
  EXPECT_EQ(fetches, 3);
  EXPECT_EQ(arcs[0].ilabel, 1);
}

TEST_F(SmallCache, AReferenceCountAtItsTopNeverGoesDown) {
  std::vector<FSMArcIterator> open;
  // 65536 is one more than a 16-bit count can hold: a wrapping count would return to 0 with every
  // iterator still open.
  for (int i = 0; i < 65536; ++i) open.push_back(cached->cls->arcsopen(cached, 0, &status));
  for (FSMArcIterator& it : open) FSMArcClose(&it, &status);
  fetches = 0;
  const FSMArc* arcs = nullptr;
  cached->cls->arcs(cached, 1, &arcs, &status);
  cached->cls->arcs(cached, 0, &arcs, &status);  // still held: not fetched again
  // The one fetch is for state 1. Had the closes released state 0, size 0 would have dropped its
  // arcs and the count would be 2.
  EXPECT_EQ(fetches, 1);
}

TEST(Cache, RefusesANegativeSize) {
  aStatus status;
  FSM* source = MakeBasic(FSMAccep, 1, {}, {}, 0, &status);
  // Minus one is an error, so it cannot stand for "no limit"; that needs FSMUnboundedCache.
  EXPECT_EQ(FSMCache(source, &FSMBasicClass, -1, &status), nullptr);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "bad cache size, -1 -- FSMCache");
  FSMFree(source, &status);
}

}  // namespace
