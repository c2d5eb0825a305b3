// The voice: per-gender defaults, the exact debug print and XML element.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/voice.h"

namespace {

// Pins down the text a voice produces, as a debug print and as an XML element, and the defaults
// each gender brings. Two helpers collect the output in a string, which the tests compare whole or
// search for single lines. Fields are integers: 1024 stands for 100% or 10 Hz, and tract scalings
// count in thousandths.
std::string Print(const aVoice& voice, const std::string& indentation, bool framed) {
  std::ostringstream out;
  voice.print(out, indentation, framed, false);
  return out.str();
}

std::string XML(const aVoice& voice, unsigned indentation, const char* documentType = nullptr) {
  std::ostringstream out;
  voice.writeXML(out, indentation, documentType);
  return out.str();
}

// Each field shows the stored integer and its meaning: 614 / 1024 is 59.9609%, 6656 x 10 / 1024 is
// 65 Hz. Six digits are printed, so 120.01953125% becomes 120.02%.
TEST(Voice, MaleDefaultPrintsExactly) {
  const char* expected =
      "Voice object {\n"
      "   downStepRatio is 614 (59.9609%);\n"
      "   finalLoweringRatio is 922 (90.0391%);\n"
      "   rateScalar is 768 (75%);\n"
      "   hStarLegsRatio is 410 (40.0391%);\n"
      "   finalRaisingRatio is 1229 (120.02%);\n"
      "   endEffectTime is 512 (50%);\n"
      "   hMinusTimeFraction is 307 (29.9805%);\n"
      "   gender is maleVoice;\n"
      "   backTractScaling is 0 (none);\n"
      "   frontTractScaling is 0 (none);\n"
      "   baseLine is 6656 (65 Hz);\n"
      "   referenceLine is 9216 (90 Hz);\n"
      "   topLine is 16384 (160 Hz);\n"
      "   alternatingWordProminence1 is 512 (50%);\n"
      "   alternatingWordProminence2 is 717 (70.0195%);\n"
      "} // end voice object\n";
  EXPECT_EQ(Print(DefaultVoice(maleVoice), "", true), expected);
}

// The attributes have an order of their own and keep all decimals, 70.01953125 where the print
// shows 70.0195. Whole values get one decimal, as in 90.0.
TEST(Voice, MaleDefaultWritesXMLExactly) {
  const char* expected =
      "<tts-voice:aVoice topLine = \"160.0\"\n"
      "                  referenceLine = \"90.0\"\n"
      "                  baseLine = \"65.0\"\n"
      "                  frontTractScaling = \"0.0\"\n"
      "                  backTractScaling = \"0.0\"\n"
      "                  alternatingWordProminence1 = \"50.0\"\n"
      "                  alternatingWordProminence2 = \"70.01953125\"\n"
      "                  gender = \"maleVoice\"\n"
      "                  downStepRatio = \"59.9609375\"\n"
      "                  finalLoweringRatio = \"90.0390625\"\n"
      "                  rateScalar = \"75.0\"\n"
      "                  hStarLegsRatio = \"40.0390625\"\n"
      "                  finalRaisingRatio = \"120.01953125\"\n"
      "                  endEffectTime = \"50.0\"\n"
      "                  hMinusTimeFration = \"29.98046875\"/>\n";
  EXPECT_EQ(XML(DefaultVoice(maleVoice), 0), expected);
}

TEST(Voice, XMLDocumentOfItsOwn) {
  const std::string text = XML(DefaultVoice(femaleVoice), 3, "voice.dtd");
  // rfind from position 0 can match only at the start, so 0 means the text begins this way. The
  // indentation applies to the element, not to the two lines before it.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                       "<!DOCTYPE tts-voice:aVoice SYSTEM \"voice.dtd\">\n"
                       "   <tts-voice:aVoice topLine = \"215.0\"\n",
                       0),
            0u);
}

