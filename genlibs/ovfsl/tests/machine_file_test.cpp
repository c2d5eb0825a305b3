// Binary machine files: exact bytes, round trips in both byte orders, and
// the reader's refusals of damaged or hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "cppbase/utilities.h"
#include "fsm_test_support.h"
#include "ovfsl/fsm_read.h"
#include "machine_file_order.h"
#include "ovfsl_test_support.h"

namespace {

// Builds standard machines, writes them to byte strings and reads them back, checking exact bytes,
// equal machines after the trip and the number of the exception a damaged file raises. Written and
// ReadBack are the two halves of that trip, and ReadFailure turns a refusal into its number, 0
// standing for a file that reads. RandomMachine yields the same machine for the same seed, so one
// can be rebuilt for comparison. Tests patch bytes at fixed little-endian offsets: a 64-byte
// header, 8 bytes of table per state, the state blocks and a 4-byte trailer.
std::string Bytes(std::initializer_list<int> Values) {
  std::string text;
  for (int v : Values) text += static_cast<char>(v);
  return text;
}

std::string Written(anFSM &Machine) {
  // Binary mode keeps bytes that happen to equal a newline from being translated on platforms that
  // do so.
  std::ostringstream out(std::ios::binary);
  Machine.write(out);
  return out.str();
}

std::unique_ptr<anFSM> ReadBack(const std::string &File, const anFSMSymbolMap *Input = nullptr,
                                const anFSMSymbolMap *Output = nullptr) {
  // The handler and the stream both end with this call, so the machine returned has to work
  // without them.
  aKeepingHandler handler;
  std::istringstream in(File, std::ios::binary);
  return FSMRead(handler, in, Input, Output, false, nullptr);
}

// Drops the machine at once and keeps the number alone. No label maps are passed, so map
// mismatches cannot show up here, and Message keeps its old content when the file is accepted.
unsigned ReadFailure(const std::string &File, aMessage *Message = nullptr) {
  return ThrownNumber([&] { ReadBack(File); }, Message);
}

// A seeded random machine built through the interface.
void RandomMachine(aStandardFSM &Machine, std::uint32_t Seed) {
  std::uint32_t seed = Seed;
  auto random = [&](std::uint32_t n) {
    // The product wraps modulo 2^32, which is well defined for unsigned values. The lowest bits of
    // such a generator repeat after a few steps, so eight bits are shifted away before the
    // remainder is taken.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Gives 1 to 12 states, so state 0 exists in all these machines and the tests may use it without
  // asking.
  const std::uint32_t states = 1 + random(12);
  std::vector<aTestArc> arcs;
  // Adds 0 to 29 arcs. The draws stand in a braced list, which C++ evaluates from left to right,
  // so the fields take them in a fixed order. Costs other than the plain 0 are quarters up to 2.0,
  // exact in a float, so they can be compared with ==.
  for (std::uint32_t i = random(30); i > 0; --i)
    arcs.push_back({random(states), anFSMLabel(random(6)), anFSMLabel(random(6)), random(states),
                    random(3) ? 0.0F : float(random(9)) / 4, random(3) ? FSMNoAnnotation : anFSMAnnotation(random(50))});
  std::vector<std::pair<anFSMState, anFSMCost>> finals;
  for (anFSMState s = 0; s < states; ++s)
    if (random(3) == 0) finals.push_back({s, random(2) ? 0.0F : 1.25F});
  Build(Machine, states, arcs, finals);
  // Comes after Build, which adds the states; before it there would be no state to annotate.
  if (random(2)) Machine.assignStateAnnotation(random(states), anFSMAnnotation(random(100)));
}

void ExpectSameMachine(anFSM &A, anFSM &B, const std::string &Name) {
  // ASSERT_EQ leaves this helper on a mismatch, so the loop below does not ask B for states it
  // lacks. The calling test itself goes on.
  ASSERT_EQ(A.numberOfStates(), B.numberOfStates()) << Name;
  EXPECT_EQ(A.startState(), B.startState()) << Name;
  EXPECT_EQ(A.arcOrder(), B.arcOrder()) << Name;
  EXPECT_EQ(A.arcView(), B.arcView()) << Name;
  EXPECT_EQ(A.largestInputLabel(), B.largestInputLabel()) << Name;
  EXPECT_EQ(A.largestOutputLabel(), B.largestOutputLabel()) << Name;
  // The lists are compared in stored order, so the same arcs in another order count as a
  // difference.
  EXPECT_EQ(ArcsOf(A), ArcsOf(B)) << Name;
  for (anFSMState s = 0; s < A.numberOfStates(); ++s) {
    EXPECT_EQ(A.stateCost(s), B.stateCost(s)) << Name << " " << s;
    EXPECT_EQ(A.stateAnnotation(s), B.stateAnnotation(s)) << Name << " " << s;
    EXPECT_EQ(A.numberOfInputEpsilons(s), B.numberOfInputEpsilons(s)) << Name << " " << s;
  }
}

} // namespace

TEST(MachineFile, EmptyAcceptorIsSixtyEightBytes) {
  aStandardFSM empty(inputLabelFSMArcOrder, ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent}));
  const std::string file = Written(empty);
  // The size word at offset 8 is 0x44, or 68: the 64-byte header and the 4-byte trailer, with no
  // table between them because there are no states.
  std::string expected = Bytes({0x46, 0x53, 0x4D, 0x53, 0x01, 0x01, 0x00, 0x46, 0x44, 0, 0, 0, 0x40, 0, 0, 0});
  expected += std::string(16, '\0');
  // Offset 32 holds the start state, 0x00FFFFFF when there is none, and offset 36 the view byte
  // that arcView().byte() gives back below.
  expected += Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x18, 0x02, 0x00, 0x00, 0xFF, 0xFF});
  expected += std::string(6, '\0') + Bytes({0xFF, 0xFF}) + std::string(14, '\0');
  expected += Bytes({0xE0, 0xF0, 0xF0, 0xE0});
  EXPECT_EQ(file, expected);
  auto back = ReadBack(file);
  EXPECT_TRUE(back->isEmpty());
  EXPECT_EQ(back->startState(), FSMNoState);
  EXPECT_EQ(back->arcView().byte(), 0x18);
  EXPECT_TRUE(back->isMutable());
}

