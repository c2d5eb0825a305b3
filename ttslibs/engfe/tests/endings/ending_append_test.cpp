// Appending an ending's pronunciation to a candidate text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engfe/morphology/morph_lists.h"
#include "morphology/pronouncer_fixture.h"

namespace {

class EndingAppendTest : public aPronouncerFixture {
 protected:
  void SetUp() override { setWord("word"); }
  void setText(const std::string& text) {
    std::strncpy(pronouncer.pronunciationPointer->text, text.c_str(), pronouncer::candidateTextSize - 1);
    end = static_cast<int>(text.size());
  }
  std::string text() const { return pronouncer.pronunciationPointer->text; }
  bool append(std::string_view pronunciation, uint32_t flags = 0, std::string_view spelling = "x", int start = 0) {
    const anEnding row{spelling, "", pronunciation, "", flags, 0};
    return pronouncer.addEnding(start, end, 99, row);
  }
  int end = 0;
};

TEST_F(EndingAppendTest, EndingZeroAfterAnEAppendsR) {
  setText("fre");
  ASSERT_TRUE(pronouncer.addEnding(0, end, 0));
  EXPECT_EQ(text(), "freR");
  EXPECT_EQ(end, 4);
}

TEST_F(EndingAppendTest, ARepeatedFirstPhonemeMergesOrRefuses) {
  struct aCase {
    const char* stem;
    const char* ending;
    bool accepted;
    const char* result;
  } const cases[] = {
      {"k@t", "ts", true, "k@ts"},      // "t" merges
      {"b@d", "-d&n", true, "b@-d&n"},  // after boundary marks too
      {"t&n", "nis", true, "t&nnis"},   // "nis" keeps both
      {"b@k", "k&r", false, "b@k"},     // any other consonant refuses
  };
  for (const aCase& c : cases) {
    setText(c.stem);
    testing::internal::CaptureStderr();
    debugFlags = 0x40000;
    EXPECT_EQ(append(c.ending), c.accepted) << c.stem << " + " << c.ending;
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text(), c.result);
    EXPECT_EQ(end, static_cast<int>(std::strlen(c.result)));
    EXPECT_EQ(trace.find("[engartic.addEnding] No ends beginning same phon as last of root") != std::string::npos,
              !c.accepted);
  }
}

TEST_F(EndingAppendTest, APluralSIsVoicedAfterAVoicedConsonant) {
  struct aCase {
    const char* stem;
    const char* tags;
    const char* result;
  } const cases[] = {
      {"d>g", "", "d>gz"}, {"k@p", "", "k@ps"}, {"d>g", "nS", "d>gs"}, {"be", "", "bes"},
  };
  for (const aCase& c : cases) {
    setText(c.stem);
    pronouncer.word.rootTags = c.tags;
    ASSERT_TRUE(append("s", 0x100000));
    EXPECT_EQ(text(), c.result) << c.stem;
  }
}

TEST_F(EndingAppendTest, ClassDigitsTakeTheWordsLetters) {
  setWord("rarity");
  setText("r@r");
  ASSERT_TRUE(append("1tE", 0, "1ty"));
  EXPECT_EQ(text(), "r@ritE");
  // A digit with no recorded letter refuses the ending.
  setText("r@r");
  EXPECT_FALSE(append("12tE", 0, "1ty"));
}

TEST_F(EndingAppendTest, AStressedEndingMovesThePrimaryStressToTheLastSyllable) {
  setText("\"k@.n&l");
  pronouncer.word.candidateFlags = 0;
  ASSERT_TRUE(append("ik", 0x1));
  EXPECT_EQ(text(), ".k@\"n&lik");
  EXPECT_NE(pronouncer.word.candidateFlags & 0x100, 0u);
  // Flag 0x8 keeps the stem's syllables as they are.
  setText("\"k@n&l");
  ASSERT_TRUE(append("ik", 0x9));
  EXPECT_EQ(text(), ".k@n&lik");
}

