// Phoneme strings into phoneme records, and the closing of the word chain.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "mlfe_test_support.h"
#include "oldmlfe/fsm2word.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Vowels a, e; consonants t, s; marks for the three stress kinds and plain
// stress, a syllable end, a stress mark that also ends a syllable, and a
// high tone.
std::unique_ptr<aPhonemeInventory> MarkInventory() {
  aPhonemeDefinitionFileResult result;
  // Counts along with each entry, so the total is right as long as no symbol is added twice. The
  // cast keeps the index from going negative where char is signed.
  auto add = [&](char s, std::initializer_list<aPhonemeFeature> f, bool phone = true) {
    result.definitions[static_cast<unsigned char>(s)] = TestPhonemeDefinition(s, f, phone);
    ++result.phonemeDefinitions;
  };
  add('a', {isVowel});
  add('e', {isVowel});
  add('t', {isConsonant});
  add('s', {isConsonant});
  add('#', {isBoundary});
  // The false makes the entry a mark: it alters neighbouring phonemes and adds none itself, unlike
  // '#' above.
  add('\'', {isStressed, isPrimaryStress}, false);
  add('"', {isStressed, isSecondaryStress}, false);
  add('%', {isStressed, isTertiaryStress}, false);
  add('!', {isStressed}, false);
  add('=', {isStressed, isSecondaryStress, isSyllableEnd}, false);
  add('.', {isSyllableEnd}, false);
  add('H', {isHighTone}, false);
  return std::make_unique<aPhonemeInventory>(aString("marks.phondef"), result);
}

class WordBuildingTest : public ::testing::Test {
 protected:
  // The word belongs to stores, so it must not be used after stores->clear().
  aMLCDSWord* parse(const char* text, aLanguage language = German) {
    aMLCDSWord* w = stores->newWord();
    aWordBuilder(*stores, *inventory, language).parsePhonoTranscription(w, text);
    return w;
  }
  // Each phoneme as its symbol, its stress and "|" when it ends a syllable.
  static std::string image(const aMLCDSWord* w) {
    std::string out;
    for (const aMLCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) {
      out += static_cast<char>(p->name);
      if (p->stress != 0) out += std::to_string(p->stress);
      if (p->isSyllableEnd != 0) out += '|';
    }
    return out;
  }
  // Returns the last word; tests reach the others by walking back through last. The 7 lets them
  // see that an added boundary takes over the position.
  aMLCDSWord* chain(const std::vector<std::pair<const char*, uint32_t>>& words) {
    aMLCDSWord* last = nullptr;
    for (const auto& [orthography, type] : words) {
      last = stores->newLinkedWord(last, nullptr);
      last->orthography = stores->newString(orthography, 0u);
      last->type = static_cast<int32_t>(type);
      last->position = 7;
    }
    return last;
  }

  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(nullptr);
  std::unique_ptr<aPhonemeInventory> inventory = MarkInventory();
};

// A stress mark passes over consonants to the next vowel, so "'tas e" stresses the a; the blank is
// ignored. A syllable end goes to the phoneme before it. '=' does both: in "ta=ta" the first a
// closes its syllable and the second gets stress 2. '#' becomes a phoneme and closes its own
// syllable.
TEST_F(WordBuildingTest, MarksGoToTheirPhonemes) {
  const struct {
    const char* text;
    const char* phonemes;
  } cases[] = {
      {"t'a", "ta1"},        {"t\"a", "ta2"},     {"t%a", "ta3"},   {"!ta", "ta1"},  // stress by the mark's kind
      {"'tas e", "ta1se"},   {"ta.ta", "ta|ta"},  {"ta=ta", "ta|ta2"}, {"ta#", "ta#|"},
      {".ta", "ta"},  // a mark before any phoneme marks nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(image(parse(c.text)), c.phonemes) << c.text;
    stores->clear();
  }
}

// Digits add up across blanks, so "[ 1 2 ]" gives 1 * 10 + 2 = 12. 40000 is cut to 30000, and a
// stray x is dropped while the 7 stays. A duration before the first phoneme is lost, so the a in
// "[5]a" keeps -1.
TEST_F(WordBuildingTest, DurationsAreCappedAndRepaired) {
  const struct {
    const char* text;
    int32_t duration;
    const char* diagnostics;
  } cases[] = {
      {"a[250]", 250, ""},
      {"a[40000]", 30000, "Duration already too large: 40000. Setting to default max: 30000\n"},
      {"a[7x]", 7, "Illegal character in duration field: x. Ignoring.\n"},
      {"[5]a", -1, "No phoneme yet defined: ignoring this duration 5.\n"},
      {"a[ 1 2 ]", 12, ""},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const aMLCDSWord* w = parse(c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostics) << c.text;
    EXPECT_EQ(w->last_phon->dur, c.duration) << c.text;
  }
}

// The text in braces replaces "lexical", blank included, and is echoed to stderr; the "ta" after
// it is still read as phonemes. Of the two type bits only mlTranscriptionWord is cleared.
TEST_F(WordBuildingTest, BracedTextReplacesTheOrthography) {
  aMLCDSWord* w = stores->newWord();
  w->orthography = stores->newString("lexical", 0u);
  w->type = mlTranscriptionWord | mlEscapeWord;
  testing::internal::CaptureStderr();
  aWordBuilder(*stores, *inventory, German).parsePhonoTranscription(w, "{Ta ge}ta");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "{Ta ge}\n");
  EXPECT_STREQ(w->orthography, "Ta ge");
  EXPECT_EQ(w->type, mlEscapeWord);
  EXPECT_EQ(w->tokflags, static_cast<int32_t>(mlCommonToken));
  EXPECT_EQ(image(w), "ta");

  testing::internal::CaptureStderr();
  EXPECT_STREQ(parse("ta{open")->orthography, "open");  // no closing brace: the rest
  testing::internal::GetCapturedStderr();
}

