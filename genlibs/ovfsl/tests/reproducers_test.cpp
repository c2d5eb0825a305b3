// The machine that once made the splicing of empty-label arcs slow, at a
// small size: its result is pinned so that a faster path cannot change it.
#include <gtest/gtest.h>

#include "fsm_test_support.h"
#include "ovfsl/best_path.h"
#include "ovfsl/compose.h"
#include "ovfsl_test_support.h"
#include "reproducer_machines.h"

namespace {

TEST(Reproducers, EmptyArcStarComposedWithIdentity) {
  constexpr std::uint32_t n = 3000;
  aStandardFSM star(inputLabelFSMArcOrder, TransducerView());
  BuildEmptyArcStar(star, n);
  aStandardFSM identity(inputLabelFSMArcOrder, TransducerView());
  BuildIdentity(identity, 1, 26);
  aKeepingHandler handler;
  aStandardFSM result(noFSMArcOrder, TransducerView());
  FSMCompose(handler, result, star, identity, noComposeAnnotation);
  // The empty arcs are spliced out: the start leads straight to the final
  // pair by one arc per star state, in the star's order, at the summed cost.
  ASSERT_EQ(result.numberOfStates(), 2u);
  EXPECT_EQ(result.startState(), 0u);
  EXPECT_EQ(result.stateCost(1), 0.5F);
  const std::vector<aTestArc> arcs = ArcsOf(result);
  ASSERT_EQ(arcs.size(), n);
  for (std::uint32_t i = 1; i <= n; ++i) {
    const anFSMLabel letter = static_cast<anFSMLabel>(i % 26 + 1);
    const anFSMCost cost = static_cast<anFSMCost>(i % 7) / 1024.0F + static_cast<anFSMCost>(letter) / 1024.0F +
                           static_cast<anFSMCost>(i % 3) / 1024.0F;
    EXPECT_EQ(arcs[i - 1], (aTestArc{0, letter, letter, 1, cost})) << i;
  }
  aStandardFSM best(inputLabelFSMArcOrder, TransducerView());
  EXPECT_EQ(FSMBestPath(best, result), 2u);
  const std::vector<aTestArc> path = ArcsOf(best);
  ASSERT_EQ(path.size(), 1u);
  // The cheapest: i = 546 = 26 * 21 (letter 1, i mod 7 = 0, i mod 3 = 0).
  EXPECT_EQ(path[0], (aTestArc{0, 1, 1, 1, 1.0F / 1024.0F}));
  EXPECT_EQ(best.stateCost(1), 0.5F);
}

} // namespace