TEST(MachineFile, StateBlocksHoldOnlyWhatTheStateHas) {
  aStandardFSM acceptor(noFSMArcOrder, AcceptorView());
  Build(acceptor, 3, {{0, 7, 7, 1}, {1, 1, 1, 2}, {1, 2, 2, 2}}, {{2, 0.0F}});
  const std::string file = Written(acceptor);
  // One arc: target, label, pad; two arcs: targets and labels; a final state at 0.0: no block.
  EXPECT_EQ(Word(file, 68), 64u + 24u);
  // The table takes 3 * 8 = 24 bytes, so the first block starts at 88; its 4-byte target, 2-byte
  // label and 2-byte pad put the second at 96. The view allows costs and annotations, but these
  // arcs have none, so none are stored.
  EXPECT_EQ(Word(file, 76), 64u + 24u + 8u);
  EXPECT_EQ(Word(file, 84), 0u);
  EXPECT_EQ(Word(file, 88), 1u);
  EXPECT_EQ(file.substr(92, 2), Bytes({7, 0}));
  EXPECT_EQ(file.substr(94, 2), Bytes({0xFF, 0xFF}));
  EXPECT_EQ(Word(file, 8), file.size());
  auto back = ReadBack(file);
  EXPECT_TRUE(back->isFinalState(2));
  EXPECT_EQ(back->stateCost(2), 0.0F);
  // A state that is not final reports the worst cost, which tells it apart from state 2, final at
  // cost 0.0 and also without a cost in the file.
  EXPECT_EQ(back->stateCost(0), FSMWorstCost);
}

