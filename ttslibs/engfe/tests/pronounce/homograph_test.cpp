// Homographs: the tables, finding an entry, and the rules that pick one of
// its two pronunciations from the sentence.

#include <gtest/gtest.h>

#include <set>

#include "engfe/pronounce/homographs.h"
#include "pronounce/pronunciation_fixture.h"

namespace {

// Checks the homograph data first and then the choices made from it. The first two tests read the
// tables, the word lists and the sentence-text collector directly. The later ones build a tagged
// sentence, run the pronunciation cascade on one word of it and compare the string that comes
// back. Extra state, such as a lemma, a number or a flag, has to be set between building the
// sentence and asking for the pronunciation. The helper here recognizes the rule that ends a rule
// table, by its kind, word and position together, and the table walk stops on it.
bool IsDefaultRule(const aHomographRule& rule) {
  return rule.which == 'D' && std::string_view(rule.word) == "DEFAULT" && rule.where == 0;
}

TEST(HomographTablesTest, TablesAreSortedAndEveryRuleTableEndsWithItsDefault) {
  // The sizes are pinned, so adding or removing an entry means changing the number here as well.
  EXPECT_EQ(theAmericanHomographTable.size(), 60u);
  EXPECT_EQ(theBritishHomographTable.size(), 59u);
  for (auto table : {theAmericanHomographTable, theBritishHomographTable}) {
    // Strictly less, not less or equal: two entries that differ only in case fail here just as a
    // wrong order does.
    for (std::size_t i = 1; i < table.size(); ++i)
      EXPECT_LT(CompareIgnoringCase(table[i - 1].word, table[i].word), 0) << table[i].word;
    for (const aHomographEntry& entry : table) {
      const aHomographRule* rule = entry.ruleTable;
      for (int n = 0; !IsDefaultRule(*rule); ++rule, ++n) {
        // The entry gives only a pointer to its first rule and no count, so DEFAULT is the only
        // end mark. ASSERT leaves the test at once; an EXPECT would record the failure and let the
        // loop walk on through memory.
        ASSERT_LT(n, 100) << entry.word << ": no DEFAULT rule";
        EXPECT_NE(std::string_view("WLPQ").find(rule->which), std::string_view::npos) << entry.word;
        // A position is either the anywhere marker or an offset from the homograph: -2 is two
        // words before it, 0 the homograph itself, 2 two words after.
        EXPECT_TRUE(rule->where == anywhereInSentence || (rule->where >= -2 && rule->where <= 2)) << entry.word;
        EXPECT_LE(rule->how, 1) << entry.word;
      }
      // The loop stops on the DEFAULT rule without running its body, so the pronunciation index of
      // that rule is checked here.
      EXPECT_LE(rule->how, 1) << entry.word;
    }
  }
  for (const aHomographEntry& british : theBritishHomographTable)
    EXPECT_STRNE(british.word, "Herb");
  const struct {
    std::span<const char* const> list;
    std::size_t size;
  } lists[] = {{theSmallWordList, 36}, {theTitleList, 24}, {theRoleNounList, 159}, {theFirstNameList, 933}};
  for (const auto& l : lists) {
    EXPECT_EQ(l.list.size(), l.size);
    for (std::size_t i = 1; i < l.list.size(); ++i) EXPECT_LT(CompareIgnoringCase(l.list[i - 1], l.list[i]), 0) << l.list[i];
  }
  EXPECT_TRUE(FindWordInList("MISTER", theTitleList));
  EXPECT_TRUE(FindWordInList("yvonne", theFirstNameList));
  // "mister" is in the list, so a search that accepted a mere prefix would wrongly find this one.
  EXPECT_FALSE(FindWordInList("mist", theTitleList));
}

TEST(HomographTablesTest, SentenceTextsAnswerEachKindIgnoringCaseAndLeaveTheHomographOut) {
  // Zeroed, so the outer links and the lemmas not set below stay null. The texts are writable
  // arrays of their own that outlive the collector.
  aCDSWord words[3] = {};
  char texts[][8] = {"Have", "had", "read"};
  for (int i = 0; i < 3; ++i) {
    words[i].orthography = texts[i];
    words[i].fpart = i == 0 ? K_HV : K_VBD;
    if (i > 0) words[i].rlast = &words[i - 1];
    if (i < 2) words[i].rnext = &words[i + 1];
  }
  // "had" now has the lemma "Have". That is why the L lookup of "had" fails below while the W
  // lookup finds "HAVE" in the first word.
  words[1].lemma = texts[0];
  aSentenceWordTexts collected;
  // The second argument is the homograph. "read" is linked like the others, yet its text must not
  // be found; the VBD that is found comes from "had".
  collected.collect(&words[0], &words[2]);
  EXPECT_TRUE(collected.contains('W', "HAVE"));
  EXPECT_TRUE(collected.contains('L', "have"));
  EXPECT_TRUE(collected.contains('P', "vbd"));
  EXPECT_FALSE(collected.contains('W', "read"));
  EXPECT_FALSE(collected.contains('L', "had"));
  EXPECT_FALSE(collected.contains('Q', "have"));
}

// A sentence of words with their tags, the homograph's index in it and the
// pronunciation expected.
struct aContextCase {
  // The list only refers to an array that lives as long as the case table it is written in. Loop
  // over the cases by reference, and don't keep a copy of one after its table is gone.
  std::initializer_list<std::pair<const char*, aPartOfSpeechTag>> words;
  std::size_t at;
  const char* expected;
};

class HomographTest : public aPronunciationFixture {
 protected:
  void SetUp() override { start(theSmithTable); }

