#include <gtest/gtest.h>

#include <string>

#include "common/notation/substitution_rules.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "voicedata/voice_phones.h"

namespace {

const std::string folder = std::string(TTS_DATA_DIR) + "/languages/itaits";

class ItalianPhonemeFileTest : public ::testing::Test {
 protected:
  ItalianPhonemeFileTest() : inventory(aString((folder + "/xitaits.v001.phondef").c_str()), messages, false, false) {}

  aMessageList messages;
  aPhonemeInventory inventory;
};

// The file reads without a message and has the marks the front end and
// the tree need.
TEST_F(ItalianPhonemeFileTest, LoadsWithoutAnyMessage) {
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_TRUE(inventory.isValid());
  EXPECT_EQ(inventory.primaryStressSymbol(), '"');
  EXPECT_EQ(inventory.syllabificationSymbol(), '-');
  // Thirty-three phones, the silence and four marks.
  EXPECT_EQ(int(inventory.phonemeDefinitions()), 38);
}

// Every phone of the Italian voices names a phone of the file, with the
// stop class its unit records were built for; stressed vowels share the
// plain vowel's symbol.
TEST_F(ItalianPhonemeFileTest, DefinesEverySymbolOfTheVoices) {
  for (const aVoicePhone& phone : ItalianPhoneSet().phones) {
    ASSERT_EQ(phone.symbols.size(), 1u) << phone.name;
    const aPhonemeDefinition* d = inventory.findDefinition(phone.symbols[0]);
    ASSERT_NE(d, nullptr) << phone.name;
    EXPECT_TRUE(d->isPhone()) << phone.name;
    EXPECT_EQ(d->hasFeature(isStop), phone.stop) << phone.name;
    EXPECT_EQ(phone.fallback, phone.name.size() == 2 && phone.name[1] == '1') << phone.name;
    EXPECT_TRUE(!phone.fallback || d->hasFeature(isVowel)) << phone.name;
  }
}

TEST_F(ItalianPhonemeFileTest, TheVoicesSubstitutionRulesReadCleanly) {
  aMessageList ruleMessages;
  const aSubstitutionRuleSet set(aString((folder + "/ititsubs.rules").c_str()), inventory, ruleMessages, false, false);
  EXPECT_EQ(ruleMessages.messageCount(), 0u);
  EXPECT_TRUE(set.isValid());
  EXPECT_EQ(set.notFoundRules(), 13u);
  EXPECT_EQ(set.repairedRules() + set.rejectedRules() + set.lexicalErrors(), 0u);
}

}  // namespace
