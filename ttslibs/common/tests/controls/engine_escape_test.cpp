// Engine escape sequences: every working form with its operand, the forms
// accepted and ignored, the refused operands and the unknown-sequence scan.
#include <gtest/gtest.h>

#include <cfloat>
#include <typeindex>
#include <typeinfo>

#include "common/controls/line_speech_controls.h"
#include "common/controls/tone_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "common/controls/word_marker_controls.h"
#include "controls/control_parsing_fixture.h"

namespace {

constexpr auto invalid = invalidSpeechControlScope;
constexpr auto malformed = malformedSpeechControlScope;
constexpr auto unknown = unknownSpeechControlScope;
constexpr auto unsupported = unsupportedSpeechControlScope;

// Parses `sequence` followed by a blank and more text: the blank ends it.
template <class Kind>
const Kind* Working(aParsedControl& parsed, const std::string& sequence) {
  // The result goes into the caller's object, so the returned pointer refers to that object's
  // control. Read the fields before the next call with the same object replaces it.
  parsed = Parse(sequence + " next");
  EXPECT_EQ(parsed.consumed, sequence.size()) << sequence;
  // A missing control returns null before its text is asked for, and the caller's own ASSERT_NE
  // then stops the test.
  if (parsed.control == nullptr) return nullptr;
  EXPECT_EQ(parsed.text(), sequence);
  // Kind may be a base class, which lets one table cover several control classes.
  return parsed.as<Kind>();
}

TEST(EngineEscapeTest, AccentsAndTonesWithTheirProfileAndProminence) {
  // Prominence is stored in units of 1/1024: 12 gives 12288 and .5 gives 512. The largest operand,
  // 63.998046875, gives 65534, one below the 0xFFFF that stands for no prominence given. The
  // accent name is read first and the number starts right behind it, as in L*+H.5.
  const struct {
    const char* sequence;
    anAccentProfile profile;
    uint16_t prominence;  // 0xFFFF: none given
    aSpeechControlScope scope;
  } cases[] = {{"\\!!", accentNone, 0xFFFF, extendedWordSpeechControlScope},
               {"\\!!L+H*12", accentLPlusHStar, 12288, extendedWordSpeechControlScope},
               {"\\!*H*", accentHStar, 0xFFFF, wordSpeechControlScope},
               {"\\!*L*+H.5", accentLStarPlusH, 512, wordSpeechControlScope},
               {"\\!*63.998046875", accentNone, 65534, wordSpeechControlScope},
               {"\\!iH", accentHPercent, 0, localSpeechControlScope},
               {"\\!bH5", accentH, 5120, localSpeechControlScope},
               {"\\!fL", accentL, 0, wordSpeechControlScope},
               {"\\!p2", accentNone, 2048, localSpeechControlScope}};
  for (const auto& c : cases) {
    aParsedControl parsed;
    const auto* accenting = Working<anAccentingControl>(parsed, c.sequence);
    ASSERT_NE(accenting, nullptr) << c.sequence;
    EXPECT_EQ(accenting->profileField, c.profile) << c.sequence;
    EXPECT_EQ(accenting->scope(), c.scope) << c.sequence;
    // A zero in the table leaves the prominence unchecked, as for \!iH and \!fL. The value 0xFFFF
    // is compared like any other.
    if (c.prominence != 0) {
      EXPECT_EQ(accenting->prominenceField, c.prominence) << c.sequence;
    }
  }
}

TEST(EngineEscapeTest, EachFormMakesItsKind) {
  // Case matters in these sequences, unlike in the tags: \!c cliticizes a word, whereas \!C opens
  // a comment.
  const struct {
    const char* sequence;
    std::type_index kind;
  } cases[] = {
      {"\\!!", typeid(aFocusWordControl)},
      {"\\!*", typeid(anAccentWordControl)},
      {"\\!b", typeid(aFinalBoundaryToneControl)},
      {"\\!i", typeid(anInitialBoundaryToneControl)},
      {"\\!f", typeid(aFloatingPhraseAccentControl)},
      {"\\!pL", typeid(aPhraseAccentControl)},
      {"\\!(", typeid(aParentheticalIntonationControl)},
      {"\\!-", typeid(aDeAccentWordControl)},
      {"\\!/", typeid(aContinuationRiseControl)},
      {"\\!<", typeid(aDownStepFirstAccentControl)},
      {"\\!?", typeid(aYesNoQuestionIntonationControl)},
      {"\\!@", typeid(aDownStepWordControl)},
      {"\\!_", typeid(aDownStepNonInitialPitchControl)},
      {"\\!c", typeid(aCliticizeWordControl)},
      {"\\!ub1", typeid(aBackVocalTractScalingControl)},
      {"\\!uf1", typeid(aFrontVocalTractScalingControl)},
      {"\\!{B1", typeid(aBaseLineControl)},
      {"\\!{R1", typeid(aReferenceLineControl)},
      {"\\!{T1", typeid(aTopLineControl)},
      {"\\!{C1", typeid(aRateScalarControl)},
      {"\\!{D1", typeid(anHStarLegsRatioControl)},
      {"\\!{E1", typeid(aFinalRaisingRatioControl)},
      {"\\!{F1", typeid(aFinalLoweringRatioControl)},
      {"\\!{G1", typeid(anEndEffectTimeControl)},
      {"\\!{K1", typeid(aDownStepRatioControl)},
      {"\\!{P1", typeid(anAlternatingWordProminence1Control)},
      {"\\!{Q1", typeid(anAlternatingWordProminence2Control)},
      {"\\!{U1", typeid(anHMinusTimeFractionControl)},
  };
  for (const auto& c : cases) {
    aParsedControl parsed;
    // The base class is asked for so that the cast succeeds for each row and the exact type can be
    // compared afterwards.
    const aSpeechControl* control = Working<aSpeechControl>(parsed, c.sequence);
    ASSERT_NE(control, nullptr) << c.sequence;
    // typeid on the dereferenced pointer gives the dynamic type. A cast to the expected class
    // would also pass for a class derived from it.
    EXPECT_EQ(std::type_index(typeid(*control)), c.kind) << c.sequence;
  }
  // A back slash ends a sequence as a blank does.
  const aParsedControl parsed = Parse("\\!-\\!c");
  EXPECT_NE(parsed.as<aDeAccentWordControl>(), nullptr);
  // Only the first sequence is consumed, so the second back slash is left to begin the next parse.
  EXPECT_EQ(parsed.consumed, 3u);
}

TEST(EngineEscapeTest, MarksCommentsAndEmphasis) {
  aParsedControl parsed;
  const auto* mark = Working<aBookMarkControl>(parsed, "\\!Mw17");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->bookMarkField, 17u);
  // A comment may stand directly behind the exclamation mark or behind a C. In both forms the
  // quoted blank is part of the sequence.
  EXPECT_NE(Working<aCommentControl>(parsed, "\\!\"a b\""), nullptr);
  EXPECT_NE(Working<aCommentControl>(parsed, "\\!C\"x y\""), nullptr);
  const auto* emphasis = Working<anEmphasizeWordControl>(parsed, "\\!#1.5");
  ASSERT_NE(emphasis, nullptr);
  EXPECT_EQ(emphasis->prominenceField, 1536);
}

