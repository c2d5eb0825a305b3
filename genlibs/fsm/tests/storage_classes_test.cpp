/*
 * Checks the compact storage classes: each takes its content from a basic machine through its
 * class's copy method, and the copy must show the same states, costs and arcs. Copies are also
 * written to a file and loaded again, which tests the writer and the loader together. Further
 * tests read single bytes of the packed layout or damage them, so they depend on exact offsets.
 * Source, copy and loaded machine are separate and each is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cppbase/exception.h"
#include "fsm/fsmconst.h"
#include "fsm/fsmload.h"
#include "fsm/fsmpacked.h"
#include "fsm/fsmprops.h"
#include "fsm_fixture.h"

namespace {

// Writes the machine in a format and loads it back.
FSM* RoundTrip(FSM* fsm, int32_t id, FSMStatus* status) {
  aTempFile file("fsm_storage_test");
  // The id must match the class of fsm: the tests use 1 for FSMFsm1Class, 3 for FSMPackedClass and
  // 7 for FSMConstClass.
  WriteMachine(file, fsm, id, status);
  return FSMLoad(aString(file.path().c_str()), status);
}

// A failed ASSERT leaves only this helper, not the test that called it. Type and state count are
// asserted because the loop uses the count of a to index both machines.
void ExpectSameMachine(FSM* a, FSM* b, FSMStatus* status) {
  ASSERT_EQ(a->type, b->type);
  ASSERT_EQ(a->cls->numstates(a, status), b->cls->numstates(b, status));
  EXPECT_EQ(a->cls->start(a, status), b->cls->start(b, status));
  for (int32_t s = 0; s < a->cls->numstates(a, status); ++s) {
    EXPECT_EQ(a->cls->final(a, s, status), b->cls->final(b, s, status)) << s;
    EXPECT_EQ(a->cls->statelabel(a, s, status), b->cls->statelabel(b, s, status)) << s;
    EXPECT_EQ(ArcsOf(a, s, status), ArcsOf(b, s, status)) << s;
  }
}

FSM* Sample(FSMStatus* status) {
  return MakeBasic(FSMTrans, 3, {{0, 1, 2, 0.5f, 1}, {0, 70000, 3, 1.25f, 2}, {1, 0, 0, 0.0f, 2}},
                   {{2, 0.0f}, {1, 3.0f}}, 0, status);
}

TEST(ConstClass, CopiesReadsAndWritesTheWholeMachine) {
  aStatus status;
  FSM* basic = Sample(&status);
  basic->cls->setstatelabel(basic, 1, 42, &status);
  for (const FSMClass* cls : {&FSMConstClass, &FSMPackedClass}) {
    FSM* copy = cls->copy(basic, cls, &status);
    ASSERT_NE(copy, nullptr) << cls->name;
    ExpectSameMachine(basic, copy, &status);
    uint32_t known = 0;
    const uint32_t props = copy->cls->props(copy, &known, &status);
    // All sixteen bits are already known right after the copy, and they must equal what FSMTest
    // finds on the source.
    EXPECT_EQ(known, 0xFFFFu);
    EXPECT_EQ(props, FSMTest(basic, 0xFFFF, &status));
    FSM* loaded = RoundTrip(copy, cls == &FSMConstClass ? 7 : 3, &status);
    ExpectSameMachine(copy, loaded, &status);
    FSMFree(loaded, &status);
    FSMFree(copy, &status);
  }
  FSMFree(basic, &status);
}

TEST(ConstClass, RefusesNewArcsUnlessProtoIndexedWithTheSameCount) {
  aStatus status;
  FSM* basic = Sample(&status);
  FSM* c = FSMConstClass.copy(basic, &FSMConstClass, &status);
  c->cls->setarcs(c, 0, nullptr, 0, &status);
  EXPECT_EQ(status.code, 2);
  FSMFree(c, &status);

  FSM* proto = FSMProtoConstIndexedClass.copy(basic, &FSMProtoConstIndexedClass, &status);
  const std::vector<FSMArc> swapped = {ArcsOf(proto, 0, &status)[1], ArcsOf(proto, 0, &status)[0]};
  // One arc is offered where two are stored, so the call is refused and the old order stays.
  proto->cls->setarcs(proto, 0, swapped.data(), 1, &status);
  EXPECT_EQ(status.code, 7);
  EXPECT_EQ(status.text(), "const_setarcs: Can't set arcs to different length");
  EXPECT_EQ(ArcsOf(proto, 0, &status)[0].ilabel, 1);
  // A successful call does not promise to clear an earlier code, so it is reset to make the next
  // check mean something.
  status.code = 0;
  proto->cls->setarcs(proto, 0, swapped.data(), 2, &status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(ArcsOf(proto, 0, &status), swapped);
  // The cached properties were dropped: computed again, now unsorted.
  uint32_t known = 0;
  EXPECT_EQ(proto->cls->props(proto, &known, &status) & FSMInputSorted, 0u);
  FSMFree(proto, &status);
  FSMFree(basic, &status);
}

TEST(ConstClass, EmptyMachineHasNoTables) {
  aStatus status;
  FSM* empty = FSMNew(FSMAccep, &FSMBasicClass, &status);
  FSM* c = FSMConstClass.copy(empty, &FSMConstClass, &status);
  EXPECT_EQ(c->cls->numstates(c, &status), 0);
  EXPECT_EQ(c->cls->start(c, &status), -1);
  FSMFree(c, &status);  // ASan: nothing else to free
  FSMFree(empty, &status);
}

TEST(Fsm1Class, CarriesFinalCostsOnEpsilonArcsToAnAddedState) {
  aStatus status;
  FSM* basic = MakeBasic(FSMAccep, 2, {{0, 4, 4, 0.5f, 1}}, {{1, 2.5f}}, 0, &status);
  FSM* f = FSMFsm1Class.copy(basic, &FSMFsm1Class, &status);
  ASSERT_NE(f, nullptr);
  // The cost 2.5 moves from state 1 to an epsilon arc into a new state 2, which is final at cost
  // 0; state 1 itself is no longer final.
  EXPECT_EQ(f->cls->numstates(f, &status), 3);
  EXPECT_EQ(f->cls->final(f, 2, &status), 0.0);
  EXPECT_TRUE(std::isinf(f->cls->final(f, 1, &status)));
  EXPECT_EQ(ArcsOf(f, 1, &status), (std::vector<FSMArc>{{0, 0, 2.5f, 2}}));
  EXPECT_EQ(ArcsOf(f, 0, &status), (std::vector<FSMArc>{{4, 4, 0.5f, 1}}));  // acceptor: output = input
  FSM* loaded = RoundTrip(f, 1, &status);
  ExpectSameMachine(f, loaded, &status);
  FSMFree(loaded, &status);
  FSMFree(f, &status);
  FSMFree(basic, &status);
}

TEST(Fsm1Class, StateWordCarriesTheFinalBitAndTheLabel) {
  aStatus status;
  FSM* basic = MakeBasic(FSMAccep, 1, {}, {{0, 0.0f}}, 0, &status);
  basic->cls->setstatelabel(basic, 0, 77, &status);
  FSM* f = FSMFsm1Class.copy(basic, &FSMFsm1Class, &status);
  EXPECT_EQ(f->cls->numstates(f, &status), 1);  // final cost 0: no added state
  EXPECT_EQ(f->cls->final(f, 0, &status), 0.0);
  EXPECT_EQ(f->cls->statelabel(f, 0, &status), 77);
  FSMFree(f, &status);
  FSMFree(basic, &status);
}

TEST(PackedClass, ChoosesFieldWidthsAndCostCodesPerState) {
  aStatus status;
  // Label 300 needs two bytes, next state 7 needs one, and cost 0.5 is 500 steps of 0.001, which
  // takes two. That makes five bytes for each arc.
  FSM* basic = MakeBasic(FSMAccep, 8, {{0, 3, 3, 0.5f, 7}, {0, 300, 300, 0.5f, 2}}, {{1, 0.0f}}, 0, &status);
  aTempFile file("fsm_packed_test");
  FSM* p = FSMPackedClass.copy(basic, &FSMPackedClass, &status);
  WriteMachine(file, p, 3, &status);
  const std::vector<unsigned char> bytes = file.read();
  // 36 bytes of header, 9 offsets, then state 0's record.
  const size_t record = 36 + 4 * 9;
  // The record starts with a two-byte header, low byte first, that holds two-bit fields.
  const unsigned header = bytes[record] | bytes[record + 1] << 8;
  EXPECT_EQ(header & 3, 1u);          // final cost +infinity
  EXPECT_EQ((header >> 4) & 3, 2u);   // input width 2
  EXPECT_EQ((header >> 6) & 3, 0u);   // acceptor: no output
  EXPECT_EQ((header >> 8) & 3, 2u);   // costs as q steps
  EXPECT_EQ((header >> 10) & 3, 1u);  // next state one byte
  EXPECT_EQ(bytes[36 + 4], 2 + 2 * 5);  // offset of state 1: two arcs of 5 bytes
  // Two header bytes and two label bytes come before the cost; 500 is 0x1F4, so its low byte is
  // 0xF4.
  EXPECT_EQ(bytes[record + 4], 500 & 0xFF);  // q = 500 after the input label
  // Eight states have nine offsets, so the size of a record is the difference of two neighbours.
  EXPECT_EQ(bytes[36 + 8] - bytes[36 + 4], 2);  // state 1: final 0, label 0, no arcs: the header alone
  EXPECT_EQ(ArcsOf(p, 0, &status), (std::vector<FSMArc>{{3, 3, 0.5f, 7}, {300, 300, 0.5f, 2}}));
  FSMFree(p, &status);
  FSMFree(basic, &status);
}

TEST(PackedClass, BaseCostSitsOnTheGridAtOrBelowTheLeastCost) {
  // The result may lie a whole step lower: -0.5 gives -0.501, while 0.0042 is cut to 0.004.
  EXPECT_FLOAT_EQ(FSMPackedBaseCost(-0.5f), -0.501f);
  EXPECT_FLOAT_EQ(FSMPackedBaseCost(0.0042f), 0.004f);
  EXPECT_FLOAT_EQ(FSMPackedBaseCost(0.0f), 0.0f);
  EXPECT_TRUE(std::isinf(FSMPackedBaseCost(std::numeric_limits<float>::infinity())));
  aStatus status;
  // Two bytes hold at most 65535 steps, which is 65.535; 65.536 is one step too many. The second
  // arc costs 0, so the base cannot shift the range upwards.
  for (float cost : {65.536f, 65.535f, 1e6f}) {
    FSM* basic = MakeBasic(FSMTrans, 2, {{0, 70000, 5, cost, 1}, {0, 1, 1, 0.0f, 1}}, {{1, 0.0f}}, 0, &status);
    FSM* p = FSMPackedClass.copy(basic, &FSMPackedClass, &status);
    const std::vector<FSMArc> arcs = ArcsOf(p, 0, &status);
    EXPECT_EQ(arcs[0].ilabel, 70000);
    // Half a step is allowed. Near 1e6 neighbouring floats are 0.0625 apart, so there the cost
    // must come back exactly.
    EXPECT_NEAR(arcs[0].cost, cost, 0.0005f) << cost;
    FSMArcIterator it = p->cls->arcsopen(p, 0, &status);
    FSMArcSeekPos(&it, 1, &status);
    EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 1);
    // The end is recognised by the address of FSMEndOfArcs, and the iterator can still be rewound
    // after it.
    EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
    FSMArcRewind(&it, &status);
    EXPECT_EQ(FSMArcNext(&it, &status)->olabel, 5);
    FSMArcClose(&it, &status);
    FSMFree(p, &status);
    FSMFree(basic, &status);
  }
}

TEST(StoredBodies, DamagedBodiesAreIncompleteFiles) {
  aStatus status;
  FSM* basic = Sample(&status);
  aTempFile file("fsm_damaged_test");
  for (const auto& [cls, id] : {std::pair{&FSMConstClass, 7}, std::pair{&FSMPackedClass, 3},
                                std::pair{&FSMFsm1Class, 1}}) {
    FSM* copy = cls->copy(basic, cls, &status);
    WriteMachine(file, copy, id, &status);
    FSMFree(copy, &status);
    const std::vector<unsigned char> good = file.read();
    // Each damage: a byte offset and what to put there.
    std::vector<std::pair<size_t, unsigned char>> damage;
    if (id == 7) damage = {{12, 0xFF}, {20, 9}, {44, 9}, {32 + 48 + 12, 7}};  // N, A, first arc, next state
    // Three states have four offsets of 4 bytes, so the first record starts at 36 + 16 and the
    // last entry hits the high byte of its header.
    if (id == 3) damage = {{12, 0x7F}, {20, 0xFF}, {36, 1}, {36 + 16 + 1, 0xF0}};  // N, S, offset 0, a header
    if (id == 1) damage = {{12, 0x7F}, {20 + 12, 0xFF}, {20 + 16 + 12, 9}};    // N, K of state 0, a next state
    for (const auto& [at, value] : damage) {
      // Starting from the good bytes each time keeps to one damaged byte per load.
      std::vector<unsigned char> bad = good;
      bad[at] = value;
      file.write(bad);
      try {
        // The load is expected to throw. If it returns, the machine is freed before the failure is
        // noted.
        FSMFree(FSMLoad(aString(file.path().c_str()), &status), &status);
        ADD_FAILURE() << cls->name << " loaded with byte " << at << " damaged";
      } catch (const anException& e) {
        EXPECT_EQ(e.message().messageNumber(), 23708) << cls->name << " " << at;
      }
    }
  }
  FSMFree(basic, &status);
}

}  // namespace
