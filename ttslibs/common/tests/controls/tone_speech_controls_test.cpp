// Silence, accent, tone and phrase-feature controls recorded through the
// tree's queues on the words placed after them.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/controls/tone_speech_controls.h"
#include "common/tree/accent.h"
#include "cppbase/message_list.h"
#include "tree/word_building_fixture.h"

namespace {

// Passed where a control was written without a prominence number. What it turns into depends on
// the kind: a word accent stores 0xFFFF, whereas a phrase accent ends up with prominence 0.
constexpr float none = std::numeric_limits<float>::max();

using aToneTree = aPlacingTree;

// The focus control acts in two steps. It accents the next word at once, then waits in the minor
// phrase queue until the phrase ends, when the words after the focused one are de-accented. Words
// placed before it keep no accent.
TEST(ToneSpeechControlsTest, FocusDeAccentsTheRestOfItsMinorPhrase) {
  aToneTree t;
  std::vector<aWord*> words;
  words.push_back(t.place("ta"));
  words.push_back(t.place("ka"));
  t.tree->appendSpeechControl(new aFocusWordControl("\\!!", 3, accentH, none));
  for (const char* letters : {"na", "ti", "ki"}) words.push_back(t.place(letters));
  EXPECT_EQ(words[2]->accentField->profile(), accentH);
  // The words after the focus are untouched so far, since the end of the minor phrase is not yet
  // known.
  EXPECT_EQ(words[3]->accentField, nullptr);
  t.tree->endMinorPhrase();
  for (int i : {3, 4}) {
    ASSERT_NE(words[i]->accentField, nullptr) << i;
    EXPECT_EQ(words[i]->accentField->profile(), accentDash);
    EXPECT_EQ(words[i]->accentField->prominence(), 0);
    EXPECT_FALSE(words[i]->fateSetField.contains(isAccentedFate));
    EXPECT_TRUE(words[i]->fateSetField.contains(isDeAccentedFate));
  }
  for (int i : {0, 1}) EXPECT_EQ(words[i]->accentField, nullptr);
  EXPECT_TRUE(words[2]->fateSetField.contains(isAccentedFate));
  // The control must leave the queue when the phrase ends, or it would reach into the next one.
  EXPECT_TRUE(t.tree->minorPhraseQueue().empty());
}

// The second control must not overwrite or add to the accent already on the minor phrase. It is
// reported with 25109 as an error, and the word itself is still placed.
TEST(ToneSpeechControlsTest, ASecondPhraseAccentIsReportedAndDropped) {
  aToneTree t;
  t.place("ta");
  t.tree->appendSpeechControl(new aPhraseAccentControl("\\!pH", 4, accentH, none));
  t.tree->appendSpeechControl(new aPhraseAccentControl("\\!pH", 4, accentH, none));
  aWord* word = t.place("ka");
  aMinorPhrase* minor = word->minorPhraseField;
  ASSERT_NE(minor->phraseAccentField, nullptr);
  EXPECT_EQ(minor->phraseAccentField->profile(), accentH);
  EXPECT_EQ(minor->phraseAccentField->prominence(), 0);
  EXPECT_EQ(t.numbers(), std::vector<uint16_t>{25109});
  EXPECT_EQ(t.messages.firstMessage()->severity(), errorSeverity);
  // All three queues are checked because a dropped control must be dequeued as well; the base
  // class refuses to destroy a control that still carries a queue mark.
  EXPECT_TRUE(t.tree->wordQueue().empty());
  EXPECT_TRUE(t.tree->minorPhraseQueue().empty());
  EXPECT_TRUE(t.tree->majorPhraseQueue().empty());
}

// Controls appended between two words wait for the second one. Its arrival opens a new minor
// phrase, and the silences, boundary tones and phrase feature are stored there and not on the
// phrase of the first word.
TEST(ToneSpeechControlsTest, PhraseTonesAndSilencesGoOnTheNewMinorPhrase) {
  aToneTree t;
  aWord* first = t.place("ta");
  t.tree->appendSpeechControl(new anInitialSilenceControl("\\!si250", 7, 250));
  t.tree->appendSpeechControl(new aFinalSilenceControl("\\!sf0", 5, 0));
  t.tree->appendSpeechControl(new anInitialBoundaryToneControl("\\!iL", 4, accentL, none));
  t.tree->appendSpeechControl(new aFinalBoundaryToneControl("\\!bH0.5", 7, accentH, 0.5f));
  t.tree->appendSpeechControl(new aContinuationRiseControl("\\!/", 3));
  aWord* word = t.place("ka");
  aMinorPhrase* minor = word->minorPhraseField;
  EXPECT_NE(minor, first->minorPhraseField);
  EXPECT_EQ(minor->initialSilenceField.duration(), 250u);
  // An explicit silence of 0 is a valid setting and must be taken without a message.
  EXPECT_EQ(minor->finalSilenceField.duration(), 0u);
  // The initial tone was given as accentL and is stored as its percent form, whereas the final
  // tone below keeps accentH as given.
  EXPECT_EQ(minor->initialBoundaryToneField->profile(), accentLPercent);
  EXPECT_EQ(minor->finalBoundaryToneField->profile(), accentH);
  // Prominence is kept in units of 1/1024, so 0.5 becomes 512.
  EXPECT_EQ(minor->finalBoundaryToneField->prominence(), 512);
  EXPECT_TRUE(minor->minorPhraseFeatureSetField.contains(continuationRisePhraseFeature));
  // The texts of all five controls are joined on the word in the order of appending, with one
  // space between them.
  EXPECT_EQ(std::string(word->speechControlTextField.text()),
            "\\!si250 \\!sf0 \\!iL \\!bH0.5 \\!/");
  EXPECT_TRUE(t.numbers().empty());
}

// Each case applies one control to one word. An accent without a number keeps 0xFFFF and lacks
// isProminenceMarkedFate; with 1.0 it stores 1024 and has that fate. Cliticizing and de-accenting
// both leave accentDash with prominence 0, and isCliticFate tells them apart. A floating accent
// given accentNone arrives as accentL.
TEST(ToneSpeechControlsTest, WordAccentsAndFates) {
  const struct {
    const char* name;
    std::function<aSpeechControl*()> make;
    anAccentProfile profile;
    uint16_t prominence;
    // Fates the word must have and fates it must not have; a fate in neither list is not checked.
    std::vector<aWordFate> set, clear;
  } cases[] = {
      {"accent, no number", [] { return new anAccentWordControl("*", 1, accentH, none); }, accentH,
       0xFFFF, {isAccentedFate, isMarkedFate}, {isProminenceMarkedFate}},
      {"accent 1.0", [] { return new anAccentWordControl("*", 1, accentL, 1.0f); }, accentL, 1024,
       {isAccentedFate, isMarkedFate, isProminenceMarkedFate}, {}},
      {"cliticize", [] { return new aCliticizeWordControl("c", 1); }, accentDash, 0,
       {isMarkedFate, isCliticFate, isDeAccentedFate}, {isAccentedFate}},
      {"de-accent", [] { return new aDeAccentWordControl("-", 1); }, accentDash, 0,
       {isMarkedFate, isDeAccentedFate}, {isAccentedFate, isCliticFate}},
      {"floating", [] { return new aFloatingPhraseAccentControl("f", 1, accentNone, none); },
       accentL, 0xFFFF, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case, so that no control or word of an earlier case can affect this one.
    aToneTree t;
    t.tree->appendSpeechControl(c.make());
    aWord* word = t.place("ta");
    ASSERT_NE(word->accentField, nullptr);
    EXPECT_EQ(word->accentField->profile(), c.profile);
    EXPECT_EQ(word->accentField->prominence(), c.prominence);
    for (aWordFate fate : c.set) EXPECT_TRUE(word->fateSetField.contains(fate)) << fate;
    for (aWordFate fate : c.clear) EXPECT_FALSE(word->fateSetField.contains(fate)) << fate;
  }
  // Two controls waiting for the same word must both take effect: the floating accent sets the
  // word features and the down step adds its fate.
  aToneTree t;
  t.tree->appendSpeechControl(new aFloatingPhraseAccentControl("f", 1, accentH, none));
  t.tree->appendSpeechControl(new aDownStepWordControl("@", 1));
  aWord* word = t.place("ta");
  for (aWordFeature feature : {isFloatingFeature, isPhraseAccentFeature, isToneFeature})
    EXPECT_TRUE(word->wordFeatureSetField.contains(feature));
  EXPECT_TRUE(word->fateSetField.contains(isDownStepFate));
  // 63.998046875 * 1024 is exactly 65534, one below the 65535 that means no prominence, so this
  // large value must not be mistaken for a missing one.
  EXPECT_EQ(anAccentWordControl("*", 1, accentH, 63.998046875f).prominenceField, 65534);
}

// The profile is checked in the constructor, so building the temporary is enough to fail, and each
// kind has its own message number. An initial boundary tone refuses accentLPercent although that
// is the form it stores for accentL: callers pass the plain profile.
TEST(ToneSpeechControlsTest, ProfilesOutsideLowHighAndNoneAreRefused) {
  const struct {
    std::function<void()> make;
    uint16_t number;
  } cases[] = {
      {[] { aPhraseAccentControl("p", 1, accentHStar, none); }, 26201},
      {[] { anInitialBoundaryToneControl("i", 1, accentLPercent, none); }, 26001},
      {[] { aFinalBoundaryToneControl("b", 1, accentHPercent, none); }, 25801},
      {[] { aFloatingPhraseAccentControl("f", 1, accentDash, none); }, 25901},
  };
  for (const auto& c : cases) ExpectFailure(c.make, c.number, valueError);
}

// No word follows these two controls, so they are still waiting when the queues are purged. The
// purge gives a single 26213, the warning that the diagnose of the base class issues.
TEST(ToneSpeechControlsTest, LeftOverControls) {
  aToneTree t;
  t.place("ta");
  t.tree->appendSpeechControl(new aYesNoQuestionIntonationControl("\\!?", 3));
  t.tree->appendSpeechControl(new aContinuationRiseControl("\\!/", 3));
  t.tree->purgeSpeechControlQueues(true);
  EXPECT_EQ(t.numbers(), std::vector<uint16_t>{26213});
}

// These kinds print their frame even when the last argument is false. Searching for single lines
// keeps the test independent of the other fields.
TEST(ToneSpeechControlsTest, PrintForms) {
  aFocusWordControl focus("!", 1, accentH, none);
  std::ostringstream out;
  focus.print(out, "", false);
  EXPECT_NE(out.str().find("   prominenceField is 65535 (NoProminence);\n"), std::string::npos);
  // The control was never recorded on a word, so the null pointer must be printed as text and not
  // followed.
  EXPECT_NE(out.str().find("   wordField is NULL;\n"), std::string::npos);
  aYesNoQuestionIntonationControl question("?", 1);
  std::ostringstream second;
  question.print(second, "", false);
  EXPECT_NE(second.str().find("} // end yes/no question intonation speech control object\n"),
            std::string::npos);
  anInitialSilenceControl silence("s", 1, 250);
  std::ostringstream third;
  silence.print(third, "", false);
  EXPECT_NE(third.str().find("   silenceField is 250ms;\n"), std::string::npos);
}

}  // namespace