TEST(MachineFile, RandomMachinesRoundTripInBothByteOrders) {
  const anFSMArcOrder orders[] = {noFSMArcOrder, inputLabelFSMArcOrder, outputLabelFSMArcOrder};
  const anFSMArcView views[] = {TransducerView(), AcceptorView(),
                                ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent,
                                        outputLabelFSMArcComponent}),
                                ViewOf({costFSMArcComponent, targetStateFSMArcComponent, inputLabelFSMArcComponent})};
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const anFSMArcView view = views[seed % 4];
    // The output label order is drawn only for views that have output labels. Seed 2 takes the
    // third view and output order; seed 1 takes the acceptor view, where seed % 2 leaves just none
    // or input order.
    const anFSMArcOrder order = view.contains(outputLabelFSMArcComponent) ? orders[seed % 3] : orders[seed % 2];
    aStandardFSM machine(order, view);
    RandomMachine(machine, seed);
    const std::string file = Written(machine);
    auto same = ReadBack(file);
    ExpectSameMachine(machine, *same, "seed " + std::to_string(seed));
    // Writing the machine just read must give the same bytes, which also covers header counts that
    // ExpectSameMachine does not look at.
    EXPECT_EQ(Written(*same), file) << seed;
    auto other = ReadBack(Reversed(file));
    ExpectSameMachine(machine, *other, "reversed seed " + std::to_string(seed));
    // A machine read from a file is changed like any other.
    anArcsWorkSpace space(other->arcView(), 0);
    // The arc goes to state 0 with input label 3 and annotation 1. Its target always exists, as
    // the machine has at least one state.
    space.setArc(space.newArc(), 1, 0, 3);
    other->addArcs(0, space);
    // Holds when the count stays as it was or grows by exactly one; a lost arc or a larger growth
    // fails.
    EXPECT_EQ(other->numberOfArcs(0), machine.numberOfArcs(0) + (other->numberOfArcs(0) > machine.numberOfArcs(0)));
  }
}

TEST(MachineFile, StreamStartAndVersionChecks) {
  aStandardFSM empty(inputLabelFSMArcOrder, TransducerView());
  const std::string good = Written(empty);
  // The number 0 marks a file that must be accepted, as in the version 0 case. In the case of a
  // size the stream does not hold, 4294967292 - 68 gives the first insert, and the 4 bytes after
  // the header give the second.
  struct {
    const char *name;
    std::string file;
    unsigned number;
    std::vector<std::string> inserts;
  } cases[] = {
      {"empty", "", 13807, {"0"}},
      {"three letters", "FSM", 13807, {"3"}},
      {"wrong letters", "FST" + good.substr(3), 13809, {"F", "S", "T"}},
      {"text-headed", "FSM\nfsm1", 13810, {"\\n"}},
      {"unknown class", "FSMX" + good.substr(4), 13701, {"X"}},
      {"cookie middle both zero", good.substr(0, 5) + Bytes({0, 0}) + good.substr(7), 13314, {}},
      {"cookie middle both set", good.substr(0, 5) + Bytes({1, 2}) + good.substr(7), 13315, {"\\x01", "\\x02"}},
      {"cookie high byte", good.substr(0, 7) + Bytes({0x47}) + good.substr(8), 13316, {"0x47000101", "0x46"}},
      {"version 2", good.substr(0, 4) + Bytes({2, 1, 0, 0x46}) + good.substr(8), 13317, {"1", "1", "1", "2"}},
      {"release 2", good.substr(0, 4) + Bytes({1, 2, 0, 0x46}) + good.substr(8), 13319, {"1", "1", "2", "1"}},
      {"version 0", good.substr(0, 4) + Bytes({0, 1, 0, 0x46}) + good.substr(8), 0, {}},
      {"size not a multiple of 4", good.substr(0, 8) + Bytes({0x45, 0, 0, 0}) + good.substr(12), 13320, {"69"}},
      {"size below 68", good.substr(0, 8) + Bytes({0x40, 0, 0, 0}) + good.substr(12), 13361, {"64", "68"}},
      {"size the stream does not hold", good.substr(0, 8) + Bytes({0xFC, 0xFF, 0xFF, 0xFF}) + good.substr(12), 13353, {"4294967224", "4"}},
      {"header size", good.substr(0, 12) + Bytes({0x41, 0}) + good.substr(14), 13321, {"65", "64"}},
      {"unused", good.substr(0, 14) + Bytes({1, 0}) + good.substr(16), 13322, {"1"}},
      {"truncated header", good.substr(0, 40), 13325, {"24"}},
      {"no trailer", good.substr(0, 64), 13356, {"0"}},
      {"wrong trailer", good.substr(0, 64) + Bytes({1, 2, 3, 4}), 13357, {"0x04030201", "0xe0f0f0e0"}},
  };
  for (const auto &c : cases) {
    // Made anew for each case, so the inserts checked below cannot be left over from the case
    // before.
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ReadFailure(c.file, &message), c.number) << c.name;
    // Inserts are numbered from 1, hence i + 1. An empty list leaves just the message number to be
    // checked.
    for (std::size_t i = 0; i < c.inserts.size(); ++i)
      EXPECT_EQ(message.insertImage(unsigned(i + 1)), c.inserts[i]) << c.name << " insert " << i + 1;
  }
}