TEST(EngineEscapeTest, RatesScalingsAndSilences) {
  aParsedControl parsed;
  // The upper case R is global and the lower case r is local. Numbers and words share the scale of
  // 1024 for 1.0, so 1.5 gives 1536 and "fast" gives 819, which is 0.8. The rows 0.1 and 2.0 are
  // the inclusive limits; 0.1 times 1024 is 102.4 and is stored as 102.
  const struct {
    const char* sequence;
    uint16_t rate;
    bool isGlobal;
  } rates[] = {{"\\!Rfast", 819, true}, {"\\!rslowest", 2048, false}, {"\\!r1.5", 1536, false},
               {"\\!R0.1", 102, true}, {"\\!R2.0", 2048, true}};
  for (const auto& c : rates) {
    const auto* rate = Working<aSpeechRateControl>(parsed, c.sequence);
    ASSERT_NE(rate, nullptr) << c.sequence;
    EXPECT_EQ(rate->speechRateField, c.rate) << c.sequence;
    EXPECT_EQ(rate->isGlobalField, c.isGlobal) << c.sequence;
  }
  // A change in words per minute is kept in parts: the value holds the magnitude 20, the sign
  // field holds the direction, and two flags tell that it is relative and a percentage. Code that
  // reads only the value would lose the minus.
  const auto* perMinute = Working<aSpeechRateControl>(parsed, "\\!Rw-20%");
  ASSERT_NE(perMinute, nullptr);
  EXPECT_FLOAT_EQ(perMinute->valueField, 20.0f);
  EXPECT_TRUE(perMinute->relativeChangeField);
  EXPECT_TRUE(perMinute->percentChangeField);
  EXPECT_EQ(perMinute->signField, -1);
  // Without a sign or a percent sign the number is absolute, and the lower case r keeps the
  // control local, so the three flags must all be false.
  const auto* absolute = Working<aSpeechRateControl>(parsed, "\\!rw180");
  ASSERT_NE(absolute, nullptr);
  EXPECT_FALSE(absolute->relativeChangeField || absolute->percentChangeField || absolute->isGlobalField);

  // A doubled percent sign makes the scaling global, a single one local.
  const auto* scaling = Working<aPitchScalingControl>(parsed, "\\!%%1.5");
  ASSERT_NE(scaling, nullptr);
  EXPECT_EQ(scaling->pitchScalingField, 1536);
  EXPECT_TRUE(scaling->isGlobalField);
  // 63.9990234375 times 1024 is 65535, the top of the 16-bit field. Pitch scaling may use that
  // value, whereas prominence stops one step lower.
  const auto* local = Working<aPitchScalingControl>(parsed, "\\!%63.9990234375");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->pitchScalingField, 65535);
  EXPECT_FALSE(local->isGlobalField);

  const auto* finalSilence = Working<aFinalSilenceControl>(parsed, "\\!sf250");
  ASSERT_NE(finalSilence, nullptr);
  EXPECT_EQ(finalSilence->silenceField, 250u);
  // This is the highest silence accepted. The next number, 4294967295, still fits in 32 bits but
  // is refused with 26178.
  const auto* initialSilence = Working<anInitialSilenceControl>(parsed, "\\!si4294967294");
  ASSERT_NE(initialSilence, nullptr);
  EXPECT_EQ(initialSilence->silenceField, 4294967294u);
}

