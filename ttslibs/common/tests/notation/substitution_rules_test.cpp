// Substitution rule files and sets: tokens, repairs and rejections with
// their messages, derived actions, counters, the lists and their ends.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/notation/substitution_rules.h"
#include "phonemes/phoneme_definition_file_support.h"
#include "tree/word_building_fixture.h"

namespace {

// Reads one rule text through a real file and keeps the set together with the messages it caused.
// The inventory and the messages are declared before the set, so they exist when it is read and
// outlive it.
struct aRuleReading {
  explicit aRuleReading(const std::string& text)
      : inventory(MakeTranscriptionInventory()), messages(true) {
    // The scratch file lasts only as long as this constructor, so the set must have read
    // everything by the time it returns.
    const aScratchFile file(text);
    set = std::make_unique<aSubstitutionRuleSet>(aString(file.path()), *inventory, messages,
                                                 false, false);
  }

  // Gives the message numbers in the order they were reported. Returning true from the callback
  // keeps the walk going to the last message.
  std::vector<uint16_t> numbers() {
    std::vector<uint16_t> found;
    messages.forEachMessage(false, [&](const aMessage& message, const std::string&) {
      found.push_back(message.messageNumber());
      return true;
    });
    return found;
  }

  std::unique_ptr<aPhonemeInventory> inventory;
  aMessageList messages;
  std::unique_ptr<aSubstitutionRuleSet> set;
};

// "EXISTS a-b -> c-d" back from a rule: kinds and symbols or features,
// right elements with their actions.
std::string ElementImage(const aSubstitutionRuleElement& e) {
  switch (e.kind()) {
    case phonemeElement: return std::string(1, e.symbol());
    case featureSetElement: return e.featureSet().image();
    case anyElement: return "ANY";
    case oldElement: return "OLD";
    case nullElement: return "NULL";
  }
  // Reached only by a kind outside the enumeration, since each case above returns.
  return "?";
}

// Puts a rule into one line that can be compared with a table entry, showing the actions derived
// for the right side.
std::string RuleImage(const aSubstitutionRule& rule) {
  std::string text = rule.kind() == existsRule ? "EXISTS " : "NOT_FOUND ";
  for (unsigned i = 0; i < rule.leftSideCount(); ++i) {
    if (i > 0) text += '-';
    text += ElementImage(rule.leftSide()[i]);
    // Actions belong to the right side, so a left element with one is a failure even though the
    // image would not show it.
    EXPECT_EQ(rule.leftSide()[i].action(), noAction);
  }
  text += " ->";
  for (unsigned i = 0; i < rule.rightSideCount(); ++i)
    text += " " + ElementImage(rule.rightSide()[i]) + ":" +
            SubstitutionRuleActionImage(rule.rightSide()[i].action());
  return text;
}

// Actions follow from comparing the sides from their ends. Surplus right elements come first and
// are inserted; the rest pair up with the left ones, giving noAction when equal, deleteAction for
// NULL and substituteAction otherwise. In "a -> t,n,a" two of three elements are surplus, so t and
// n are inserted and a stays. A right side shorter than the left, as in "t-a -> n", is rejected.
TEST(SubstitutionRulesTest, RulesAndTheirActions) {
  using namespace std::string_literals;
  const struct {
    // A std::string, because one row holds a zero byte that a C string would end at; its literal
    // needs the s suffix for the same reason.
    std::string line;
    const char* rule;  // empty: rejected
    // In the order reported. A row with neither rule nor messages is a line that is passed over in
    // silence, not a rejected rule.
    std::vector<uint16_t> messages;
  } cases[] = {
      {"EXISTS a-t -> t-a", "EXISTS a-t -> t:substituteAction a:substituteAction", {}},
      {"EXISTS a-t -> a-t", "EXISTS a-t -> a:noAction t:noAction", {}},
      {"NOT_FOUND t -> n-t", "NOT_FOUND t -> n:insertAction t:noAction", {}},
      {"EXISTS a-t -> a-NULL", "EXISTS a-t -> a:noAction NULL:deleteAction", {}},
      {"EXISTS a -> t-OLD,ANY", "EXISTS a -> t:insertAction OLD:insertAction ANY:substituteAction", {}},
      {"EXISTS VOWEL|NASAL-t -> OLD-t", "EXISTS { 3 29 }-t -> OLD:substituteAction t:noAction", {}},
      {"  EXISTS ANY -> ANY", "EXISTS ANY -> ANY:noAction", {}},
      {"EXISTS t-a -> n", "", {26636}},
      {"EXISTS VOWEL -> NULL", "", {26638}},
      {"EXISTS a -> ", "", {26630}},
      // Without the blank after it the arrow is a hyphen and an undefined ">".
      {"EXISTS a ->", "", {26624, 26632}},
      {"EXISTS a  -> t", "", {26618, 26624, 26632}},
      {"EXISTS x -> t", "", {26624, 26634}},
      {"EXISTS at -> t", "EXISTS a -> t:substituteAction", {26618}},
      {"EXISTS VOWEL NASAL -> t", "EXISTS { 3 29 } -> t:substituteAction", {26639}},
      {"EXISTS VOWEL|VOWEL -> t", "EXISTS { 3 } -> t:substituteAction", {26644}},
      {"EXISTS STRESS -> t", "", {26645, 26625, 26634}},
      {"EXISTS a -> t,n,a", "EXISTS a -> t:insertAction n:insertAction a:noAction", {26612}},
      {"EXISTS a,t -> t", "EXISTS a -> t:substituteAction", {26614, 26618}},
      {"EXISTS a- -> t", "", {26608}},
      {"EXISTS a -> t-", "EXISTS a -> t:substituteAction", {26629}},
      {"EXISTS NULL-a -> t", "EXISTS a -> t:substituteAction", {26604, 26616}},
      {"EXISTS a -> t\x01", "EXISTS a -> t:substituteAction", {26602}},
      {"EXISTS a -> t\0"s, "EXISTS a -> t:substituteAction", {26602}},
      {"EXISTS", "", {}},
      {"comment EXISTS a -> t", "", {}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    aRuleReading reading(c.line + "\n");
    EXPECT_EQ(reading.numbers(), c.messages);
    aSubstitutionRuleSet& set = *reading.set;
    // Bad rules cost only themselves; the set stays valid even when none survives.
    EXPECT_TRUE(set.isValid());
    // The lists must not be asked for a first rule here, as an empty list answers with an
    // exception.
    if (*c.rule == '\0') {
      EXPECT_EQ(set.existsRules() + set.notFoundRules(), 0u);
      continue;
    }
    ASSERT_EQ(set.existsRules() + set.notFoundRules(), 1u);
    const aSubstitutionRule& rule =
        set.existsRules() == 1 ? *set.firstExistsRule() : *set.firstNotFoundRule();
    EXPECT_EQ(RuleImage(rule), c.rule);
    // Repairs are counted by rule and not by message: "EXISTS a,t -> t" reports two faults but
    // counts once.
    EXPECT_EQ(set.repairedRules(), c.messages.empty() ? 0u : 1u);
  }
}

TEST(SubstitutionRulesTest, MessagesNameTheirPlace) {
  aRuleReading reading("\nEXISTS at -> t\nEXISTS a -> t-x\n");
  const aMessage* misplaced = reading.messages.firstMessage();
  ASSERT_NE(misplaced, nullptr);
  EXPECT_EQ(misplaced->messageNumber(), 26618);
  EXPECT_EQ(misplaced->severity(), warningSeverity);
  EXPECT_EQ(misplaced->insertImage(1), "9");
  EXPECT_EQ(misplaced->insertImage(2), "2");
  EXPECT_EQ(misplaced->insertImage(3), "t");
  EXPECT_EQ(reading.numbers(), (std::vector<uint16_t>{26618, 26624}));
  EXPECT_EQ(reading.messages.lastMessage()->insertImage(2), "3");
  EXPECT_EQ(reading.messages.lastMessage()->insertImage(3), "x");
}

// A zeroed or junk file has a fault at nearly every byte: the messages stop
// at a bound, with one saying so, instead of growing with the file.
TEST(SubstitutionRulesTest, ADamagedFileGivesBoundedMessages) {
  // The three texts spread the faults differently: over one long run of zero bytes, behind an
  // otherwise good rule, and across two lines, which shows that the bound covers the whole file
  // and not each line.
  for (const std::string& damaged : {std::string(20000, '\0'), "EXISTS a -> t" + std::string(5000, '\x01') + "\n",
                                     std::string(3000, '\x02') + "\n" + std::string(3000, '\0')}) {
    aRuleReading reading(damaged);
    const std::vector<uint16_t> numbers = reading.numbers();
    // 100 ordinary messages and the closing one make 101.
    ASSERT_EQ(numbers.size(), 101u) << damaged.substr(0, 20);
    EXPECT_EQ(numbers.back(), 26646);
    EXPECT_EQ(reading.messages.lastMessage()->insertImage(1), "100");
  }
}

TEST(SubstitutionRulesTest, ListsKeepFileOrderAndTheCountersAddUp) {
  // The six rules are parted by CR LF, a lone CR and LF, and the last has no line end, so each
  // form must separate rules without losing any.
  aRuleReading reading(
      "EXISTS a -> t\r\nNOT_FOUND t -> n-t\rEXISTS t -> a\nEXISTS at -> a\n"
      "EXISTS t-a -> n\nNOT_FOUND a -> OLD");
  aSubstitutionRuleSet& set = *reading.set;
  EXPECT_EQ(set.existsRules(), 3u);
  EXPECT_EQ(set.notFoundRules(), 2u);
  // The repaired rule is also among those kept: 3 + 2 kept and 1 rejected make up the six in the
  // file.
  EXPECT_EQ(set.repairedRules(), 1u);
  EXPECT_EQ(set.rejectedRules(), 1u);
  // A misplaced but known symbol is repaired without counting as a lexical error.
  EXPECT_EQ(set.lexicalErrors(), 0u);
  std::vector<std::string> exists;
  // The loop stops by comparing with the last rule, because asking that one for its successor
  // raises an exception and does not return null.
  for (aSubstitutionRule* rule = set.firstExistsRule();; rule = rule->nextRule()) {
    exists.push_back(RuleImage(*rule));
    if (rule == set.lastExistsRule()) break;
  }
  EXPECT_EQ(exists, (std::vector<std::string>{"EXISTS a -> t:substituteAction",
                                              "EXISTS t -> a:substituteAction",
                                              "EXISTS a -> a:noAction"}));
  EXPECT_EQ(RuleImage(*set.lastNotFoundRule()), "NOT_FOUND a -> OLD:substituteAction");
  ExpectFailure([&] { set.lastExistsRule()->nextRule(); }, 28601, listError);
  ExpectFailure([&] { set.add(nullptr); }, 26801, NULLError);
  // The set refuses this rule and does not take it over, so the test still owns it and deletes it
  // below.
  auto* rule = new aSubstitutionRule(existsRule, 1, new aSubstitutionRuleElement[1], 1,
                                     new aSubstitutionRuleElement[1]);
  ExpectFailure([&] { set.add(rule); }, 26802, operationError);
  delete rule;
}

TEST(SubstitutionRulesTest, AnEmptyFileGivesAnEmptyValidSet) {
  aRuleReading reading("");
  aSubstitutionRuleSet& set = *reading.set;
  // Having no rules is not a fault. Each of the four accessors then fails with its own number,
  // which tells the caller which list and which end was asked for.
  EXPECT_TRUE(set.isValid());
  ExpectFailure([&] { set.firstExistsRule(); }, 28701, emptyListError);
  ExpectFailure([&] { set.firstNotFoundRule(); }, 28702, emptyListError);
  ExpectFailure([&] { set.lastExistsRule(); }, 28703, emptyListError);
  ExpectFailure([&] { set.lastNotFoundRule(); }, 28704, emptyListError);
}

TEST(SubstitutionRulesTest, FilesThatCannotBeReadAreFatal) {
  std::unique_ptr<aPhonemeInventory> inventory(MakeTranscriptionInventory());
  // Although a message list is at hand, a file that cannot be opened raises an exception, since
  // there would be no rules to go on with.
  aMessageList messages(true);
  const std::string missing = testing::TempDir() + "/no-such-rules.txt";
  const anException failure = ExpectFailure(
      [&] { aSubstitutionRuleSet set(aString(missing), *inventory, messages, false, false); },
      26622, pathOpenError);
  // The path is part of the message, so the user can see which file was meant.
  EXPECT_EQ(failure.message().insertImage(1), missing);
  ExpectFailure(
      [&] {
        aSubstitutionRuleSet set(aString(testing::TempDir()), *inventory, messages, false, false);
      },
      15106, pathOpenError);  // a folder: refused where every data file is opened
}

TEST(SubstitutionRulesTest, RulesRefuseEmptySides) {
  // Each row spoils a single argument and leaves the others good, so the number shows which check
  // fired; the kind separates a zero count from a null array.
  const struct {
    unsigned left, right;
    bool leftArray, rightArray;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {
      {0, 1, true, true, 26701, zeroError},
      {1, 0, true, true, 26702, zeroError},
      {1, 1, false, true, 26703, NULLError},
      {1, 1, true, false, 26704, NULLError},
  };
  for (const auto& c : cases)
    ExpectFailure(
        [&] {
          aSubstitutionRule rule(existsRule, c.left,
                                 c.leftArray ? new aSubstitutionRuleElement[1] : nullptr, c.right,
                                 c.rightArray ? new aSubstitutionRuleElement[1] : nullptr);
        },
        c.number, c.kind);
  // The constructor takes a kind that is not in the enumeration without complaint; it is print
  // that finds it out.
  aSubstitutionRule odd(static_cast<aSubstitutionRuleKind>(0), 1, new aSubstitutionRuleElement[1],
                        1, new aSubstitutionRuleElement[1]);
  std::ostringstream out;
  ExpectFailure([&] { odd.print(out, ""); }, 26705, valueError);
}

TEST(SubstitutionRulesTest, PrintShowsBothListsWithTheirElements) {
  // One rule for each list, chosen so that a symbol, a feature set and the special elements are
  // all printed.
  aRuleReading reading("EXISTS a -> t\nNOT_FOUND VOWEL -> ANY-OLD\n");
  std::ostringstream out;
  reading.set->print(out, "");
  const std::string text = out.str();
  // The output contains addresses that differ from run to run, so fragments are looked for and the
  // parts after "0x" are left out.
  for (const char* part :
       {"Substitution rule set at 0x", "   isValidField is true;\n", "   existsRulesField is 1;\n",
        "EXISTS rules {\n", "EXISTS substitution rule at 0x", "kindField is existsRule;\n",
        "leftSideCountField is 1;\n", "leftSideField is at 0x", "} // end leftSideField is at 0x",
        "rightSideField is at 0x", "substitution rule element at 0x", "kindField is phonemeElement;\n",
        "actionField is substituteAction;\n", "symbolField is \"t\";\n", "featureSetField is { 3 };\n",
        "} // end EXISTS rules\n", "NOT_FOUND rules {\n", "} // end NOT_FOUND substitution rule at 0x",
        "} // end NOT_FOUND rules\n", "} // end Substitution rule set at 0x"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
