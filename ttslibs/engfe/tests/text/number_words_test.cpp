// Number words: the readers and their choice by number flags, the endings,
// both scale tables, long numbers in chunks, and Roman numerals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engfe/text/number_words.h"
#include "text/word_list_fixture.h"

namespace {

using aWords = std::vector<std::string>;

// Replaces one number in a small word list by a chosen digit string and flag set, runs
// numberToWords() and compares the words it inserts. The flags alone decide the reading, so many
// rows repeat the same digits with different bits. Bit 0x1 marks a number for reading and must be
// set beforehand; the number word itself stays in the list until the caller removes it. Other
// tests take the reader alone, Roman numerals, and a whole sentence from queue to result.
struct aReading {
  const char* digits;
  uint32_t numflags;
  const char* words;
};

class NumberWordsTest : public aWordListFixture {
 protected:
  // The words a number reads with the given flags, and checks what becomes
  // of the number word itself.
  aWords read(const std::string& digits, uint32_t numflags) {
    // Long digit runs come from joined groups, never from one token.
    list("at 1 now");
    aCDSWord* number = find("1");
    // The replacement text is allocated from the front end's stores, like other word text, and not
    // borrowed from the digits argument.
    number->orthography = engctree::newString(frontEnd->stores, digits.c_str(), 0);
    number->numflags = numflags;
    EXPECT_TRUE(lex().numberToWords(number));
    // Reading swaps the two low bits: the request 0x1 goes and 0x2 is set, so a number already
    // read no longer carries the request.
    EXPECT_EQ(number->numflags & 0x3, 0x2u);
    aWords spoken;
    for (const aCDSWord* w = lex().firstWord; w != nullptr; w = w->next)
      if (w->type & VEDOR_EXPANDED_NUMBER) spoken.emplace_back(w->orthography);
    return spoken;
  }

  void expectReadings(std::initializer_list<aReading> cases);