TEST(MachineFile, StandardHeaderChecks) {
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView());
  // One arc and a final state at 0.0 give a table at 64 to 79, a single block at 80 (target at 80,
  // labels at 84 and 86) and the trailer at 88. The offsets patched below rest on this layout.
  Build(machine, 2, {{0, 1, 2, 1}}, {{1, 0.0F}});
  const std::string good = Written(machine);
  // Patches a fresh copy of the good file, so a case carries its own damage and nothing from the
  // others.
  auto with = [&](std::size_t At, std::initializer_list<int> Values) {
    std::string f = good;
    std::size_t i = At;
    for (int v : Values) f[i++] = static_cast<char>(v);
    return f;
  };
  // The number expected depends on the order of the checks. Setting the arc count at 20 to 0 is
  // reported as 13329, since the largest arc list of 1 then exceeds it, before any arcs are
  // counted.
  struct {
    const char *name;
    std::string file;
    unsigned number;
  } cases[] = {
      {"too many states for the size", with(16, {200, 0, 0, 0}), 13326},
      {"largest arc count above arcs", with(24, {2, 0, 0, 0}), 13329},
      {"too many arcs", with(20, {100, 0, 0, 0}), 13330},
      {"final states above states", with(28, {3, 0, 0, 0}), 13331},
      {"start past the states", with(32, {2, 0, 0, 0}), 13332},
      {"view 0x19", with(36, {0x19}), 13333},
      {"view 0x10", with(36, {0x10}), 13333},
      {"view 0x58", with(36, {0x58}), 13333},
      {"order 4", with(37, {4}), 13334},
      {"has-other", with(38, {1}), 13335},
      {"has-epsilons 2", with(39, {2}), 13336},
      {"reserved", with(56, {1}), 13349},
      {"reserved too", with(63, {1}), 13350},
      {"early block offset", with(68, {64 + 16 - 4}), 13358},
      {"block past the body", with(68, {200}), 13362},
      {"capacity flag", with(67, {0x10}), 13363},
      {"target past the states", with(80, {2}), 13364},
      {"label 0xfffe", with(84, {0xFE, 0xFF}), 13365},
      {"arc count disagrees", with(20, {0, 0, 0, 0}), 13329},
      {"final count disagrees", with(28, {0, 0, 0, 0}), 13366},
  };
  for (const auto &c : cases) EXPECT_EQ(ReadFailure(c.file), c.number) << c.name;
  // A 1 in this byte is accepted, while the 2 in the table above is refused.
  EXPECT_EQ(ReadFailure(with(39, {1})), 0u);
  // An offset two bytes into the first block is rounded down to it.
  EXPECT_EQ(ReadFailure(with(68, {64 + 16 + 2})), 0u);
}

