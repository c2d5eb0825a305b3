/*
 * Reads the American English phoneme file through the inventory reader and checks its marks, its
 * phoneme count and the features of chosen symbols. It then checks that the file agrees with its
 * two partners: the phone set the voice's units are named by, and the voice's substitution rules,
 * which are parsed against the same inventory. The fixture reads the file afresh for each test and
 * collects the reader's messages beside the inventory.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/notation/substitution_rules.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "voicedata/voice_phones.h"

namespace {

const std::string phonemeFile = std::string(TTS_DATA_DIR) + "/languages/engusg/xengusg.phondef";

class AmericanPhonemeFileTest : public ::testing::Test {
 protected:
  AmericanPhonemeFileTest() : inventory(aString(phonemeFile.c_str()), messages, false, false) {}

  // Must stay declared before the inventory: members are constructed in this order, and the
  // inventory's constructor is handed this list.
  aMessageList messages;
  aPhonemeInventory inventory;
};

// The reader takes the file without a single message: nothing repaired,
// nothing rejected, every special symbol found.
TEST_F(AmericanPhonemeFileTest, LoadsWithoutAnyMessage) {
  EXPECT_EQ(messages.messageCount(), 0u);
  EXPECT_TRUE(inventory.isValid());
  uint32_t language, lexical, missing, special, repaired, rejected;
  uint8_t unrepaired;
  // Only the return value is tested; false goes with a file that raised no message. The counts are
  // outputs and are not looked at.
  EXPECT_FALSE(inventory.getMessageCounts(language, lexical, missing, special, repaired, rejected, unrepaired));
  EXPECT_EQ(inventory.primaryStressSymbol(), '"');
  EXPECT_EQ(inventory.secondaryStressSymbol(), '.');
  EXPECT_EQ(inventory.tertiaryStressSymbol(), ',');
  EXPECT_EQ(inventory.syllabificationSymbol(), '-');
  // Forty-one phones, the silence and seven marks.
  EXPECT_EQ(int(inventory.phonemeDefinitions()), 49);
  // A symbol the file does not define gives null, so callers must test the result before using it.
  EXPECT_EQ(inventory.findDefinition('4'), nullptr);
}

TEST_F(AmericanPhonemeFileTest, SymbolsCarryTheirClasses) {
  struct aCase {
    char symbol;
    std::vector<aPhonemeFeature> has;
    std::vector<aPhonemeFeature> lacks;
  };
  // The lists need not be complete: a feature in neither list goes unchecked. C and J are stop and
  // fricative at once, which matters because the unit records follow the stop class.
  const aCase cases[] = {
      {'*', {isSilence}, {isVowel, isConsonant}},
      {'&', {isVowel}, {isTenseVowel, isDiphthong, isLabial}},
      {'E', {isVowel, isHighVowel, isFrontVowel, isTenseVowel}, {isDiphthong}},
      {'I', {isVowel, isDiphthong, isTenseVowel}, {isAlveolar}},
      {'@', {isVowel, isLowVowel, isBackVowel}, {}},
      {'p', {isConsonant, isStop, isLabial}, {isVoiced, isFricative}},
      {'g', {isConsonant, isStop, isVelar, isVoiced}, {isSonorant}},
      {'C', {isConsonant, isStop, isFricative}, {isVoiced}},
      {'J', {isConsonant, isStop, isFricative, isVoiced}, {}},
      {'S', {isConsonant, isFricative}, {isStop, isVoiced}},
      {'N', {isConsonant, isNasal, isVelar, isVoiced, isSonorant}, {}},
      {'l', {isConsonant, isLateral, isVoiced}, {isNasal}},
      {'w', {isConsonant, isGlide, isLabial}, {isVowel}},
      {'#', {isBoundary}, {}},
      {'"', {isPrimaryStress}, {}},
      {'$', {isIntermediatePhraseBoundary}, {}},
      {'%', {isIntermediatePhraseBoundary}, {}},
  };
  for (const aCase& c : cases) {
    const aPhonemeDefinition* d = inventory.findDefinition(c.symbol);
    ASSERT_NE(d, nullptr) << c.symbol;
    for (aPhonemeFeature f : c.has) EXPECT_TRUE(d->hasFeature(f)) << c.symbol << " " << f;
    for (aPhonemeFeature f : c.lacks) EXPECT_FALSE(d->hasFeature(f)) << c.symbol << " " << f;
    // Only the four marks are not phones; the silence '*' counts as one.
    EXPECT_EQ(d->isPhone(), c.symbol != '#' && c.symbol != '"' && c.symbol != '$' && c.symbol != '%') << c.symbol;
  }
}

// Every symbol the voice's units are named by is a phone of the file, with
// the stop class the unit records were built for.
TEST_F(AmericanPhonemeFileTest, DefinesEverySymbolOfTheVoice) {
  for (const char* name : {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy",
                           "uh", "uw", "b",  "d",  "g",  "p",  "t",  "k",  "ch", "jh", "f",  "th", "s",  "sh",
                           "hh", "v",  "dh", "z",  "zh", "m",  "n",  "ng", "l",  "r",  "w",  "y",  "pau"}) {
    const aVoicePhone* phone = FindVoicePhone(KalPhoneSet(), name);
    ASSERT_NE(phone, nullptr) << name;
    // A phone may stand for several symbols, as aa does for o and @, and each of them must be
    // defined with the same stop class.
    for (char symbol : phone->symbols) {
      const aPhonemeDefinition* d = inventory.findDefinition(symbol);
      ASSERT_NE(d, nullptr) << name << " " << symbol;
      EXPECT_TRUE(d->isPhone()) << symbol;
      EXPECT_EQ(d->hasFeature(isStop), phone->stop) << symbol;
    }
  }
}

// The voice's rules for the pairs it lacks read against the phoneme file
// without a message: none repaired, none rejected.
TEST_F(AmericanPhonemeFileTest, TheVoicesSubstitutionRulesReadCleanly) {
  const std::string rules = std::string(TTS_DATA_DIR) + "/languages/engusg/kal16usenm.rules";
  aMessageList ruleMessages;
  const aSubstitutionRuleSet set(aString(rules.c_str()), inventory, ruleMessages, false, false);
  EXPECT_EQ(ruleMessages.messageCount(), 0u);
  EXPECT_TRUE(set.isValid());
  // Rules of this kind are counted apart from repaired and rejected ones, so eight of them still
  // leave the message list empty. Adding or removing such a rule in the file means changing this
  // number.
  EXPECT_EQ(set.notFoundRules(), 8u);
  EXPECT_EQ(set.existsRules(), 0u);
  EXPECT_EQ(set.repairedRules() + set.rejectedRules() + set.lexicalErrors(), 0u);
}

}  // namespace