  // Splits at single spaces. Empty text gives no words, and a space at the very end adds no empty
  // one.
  static aWords Split(const std::string& text) {
    aWords words;
    std::string::size_type start = 0;
    while (start < text.size()) {
      std::string::size_type end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      words.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    return words;
  }
};

void NumberWordsTest::expectReadings(std::initializer_list<aReading> cases) {
  for (const aReading& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + " " + std::to_string(c.numflags));
    EXPECT_EQ(read(c.digits, c.numflags), Split(c.words));
  }
}

TEST_F(NumberWordsTest, ReadingsChosenByFlags) {
  // Bit 0x800 reads in pairs, 0x100 digit by digit. 1905 with 0x801 has "zero" between its pairs,
  // and adding 0x10000 makes it "oh". For leading zeros, 0x2000 says "oh", while 0x20000 drops
  // them but keeps one "zero" for 000.
  expectReadings({
      {"1984", 0x1, "one thousand nine hundred eighty four"},
      {"1200", 0x1, "twelve hundred"},
      {"1984", 0x801, "nineteen eighty four"},
      {"1984", 0x5, "one thousand nine hundred eighty four"},
      {"2001", 0x801, "two thousand one"},
      {"1905", 0x801, "nineteen zero five"},
      {"1905", 0x10801, "nineteen oh five"},
      {"555", 0x801, "five fifty five"},
      {"2005", 0x1, "two thousand five"},
      {"1000", 0x1, "one thousand"},
      {"1000005", 0x1, "one million five"},
      {"1250000", 0x5, "one million two hundred fifty thousand"},
      {"105", 0x1, "one hundred five"},
      {"007", 0x1, "zero zero seven"},
      {"007", 0x2001, "oh oh seven"},
      {"007", 0x20001, "seven"},
      {"000", 0x20001, "zero"},
      {"0", 0x1, "zero"},
      {"12", 0x101, "one two"},
      {"12345678901234567890", 0x1, "one two three four five six seven eight nine zero one two three four five six "
                                    "seven eight nine zero"},
      {"100000000000000000000000000000000", 0x5, "one hundred nonillion"},
  });
}

// Pairs with the leading zero kept: four digits of a day's clock.
TEST_F(NumberWordsTest, ClockTimesInFourDigits) {
  // 0x30801 joins the pair bit 0x800 with 0x10000 and 0x20000. Together with pairs, 0x20000 keeps
  // the leading zero instead of dropping it: 0800 becomes "oh eight hundred", but without that bit
  // "oh eight oh oh". Five digits ignore it, so 12345 splits as 1, 23, 45.
  expectReadings({
      {"0800", 0x30801, "oh eight hundred"},
      {"1000", 0x30801, "ten hundred"},
      {"2000", 0x30801, "twenty hundred"},
      {"1730", 0x30801, "seventeen thirty"},
      {"0905", 0x30801, "oh nine oh five"},
      {"0000", 0x30801, "zero hundred"},
      {"0030", 0x30801, "zero thirty"},
      // Without the kept zero, or with more digits, pairs as before.
      {"2000", 0x10801, "two thousand"},
      {"0800", 0x10801, "oh eight oh oh"},
      {"12345", 0x30801, "one twenty three forty five"},
  });
}

TEST_F(NumberWordsTest, Endings) {
  // 0x8 asks for an ordinal and 0x40 for a plural; both together give "eighths". Only the last
  // word changes, so 21 becomes "twenty first". 2 has two plural ordinals: "seconds" with 0x49 and
  // "halves" with 0x1041.
  expectReadings({
      {"20", 0x9, "twentieth"},     {"12", 0x9, "twelfth"},    {"11", 0x9, "eleventh"},
      {"8", 0x9, "eighth"},         {"100", 0x9, "one hundredth"}, {"1900", 0x9, "nineteen hundredth"},
      {"21", 0x9, "twenty first"},  {"32", 0x9, "thirty second"}, {"3", 0x9, "third"},
      {"5", 0x9, "fifth"},          {"9", 0x9, "ninth"},       {"13", 0x9, "thirteenth"},
      {"2", 0x49, "seconds"},       {"2", 0x1041, "halves"},   {"6", 0x41, "sixes"},
      {"20", 0x41, "twenties"},     {"1960", 0x841, "nineteen sixties"}, {"8", 0x49, "eighths"},
      {"5", 0x49, "fifths"},        {"3", 0x49, "thirds"},     {"7", 0x41, "sevens"},
  });
}

TEST_F(NumberWordsTest, OrdinalSuffixWordGoes) {
  list("the 21st time");
  // Splitting leaves "21" and "st" as neighbours. The ordinal reading must then consume the suffix
  // word, or the list would say "first st".
  lex().splitAlphanumericSequences(find("21st"));
  aCDSWord* number = find("21");
  ASSERT_STREQ(number->next->orthography, "st");
  number->numflags = 0x9;
  ASSERT_TRUE(lex().numberToWords(number));
  lex().removeWord(number);
  EXPECT_EQ(words(), (aWords{"the", "twenty", "first", "time"}));
}

TEST_F(NumberWordsTest, LongNumbersAreReadInChunksWithoutEndings) {
  // Leading zeros read "oh" only in the first chunk: chunks of 100, 100, 50.
  const aWords spoken = read(std::string(250, '0'), 0x2009);
  ASSERT_EQ(spoken.size(), 250u);
  for (std::size_t i = 0; i < spoken.size(); ++i) EXPECT_EQ(spoken[i], i < 100 ? "oh" : "zero") << i;

  std::string digits;
  for (int i = 0; i < 25; ++i) digits += "1234567890";
  // 250 digits again, now with the plural and ordinal bits set, and still the last word takes no
  // ending.
  const aWords words = read(digits, 0x49);
  ASSERT_EQ(words.size(), 250u);
  EXPECT_EQ(words[0], "one");
  EXPECT_EQ(words[249], "zero");
}

TEST_F(NumberWordsTest, WordsThatAreNotNumbersStay) {
  list("at 12 3a now");
  EXPECT_FALSE(lex().numberToWords(find("12")));  // not marked for reading
  aCDSWord* mixed = find("3a");
  if (mixed != nullptr) {
    mixed->numflags = 0x1;
    EXPECT_FALSE(lex().numberToWords(mixed));
  }
  EXPECT_EQ(words(), (aWords{"at", "12", "3a", "now"}));
}

TEST_F(NumberWordsTest, BritishScaleAndAnd) {
  // The dialect must be built before the lists are read. British reading puts "and" before a final
  // part below one hundred, as in 1005, but not in 1100. A thousand million stays "one thousand
  // million", and "billion" starts at 10^12.
  build(BritishEnglish);
  expectReadings({
      {"105", 0x1, "one hundred and five"},
      {"1005", 0x1, "one thousand and five"},
      {"1000", 0x1, "one thousand"},
      {"1100", 0x5, "one thousand one hundred"},
      {"1905", 0x1, "one thousand nine hundred and five"},
      {"1900", 0x1, "nineteen hundred"},
      {"1000000000", 0x5, "one thousand million"},
      {"1000000000000", 0x5, "one billion"},
  });
}

TEST_F(NumberWordsTest, ReaderStackNeverReadEmpty) {
  aNumberWordReader reader(AmericanEnglish);
  // After reset the reader holds no words, so the ending functions find nothing to change. They
  // and the scale call must leave the count at 0 instead of touching a missing last word.
  reader.reset(false, false);
  EXPECT_FALSE(reader.takeLastWord());
  reader.pluralizeNumberWord();
  reader.makeOrdinal('0', '2', 2);
  EXPECT_EQ(reader.count(), 0u);
  reader.pushScaleWords(11);
  EXPECT_EQ(reader.count(), 0u);
}

// 0 means that the text is no valid numeral, which covers empty text, repeats such as IIII and
// wrong orders such as IC. The largest accepted value here is MMMCMXCIX: 3000 + 900 + 90 + 9 =
// 3999. Lower-case letters count only when the second argument allows them.
TEST(RomanNumeralTest, Values) {
  const struct {
    const char* text;
    bool lower;
    uint32_t value;
  } cases[] = {
      {"VIII", false, 8}, {"IX", false, 9},  {"XIV", false, 14}, {"XXXVIII", false, 38}, {"XIX", false, 19},
      {"I", false, 1},    {"IIII", false, 0}, {"XXXX", false, 0}, {"XL", false, 40},      {"IVI", false, 0},
      {"XXXIX", false, 39}, {"VX", false, 0}, {"IIV", false, 0},  {"", false, 0},         {"xiv", false, 0},
      {"xiv", true, 14},  {"XiV", true, 14},
      // Past thirty-nine: L, C, D and M in their usual order only.
      {"LV", false, 55}, {"XLII", false, 42}, {"CX", false, 110}, {"MCMXCIX", false, 1999}, {"MMXX", false, 2020},
      {"MMMCMXCIX", false, 3999}, {"MMMM", false, 0}, {"IC", false, 0}, {"VL", false, 0}, {"DD", false, 0},
      {"LXL", false, 0}, {"CDC", false, 0}, {"lv", true, 55}, {"lv", false, 0}, {"MMMMMMMMMMMMMMMM", false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RomanNumeralValue(c.text, c.lower), c.value) << c.text;
}

TEST_F(NumberWordsTest, RomanNumeralsBecomeNumbers) {
  list("Henry VIII came");
  aCDSWord* roman = find("VIII");
  // Only the ordinal bit is set, not the reading bit 0x1. numberToWords() refuses unmarked numbers
  // yet accepts this word later, so romanToNumber() has to add the mark. The ordinal is also what
  // brings in "the".
  roman->numflags = 0x8;
  ASSERT_TRUE(lex().romanToNumber(roman));
  EXPECT_EQ(words(), (aWords{"Henry", "the", "8", "came"}));
  // The same word object is rewritten in place, so the pointer stays valid for the reading step
  // below.
  EXPECT_EQ(roman->toktype, S_NUMBER);
  EXPECT_EQ(roman->tokflags, uint32_t{PNUM});
  ASSERT_TRUE(lex().numberToWords(roman));
  lex().removeWord(roman);
  EXPECT_EQ(words(), (aWords{"Henry", "the", "eighth", "came"}));

  list("the XXXX came");
  // A failed conversion must leave the list as it was, without a stray "the".
  EXPECT_FALSE(lex().romanToNumber(find("XXXX")));
  EXPECT_EQ(words(), (aWords{"the", "XXXX", "came"}));
}

TEST_F(NumberWordsTest, SentencesReadMarkedNumbersAndRomanNumerals) {
  // The pattern rules mark numbers; here the mark is set on the queued word.
  start("So Henry VIII won 21 games.");
  // Fills the look-ahead queue to the end of the text first. The marks must be on the queued words
  // before getSentence() consumes them, because it does the Roman and number readings itself.
  while (lex().nextLookAheadWord()->toktype != S_ALLDONE) {
  }
  for (aCDSWord* w = lex().readAheadHead; w != nullptr; w = w->next) {
    if (std::string(w->orthography) == "VIII") w->numflags = 0x8;
    if (std::string(w->orthography) == "21") w->numflags = 0x1;
  }
  const aCDSWord* first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Texts(first), (aWords{"so", "Henry", "the", "eighth", "won", "twenty", "one", "games", "."}));
}

}  // namespace
