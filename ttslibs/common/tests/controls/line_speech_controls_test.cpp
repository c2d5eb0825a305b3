// Ratio, pitch-line and vocal-tract controls executed and reverted on a
// female default voice, and the tree-wide source controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "common/controls/line_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

struct aVoiceTree {
  // The tree starts with a female default voice, whose top line of 22016 (215 Hz) is the starting
  // point for the line tests below.
  aVoiceTree() : tree(100, MakeInventory(), femaleVoice) { tree.setMessageHandler(&messages); }
  aVoice& voice() { return tree.currentVoiceReference(); }
  // Declared before the tree, so it is destroyed after it: the tree is given the address of this
  // list.
  aMessageList messages{true};
  aTTSTree tree;
};

TEST(LineSpeechControlsTest, RatiosGiveBackWhatTheySawUnlessGlobal) {
  for (bool isGlobal : {false, true}) {
    aVoiceTree t;
    const uint16_t before = t.voice().hMinusTimeFraction;
    // 0.25 is stored as 256 in units of 1/1024. The loop runs the same control locally and
    // globally, and only the local one may restore the earlier value on revert.
    anHMinusTimeFractionControl control("\\!{U0.25}", 9, 0.25f, isGlobal);
    control.execute(t.tree, t.voice());
    EXPECT_EQ(t.voice().hMinusTimeFraction, 256);
    control.revert(t.voice());
    EXPECT_EQ(t.voice().hMinusTimeFraction, isGlobal ? 256 : before);
  }
  EXPECT_EQ(aRateScalarControl("r", 1, 63.9990234375f, false).percentageField, 65535);
  EXPECT_EQ(aDownStepRatioControl("d", 1, 0.0f, false).percentageField, 0);
  EXPECT_EQ(aRateScalarControl("r", 1, 1.0f, false).scope(), majorPhraseSpeechControlScope);
  EXPECT_EQ(anAlternatingWordProminence1Control("p", 1, 1.0f, false).scope(),
            minorPhraseSpeechControlScope);
}

TEST(LineSpeechControlsTest, TopLineForms) {
  // Lines are stored at 102.4 units per hertz. From the default of 22016, +10 Hz adds 1024 and
  // gives 23040, and -10 percent gives 19814.4, cut to 19814. An absolute 50 percent is half of
  // the line, 11008. The last two rows are the inclusive limits, which must not raise a message.
  const struct {
    const char* name;
    float value;
    bool percent, relative;
    int8_t sign;
    uint16_t line;
  } cases[] = {
      {"absolute 215 Hz", 215, false, false, 1, 22016},
      {"relative +10 Hz", 10, false, true, 1, 23040},
      {"relative -10 percent", 10, true, true, -1, 19814},
      {"absolute 50 percent", 50, true, false, 1, 11008},
      {"exactly the highest", 639.990234375f, false, false, 1, 65535},
      {"exactly 0", 0, false, false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aVoiceTree t;
    aTopLineControl control("\\!{T}", 5, c.value, false, c.percent, c.relative, c.sign);
    control.execute(t.tree, t.voice());
    EXPECT_EQ(t.voice().topLine, c.line);
    // A local line changes the current voice only; the default kept for the gender must stay as it
    // was.
    EXPECT_EQ(t.tree.defaultTopLine(femaleVoice), 22016);
    control.revert(t.voice());
    EXPECT_EQ(t.voice().topLine, 22016);
    EXPECT_EQ(t.messages.messageCount(), 0u);
  }
}

TEST(LineSpeechControlsTest, ALineOutsideTheLimitsIsReportedAndChangesNothing) {
  const struct {
    // The rows hold functions because the controls are of different classes, and each must be new
    // for its own tree. The unique_ptr in the loop takes ownership of what the function returns.
    std::function<aSpeechControl*()> make;
    uint16_t number;
  } cases[] = {
      {[] { return new aTopLineControl("t", 1, 500, false, false, true, 1); }, 26501},
      {[] { return new aReferenceLineControl("r", 1, 200, false, false, true, -1); }, 26301},
      {[] { return new aBaseLineControl("b", 1, 700, false, false, false, 1); }, 25701},
  };
  for (const auto& c : cases) {
    aVoiceTree t;
    const aVoice before = t.voice();
    std::unique_ptr<aSpeechControl> control(c.make());
    control->execute(t.tree, t.voice());
    EXPECT_EQ(t.voice(), before);
    // The refused execute changed nothing, so the revert must not write either. A control that
    // stored its revert field here regardless would overwrite a line that was never altered.
    control->revert(t.voice());
    EXPECT_EQ(t.voice(), before);
    const aMessage* message = t.messages.firstMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageNumber(), c.number);
    EXPECT_EQ(message->severity(), errorSeverity);
    EXPECT_EQ(message->insertImage(2), "0.00000");
    EXPECT_EQ(message->insertImage(3), "639.990");
  }
  aVoiceTree t;
  aTopLineControl up("t", 1, 500, false, false, true, 1);
  up.execute(t.tree, t.voice());
  // The first insert is the computed line, not the operand: 215 Hz plus 500 Hz gives 715.000.
  EXPECT_EQ(t.messages.firstMessage()->insertImage(1), "715.000");
}

