// Voice and rate controls executed and reverted on a tree's current voice,
// the two rate conversions, and the error-carrying controls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "common/controls/error_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// A tree that starts with the female voice and sends its messages to the list beside it. Each test
// makes its own, as controls change the tree's defaults as well as its current voice.
struct aControlTree {
  aControlTree() : tree(100, MakeInventory(), femaleVoice) { tree.setMessageHandler(&messages); }
  aVoice& voice() { return tree.currentVoiceReference(); }
  void expectLines(uint16_t base, uint16_t reference, uint16_t top) {
    EXPECT_EQ(voice().baseLine, base);
    EXPECT_EQ(voice().referenceLine, reference);
    EXPECT_EQ(voice().topLine, top);
  }
  // Declared before the tree, so it is built first and destroyed last; the tree refers to it for
  // as long as it lives.
  aMessageList messages{true};
  aTTSTree tree;
};

// Turns a factor into the tree's units, where 1024 is 1.0, rounding to the nearest: 0.8 gives
// 819.2 and so 819.
uint16_t Rate(double factor) { return static_cast<uint16_t>(std::floor(factor * 1024 + 0.5)); }

// Both directions are limited at the ends: 75 words per minute or fewer give 2.0, and 310 or more
// give 0.1, which rounds to 102. A larger factor means slower speech, as it falls while the words
// per minute rise.
TEST(VoiceSpeechControlsTest, RateConversions) {
  const struct {
    uint16_t wordsPerMinute;
    uint16_t rate;
  } toFactor[] = {{0, 2048}, {75, 2048}, {165, 1024}, {200, 719}, {310, 102}, {400, 102}};
  for (const auto& c : toFactor)
    EXPECT_EQ(Rate(WordsPerMinuteToRateFactor(c.wordsPerMinute)), c.rate) << c.wordsPerMinute;
  EXPECT_NEAR(WordsPerMinuteToRateFactor(200), 0.702413, 1e-6);
  const struct {
    float factor;
    uint16_t wordsPerMinute;
  } toWords[] = {{2.5f, 75}, {2.0f, 75}, {1.0f, 164}, {1.2f, 144}, {0.8f, 187}, {0.1f, 310}, {0.05f, 310}};
  for (const auto& c : toWords)
    EXPECT_EQ(RateFactorToWordsPerMinute(c.factor), c.wordsPerMinute) << c.factor;
  // The conversions are not exact inverses. 165 words per minute give 1024, but factor 1.0 gives
  // back 164, and 164 converts to 1033.
  EXPECT_EQ(Rate(WordsPerMinuteToRateFactor(164)), 1033);
}

// Relative and percent changes start from 164, the words per minute of factor 1.0. Adding 10 gives
// 174; adding 20 percent gives 196.8, and 196 is expected. A global control reverts to its own
// rate, a local one to 1024.
TEST(VoiceSpeechControlsTest, RateControlsFromWordsPerMinute) {
  const struct {
    const char* name;
    float value;
    bool isGlobal, percent, relative;
    int8_t sign;
    uint16_t rate, revert;
  } cases[] = {
      {"absolute 180, global", 180, true, false, false, 1, 887, 887},
      {"relative +10", 10, false, false, true, 1, Rate(WordsPerMinuteToRateFactor(174)), 1024},
      {"relative +20 percent", 20, false, true, true, 1, Rate(WordsPerMinuteToRateFactor(196)), 1024},
      {"absolute 50 percent", 50, false, true, false, 1, Rate(WordsPerMinuteToRateFactor(81)), 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aControlTree t;
    // The percent flag comes before the relative flag; both are bool, so swapping them compiles
    // without complaint.
    aSpeechRateControl control("\\!R", 3, c.value, c.isGlobal, c.percent, c.relative, c.sign);
    control.execute(t.tree, t.voice());
    EXPECT_EQ(t.tree.rateScalar(), c.rate);
    EXPECT_EQ(control.revertField, c.revert);
    // Only the voice is passed here, yet the rate of the tree changes, so the control depends on
    // an earlier execute to know its tree.
    control.revert(t.voice());
    EXPECT_EQ(t.tree.rateScalar(), c.revert);
    EXPECT_EQ(t.messages.messageCount(), 0u);
  }
  // Expected rates in the table come from the conversion under use, so this fixed number ties one
  // of them to a known value.
  EXPECT_EQ(Rate(WordsPerMinuteToRateFactor(174)), 941);
}

// The change is taken from the 1024 the major phrase began with, not from the current 900: 164 -
// 200 gives -36. That is outside 75 .. 310, so the rate stays at 900 and the computed value and
// both limits are reported.
TEST(VoiceSpeechControlsTest, ARateOutsideTheLimitsIsReportedAndIgnored) {
  aControlTree t;
  t.tree.assignRateScalar(900);
  aSpeechRateControl control("\\!R-200", 7, 200, false, false, true, -1);
  control.execute(t.tree, t.voice());
  EXPECT_EQ(t.tree.rateScalar(), 900);
  EXPECT_EQ(control.revertField, 1024);
  const aMessage* message = t.messages.firstMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->messageNumber(), 26401);
  EXPECT_EQ(message->severity(), errorSeverity);
  // The numbers are shown with six significant digits, hence the different counts of decimals.
  EXPECT_EQ(message->insertImage(1), "-36.0000");
  EXPECT_EQ(message->insertImage(2), "75.0000");
  EXPECT_EQ(message->insertImage(3), "310.000");
}

