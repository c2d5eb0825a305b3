// The interface's construction checks, seen through a class of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "ovfsl/arcs.h"
#include "ovfsl_test_support.h"

namespace {

// A machine class that only constructs; every operation does nothing.
class aBareFSM : public anFSM {
public:
  // Only the three arguments under test vary; the rest are fixed, so an exception from the
  // constructor can be traced to one of them. The base class constructor does all the checking.
  aBareFSM(char ClassCode, const char *ClassName, const anFSMOperationSet &Supports)
      : anFSM(noFSMArcOrder, DefaultFSMArcView(), nullptr, nullptr, false, "bare", ClassCode, ClassName, Supports) {}
  // The overrides exist so that the class can be instantiated. A pure virtual function added to
  // the interface needs one here as well, or these tests stop compiling. assignArcOrder is left
  // out on purpose of the list, so calls to it reach the base class.
  void accessArcs(anFSMState, anArcsWorkSpace &, anFSMArcOrder) override {}
  void accessArcs(anFSMState, anFSMArcsAccess &, anFSMArcOrder) override {}
  void accessState(anFSMState, anArcsWorkSpace &, anFSMAnnotation &, anFSMCost &, anFSMArcOrder) override {}
  void accessState(anFSMState, anFSMArcsAccess &, anFSMAnnotation &, anFSMCost &, anFSMArcOrder) override {}
  void addArcs(anFSMState, const anArcsWorkSpace &) override {}
  void addArcs(anFSMState, const anFSMArcsAccess &) override {}
  anFSMState addEmptyStates(std::uint32_t) override { return 0; }
  anFSMState addState(const anFSMArcsAccess &, anFSMAnnotation, anFSMCost) override { return 0; }
  void assignArcs(anFSMState, const anArcsWorkSpace &) override {}
  void assignArcs(anFSMState, const anFSMArcsAccess &) override {}
  void assignArcView(anFSMArcView) override {}
  void assignFinalState(anFSMState, anFSMCost) override {}
  void assignNonFinalState(anFSMState) override {}
  void assignState(anFSMState, const anArcsWorkSpace &, anFSMAnnotation, anFSMCost) override {}
  void assignState(anFSMState, const anFSMArcsAccess &, anFSMAnnotation, anFSMCost) override {}
  void assignStateAnnotation(anFSMState, anFSMAnnotation) override {}
  void capacity(std::uint32_t &, std::uint32_t &) override {}
  void capacity(std::uint32_t &) override {}
  void characterize(std::uint32_t &, std::uint32_t &, std::uint32_t &, std::uint32_t &) override {}
  void characterize(std::uint32_t &, std::uint32_t &, std::uint32_t &) override {}
  void clear() override {}
  std::uint32_t deleteStates(std::uint32_t, const anFSMState *) override { return 0; }
  // The fixed answers agree with each other: no state is final, every state is non-final, and the
  // state cost is the worst cost.
  bool isFinalState(anFSMState) const override { return false; }
  bool isNonFinalState(anFSMState) const override { return true; }
  bool isProperEpsilonMachine() const override { return false; }
  bool isProperPhiMachine() const override { return false; }
  anFSMLabel largestInputLabel() override { return FSMNoLabel; }
  anFSMLabel largestOutputLabel() override { return FSMNoLabel; }
  void makeMutable() override {}
  std::uint32_t numberOfArcs(anFSMState) const override { return 0; }
  std::uint32_t numberOfInputEpsilons(anFSMState) const override { return 0; }
  std::uint32_t numberOfOutputEpsilons(anFSMState) const override { return 0; }
  void read(std::istream &) override {}
  void reserve(std::uint32_t, std::uint32_t) override {}
  anFSMAnnotation stateAnnotation(anFSMState) const override { return FSMNoAnnotation; }
  anFSMCost stateCost(anFSMState) const override { return FSMWorstCost; }
  void write(std::ostream &) override {}
  void updateLargestArcCount() override {}
  void releaseArcs(anFSMArcsAccess &) override {}
};

} // namespace

