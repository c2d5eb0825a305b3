// Phone durations for 1000 phones with 20 factors and a three-level tree.
#include <benchmark/benchmark.h>

#include "../../qinton/tests/intonation_tree.h"
#include "mldur/duration_calculation.h"
#include "mldurcom/universal_factors.h"

namespace {

// A pattern of exactly one item. With the default priority 0 it is as preferred as a branch
// without tests.
anMLDurationLevel Single(int32_t Type, int32_t Priority = 0) {
  anMLDurationLevel level;
  level.itemCount = 1;
  level.priority = Priority;
  if (Type == stringOperand) level.items[0].setString("a");
  if (Type == integerOperand) level.items[0].setInteger(0);
  if (Type == featureSetOperand) level.items[0].setFeatureSet(0, 0); // matches every phone
  return level;
}

std::unique_ptr<anMLDurationNode> Inner(uint32_t Position, int32_t Type, std::unique_ptr<anMLDurationNode> Tested,
                                        std::unique_ptr<anMLDurationNode> Otherwise) {
  auto node = std::make_unique<anMLDurationNode>();
  node->branches.resize(2);
  anMLDurationTest test;
  test.factorPosition = Position;
  test.includeExclude = 1;
  test.levels = {Single(Type)};
  node->branches[0].tests = {test};
  node->branches[0].child = std::move(Tested);
  // This branch has no tests and scores 0.0, and so does a match on the first.
  // ChooseMLDurationBranch keeps the earlier of equal scores, so the tested branch has to come
  // first.
  node->branches[1].child = std::move(Otherwise);
  return node;
}

// Single-valued factors first: the leaves weigh the first fourteen.
const int32_t factorRows[20] = {0, 1, 2, 5, 6, 15, 16, 18, 28, 29, 36, 56, 63, 87, 20, 21, 22, 23, 88, 89};

std::unique_ptr<anMLDurationNode> Leaf() {
  auto leaf = std::make_unique<anMLDurationNode>();
  leaf->type = leafDurationNode;
  for (uint32_t i = 0; i < 14; ++i) {
    anMLDurationLeafFactor factor;
    factor.universalFactor = static_cast<uint32_t>(factorRows[i]);
    // Leaf factor i is weighed against factor-map position i, so this loop must follow the order
    // of factorRows. The pattern has one item, and a factor that returned two values would raise
    // 42501.
    factor.parameters.push_back({Single(UniversalFactorValueType(factor.universalFactor)), 0.01});
    leaf->leafFactors.push_back(std::move(factor));
  }
  return leaf;
}

// This name hides the library function it measures. The call in the loop still reaches that one
// through argument-dependent lookup on its argument types.
void MLPhoneDuration(benchmark::State &state) {
  anMLDurationInformation information;
  information.calculationMethod = 2;
  information.factorMap.assign(std::begin(factorRows), std::end(factorRows));
  // Positions index factorRows, so 5 means row 15 and 12 means row 63. A phone passes two or three
  // inner nodes before its leaf.
  information.root = Inner(0, stringOperand, Inner(5, integerOperand, Leaf(), Leaf()),
                           Inner(12, stringOperand, Leaf(), Inner(5, integerOperand, Leaf(), Leaf())));
  anIntonationTreeBuilder tree;
  // At one phoneme per letter a minor phrase has 74, and fourteen of them 1036, enough for the
  // limit of 1000 below.
  for (int minor = 0; minor < 14; ++minor)
    tree.minorPhrase({Accented("tana"), Plain("dat"), Accented("nadi"), Plain("ti"), Accented("dana"), Plain("tin"),
                      Accented("nat"), Plain("ta"), Accented("adna"), Plain("ndat"), Plain("ta"), Plain("n"),
                      Plain("da"), Plain("ti"), Plain("na"), Plain("ta"), Plain("ni"), Plain("da"), Plain("t"),
                      Plain("an"), Plain("ta"), Plain("na"), Plain("ta"), Plain("na"), Plain("tand"), Plain("i"),
                      Plain("tan"), Plain("dad"), Plain("nt"), Plain("an")});
  // The cursors are made beforehand to keep the walk along the tree out of the timing.
  std::vector<aPhoneCursor> phones;
  for (aTreeNode *node = tree.tree->phonemeLevel().first(); node != nullptr && phones.size() < 1000;
       node = node->nextNodeField)
    phones.push_back(aPhoneCursor::At(static_cast<aPhoneme *>(node)));
  anMLDurationContext context(information);
  for (auto _ : state)
    for (const aPhoneCursor &phone : phones) benchmark::DoNotOptimize(MLPhoneDuration(phone, context));
  state.counters["phones"] = static_cast<double>(phones.size());
}
BENCHMARK(MLPhoneDuration);

} // namespace