// Converting a float to an integer type that cannot hold it is undefined in C++, so huge values
// must be limited before any such conversion. 3e38 is close to the float maximum of about 3.4e38,
// so multiplying it by 164 before dividing by 100 would overflow in float arithmetic.
TEST(VoiceSpeechControlsTest, AHugeRateOperandSaturatesAndIsReported) {
  const struct {
    float value;
    bool percent, relative;
    int sign;
  } cases[] = {{6.7e14f, false, false, 1}, {6.7e14f, false, true, -1}, {6.7e14f, true, true, 1}, {3e38f, true, false, 1}};
  for (const auto& c : cases) {
    aControlTree t;
    aSpeechRateControl control("\\!Rw", 4, c.value, false, c.percent, c.relative, c.sign);
    control.execute(t.tree, t.voice());
    const aMessage* message = t.messages.firstMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageNumber(), 26401);
  }
}

// The switch for this trace sits on the tree, and execute and revert both obey it. One capture
// spans both calls, so their order is checked too. The rate 819 is 0.8 in units of 1/1024.
TEST(VoiceSpeechControlsTest, RateChangesAreTracedWhenAsked) {
  aControlTree t;
  t.tree.setDebugSpeechControls(true);
  aSpeechRateControl fast("\\!r", 3, 0.8f, false);
  testing::internal::CaptureStderr();
  fast.execute(t.tree, t.voice());
  fast.revert(t.voice());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[spcsprat.execute]  The speech rate speech control is local; newSpeechRate is 819; "
            "revertField is 1024; majorPhraseInitialSpeechRate () is 1024.\n"
            "[spcsprat.revert]  The speech rate speech control is local; the speech rate default "
            "has been set to 1024.\n");
}

TEST(VoiceSpeechControlsTest, FactorAndScalingControls) {
  aControlTree t;
  aSpeechRateControl fast("\\!r", 3, 0.8f, false);
  EXPECT_EQ(fast.speechRateField, 819);
  // A current rate that differs from 1024, so the revert below can be seen to ignore it.
  t.tree.assignRateScalar(1229);
  fast.execute(t.tree, t.voice());
  EXPECT_EQ(t.tree.rateScalar(), 819);
  fast.revert(t.voice());
  EXPECT_EQ(t.tree.rateScalar(), 1024);  // the rate the major phrase began with

  // A global scaling survives its revert: 2.0 stays in force as 2048.
  aPitchScalingControl falsetto("\\chr=\"Falsetto\"", 15, 2.0f, true);
  falsetto.execute(t.tree, t.voice());
  falsetto.revert(t.voice());
  EXPECT_EQ(t.tree.pitchScaling(), 2048);
  aPitchScalingControl local("\\!f", 3, 1.5f, false);
  local.execute(t.tree, t.voice());
  EXPECT_EQ(t.tree.pitchScaling(), 1536);
  // The local control goes back to 1024 and not to the 2048 that was in force just before it ran.
  local.revert(t.voice());
  EXPECT_EQ(t.tree.pitchScaling(), 1024);
}

