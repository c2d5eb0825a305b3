// The choice of a unit's context variant from its neighbours.
#include <gtest/gtest.h>

#include <sstream>

#include "getaie/inventory_search.h"
#include "selection_files.h"

namespace {

std::istringstream Stream(const aTestFileWriter& w) {
  return std::istringstream(std::string(w.bytes.begin(), w.bytes.end()));
}

// The unit "a" (offset 500) with two left entries: "a" (1) with the right
// entry "t" (3), then "n" (2) with the right entry that has no set (4).
struct aContextPair {
  explicit aContextPair(const std::vector<aContextRecord>& Records) {
    auto contextIn = Stream(ContextFile(Records, std::string("\0a\0n\0t\0", 7)));
    contexts.read(contextIn);
    auto indexIn = Stream(IndexFile({{'*', 1, 2}, {'*', 0, 0, 100, 10, 1}, {'a', 0, 0, 500, 10, 1, 1}}));
    index.read(indexIn, &contexts);
  }
  aCtxTable contexts;
  aNdxTable index;
};

TEST(ContextChoiceTest, LeftThenRightEntriesThenTheUnitItself) {
  const aContextPair pair(
      {{}, {1, 10, 1, 1000, 2, 3}, {3, 10, 1, 2000, 0, 4}, {5, 10, 1, 3000, 0, 0}, {0, 10, 1, 4000, 0, 0}});
  ASSERT_TRUE(pair.contexts.hasStatus(loadedTableStatus));
  ASSERT_TRUE(pair.index.hasStatus(loadedTableStatus));
  const aNdxTableItem& unit = pair.index.items()[2];
  struct Case {
    char left, right;
    uint32_t offset;
    const char* why;
  };
  const Case cases[] = {
      {'a', 't', 3000, "left and right sets hold the neighbours"},
      {'n', 'h', 4000, "the second left entry; its right entry has no set"},
      {'a', 'h', 4000, "no right entry of the first fits: the left chain goes on"},
      {'e', 't', 3000, "no left entry fits: the right entries of the first"},
      {'e', 'h', 500, "nothing fits: the unit itself"},
      {0, 'h', 4000, "a missing left neighbour is in every set"},
      {'a', 0, 3000, "a missing right neighbour is in every set"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(aSelectionControlObject::FindInvInfo(unit, c.left, c.right)->offset(), c.offset) << c.why;
}

TEST(ContextChoiceTest, CyclicChainsEnd) {
  // Left entries pointing at each other, a right entry pointing at itself.
  const aContextPair pair({{}, {1, 10, 1, 1000, 2, 3}, {3, 10, 1, 2000, 1, 3}, {5, 10, 1, 3000, 0, 3}});
  ASSERT_TRUE(pair.index.hasStatus(loadedTableStatus));
  EXPECT_EQ(aSelectionControlObject::FindInvInfo(pair.index.items()[2], 'e', 'h')->offset(), 500u);
}

}  // namespace