TEST(EngineEscapeTest, VoiceForms) {
  aParsedControl parsed;
  const auto* female = Working<aGenderControl>(parsed, "\\!uSf");
  ASSERT_NE(female, nullptr);
  EXPECT_EQ(female->genderField, femaleVoice);
  EXPECT_TRUE(female->isGlobalField);
  // The local form does not look past the gender letter.
  parsed = Parse("\\!usmxyz");
  const auto* male = parsed.as<aGenderControl>();
  ASSERT_NE(male, nullptr);
  EXPECT_EQ(parsed.consumed, 5u);
  EXPECT_EQ(male->genderField, maleVoice);
  EXPECT_FALSE(male->isGlobalField);

  // Tract scalings count in thousandths, not in 1/1024, so 1.25 gives 1250 and 65.535 fills the 16
  // bits. Zero is accepted although it lies below the lower limit of 0.04; a value between the
  // two, such as 0.03, is refused.
  const struct {
    const char* sequence;
    uint16_t scaling;
  } tracts[] = {{"\\!uB0", 0}, {"\\!uB0.04", 40}, {"\\!ub1.25", 1250}, {"\\!uF65.535", 65535}};
  for (const auto& c : tracts) {
    const auto* tract = Working<aVocalTractScalingControl>(parsed, c.sequence);
    ASSERT_NE(tract, nullptr) << c.sequence;
    EXPECT_EQ(tract->scalingField, c.scaling) << c.sequence;
  }

  const auto* aspiration = Working<anAdditionalAspirationControl>(parsed, "\\!wH0.5");
  ASSERT_NE(aspiration, nullptr);
  EXPECT_EQ(aspiration->aspirationField, 512);
  // 0.9501953125 times 1024 is 973, the highest tilt accepted; 0.96 is refused. The aspiration
  // above uses the same scale but goes up to 63.9990.
  const auto* tilt = Working<anAdditionalSpectralTiltControl>(parsed, "\\!wS0.9501953125");
  ASSERT_NE(tilt, nullptr);
  EXPECT_EQ(tilt->spectralTiltField, 973);
}