TEST(VoiceSpeechControlsTest, PitchLines) {
  const struct {
    float hertz;
    uint16_t base, reference, top;
  } cases[] = {{100, 8192, 10240, 12288}, {533, 43663, 54579, 65495}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    aControlTree t;
    // A scaling other than 1.0 is set first, to show that the pitch control puts it back to 1024.
    t.tree.assignPitchScaling(2048);
    aPitchControl pitch("\\pit=", 5, c.hertz);
    pitch.execute(t.tree, t.voice());
    t.expectLines(c.base, c.reference, c.top);
    EXPECT_EQ(t.tree.defaultTopLine(femaleVoice), c.top);
    EXPECT_EQ(t.tree.pitchScaling(), 1024);
    // Spoils one line so that revert has something to repair. It must write the lines of this
    // control again, not those from before it.
    t.voice().topLine = 1;
    pitch.revert(t.voice());
    t.expectLines(c.base, c.reference, c.top);
  }
}

// Monotone moves the base and top lines onto the reference line, and its revert leaves them there;
// the normal voice is what spreads them again. A gender control swaps the gender together with its
// three lines, and undoes both on revert only if it is local.
TEST(VoiceSpeechControlsTest, MonotoneNormalAndGender) {
  aControlTree t;
  aMonotoneVoiceControl monotone("\\chr=\"Monotone\"", 15);
  monotone.execute(t.tree, t.voice());
  t.expectLines(14848, 14848, 14848);
  monotone.revert(t.voice());
  t.expectLines(14848, 14848, 14848);
  aNormalVoiceControl normal("\\chr=\"Normal\"", 13);
  normal.execute(t.tree, t.voice());
  t.expectLines(12288, 14848, 22016);

  for (bool isGlobal : {true, false}) {
    aControlTree g;
    aGenderControl male("\\vce=Gender=Male", 16, maleVoice, isGlobal);
    male.execute(g.tree, g.voice());
    EXPECT_EQ(g.voice().gender, maleVoice);
    g.expectLines(6656, 9216, 16384);
    male.revert(g.voice());
    if (isGlobal) {
      EXPECT_EQ(g.voice().gender, maleVoice);
      g.expectLines(6656, 9216, 16384);
    } else {
      EXPECT_EQ(g.voice().gender, femaleVoice);
      g.expectLines(12288, 14848, 22016);
    }
  }
}

// Changes everything the reset must undo. The pitch control runs while the voice is male, so it
// alters the stored default lines as well as the current ones, and these must return too.
TEST(VoiceSpeechControlsTest, ResetRestoresTheStartingState) {
  aControlTree t;
  aGenderControl male("m", 1, maleVoice, true);
  male.execute(t.tree, t.voice());
  aPitchControl pitch("p", 1, 100);
  pitch.execute(t.tree, t.voice());
  t.tree.assignRateScalar(700);
  t.tree.assignAdditionalAspiration(5);
  t.tree.assignAdditionalSpectralTilt(6);
  aResetControl reset("\\rst", 4);
  reset.execute(t.tree, t.voice());
  // Compares the whole current voice with the starting voice of the tree, so gender and lines are
  // covered together.
  EXPECT_EQ(t.voice(), t.tree.voice());
  EXPECT_EQ(t.tree.rateScalar(), 1024);
  EXPECT_EQ(t.tree.pitchScaling(), 1024);
  EXPECT_EQ(t.tree.additionalAspiration(), 0);
  EXPECT_EQ(t.tree.additionalSpectralTilt(), 0);
  EXPECT_EQ(t.tree.defaultBaseLine(maleVoice), 6656);
  EXPECT_EQ(t.tree.defaultReferenceLine(femaleVoice), t.tree.voice().referenceLine);
}

