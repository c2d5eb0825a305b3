// British pronunciations: the fix-up of letter-to-sound results, the
// phonemes a pronunciation gives a word and their syllables, all judged by
// the features of the British phoneme set.

#include <gtest/gtest.h>

#include "engfe/phrasing/rewrite_rules.h"
#include "pronounce/pronunciation_fixture.h"

namespace {

// Feeds pronunciations straight to the British fix-up, phoneme and syllable steps, without a
// dictionary look-up, and judges each by the phonemes and message numbers it leaves.
class BritishPhonemesTest : public aPronunciationFixture {
 protected:
  void SetUp() override { start(theSmithTable, "", true); }

  std::string fixedUp(std::string text) {
    pronunciation().UKFixUP(text);
    return text;
  }

  // A new sentence of one word built from the pronunciation.
  aCDSWord* built(const std::string& text, bool syllables = false) {
    newSentence();
    // Cleared after the sentence is made, so that numbers() reports this pronunciation alone.
    run->messages.clear();
    aCDSWord* w = word("word");
    std::string copy = text;
    pronunciation().buildPhonemesFromPronunciationUK(w, copy);
    if (syllables) pronunciation().buildSyllablesUK(w);
    return w;
  }
};

TEST_F(BritishPhonemesTest, FixUpRewritesByNeighbours) {
  // The neighbours decide: "@r" turns into 5 after k in "k@rt" but stays in "@rt", where nothing
  // comes before it. A t at the end after a vowel becomes +, yet "rtA" keeps its t and loses the
  // r. Spaces are dropped first, so "k @ t" still ends in +.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"k@rt", "k5+"}, {"@rt", "@r+"},  {"v6r", "v6X"}, {"klev6r", "Klev6X"}, {"prUf", "PrUf"},
      {"6i", "6-ri"},  {"Xi", "-ri"},   {"rtA", "tA"},  {"hw", "w"},          {"m&bL", "m&bR"},
      {"k @ t", "k@+"}, {"ferd", "fe6d"}, {"fard", "fad"}, {"k&rk", "k6K"},     {"sXt", "s+"},
      {"ah", "a"},     {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedUp(c.in), c.out) << c.in;
  EXPECT_TRUE(numbers().empty());
}

TEST_F(BritishPhonemesTest, FixUpDeletesUndefinedCharactersAndSilencesALastOne) {
  // q is deleted because something follows it. x is then the last character left and becomes "*",
  // so the result is not empty, unlike that of an empty input.
  EXPECT_EQ(fixedUp("qx"), "*");
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{37153, 37154}));
  EXPECT_EQ(run->text(37153),
            "[engartic.UKFixUp] The character q, which appears in the pronunciation \"\"qx\"\", is not defined as a "
            "phoneme character in the phoneme inventory; it has therefore been deleted.");
}

TEST_F(BritishPhonemesTest, PhonemesTakeStressMarksAndSyllableEnds) {
  // The quote mark and the hyphen do not become phonemes: the quote gives A its stress, and the
  // hyphen sets SYLLEND on the phoneme before it.
  aCDSWord* w = built("b\"A-siz");
  EXPECT_EQ(Phonemes(w), "bAsiz");
  const aCDSPhoneme* a = w->first_phon->next;
  EXPECT_EQ(a->stress, 1);
  EXPECT_NE(a->type & SYLLEND, 0u);
  for (const aCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next)
    if (p != a) {
      EXPECT_EQ(p->stress, 0) << p->name;
    }
  // A mark before consonants waits for the vowel; "," and "'" are the others.
  aCDSWord* strand = built("\"str&nd");
  EXPECT_EQ(strand->first_phon->next->next->next->stress, 1);
  // Two marks stand before one vowel, on either side of the consonant; k takes neither and O ends
  // up with 3.
  aCDSWord* both = built("'k,O");
  EXPECT_EQ(both->first_phon->next->stress, 3);
  EXPECT_TRUE(numbers().empty());
}

TEST_F(BritishPhonemesTest, OrthographyFieldsAndUndefinedCharacters) {
  // Text in braces gives the spelling, up to the space, and never reaches the phonemes. Without
  // the closing brace the whole rest is lost and the word has no phonemes.
  aCDSWord* w = built("{Dr x}dAk+6");
  EXPECT_STREQ(w->orthography, "Dr");
  EXPECT_EQ(Phonemes(w), "dAk+6");
  EXPECT_EQ(w->tokflags, COMMON);
  aCDSWord* open = built("{Dr");
  EXPECT_EQ(open->first_phon, nullptr);
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{37111, 37122}));
  aCDSWord* odd = built("axa");
  EXPECT_EQ(Phonemes(odd), "aa");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37110});
  // Tested before "aQa" is built, since that word is the one that raises the flag.
  EXPECT_EQ(frontEnd().rewriteRules.runFlag, 0);
  built("aQa");
  EXPECT_NE(frontEnd().rewriteRules.runFlag, 0);
}