TEST(Voice, DefaultsPerGender) {
  struct aCase {
    aVoiceGender gender;
    uint16_t base, reference, top;
  };
  const aCase cases[] = {{femaleVoice, 12288, 14848, 22016},
                         {maleVoice, 6656, 9216, 16384},
                         {neutralVoice, 9472, 12032, 19200}};
  for (const aCase& c : cases) {
    aVoice voice = DefaultVoice(c.gender);
    EXPECT_EQ(voice.gender, c.gender);
    EXPECT_EQ(voice.baseLine, c.base);
    EXPECT_EQ(voice.referenceLine, c.reference);
    EXPECT_EQ(voice.topLine, c.top);
    EXPECT_EQ(voice.hMinusTimeFraction, 307);
    EXPECT_EQ(voice.alternatingWordProminence2, 717);
  }
}

// Values 0 and 4 are stored as given but choose no lines, so the male ones stay. Other fields are
// still reset, as the 1200 going back to 0 shows.
TEST(Voice, OtherGenderKeepsTheLines) {
  for (uint32_t gender : {0u, 4u}) {
    aVoice voice = DefaultVoice(maleVoice);
    voice.frontTractScaling = 1200;
    voice.assignDefaults(aVoiceGender(gender));
    EXPECT_EQ(voice.baseLine, 6656);
    EXPECT_EQ(voice.topLine, 16384);
    EXPECT_EQ(voice.frontTractScaling, 0);
    EXPECT_EQ(voice.downStepRatio, 614);
    EXPECT_NE(Print(voice, "", true).find("   gender is ??? aVoiceGender = " +
                                          std::to_string(gender) + " ???;\n"),
              std::string::npos);
  }
}

// The gender is not zeroed with the rest: 0 is no gender and would print between question marks.
TEST(Voice, DefaultConstructedPrintsZeros) {
  const std::string text = Print(aVoice(), "", true);
  EXPECT_NE(text.find("   downStepRatio is 0 (0%);\n"), std::string::npos);
  EXPECT_NE(text.find("   gender is neutralVoice;\n"), std::string::npos);
  EXPECT_NE(text.find("   backTractScaling is 0 (none);\n"), std::string::npos);
  EXPECT_NE(text.find("   topLine is 0 (0 Hz);\n"), std::string::npos);
}

// The scaling is shown as a divisor, 1000 / 800 = 1.25; the XML writes the divisor alone. A stored
// 0 has no divisor and appears as none or 0.0 instead.
TEST(Voice, TractScalingForms) {
  aVoice voice;
  voice.backTractScaling = 1000;
  voice.frontTractScaling = 800;
  const std::string text = Print(voice, "", true);
  EXPECT_NE(text.find("   backTractScaling is 1000 (1.0 / 1);\n"), std::string::npos);
  EXPECT_NE(text.find("   frontTractScaling is 800 (1.0 / 1.25);\n"), std::string::npos);
  const std::string xml = XML(voice, 0);
  EXPECT_NE(xml.find("frontTractScaling = \"1.25\""), std::string::npos);
  EXPECT_NE(xml.find("backTractScaling = \"1.0\""), std::string::npos);
}

// Nothing follows the closing brace, not even a line break, so the caller can go on in the same
// line. Fields are indented by 3 more than the 2 passed in.
TEST(Voice, UnframedPrintLeavesTheLineOpen) {
  const std::string text = Print(aVoice(), "  ", false);
  EXPECT_EQ(text.rfind("{\n     downStepRatio", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 4), "\n  }");
}

// The address can change from run to run, so the comparison ends at 0x.
TEST(Voice, AddressesOnlyWhenAsked) {
  aVoice voice;
  std::ostringstream out;
  voice.print(out, "", true, true);
  EXPECT_EQ(out.str().rfind("Voice object at 0x", 0), 0u);
  EXPECT_NE(out.str().find("} // end voice object at 0x"), std::string::npos);
}

}  // namespace
