// Substitution rules in selection: EXISTS rules rewrite the tree before
// selection, NOT_FOUND rules rewrite search items when no unit is found.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "getaie/inventory_search.h"
#include "getaie/selection.h"
#include "getaie/substitution_rules_resource.h"
#include "cppbase/exception.h"
#include "cppbase/paths.h"
#include "selection_support.h"

namespace {

// Checks substitution rules from two sides: EXISTS rules through substituteExisting, which
// rewrites phonemes in the tree, and NOT_FOUND rules through unit selection or trySubstitutions,
// which rewrite search items and leave the phonemes alone. Most tests write rule text with
// rules(), name the units with bind(), build a phrase and hand ruleBinding to a processor or
// search object. Outcomes are read back as spellings, item lists and the message numbers gathered
// by the fixture, where an empty list means nothing was reported.
std::string ChainSpelling(const anAIESearchItem* Head) {
  std::string symbols;
  for (; Head != nullptr; Head = Head->next()) symbols += Head->symbol();
  return symbols;
}

// Follows just the links directly under Chain, in link order; chains derived from those need a
// call of their own. A chain with nothing derived gives an empty vector.
std::vector<std::string> DerivedSpellings(const anAIESearchItem& Chain) {
  std::vector<std::string> spellings;
  for (const anAIESearchItem* d = Chain.firstDerived(); d != nullptr; d = d->nextDerived())
    spellings.push_back(ChainSpelling(d));
  return spellings;
}

class SubstitutionTest : public ::testing::Test, public aSelectionFixture {
 protected:
  // Binds the rules of Text read against Inventory (the tree's by default).
  void rules(const std::string& Text, const aPhonemeInventory* Inventory = nullptr) {
    const std::string path = FreshTestFolder() + "/rules.txt";
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before bind reads it. Binary mode keeps the line ends as the case spelled them.
    std::ofstream(path, std::ios::binary) << Text;
    // A separate list keeps messages from reading the rules out of numbers(), which the tests use
    // for what happens when rules are applied.
    aMessageList reading(true);
    // A failed ASSERT leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(ruleBinding.bind(aSubstitutionRulesFileName(
        &reading, Inventory != nullptr ? Inventory : builder.tree->phonemeInventory(), aString(path.c_str()))));
    // bind also succeeds for an empty file name, with a null rule set, so its result alone does
    // not prove that rules were read.
    ASSERT_NE(ruleBinding.ruleSet(), nullptr);
    ASSERT_EQ(reading.messageCount(), 0u) << Text;
  }

  // A member because processors and searches are given its address and must find it alive; each
  // rules() call rebinds it.
  aSubstitutionRulesResource ruleBinding;
};

