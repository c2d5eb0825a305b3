// The inventory made from what the definition file reader produced.

#include "phonemes/phoneme_definition_file_support.h"

namespace {

// An inventory built from a file with two rejected statements is valid and carries over the
// reader's counts and stress symbol; a symbol whose statement was rejected, such as d, is looked
// up as null.
TEST(PhonemeDefinitionFile, InventoryTakesOverTheResult) {
  aDefinitionReading r;
  ReadDefinitions(FixturePath("one_bad_each.phondef"), r);
  ASSERT_FALSE(r.thrown);
  const aString path(FixturePath("one_bad_each.phondef"));
  aPhonemeInventory inventory(path, r.result);
  EXPECT_TRUE(inventory.isValid());
  EXPECT_EQ(inventory.phonemeDefinitions(), 9);
  EXPECT_EQ(inventory.rejectedDefinitions(), 2u);
  EXPECT_EQ(inventory.primaryStressSymbol(), '\'');
  EXPECT_EQ(inventory.definition('a')->symbol(), 'a');
  EXPECT_EQ(inventory.findDefinition('d'), nullptr);
}

}  // namespace
