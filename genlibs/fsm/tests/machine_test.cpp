/*
 * Drives machines through the method table in fsm->cls and checks return values together with what
 * each call leaves in the status. MakeBasic builds the inputs and ArcsOf reads arcs back as values
 * to compare. Two kinds of class are derived here by copying an existing table and replacing
 * slots: one that falls back on the library's defaults, and one whose iterators can also seek by
 * label. Status text stays until the next error is recorded, so a check of code or text has to
 * follow the call it is about.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cppbase/exception.h"
#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"
#include "fsm_fixture.h"

namespace {

// Only type 1 yields a transducer; 0, 2 and even -1 fall back to an acceptor. A machine without
// states reports -1 as its start, so callers must test for a negative state before using it.
TEST(Machine, NewBasicMachinesAreEmptyAcceptorsUnlessAskedForTransducers) {
  aStatus status;
  for (int32_t type : {0, 1, 2, -1}) {
    FSM* fsm = FSMNew(type, &FSMBasicClass, &status);
    ASSERT_NE(fsm, nullptr);
    EXPECT_EQ(fsm->type, type == 1 ? FSMTrans : FSMAccep);
    EXPECT_EQ(fsm->cls->numstates(fsm, &status), 0);
    EXPECT_EQ(fsm->cls->start(fsm, &status), -1);
    FSMFree(fsm, &status);
  }
}

TEST(Machine, ConvertToItsOwnClassReturnsTheSameRecord) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMAccep, 2, {{0, 1, 1, 0.5f, 1}}, {{1, 0.0f}}, 0, &status);
  EXPECT_EQ(FSMConvert(fsm, &FSMBasicClass, &status), fsm);
  // The source class has no state count (the capabilities test shows that bit missing), so the
  // conversion has to arrive at the two states by itself.
  FSM* counted = FSMConvert(AsClass(fsm, UncountedClass()), &FSMBasicClass, &status);
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->cls, &FSMBasicClass);
  EXPECT_EQ(counted->cls->numstates(counted, &status), 2);
  EXPECT_EQ(ArcsOf(counted, 0, &status), (std::vector<FSMArc>{{1, 1, 0.5f, 1}}));
  FSMFree(counted, &status);
}

TEST(Status, BufferGrowsToTheTextPlusAHundredAndOneAndIsReused) {
  aStatus status;
  FSMSetError(&status, 4, nullptr);
  EXPECT_EQ(status.code, 4);
  EXPECT_EQ(status.text(), "");
  // Capacity is the text length plus 101: 0 + 101 here, then 150 + 101 = 251 for the longer text.
  // A null text counts as an empty one.
  EXPECT_EQ(status.capacity, 101u);
  const std::string longer(150, 'x');
  FSMSetError(&status, 5, longer.c_str());
  EXPECT_EQ(status.capacity, 251u);
  // Keeping the old pointer shows that a text which fits is written into the same buffer. A
  // message pointer saved by a caller therefore changes its content with the next error.
  const char* buffer = status.message;
  FSMSetError(&status, 6, "short");
  EXPECT_EQ(status.message, buffer);
  EXPECT_EQ(status.text(), "short");
  EXPECT_EQ(status.code, 6);
}

// A class with nothing but start: every other slot is the library's default.
const FSMClass& DefaultsClass() {
  static const FSMClass cls = [] {
    FSMClass c = FSMNullClass;
    // The name is what the default methods quote in their error texts.
    c.name = "compose";
    // The null class counts as having numstates, so that slot must be replaced to make it missing
    // too.
    c.numstates = FSMDefaultNumStates;
    // With no bits set the class is not marked complete, which makes FSMClassCapabilities work the
    // answer out from the slots.
    c.capabilities = 0;
    return c;
  }();
  return cls;
}

TEST(DefaultMethods, RecordTheMissingMethodAndReturnTheirNeutralValue) {
  aStatus status;
  // The record lives on the stack with null data, so the defaults called here must manage without
  // data, and it must not be given to FSMFree.
  FSM fsm{nullptr, FSMAccep, &DefaultsClass()};
  EXPECT_EQ(fsm.cls->numstates(&fsm, &status), 0);
  EXPECT_EQ(status.code, 2);
  EXPECT_EQ(status.text(), "no \"numstates\" method specified for class \"compose\"");
  // Infinity is the neutral answer for a final cost: it means the state is not final.
  EXPECT_TRUE(std::isinf(fsm.cls->final(&fsm, 0, &status)));
  EXPECT_EQ(status.text(), "no \"final\" method specified for class \"compose\"");
  EXPECT_EQ(fsm.cls->read(nullptr, fsm.cls, &status), nullptr);
  EXPECT_EQ(status.code, 8);
  EXPECT_EQ(status.text(), "no \"read\" method specified for class \"compose\"");
  // The default hands back a usable iterator that ends at once, so a loop over the arcs needs no
  // special case for a missing method.
  FSMArcIterator it = fsm.cls->arcsopen(&fsm, 0, &status);
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  EXPECT_EQ(std::string(it.cls->name), "null arcs");
  FSM* empty = FSMNew(FSMAccep, &FSMBasicClass, &status);
  // An arbitrary start value, to show that the call leaves the mask alone. The caller cannot take
  // the mask as filled in when props is missing.
  uint32_t known = 77;
  EXPECT_EQ(empty->cls->props(empty, &known, &status), 0u);
  EXPECT_EQ(known, 77u);  // the mask is not set
  EXPECT_EQ(status.code, 2);
  EXPECT_EQ(status.text(), "no \"props\" method specified for class \"basic\"");
  FSMFree(empty, &status);
  FSMArcIterator basic{nullptr, nullptr, nullptr, nullptr, &FSMBasicArcsClass};
  EXPECT_EQ(FSMArcSeekLabel(&basic, 3, &status), 0);
  EXPECT_EQ(status.code, 8);
  EXPECT_EQ(status.text(), "no \"seeklabel\" method specified for class \"basic arcs\"");
}

TEST(Capabilities, AreCompletedFromTheSlotsWhenNotMarkedComplete) {
  EXPECT_EQ(FSMClassCapabilities(&DefaultsClass(), 0xFFFFFFFF), FSMCapabilitiesComplete);
  // Everything "basic" has but numstates, found from its slots.
  const uint32_t basic = FSMClassCapabilities(&FSMBasicClass, 0x1FFFF);
  EXPECT_EQ(FSMClassCapabilities(UncountedClass(), 0x1FFFF), basic & ~FSMHasNumStates);
  // The second argument filters the answer: asking for one bit returns that bit alone, without the
  // rest of what the class can do.
  EXPECT_EQ(FSMClassCapabilities(&FSMBasicClass, FSMEditable), static_cast<uint32_t>(FSMEditable));
  EXPECT_EQ(FSMClassCapabilities(&FSMNullClass, 0xFFFFFFFF), FSMHasNumStates | FSMCapabilitiesComplete);
}

TEST(BasicClass, AddStatesGrowsGeometricallyAndGivesAStart) {
  aStatus status;
  FSM* fsm = FSMNew(FSMAccep, &FSMBasicClass, &status);
  // Adding nothing returns -1; otherwise the result is the number of the first new state, 0 for
  // the first three and 3 for the next one.
  EXPECT_EQ(fsm->cls->addstates(fsm, 0, &status), -1);
  EXPECT_EQ(fsm->cls->addstates(fsm, 3, &status), 0);
  EXPECT_EQ(fsm->cls->start(fsm, &status), 0);
  EXPECT_EQ(fsm->cls->addstates(fsm, 1, &status), 3);
  EXPECT_EQ(fsm->cls->numstates(fsm, &status), 4);
  // capacity: 3 after the first call, 6 after the second (4 reaches 3)
  EXPECT_EQ(static_cast<const int32_t*>(fsm->data)[2], 6);
  EXPECT_TRUE(std::isinf(fsm->cls->final(fsm, 3, &status)));
  EXPECT_EQ(fsm->cls->numarcs(fsm, 3, &status), 0);
  FSMFree(fsm, &status);
}

TEST(BasicClass, DeleteStatesRenumbersAndDropsArcsIntoDeletedStates) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMAccep, 4, {{0, 1, 1, 0, 1}, {0, 2, 2, 0, 3}, {1, 3, 3, 0, 3}, {3, 4, 4, 0, 2}}, {{3, 0}}, 1,
                       &status);
  // States 1 and 3 survive and become 0 and 1. The arc 1 to 3 turns into 0 to 1, and the final
  // mark of 3 moves along to 1.
  const int32_t gone[] = {0, 2};
  fsm->cls->deletestates(fsm, gone, 2, &status);
  EXPECT_EQ(fsm->cls->numstates(fsm, &status), 2);
  EXPECT_EQ(fsm->cls->start(fsm, &status), 0);  // old 1
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{3, 3, 0, 1}}));
  EXPECT_TRUE(ArcsOf(fsm, 1, &status).empty());  // its arc led to deleted 2
  EXPECT_EQ(fsm->cls->final(fsm, 1, &status), 0.0);
  const int32_t start[] = {0};
  // This removes the start state itself, and the machine is left with no start rather than with
  // the survivor as its new one.
  fsm->cls->deletestates(fsm, start, 1, &status);
  EXPECT_EQ(fsm->cls->start(fsm, &status), -1);
  FSMFree(fsm, &status);
}

TEST(BasicClass, SetArcsWithItsOwnArrayShortensThenShrinks) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMAccep, 1, {}, {}, 0, &status);
  const FSMArc arcs[] = {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}, {4, 4, 0, 0}, {5, 5, 0, 0}};
  EXPECT_EQ(fsm->cls->addarcs(fsm, 0, arcs, 0, &status), -1);
  // The result is the position of the first arc added: 0 for the five, then 5 for the sixth.
  EXPECT_EQ(fsm->cls->addarcs(fsm, 0, arcs, 5, &status), 0);
  EXPECT_EQ(fsm->cls->addarcs(fsm, 0, arcs, 1, &status), 5);
  const FSMArc* own = nullptr;
  fsm->cls->arcs(fsm, 0, &own, &status);
  // The source points into the state's own arc storage, so setarcs must not release or overwrite
  // that storage before it has taken the two arcs it keeps.
  fsm->cls->setarcs(fsm, 0, own, 2, &status);
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{1, 1, 0, 0}, {2, 2, 0, 0}}));
  fsm->cls->setarcs(fsm, 0, nullptr, 0, &status);
  EXPECT_EQ(fsm->cls->numarcs(fsm, 0, &status), 0);
  FSMArcIterator it = fsm->cls->arcsopen(fsm, 0, &status);
  EXPECT_EQ(it.first, nullptr);
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  FSMFree(fsm, &status);
}

TEST(BasicClass, IteratorsDeliverTheBufferedArcsWithoutCalls) {
  aStatus status;
  FSM* fsm = MakeBasic(FSMTrans, 2, {{0, 1, 2, 0.5f, 1}, {0, 3, 4, 1.5f, 0}}, {}, 0, &status);
  FSMArcIterator it = fsm->cls->arcsopen(fsm, 0, &status);
  EXPECT_EQ(FSMArcNext(&it, &status)->olabel, 2);
  EXPECT_EQ(FSMArcNext(&it, &status)->olabel, 4);
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  FSMArcRewind(&it, &status);
  EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 1);
  // The position counts from the first arc, not from the current one: one arc has been read since
  // the rewind, and position 1 still gives the second.
  FSMArcSeekPos(&it, 1, &status);
  EXPECT_EQ(FSMArcNext(&it, &status)->ilabel, 3);
  FSMArcClose(&it, &status);
  FSMFree(fsm, &status);
}

// A lazy class over "basic" that counts how often its iterators are opened.
int opened = 0;
// FSMDefaultArcs receives just the machine and knows nothing of this struct, so the buffer comes
// first, at the address held in fsm->data.
struct LazyData {
  FSMArcBuffer buffer;
  FSM* inner;
};
// Forwards to the inner machine, so the iterator returned belongs to the inner class; the counter
// reveals whether a listing was really made again.
FSMArcIterator lazyOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  ++opened;
  FSM* inner = static_cast<LazyData*>(fsm->data)->inner;
  return inner->cls->arcsopen(inner, state, status);
}

TEST(DefaultArcs, ListsALazyStateOnceUntilAnotherIsAsked) {
  aStatus status;
  LazyData data{{}, MakeBasic(FSMAccep, 2, {{0, 1, 1, 0, 1}, {0, 2, 2, 0, 1}}, {}, 0, &status)};
  FSMArcBufferInit(&data.buffer, &status);
  FSMClass lazy = DefaultsClass();
  lazy.arcsopen = lazyOpen;
  FSM fsm{&data, FSMAccep, &lazy};
  opened = 0;
  const FSMArc* first = nullptr;
  const FSMArc* again = nullptr;
  // The first call drains an iterator into the buffer. The second finds state 0 still listed there
  // and returns the same pointer without opening anything. Asking for state 1 opens again, even
  // though it has no arcs.
  EXPECT_EQ(FSMDefaultArcs(&fsm, 0, &first, &status), 2);
  EXPECT_EQ(FSMDefaultArcs(&fsm, 0, &again, &status), 2);
  EXPECT_EQ(first, again);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(FSMDefaultArcs(&fsm, 1, &again, &status), 0);
  EXPECT_EQ(opened, 2);
  FSMArcBufferFree(&data.buffer);
  FSMFree(data.inner, &status);
}

// "basic" arcs that can also be sought by input label, as an indexed class's.
int32_t seekInput(FSMArcIterator* it, int32_t label, FSMStatus*) {
  // The null test covers states without arcs, whose iterator has a null first pointer.
  for (const FSMArc* arc = it->first; arc != nullptr && arc < it->limit; ++arc)
    if (arc->ilabel == label) {
      // Stops on the match instead of after it, so the next read delivers the arc that was sought.
      it->next = arc;
      return 1;
    }
  // After a miss the iterator stands at its end, so a following read gives the end marker and not
  // a leftover arc.
  it->next = it->limit;
  return 0;
}
const FSMArcIteratorClass seekableArcs = [] {
  FSMArcIteratorClass c = FSMBasicArcsClass;
  c.seeklabel = seekInput;
  return c;
}();
// Swapping the class after opening works because seekInput needs nothing beyond the pointers the
// basic iterator already holds.
FSMArcIterator seekableOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  FSMArcIterator it = FSMBasicClass.arcsopen(fsm, state, status);
  it.cls = &seekableArcs;
  return it;
}
const FSMClass seekableClass = [] {
  FSMClass c = FSMBasicClass;
  c.arcsopen = seekableOpen;
  return c;
}();

TEST(Complement, AnswersByLabelAndLeadsMissingLabelsToTheUniversalState) {
  aStatus status;
  FSM* operand = AsClass(MakeBasic(FSMAccep, 2, {{0, 7, 7, 0, 1}}, {{1, 0.0f}}, 0, &status), &seekableClass);
  FSM* c = FSMComplement(operand, &status);
  ASSERT_NE(c, nullptr);
  // State 0 of the complement is the universal state, so operand state s appears as s + 1: start 0
  // becomes 1, and final state 1 becomes 2 and stops being final.
  EXPECT_EQ(c->cls->start(c, &status), 1);
  EXPECT_EQ(c->cls->final(c, 0, &status), 0.0);
  EXPECT_TRUE(std::isinf(c->cls->final(c, 2, &status)));  // operand final 0.0
  EXPECT_EQ(c->cls->final(c, 1, &status), 0.0);
  FSMArcIterator it = c->cls->arcsopen(c, 1, &status);
  // Label 7 exists in the operand and leads to its state 1, which is 2 here. Label 9 does not, so
  // its arc goes to state 0, where everything is accepted. Each seek offers a single arc.
  EXPECT_EQ(FSMArcSeekLabel(&it, 7, &status), 1);
  const FSMArc* arc = FSMArcNext(&it, &status);
  EXPECT_EQ(*arc, (FSMArc{7, 7, 0.0f, 2}));
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  EXPECT_EQ(FSMArcSeekLabel(&it, 9, &status), 1);
  EXPECT_EQ(*FSMArcNext(&it, &status), (FSMArc{9, 9, 0.0f, 0}));
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  // Label 0 is the empty label; it is no symbol that could be missing, so it gets no arc to the
  // universal state.
  EXPECT_EQ(FSMArcSeekLabel(&it, 0, &status), 0);
  EXPECT_EQ(FSMArcNext(&it, &status), &FSMEndOfArcs);
  FSMArcClose(&it, &status);
  FSMFree(c, &status);
  FSMFree(operand, &status);

  // An operand without a start accepts nothing, so its complement accepts everything and can begin
  // right in the universal state.
  FSM* noStart = FSMNew(FSMAccep, &FSMBasicClass, &status);
  FSM* universal = FSMComplement(noStart, &status);
  EXPECT_EQ(universal->cls->start(universal, &status), 0);
  EXPECT_EQ(universal->cls->final(universal, 0, &status), 0.0);
  FSMFree(universal, &status);
  FSMFree(noStart, &status);
}

}  // namespace
