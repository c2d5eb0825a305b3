// The two syllabifiers over small words of a toy inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "mlfe_test_support.h"
#include "oldmlfe/mlvsyllb.h"

namespace {

// a, e vowels; t, s obstruents; n a sonorant; N a nuclear sonorant.
std::unique_ptr<aPhonemeInventory> ToyInventory() {
  // Definitions are indexed by the symbol's character code, which is why the tests can write
  // phonemes as letters. N is nuclear without being a vowel, so it can form a syllable of its own.
  aPhonemeDefinitionFileResult result;
  result.definitions['a'] = TestPhonemeDefinition('a', {isVowel, isSonorant});
  result.definitions['e'] = TestPhonemeDefinition('e', {isVowel, isSonorant});
  result.definitions['t'] = TestPhonemeDefinition('t', {isConsonant, isStop});
  result.definitions['s'] = TestPhonemeDefinition('s', {isConsonant, isFricative});
  result.definitions['n'] = TestPhonemeDefinition('n', {isConsonant, isSonorant, isNasal});
  result.definitions['N'] = TestPhonemeDefinition('N', {isConsonant, isSonorant, isNuclear});
  result.phonemeDefinitions = 6;
  return std::make_unique<aPhonemeInventory>(aString("toy.phondef"), result);
}

class SyllabifierTest : public ::testing::Test {
 protected:
  // A word from symbols; "|" after a symbol marks it as a syllable end and
  // a digit after it gives its stress.
  aMLCDSWord* word(const std::string& symbols) {
    // The orthography "w" is the name that error messages show for each of these words. The counts
    // and syllables are left to the syllabifier.
    aMLCDSWord* w = stores->newWord();
    w->orthography = stores->newString("w", 0u);
    aMLCDSPhoneme* last = nullptr;
    for (char c : symbols) {
      if (c == '|') {
        // Marks and digits change the phoneme read just before them, so a string must not begin
        // with one.
        last->isSyllableEnd = 1;
      } else if (c >= '0' && c <= '9') {
        last->stress = c - '0';
      } else {
        last = stores->newLinkedPhoneme(last, nullptr);
        last->name = static_cast<uint8_t>(c);
        if (w->first_phon == nullptr) w->first_phon = last;
      }
    }
    w->last_phon = last;
    return w;
  }

