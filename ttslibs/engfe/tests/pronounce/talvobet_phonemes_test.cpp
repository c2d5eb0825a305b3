// American pronunciations to phonemes and syllables: the Talvobet reader,
// the syllabifier, the fix-up of rule results and the context variants.

#include <gtest/gtest.h>

#include "common/frontend/syllable_place.h"
#include "common/phonemes/phoneme_inventory.h"
#include "pronounce/pronunciation_fixture.h"

namespace {

class TalvobetTest : public aPronunciationFixture {
 protected:
  void SetUp() override { start(theSmithTable); }

  // The word built from a pronunciation: phonemes, syllables, variants.
  aCDSWord* build(const char* text, uint32_t stressFlag = SYLLEND, bool variants = false) {
    newSentence();
    aCDSWord* w = word("word");
    pronunciation().buildPhonemesFromPronunciation(w, text, stressFlag);
    pronunciation().buildSyllables(w);
    if (variants) pronunciation().fixUpRLU(w);
    return w;
  }

  std::string fixedUp(std::string text) {
    pronunciation().fixUp(text);
    return text;
  }
};

TEST_F(TalvobetTest, PhonemesTakeTypeFlagsStressAndBoundaries) {
  const aCDSWord* w = build("\"rEd");
  ASSERT_EQ(Phonemes(w), "rEd");
  const aCDSPhoneme* r = w->first_phon;
  const aCDSPhoneme* e = r->next;
  const aCDSPhoneme* d = e->next;
  EXPECT_EQ(r->type, CONS | VOICED | RETROFLEX | LIQUID | SONORANT);
  EXPECT_EQ(e->type, VOWELS | SONORANT | HIGH | FRONT | TENSE);
  EXPECT_EQ(d->type, CONS | VOICED | VSTOP | DENTAL);
  EXPECT_EQ(r->stress, 0);
  EXPECT_EQ(e->stress, 1);
  EXPECT_EQ(e->dur, -1);  // no duration field: the stores' initial value
  EXPECT_EQ(r->last, nullptr);
  EXPECT_EQ(d->last, e);
  EXPECT_EQ(d->next, nullptr);
  // One syllable: onset r, nucleus E with the primary stress, coda d.
  const aCDSSyllable* s = w->first_syl;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(w->last_syl, s);
  EXPECT_EQ(w->acc_syl, s);
  EXPECT_EQ(w->nsyl, 1);
  EXPECT_EQ(w->nphon, 3);
  EXPECT_EQ(s->stress, 1);
  EXPECT_EQ(s->myword, w);
  EXPECT_EQ(s->ons_start, r);
  EXPECT_EQ(s->ons_end, r);
  EXPECT_EQ(s->nucl_start, e);
  EXPECT_EQ(s->cod_start, d);
  EXPECT_EQ(s->start, r);
  EXPECT_EQ(s->end, d);
  EXPECT_EQ(s->vocstart, e);
  EXPECT_EQ(s->vocend, e);  // d is no sonorant
  for (const aCDSPhoneme* p = r; p != nullptr; p = p->next) EXPECT_EQ(p->syl, s);

  // The stress mark gives the phoneme before it the stress flag; the
  // secondary and tertiary marks set their stress on the next vowel.
  const aCDSWord* marked = build("b&.gi,nz", SYLLEND);
  EXPECT_EQ(marked->first_phon->next->type & SYLLEND, SYLLEND);
  EXPECT_EQ(marked->first_phon->next->next->next->stress, 2);
  const aCDSWord* plain = build("b&\"gin", 0);
  EXPECT_EQ(plain->first_phon->next->type & SYLLEND, 0u);
}

TEST_F(TalvobetTest, SyllablesSplitByMarksAndOnsets) {
  const struct {
    const char* pronunciation;
    uint32_t stressFlag;
    const char* syllables;
  } cases[] = {
      {"b&\"gin", SYLLEND, "b&|gin"},
      {"b&\"gin", 0, "b&|gin"},   // a single consonant between vowels begins the next
      {"patrol", SYLLEND, "pa|trol"},
      {"pat-rol", SYLLEND, "pat|rol"},  // the mark overrides the onset pair
      {"ekstra", SYLLEND, "eks|tra"},   // k and s see three consonants ahead
      {"rEin", SYLLEND, "rE|in"},       // a vowel after a nucleus
      {"pst", SYLLEND, "pst"},
      {"aNa", SYLLEND, "aN|a"},         // "N" is never a single onset
      {"abla", SYLLEND, "a|bla"},
      {"atla", SYLLEND, "at|la"},       // "tl" is no onset pair
      {"aN-ga", SYLLEND, "aN|ga"},
  };
  for (const auto& c : cases) {
    const aCDSWord* w = build(c.pronunciation, c.stressFlag);
    EXPECT_EQ(Phonemes(w), c.syllables) << c.pronunciation;
  }
  EXPECT_TRUE(numbers().empty()) << ::testing::PrintToString(numbers());

  const aCDSWord* begun = build("b&\"gin");
  const aCDSSyllable* second = begun->first_syl->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->last, begun->first_syl);
  EXPECT_EQ(begun->last_syl, second);
  EXPECT_EQ(begun->acc_syl, second);
  EXPECT_EQ(begun->nsyl, 2);
  EXPECT_EQ(begun->first_syl->end, begun->first_phon->next);