TEST(EngineEscapeTest, LinesRatiosAndPitchOverride) {
  aParsedControl parsed;
  // The exclamation mark behind the brace makes the control global. The sign makes it relative and
  // the percent sign makes it a percentage.
  const auto* top = Working<aTopLineControl>(parsed, "\\!{!T+10%");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(parsed.consumed, 9u);
  EXPECT_FLOAT_EQ(top->valueField, 10.0f);
  EXPECT_TRUE(top->isGlobalField && top->relativeChangeField && top->percentChangeField);
  EXPECT_EQ(top->signField, 1);
  // The parser accepts a relative change of 700 Hz although an absolute line of 700 is refused
  // with 26186. The resulting line depends on the voice, so it can only be checked when the
  // control is executed.
  const auto* base = Working<aBaseLineControl>(parsed, "\\!{B+700");
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->isGlobalField || base->percentChangeField);
  // 639.990234375 Hz times 102.4 is 65535, the highest line that fits in 16 bits.
  EXPECT_NE(Working<aPitchLineControl>(parsed, "\\!{R639.990234375"), nullptr);

  // The operand is a plain ratio in units of 1/1024 despite the name of the field: 50 gives 51200,
  // and 1.0 would give 1024.
  const struct {
    const char* sequence;
    bool isGlobal;
  } ratios[] = {{"\\!{C50", false}, {"\\!{!D50", true}, {"\\!{E50", false}, {"\\!{F50", false},
                {"\\!{G50", false},  {"\\!{K50", false},  {"\\!{P50", false}, {"\\!{Q50", false},
                {"\\!{!U50", true}};
  for (const auto& c : ratios) {
    const auto* ratio = Working<aVoiceRatioControl>(parsed, c.sequence);
    ASSERT_NE(ratio, nullptr) << c.sequence;
    EXPECT_EQ(ratio->percentageField, 51200) << c.sequence;
    EXPECT_EQ(ratio->isGlobalField, c.isGlobal) << c.sequence;
  }

  EXPECT_NE(Working<aPitchOverrideControl>(parsed, "\\![100:200:x\"y z\""), nullptr);
  // The blank inside the quotes does not end the sequence but the one behind them does, which
  // leaves " w" unread.
  EXPECT_EQ(Parse("\\![100:200:x\"y z\" w").consumed, 17u);
}