// For a stop the first number is the closure and the second the burst: "t[40,20]" is stored as 20
// * 1000 + 40. Too large a closure is cut to 999, or it would spill into the burst, and a burst is
// cut to 30000, which gives 30000040 and still fits 32 bits. The wrong number of values for the
// kind of phoneme leaves the duration unset.
TEST_F(BritishPhonemesTest, DurationFields) {
  const struct {
    const char* text;
    int32_t dur;  // of the first phoneme; -1 unset
    std::vector<uint16_t> messages;
  } cases[] = {
      {"a[120]", 120, {}},
      {"a[ 120 ]", 120, {}},
      {"a[40000]", 30000, {37116}},
      {"a[1 2]", 1, {37120}},
      {"a[1x]", 1, {37121}},
      {"a[]", -1, {37114}},
      {"a[5,]", -1, {37114}},
      {"a[12", -1, {37112}},
      {"a[40,20]", -1, {37117}},
      // A stop keeps burst × 1000 + closure; the closure stays below 1000.
      {"t[40,20]", 20040, {}},
      {"t[40]", -1, {37115}},
      {"t[40000,20]", 20999, {37118}},
      {"t[40,1500]", 1500040, {}},
      {"t[40,40000]", 30000040, {37119}},
  };
  for (const auto& c : cases) {
    aCDSWord* w = built(c.text);
    ASSERT_NE(w->first_phon, nullptr) << c.text;
    EXPECT_EQ(w->first_phon->dur, c.dur) << c.text;
    EXPECT_EQ(numbers(), c.messages) << c.text;
    // The three type bits 0x700 go with a stored duration, so a refused field must leave them
    // clear.
    if (c.text[0] == 't') {
      EXPECT_EQ(w->first_phon->type & 0x700, c.dur > 0 ? 0x700u : 0u) << c.text;
    }
  }
  // A field before the first phoneme has nothing to apply to; it is reported and not saved up for
  // the a that follows.
  aCDSWord* early = built("[50]a");
  EXPECT_EQ(early->first_phon->dur, -1);
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37113});
  built("a[40000]");
  EXPECT_EQ(run->text(37116),
            "[engartic.buildPhonemesFromPronunciationUK] The duration specified for the phoneme \"a\" in the "
            "pronunciation string \"a[40000]\" exceeds 30000, the maximum valid duration.  The maximum value has "
            "been used instead of the specified value.");
  built("t[40000,20]");
  EXPECT_NE(run->text(37118).find("exceeds 999, the maximum valid value for a closure duration."),
            std::string::npos);
}

TEST_F(BritishPhonemesTest, SyllablesFollowTheOnsetTable) {
  // A lone consonant opens the next syllable, except G, which closes its own. Two go over together
  // if they can start a syllable: "akla" gives a|kla, but "atla" gives at|la. A hyphen overrides
  // this, so "at-a" splits after the t.
  const struct {
    const char* text;
    const char* syllables;
  } cases[] = {
      {"b\"A-siz", "bA|siz"}, {"asa", "a|sa"},   {"aGa", "aG|a"},   {"aa", "a|a"},     {"akla", "a|kla"},
      {"akwa", "a|kwa"},     {"agla", "a|gla"}, {"agwa", "ag|wa"}, {"atra", "a|tra"}, {"atla", "at|la"},
      {"apla", "a|pla"},     {"apwa", "ap|wa"}, {"afla", "a|fla"}, {"afwa", "af|wa"}, {"aTwa", "a|Twa"},
      {"aTla", "aT|la"},     {"asla", "as|la"}, {"astra", "as|tra"}, {"at-a", "at|a"}, {"pst", "pst"},
  };
  for (const auto& c : cases) {
    aCDSWord* w = built(c.text, true);
    EXPECT_EQ(Phonemes(w), c.syllables) << c.text;
    EXPECT_TRUE(numbers().empty()) << c.text;
  }
  // Without a vowel the consonants still make one syllable, whose nucleus starts at the first
  // phoneme and which has no onset.
  aCDSWord* consonants = built("pst", true);
  EXPECT_EQ(consonants->nsyl, 1);
  EXPECT_EQ(consonants->first_syl->nucl_start, consonants->first_phon);
  EXPECT_EQ(consonants->first_syl->ons_start, nullptr);
  aCDSWord* stressed = built("b\"A-siz", true);
  EXPECT_EQ(stressed->acc_syl, stressed->first_syl);
  EXPECT_EQ(stressed->first_syl->stress, 1);
}

TEST_F(BritishPhonemesTest, SyllabificationStopsAtAnUnclassedPhonemeAndAtLength) {
  // % is accepted as a phoneme but has no class to syllabify by, so the word is cut before it and
  // keeps its first a.
  aCDSWord* odd = built("a%a", true);
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37126});
  EXPECT_EQ(odd->nphon, 1);
  // Each a is a syllable of its own, so 250 of them pass the limit and 240 stay. The chain itself
  // must end there too, not just the counts.
  aCDSWord* longWord = built(std::string(250, 'a'), true);
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37125});
  EXPECT_EQ(longWord->nphon, 240);
  EXPECT_EQ(longWord->nsyl, 240);
  EXPECT_EQ(longWord->last_phon->next, nullptr);
}

TEST_F(BritishPhonemesTest, PronounceBuildsBritishHomographsAndMarksTheStress) {
  newSentence();
  aCDSWord* the = word("the", K_AT);
  aCDSWord* bases = word("bases", K_NNS);
  // Called for "the" alone, yet "bases" is checked: pronouncing carries on through the words that
  // follow. The plural noun tag selects the reading with A and a final "iz".
  pronunciation().pronounce(the);
  EXPECT_EQ(Phonemes(bases), "bA|siz");
  ASSERT_NE(bases->first_phon, nullptr);
  EXPECT_EQ(bases->first_phon->next->stress, 1);
}

}  // namespace
