// CreateSpeechControl's dispatch and refusals, the end-user place on every
// message of a call, and the report of a rejected control.
#include <gtest/gtest.h>

#include "common/controls/tone_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "controls/control_parsing_fixture.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

// A wrong beginning is thrown as a valueError and not handed back as an error-carrying control.
// Text without a leading backslash, the empty text included, gives 26153; two backslashes give
// 26152.
TEST(SpeechControlCreationTest, TextMustBeginWithOneBackSlash) {
  const struct {
    const char* text;
    uint16_t number;
  } cases[] = {{"spd=180\\", 26153}, {"", 26153}, {"\\\\!c", 26152}};
  for (const auto& c : cases) {
    // An arbitrary starting value: finding it unchanged after the throw shows that the output
    // arguments are not written on this path.
    uint32_t consumed = 77;
    aSpeechControl* control = nullptr;
    try {
      CreateSpeechControl(c.text, consumed, control, "in.txt", 3, 9);
      // Reached only when nothing was thrown; without it a call that returned normally could slip
      // past the checks in the handler.
      ADD_FAILURE() << c.text;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.kind(), valueError);
      EXPECT_EQ(failure.message().messageNumber(), c.number);
      EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
      EXPECT_EQ(failure.message().insertImage(1), c.text);
      EXPECT_EQ(failure.message().endUserPathName(), "in.txt");
    }
    EXPECT_EQ(consumed, 77u);
    EXPECT_EQ(control, nullptr);
  }
}

// An exclamation mark after the backslash leads to the short controls and a letter to the tags. A
// parenthesis, a digit, a space or the end of the text is malformed with 26154; the literal "\\"
// is one backslash, so that case ends right after it.
TEST(SpeechControlCreationTest, SecondCharacterChoosesTheLanguage) {
  EXPECT_NE(Parse("\\!c").as<aCliticizeWordControl>(), nullptr);
  EXPECT_NE(Parse("\\spd=180\\").as<aSpeechRateControl>(), nullptr);
  const aParsedControl tag = Parse("\\spd=180\\");
  EXPECT_EQ(tag.consumed, 9u);
  EXPECT_EQ(tag.control->scope(), nonBreakingMajorPhraseSpeechControlScope);
  // 887 is the rate factor in units of 1/1024, about 0.866 for 180 words per minute.
  EXPECT_EQ(tag.as<aSpeechRateControl>()->speechRateField, 887);
  for (const char* text : {"\\(", "\\", "\\9", "\\ x"})
    ExpectRejection({text, 1, malformedSpeechControlScope, 26154, {}});
}

// The texts fail at different points: after the first character, in a number, in a tag name or at
// a missing end. Whichever branch builds the message, it must carry the path, line and column
// given to the call; the column stays 40 and is not moved to the fault inside the text.
TEST(SpeechControlCreationTest, EveryMessageOfACallCarriesItsPlace) {
  for (const char* text : {"\\(", "\\!Mw0", "\\!Rw5x", "\\!sf4294967295", "\\spd=65636\\",
                           "\\abc\\", "\\ab\\", "\\!R99999999999999999999999999999999999999999",
                           "\\!*1..", "\\com=\"x\\", "\\!Rx", "\\!Mw99999999999"}) {
    const aParsedControl parsed = Parse(text, "story.txt", 12, 40);
    const auto* carrier = parsed.as<anErrorCarryingControl>();
    // Stops the test on null, because the lines below dereference the carrier.
    ASSERT_NE(carrier, nullptr) << text;
    EXPECT_EQ(carrier->carriedMessage().endUserPathName(), "story.txt") << text;
    EXPECT_EQ(carrier->carriedMessage().endUserLineNumber(), 12u) << text;
    EXPECT_EQ(carrier->carriedMessage().endUserColumnNumber(), 40u) << text;
  }
}

