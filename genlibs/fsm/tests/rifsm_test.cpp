/*
 * Checks the packed containers, then the loading and reading of binary row-indexed machines. A
 * test describes a file as an aRiFsmFile, changes what it needs, writes it to a temporary file and
 * loads it with FSMSuperLoad. Arcs are decoded when they are asked for, so a bad header value
 * shows up on loading but a bad row on reading. With the cache on, threads share one list per
 * state; with it off, a thread must add itself to the per-thread array before it reads arcs and
 * delete itself afterwards. Failures arrive as exceptions, which MessageOf reduces to their
 * message numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "cppbase/exception.h"
#include "fsm/cfsmcontainers.h"
#include "fsm/cfsmrind.h"
#include "fsm_fixture.h"
#include "oslayer/os_thread.h"
#include "rifsm_writer.h"

namespace {

// Returns 0 when the action throws nothing, so comparing with a nonzero number also proves that it
// threw. Exceptions of other types pass through and fail the test.
uint16_t MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const anException& e) {
    return e.message().messageNumber();
  }
  return 0;
}

TEST(Containers, PackedVectorsStoreLeastSignificantByteFirst) {
  DSPtVec* v = DSPtVecCreate(3);
  DSPtVecSet(v, 2, 70000);
  // With three bytes per value, element 2 occupies bytes 6 to 8. 70000 is 0x011170, stored as 70
  // 11 01.
  EXPECT_EQ(v->bytes->data[6], 0x70);
  EXPECT_EQ(v->bytes->data[7], 0x11);
  EXPECT_EQ(v->bytes->data[8], 0x01);
  EXPECT_EQ(DSPtVecValue(v, 2), 70000u);
  EXPECT_EQ(DSPtVecCount(v), 3);
  DSData wrong;
  DSDataSet(wrong, 2, 0x12345);
  EXPECT_EQ(wrong.value, 0x2345u);  // only the low 16 bits
  // The value is two bytes wide and the vector holds three-byte ones; the insertion is refused
  // instead of being widened.
  EXPECT_EQ(MessageOf([&] { DSPtVecInsert(v, 0, wrong); }), 22502);
  DSPtVecFree(v);

  DSVec* vec = DSVecCreate(2, 4);
  EXPECT_EQ(DSVecGet(vec, 2), nullptr);
  const uint32_t value = 9;
  // Setting past the end extends the vector: the count becomes index + 1, and the skipped element
  // 1 reads as zero.
  DSVecSet(vec, 2, &value);
  EXPECT_EQ(vec->count, 3);
  EXPECT_EQ(*static_cast<uint32_t*>(DSVecGet(vec, 1)), 0u);  // zero-filled
  DSVecFree(vec);
}

TEST(Containers, WidthsAndBitCounts) {
  // Bits are rounded up to whole bytes with a minimum of one, so 0 bits still take a byte and 9
  // take two. Beyond 32 there is no width to return and the call throws.
  const std::pair<int32_t, int32_t> widths[] = {{0, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {24, 3}, {25, 4}, {32, 4}};
  for (const auto& [bits, width] : widths) EXPECT_EQ(DataTypeByBits(bits), width) << bits;
  EXPECT_EQ(MessageOf([] { DataTypeByBits(33); }), 24001);
  // The bits needed to tell n values apart, numbered from 0: 8 values end at 7 and fit in 3 bits,
  // a ninth needs 4. Zero or one value needs none.
  const std::pair<uint32_t, int32_t> needed[] = {{0, 0}, {1, 0}, {2, 1}, {5, 3}, {8, 3}, {9, 4}};
  for (const auto& [n, bits] : needed) EXPECT_EQ(BitsToNumber(n), bits) << n;
}

TEST(Containers, SignatureMayHaveLeadingBlanksButNotTrailingOnes) {
  aTempFile file("fsm_signature_test");
  const auto check = [&](const std::vector<unsigned char>& bytes) {
    file.write(bytes);
    std::FILE* in = std::fopen(file.path().c_str(), "rb");
    const bool found = IOReadHeader("RiFsm", in);
    std::fclose(in);
    return found;
  };
  // Both samples give the name eight bytes after the same five-byte beginning. Padding before the
  // name matches, padding after it does not, and a file too short to hold the name gives false
  // rather than an exception.
  EXPECT_TRUE(check({1, 2, 3, 4, 'x', ' ', ' ', ' ', 'R', 'i', 'F', 's', 'm', 'y'}));
  EXPECT_FALSE(check({1, 2, 3, 4, 'x', 'R', 'i', 'F', 's', 'm', ' ', ' ', ' ', 'y'}));
  EXPECT_FALSE(check({1, 2, 3}));
}

// N = 8 states: 3 bits of next state. Row 0: encoded 0x2D (state 5, cost 5),
// and an arc through label pair 0 (input 3, output -1).
aRiFsmFile EightStates() {
  aRiFsmFile f;
  f.type = 1;
  f.rows.resize(8);
  // The low 3 bits are the next state and the rest is a cost number counted from 1: 0x2D is 101
  // 101, state 5 with the fifth cost, 0.5. Cost number 0, as in 0x03, means no cost.
  f.rows[0] = {{1, 2, 0x2D}, {0, 0, 0x03}};
  f.rows[5] = {{4, 4, 0x00}};
  f.finals = {5};
  f.costs = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  return f;
}

class RowIndexed : public ::testing::Test {
 protected:
  // Every call overwrites the fixture's one temporary file. The machine returned belongs to the
  // test, which must free it.
  FSM* Load(const aRiFsmFile& f, unsigned char cache, uint32_t trace = 0) {
    file.write(f.bytes());
    // Neither valid answer, so the check below proves that the loader set the flag.
    unsigned char isRi = 9;
    FSM* fsm = FSMSuperLoad(aString(file.path().c_str()), cache, trace, &isRi, &status);
    EXPECT_EQ(isRi, 1);
    return fsm;
  }
  aStatus status;
  aTempFile file{"fsm_rifsm_test"};
};

TEST_F(RowIndexed, DecodesNextStatesCostsAndLabels) {
  FSM* fsm = Load(EightStates(), 1);
  ASSERT_NE(fsm, nullptr);
  EXPECT_TRUE(FSMIsRiFsm(fsm));
  EXPECT_EQ(RiFSMPerThreadArcListArray(fsm), nullptr);  // cache mode
  EXPECT_EQ(fsm->type, FSMTrans);
  EXPECT_EQ(fsm->cls->numstates(fsm, &status), 8);
  EXPECT_EQ(fsm->cls->final(fsm, 5, &status), 0.0);
  EXPECT_TRUE(std::isinf(fsm->cls->final(fsm, 4, &status)));
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{1, 2, 0.5f, 5}, {0, 0, 0.0f, 3}}));
  // Counts arcs whose input label is 0; in row 0 that is the second one.
  EXPECT_EQ(fsm->cls->numinputeps(fsm, 0, &status), 1);
  // The cache hands out one list per state for good.
  const FSMArc* a = nullptr;
  const FSMArc* b = nullptr;
  fsm->cls->arcs(fsm, 0, &a, &status);
  fsm->cls->arcs(fsm, 0, &b, &status);
  EXPECT_EQ(a, b);
  FSMFree(fsm, &status);

  aRiFsmFile pairs = EightStates();
  pairs.flags = RiFsmLabelPairs;
  // One word holds both labels: the low half is input 3, and the high half, 0xFFFF, is read as a
  // signed 16-bit number, output -1. The arc below then carries the pair's index, 0, in place of
  // labels.
  pairs.pairs = {0xFFFF0003u};
  pairs.rows[0] = {{0, 0, 0x01}};
  fsm = Load(pairs, 0);
  aPerThreadArcListArray* perThread = RiFSMPerThreadArcListArray(fsm);
  ASSERT_NE(perThread, nullptr);
  // Without the cache the arc list belongs to the calling thread, so the thread has to be
  // registered before ArcsOf. Once it is deleted again, the same call throws 22404.
  perThread->addThread(CurrentThreadId());
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{3, -1, 0.0f, 1}}));
  perThread->deleteThread(CurrentThreadId());
  // Unregistered: no entry for the list.
  EXPECT_EQ(MessageOf([&] { ArcsOf(fsm, 0, &status); }), 22404);
  FSMFree(fsm, &status);
}

TEST_F(RowIndexed, OneStateTakesNoNextStateBits) {
  aRiFsmFile one;
  // With a single state the next state takes 0 bits, so the whole encoded value 1 is the cost
  // number and picks the first cost, 2.5. The next state can only be 0.
  one.rows = {{{7, 7, 0x1}}};
  one.costs = {2.5f};
  FSM* fsm = Load(one, 1);
  EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{7, 7, 2.5f, 0}}));
  FSMFree(fsm, &status);
}

TEST_F(RowIndexed, RhoMachinesLoadButTheirArcsCannotBeRead) {
  aRiFsmFile rho = EightStates();
  rho.flags = RiFsmRho;
  FSM* fsm = Load(rho, 1);
  // State 1 has an empty row, so opening it succeeds; the refusal comes only at state 0, which has
  // arcs to decode.
  FSMArcIterator empty = fsm->cls->arcsopen(fsm, 1, &status);
  EXPECT_EQ(FSMArcNext(&empty, &status), &FSMEndOfArcs);
  EXPECT_EQ(MessageOf([&] { fsm->cls->arcsopen(fsm, 0, &status); }), 22803);
  FSMFree(fsm, &status);
}

TEST_F(RowIndexed, DamagedFilesAreRefusedWithTheirMessages) {
  // Frees the machine inside the action, so a load that unexpectedly succeeds leaves nothing
  // behind and is reported as 0.
  const auto fails = [&](aRiFsmFile f) {
    file.write(f.bytes());
    unsigned char isRi = 0;
    return MessageOf([&] { FSMFree(FSMSuperLoad(aString(file.path().c_str()), 1, 0, &isRi, &status), &status); });
  };
  aRiFsmFile tooFar = EightStates();
  // 0x35 is 110 101: state 5 is valid, but cost number 6 lies past the five costs.
  tooFar.rows[0][0].encoded = 0x35;  // cost index 6 of 5
  aRiFsmFile noCosts = EightStates();
  noCosts.costs.clear();
  aRiFsmFile badPair = EightStates();
  badPair.flags = RiFsmLabelPairs;
  // One pair leaves 0 as the only valid index, so the nonzero labels of row 0's first arc name no
  // entry.
  badPair.pairs = {1};
  aRiFsmFile rows = EightStates();
  rows.rows.pop_back();
  rows.rows.push_back({});
  aRiFsmFile badStart = EightStates();
  // Eight states are numbered 0 to 7, so 8 is the first number out of range. The header is checked
  // on loading, before any arc is read.
  badStart.start = 8;
  aRiFsmFile width = EightStates();
  width.width = 5;
  // Arcs are decoded when asked for: load, then read every state.
  const auto readAll = [&](aRiFsmFile f) {
    file.write(f.bytes());
    unsigned char isRi = 0;
    FSM* fsm = FSMSuperLoad(aString(file.path().c_str()), 1, 0, &isRi, &status);
    // Only the reading is wrapped, so an exception from the load itself is not mistaken for a
    // decoding error. The machine still exists after a failed read and must be freed.
    const uint16_t number = MessageOf([&] {
      for (int32_t s = 0; s < 8; ++s) ArcsOf(fsm, s, &status);
    });
    FSMFree(fsm, &status);
    return number;
  };
  EXPECT_EQ(readAll(tooFar), 22819);
  EXPECT_EQ(readAll(noCosts), 22818);
  EXPECT_EQ(readAll(badPair), 22819);
  EXPECT_EQ(fails(badStart), 22704);
  EXPECT_EQ(fails(width), 22504);
  std::vector<unsigned char> cut = EightStates().bytes();
  // Drops the last three bytes, so the data end before the file's own counts are met.
  cut.resize(cut.size() - 3);
  file.write(cut);
  unsigned char isRi = 0;
  EXPECT_EQ(MessageOf([&] { FSMSuperLoad(aString(file.path().c_str()), 1, 0, &isRi, &status); }), 22904);
  EXPECT_EQ(MessageOf([&] { FSMSuperLoad(aString("/nonexistent/x"), 1, 0, &isRi, &status); }), 22820);
}

TEST_F(RowIndexed, TextHeadedFilesGoToFSMLoad) {
  FSM* basic = MakeBasic(FSMAccep, 1, {}, {{0, 0}}, 0, &status);
  WriteMachine(file, basic, 2, &status);
  unsigned char isRi = 9;
  FSM* loaded = FSMSuperLoad(aString(file.path().c_str()), 1, 0, &isRi, &status);
  EXPECT_EQ(isRi, 0);
  EXPECT_EQ(loaded->cls, &FSMBasicClass);
  EXPECT_FALSE(FSMIsRiFsm(loaded));
  // Asking a machine of another class gives null instead of an error, so callers can use the
  // result as a test for per-thread mode.
  EXPECT_EQ(RiFSMPerThreadArcListArray(loaded), nullptr);
  FSMFree(loaded, &status);
  FSMFree(basic, &status);
}

TEST_F(RowIndexed, PerThreadArrayGrowsByBlocksAndTracesItsEntries) {
  FSM* fsm = Load(EightStates(), 0);
  aPerThreadArcListArray* array = RiFSMPerThreadArcListArray(fsm);
  testing::internal::CaptureStderr();
  // A large id first, then nineteen small ones: entries are handed out in order of arrival and not
  // indexed by thread id.
  array->addThread(5000);
  for (uint32_t id = 1; id <= 19; ++id) array->addThread(id);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(MessageOf([&] { array->addThread(5000); }), 22402);
  // Thread id 0 is refused both for adding and for deleting, while deleting an unknown nonzero id,
  // further down, does nothing.
  EXPECT_EQ(MessageOf([&] { array->addThread(0); }), 22401);
  EXPECT_EQ(MessageOf([&] { array->deleteThread(0); }), 22403);
  FSMFree(fsm, &status);

  fsm = Load(EightStates(), 0, 1);
  array = RiFSMPerThreadArcListArray(fsm);
  testing::internal::CaptureStderr();
  // Ids 1 to 20 fill entries 0 to 19. Their trace is captured and dropped so that the text
  // compared below starts with id 21, which gets entry 20.
  for (uint32_t id = 1; id <= 20; ++id) array->addThread(id);
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  array->addThread(21);
  array->deleteThread(777);  // never added: nothing
  // Id 3 sits in entry 2, since ids start at 1 and entries at 0. The next thread takes that gap
  // before any entry behind it.
  array->deleteThread(3);
  array->addThread(22);  // reuses entry 2
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace,
            "[cfsmptal.addThread]  Entry 20 in the per-thread associative arc list array for \n"
            "   the compressed row-indexed FSM file \"" + file.path() + "\"\n"
            "   has been reserved for the thread with thread id 21.\n"
            "[cfsmptal.deleteThread]  Entry 2 in the per-thread associative arc list array for \n"
            "   the compressed row-indexed FSM file \"" + file.path() + "\"\n"
            "   has been released by the thread with thread id 3.\n"
            "[cfsmptal.addThread]  Entry 2 in the per-thread associative arc list array for \n"
            "   the compressed row-indexed FSM file \"" + file.path() + "\"\n"
            "   has been reserved for the thread with thread id 22.\n");
  testing::internal::CaptureStderr();
  // Entries still reserved when the machine is freed are reported in the trace; id 21 is among
  // them because nothing deleted it.
  FSMFree(fsm, &status);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("was reserved by the thread with thread id 21 but never released."),
            std::string::npos);
}

TEST_F(RowIndexed, CacheTraceCountsListsAndArcs) {
  aRiFsmFile three;
  three.rows = {{{1, 1, 1}, {2, 2, 2}}, {{3, 3, 0}}, {}};
  // The constructor's lines are written on loading and the destructor's on freeing, so the capture
  // has to span both.
  testing::internal::CaptureStderr();
  FSM* fsm = Load(three, 1, 1);
  // Reading states 0 and 1 but not 2 caches 2 of 3 lists, 67% after rounding, with 2 + 1 = 3 arcs.
  ArcsOf(fsm, 0, &status);
  ArcsOf(fsm, 1, &status);
  FSMFree(fsm, &status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[cfsmrifc.constructor]  A cache with 3 entries has been created for the\n"
            "   row-indexed FSM created from file \"" + file.path() + "\".\n"
            "[cfsmrifc.destructor]  The cache for the row-indexed FSM created from file\n"
            "   \"" + file.path() + "\" cached 2 arc lists \n"
            "   out of a total possible 3 (67%) and held 3 arcs.\n"
            "   The total size of the cache is therefore 60 bytes.\n");
}

TEST_F(RowIndexed, ThreadsShareOneMachineThroughTheirOwnLists) {
  for (unsigned char cache : {0, 1}) {
    FSM* fsm = Load(EightStates(), cache);
    aPerThreadArcListArray* array = RiFSMPerThreadArcListArray(fsm);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        // Each thread has its own status, because recording an error can replace the message
        // buffer and a shared one would be a data race.
        FSMStatus own{nullptr, 0, 0};
        // The array is null in cache mode, where no registration is needed. Adding and deleting
        // must run in the reading thread itself, as the entry is found by its id.
        if (array != nullptr) array->addThread(CurrentThreadId());
        for (int i = 0; i < 2000; ++i) {
          const FSMArc* arcs = nullptr;
          if (fsm->cls->arcs(fsm, 0, &arcs, &own) != 2 || arcs[0].nextstate != 5) ++wrong;
        }
        if (array != nullptr) array->deleteThread(CurrentThreadId());
        std::free(own.message);
      });
    // All threads must have finished before the count is read and the machine they use is freed.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    FSMFree(fsm, &status);
  }
}

TEST_F(RowIndexed, ReadOnlyMethodsThrowOrWarn) {
  FSM* fsm = Load(EightStates(), 1);
  EXPECT_EQ(MessageOf([&] { fsm->cls->setarcs(fsm, 0, nullptr, 0, &status); }), 22811);
  EXPECT_EQ(MessageOf([&] { fsm->cls->copy(fsm, &FSMBasicClass, &status); }), 22814);
  EXPECT_EQ(MessageOf([&] { fsm->cls->write(stdout, fsm, &status); }), 22815);
  FSMArcIterator it = fsm->cls->arcsopen(fsm, 0, &status);
  // Seeking by label throws, but seeking by position works on the same iterator: position 1 is row
  // 0's second arc, to state 3.
  EXPECT_EQ(MessageOf([&] { FSMArcSeekLabel(&it, 1, &status); }), 22807);
  FSMArcSeekPos(&it, 1, &status);
  EXPECT_EQ(FSMArcNext(&it, &status)->nextstate, 3);
  FSMArcClose(&it, &status);
  fsm->cls->setstart(fsm, 8, &status);  // not a state: ignored
  EXPECT_EQ(fsm->cls->start(fsm, &status), 0);
  // State 4 becomes final, yet the cost 1.0 is not kept: the class records which states are final
  // and reports 0 for them.
  fsm->cls->setfinal(fsm, 4, 1.0f, &status);
  EXPECT_EQ(fsm->cls->final(fsm, 4, &status), 0.0);
  FSMFree(fsm, &status);
}

}  // namespace