TEST(EngineEscapeTest, RefusedOperands) {
  // Where a row has a sixth column, the operand reader refused the text and its control holds only
  // the operand; the consumed count still includes the sequence letters. Speaking rate words must
  // be in lower case, so \!RFast is refused although the speed tag takes "Fast". A signed rate
  // needs the w form, hence 26177 for \!r+5. Limits in the inserts carry six significant digits,
  // so 65534/1024 appears as 63.9980 and 65535/1024 as 63.9990.
  const aRejection cases[] = {
      {"\\!!L+H*64", 9, invalid, 26155, {"64.0000", "0.00000", "63.9980"}},
      {"\\!*1.2.3 x", 8, malformed, 26206, {"1.2.3"}, "1.2.3"},
      {"\\!\"a\"b c", 6, malformed, 26156, {"\"a\"", "b"}},
      {"\\!\"a\\", 4, malformed, 26210, {"\"a"}, "\"a"},
      {"\\!C", 3, malformed, 26209, {"0x00", ""}, ""},
      {"\\!C'ab", 6, malformed, 26209, {"0x00", "'ab"}, "'ab"},
      {"\\!C\"a\"b", 7, malformed, 26160, {"\"a\"", "b"}},
      {"\\!#", 3, malformed, 26206, {""}, ""},
      {"\\!#64", 5, invalid, 26157, {"64.0000", "0.00000", "63.9980"}},
      {"\\!%64", 5, invalid, 26158, {"64.0000", "0.00000", "63.9990"}},
      {"\\!%%", 4, malformed, 26206, {""}, ""},
      {"\\!Mw0", 5, invalid, 26161, {"\\!Mw0", "1", "4294967295"}},
      {"\\!Mw", 4, malformed, 26201, {""}, ""},
      {"\\!Mw x", 4, malformed, 26201, {" "}, ""},
      {"\\!Mwx", 5, malformed, 26162, {"\\!Mwx", "1", "4294967295"}},
      {"\\!Mw12a b", 7, malformed, 26162, {"\\!Mw12a", "1", "4294967295"}},
      {"\\!Mw4294967296", 14, invalid, 26202, {"4294967296"}, "4294967296"},
      {"\\!bL64", 6, invalid, 26165, {"64.0000", "0.00000", "63.9980"}},
      {"\\!R2.5", 6, invalid, 26175, {"2.50000", "0.100000", "2.00000"}},
      {"\\!r0.09", 7, invalid, 26175, {"0.0900000", "0.100000", "2.00000"}},
      {"\\!Rfaster", 9, malformed, 26203, {"faster"}, "faster"},
      {"\\!RFast", 7, malformed, 26203, {"Fast"}, "Fast"},
      {"\\!rb1", 5, malformed, 26203, {"b1"}, "b1"},
      {"\\!Rw20x", 7, malformed, 26174, {"\\!Rw20x"}},
      {"\\!Rw+%", 6, malformed, 26206, {"%"}, "%"},
      {"\\!R", 3, malformed, 26176, {"\\!R"}},
      {"\\!r+5 x", 5, malformed, 26177, {"\\!r+5"}},
      {"\\!sfx", 5, malformed, 26178, {"\\!sfx", "0", "4294967294", "f"}},
      {"\\!si12; x", 7, malformed, 26178, {"\\!si12;", "0", "4294967294", "i"}},
      {"\\!sf4294967295", 14, malformed, 26178, {"\\!sf4294967295", "0", "4294967294", "f"}},
      {"\\!sf", 4, malformed, 26201, {""}, ""},
      {"\\!uB0.03", 8, invalid, 26180, {"0.0300000", "0.0400000", "65.5350"}},
      {"\\!uF65.536", 10, invalid, 26180, {"65.5360", "0.0400000", "65.5350"}},
      {"\\!uB100", 7, invalid, 26180, {"100.000", "0.0400000", "65.5350"}},
      {"\\!wH64", 6, invalid, 26183, {"64.0000", "0.00000", "63.9990"}},
      {"\\!wS0.96", 8, invalid, 26184, {"0.960000", "0.00000", "0.950195"}},
      {"\\!{T10x", 7, malformed, 26185, {"\\!{T10x"}},
      {"\\!{B700", 7, invalid, 26186, {"700.000", "0.00000", "639.990"}},
      {"\\!{K70", 6, invalid, 26187, {"70.0000", "0.00000", "63.9990"}},
      {"\\![100", 6, malformed, 26193, {}},
      {"\\![100:200", 10, malformed, 26191, {}},
      {"\\![100:200:", 11, malformed, 26190, {}},
      {"\\![200:100:x y", 12, invalid, 26192, {"100", "200"}},
      {"\\![:1", 3, malformed, 26201, {":"}, ""},
      // Beyond the largest 32-bit real: an overflow, not a conversion.
      {"\\!R" + std::string(40, '9'), 43, invalid, 26204, {std::string(40, '9')}, nullptr},
      {"\\!R." + std::string(400, '0') + "1", 405, invalid, 26205, {"." + std::string(400, '0') + "1"}, nullptr},
  };
  for (const aRejection& c : cases) {
    // These operands are built at run time, so the row passes null and the expected text is taken
    // from its first insert. The pointer refers to the string in the table, which outlives the
    // call.
    aRejection expected = c;
    // The real reader's controls hold the operand alone.
    if (c.number == 26204 || c.number == 26205) expected.controlText = c.inserts[0].c_str();
    ExpectRejection(expected);
  }
}

