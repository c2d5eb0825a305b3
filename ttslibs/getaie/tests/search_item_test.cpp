// Search items seen as phonemes, their chains and containers, and the
// guards of the chain operations and of the context choice.
#include "getaie/search_item.h"

#include <gtest/gtest.h>

#include "cppbase/exception.h"
#include "getaie/inventory_search.h"
#include "selection_support.h"

namespace {

// Gives 0 when Step raises nothing. A wrong kind is reported as a failure, but the number is still
// returned for the caller to compare.
uint16_t RaisedNumber(const std::function<void()>& Step, anExceptionKind Kind) {
  try {
    Step();
  } catch (const anException& e) {
    EXPECT_EQ(e.kind(), Kind);
    return e.message().messageNumber();
  }
  return 0;
}

class SearchItemTest : public ::testing::Test, public aSelectionFixture {};

// An item wrapping a tree phoneme takes timing, stress and word position from it, while a new
// definition changes the item alone.
TEST_F(SearchItemTest, ItemsAnswerForTheirWrappedPhonemeOrStandAlone) {
  aMinorPhrase* minor = phrase("an", 70);
  aPhoneme* a = minor->firstPhoneme();
  a->stressLevelField = primaryStress;
  aFastContainer container;
  anAIESearchItem* item = container.copyOf(*a);
  // The wrapped phoneme's 70 ms must win over this 5, as the duration check below shows.
  item->assignDuration(5);
  item->assignDefinition('e');
  EXPECT_EQ(item->symbol(), 'e');
  EXPECT_EQ(a->symbol(), 'a') << "the tree phoneme is not touched";
  EXPECT_EQ(item->originalDefinition()->symbol(), 'a');
  EXPECT_EQ(item->duration(), 70u);
  EXPECT_EQ(item->startTime(), 100u);
  EXPECT_EQ(item->stressLevel(), primaryStress);
  EXPECT_TRUE(item->startsWord());
  EXPECT_FALSE(item->endsWord());
  EXPECT_EQ(item->minorPhrase(), minor);
  EXPECT_EQ(item->firstAIESelectionItem(), nullptr);

  // With no phoneme to wrap, the item keeps the definition it was built with, so assigning 'n'
  // leaves it a 't', and its timing and stress are defaults.
  anAIESearchItem alone(nullptr, builder.tree->phonemeInventory()->definition('t'), nullptr);
  alone.assignDefinition('n');
  EXPECT_EQ(alone.symbol(), 't');
  EXPECT_EQ(alone.duration(), UndefinedTiming);
  EXPECT_EQ(alone.stressLevel(), unstressed);
  EXPECT_FALSE(alone.startsWord());
  EXPECT_EQ(alone.originalDefinition()->symbol(), 't');
  EXPECT_EQ(alone.symbolImage(), "t");
}

TEST_F(SearchItemTest, ChainsInsertDeleteAndCopy) {
  aMinorPhrase* minor = phrase("a");
  aFastContainer container;
  anAIESearchItem* a = container.copyOf(*minor->firstPhoneme());
  // The unit name runs from the given item to the matched one. The chain becomes t, a, n, so the
  // name from t is "t-a" and leaves n out.
  a->matched = true;
  auto* n = static_cast<anAIESearchItem*>(a->insertAbstractPhoneme('n', afterInsertionPosition, placeInSameSegment));
  auto* t = static_cast<anAIESearchItem*>(a->insertAbstractPhoneme('t', beforeInsertionPosition, placeInSameSegment));
  EXPECT_EQ(n->wrapped(), minor->firstPhoneme());
  EXPECT_EQ(ChainHead(n), t);
  EXPECT_EQ(aSelectionControlObject::unitName(t), aString("t-a"));
  // The copy is made before the deletion and must keep t, a, n while the original shrinks to t, n.
  anAIESearchItem* copy = container.copyChain(t);
  a->deleteAbstractPhoneme();
  EXPECT_EQ(t->next(), n);
  EXPECT_EQ(n->previous(), t);
  EXPECT_EQ(aSelectionControlObject::unitName(t), aString("t-n")) << "no matched item: the whole chain";
  EXPECT_EQ(aSelectionControlObject::unitName(copy), aString("t-a"));
  // The comparison runs from the given items onwards: from its third item the copy equals n, but
  // from the heads a stands against n.
  EXPECT_TRUE(SameSymbols(copy->next()->next(), n));
  EXPECT_FALSE(SameSymbols(copy, t));
  // The inventory of the fixture defines no 'q'.
  EXPECT_THROW(a->insertAbstractPhoneme('q', afterInsertionPosition, placeInSameSegment), anException)
      << "an undefined symbol";
}

TEST_F(SearchItemTest, GuardsOfTheChainOperations) {
  aMinorPhrase* minor = phrase("a");
  // The item wraps a real phoneme but is built with a null first argument, unlike those made by a
  // container, so it cannot insert a neighbour.
  anAIESearchItem outside(nullptr, minor->firstPhoneme()->definition(), minor->firstPhoneme());
  EXPECT_EQ(
      RaisedNumber([&] { outside.insertAbstractPhoneme('n', afterInsertionPosition, placeInSameSegment); }, NULLError),
      39001);
  EXPECT_EQ(RaisedNumber([&] { outside.addDerived(nullptr); }, NULLError), 39002);
}

TEST_F(SearchItemTest, AFailingContextChoiceLeavesAnEmptyCandidate) {
  // The index holds both "a" and "a-n", so the failure comes from the missing neighbours and not
  // from a lack of units.
  bind({"*-*", "a", "a-n"});
  phrase("an");
  // A phoneme outside any syllable: its neighbours cannot be found.
  const aPhonemeDefinition* a = builder.tree->phonemeInventory()->definition('a');
  aTTSTree& t = *builder.tree;
  aPhoneme* loose = t.phonemeLevel().createNode<aPhoneme>(t, nullptr, &t, a, a, unstressed, false, nucleusSegment,
                                                          false, false, 0u, 80u, 80u, 0u, 0u, nullptr);
  aSelectionControlObject search(tables.indexTable());
  search.setMessages(&messages);
  anAIESearchResult result;
  // The failure is not thrown to the caller. It shows as a false result, a count of 0 and one
  // fatal message in the list, while the unit name still tells that 'a' had been matched.
  EXPECT_FALSE(search.searchInventory(loose, loose, result, false));
  EXPECT_EQ(result.count, 0u);
  EXPECT_EQ(search.unitName(), aString("a"));
  EXPECT_EQ(numbers(), std::vector<uint16_t>{39303});
  ASSERT_NE(messages.firstMessage(), nullptr);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
}

}  // namespace