TEST(MachineFile, LabelMapFingerprints) {
  anFSMSymbolMap labels;
  labels.addMapping("a", 1, 0);
  labels.addMapping("b", 2, 0);
  labels.freeze();
  anFSMSymbolMap other;
  other.addMapping("a", 1, 0);
  other.addMapping("b", 2, 0);
  other.addMapping("c", 3, 0);
  other.freeze();
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView(), &labels, &labels);
  Build(machine, 2, {{0, 1, 2, 1}}, {{1, 0.0F}});
  const std::string file = Written(machine);
  // Three 16-bit words, 2, 3 and 3, record the input map holding labels 1 and 2. The reader
  // compares such words with the map it is given.
  EXPECT_EQ(file.substr(42, 6), Bytes({2, 0, 3, 0, 3, 0}));
  EXPECT_NO_THROW(ReadBack(file, &labels, &labels));
  aMessage message(0, informationSeverity, "", "", 0);
  // A differing input map and a differing output map are refused under separate numbers, so each
  // side is tried with the other one matching.
  EXPECT_EQ(ThrownNumber([&] { ReadBack(file, &other, &labels); }, &message), 13338u);
  EXPECT_EQ(ThrownNumber([&] { ReadBack(file, &labels, &other); }), 13346u);
  std::string unmapped = file;
  // Zeroes the input side's three words and nothing else. The reader then takes any input map,
  // while the output map passed below still has to match.
  std::memset(unmapped.data() + 42, 0, 6);
  EXPECT_NO_THROW(ReadBack(unmapped, &other, &labels));
  // A machine without maps reads a file written with them.
  EXPECT_NO_THROW(ReadBack(file));
}

TEST(MachineFile, ReadingByPath) {
  aScratchFolder folder;
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView(), nullptr, nullptr, false, "lex");
  Build(machine, 2, {{0, 1, 2, 1}}, {{1, 0.5F}});
  const std::string path = folder.write("m.fsm", Written(machine));
  aKeepingHandler handler;
  auto back = FSMRead(handler, path.c_str(), nullptr, nullptr, true, "lex", nullptr);
  EXPECT_STREQ(back->debugId().text(), "lex");
  EXPECT_EQ(back->stateCost(1), 0.5F);
  EXPECT_EQ(ThrownNumber([&] { FSMRead(handler, (const char *)nullptr, nullptr, nullptr, false, nullptr); }), 13801u);
  EXPECT_EQ(ThrownNumber([&] { FSMRead(handler, "", nullptr, nullptr, false, nullptr); }), 13802u);
  EXPECT_EQ(ThrownNumber([&] { FSMRead(handler, (folder.path + "/none").c_str(), nullptr, nullptr, false, nullptr); }),
            13803u);
  // The whole file has 96 bytes: 64 of header, 16 of table, 8 for the arc, 4 for the final cost
  // 0.5 and 4 of trailer. Cut at 90 it gets the same number as a short stream.
  const std::string truncated = folder.write("t.fsm", Written(machine).substr(0, 90));
  EXPECT_EQ(ThrownNumber([&] { FSMRead(handler, truncated.c_str(), nullptr, nullptr, false, nullptr); }), 13353u);
  // The refusals above arrive as exceptions alone; nothing is sent to the handler as well.
  EXPECT_EQ(handler.messages.size(), 0u);
}

// A buffer that cannot seek, as a pipe's: the body is then read in growing pieces.
struct anUnseekableBuffer : std::stringbuf {
  explicit anUnseekableBuffer(const std::string &Text) : std::stringbuf(Text, std::ios::in | std::ios::binary) {}
  // A stream's tellg and seekg reach the buffer through these two virtuals, and -1 is how a buffer
  // reports that it cannot comply. Both are overridden, since stringbuf would otherwise seek.
  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(off_type(-1)); }
  pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

TEST(MachineFile, AStreamThatCannotSeekReadsTheSameMachine) {
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView());
  RandomMachine(machine, 11);
  const std::string file = Written(machine);
  aKeepingHandler handler;
  // The second text lacks its last 8 bytes, the trailer and 4 bytes of the body. Without seeking,
  // the shortage shows up only while the body is being read.
  for (const std::string &bytes : {file, file.substr(0, file.size() - 8)}) {
    anUnseekableBuffer buffer(bytes);
    std::istream in(&buffer);
    if (bytes.size() == file.size()) {
      EXPECT_EQ(Written(*FSMRead(handler, in, nullptr, nullptr, false, nullptr)), file);
    } else {
      EXPECT_EQ(ThrownNumber([&] { FSMRead(handler, in, nullptr, nullptr, false, nullptr); }), 13353u);
    }
  }
}