  // Consonants alone: the onset becomes the nucleus.
  const aCDSWord* pst = build("pst");
  const aCDSSyllable* only = pst->first_syl;
  EXPECT_EQ(only->ons_start, nullptr);
  EXPECT_EQ(only->nucl_start, pst->first_phon);
  EXPECT_EQ(only->nucl_end->name, 't');
  EXPECT_EQ(only->vocstart, only->nucl_start);
  EXPECT_EQ(only->start, pst->first_phon);
}

// A run of consonants longer than a syllable the transfer can walk (a
// transcription's, a made-up token's) is cut into syllables of ten.
TEST_F(TalvobetTest, LongRunsOfConsonantsMakeSyllablesEveryPhonemeIsPlacedIn) {
  const struct {
    const char* pronunciation;
    const char* syllables;
  } cases[] = {
      {"mv\"iksrzwzpzt", "mviksrzwzp|zt"},
      {"ksrzwzpzttkpf", "ksrzwzpztt|kpf"},
      {"ksrzwzpzttkpfstkrzwzpzt", "ksrzwzpztt|kpfstkrzwz|pzt"},
      {"a-ksrzwzpzttkpfa", "a|ksrzwzpztt|kpfa"},
      {"strENkTs", "strENkTs"},
  };
  for (const auto& c : cases) {
    const aCDSWord* w = build(c.pronunciation);
    EXPECT_EQ(Phonemes(w), c.syllables) << c.pronunciation;
    for (const aCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) {
      ASSERT_NE(p->syl, nullptr) << c.pronunciation;
      EXPECT_TRUE(PlaceInStoredSyllable(*p, *p->syl, 10).found) << c.pronunciation << " " << p->name;
      EXPECT_NE(p->syl->nucl_start, nullptr) << c.pronunciation;
    }
  }
  EXPECT_TRUE(numbers().empty()) << ::testing::PrintToString(numbers());
}

TEST_F(TalvobetTest, SonorantCodaExtendsTheVoicedPart) {
  const aCDSWord* w = build("\"arms");
  const aCDSSyllable* s = w->first_syl;
  EXPECT_EQ(s->vocend->name, 'm');  // r and m are sonorant, s ends the run
  EXPECT_EQ(s->cod_start->name, 'r');
  EXPECT_EQ(s->cod_end->name, 's');
}

TEST_F(TalvobetTest, DurationAndOrthographyFields) {
  const struct {
    const char* pronunciation;
    int32_t duration;  // of the first phoneme
    std::vector<uint16_t> messages;
  } cases[] = {
      {"E[120]", 120, {}},
      {"E[ 120 ]", 120, {}},
      {"E[40000]", 30000, {37106}},
      {"E[1 2]", 1, {37107}},
      {"E[1 2 3]", 1, {37107}},
      {"E[1x2]", 12, {37108}},
      {"E[]", -1, {37105}},
      {"E[12", -1, {37103}},
      {"[50]E", -1, {37104}},
      {"E[0]", 0, {}},
      {"E[99999999999999999999]", 30000, {37106}},
  };
  for (const auto& c : cases) {
    run->messages.clear();
    const aCDSWord* w = build(c.pronunciation);
    ASSERT_NE(w->first_phon, nullptr) << c.pronunciation;
    EXPECT_EQ(w->first_phon->dur, c.duration) << c.pronunciation;
    EXPECT_EQ(numbers(), c.messages) << c.pronunciation;
  }
  run->messages.clear();
  build("E[40000]");
  EXPECT_EQ(run->text(37106),
            "[engartic.buildPhonemesFromPronunciation] The duration specified for the phoneme \"E\" in the "
            "pronunciation string \"E[40000]\" exceeds 30000, the maximum valid duration.  The maximum value has "
            "been used instead of the specified value.");

  const aCDSWord* doctor = build("{Dr}\"dAk-tR");
  EXPECT_STREQ(doctor->orthography, "Dr");
  EXPECT_EQ(doctor->tokflags, COMMON);
  EXPECT_EQ(Phonemes(doctor), "dAk|tR");
  newSentence();
  aCDSWord* transcribed = word("x", 0, TRANSCRIPTION | ABBREV);
  pronunciation().buildPhonemesFromPronunciation(transcribed, "{Doctor Who}d", 0);
  EXPECT_STREQ(transcribed->orthography, "Doctor");  // a blank ends the text
  EXPECT_EQ(transcribed->type, ABBREV);
  run->messages.clear();
  const aCDSWord* open = build("{Dr d");
  EXPECT_EQ(open->first_phon, nullptr);
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{37102, 37109}));
}