  // Each syllable as onset.nucleus.coda.
  static std::vector<std::string> shape(const aMLCDSWord* w) {
    std::vector<std::string> out;
    auto span = [](const aMLCDSPhoneme* from, const aMLCDSPhoneme* to) {
      std::string text;
      // The end phoneme is included. A null start, as for a missing onset or coda, gives an empty
      // text.
      for (const aMLCDSPhoneme* p = from; p != nullptr; p = p->next) {
        text += static_cast<char>(p->name);
        if (p == to) break;
      }
      return text;
    };
    for (const aMLCDSSyllable* s = w->first_syl; s != nullptr; s = s->next) {
      out.push_back(span(s->ons_start, s->ons_end) + "." + span(s->nucl_start, s->nucl_end) + "." +
                    span(s->cod_start, s->cod_end));
      // Stops at the word's own last syllable, even if the chain were to go on.
      if (s == w->last_syl) break;
    }
    return out;
  }

  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(nullptr);
  std::unique_ptr<aPhonemeInventory> inventory = ToyInventory();
  aMessageList messages{true};
  // Holds on to the three members above, so it has to be declared after them: members are
  // constructed in order of declaration and destroyed in reverse.
  aSyllabifier syllabifier{*stores, *inventory, messages};
};

TEST_F(SyllabifierTest, FeatureDrivenBoundaries) {
  const struct {
    const char* phonemes;
    std::vector<std::string> syllables;
  } cases[] = {
      {"a", {".a."}},
      {"tata", {"t.a.", "t.a."}},
      {"atta", {".a.t", "t.a."}},
      {"aa", {".a.", ".a."}},
      {"stat", {"st.a.t"}},
      {"astna", {".a.st", "n.a."}},  // a cluster splits before its last consonant
      {"ts", {".ts."}},               // no vowel: the onset becomes the nucleus
      {"aNa", {".a.", ".N.", ".a."}},
  };
  for (const auto& c : cases) {
    aMLCDSWord* w = word(c.phonemes);
    syllabifier.vSyllabify(w);
    // Consonants before the first vowel all go to the onset, as in "stat". Between vowels only the
    // last one opens the next syllable: "atta" gives at and ta, and "astna" gives ast and na.
    EXPECT_EQ(shape(w), c.syllables) << c.phonemes;
    EXPECT_EQ(w->nsyl, static_cast<int32_t>(c.syllables.size())) << c.phonemes;
    EXPECT_EQ(w->nphon, static_cast<int32_t>(std::string(c.phonemes).size())) << c.phonemes;
    for (const aMLCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) EXPECT_NE(p->syl, nullptr);
    // Releases the word with its phonemes and syllables, so w is not valid beyond this point.
    stores->clear();
  }
  EXPECT_TRUE(messages.firstMessage() == nullptr);
}

TEST_F(SyllabifierTest, OneVowelAndConsonantOnlyWords) {
  aMLCDSWord* w = word("a");
  syllabifier.vSyllabify(w);
  const aMLCDSSyllable* s = w->first_syl;
  ASSERT_EQ(s, w->last_syl);
  // With a single phoneme, the limits of nucleus, vocalic stretch and syllable, and the vowel too,
  // are all that phoneme.
  for (const aMLCDSPhoneme* p : {s->nucl_start, s->nucl_end, s->vocstart, s->vocend, s->vowel, s->start, s->end})
    EXPECT_EQ(p, w->first_phon);
  EXPECT_EQ(s->myword, w);

  aMLCDSWord* consonants = word("ts");
  syllabifier.vSyllabify(consonants);
  // The syllable has a nucleus but no vowel, so a user of vowel must expect null here. The two
  // consonants were moved out of the onset, whose start is null again.
  EXPECT_EQ(consonants->first_syl->vowel, nullptr);
  EXPECT_EQ(consonants->first_syl->ons_start, nullptr);
  EXPECT_EQ(consonants->first_syl->start, consonants->first_phon);
  EXPECT_EQ(consonants->first_syl->end, consonants->last_phon);
}

TEST_F(SyllabifierTest, SonorantCodaExtendsTheVocalicStretchUntilAnObstruent) {
  aMLCDSWord* w = word("tanns");
  syllabifier.vSyllabify(w);
  const aMLCDSSyllable* s = w->first_syl;
  EXPECT_EQ(shape(w), (std::vector<std::string>{"t.a.nns"}));
  // The stretch runs from the a over both sonorants and stops before the s, though coda and
  // syllable end include the s. The link named last leads to the previous phoneme.
  EXPECT_EQ(s->vocstart->name, 'a');
  EXPECT_EQ(s->vocend, w->last_phon->last);  // the second n, not the s
  EXPECT_EQ(s->start, w->first_phon);
  EXPECT_EQ(s->end, w->last_phon);
}

TEST_F(SyllabifierTest, StressAndAccentsReachTheSyllables) {
  // The phonemes are t, a, t, a, with stress 2 on the first vowel and 1 on the second; each
  // syllable takes the stress of its vowel.
  aMLCDSWord* w = word("ta2ta1");
  aMLCDSAccent* accent = stores->newAccent();
  // The accent hangs on a phoneme before the call. Afterwards accent and syllable point to each
  // other, and the word names that syllable as acc_syl.
  w->last_phon->accent = accent;
  syllabifier.vSyllabify(w);
  const aMLCDSSyllable* second = w->last_syl;
  EXPECT_EQ(w->first_syl->stress, 2);
  EXPECT_EQ(second->stress, 1);
  EXPECT_EQ(w->acc_syl, second);
  EXPECT_EQ(accent->syl, second);
  EXPECT_EQ(second->accent, accent);
  EXPECT_EQ(w->first_syl->accent, nullptr);
}

TEST_F(SyllabifierTest, UnplaceablePhonemeEndsTheWordWithAnError) {
  // The N that forms a syllable of its own in "aNa" has no place at the end of "aN".
  aMLCDSWord* w = word("aN");
  syllabifier.vSyllabify(w);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{43901});
  EXPECT_EQ(MessageText(messages, 43901),
            "[mlvsyllb.vSyllabify]  The phoneme N can not be linked correctly.  The syllabification of word \"w\" "
            "has therefore been terminated.");
  EXPECT_EQ(w->last_syl, w->first_syl);
  // The syllable begun before the error stays linked, but both counts remain 0, so a count of 0
  // tells a failed word from a finished one.
  EXPECT_EQ(w->nphon, 0);
  EXPECT_EQ(w->nsyl, 0);
  EXPECT_EQ(w->last_phon->syl, nullptr);
}

