/*
 * Runs short tagged sentences through engaccnt and checks which words come out accented,
 * deaccented or marked as part of a noun phrase. The sentence tests give the accenter its rules or
 * thesaurus tables first, then run() builds the words and calls execute(), and the results are
 * read back from the words in the sentence. Chart cells are gone by then, so their contents are
 * checked through the trace text. The other tests call the helpers directly: scoring, accent bits,
 * rule lookup, thesaurus pairs and chart limits. The tables at the top are small enough for each
 * expected sum to be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "cppbase/exception.h"
#include "phrasing/accent_fixture.h"

namespace {

// The number and kind of the exception Action throws; 0 for none.
template <typename anAction> std::pair<uint16_t, int> Failure(anAction &&Action) {
  try {
    Action();
  } catch (const anException &failure) {
    return {failure.message().messageNumber(), failure.kind()};
  }
  return {0, 0};
}

// Thesaurus tables: "bread" and "box" share a positive category pair,
// "dish" and "rack" a negative one; "jam" weighs in as the left noun.
constexpr aRogetWordWeight testWeights[] = {{"jam", 4, 0}, {"jar", 0, -1}};
// The number after each word is its position in testCategories: "box" has 0 and so category 200,
// "bread" has 1 and so category 100.
constexpr aRogetWordCategories testWords[] = {{"box", 0}, {"bread", 1}, {"dish", 2}, {"rack", 3}};
constexpr uint16_t testCategories[] = {200, 100, 300, 400};
constexpr aRogetCategoryName testNames[] = {{100, "FOOD"}, {200, "BOX"}, {300, "DISH"}, {400, "RACK"}};
// Indexed by the first category of a pair, so it needs 401 entries for category 400 to be a valid
// index. An entry gives the position in testPairs where that category's pairs begin, and -1 means
// it has none. 200 and 400 occur only as second categories and keep -1.
constexpr std::array<int16_t, 401> testRows = [] {
  std::array<int16_t, 401> rows{};
  rows.fill(-1);
  rows[100] = 0;
  rows[300] = 1;
  return rows;
}();
constexpr aRogetCategoryPair testPairs[] = {{100, 200, 5}, {300, 400, -7}};
const aRogetTables testRoget{testWeights, testWords, testCategories, testNames, testRows, testPairs};

class AccentChartTest : public anAccentFixture {};

TEST_F(AccentChartTest, ListedCompoundStressesItsLeftWord) {
  // The accenter follows the fixture's flags as they change, so tracing can be switched on after
  // it was constructed, but it must be on before run().
  debugFlags = ChartTraceFlag;
  // "foods" can match this rule only through its lemma "food", since the rule's right side is a
  // LemmaText element.
  useRules({{Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"}});
  run({{"dog", K_NN}, {"foods", K_NNS, "food"}, Period()});
  aCDSWord &dog = sentence["dog"], &food = sentence["foods"];
  EXPECT_EQ(dog.fate, ACCENTED);
  EXPECT_EQ(food.fate, DEACCENTED);
  EXPECT_STREQ(food.accent->lex, "-");
  EXPECT_EQ(dog.syntax, NPHRASE | NPHRASE_LEFT);
  EXPECT_EQ(food.syntax, NPHRASE | NPHRASE_RIGHT);
  EXPECT_TRUE(HasInfo(dog, NP) && HasInfo(food, NP));
  // The score of 60 is 20 for the exact or lower-case "dog", 20 for the lemma "food" and 20 for
  // the name FEED. The bits {10} have one digit per word, leftmost word first: "dog" is accented,
  // "foods" is not.
  EXPECT_NE(trace.str().find("Chart 0, 2: [NN!0 sem:FEED sco:60 <dog,1,foods> {10}] \n"), std::string::npos)
      << trace.str();
  EXPECT_NE(trace.str().find("Chart 0, 1: [exa:dog sco:20  {1}] [ci:dog sco:20  {1}] [lem:dog sco:20  {1}] "
                             "[NN!0  {1}] \n"),
            std::string::npos)
      << trace.str();
  // execute() hands all chart entries back, so the next sentence starts with the full capacity.
  EXPECT_EQ(accenter.chartEntryCount, 0u);
}

TEST_F(AccentChartTest, CapitalisedWordsGiveLowerCaseEntriesAndUnaryNames) {
  debugFlags = ChartTraceFlag;
  // The empty left side makes this a unary rule: it adds the name RIGHTSTREET to the cell of
  // "Avenue" alone. The second rule then matches that name, so it can apply only after the unary
  // one. Its score of 40 is 20 from RIGHTSTREET plus 20 for its own name; the NP on the left adds
  // nothing.
  useRules({{{}, Text("Avenue", WrittenText), NoChartCategory, 0, "RIGHTSTREET"},
            {Category(K_NP), Name("RIGHTSTREET"), K_NP, 0, "STREETNAME"}});
  run({{"Park", K_NP}, {"Avenue", K_NP}, Period()});
  const std::string chart = trace.str();
  EXPECT_NE(chart.find("[exa:Avenue sco:20  {1}] [ci:avenue sco:20  {1}] [lem:avenue sco:20  {1}] [NP!0  {1}] "
                       "[sem:RIGHTSTREET sco:20  {1}] \n"),
            std::string::npos)
      << chart;
  EXPECT_NE(chart.find("Chart 0, 2: [NP!0 sem:STREETNAME sco:40 <Park,1,Avenue> {11}] \n"), std::string::npos)
      << chart;
  EXPECT_EQ(sentence["Park"].fate, ACCENTED);
  EXPECT_EQ(sentence["Avenue"].fate, ACCENTED);
}

TEST_F(AccentChartTest, WordsThatNoRuleJoinsStayOutsideNounPhrases) {
  useRules({{Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"}});
  run({{"cat", K_NN}, {"toy", K_NN}, Period()});
  for (aCDSWord *word : sentence.words) {
    EXPECT_EQ(word->syntax, 0) << word->orthography;
    EXPECT_FALSE(HasInfo(*word, NP)) << word->orthography;
  }
}

TEST_F(AccentChartTest, NonChartWordsBreakRuns) {
  useRules({{Category(K_NN), Category(K_NN), K_NN, 0, nullptr}});
  // "today" is tagged K_NN like "food" and stands next to it, so the rule would join them if the
  // tag alone decided. Syntax 0 and a longest run of 1 show that "today" breaks the run by itself.
  run({{"dogs", K_NNS}, {"eat", K_VB}, {"food", K_NN}, {"today", K_NN}, {"cat", K_NN, nullptr, 0, 0, F_SPELLED},
       Period()});
  for (aCDSWord *word : sentence.words) EXPECT_EQ(word->syntax, 0) << word->orthography;
  EXPECT_EQ(accenter.maxContentRun, 1u);
}

TEST_F(AccentChartTest, NegativeScoresEmptyACell) {
  // The first rule can build a K_JJ from "a b" and from "b c". Only "a b" leaves a noun to its
  // right for the second rule, which gives the left-branching (a b) c.
  useRules({{Category(K_NN), Category(K_NN), K_JJ, 0, nullptr}, {Category(K_JJ), Category(K_NN), K_NN, 0, nullptr}});
  run({{"a", K_NN}, {"b", K_NN}, {"c", K_NN}, Period()});
  // (a b) c scores -5 and leaves cell (0, 3) empty; b c is the phrase.
  EXPECT_EQ(sentence["a"].syntax, 0);
  EXPECT_EQ(sentence["b"].syntax, NPHRASE | NPHRASE_LEFT);
  EXPECT_EQ(sentence["c"].syntax, NPHRASE | NPHRASE_RIGHT);
}

TEST_F(AccentChartTest, EscapeAccentSurvivesInsideACompound) {
  useRules({{Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"}});
  // The fate is set on input, as an accent escape would leave it. The compound rule would
  // otherwise deaccent "food", as it does in the first test. The mask below leaves MARKED out of
  // the comparison.
  run({{"dog", K_NN}, {"food", K_NN, nullptr, 0, ACCENTED | MARKED}, Period()});
  EXPECT_EQ(sentence["dog"].fate, ACCENTED);
  EXPECT_EQ(sentence["food"].fate & (ACCENTED | DEACCENTED), ACCENTED);
}

TEST_F(AccentChartTest, StretchesEndAtPunctuation) {
  useRules({{Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"}});
  // "food dog food" contains a pair that the rule joins, but no punctuation follows it, so it
  // stays unparsed.
  run({{"dog", K_NN}, Comma(), {"food", K_NN}, {"dog", K_NN}, {"food", K_NN}});
  // The words after the last punctuation are not parsed.
  for (aCDSWord *word : sentence.words) EXPECT_EQ(word->syntax, 0) << word->orthography;
  // Words repeat here, so they are checked by position: 1 and 2 are the first "dog food", 4 and 5
  // the second, with the comma at 3.
  run({{"big", K_JJ}, {"dog", K_NN}, {"food", K_NN}, Comma(), {"dog", K_NN}, {"food", K_NN}, Period()});
  EXPECT_EQ(sentence.words[1]->syntax, NPHRASE | NPHRASE_LEFT);
  EXPECT_EQ(sentence.words[4]->syntax, NPHRASE | NPHRASE_LEFT);
  EXPECT_EQ(sentence.words[5]->syntax, NPHRASE | NPHRASE_RIGHT);
}

TEST_F(AccentChartTest, RogetScoresDecideCompoundStress) {
  accenter.roget = &testRoget;
  run({{"bread", K_NN}, {"box", K_NN}, Period()});
  EXPECT_EQ(sentence["bread"].fate, ACCENTED);
  EXPECT_EQ(sentence["box"].fate, ACCENTED);
  // The sign of the score decides: +5 for "bread box" leaves both words accented, -7 for "dish
  // rack" moves the stress to the left word and deaccents the right one.
  run({{"dish", K_NN}, {"rack", K_NNS}, Period()});
  EXPECT_EQ(sentence["dish"].fate, ACCENTED);
  EXPECT_EQ(sentence["rack"].fate, DEACCENTED);
  EXPECT_EQ(sentence["rack"].syntax, NPHRASE | NPHRASE_RIGHT);
}

TEST_F(AccentChartTest, RogetStressAddsWeightsAndPairs) {
  accenter.roget = &testRoget;
  EXPECT_EQ(accenter.rogetStress("bread", "box"), 5);
  // Pairs are ordered. "box" gives first category 200, which has no row, so the +5 of (100, 200)
  // is not found the other way round.
  EXPECT_EQ(accenter.rogetStress("box", "bread"), 0);
  // Neither word has a category, so only the weights count: 4 for "jam" on the left and -1 for
  // "jar" on the right make 3.
  EXPECT_EQ(accenter.rogetStress("jam", "jar"), 3);
  EXPECT_EQ(accenter.rogetStress("dish", "rack"), -7);
  EXPECT_EQ(accenter.rogetStress("unknown", "words"), 0);
  debugFlags = ChartTraceFlag;
  accenter.rogetStress("bread", "box");
  EXPECT_EQ(trace.str(), "[engaccnt.rogetStress]  ---------------------------------------\n[bread, box]\n"
                         "   5   FOOD BOX\n   Roget total:  5\n"
                         "[engaccnt.rogetStress]  ---------------------------------------\n");
}

// Uses the built-in tables, not the small ones above. The cases not found include second
// categories that exist elsewhere: 748 belongs to row 827, so a search from 788 must stop at the
// end of its own row and not run on into another. The size check makes any added or removed pair
// show up here.
TEST(AccentData, CategoryPairsAreFoundWithinTheirRow) {
  const aRogetTables &roget = AccentData::Roget();
  struct aCase {
    uint16_t first, second;
    bool found;
    int8_t weight;
  } cases[] = {{180, 172, true, 9},  {180, 742, true, 12}, {788, 55, true, -9},  {788, 656, true, -3},
               {657, 657, true, -9}, {827, 748, true, -9}, {800, 788, true, -5}, {180, 788, false, 0},
               {788, 748, false, 0}, {1, 55, false, 0},    {2000, 1, false, 0}};
  for (const aCase &c : cases) {
    int8_t weight = 0;
    EXPECT_EQ(AccentData::findCategoryPair(roget, c.first, c.second, weight), c.found) << c.first << " " << c.second;
    if (c.found) {
      EXPECT_EQ(weight, c.weight) << c.first << " " << c.second;
    }
  }
  EXPECT_EQ(roget.pairs.size(), 19u);
}

// Accent bits hold one bit per word, the lowest for the last word. The left bits are shifted up by
// the number of words on the right and joined to the right bits. For "accents meet", 11 and 10
// would give 1110, but the left part's last accent is dropped before the accented word that
// follows, leaving 1010. An escape accent on that word keeps it, and so does a right part of three
// words.
TEST_F(AccentChartTest, AccentBitsOfCombinations) {
  aCDSWord plain{}, accented{};
  accented.fate = ACCENTED;
  const auto entry = [](aCDSWord *Last, uint32_t Start, uint32_t End, uint16_t Bits) {
    ChartEntry e{};
    e.lastWord = Last;
    e.start = Start;
    e.end = End;
    e.accentBits = Bits;
    return e;
  };
  struct aCase {
    const char *what;
    uint8_t category, subcategory;
    ChartEntry left, right;
    uint16_t bits;
  } cases[] = {
      {"compound", K_NN, 0, entry(&plain, 0, 1, 1), entry(&plain, 1, 2, 1), 2},
      {"listed", K_NN, 1, entry(&plain, 0, 1, 1), entry(&plain, 1, 2, 1), 3},
      {"accented right", K_NN, 0, entry(&plain, 0, 1, 1), entry(&accented, 1, 2, 1), 3},
      {"accents meet", K_JJ, 0, entry(&plain, 0, 2, 3), entry(&plain, 2, 4, 2), 0b1010},
      {"left accented", K_JJ, 0, entry(&accented, 0, 2, 3), entry(&plain, 2, 4, 2), 0b1110},
      {"long right", K_JJ, 0, entry(&plain, 0, 2, 3), entry(&plain, 2, 5, 4), 0b11100},
  };
  for (aCase &c : cases) {
    ChartEntry e{};
    e.category = c.category;
    e.subcategory = c.subcategory;
    engaccnt::combineAccentBits(e, &c.left, &c.right);
    EXPECT_EQ(e.accentBits, c.bits) << c.what;
  }
  // With one child the bits are copied, here 0; with none the entry is a single word, which starts
  // out accented.
  ChartEntry unary{}, right = entry(&plain, 0, 1, 0);
  engaccnt::combineAccentBits(unary, nullptr, &right);
  EXPECT_EQ(unary.accentBits, 0);
  engaccnt::combineAccentBits(unary, nullptr, nullptr);
  EXPECT_EQ(unary.accentBits, 1);
}

TEST_F(AccentChartTest, Scores) {
  ChartEntry left{}, right{}, e{};
  left.start = 0, left.end = 1, left.score = 20;
  right.start = 1, right.end = 3, right.score = 7;
  e.name = "X";
  e.subcategory = 2;
  e.left = &left;
  e.right = &right;
  int32_t best = 100;
  engaccnt::scoreEntry(e, &best, 20);
  // The name gives 20, the subcategory 10, the longer right child 5, and the children's own scores
  // 20 + 7 = 27, in all 62. Without the name it is 42.
  EXPECT_EQ(e.score, 20 + 10 + 5 + 27);
  // The best score is only ever raised: 62 leaves 100 alone, while 42 replaces 0 below. A null
  // pointer is accepted when no best score is kept.
  EXPECT_EQ(best, 100);
  e.name = nullptr;
  best = 0;
  engaccnt::scoreEntry(e, &best, 20);
  EXPECT_EQ(e.score, 42);
  EXPECT_EQ(best, 42);
  e.left = nullptr; // unary: the child does not count
  engaccnt::scoreEntry(e, nullptr, 20);
  EXPECT_EQ(e.score, 10);
}

TEST_F(AccentChartTest, RuleOrderAndLookup) {
  // TWO and ONE differ only in result and name, which are not part of the key, so they must stay
  // in the order given here. The tag -56 is stored in a uint8_t as 200.
  useRules({{Text("b", LowerCaseText), Category(K_NN), K_NN, 0, "TWO"},
            {Text("b", LowerCaseText), Category(K_NN), K_JJ, 0, "ONE"},
            {Text("a", LowerCaseText), Category(K_NN), K_NN, 0, nullptr},
            {{}, Text("b", WrittenText), NoChartCategory, 0, "U"},
            {Text("b", WrittenText), Category(K_NN), K_NN, 0, nullptr},
            {Category(static_cast<aPartOfSpeechTag>(-56)), Category(K_NN), K_NN, 0, nullptr},
            {Category(K_NN), Category(K_NN), K_NN, 0, nullptr}});
  // Texts none first, categories compared as signed bytes (200 before none).
  EXPECT_EQ(rules[0].left.category, 200);
  EXPECT_STREQ(rules[1].name, "U");
  EXPECT_EQ(rules[2].left.category, K_NN);
  EXPECT_STREQ(rules[3].left.text, "a");
  EXPECT_EQ(rules[4].left.textKind, WrittenText);
  BinaryPhraseStructureRule key{Text("b", LowerCaseText), Category(K_NN)};
  auto found = accenter.findRules(key);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_STREQ(found[0].name, "TWO"); // equal keys keep their order
  EXPECT_STREQ(found[1].name, "ONE");
  // The subcategory is part of the key, so a differing one finds nothing rather than the nearest
  // rule.
  key.right.subcategory = 1;
  EXPECT_TRUE(accenter.findRules(key).empty());
}

TEST_F(AccentChartTest, ChartLimits) {
  // No sentence has been run yet, so even the first cell is refused, with the same number as a
  // start that is too high.
  EXPECT_EQ(Failure([&] { accenter.getChart(0, 1); }), std::make_pair(uint16_t{37003}, int{indexError}));
  run({{"dog", K_NN}, Period()});
  EXPECT_EQ(Failure([&] { accenter.getChart(0, 9); }), std::make_pair(uint16_t{37002}, int{indexError}));
  EXPECT_EQ(Failure([&] { accenter.getChart(1, 1); }), std::make_pair(uint16_t{37002}, int{indexError}));
  EXPECT_EQ(Failure([&] { accenter.getChart(180, 181); }), std::make_pair(uint16_t{37003}, int{indexError}));
  EXPECT_EQ(Failure([&] { accenter.putChart(0, 9, nullptr); }), std::make_pair(uint16_t{37006}, int{indexError}));
  EXPECT_EQ(Failure([&] { accenter.putChart(180, 181, nullptr); }), std::make_pair(uint16_t{37007}, int{indexError}));
  // The largest values that pass: start 179 and a span of 187 - 179 = 8 words. Start 180 or a span
  // of 9 is refused above.
  EXPECT_EQ(Failure([&] { accenter.getChart(179, 187); }), std::make_pair(uint16_t{0}, 0));
  // Relies on the run above having returned its entries: exactly chartEntryCapacity new ones fit,
  // and the next one throws.
  for (uint32_t i = 0; i < engaccnt::chartEntryCapacity; ++i) accenter.newChartEntry();
  EXPECT_EQ(Failure([&] { accenter.newChartEntry(); }), std::make_pair(uint16_t{37005}, int{capacityError}));
  EXPECT_EQ(Failure([] { ChartTagImage(85); }), std::make_pair(uint16_t{37004}, int{valueError}));
  EXPECT_STREQ(ChartTagImage(K_UNSET), "UNSET");
  EXPECT_STREQ(ChartTagImage(K_PP_PS), "PP$");
}

TEST_F(AccentChartTest, SharedRuleTableIsBuiltOnce) {
  debugFlags = AccentTraceFlag;
  accenter.initializeBinaryPhraseStructureRules();
  engaccnt other(stores, debugFlags, trace);
  other.initializeBinaryPhraseStructureRules();
  // Equal data pointers show that both accenters look at one table, not at equal copies.
  EXPECT_EQ(accenter.rules.data(), other.rules.data());
  EXPECT_EQ(accenter.rules.size(), AccentData::PhraseStructureRules().size());
  // findRules() depends on this order, and equal keys must be neighbours for it to return them as
  // one range.
  EXPECT_TRUE(std::is_sorted(accenter.rules.begin(), accenter.rules.end(),
                             [](const auto &a, const auto &b) { return compareRuleKeys(a, b) < 0; }));
  // The address differs from run to run, so the text before it and the text after it are looked
  // for separately.
  EXPECT_NE(trace.str().find("[engaccnt.initializeBinaryPhraseStructureRules]  Entered.\n"
                             "[engaccnt.initializeBinaryPhraseStructureRules]  The binary phrase structure rules\n"
                             "   address ("),
            std::string::npos);
  EXPECT_NE(trace.str().find(") was obtained from the shared resource.\n"), std::string::npos);
  // The built-in example: "dog" with "food" is a left-stressed compound.
  run({{"dog", K_NN}, {"food", K_NN}, Period()});
  EXPECT_EQ(sentence["food"].fate, DEACCENTED);
}

} // namespace