TEST_F(SubstitutionTest, ExistsRulesRewriteThePhrase) {
  struct Case {
    const char* what;
    std::string rules, symbols, expected;
    int stressed = -1;  // the phoneme with primary stress
  };
  // The scan moves forward only. With t -> h-t, "ata" passes a, turns t into h-t and goes on at
  // the last a, so the new t is not matched again and the insertion ends. With n -> t and a-t ->
  // a-h, "ann" fails a-t at the start, then both n change; the "at" this creates lies behind the
  // scan and stays.
  const Case cases[] = {
      {"every match is rewritten", "EXISTS a -> n\n", "ana", "nnn"},
      {"a pair is rewritten where it stands", "EXISTS a-n -> t-n\n", "anan", "tntn"},
      {"an insertion goes before the position; the scan goes on after the stretch", "EXISTS t -> h-t\n", "ata", "ahta"},
      {"NULL deletes; the scan goes on after the shortened stretch", "EXISTS a-h -> a-NULL\n", "ahah", "aa"},
      {"deleting the first and the last phoneme", "EXISTS a -> NULL\n", "ana", "n"},
      {"a boundary looks at the word-final phoneme without taking a place", "EXISTS #-n -> #-t\n", "nan", "nat"},
      {"a stress mark looks at the stressed phoneme without taking a place", "EXISTS '-a -> '-e\n", "aa", "ae", 1},
      {"a feature set matches every phoneme holding it", "EXISTS VOWEL -> h\n", "ane", "hnh"},
      {"ANY matches whatever stands there", "EXISTS t-ANY -> t-h\n", "tat", "tht"},
      {"a rule failing further on does not skip the phonemes it passed", "EXISTS n -> t\nEXISTS a-t -> a-h\n", "ann",
       "att"},
      {"an inserted OLD repeats the original phoneme", "EXISTS a -> t-OLD,n\n", "a", "tan"},
      {"the first matching rule is the one applied", "EXISTS a -> t\nEXISTS a -> n\n", "a", "t"},
      {"no rule matches", "EXISTS e -> a\n", "ana", "ana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules(c.rules);
    bind({"*-*"});
    aMinorPhrase* minor = phrase(c.symbols);
    if (c.stressed >= 0) {
      aPhoneme* p = minor->firstPhoneme();
      // The walk has no end test, so stressed must be below the number of phonemes; 1 in "aa"
      // reaches the second a.
      for (int i = 0; i < c.stressed; ++i) p = static_cast<aPhoneme*>(p->nextNode());
      p->stressLevelField = primaryStress;
    }
    // Called directly, so the spelling shows the effect of the EXISTS pass without any unit
    // selection after it.
    aGetAIEProcessor(tables, &ruleBinding, 0).substituteExisting(*builder.tree, *minor);
    EXPECT_EQ(Spelling(*minor), c.expected);
    EXPECT_EQ(numbers(), std::vector<uint16_t>{});
  }
}

TEST_F(SubstitutionTest, ExistsRulesAreSkippedWhenSwitchedOffAndFailuresAreReported) {
  rules("EXISTS a -> n\n");
  bind({"*-*"});
  aMinorPhrase* minor = phrase("a");
  // The fourth argument switches the EXISTS pass off: the bound rule matches "a", yet the phrase
  // must stay as it is.
  aGetAIEProcessor(tables, &ruleBinding, 0, false).substituteExisting(*builder.tree, *minor);
  EXPECT_EQ(Spelling(*minor), "a");

  // Rules read against an inventory that knows "x", applied to a tree whose
  // inventory does not.
  std::unique_ptr<aPhonemeInventory> wider(MakeSelectionInventory('x'));
  // rules() demands a reading without messages, so x is accepted here and the failure can only
  // come when the rule is applied to the tree.
  rules("EXISTS a -> x\n", wider.get());
  aGetAIEProcessor(tables, &ruleBinding, 0).substituteExisting(*builder.tree, *minor);
  EXPECT_EQ(Spelling(*minor), "a");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{28401});

  // The tree refuses to lose a word's only phoneme.
  rules("EXISTS a -> NULL\n");
  aGetAIEProcessor(tables, &ruleBinding, 0).substituteExisting(*builder.tree, *minor);
  EXPECT_EQ(Spelling(*minor), "a");
  // The list is not emptied between the calls, so the earlier 28401 stays in front of the new
  // number.
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{28401, 27147}));
}

