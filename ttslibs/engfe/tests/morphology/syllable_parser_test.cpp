// The syllable parser: letters and pronunciation parsed together into
// syllables, the syllable table it fills, and the built-in prefixes.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "morphology/pronouncer_fixture.h"

namespace {

// parse gives parseWord a fresh word and text, so candidateFlags start anew with each call.
// setWord replaces the word alone: attempt.changeCounter and join.replacements keep what a test
// puts in them.
class SyllableParserTest : public aPronouncerFixture {
 protected:
  void SetUp() override { pronouncer.resetLineBuffers(); }

  // Parses the whole word against the whole text.
  int parse(const std::string& letters, const std::string& text, bool capitalised = false, int markBoundaries = 0) {
    setWord(letters, -1, capitalised);
    // strncpy fills the buffer up to the limit with zeros, so nothing of an earlier, longer text
    // remains behind a shorter one.
    std::strncpy(pronouncer.pronunciationPointer->text, text.c_str(), pronouncer::candidateTextSize - 1);
    return pronouncer.parseWord(1, pronouncer.word.length, 0, static_cast<int>(text.size()), markBoundaries, 0);
  }
  // Entries count from 1 to syllables.count, though the offsets held in them count from 0.
  const aSyllableEntry& syllable(int i) const { return pronouncer.syllables.syllable[static_cast<size_t>(i)]; }

