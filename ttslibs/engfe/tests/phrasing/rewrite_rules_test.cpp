/*
 * Runs the rewrite step that removes the pseudo phoneme R from a sentence. The step works on
 * phrases that phrasal phonology has already linked: R at the end of a syllable becomes an r in
 * the next syllable's onset when a vowel follows in the same minor phrase, and is otherwise
 * deleted. deletePhoneme is also called directly to check that word, syllable and chain pointers
 * are repaired together. Some cases that cannot be resolved throw and end the step.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cppbase/exception.h"
#include "engfe/phrasing/rewrite_rules.h"
#include "tagging/stored_sentence_fixture.h"

namespace {

class RewriteRulesTest : public aStoredSentenceFixture {
protected:
  engrrule &rules() { return frontEnd->rewriteRules; }

  // Phrasal phonology then the rewrite step, as the pipeline runs them.
  void rewrite(aCDSMajorPhrase *Major) {
    // Phonology must run first, and firstWord be read after it, because it puts a tone word in
    // front of the sentence.
    frontEnd->phrasing.doPhrasalPhonology(Major);
    // execute sets this back to 0, which the first test checks.
    rules().runFlag = 1;
    rules().execute(stores().firstWord);
  }

  // The number of the message that ended the step, or 0.
  uint16_t failureOf(aCDSMajorPhrase *Major) {
    try {
      rewrite(Major);
    } catch (const anException &e) {
      EXPECT_EQ(e.kind(), operationError);
      return e.message().messageNumber();
    }
    return 0;
  }
};

constexpr uint32_t Period = PUNCTUATION | END_OF_SENTENCE;

TEST_F(RewriteRulesTest, AWordFinalPseudoPhonemeBeforeAVowelMovesIntoTheNextWordsOnset) {
  sentence({{"far", {"'faR"}}, {"away", {"a", "'we"}}, {".", {}, Period}});
  rewrite(phrases({3}));
  aCDSWord &far = *words[0], &away = *words[1];
  EXPECT_EQ(Phonemes(far), "fa");
  // "far" drops from three phonemes to two and "away" rises from three to four. R was the whole
  // coda, so both coda pointers become null and the syllable now ends at a.
  EXPECT_EQ(far.nphon, 2);
  EXPECT_EQ(far.first_syl->end->name, 'a');
  EXPECT_EQ(far.first_syl->cod_start, nullptr);
  EXPECT_EQ(far.first_syl->cod_end, nullptr);
  EXPECT_EQ(Phonemes(away), "rawe");
  EXPECT_EQ(away.nphon, 4);
  // "away" began with a bare vowel, so the new r is the whole onset: syllable start, onset start
  // and onset end are the same phoneme.
  const aCDSSyllable &first = *away.first_syl;
  EXPECT_EQ(first.start, away.first_phon);
  EXPECT_EQ(first.ons_start, away.first_phon);
  EXPECT_EQ(first.ons_end, away.first_phon);
  EXPECT_EQ(away.first_phon->syl, &first);
  // The chain runs through the new phoneme both ways.
  EXPECT_EQ(far.last_phon->next, away.first_phon);
  EXPECT_EQ(away.first_phon->last, far.last_phon);
  EXPECT_EQ(away.first_phon->next->name, 'a');
  EXPECT_EQ(rules().runFlag, 0);
}

// Without a vowel to take it, the pseudo phoneme is only deleted.
TEST_F(RewriteRulesTest, WithoutAFollowingVowelThePseudoPhonemeIsOnlyDeleted) {
  // In the third case "away" does start with a vowel, but it lies in another minor phrase, so it
  // cannot take the r.
  struct aCase {
    const char *name;
    std::initializer_list<aStoredWordSpec> words;
    std::initializer_list<int> phrases;
  } cases[] = {
      {"consonant next", {{"far", {"'faR"}}, {"tea", {"'ti"}}, {".", {}, Period}}, {3}},
      {"end of the phrase", {{"tea", {"'ti"}}, {"far", {"'faR"}}, {".", {}, Period}}, {3}},
      {"next phrase", {{"far", {"'faR"}}, {"away", {"a", "'we"}}, {".", {}, Period}}, {1, 2}},
      {"no phonemes next", {{"far", {"'faR"}}, {"umm", {}}, {"tea", {"'ti"}}, {".", {}, Period}}, {4}},
  };
  for (const aCase &c : cases) {
    stores().reset();
    words.clear();
    sentence(c.words);
    rewrite(phrases(c.phrases));
    std::string all;
    // R must be gone and no r may have been put in its place; the slash keeps the words apart in
    // the joined text.
    for (const aCDSWord *word : words) all += Phonemes(*word) + "/";
    EXPECT_EQ(all.find('R'), std::string::npos) << c.name;
    EXPECT_EQ(all.find('r'), std::string::npos) << c.name;
  }
}

TEST_F(RewriteRulesTest, AWordInternalPseudoPhonemeBeforeAVowelEndsTheNextOnset) {
  sentence({{"fairy", {"'faR", "i"}}, {".", {}, Period}});
  rewrite(phrases({2}));
  aCDSWord &word = *words[0];
  EXPECT_EQ(Phonemes(word), "fari");
  // One phoneme leaves the first syllable and one joins the second, so the count stays at four.
  EXPECT_EQ(word.nphon, 4);
  const aCDSSyllable &second = *word.last_syl;
  EXPECT_EQ(second.start->name, 'r');
  EXPECT_EQ(second.ons_start, second.start);
  EXPECT_EQ(second.ons_end, second.start);
  EXPECT_EQ(word.first_syl->end->name, 'a');
}

TEST_F(RewriteRulesTest, MisplacedPseudoPhonemesAreReportedAndResolved) {
  // In the middle of a syllable: deleted with a warning.
  sentence({{"fare", {"'faRe"}}, {".", {}, Period}});
  rewrite(phrases({2}));
  EXPECT_EQ(Phonemes(*words[0]), "fae");
  EXPECT_EQ(MessageText(messages, 38615),
            "[engrrule.execute] The word \"fare\" contains the pseudo phoneme R, but it is not at the end of its "
            "syllable, as is required.  The pseudo phoneme has been deleted.");

  // Alone in its word and not ending its syllable (a syllable whose end
  // was left elsewhere): replaced, with an error.
  stores().reset();
  words.clear();
  sentence({{"err", {"R"}}, {"tea", {"'ti"}}, {".", {}, Period}});
  // Left alone, this R would count as ending its syllable, and trying to delete the word's sole
  // phoneme would stop the step with 38601, as the next test shows.
  words[0]->first_syl->end = words[1]->first_phon;
  rewrite(phrases({3}));
  EXPECT_EQ(words[0]->first_phon->name, 'r');
  EXPECT_EQ(MessageText(messages, 38616),
            "[engrrule.execute] The word \"err\" contains the pseudo phoneme R, but fails both the requirement that "
            "it be at the end of its syllable and the requirement that there be at least one other phoneme in its "
            "syllable.  The pseudo phoneme has been replaced by r.");
}

TEST_F(RewriteRulesTest, DeletionFailuresEndTheSentence) {
  sentence({{"err", {"R"}}, {"tea", {"'ti"}}, {".", {}, Period}});
  EXPECT_EQ(failureOf(phrases({3})), 38601);
  aMessageList list(true);
  try {
    // The failed attempt left the phoneme in place, so the direct call meets the same one-phoneme
    // word and throws again, this time with the text at hand.
    rules().deletePhoneme(*words[0], *words[0]->first_syl, *words[0]->first_phon);
  } catch (const anException &e) {
    e.report(list);
  }
  EXPECT_EQ(MessageText(list, 38601),
            "[engrrule.deletePhoneme] The number of phonemes in the word \"err\" is 1, but must be greater than one.");

  // A syllable of the pseudo phoneme alone: nothing else can start it.
  stores().reset();
  words.clear();
  // The word has two phonemes, so the check behind 38601 passes; the second syllable would be left
  // empty, which raises 38603.
  sentence({{"tar", {"t", "R"}}, {".", {}, Period}});
  EXPECT_EQ(failureOf(phrases({2})), 38603);
}

TEST_F(RewriteRulesTest, DeletingAnOnsetOrNucleusPhonemeLeavesNoBoundaryOnIt) {
  sentence({{"tea", {"'tai"}}, {".", {}, Period}});
  // Called just to group the words, which gives word.minor its value. Phonology is not run, so no
  // tone phoneme stands before t.
  phrases({2});
  aCDSWord &word = *words[0];
  aCDSSyllable &syllable = *word.first_syl;
  aCDSPhoneme *t = word.first_phon, *a = t->next, *i = a->next;
  EXPECT_EQ(rules().deletePhoneme(word, syllable, *t), word.minor);
  EXPECT_EQ(syllable.ons_start, nullptr);
  EXPECT_EQ(syllable.ons_end, nullptr);
  EXPECT_EQ(syllable.start, a);
  EXPECT_EQ(word.first_phon, a);
  EXPECT_EQ(a->last, nullptr);
  EXPECT_EQ(t->next, nullptr);

  // With a gone, the remaining i takes over as nucleus start, vocstart and vowel; none of them may
  // still point to the removed phoneme.
  rules().deletePhoneme(word, syllable, *a);
  EXPECT_EQ(syllable.nucl_start, i);
  EXPECT_EQ(syllable.vocstart, i);
  EXPECT_EQ(syllable.vowel, i);
  EXPECT_EQ(word.nphon, 1);
}

TEST_F(RewriteRulesTest, TheTraceShowsEachWordAndEachChange) {
  std::ostringstream trace;
  engrrule traced(*frontEnd, trace);
  frontEnd->debugFlags = RewriteRuleTraceFlag;
  sentence({{"far", {"'faR"}}, {"away", {"a", "'we"}}, {".", {}, Period}});
  frontEnd->phrasing.doPhrasalPhonology(phrases({3}));
  traced.execute(stores().firstWord);
  const std::string text = trace.str();
  EXPECT_NE(text.find("[engrrule.execute] Entered.\n"), std::string::npos) << text;
  // "far" is word 0 although I_BT stands before it, so the number is not the place in the chain.
  // It is traced before its R is removed, hence nphon 3.
  EXPECT_NE(text.find("[engrrule.execute] Word 0 has orthography \"far\", nphon 3, pronunciation is /'f'a'R/.\n"),
            std::string::npos)
      << text;
  // "away" is traced after the move, so it already shows the r and four phonemes.
  EXPECT_NE(text.find("[engrrule.execute] Word 1 has orthography \"away\", nphon 4, pronunciation is /ra.'w'e/.\n"),
            std::string::npos)
      << text;
  // A boundary tone reports nphon 0 even though phonology gave it the phoneme '*'.
  EXPECT_NE(text.find("has orthography \"I_BT\", nphon 0.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[engrrule.deletePhoneme] Entered to delete /R/.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[engrrule.insertPhoneme] Entered to insert /r/ before /a/.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[engrrule.execute] Ended.\n"), std::string::npos) << text;
}

} // namespace