TEST_F(TalvobetTest, BadCharactersAndUnplaceablePhonemes) {
  const aCDSWord* w = build("k!at");
  EXPECT_EQ(Phonemes(w), "kat");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37101});
  EXPECT_EQ(run->text(37101),
            "[engartic.buildPhonemesFromPronunciation] The character !, which appears in the pronunciation "
            "\"k!at\", is not a valid \"chc\" phoneme character; it has been ignored.");
  run->messages.clear();
  build("  ");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37109});

  // "?" is a phoneme the syllabifier cannot place: the syllables end there.
  run->messages.clear();
  const aCDSWord* stopped = build("ka?ta");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37124});
  EXPECT_EQ(stopped->nphon, 2);
  EXPECT_EQ(stopped->nsyl, 1);
  EXPECT_EQ(stopped->last_syl, stopped->first_syl);
  EXPECT_EQ(stopped->first_phon->next->next->syl, nullptr);
}

TEST_F(TalvobetTest, LongWordsAreCutAtTheNextSyllable) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "bat";  // 300 phonemes, syllables "bat"
  const aCDSWord* w = build(text.c_str());
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37123});
  EXPECT_EQ(w->nphon, 240);
  EXPECT_EQ(w->nsyl, 80);
  ASSERT_NE(w->last_phon, nullptr);
  EXPECT_EQ(w->last_phon->next, nullptr);
  EXPECT_EQ(w->last_phon, w->last_syl->end);
  int chain = 0;
  for (const aCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) ++chain;
  EXPECT_EQ(chain, 240);
  EXPECT_NE(run->text(37123).find("truncated after phoneme 240"), std::string::npos);
}

TEST_F(TalvobetTest, FixUpRewritesRuleResults) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"kiR", "kiR"},           // a vowel before "r" stays as the kit writes it
      {"k~t", "k&t"},           // a reduced vowel gets no mark
      {"kuR", "kUR"},           // "u" before a vowel
      {"kir", "kir"},           // "ear", not "er"
      {"sm\"iT", "sm\"iT"},
      {"b_at", ",bat"},
      {"\"bat-Ek", "\"bat-,Ek"},  // the mark goes to the start of the syllable
      {"lE", "lE"},             // final E or O stays
      {"bOz", "bOz"},
      {"Ea", ",Ea"},            // E before a vowel stays; the a marks the syllable
      {"tun", ",tun"},
      {"tua", ",tUa"},
      {"tur", "tur"},           // "tour"
      {"tu\"r", "tu\"r"},
      {"tu\"a", "tU\"a"},
      {"lAbRR", ",lAbRR"},      // "laborer"
      {"_at", "_at"},
      {"ten", "ten"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedUp(c.in), c.out) << c.in;
}

TEST_F(TalvobetTest, ContextVariantsOfRLAndYU) {
  const aCDSWord* cute = build("\"kyUt", SYLLEND, true);
  EXPECT_EQ(Phonemes(cute), "k4t");
  EXPECT_EQ(cute->nphon, 3);
  const aCDSSyllable* s = cute->first_syl;
  EXPECT_EQ(s->ons_start->name, 'k');
  EXPECT_EQ(s->ons_end->name, 'k');  // the onset ended with the y
  EXPECT_EQ(s->nucl_start->name, '4');
  EXPECT_EQ(s->nucl_start->last, cute->first_phon);

  const aCDSWord* use = build("yUs", SYLLEND, true);
  EXPECT_EQ(Phonemes(use), "4s");
  EXPECT_EQ(use->first_phon->name, '4');
  EXPECT_EQ(use->first_syl->ons_start, nullptr);
  EXPECT_EQ(use->first_syl->start, use->first_phon);

  const struct {
    const char* pronunciation;
    const char* phonemes;
  } cases[] = {
      {"\"hel-&-n&", "he1|&|n&"},  // l between two vowels
      {"\"bel", "beL"},            // a coda l
      {"\"kar", "ka9"},            // a coda r
      {"\"ra", "ra"},              // the first phoneme stays
      {"\"karp", "ka9p"},
      {"\"tEr-Ri", "tE2|R|i"},
  };
  for (const auto& c : cases) EXPECT_EQ(Phonemes(build(c.pronunciation, SYLLEND, true)), c.phonemes) << c.pronunciation;
}

}  // namespace