TEST(FSMInterface, ClassCodeNameAndSupportedOperations) {
  const anFSMOperationSet all(accessArcsFSMOperation, writeFSMOperation);
  // Two ranges are joined so that the operations between them, reading among them, stay out. Which
  // ones these are depends on the order of the enumerators, so a new enumerator in the gap is left
  // out too.
  anFSMOperationSet withoutRead(accessArcsFSMOperation, outputLabelMapFSMOperation);
  withoutRead.insertRange(reserveFSMOperation, writeFSMOperation);
  struct {
    const char *name;
    char code;
    const char *className;
    anFSMOperationSet supports;
    unsigned number;
  } cases[] = {
      {"blank code", ' ', "c", all, 13204},        {"delete code", '\x7f', "c", all, 13204},
      {"code 0x80", '\x80', "c", all, 0},           {"code 0xff", '\xff', "c", all, 0},
      {"null name", 'B', nullptr, all, 13205},      {"empty name", 'B', "", all, 13206},
      {"no read", 'B', "c", withoutRead, 13207},    {"required only", 'B', "c", RequiredFSMOperations(), 0},
  };
  // An expected number of 0 means that construction succeeds. The codes 0x80 and 0xff must pass,
  // although they are negative where char is signed; a check for control codes that compares plain
  // char values would refuse them there.
  for (const auto &c : cases) {
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber([&] { aBareFSM fsm(c.code, c.className, c.supports); }, &message), c.number) << c.name;
    if (c.number == 13207) {
      // The refusal lists the full set of required operations, not just the missing one.
      EXPECT_EQ(message.insertImage(2), RequiredFSMOperations().image());
    }
  }
  aBareFSM bare('B', "aBareFSM", RequiredFSMOperations());
  // Constructing with exactly the required operations works, but the inherited assignArcOrder then
  // throws, because this class supplies no version of its own.
  EXPECT_EQ(ThrownNumber([&] { bare.assignArcOrder(inputLabelFSMArcOrder); }), 13219u);
  EXPECT_STREQ(bare.debugId().text(), "bare");
}

TEST(FSMInterface, WritingHelpersTestTheStream) {
  std::ostringstream good;
  anFSM::writeUnsigned32(0x01020304u, good);
  anFSM::writeUnsigned16(0x0506, good);
  anFSM::writeUnsigned8(7, good);
  anFSM::writeCharacter('S', good);
  anFSM::writeCost(1.5F, good);
  // The sizes are 4 + 2 + 1 + 1 + 4 bytes, so nothing is padded or prefixed. The byte order is not
  // checked here.
  EXPECT_EQ(good.str().size(), 12u);
  std::ostringstream failed;
  // The stream has failed before the first write, so every helper that tests it afterwards must
  // throw. The same stream serves all cases, since nothing clears the bit.
  failed.setstate(std::ios::failbit);
  const std::uint16_t values[] = {1, 2};
  const std::uint32_t words[] = {3};
  const anFSMCost costs[] = {0.5F};
  // Nothing written and nothing tested for an empty array.
  anFSM::writeUnsigned16Array(values, 0, failed);
  anFSM::writeUnsigned32Array(nullptr, 0, failed);
  anFSM::writeCostArray(nullptr, 0, failed);
  struct {
    // Each lambda has a type of its own, so std::function is needed to keep them in one array.
    std::function<void()> write;
    unsigned number;
    const char *insert;
  } cases[] = {
      {[&] { anFSM::writeCharacter('\xe4', failed); }, 13220, "\xe4"},
      {[&] { anFSM::writeCost(0.0001F, failed); }, 13221, "1.000000e-04"},
      {[&] { anFSM::writeCostArray(costs, 1, failed); }, 13222, ""},
      {[&] { anFSM::writeUnsigned8(200, failed); }, 13223, "200"},
      {[&] { anFSM::writeUnsigned16(65535, failed); }, 13224, "65535"},
      {[&] { anFSM::writeUnsigned16Array(values, 2, failed); }, 13225, ""},
      {[&] { anFSM::writeUnsigned32(16777215, failed); }, 13226, "16777215"},
      {[&] { anFSM::writeUnsigned32Array(words, 1, failed); }, 13227, ""},
  };
  for (const auto &c : cases) {
    // A new message for each case keeps an insert from an earlier case from satisfying the check.
    // Single values are reported in readable form, so the byte 200 appears as the digits 200 and
    // the cost in its exponent image, while the array helpers leave the insert empty.
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber(c.write, &message), c.number);
    EXPECT_EQ(message.insertImage(1), c.insert) << c.number;
  }
}