// Each H goes to the vowel after it, the first to a and the second to e. An accent points back to
// its phoneme and word, and the word points to the first accent of the chain. In Mandarin the same
// marks also end the syllable before them, giving t|a|e.
TEST_F(WordBuildingTest, ToneMarksAccentTheNextVowel) {
  const aMLCDSWord* w = parse("tHaHe");
  const aMLCDSPhoneme* a = w->first_phon->next;
  ASSERT_NE(a->accent, nullptr);
  EXPECT_STREQ(a->accent->lex, "H");
  EXPECT_EQ(a->accent->prom, 0);
  EXPECT_EQ(a->accent->phon, a);
  EXPECT_EQ(a->accent->myword, w);
  EXPECT_EQ(w->accent, a->accent);
  EXPECT_EQ(a->accent->next, a->next->accent);  // one chain per call
  EXPECT_EQ(a->next->accent->last, a->accent);
  EXPECT_EQ(image(w), "tae");  // no syllable marks outside Mandarin
  EXPECT_EQ(image(parse("tHaHe", Mandarin)), "t|a|e");
}

TEST_F(WordBuildingTest, SecondStringContinuesTheChain) {
  aMLCDSWord* w = parse("ta");
  aWordBuilder(*stores, *inventory, German).parsePhonoTranscription(w, "se");
  EXPECT_EQ(image(w), "tase");
  EXPECT_EQ(w->first_phon->name, 't');
  EXPECT_EQ(w->last_phon->name, 'e');
  // Three steps back from e pass s and a and reach t, so the join between the two strings is
  // linked backwards too.
  EXPECT_EQ(w->last_phon->last->last->last, w->first_phon);
}

TEST_F(WordBuildingTest, UndefinedSymbolRaises) {
  try {
    parse("tqa");
    FAIL();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 28401);
  }
}

// Covers three endings. A chain of plain words gets a new ".." that takes the last word's
// position; a closing comma is turned into ".." in place; a closing major boundary such as "!!" is
// left as it is.
TEST_F(WordBuildingTest, ChainEndsWithAMajorBoundary) {
  aMLCDSWord* last = chain({{"x", 0}, {"y", 0}});
  aMLCDSWord* first = last->last;
  aWordBuilder::linkWordChain(*stores, first, last);
  const aMLCDSWord* end = last->next;
  ASSERT_NE(end, nullptr);
  EXPECT_STREQ(end->orthography, "..");
  EXPECT_STREQ(end->fpart_str, "..");
  EXPECT_EQ(end->type, static_cast<int32_t>(mlPunctuationWord | mlBoundaryWord | mlMajorWord));
  EXPECT_EQ(end->position, 7);
  EXPECT_EQ(end->rlast, last);
  EXPECT_EQ(first->rnext, last);
  EXPECT_EQ(last->rlast, first);
  // Only the word right before the punctuation gets the flag, even though that boundary was added
  // during the same call.
  EXPECT_TRUE(last->type & mlPrepunctWord);
  EXPECT_FALSE(first->type & mlPrepunctWord);

  stores->clear();
  aMLCDSWord* comma = chain({{"x", 0}, {",,", mlPunctuationWord | mlBoundaryWord | mlMinorWord}});
  aWordBuilder::linkWordChain(*stores, comma->last, comma);
  EXPECT_EQ(comma->next, nullptr);
  EXPECT_STREQ(comma->orthography, "..");
  EXPECT_TRUE(comma->type & mlMajorWord);

  stores->clear();
  aMLCDSWord* period = chain({{"x", 0}, {"!!", mlPunctuationWord | mlBoundaryWord | mlMajorWord}});
  aWordBuilder::linkWordChain(*stores, period->last, period);
  EXPECT_STREQ(period->orthography, "!!");
  EXPECT_EQ(period->next, nullptr);
}

// rnext and rlast pass over escapes and boundaries: x and y point at each other across the escape
// and the comma. The escape itself still gets links to x and y. The closing ".." does not count
// either, so y has no rnext.
TEST_F(WordBuildingTest, RealNeighboursSkipEscapesAndBoundaries) {
  aMLCDSWord* last = chain({{"x", 0}, {"\\!esc", mlEscapeWord}, {",,", mlPunctuationWord | mlBoundaryWord | mlMinorWord},
                            {"y", 0}, {"..", mlPunctuationWord | mlBoundaryWord | mlMajorWord}});
  aMLCDSWord* y = last->last;
  aMLCDSWord* comma = y->last;
  aMLCDSWord* escape = comma->last;
  aMLCDSWord* x = escape->last;
  aWordBuilder::linkWordChain(*stores, x, last);
  EXPECT_EQ(x->rnext, y);
  EXPECT_EQ(escape->rlast, x);
  EXPECT_EQ(escape->rnext, y);
  EXPECT_EQ(comma->rlast, x);
  EXPECT_EQ(y->rlast, x);
  EXPECT_EQ(y->rnext, nullptr);
  EXPECT_EQ(x->rlast, nullptr);
  // x counts as standing before the comma although the escape lies between them; the escape gets
  // no flag.
  EXPECT_TRUE(x->type & mlPrepunctWord);
  EXPECT_TRUE(y->type & mlPrepunctWord);
  EXPECT_FALSE(escape->type & mlPrepunctWord);
}

}  // namespace
