// The system parameters reader and the speaker switches.

#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/message_list.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"
#include "emupp_fixture.h"

namespace {

// Parameter files given as strings are read into parameters, speakers and messages, and the voice
// switches written for the speakers are compared character by character. Constructing the reading
// helper does the whole read, so a test only looks at its members afterwards. The speaker tests
// instead build a list by hand, point it at a string stream and move through it with push and pop.
// Where the list stands carries over from one move to the next, so the order of the steps counts.
struct aReading {
  anVAVSystemParameters parameters;
  aMessageList messages;
  std::ostream* output = nullptr;
  // The list keeps these three addresses, so a copied reading would still point into the first
  // one. The output pointer stays null, as reading a file writes no switch.
  aListOfSpeakers speakers{&messages, &output, &parameters};
  bool result = false;

  explicit aReading(const std::string& text) {
    std::istringstream input(text);
    // The text comes from the stream. The name serves to tell the file in messages such as 35209.
    result = ReadSystemParameters(input, "sys.par", parameters, speakers, messages);
  }
};

TEST(EmuppSystemParameters, TagsAndValues) {
  struct aCase {
    const char* name;
    std::string file;
    aVAVParameterText text;
    std::string expected;
  };
  // A value starts at the first character after the blanks behind the tag and runs to the line
  // end: from "subjecttext  about  this  " it is "about  this  ". Each file has a speaker line
  // because reading fails without one.
  const aCase cases[] = {
      {"capital tag", "FROMTEXT From:\nspeaker a\n", fromText, "From:"},
      {"inner and trailing blanks kept", "subjecttext  about  this  \nspeaker a\n", subjectText,
       "about  this  "},
      {"CR is no part of the value", "datetext on\r\nspeaker a\r\n", dateText, "on"},
      {"tag given twice: the later counts", "break one\nbreak two\nspeaker a\n", breakText, "two"},
      {"tag only: empty value", "ellipsis\nspeaker a\n", ellipsisText, ""},
      {"last line without line feed", "speaker a\nsigmisc misc", sigMiscText, "misc"},
      {"comments and white lines skipped", "  # xaiff no\n\n \t \nxwav yes\nspeaker a\n", xwavText,
       "yes"},
      {"tab after the tag", "returntext\tback\nspeaker a\n", returnText, "back"},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    aReading reading(c.file);
    EXPECT_TRUE(reading.result);
    EXPECT_TRUE(reading.parameters.loaded);
    EXPECT_EQ(reading.parameters.text(c.text), c.expected);
    EXPECT_EQ(NumbersOf(reading.messages), std::vector<uint16_t>{});
  }
}

TEST(EmuppSystemParameters, Speakers) {
  aReading reading(
      "gender early\n"
      "speaker Main Voice \n"
      "gender female voice\n"
      "top 250\nref 200\nbase 150\nrate 1.5\nfront 1.1\nback 0.9\n"
      "speaker second\n"
      "top high\n"
      "Front -2e1x\n");
  ASSERT_TRUE(reading.result);
  ASSERT_EQ(reading.speakers.count(), 2u);
  const anVAVSpeaker& first = reading.speakers.speaker(0);
  // A name is the whole rest of the line with its trailing blank, whereas gender takes the first
  // word only: "female voice" gives "female".
  EXPECT_EQ(first.name, "Main Voice ");
  EXPECT_EQ(first.gender, "female");
  EXPECT_EQ(first.top, 250);
  EXPECT_EQ(first.ref, 200);
  EXPECT_EQ(first.base, 150);
  EXPECT_EQ(first.rate, 1.5);
  EXPECT_EQ(first.front, 1.1);
  EXPECT_EQ(first.back, 0.9);
  const anVAVSpeaker& second = reading.speakers.speaker(1);
  // A value that does not begin with a number counts as 0 and brings no message.
  EXPECT_EQ(second.top, 0);
  // The number is read as far as it goes: "-2e1x" gives -2e1, that is -20, and the x is dropped.
  // The capital in the tag makes no difference.
  EXPECT_EQ(second.front, -20);
  // The first speaker is current after reading; "gender" before any speaker is refused.
  EXPECT_EQ(reading.speakers.currentSpeaker, &first);
  // The one message is for the early gender line. It does not make the reading fail.
  EXPECT_EQ(NumbersOf(reading.messages), std::vector<uint16_t>{35208});
  EXPECT_NE(TextOf(reading.messages, 35208).find("invalid tag gender"), std::string::npos);
}

TEST(EmuppSystemParameters, Failures) {
  aReading none("fromtext From\nunknown x\n");
  EXPECT_FALSE(none.result);
  EXPECT_FALSE(none.parameters.loaded);
  EXPECT_EQ(none.parameters.text(fromText), "From");  // what was read stays
  // The unknown tag gives 35208 and the lack of any speaker gives 35209. Only the second makes the
  // result false, as the early gender line in the test above shows.
  EXPECT_EQ(NumbersOf(none.messages), (std::vector<uint16_t>{35208, 35209}));
  EXPECT_NE(TextOf(none.messages, 35209).find("sys.par"), std::string::npos);

  aReading longLine("break " + std::string(3000, 'x') + "\nspeaker a\n");
  EXPECT_TRUE(longLine.result);
  // The limit of 2048 covers the whole line, so "break " takes 6 of it and 2042 of the 3000
  // letters remain. The cut is a warning and reading goes on.
  EXPECT_EQ(longLine.parameters.text(breakText).size(), 2048u - 6u);
  EXPECT_EQ(NumbersOf(longLine.messages), std::vector<uint16_t>{35207});
  EXPECT_NE(TextOf(longLine.messages, 35207).find("longer than 2048"), std::string::npos);
}

TEST(EmuppSpeakers, SwitchesPushAndPop) {
  anVAVSystemParameters parameters;
  parameters.texts[shortSilenceText] = "<sil>";
  parameters.texts[returnText] = "back";
  aMessageList messages;
  std::ostringstream stream;
  std::ostream* output = &stream;
  aListOfSpeakers speakers(&messages, &output, &parameters);

  // No speakers: warnings, nothing written.
  speakers.pushSpeaker();
  speakers.popSpeaker();
  EXPECT_EQ(stream.str(), "");
  EXPECT_EQ(NumbersOf(messages), (std::vector<uint16_t>{35202, 35203}));
  messages.clear();

  // addSpeaker returns the new number of speakers and makes the added one current.
  EXPECT_EQ(speakers.addSpeaker("A"), 1);
  // This reference is used again after the second addSpeaker, so the list must not move its
  // speakers when it grows.
  anVAVSpeaker& a = *speakers.currentSpeaker;
  a.gender = "female";
  a.top = 250;
  a.ref = 200;
  a.base = 150;
  a.front = 1.1;
  a.back = 0.9;
  EXPECT_EQ(speakers.addSpeaker("B"), 2);
  // Without going back to the first speaker, the first push would start from B and already find no
  // next one.
  speakers.resetSpeakers();
  // The escape takes the gender's letter; no gender, no gender escape.
  const std::string aSwitch = "\\!br \\!uSf \\!{!T250 \\!{!R200 \\!{!B150 \\!uF1.1 \\!uB0.9 \n";
  const std::string bSwitch = "\\!br \\!{!T0 \\!{!R0 \\!{!B0 \\!uF0 \\!uB0 \n";
  speakers.writeSwitch(a);
  EXPECT_EQ(stream.str(), aSwitch);

  struct aStep {
    void (aListOfSpeakers::*move)();
    std::string written;
    std::vector<uint16_t> warnings;
  };
  // From A the first push reaches B, and the second stays there with a warning. The pops mirror
  // this at A. A move that cannot go further still writes the switch in full, and a pop adds its
  // silence and return text too.
  const aStep steps[] = {
      {&aListOfSpeakers::pushSpeaker, bSwitch, {}},
      {&aListOfSpeakers::pushSpeaker, bSwitch, {35202}},
      {&aListOfSpeakers::popSpeaker, aSwitch + "<sil>\nback\n", {}},
      {&aListOfSpeakers::popSpeaker, aSwitch + "<sil>\nback\n", {35203}},
  };
  for (const aStep& step : steps) {
    // Text and messages are cleared so that a step is judged by its own output, while the current
    // speaker is kept.
    stream.str("");
    messages.clear();
    (speakers.*step.move)();
    EXPECT_EQ(stream.str(), step.written);
    EXPECT_EQ(NumbersOf(messages), step.warnings);
  }
}

TEST(EmuppSpeakers, GenderWordsAndLetters) {
  // What a parameters file may say, and the escape written for it.
  const std::pair<const char*, const char*> cases[] = {
      {"female", " \\!uSf "}, {"f", " \\!uSf "}, {"FEMALE", " \\!uSf "}, {"Male", " \\!uSm "},
      {"m", " \\!uSm "},      {"neutral", " "},     {"fem", " "},          {"", " "}};
  // Letter case is ignored, but only the full word or its single letter counts, so "fem" gets no
  // escape.
  for (const auto& [gender, escape] : cases) {
    SCOPED_TRACE(gender);
    aReading reading(std::string("speaker one\ngender ") + gender + "\n");
    ASSERT_TRUE(reading.result);
    std::ostringstream stream;
    std::ostream* output = &stream;
    // Writing a switch needs just the output, so messages and parameters may be null here.
    aListOfSpeakers speakers(nullptr, &output, nullptr);
    speakers.addSpeaker("x");
    // Only the gender is taken over. The other values stay 0, which keeps the rest of the expected
    // line the same for all cases.
    speakers.currentSpeaker->gender = reading.speakers.speaker(0).gender;
    speakers.writeSwitch(*speakers.currentSpeaker);
    EXPECT_EQ(stream.str(), std::string("\\!br") + escape + "\\!{!T0 \\!{!R0 \\!{!B0 \\!uF0 \\!uB0 \n");
    // A word that is no gender is named when the file is read.
    const bool known = std::string(escape) != " " || std::string(gender).empty();
    EXPECT_EQ(NumbersOf(reading.messages), known ? std::vector<uint16_t>{} : std::vector<uint16_t>{35210});
  }
}

}  // namespace