TEST_F(SubstitutionTest, NotFoundRulesFindUnitsUnderRewrittenSpellings) {
  // A unit's place in units gives the last number of its items: the third unit has 300, the fourth
  // 400.
  struct Case {
    const char* what;
    std::vector<std::string> units;
    std::string rules, symbols;
    bool allowed;
    std::vector<std::vector<anItem>> expected;  // per sound, silences included
  };
  // For "an" the pair a-n is not among the units, so the first case searches a-t instead and gets
  // the unit at 300. With the same units and matching substitution off, that sound takes two items
  // at 100, while n-* is still found directly at 400.
  const Case cases[] = {
      {"a pair found under another symbol",
       {"*-*", "*-a", "a-t", "n-*"},
       "NOT_FOUND a-n -> a-t\n",
       "an",
       true,
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{8, 0x2A, "a-t", 300}},
        {{8, 0x2A, "n-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
      {"an inserted symbol makes a three-phoneme unit over two phonemes",
       {"*-*", "*-a", "a-h-n"},
       "NOT_FOUND a-n -> a-h-n\n",
       "an",
       true,
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{8, 0x3A, "a-h-n", 300}},
        {{1, 0x0E, "a-h-n", 300}},
        {{8, 0x2A, "*-*", 100}}}},
      {"substitution while matching switched off: the halves through silence",
       {"*-*", "*-a", "a-t", "n-*"},
       "NOT_FOUND a-n -> a-t\n",
       "an",
       false,
       {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
        {{6, 0x3E, "*-*", 100}, {7, 0x08, "*-n", 100}},
        {{8, 0x2A, "n-*", 400}},
        {{8, 0x2A, "*-*", 100}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules(c.rules);
    bind(c.units);
    aMinorPhrase* minor = phrase(c.symbols);
    // The rule texts hold no EXISTS rule, so the fourth argument has nothing to act on; the fifth
    // is the switch the cases vary.
    aGetAIEProcessor(tables, &ruleBinding, 0, true, c.allowed).processMinor(*builder.tree, *minor);
    const std::vector<anAbstractPhoneme*> all = Sounds(*minor);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(all.size(), c.expected.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Items(*all[i]), c.expected[i]) << "sound " << i;
    EXPECT_EQ(Spelling(*minor), c.symbols) << "the tree keeps its phonemes";
    EXPECT_EQ(numbers(), std::vector<uint16_t>{});
  }
}

// The pair a-* is rewritten to four symbols, more than the phrase "a" can take up. Items of the
// unit at 300 therefore fill three sounds in a row before n-* at 400 starts.
TEST_F(SubstitutionTest, AUnitLongerThanItsPhonemesCarriesIntoTheNextMinorPhrase) {
  rules("NOT_FOUND a-* -> a-h-n-*\n");
  bind({"*-*", "*-a", "a-h-n-*", "n-*"});
  aMinorPhrase* first = phrase("a");
  aMinorPhrase* second = phrase("n");
  // Runs over the whole tree, since the carried rest of the unit has to pass from one minor phrase
  // to the next.
  aGetAIEProcessor(tables, &ruleBinding, 0).process(*builder.tree);
  const std::vector<std::vector<anItem>> expected = {{{3, 0x28, "*", 100}, {8, 0x2A, "*-a", 200}},
                                                     {{8, 0x3A, "a-h-n-*", 300}},
                                                     {{1, 0x1E, "a-h-n-*", 300}},
                                                     {{1, 0x0E, "a-h-n-*", 300}},
                                                     {{8, 0x2A, "n-*", 400}},
                                                     {{8, 0x2A, "*-*", 100}}};
  // Joins the sounds in phrase order so that one index runs across the phrase border.
  std::vector<anAbstractPhoneme*> all = Sounds(*first);
  for (anAbstractPhoneme* p : Sounds(*second)) all.push_back(p);
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(Items(*all[i]), expected[i]) << "sound " << i;
  EXPECT_EQ(numbers(), std::vector<uint16_t>{});
}

TEST_F(SubstitutionTest, EachDerivedSpellingIsTriedOnceAndTheFirstFoundWins) {
  struct Case {
    const char* what;
    std::vector<std::string> units;
    std::string chain, rules;
    std::string found;                        // empty: none
    std::vector<std::string> derived;         // chains left linked under the first
    std::vector<std::string> derivedOfFirst;  // under the first of those
  };
  // Failed spellings stay linked; the successful one is returned and not listed. In the first case
  // n is searched in vain and linked, t is found, and h is never reached. In the third, n -> a
  // leads back to the starting spelling and adds nothing under n, while n-a is linked but not
  // expanded, so the search ends with nothing found.
  const Case cases[] = {
      {"later rules are not tried after a success",
       {"*-*", "t"},
       "a",
       "NOT_FOUND a -> n\nNOT_FOUND a -> t\nNOT_FOUND a -> h\n",
       "t",
       {"n"},
       {}},
      {"a derived single item is rewritten further",
       {"*-*", "t"},
       "a",
       "NOT_FOUND a -> n\nNOT_FOUND n -> t\n",
       "t",
       {"n"},
       {}},
      {"a spelling met before is not searched again and growing chains end",
       {"*-*", "t"},
       "a",
       "NOT_FOUND a -> n\nNOT_FOUND n -> a\nNOT_FOUND a -> n-a\n",
       "",
       {"n", "na"},
       {}},
      {"a longer chain is rewritten once",
       {"*-*", "a-t"},
       "an",
       "NOT_FOUND a-n -> a-h\nNOT_FOUND a-n -> a-t\n",
       "at",
       {"ah"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules(c.rules);
    bind(c.units);
    // The phrase only supplies a phoneme to attach the chain to; the symbols come from c.chain,
    // which is "an" in the last case although the phrase holds just a.
    aMinorPhrase* minor = phrase("a");
    aSelectionControlObject search(tables.indexTable(), &ruleBinding);
    // Sends the search's messages to the fixture's list, which numbers() reads below.
    search.setMessages(&messages);
    anAIESearchResult result;
    anAIESearchItem* chain = search.makeSearchItems(c.chain, minor->firstPhoneme());
    const anAIESearchItem* found = search.trySubstitutions(chain, result);
    EXPECT_EQ(found != nullptr ? ChainSpelling(found) : "", c.found);
    // Works as a length check because each symbol in these cases is one character: "at" gives 2,
    // and no find gives 0.
    EXPECT_EQ(result.count, c.found.size());
    EXPECT_EQ(DerivedSpellings(*chain), c.derived);
    if (chain->firstDerived() != nullptr) {
      EXPECT_EQ(DerivedSpellings(*chain->firstDerived()), c.derivedOfFirst);
    }
    EXPECT_EQ(numbers(), std::vector<uint16_t>{});
  }
}

// x is known to the inventory the rules are read against but not to the tree's, so the first rule
// fails with 28401 and the second must still yield t.
TEST_F(SubstitutionTest, AFailingRuleIsReportedAndTheNextOneTried) {
  std::unique_ptr<aPhonemeInventory> wider(MakeSelectionInventory('x'));
  rules("NOT_FOUND a -> x\nNOT_FOUND a -> t\n", wider.get());
  bind({"*-*", "t"});
  aMinorPhrase* minor = phrase("a");
  aSelectionControlObject search(tables.indexTable(), &ruleBinding);
  search.setMessages(&messages);
  anAIESearchResult result;
  const anAIESearchItem* found = search.trySubstitutions(search.makeSearchItems("a", minor->firstPhoneme()), result);
  // ChainSpelling turns a null chain into an empty string, so a missing result fails this
  // comparison without being dereferenced.
  EXPECT_EQ(ChainSpelling(found), "t");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{28401});
}

// Sharing depends on the pair of rule path and definition file: an equal pair gives the same rule
// set pointer, and a different definition file gives another set for the same rules.
TEST_F(SubstitutionTest, RuleSetsAreSharedPerRuleAndDefinitionFile) {
  const std::string path = FreshTestFolder() + "/rules.txt";
  // Ends the line with a carriage return as well, so the count of one rule below also covers that
  // line ending.
  std::ofstream(path, std::ios::binary) << "EXISTS a -> n\r\n";
  const aString rulePath(path.c_str());
  // A second inventory object with the same definition file: sharing must go by the file, not by
  // the object's address.
  std::unique_ptr<aPhonemeInventory> sameFile(MakeSelectionInventory());
  std::unique_ptr<aPhonemeInventory> otherFile(MakeSelectionInventory(0, "other.phondef"));
  aSubstitutionRulesResource one, two, three, none, alsoNone, withoutInventory;
  ASSERT_TRUE(one.bind(aSubstitutionRulesFileName(&messages, builder.tree->phonemeInventory(), rulePath)));
  ASSERT_TRUE(two.bind(aSubstitutionRulesFileName(&messages, sameFile.get(), rulePath)));
  ASSERT_TRUE(three.bind(aSubstitutionRulesFileName(&messages, otherFile.get(), rulePath)));
  ASSERT_NE(one.ruleSet(), nullptr);
  EXPECT_EQ(one.ruleSet()->existsRules(), 1u);
  EXPECT_EQ(one.ruleSet(), two.ruleSet());
  EXPECT_NE(one.ruleSet(), three.ruleSet());
  aString definitions;
  ASSERT_TRUE(FullPathName(definitions, aString("selection.phondef")));
  EXPECT_EQ(std::string(one.key().text()), path + "." + definitions.text());

  // An empty rule path is a valid way to have no rules: bind succeeds with or without an inventory
  // and leaves the rule set null.
  ASSERT_TRUE(none.bind(aSubstitutionRulesFileName(&messages, nullptr, aString())));
  ASSERT_TRUE(alsoNone.bind(aSubstitutionRulesFileName(&messages, sameFile.get(), aString())));
  EXPECT_EQ(none.ruleSet(), nullptr);
  EXPECT_EQ(alsoNone.ruleSet(), nullptr);
  EXPECT_EQ(std::string(alsoNone.key().text()), "GetAIE.SubstitutionRulesEmptyName");

  // A real rule path needs an inventory. Without one bind returns false and the key stays empty,
  // whereas the missing file below raises an exception.
  EXPECT_FALSE(withoutInventory.bind(aSubstitutionRulesFileName(&messages, nullptr, rulePath)));
  EXPECT_EQ(std::string(withoutInventory.key().text()), "");
  EXPECT_THROW(withoutInventory.bind(
                   aSubstitutionRulesFileName(&messages, sameFile.get(), aString((path + ".missing").c_str()))),
               anException);
  EXPECT_EQ(numbers(), std::vector<uint16_t>{});
}

}  // namespace