TEST_F(SyllabifierTest, SpecifiedBoundariesFollowTheMarks) {
  const struct {
    const char* phonemes;
    std::vector<std::string> syllables;
  } cases[] = {
      {"ta|nta", {"t.a.", "nt.a."}},
      {"tan|sa", {"t.a.n", "s.a."}},
      {"a|a", {".a.", ".a."}},
      {"tas", {"t.a.s"}},
  };
  for (const auto& c : cases) {
    aMLCDSWord* w = word(c.phonemes);
    syllabifier.vsyllabifySpecified(w);
    // The marks override the cluster rule: "ta|nta" keeps both n and t in the second onset, where
    // vSyllabify would split a cluster before its last consonant.
    EXPECT_EQ(shape(w), c.syllables) << c.phonemes;
    EXPECT_EQ(w->nsyl, static_cast<int32_t>(c.syllables.size())) << c.phonemes;
    stores->clear();
  }
  EXPECT_TRUE(messages.firstMessage() == nullptr);

  aMLCDSWord* w = word("ata");  // a vowel after the coda without a mark between
  syllabifier.vsyllabifySpecified(w);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{43902});
  // The insert names the phoneme that could not be placed, here the second a.
  EXPECT_EQ(InsertOf(messages, 43902), "a");
  EXPECT_EQ(w->nsyl, 0);
}

TEST_F(SyllabifierTest, WordEndsBeforeTheNextWordsPhonemes) {
  aMLCDSWord* first = word("ta");
  aMLCDSWord* second = word("sa");
  // Joins both phoneme chains in both directions, as in a running sentence. The walk must then
  // stop at last_phon and not at a null link: first has 2 phonemes, not 4.
  first->last_phon->next = second->first_phon;
  second->first_phon->last = first->last_phon;
  syllabifier.vSyllabify(first);
  syllabifier.vsyllabifySpecified(second);
  EXPECT_EQ(shape(first), (std::vector<std::string>{"t.a."}));
  EXPECT_EQ(first->nphon, 2);
  EXPECT_EQ(second->first_phon->syl, second->first_syl);
}

TEST_F(SyllabifierTest, MachineStates) {
  aMLCDSWord* w = word("ataN|");
  const aMLCDSPhoneme* a = w->first_phon;
  const aMLCDSPhoneme* t = a->next;
  const aMLCDSPhoneme* N = w->last_phon;
  // A copy, so the t in the word stays unmarked while the same state can be tried with and without
  // the syllable end.
  aMLCDSPhoneme markedT = *t;
  markedT.isSyllableEnd = 1;
  const struct {
    int32_t state;
    const aMLCDSPhoneme* phoneme;
    int32_t next;
  } cases[] = {
      {0, a, 1}, {0, t, 0}, {0, &markedT, 1}, {0, N, 1}, {1, t, 2}, {1, N, 3},
      {2, a, 2}, {3, a, 3}, {0, nullptr, 3}, {7, a, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(syllabifier.nextSyllabifierState(c.state, c.phoneme), c.next) << c.state;
}

TEST_F(SyllabifierTest, UndefinedSymbolRaises) {
  // x has no definition in the toy inventory. That raises an exception, unlike a known phoneme in
  // a wrong place, which only leaves a message and ends the word.
  aMLCDSWord* w = word("tx");
  try {
    syllabifier.vSyllabify(w);
    FAIL();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 28401);
  }
}

}  // namespace