TEST_F(EndingAppendTest, TheCandidateTextIsBounded) {
  // 63 characters fit; an ending that would make a 64th refuses the attempt.
  setText(std::string(60, 'k') + "a");
  ASSERT_TRUE(append("iz"));
  EXPECT_EQ(end, 63);
  setText(std::string(61, 'k') + "a");
  EXPECT_FALSE(append("iz"));
  EXPECT_LE(std::strlen(pronouncer.pronunciationPointer->text), 63u);
}

TEST_F(EndingAppendTest, SyllablesStartAtALegalOnset) {
  struct aCase {
    const char* text;
    int vowel;
    int start;
  } const cases[] = {
      {"b@.n&l", 4, 2},   // a mark just before the onset is the start
      {"kantri", 5, 3},   // "tr" may begin a syllable
      {"betiN", 3, 3},    // the checked vowel keeps its consonant
      {"\"betiN", 4, 3}, // unless its own syllable is marked
      {"kyUt", 2, 0},     // "y" joins before "U"
      {"oya", 2, 2},      // but not before "a"
      {"h&R", 2, 0},      // "R" after a schwa counts from the schwa
  };
  for (const aCase& c : cases) {
    setText(c.text);
    EXPECT_EQ(pronouncer.findSyllableStart(c.vowel), c.start) << c.text;
  }
  setText("kantri");
  ASSERT_TRUE(pronouncer.insertStressMark(5, end, '.'));
  EXPECT_EQ(text(), "kan.tri");
  ASSERT_TRUE(pronouncer.insertStressMark(6, end, '"'));
  EXPECT_EQ(text(), "kan\"tri");
  ASSERT_TRUE(pronouncer.insertStressMark(6, end, 0));
  EXPECT_EQ(text(), "kantri");
  EXPECT_EQ(end, 6);
}

TEST_F(EndingAppendTest, AStressMarkOutsideTheTextIsRefused) {
  // A syllable table older than the text may name a vowel before it or past
  // its end (an older, longer text's bytes still follow the terminator).
  for (const char mark : {'"', '.', '\0'})
    for (const int position : {-1, -9, 3, 4, 8, 40}) {
      std::memcpy(pronouncer.pronunciationPointer->text, "k&n\0a-l", 8);
      end = 3;
      EXPECT_FALSE(pronouncer.insertStressMark(position, end, mark)) << position << " " << int{mark};
      EXPECT_EQ(std::string(pronouncer.pronunciationPointer->text, 7), std::string("k&n\0a-l", 7));
      EXPECT_EQ(end, 3);
    }
  setText("k&n");
  ASSERT_TRUE(pronouncer.insertStressMark(1, end, '"'));
  EXPECT_EQ(text(), "\"k&n");
}

TEST_F(EndingAppendTest, RevisedSpansShiftTheRestAndStayBounded) {
  setText("h&.pI.fI");
  ASSERT_TRUE(pronouncer.reviseSpan(6, 8, "f&lz more", 9, end));
  EXPECT_EQ(text(), "h&.pI.f&lz");  // up to the blank
  EXPECT_EQ(end, 10);
  ASSERT_TRUE(pronouncer.reviseSpan(0, 2, "", 0, end));
  EXPECT_EQ(text(), ".pI.f&lz");
  setText(std::string(62, 'k'));
  EXPECT_FALSE(pronouncer.reviseSpan(61, 62, "ttt", 3, end));
  EXPECT_EQ(end, 62);
  EXPECT_EQ(text(), std::string(62, 'k'));
  EXPECT_TRUE(pronouncer.reviseSpan(61, 62, "tt", 2, end));
  EXPECT_EQ(end, 63);
  char marks[] = "\"k@.n`&l";
  DemoteStressMarks(marks, 4);
  EXPECT_STREQ(marks, ".k@.n`&l");
}

}  // namespace