TEST(LineSpeechControlsTest, AGlobalLineBecomesTheGendersDefault) {
  aVoiceTree t;
  aGenderControl male("m", 1, maleVoice, true);
  male.execute(t.tree, t.voice());
  // 180 Hz times 102.4 is 18432. The global form stores it in the voice and also as the tree's
  // default for the current gender, here male.
  aTopLineControl top("\\!{!T180}", 9, 180, true, false, false, 1);
  top.execute(t.tree, t.voice());
  EXPECT_EQ(t.voice().topLine, 18432);
  EXPECT_EQ(t.tree.defaultTopLine(maleVoice), 18432);
  top.revert(t.voice());
  EXPECT_EQ(t.voice().topLine, 18432);
  // Going to the female voice and back shows that the male line comes from the stored default and
  // does not just linger in the current voice.
  aGenderControl female("f", 1, femaleVoice, true);
  female.execute(t.tree, t.voice());
  aGenderControl again("m", 1, maleVoice, true);
  again.execute(t.tree, t.voice());
  EXPECT_EQ(t.voice().topLine, 18432);
}

TEST(LineSpeechControlsTest, TractScalingsAndSourceSettings) {
  aVoiceTree t;
  aBackVocalTractScalingControl back("\\!uB1.25", 8, 1.25f, false);
  EXPECT_EQ(back.scalingField, 1250);
  // The constructor holds 100.0 at 65535 instead of letting 100000 wrap in 16 bits. The parser
  // refuses such an operand earlier, so this matters for controls built directly.
  EXPECT_EQ(aFrontVocalTractScalingControl("\\!uF100", 8, 100.0f, true).scalingField, 65535);
  back.execute(t.tree, t.voice());
  EXPECT_EQ(t.voice().backTractScaling, 1250);
  back.revert(t.voice());
  EXPECT_EQ(t.voice().backTractScaling, 0);
  std::ostringstream out;
  back.print(out, "", false);
  // The printed factor is the reciprocal of the stored scaling: 1250 thousandths is 1.25, and 1 /
  // 1.25 is 0.8. A stored zero has no reciprocal and is printed as no scaling.
  EXPECT_NE(out.str().find("   scalingField is 1250 (0.8);\n"), std::string::npos);
  EXPECT_NE(out.str().find("   revertField is 0 (no vocal tract scaling);\n"), std::string::npos);

  // Tilt and aspiration are read back from the tree, not from the voice. The tilt has permanent
  // scope, so it is not tied to a word or phrase.
  anAdditionalSpectralTiltControl tilt("\\!wS0.5", 7, 0.5f);
  tilt.execute(t.tree, t.voice());
  EXPECT_EQ(t.tree.additionalSpectralTilt(), 512);
  EXPECT_EQ(tilt.scope(), permanentSpeechControlScope);
  anAdditionalAspirationControl aspiration("\\!wH2", 6, 2.0f);
  aspiration.execute(t.tree, t.voice());
  EXPECT_EQ(t.tree.additionalAspiration(), 2048);
  EXPECT_EQ(aPitchOverrideControl("\\![", 3).scope(), wordSpeechControlScope);
}

TEST(LineSpeechControlsTest, PrintForms) {
  // Neither control in this test is executed, so the revert fields show their starting values: the
  // ratio's own 256 here and 0 for the line below.
  anHMinusTimeFractionControl ratio("u", 1, 0.25f, true);
  std::ostringstream out;
  ratio.print(out, "", false);
  EXPECT_EQ(out.str(),
            "H- time fraction speech control object {\n"
            "   scopeField is majorPhraseSpeechControlScope;\n"
            "   textField is \"u\";\n"
            "   enqueuedField is { };\n"
            "   percentageField is 256 (25%);\n"
            "   revertField is 256 (25%);\n"
            "   isGlobalField is true;\n"
            "} // end H- time fraction speech control object\n");
  aTopLineControl line("t", 1, 10, false, false, true, -1);
  std::ostringstream lines;
  line.print(lines, "", false);
  EXPECT_NE(lines.str().find("   signField is -1;\n"), std::string::npos);
  EXPECT_NE(lines.str().find("   revertField is 0 (0Hz);\n"), std::string::npos);
  EXPECT_NE(lines.str().find("} // end top line speech control object\n"), std::string::npos);
}

}  // namespace
