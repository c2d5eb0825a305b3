/*
 * Runs phrasal phonology on small stored sentences and checks the tones it adds. A sentence is
 * stored and split by divideIntoPhrases or by the fixture's phrases(); then doPhrasalPhonology
 * inserts the I_BT, PHR_A and F_BT words, fills in accent texts and prominences, and links
 * phonemes and accents into chains. Accents, fate bits and phrase types must be set before that
 * call, since it reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "cppbase/exception.h"
#include "tagging/stored_sentence_fixture.h"

namespace {

class PhrasalPhonologyTest : public aStoredSentenceFixture {
protected:
  engphras &phraser() { return frontEnd->phrasing; }

  // Gives an accent as text and prominence, such as "H% 512", with separate words for a missing
  // accent and a missing text so that neither null pointer is followed.
  static std::string Tone(const aCDSAccent *Accent) {
    if (Accent == nullptr) return "none";
    return std::string(Accent->lex != nullptr ? Accent->lex : "NULL") + " " + std::to_string(Accent->prom);
  }
};

constexpr uint32_t Period = PUNCTUATION | END_OF_SENTENCE;

TEST_F(PhrasalPhonologyTest, OneRealWordGetsTheTerminalTonesAndTwoToneSyllables) {
  sentence({{"yes", {"'ie"}}, {".", {}, Period}});
  aCDSMajorPhrase *major = phraser().divideIntoPhrases(stores().firstWord);
  ASSERT_NE(major, nullptr);
  phraser().doPhrasalPhonology(major);

  aCDSMinorPhrase &minor = *major->initial;
  EXPECT_EQ(minor.type, INITIAL | TERMINAL);
  EXPECT_EQ(Tone(minor.i_bt), "H% 512");
  EXPECT_EQ(Tone(minor.phr_a), "L 512");
  EXPECT_EQ(Tone(minor.f_bt), "L 1024");
  EXPECT_EQ(wordTexts(), "I_BT yes PHR_A F_BT .");
  // The initial tone is linked in front of "yes", so the store's first word and both phrase starts
  // move to it, while lex_start and lex_end stay on the spoken word.
  EXPECT_EQ(stores().firstWord, minor.i_bt_word);
  EXPECT_EQ(major->start, minor.i_bt_word);
  EXPECT_EQ(minor.start, minor.i_bt_word);
  EXPECT_EQ(minor.lex_start, words[0]);
  EXPECT_EQ(minor.lex_end, words[0]);
  EXPECT_EQ(minor.lex_count, 1);
  EXPECT_EQ(major->lex_count, 1);
  EXPECT_EQ(minor.nucl, nullptr);

  // The two boundary tones each carry one syllable holding the single phoneme '*'. The phrase
  // accent checked further down has no phoneme, so it adds nothing to the phoneme chain.
  for (aCDSWord *tone : {minor.i_bt_word, minor.f_bt_word}) {
    ASSERT_NE(tone->first_syl, nullptr) << tone->orthography;
    EXPECT_EQ(tone->first_syl, tone->last_syl);
    EXPECT_EQ(tone->first_phon, tone->last_phon);
    EXPECT_EQ(tone->first_phon->name, '*');
    EXPECT_EQ(tone->first_phon->syl, tone->first_syl);
    EXPECT_EQ(tone->first_syl->myword, tone);
    EXPECT_EQ(tone->minor, &minor);
  }
  EXPECT_EQ(minor.i_bt_word->type, TONE | I_B_TONE);
  EXPECT_EQ(minor.f_bt_word->type, TONE | F_B_TONE);
  EXPECT_EQ(minor.phr_a_word->type, TONE | PHRASE_ACCENT);
  EXPECT_EQ(minor.phr_a_word->first_phon, nullptr);
  EXPECT_EQ(minor.phostart, minor.i_bt_word->first_phon);

  // One phoneme chain through the phrase: * i e *.
  std::string chain;
  for (const aCDSPhoneme *p = minor.phostart; p != nullptr; p = p->next) chain += p->name;
  EXPECT_EQ(chain, "*ie*");
}

// The tone table follows the minor phrase's type; accented words without a
// text take the table's pitch accent.
TEST_F(PhrasalPhonologyTest, ThePhraseTypeChoosesTheToneTable) {
  struct aCase {
    uint32_t type;
    const char *initial, *phraseAccent, *final, *pitch;
  } cases[] = {
      {0, "H% 512", "L 512", "H 0", "H* 1024"},
      {QUESTION, "H% 512", "H 512", "L 0", "L* 1024"},
      {INTONATIONAL_TAG, "L% 512", "L 512", "H 1024", "- 0"},
      {INTONATIONAL_TAG | QUESTION | TERMINAL, "H% 0", "H 1024", "H 1024", "- 0"},
      {TERMINAL, "H% 512", "L 512", "L 1024", "H* 1024"},
      {TERMINAL | QUESTION, "H% 512", "H 512", "H 1024", "L* 1024"},
      {TERMINAL | QUESTION | CONTINUATION, "H% 512", "L 512", "H 0", "H* 1024"},
  };
  for (const aCase &c : cases) {
    stores().reset();
    words.clear();
    sentence({{"far", {"'faR"}}, {".", {}, Period}});
    // A null text and -99000 leave both parts of the accent for the phonology step to fill.
    aCDSAccent *pitch = accent(*words[0], nullptr, -99000);
    aCDSMajorPhrase *major = phrases({2});
    // This replaces the type set by phrases(), so each row is tested with exactly its own bits.
    major->initial->type = c.type;
    phraser().doPhrasalPhonology(major);
    const aCDSMinorPhrase &minor = *major->initial;
    EXPECT_EQ(Tone(minor.i_bt), c.initial) << c.type;
    EXPECT_EQ(Tone(minor.phr_a), c.phraseAccent) << c.type;
    EXPECT_EQ(Tone(minor.f_bt), c.final) << c.type;
    // A tag phrase has no prominence step: its accent keeps -99000 until the
    // table's default.
    EXPECT_EQ(Tone(pitch), (c.type & INTONATIONAL_TAG) != 0 ? c.pitch : std::string(c.pitch).substr(0, 2) + " 1024")
        << c.type;
  }
}

TEST_F(PhrasalPhonologyTest, ProminencesCountAccentsFromTheRightAndNucleusTakesThePhraseAccent) {
  sentence({{"one", {"'a"}}, {"two", {"'e"}}, {"three", {"'i"}}, {"four", {"'ta"}}, {".", {}, Period}});
  aCDSAccent *one = accent(*words[0], "H*", -99000);
  aCDSAccent *two = accent(*words[1], nullptr, 7);
  aCDSAccent *three = accent(*words[2], nullptr, -99000);
  words[1]->fate |= PMARKED;
  aCDSMajorPhrase *major = phrases({5});
  aCDSMinorPhrase &minor = *major->initial;
  // Counted from the right, "three" is the nucleus and gets 1024, "two" uses up the word_prom1
  // place, and "one" gets word_prom2. Had the marked word been skipped in the count, "one" would
  // have 600 instead of -1.
  minor.params.word_prom1 = 600;
  minor.params.word_prom2 = 0x3FFFFF; // -1 as a 22-bit quantity
  phraser().doPhrasalPhonology(major);

  EXPECT_EQ(three->prom, 1024);
  EXPECT_EQ(two->prom, 7); // PMARKED keeps its own but is counted
  EXPECT_EQ(one->prom, -1);
  EXPECT_EQ(minor.nucl, words[2]);
  EXPECT_EQ(wordTexts(), "I_BT one two three PHR_A four F_BT .");
  // PHR_A goes straight after the nucleus, ahead of the unaccented "four", and shares the position
  // of the nucleus.
  EXPECT_EQ(minor.phr_a_word->position, words[2]->position);
  EXPECT_EQ(Tone(one), "H* -1");
  EXPECT_EQ(Tone(three), "H* 1024");

  // The accents of the sentence form one chain in word order.
  std::string chain;
  // The accents of the tone words belong to this chain too; "four" has no accent and is absent
  // from it.
  for (const aCDSAccent *a = minor.i_bt; a != nullptr; a = a->next) {
    chain += std::string(chain.empty() ? "" : " ") + a->myword->orthography;
    if (a->next != nullptr) {
      EXPECT_EQ(a->next->last, a);
    }
  }
  EXPECT_EQ(chain, "I_BT one two three PHR_A F_BT");
}

TEST_F(PhrasalPhonologyTest, DownstepMarksEveryAccentedWordButTheFirst) {
  sentence({{"one", {"'a"}}, {"two", {"e"}}, {"three", {"'i"}}, {"four", {"'ta"}}});
  // "two" is left without an accent, so it stays unmarked although it is not the first word.
  for (int i : {0, 2, 3}) accent(*words[i], "H*", 100);
  aCDSMajorPhrase *major = phrases({4});
  major->initial->type |= PHR_DOWNSTEP;
  phraser().doPhrasalPhonology(major);
  EXPECT_EQ(words[0]->fate & DOWNSTEP, 0);
  EXPECT_EQ(words[1]->fate & DOWNSTEP, 0);
  EXPECT_NE(words[2]->fate & DOWNSTEP, 0);
  EXPECT_NE(words[3]->fate & DOWNSTEP, 0);
}

TEST_F(PhrasalPhonologyTest, ATagPhraseHasNoNucleusAndTonesSetByAnEscapeStay) {
  sentence({{"right", {"'ta"}}, {".", {}, Period}});
  aCDSAccent *pitch = accent(*words[0], nullptr, -99000);
  aCDSMajorPhrase *major = phrases({2});
  aCDSMinorPhrase &minor = *major->initial;
  minor.type = INITIAL | INTONATIONAL_TAG;
  minor.i_bt = stores().newAccent();
  minor.i_bt->lex = engctree::newString(stores(), "L%", 0);
  // The table gives a tag phrase L% with 512, so finding 0 afterwards shows that the ready-made
  // accent was kept.
  minor.i_bt->prom = 0;
  phraser().doPhrasalPhonology(major);
  EXPECT_EQ(minor.nucl, nullptr);
  // With no nucleus to follow, PHR_A comes after the last lexical word.
  EXPECT_EQ(wordTexts(), "I_BT right PHR_A F_BT .");
  EXPECT_EQ(Tone(minor.i_bt), "L% 0");
  EXPECT_EQ(Tone(pitch), "- 0");
}

TEST_F(PhrasalPhonologyTest, PhonemesChainWithinAMinorPhraseOnly) {
  sentence({{"far", {"'faR"}}, {"away", {"a", "'we"}}, {"tea", {"'ti"}}, {".", {}, Period}});
  aCDSMajorPhrase *major = phrases({2, 2});
  phraser().doPhrasalPhonology(major);
  std::string first;
  for (const aCDSPhoneme *p = major->initial->phostart; p != nullptr; p = p->next) first += p->name;
  // R is still present here, because the rewrite step that removes it runs after phrasal
  // phonology.
  EXPECT_EQ(first, "*faRawe*");
  std::string second;
  for (const aCDSPhoneme *p = major->final->phostart; p != nullptr; p = p->next) second += p->name;
  EXPECT_EQ(second, "*ti*");
  EXPECT_EQ(wordTexts(), "I_BT far away PHR_A F_BT I_BT tea PHR_A F_BT .");
}

TEST_F(PhrasalPhonologyTest, AMinorPhraseWithoutALexicalWordIsRefused) {
  sentence({{"yes", {"'ie"}}, {",", {}, PUNCTUATION}, {".", {}, Period}});
  // The second minor phrase holds just the comma and the period, so it has no lex_start. The
  // message calls it phrase 1 because the count starts at 0.
  aCDSMajorPhrase *major = phrases({1, 2});
  try {
    phraser().doPhrasalPhonology(major);
    // Reached when nothing is thrown; without it the test would then pass silently.
    FAIL() << "no exception";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), NULLError);
    EXPECT_EQ(e.message().messageNumber(), 38303);
    aMessageList list(true);
    e.report(list);
    EXPECT_EQ(MessageText(list, 38303),
              "[engphras.doPhrasalPhonology]  The lex_start field for minor phrase 1 is NULL.");
  }
}

} // namespace