// The scope of the rejected control picks the number and severity of the report. The report quotes
// the text, the scope name and the carried message as its three inserts.
TEST(SpeechControlCreationTest, RejectedControlsAreReportedByScope) {
  const struct {
    const char* text;
    uint16_t number;
    aMessageSeverity severity;
    const char* scopeName;
  } cases[] = {{"\\spd=65636\\", 26197, errorSeverity, "invalidSpeechControlScope"},
               {"\\(", 26198, errorSeverity, "malformedSpeechControlScope"},
               {"\\abc\\", 26199, warningSeverity, "unknownSpeechControlScope"},
               {"\\eng\\", 26200, informationSeverity, "unsupportedSpeechControlScope"}};
  for (const auto& c : cases) {
    aMessageList messages(true);
    const aParsedControl parsed = Parse(c.text, "story.txt", 1, 2);
    ReportRejectedSpeechControl(parsed.control.get(), parsed.control->scope(), c.text, messages);
    ASSERT_EQ(messages.messageCount(), 1u) << c.text;
    const aMessage& report = *messages.firstMessage();
    EXPECT_EQ(report.messageNumber(), c.number);
    EXPECT_EQ(report.severity(), c.severity);
    EXPECT_EQ(report.insertImage(1), c.text);
    EXPECT_EQ(report.insertImage(2), c.scopeName);
    // The cause is formatted by the same list with the same flag, so the insert must match it
    // character for character.
    EXPECT_EQ(report.insertImage(3), parsed.control->message(messages, false));
    EXPECT_TRUE(report.endUserPathName().empty());
    EXPECT_EQ(report.endUserLineNumber(), 0u);
  }
  // The quoted cause is the carried message as the list formats it.
  aMessageList messages(true);
  // 65636 is 65536 + 100, so a rate cut to 16 bits would become 100 and fall inside 75 .. 310. The
  // rejection and the full number in the text show that the range is checked on the uncut value.
  const aParsedControl speed = Parse("\\spd=65636\\");
  EXPECT_EQ(speed.control->message(messages, false),
            "The speed speech control \"\\spd=65636\\\" uses a rate of 65636 words per minute; "
            "this value must be in the range 75 .. 310; the speech control is therefore invalid "
            "and has been ignored. (message id 26131)");
}

// A control character of the user's text is shown, never passed raw to the
// message stream (whose formatting would call it a build error, 27201).
TEST(SpeechControlCreationTest, AControlCharacterInARejectedControlIsShownInItsReport) {
  // The report is 26188 with error severity whatever else is wrong with the control. In the second
  // case two control characters occur and the first is the one named; both are shown as two
  // lower-case hex digits, while a tab is shown as \t. When adding a case, note that a C++ hex
  // escape takes in all hex digits after it, so "\x02" may be followed by p but not by a letter
  // from a to f.
  const struct {
    const char* text;
    const char* shown;
    const char* character;
  } cases[] = {{"\\!D\x02p", "\\!D\\x02p", "\\x02"},
               {"\\!wH\x01\x1F", "\\!wH\\x01\\x1f", "\\x01"},
               {"\\(\t", "\\(\\t", "\\t"}};
  for (const auto& c : cases) {
    aMessageList messages(true);
    const aParsedControl parsed = Parse(c.text);
    ReportRejectedSpeechControl(parsed.control.get(), parsed.control->scope(), c.text, messages);
    ASSERT_EQ(messages.messageCount(), 1u) << c.shown;
    const aMessage& report = *messages.firstMessage();
    EXPECT_EQ(report.messageNumber(), 26188) << c.shown;
    EXPECT_EQ(report.severity(), errorSeverity) << c.shown;
    // The whole sentence is compared, so a raw control character anywhere in the formatted text
    // would fail here.
    EXPECT_EQ(messages.formatMessage(report, false),
              std::string("The speech control \"") + c.shown + "\" contains the control character " + c.character +
                  ", which no speech control may hold; it has therefore been ignored.")
        << c.shown;
    EXPECT_EQ(messages.messageCount(), 1u) << c.shown;  // no 27201 from the formatting
  }
}

// Two calls that must add nothing: a control whose scope is not a rejection, and a null control,
// which is passed over even though the scope given with it is malformed.
TEST(SpeechControlCreationTest, WorkingControlsAreNotReported) {
  aMessageList messages(true);
  const aParsedControl parsed = Parse("\\!c");
  ReportRejectedSpeechControl(parsed.control.get(), parsed.control->scope(), "\\!c", messages);
  ReportRejectedSpeechControl(nullptr, malformedSpeechControlScope, "\\(", messages);
  EXPECT_EQ(messages.messageCount(), 0u);
}

}  // namespace