  // A sentence of words with their tags; returns the word at index
  // `homograph`.
  aCDSWord* sentence(std::initializer_list<std::pair<const char*, aPartOfSpeechTag>> words, std::size_t homograph) {
    newSentence();
    aCDSWord* chosen = nullptr;
    std::size_t i = 0;
    for (const auto& [text, tag] : words) {
      aCDSWord* w = word(text, tag);
      // The loop goes on after the match, because rules also look at the words to the right. An
      // index past the end would return null.
      if (i++ == homograph) chosen = w;
    }
    return chosen;
  }

  // The pronunciation homograph processing gives the word, or "-" when the
  // cascade took another method.
  std::string pronounced(aCDSWord* w) {
    const aResult result = cascade(w);
    return result.method == FromHomographProcessing ? result.pronunciation : "-";
  }
};

TEST_F(HomographTest, TheChecksOfTheReadTableAndTheNames) {
  EXPECT_EQ(pronounced(sentence({{"I", K_PPSS}, {"have", K_HV}, {"read", K_VBN}, {"it", K_PPO}}, 2)), "\"red");
  EXPECT_EQ(pronounced(sentence({{"I", K_PPSS}, {"will", K_MD}, {"read", K_VB}, {"it", K_PPO}}, 2)), "\"rEd");
  EXPECT_EQ(pronounced(sentence({{"Read", K_VB}, {"it", K_PPO}, {".", K_PERIOD}}, 0)), "\"rEd");
  // A rule at position 0 tests the homograph's own text, so here the neighbour "they" doesn't
  // matter.
  EXPECT_EQ(pronounced(sentence({{"they", K_PPSS}, {"unread", K_JJ}}, 1)), ".^n-\"red") << "0 W unread";
  EXPECT_EQ(pronounced(sentence({{"in", K_IN}, {"Nice", K_NP}}, 1)), "\"nEs");
  EXPECT_EQ(pronounced(sentence({{"Mister", K_NP}, {"Spies", K_NP}}, 1)), "\"spEz");
  EXPECT_EQ(pronounced(sentence({{"The", K_AT}, {"Spies", K_NNS}}, 1)), "\"spIz");
  // A possessive gets its entry's pronunciation plus an ending that suits the last sound: "bAs"
  // takes "iz", while "rE-diN" and ",p@r\"sel" take "z".
  EXPECT_EQ(pronounced(sentence({{"in", K_IN}, {"Reading's", K_NP_PS}}, 1)), "\"rE-diNz");
  EXPECT_EQ(pronounced(sentence({{"the", K_AT}, {"Bass's", K_NN_PS}}, 1)), "\"bAsiz");
  EXPECT_EQ(pronounced(sentence({{"the", K_AT}, {"Parcel's", K_NN_PS}}, 1)), ",p@r\"selz");
}

TEST_F(HomographTest, LeadTearAndBassFollowTheirNeighboursAndTheTag) {
  // The tag alone doesn't settle these. "lead" as a noun is "led" before "pipe" but "lEd" before
  // "singer", and "tear" after "a" is "tir" even when tagged as a verb.
  const aContextCase cases[] = {
      {{{"the", K_AT}, {"lead", K_NN}, {"pipe", K_NN}, {"burst", K_VBD}}, 1, "\"led"},
      {{{"the", K_AT}, {"lead", K_NN}, {"is", K_BEZ}, {"soft", K_JJ}}, 1, "\"led"},
      {{{"they", K_PPSS}, {"lead", K_VB}, {"the", K_AT}, {"way", K_NN}}, 1, "\"lEd"},
      {{{"take", K_VB}, {"the", K_AT}, {"lead", K_NN}}, 2, "\"lEd"},
      {{{"the", K_AT}, {"lead", K_NN}, {"singer", K_NN}}, 1, "\"lEd"},
      // A noun after an article or a possessive is the first place or the guide.
      {{{"a", K_AT}, {"world", K_NN}, {"lead", K_NN}, {"in", K_IN}}, 2, "\"lEd"},
      {{{"they", K_PPSS}, {"took", K_VBD}, {"the", K_AT}, {"lead", K_NN}}, 3, "\"lEd"},
      {{{"the", K_AT}, {"lead", K_NN}, {"author", K_NN}}, 1, "\"lEd"},
      {{{"their", K_PP_PS}, {"lead", K_NN}, {"grew", K_VBD}}, 1, "\"lEd"},
      {{{"made", K_VBN}, {"of", K_IN}, {"lead", K_NN}}, 2, "\"led"},
      {{{"a", K_AT}, {"lead", K_NN}, {"pipe", K_NN}}, 1, "\"led"},
      {{{"a", K_AT}, {"tear", K_VB}, {"fell", K_VBD}}, 1, "\"tir"},
      {{{"do", K_DO}, {"not", K_AST}, {"tear", K_VB}, {"the", K_AT}, {"page", K_NN}}, 2, "\"ter"},
      {{{"they", K_PPSS}, {"tear", K_VB}, {"it", K_PPO}, {"up", K_RP}}, 1, "\"ter"},
      {{{"the", K_AT}, {"tear", K_NN}, {"rolled", K_VBD}}, 1, "\"tir"},
      {{{"he", K_PPS}, {"plays", K_VBZ}, {"the", K_AT}, {"bass", K_NN}}, 3, "\"bAs"},
      {{{"he", K_PPS}, {"caught", K_VBD}, {"a", K_AT}, {"bass", K_NN}}, 3, "\"bas"},
      {{{"a", K_AT}, {"bass", K_NN}, {"clef", K_NN}}, 1, "\"bAs"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pronounced(sentence(c.words, c.at)), c.expected) << (c.words.begin() + c.at)->first << " after "
                                                                 << c.words.begin()->first;
}

TEST_F(HomographTest, CaseDecidesACapitalizedEntryOnlyInMidSentence) {
  // The same lower-case spelling is refused here and accepted on the next line, where it opens the
  // sentence and its case tells nothing. The inequalities check only that homograph processing
  // answered, not which pronunciation it chose.
  EXPECT_EQ(pronounced(sentence({{"very", K_QL}, {"nice", K_JJ}}, 1)), "-");
  EXPECT_NE(pronounced(sentence({{"nice", K_JJ}, {"day", K_NN}}, 0)), "-");
  EXPECT_NE(pronounced(sentence({{"the", K_AT}, {"NICE", K_NP}}, 1)), "-");
  // An entry written in lower case isn't restricted like this: "READ" in mid-sentence still finds
  // "read".
  EXPECT_NE(pronounced(sentence({{"the", K_AT}, {"READ", K_VB}}, 1)), "-");
  EXPECT_NE(pronounced(sentence({{"the", K_AT}, {"Herb", K_NN}}, 1)), "-") << "American has Herb";
  // A number word goes past the homographs.
  aCDSWord* numbered = sentence({{"the", K_AT}, {"read", K_VB}}, 1);
  numbered->numword = 3;
  EXPECT_EQ(pronounced(numbered), "-");
}

TEST_F(HomographTest, TheArticleAIsALetterInItsContexts) {
  const aContextCase cases[] = {
      {{{"grade", K_NN}, {"a", K_AT}}, 1, "\"A"},
      {{{"section", K_NN}, {"a", K_AT}, {"says", K_VBZ}}, 1, "\"A"},
      {{{"in", K_IN}, {"a", K_AT}, {"flat", K_NN}}, 1, "\"A"},
      {{{"B", K_NP}, {"a", K_NP}}, 1, "\"A"},
      {{{"a", K_AT}, {"major", K_JJ}}, 0, "\"A"},
      {{{"saw", K_VBD}, {"a", K_AT}, {"dog", K_NN}}, 1, "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounced(sentence(c.words, c.at)), c.expected) << c.words.begin()->first;
  aCDSWord* spelled = sentence({{"saw", K_VBD}, {"a", K_AT}, {"dog", K_NN}}, 1);
  // This is the sentence that gave "&" in the last case above; the flag alone turns the answer
  // into the letter name.
  spelled->tokflags |= F_SPELLED;
  EXPECT_EQ(pronounced(spelled), "\"A");
}

TEST_F(HomographTest, RulesAnywhereInTheSentenceNeverSeeTheHomographItself) {
  EXPECT_EQ(pronounced(sentence({{"korean", K_JJ}, {"won", K_NN}}, 1)), "\"won");
  EXPECT_EQ(pronounced(sentence({{"he", K_PPS}, {"won", K_VBD}}, 1)), "\"w^n");
  // "* P NN 0" would match Kinder itself; the next rule "1 P CC 1" must win.
  EXPECT_EQ(pronounced(sentence({{"be", K_BE}, {"Kinder", K_NN}, {"and", K_CC}}, 1)), "\"kIn-dR");
  // Here "toy" is another noun, so "* P NN 0" does match and gives pronunciation 0, "kin-dR". In
  // the sentence before, Kinder was the only noun, and the "and" after it led to pronunciation 1.
  EXPECT_EQ(pronounced(sentence({{"a", K_AT}, {"Kinder", K_NN}, {"toy", K_NN}}, 1)), "\"kin-dR");
  // The lemma stands for the word when it has one; case is ignored.
  aCDSWord* reading = sentence({{"we", K_PPSS}, {"drove", K_VBD}, {"to", K_IN}, {"Reading", K_NP}, {"MASS", K_NP}}, 3);
  EXPECT_EQ(pronounced(reading), "\"red-iN");
  aCDSWord* lemma = sentence({{"it", K_PPS}, {"has", K_HVZ}, {"read", K_VBN}}, 2);
  // The word before "read" is "has", which gets the lemma "have" by hand so that a rule on the
  // lemma can match.
  lemma->rlast->lemma = engctree::newString(stores(), "have", 0);
  EXPECT_EQ(pronounced(lemma), "\"red");
}

TEST_F(HomographTest, MarkingsOfNamesAndCapitalization) {
  // Many cases differ in one thing only. "Quickly" before "Herb" gives "Rb" when "x" opens the
  // sentence, but "hRb" when "Quickly" is itself the first word and so isn't counted.
  const aContextCase cases[] = {
      // Basil: a name after a first name or a role noun, a herb in lower-case
      // company, else the name.
      {{{"fresh", K_JJ}, {"Basil", K_NN}, {"leaves", K_NNS}}, 1, "\"baz-&l"},
      {{{"fresh", K_JJ}, {"Basil", K_NN}, {"Leaves", K_NNS}}, 1, "\"bA-z&l"},
      {{{"actor", K_NN}, {"Basil", K_NP}, {"Rathbone", K_NP}}, 1, "\"baz-&l"},
      {{{"J.", K_NP}, {"Basil", K_NP}}, 1, "\"baz-&l"},
      {{{"A", K_AT}, {"Basil", K_NP}}, 1, "\"bA-z&l"},
      // Herb: the herb in a headline, whether by a capitalized non-noun or
      // by capitalized words all around; the sentence's first word is never
      // counted going back.
      {{{"x", K_NN}, {"Fresh", K_JJ}, {"Herb", K_NN}, {"Tea", K_NN}}, 2, "\"Rb"},
      {{{"x", K_NN}, {"Big", K_NN}, {"Storms", K_NNS}, {"Herb", K_NN}, {"Tea", K_NN}, {"Shop", K_NN}}, 3, "\"Rb"},
      {{{"x", K_NN}, {"fresh", K_JJ}, {"Herb", K_NN}, {"tea", K_NN}}, 2, "\"hRb"},
      {{{"x", K_NN}, {"Quickly", K_RB}, {"Herb", K_NN}}, 2, "\"Rb"},
      {{{"Quickly", K_RB}, {"Herb", K_NN}}, 1, "\"hRb"},
      // Parcel: at the start of a sentence and after a break.
      {{{"Parcel", K_NN}, {"arrives", K_VBZ}}, 0, "\"p@r-s&l"},
      {{{"x", K_NN}, {":", K_COLON}, {"Parcel", K_NN}}, 2, "\"p@r-s&l"},
      {{{"a", K_AT}, {"Parcel", K_NN}}, 1, ",p@r\"sel"},
  };
  for (const auto& c : cases) {
    aCDSWord* w = sentence(c.words, c.at);
    EXPECT_EQ(pronounced(w), c.expected) << w->orthography << " after " << c.words.begin()->first;
  }
}

TEST_F(HomographTest, BreakAndHyphenBeforeFollowTheCompleteChain) {
  aCDSWord* broken = sentence({{"so", K_RB}, {",", K_COMMA}, {"read", K_VB}}, 2);
  // The comma is reached through last, the complete chain, and marked as punctuation by hand. This
  // must come before the cascade runs, since the break is read from that mark.
  broken->last->type |= PUNCTUATION;
  EXPECT_EQ(pronounced(broken), "\"rEd");
  aCDSWord* hyphened = sentence({{"well", K_RB}, {"-", K_DASH}, {"read", K_VBN}}, 2);
  EXPECT_EQ(pronounced(hyphened), "\"red");
}

}  // namespace