  // The standard error output of f.
  template <typename F>
  std::string traced(F f) {
    // The flag is changed after the pronouncer was built with debugFlags and still takes effect.
    // It is cleared again before returning, so parses outside f leave no trace.
    debugFlags = 0x40000;
    testing::internal::CaptureStderr();
    f();
    debugFlags = 0;
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(SyllableParserTest, SimpleWordsParse) {
  const struct {
    const char* letters;
    const char* text;
    int syllables;
  } cases[] = {
      {"cat", "\"k@t", 1},          {"hoping", "\"hOp.iN", 2},   {"catalog", "\"k@.t&.l>g", 3},
      {"cats", "\"k@ts", 1},        {"make", "\"mAk", 1},        {"matter", "\"m@.tR", 2},
      {"cat", "k@t", 1},            {"unable", ".^n\"A.b&l", 3}, {"hoping", "\"hOp.~N", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.letters, c.text), 1) << c.letters << " " << c.text;
    EXPECT_EQ(pronouncer.syllables.count, c.syllables) << c.letters << " " << c.text;
    EXPECT_EQ(pronouncer.word.candidateFlags & 0x8000, 0u) << c.letters;
  }
}

TEST_F(SyllableParserTest, TheTableGetsLetterAndTextStartsAndStressCodes) {
  ASSERT_EQ(parse("catalog", "\"k@-t&.l>g"), 1);
  const aSyllableTable& table = pronouncer.syllables;
  ASSERT_EQ(table.count, 3);
  // In the text the second syllable is "-t&" at 3 to 5, so its mark is 3, its onset 4 and its
  // vowel 5. In the letters it is "ta", with the t at 2 and the a at 3. Both vowel ends are
  // exclusive, here 6 and 4. The stress codes are 4 for '"', 0 for '-' and 2 for '.'.
  const struct {
    int mark, stress, onset, vowel, vowelEnd, letter, letterVowel, letterVowelEnd;
  } expected[] = {{0, 4, 1, 2, 3, 0, 1, 2}, {3, 0, 4, 5, 6, 2, 3, 4}, {6, 2, 7, 8, 9, 4, 5, 6}};
  for (int i = 1; i <= 3; ++i) {
    const auto& e = expected[i - 1];
    const aSyllableEntry& s = syllable(i);
    EXPECT_EQ(s.mark, e.mark) << i;
    EXPECT_EQ(s.stress, e.stress) << i;
    EXPECT_EQ(s.onset, e.onset) << i;
    EXPECT_EQ(s.vowel, e.vowel) << i;
    EXPECT_EQ(s.vowelEnd, e.vowelEnd) << i;
    EXPECT_EQ(s.letter, e.letter) << i;
    EXPECT_EQ(s.letterVowel, e.letterVowel) << i;
    EXPECT_EQ(s.letterVowelEnd, e.letterVowelEnd) << i;
  }
  EXPECT_EQ(table.marked, 1);  // primary stresses
  // Kinds 1 '"', 3 '-', 2 '.'; the second word counts the "-&" syllable 4.
  EXPECT_EQ(table.markPattern, (1u << 6) | (3u << 3) | 2u);
  // Each syllable takes three bits, the last one the lowest, so this is octal 142 against 132 for
  // the marks. A leading '"' counts 1 here, although its entry has stress 4 and ScanSyllables
  // alone puts 4 into the pattern.
  EXPECT_EQ(table.stressPattern, (1u << 6) | (4u << 3) | 2u);
  EXPECT_EQ(table.lastTextVowel, 8);
  EXPECT_EQ(table.lastTextVowelEnd, 9);
  EXPECT_EQ(table.lastWordVowel, 5);
  EXPECT_EQ(table.lastWordVowelEnd, 6);
}

TEST_F(SyllableParserTest, ARangeOfTheTextAndOfTheLettersIsParsedInPlace) {
  // "un" + "able": the part from letter 3 against the text after ".^n".
  setWord("unable");
  std::strcpy(pronouncer.pronunciationPointer->text, ".^n\"A.b&l");
  // partLetterStart counts letters from 1, so 3 is the "a" that the table reports at index 2. Text
  // offsets stay relative to the whole text: the first mark is at 3, not 0.
  pronouncer.word.partLetterStart = 3;
  ASSERT_EQ(pronouncer.parseWord(0, 6, 3, 9, 0, 0), 1);
  ASSERT_EQ(pronouncer.syllables.count, 2);
  EXPECT_EQ(syllable(1).mark, 3);
  EXPECT_EQ(syllable(1).letter, 2);
  EXPECT_EQ(syllable(1).vowel, 4);
  EXPECT_EQ(syllable(2).letter, 3);
  EXPECT_EQ(syllable(2).vowel, 7);
  // Mode 1 starts at letter 1 whatever the part: "un" does not read ".A.b&l".
  EXPECT_EQ(pronouncer.parseWord(1, 6, 3, 9, 0, 0), 0);
}

TEST_F(SyllableParserTest, AnRClosingThePeakIsNotPartOfTheVowel) {
  ASSERT_EQ(parse("car", "\"kar"), 1);
  EXPECT_EQ(syllable(1).letterVowel, 1);
  EXPECT_EQ(syllable(1).letterVowelEnd, 2);
  EXPECT_EQ(syllable(1).vowelEnd, 3);
}

TEST_F(SyllableParserTest, ASyllableWithoutAVowelFailsAndReportsTheFurthestLetter) {
  EXPECT_EQ(parse("catalog", "\"k@.tl>g"), 0);
  EXPECT_EQ(pronouncer.pAsFar_, 3);
  EXPECT_NE(pronouncer.word.candidateFlags & 0x8000, 0u);
  // The table is recomputed without the grammar: the text's syllables and the
  // word's vowel groups.
  EXPECT_EQ(pronouncer.syllables.count, 2);
  // The text has two vowels, but "catalog" has vowel groups at 1, 3 and 5. The count follows the
  // text, and the o at 5 still shows up as lastWordVowel.
  EXPECT_EQ(pronouncer.syllables.syllable[1].letterVowel, 1);
  EXPECT_EQ(pronouncer.syllables.syllable[2].letterVowel, 3);
  EXPECT_EQ(pronouncer.syllables.lastWordVowel, 5);
}

TEST_F(SyllableParserTest, AFailureAfterAChangeLeavesTheParseFailedFlagAlone) {
  setWord("catalog");
  pronouncer.attempt.changeCounter = 1;
  std::strcpy(pronouncer.pronunciationPointer->text, "\"k@.tl>g");
  EXPECT_EQ(pronouncer.parseWord(1, 7, 0, 8, 0, 0), 0);
  EXPECT_EQ(pronouncer.word.candidateFlags & 0x8000, 0u);
  // Back to zero, so that the second failure is judged by join.replacements alone.
  pronouncer.attempt.changeCounter = 0;
  pronouncer.join.replacements = 1;
  EXPECT_EQ(pronouncer.parseWord(1, 7, 0, 8, 0, 0), 0);
  EXPECT_EQ(pronouncer.word.candidateFlags & 0x8000, 0u);
}

TEST_F(SyllableParserTest, NamePatternsServeOnlyCapitalisedWords) {
  // "dz" as an onset is a name's ("_#dz/dz").
  EXPECT_EQ(parse("dzo", "\"dzO"), 0);
  // The letters stay lower case; the word's capitalised flag is what lets the pattern in.
  EXPECT_EQ(parse("dzo", "\"dzO", true), 1);
}

TEST_F(SyllableParserTest, BoundaryMarksMayAllReadAsEquals) {
  // A "_" boundary where the first form wants a stress mark: with the marks
  // turned into "=" the first form takes it.
  ASSERT_EQ(parse("catalog", "\"k@_t&.l>g", false, 1), 1);
  EXPECT_EQ(syllable(2).stress, 0);
  EXPECT_EQ(syllable(1).stress, 4);
  // Octal 070 picks out the middle of three syllables, as the last one has the lowest three bits.
  EXPECT_EQ(pronouncer.syllables.markPattern & 070, 040u);  // "_" is kind 4
}

TEST_F(SyllableParserTest, TenSyllablesFitTheTableAndAnEleventhFails) {
  std::string letters, text;
  for (int i = 0; i < 10; ++i) letters += "ba", text += "\"ba";
  EXPECT_EQ(parse(letters, text), 1);
  EXPECT_EQ(pronouncer.syllables.count, 10);
  EXPECT_EQ(parse(letters + "ba", text + "\"ba"), 0);
}

TEST_F(SyllableParserTest, AParseDeeperThanItsStackFailsThatBranch) {
  std::string letters, text;
  for (int i = 0; i < 21; ++i) letters += "ba", text += "\"ba";  // 63 characters
  EXPECT_EQ(parse(letters, text), 0);
  // Ten syllables take 20 letters, so a reach above 20 shows that the grammar went on past them,
  // and one below 42 that it stopped before the last letter.
  EXPECT_GT(pronouncer.pAsFar_, 20);
  EXPECT_LT(pronouncer.pAsFar_, 42);
}

TEST_F(SyllableParserTest, TheTraceShowsTheCallTheTrialsAndTheResult) {
  const std::string out = traced([&] { parse("cat", "\"k@t"); });
  EXPECT_NE(out.find("[engartic.parseWord] Call # 0:   \"cat\"   \"\"k@t\".\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[engartic.parseWord] pline is \"/\"\"\n[engartic.parseWord] MATCH\n"), std::string::npos);
  EXPECT_NE(out.find("[engartic.parseWord] NO MATCH\n"), std::string::npos);
  EXPECT_NE(out.find("[engartic.parseWord] RESUME "), std::string::npos);
  EXPECT_NE(out.find("  onset  \"\"  \"\"\"  \"\"\n"), std::string::npos);  // entering the onset
  // 29 is the length of the success line with its newline, so nothing may be traced after it.
  EXPECT_EQ(out.substr(out.size() - 29), "[engartic.parseWord] SUCCESS\n");
  // A text that begins with a phoneme is parsed with "-" in front, "~" as "&".
  const std::string failed = traced([&] { parse("ct", "k~t"); });
  EXPECT_NE(failed.find("Call # 0:   \"ct\"   \"-k&t\".\n"), std::string::npos) << failed;
  EXPECT_EQ(failed.find("SUCCESS"), std::string::npos);
}

TEST_F(SyllableParserTest, ScanningFillsTheTextColumnsFromAPosition) {
  std::strcpy(pronouncer.pronunciationPointer->text, "\"k@.t&.l>g");
  // Starting at the t skips the first syllable. The first entry is then the unmarked "t&", with
  // its vowel at 5 as counted in the whole text.
  pronouncer.scanSyllablesFrom(4, 10);
  EXPECT_EQ(pronouncer.syllables.count, 2);
  EXPECT_EQ(pronouncer.syllables.syllable[1].vowel, 5);
  EXPECT_EQ(pronouncer.syllables.syllable[2].mark, 6);
}

TEST_F(SyllableParserTest, ShortPrefixesAreOfferedAsLines) {
  // The "un" line ends in V and is offered before the a of "able"; the "o'" line ends in C and is
  // offered before the b of "brien" but not before the e of "o'er". The prefix position still
  // moves on to 1 when no line is offered.
  const struct {
    const char* word;
    bool name;
    const char* prefixLine;
  } cases[] = {
      {"unable", false, "un .^n/++V"},
      {"o'brien", true, "o' -O/++C"},
      {"o'er", false, ""},
      {"o'er", true, ""},
  };
  for (const auto& c : cases) {
    pronouncer.resetLineBuffers();
    // The slots are emptied too, or the "o'" line of the second case could still stand in slotP
    // when "o'er" expects none.
    for (aFoundLine& slot : pronouncer.found) slot = aFoundLine();
    setWord(c.word, -1, c.name);
    pronouncer.path.lastPrefixPosition = 0;
    pronouncer.sPrefix(0);
    EXPECT_EQ(line(slotP), c.prefixLine) << c.word;
    EXPECT_EQ(pronouncer.path.lastPrefixPosition, 1) << c.word;
  }
  const std::string out = traced([&] {
    setWord("unable");
    pronouncer.sPrefix(0);
  });
  EXPECT_NE(out.find("[engartic.sPrefix] After finding short prefix:  \n"), std::string::npos) << out;
}

}  // namespace