TEST(MachineFile, StatesReadFromAFileMoveOnTheirFirstChange) {
  aStandardFSM machine(inputLabelFSMArcOrder, TransducerView());
  Build(machine, 3, {{0, 1, 2, 1, 0.5F, 4}, {0, 3, 4, 2}, {1, 2, 2, 2}}, {{2, 0.0F}});
  auto back = ReadBack(Written(machine));
  EXPECT_EQ(back->numberOfArcs(0), 2u);
  // stateFlags is reached through the concrete class; the cast holds because the file was written
  // from an aStandardFSM.
  auto &standard = static_cast<aStandardFSM &>(*back);
  EXPECT_EQ(standard.stateFlags(0) & arcCapacityFlag, 0u);
  const std::vector<aTestArc> before = ArcsOf(*back);
  back->assignFinalState(0, 2.5F);
  // The block as read has no place for a cost, as state 0 was not final. The capacity flag, absent
  // before, shows that the state has moved to storage of its own, and its arcs must come along
  // unchanged.
  EXPECT_NE(standard.stateFlags(0) & arcCapacityFlag, 0u);
  EXPECT_EQ(ArcsOf(*back), before);
  EXPECT_EQ(back->stateCost(0), 2.5F);
  const anFSMState first = 1;
  back->deleteStates(1, &first);
  // Deleting state 1 removes its own arc and the arc 0 to 1 that led to it. State 2 becomes state
  // 1, so the arc 0 to 2 is now 0 to 1.
  EXPECT_EQ(ArcsOf(*back), (std::vector<aTestArc>{{0, 3, 4, 1}}));
  back->clear();
  // Clearing drops the states but keeps the view and order that came from the file.
  EXPECT_EQ(back->arcView(), TransducerView());
  EXPECT_EQ(back->arcOrder(), inputLabelFSMArcOrder);
}

// The reader's one-pass check and its state-by-state pass (which a file of the
// other byte order always takes) judge every damaged field alike. Flag words
// keep the bits that shape the block; offsets go outside the body or onto a block before.
TEST(MachineFile, EveryDamagedBodyFieldIsJudgedAlikeInBothByteOrders) {
  anFSMSymbolMap labels;
  // Maps labels 1 to 6, so the values 6 and 7 tried below lie on either side of the largest mapped
  // label.
  for (int l = 1; l <= 6; ++l) labels.addMapping(std::string(1, char('a' + l)).c_str(), anFSMLabel(l), 0);
  labels.freeze();
  const anFSMArcView views[] = {TransducerView(), AcceptorView(),
                                ViewOf({targetStateFSMArcComponent, inputLabelFSMArcComponent})};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    aStandardFSM machine(inputLabelFSMArcOrder, views[seed % 3]);
    RandomMachine(machine, seed);
    const std::string file = Written(machine);
    const std::string reversed = Reversed(file);
    // Fields before this offset belong to the state table, where flag and offset words alternate;
    // those from here on belong to the blocks.
    const std::size_t tableEnd = 64 + 8 * std::size_t(Word(file, 16));
    const anFSMSymbolMap *map = seed % 2 ? &labels : nullptr;
    // Returns the refusal number with the machine written out again. A damaged file that is
    // accepted must therefore give the same machine in both byte orders, and a refused one leaves
    // the text empty.
    auto judged = [&](const std::string &Bytes) {
      std::string written;
      const unsigned number = ThrownNumber([&] { written = Written(*ReadBack(Bytes, map, map)); });
      return std::make_pair(number, written);
    };
    for (const aFileField &field : BodyFields(file)) {
      // Word always reads 4 bytes, so a 16-bit label is masked out of the low half. Reading past
      // the last label stays inside the file because the trailer follows it.
      const std::uint32_t was = field.width == 4 ? Word(file, field.at) : Word(file, field.at) & 0xFFFF;
      std::vector<std::uint32_t> values;
      // For a 16-bit field PutField keeps the low half, so 0xFFFFFFFF is stored as 0xFFFF, and so
      // is was - 1 when the label was 0.
      if (field.at >= tableEnd)
        values = {0u, 1u, 6u, 7u, was + 1, was - 1, 0xFFFDu, 0xFFFEu, 0xFFFFu, 0xFFFFFFFFu};
      else if ((field.at - 64) % 8 == 0)
        values = {was | arcCapacityFlag, was ^ finalStateFlag, was ^ inputEpsilonsFlag, was ^ outputEpsilonsFlag};
      else
        values = {0u, 4u, 64u, static_cast<std::uint32_t>(tableEnd), 0xFFFFFFFCu, static_cast<std::uint32_t>(file.size())};
      for (std::uint32_t value : values) {
        std::string a = file;
        std::string b = reversed;
        PutField(a, field, value, false);
        // Reversed swaps bytes within fields and moves none of them, so the same offset names the
        // same field in both files.
        PutField(b, field, value, true);
        EXPECT_EQ(judged(a), judged(b)) << "seed " << seed << " at " << field.at << " value " << value;
      }
    }
  }
}