TEST(EngineEscapeTest, FormsAcceptedAndIgnored) {
  // The whole sequence up to the blank space is both consumed and reported, including quoted text
  // as in \!ltx"a b". Several spellings share one message number.
  const struct {
    const char* sequence;
    uint16_t number;
  } cases[] = {{"\\!>", 26159},   {"\\!^", 26163},   {"\\!ab", 26164},  {"\\!ee", 26164},
               {"\\!mb", 26164},  {"\\!br", 26166},  {"\\!pn", 26167},  {"\\!co", 26168},
               {"\\!dv", 26169},  {"\\!hat", 26170}, {"\\!hnv", 26170}, {"\\!lt", 26171},
               {"\\!ltx\"a b\"", 26171}, {"\\!nfc", 26172}, {"\\!ntr", 26172}, {"\\!re", 26173},
               {"\\!sb", 26179},  {"\\!uSn", 26181}, {"\\!usn", 26182}, {"\\!|5", 26189},
               {"\\!}.5", 26189}};
  for (const auto& c : cases) {
    const std::string sequence = c.sequence;
    // A tab follows the sequence here instead of a blank, so the table also proves that a tab ends
    // a sequence.
    ExpectRejection({sequence + "\tnext", static_cast<uint32_t>(sequence.size()), unsupported,
                     c.number, {sequence}});
  }
}

TEST(EngineEscapeTest, UnknownAndMalformedSequences) {
  // The scan separates well-formed sequences nobody knows (26195) from broken ones (26196): \!zz"a
  // b" is unknown, but a letter directly behind the closing quote makes it malformed. With nothing
  // behind the exclamation mark the number is 26194. An unclosed string runs past a tab but stops
  // at a line feed. A working start is not cut off from what follows, so \!*x is unknown as a
  // whole although \!* is an accent.
  const aRejection cases[] = {
      {"\\! x", 2, malformed, 26194, {}},
      {"\\!", 2, malformed, 26194, {}},
      {"\\!\\!c", 2, malformed, 26194, {}},
      {"\\!7 x", 3, unknown, 26195, {"\\!7"}},
      {"\\!7a x", 4, malformed, 26196, {"\\!7a"}},
      {"\\!*x", 4, unknown, 26195, {"\\!*x"}},
      {"\\!iH% x", 5, unknown, 26195, {"\\!iH%"}},
      {"\\!Mx", 4, unknown, 26195, {"\\!Mx"}},
      {"\\!zz\"a b\" c", 9, unknown, 26195, {"\\!zz\"a b\""}},
      {"\\!zz\"a b\"c d", 10, malformed, 26196, {"\\!zz\"a b\"c"}},
      {"\\!z\"a\tb", 7, malformed, 26196, {"\\!z\"a\tb"}},
      {"\\!z\"a\nb", 5, malformed, 26196, {"\\!z\"a"}},
      {"\\!q1.2.3\\", 8, malformed, 26196, {"\\!q1.2.3"}},
      {"\\!\xe9t\xe9 x", 5, unknown, 26195, {"\\!\xe9t\xe9"}},
      {"\\!ct", 4, unknown, 26195, {"\\!ct"}},
      {"\\!pe1", 5, unknown, 26195, {"\\!pe1"}},
      {"\\!uSfx", 6, unknown, 26195, {"\\!uSfx"}},
      {"\\!u", 3, unknown, 26195, {"\\!u"}},
      {"\\!l", 3, unknown, 26195, {"\\!l"}},
  };
  for (const aRejection& c : cases) ExpectRejection(c);
}

}  // namespace