// Compares the complete print, so a new or moved field must be entered here. Unlike the plain
// base, this kind writes its frame even with false. A rate of 819 is given a name, and a control
// built from a factor leaves valueField at 0.
TEST(VoiceSpeechControlsTest, PrintForms) {
  aSpeechRateControl fast("fast", 4, 0.8f, true);
  std::ostringstream out;
  fast.print(out, "", false);
  EXPECT_EQ(out.str(),
            "Speech rate speech control object {\n"
            "   scopeField is nonBreakingMajorPhraseSpeechControlScope;\n"
            "   textField is \"fast\";\n"
            "   enqueuedField is { };\n"
            "   speechRateField is 819 (fast);\n"
            "   revertField is 819 (fast);\n"
            "   treeField is NULL;\n"
            "   isGlobalField is true;\n"
            "   valueField is 0;\n"
            "   relativeChangeField is false;\n"
            "   percentChangeField is false;\n"
            "   signField is 1;\n"
            "   rateSpecifiedField is true;\n"
            "} // end speech rate speech control object\n");
  aSpeechRateControl slower("s", 1, 10, false, false, true, -1);
  // Set directly to a rate without a name, which is then printed as a factor: 1000 / 1024 is
  // 0.9765625, shown with six digits.
  slower.speechRateField = 1000;
  std::ostringstream second;
  slower.print(second, "", false);
  EXPECT_NE(second.str().find("   speechRateField is 1000 (0.976562);\n"), std::string::npos);
  EXPECT_NE(second.str().find("   signField is -1;\n"), std::string::npos);

  aPitchControl pitch("p", 1, 100);
  std::ostringstream lines;
  pitch.print(lines, "  ", false);
  EXPECT_NE(lines.str().find("     baseLineField is 8192 (80Hz);\n"), std::string::npos);
  // Cuts from the last closing brace to the end, which checks the indent of the closing line and
  // that nothing follows it.
  EXPECT_EQ(lines.str().substr(lines.str().rfind("  }")), "  } // end pitch speech control object\n");
}

// The carried message takes three ways out: quoted as text with its number added, printed within
// the frame, and sent to the tree's message handler when the control is recorded on a word.
TEST(ErrorSpeechControlsTest, TheCarriedMessageIsQuotedPrintedAndRecorded) {
  const aMessage carried(26151, warningSeverity, "The control tag \"%(1)\" is not defined.",
                         "test", 1, "abc");
  anUnknownControl control("\\abc=1\\", 7, carried);
  EXPECT_EQ(control.scope(), unknownSpeechControlScope);
  aMessageList messages(true);
  EXPECT_EQ(control.message(messages, false),
            "The control tag \"abc\" is not defined. (message id 26151)");

  std::ostringstream plain;
  control.print(plain, "", true);
  // The 33 characters are the heading line and one space of the indent after it, which shows that
  // no address stands between "object" and the brace.
  EXPECT_EQ(plain.str().substr(0, 33), "Unknown speech control object {\n ");
  EXPECT_EQ(plain.str().substr(plain.str().size() - 39), "} // end unknown speech control object\n");
  control.setShowAddress(true);
  std::ostringstream shown;
  control.print(shown, "", true);
  // Stops after the first digit, since the rest of the address changes from run to run.
  EXPECT_EQ(shown.str().substr(0, 34), "Unknown speech control object at 0");

  aTTSTree tree(10, MakeInventory(), maleVoice);
  tree.setMessageHandler(&messages);
  aTreeBuilder builder(tree);
  aWord* word = builder.word("ta");
  control.record(*word);
  EXPECT_EQ(std::string(word->speechControlTextField.text()), "\\abc=1\\");
  // The same list formatted the message earlier, so a count of 1 also shows that quoting adds
  // nothing to the list and recording adds one message.
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 26151);
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);

  // The remaining kinds are given the same message, so the scope and heading must come from the
  // class and not from the message or its warning severity.
  const struct {
    std::unique_ptr<aSpeechControl> control;
    aSpeechControlScope scope;
    const char* heading;
  } kinds[] = {
      {std::make_unique<aMalformedControl>("x", 1, carried), malformedSpeechControlScope,
       "Malformed speech control object {\n"},
      {std::make_unique<anInvalidControl>("x", 1, carried), invalidSpeechControlScope,
       "Invalid speech control object {\n"},
      {std::make_unique<anUnsupportedControl>("x", 1, carried), unsupportedSpeechControlScope,
       "Unsupported speech control object {\n"},
  };
  for (const auto& k : kinds) {
    EXPECT_EQ(k.control->scope(), k.scope);
    std::ostringstream out;
    k.control->print(out, "", false);
    // Compares just the heading, cut to its own length; the fields after it are not checked here.
    EXPECT_EQ(out.str().substr(0, std::string(k.heading).size()), k.heading);
  }
}

}  // namespace