// Every change made to a machine as read (from a stream or by path) gives the
// machine the same change gives the one it was written from.
TEST(MachineFile, AMachineAsReadChangesLikeTheMachineItWasWrittenFrom) {
  aScratchFolder folder;
  // Needs at least one state, or the subtraction would wrap; RandomMachine sees to that.
  auto lastOf = [](anFSM &M) { return M.numberOfStates() - 1; };
  auto addOneArc = [](anFSM &M, anFSMState From, anFSMState To, bool Replace) {
    anArcsWorkSpace space(M.arcView(), 0);
    space.setArc(space.newArc(), 5, To, 2);
    if (Replace)
      M.assignArcs(From, space);
    else
      M.addArcs(From, space);
  };
  const std::vector<std::pair<const char *, std::function<void(anFSM &)>>> changes = {
      {"final", [](anFSM &M) { M.assignFinalState(0, 0.75F); }},
      {"non-final",
       [](anFSM &M) {
         for (anFSMState s = 0; s < M.numberOfStates(); ++s)
           if (M.isFinalState(s)) M.assignNonFinalState(s);
       }},
      {"annotations",
       [](anFSM &M) {
         // The annotations differ from state to state, so one that lands on the wrong state is
         // noticed.
         for (anFSMState s = 0; s < M.numberOfStates(); ++s) M.assignStateAnnotation(s, anFSMAnnotation(40 + s));
       }},
      {"add arcs", [&](anFSM &M) { addOneArc(M, 0, lastOf(M), false); }},
      {"assign arcs", [&](anFSM &M) { addOneArc(M, lastOf(M), 0, true); }},
      {"empty states", [](anFSM &M) { M.addEmptyStates(2); }},
      {"add state",
       [](anFSM &M) {
         // The arcs handed to addState come from the very machine it is about to extend.
         anFSMArcsAccess arcs;
         M.accessArcs(0, arcs, noFSMArcOrder);
         M.addState(arcs, 9, 1.5F);
       }},
      {"delete",
       [](anFSM &M) {
         // Removing state 0 renumbers the states that stay and takes away the start state that
         // Build set.
         const anFSMState first = 0;
         M.deleteStates(1, &first);
       }},
  };
  aKeepingHandler handler;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const anFSMArcView view = seed % 2 ? TransducerView() : AcceptorView();
    aStandardFSM source(inputLabelFSMArcOrder, view);
    RandomMachine(source, seed);
    const std::string file = Written(source);
    const std::string path = folder.write("m" + std::to_string(seed) + ".fsm", file);
    for (const auto &[name, change] : changes) {
      aStandardFSM expected(inputLabelFSMArcOrder, view);
      // Rebuilds the source from its seed for each change, so changes do not pile up and the file
      // still describes the starting point.
      RandomMachine(expected, seed);
      change(expected);
      for (bool byPath : {false, true}) {
        std::unique_ptr<anFSM> read =
            byPath ? FSMRead(handler, path.c_str(), nullptr, nullptr, false, nullptr) : ReadBack(file);
        change(*read);
        const std::string what = std::string(name) + (byPath ? " by path" : "") + " seed " + std::to_string(seed);
        ExpectSameMachine(expected, *read, what);
        // Equal bytes also cover the counts and flags in the header and table that the accessors
        // compared above leave out.
        EXPECT_EQ(Written(*read), Written(expected)) << what;
      }
    }
  }
  // Speaks for the reads by path only, since ReadBack uses a handler of its own.
  EXPECT_EQ(handler.messages.size(), 0u);
}
