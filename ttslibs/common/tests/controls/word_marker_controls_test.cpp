// Word marker controls recorded on the next word or kept by the last minor
// phrase, and the word queue dropping a control the word refuses.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/controls/word_marker_controls.h"
#include "common/tree/accent.h"
#include "cppbase/message_list.h"
#include "tree/word_building_fixture.h"

namespace {

using aMarkerTree = aPlacingTree;

// Controls wait in the tree's queue until a word is placed, and placing applies them in the order
// they were appended. A single-valued field therefore ends up with the last control's value, while
// the recorded text gathers them all, joined by single blanks.
TEST(WordMarkerControlsTest, MarkersGoOnTheNextWord) {
  aMarkerTree t;
  // Two parts of speech compete for one word: the verb, appended second, wins the field, yet the
  // noun's text is still recorded.
  t.tree->appendSpeechControl(new aPartOfSpeechControl("\\prt=\"N\"\\", 9, nounPartOfSpeech));
  t.tree->appendSpeechControl(new aPartOfSpeechControl("\\prt=\"V\"\\", 9, verbPartOfSpeech));
  // 4294967295 is the largest 32-bit unsigned value, so a mark passed through a signed or narrower
  // type would come out changed.
  t.tree->appendSpeechControl(new aBookMarkControl("\\mrk=4294967295\\", 16, 4294967295u));
  t.tree->appendSpeechControl(new anEmphasizeWordControl("\\emp\\", 5, 2.0f));
  t.tree->appendSpeechControl(new aCommentControl("\\com=\"x\"\\", 9));
  aWord* word = t.place("ta");
  EXPECT_EQ(word->partOfSpeechField, verbPartOfSpeech);
  EXPECT_EQ(word->bookMarkField, 4294967295u);
  EXPECT_EQ(std::string(word->speechControlTextField.text()),
            "\\prt=\"N\"\\ \\prt=\"V\"\\ \\mrk=4294967295\\ \\emp\\ \\com=\"x\"\\");
  ASSERT_NE(word->accentField, nullptr);
  EXPECT_EQ(word->accentField->profile(), accentNone);
  // Prominence is stored in steps of 1/1024, so the emphasis of 2.0 becomes 2 * 1024 = 2048.
  EXPECT_EQ(word->accentField->prominence(), 2048);
  for (aWordFate fate : {isMarkedFate, isProminenceMarkedFate, isAccentedFate})
    EXPECT_TRUE(word->fateSetField.contains(fate)) << fate;
  EXPECT_EQ(t.numbers(), std::vector<uint16_t>{27406});
  EXPECT_TRUE(t.tree->wordQueue().empty());

  // The largest float is not scaled like 2.0 but comes out as 0xFFFF.
  anEmphasizeWordControl none("e", 1, std::numeric_limits<float>::max());
  EXPECT_EQ(none.prominenceField, 0xFFFF);
}

// With no further word to come, purging has to find another home for what is still queued. The
// minor phrase of the last placed word takes the mark and the comment, joining their texts as a
// word would.
TEST(WordMarkerControlsTest, BookMarksAndCommentsAfterTheLastWordStayOnTheMinorPhrase) {
  aMarkerTree t;
  aWord* word = t.place("ta");
  t.tree->appendSpeechControl(new aBookMarkControl("\\mrk=7\\", 8, 7));
  t.tree->appendSpeechControl(new aCommentControl("\\com=\"end\"\\", 11));
  // A phrase cannot carry an emphasis, so this one must leave no trace in the phrase's text.
  t.tree->appendSpeechControl(new anEmphasizeWordControl("\\emp\\", 5, 2.0f));
  t.tree->purgeSpeechControlQueues(true);
  aMinorPhrase* minor = word->minorPhraseField;
  EXPECT_EQ(minor->bookMarkField, 7u);
  EXPECT_EQ(std::string(minor->speechControlTextField.text()), "\\mrk=7\\ \\com=\"end\"\\");
  // Only the emphasis is reported as having no word.
  EXPECT_EQ(t.numbers(), std::vector<uint16_t>{26213});
}

// The checks look for single lines inside the output, so other printed fields may change freely.
// Prominence is shown both as stored and scaled back: 2048 / 1024 gives the 2 in brackets.
TEST(WordMarkerControlsTest, PrintForms) {
  aPartOfSpeechControl verb("v", 1, verbPartOfSpeech);
  std::ostringstream out;
  verb.print(out, "", false);
  EXPECT_NE(out.str().find("   partOfSpeechField is verbPartOfSpeech;\n"), std::string::npos);
  EXPECT_NE(out.str().find("} // end part of speech speech control object\n"), std::string::npos);
  anEmphasizeWordControl emphasis("e", 1, 2.0f);
  std::ostringstream second;
  emphasis.print(second, "", false);
  EXPECT_NE(second.str().find("   prominenceField is 2048 (2);\n"), std::string::npos);
}

// A word whose accent already sits on one of its phonemes.
aWord* PlacedAccentWord(aMarkerTree& t) {
  // The word is built but not placed, so a caller can queue controls before or after this call and
  // placing it is what applies them.
  aWord* word = t.builder.word("ta");
  anAccent* accent = t.tree->appendAccent(*word, accentHStar, 1024);
  // Tying the accent to a phoneme is what makes the word refuse a later emphasis.
  accent->phonemeField = word->lastPhonemeField;
  return word;
}

TEST(WordMarkerControlsTest, AControlTheWordRefusesIsReportedAndDropped) {
  aMarkerTree t;
  // The emphasis that will be refused goes in front of the comment, which shows that the queue
  // carries on past a failure.
  t.tree->appendSpeechControl(new anEmphasizeWordControl("\\emp\\", 5, 2.0f));
  t.tree->appendSpeechControl(new aCommentControl("\\com=\"after\"\\", 13));
  aWord* word = PlacedAccentWord(t);
  t.tree->placeWord(*word);
  const aMessage* refusal = t.messages.firstMessage();
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->messageNumber(), 27105);
  EXPECT_EQ(refusal->severity(), errorSeverity);
  EXPECT_TRUE(t.tree->wordQueue().empty());
  // The refused emphasis still leaves its text on the word; only its effect is lost.
  EXPECT_EQ(std::string(word->speechControlTextField.text()), "\\emp\\ \\com=\"after\"\\");
  // The next word is not troubled by it.
  aWord* next = t.place("ka");
  EXPECT_EQ(next->speechControlTextField.length(), 0u);

  // Without a message list the refusal passes on, the control already gone.
  aMarkerTree bare;
  // The handler decides how a refusal surfaces: with a list it becomes an error message, without
  // one the same number 27105 reaches the caller as an exception.
  bare.tree->setMessageHandler(nullptr);
  bare.tree->appendSpeechControl(new anEmphasizeWordControl("\\emp\\", 5, 2.0f));
  aWord* refused = PlacedAccentWord(bare);
  ExpectFailure([&] { bare.tree->placeWord(*refused); }, 27105, unimplementedError);
  // The control must leave the queue before the exception does, or the next word placed would meet
  // it again.
  EXPECT_TRUE(bare.tree->wordQueue().empty());
}

}  // namespace
