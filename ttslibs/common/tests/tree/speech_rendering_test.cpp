// The speech-rendering node: its key, print with the unframed voice, and XML.

#include <gtest/gtest.h>

#include <sstream>

#include "common/tree/speech_rendering.h"
#include "tree/tree_fixture.h"

namespace {

TEST(VoiceKey, WeightsEveryFieldAndWraps) {
  aVoice voice;
  // In a default-made voice only the neutral setting adds to the key; the other fields add
  // nothing.
  EXPECT_EQ(VoiceKey(voice), neutralVoice * 16384u);
  voice.alternatingWordProminence2 = 1;
  voice.topLine = 1;
  // The two fields add 4 and 1. With such weights a 4 in one field adds as much as a 1 in the
  // other, so different voices can have equal keys.
  EXPECT_EQ(VoiceKey(voice), neutralVoice * 16384u + 4u + 1u);
  voice = DefaultVoice(femaleVoice);
  voice.downStepRatio = 65535;
  voice.finalLoweringRatio = 65535;
  // Summed in 64 bits and then cut to 32, the width of the key, so the expected value does not
  // depend on the order of the additions.
  const uint64_t exact = 1ull * 16384 + 65535ull * 8192 + 65535ull * 4096 + 768ull * 2048 +
                         410ull * 1024 + 1229ull * 512 + 512ull * 256 + 307ull * 128 +
                         12288ull * 16 + 14848ull * 8 + 22016ull * 4 + 512ull * 2 + 717ull;
  EXPECT_EQ(VoiceKey(voice), static_cast<uint32_t>(exact));
}

TEST(SpeechRendering, PrintAndXML) {
  std::unique_ptr<aTTSTree> tree = MakeTree();
  const aVoice voice = DefaultVoice(maleVoice);
  aSpeechRendering* rendering = tree->speechRenderingLevel().createNode<aSpeechRendering>(
      *tree, nullptr, tree.get(), voice, VoiceKey(voice));
  std::ostringstream out;
  rendering->print(out, "", false);
  const std::string text = out.str();
  // Ratios are stored in units of 1/1024: 614 / 1024 is 59.9609%, and 717 / 1024 is 70.0195%.
  EXPECT_EQ(text.rfind("Speech rendering node 1 {\n"
                       "   previousNodeField is NULL;\n"
                       "   nextNodeField is NULL;\n"
                       "   voice {\n"
                       "      downStepRatio is 614 (59.9609%);\n",
                       0),
            0u);
  EXPECT_NE(text.find("      alternatingWordProminence2 is 717 (70.0195%);\n"
                      "   } // end voice\n"
                      "} // end speech rendering node 1\n"),
            std::string::npos);

  std::ostringstream xml;
  rendering->writeXML(xml, 0, "r.dtd");
  const std::string image = xml.str();
  // Passing the name of a DTD puts a DOCTYPE line in front of the element.
  EXPECT_NE(image.find("<!DOCTYPE tts-sprender:aSpeechRenderingNode SYSTEM \"r.dtd\">\n"
                       "<tts-sprender:aSpeechRenderingNode id = \"speechRenderingNode-1\"\n"),
            std::string::npos);
  EXPECT_NE(image.find("previous = \"NULL\">\n   <tts-voice:aVoice topLine = \"160.0\"\n"),
            std::string::npos);
  // The closing tag and its line break are 37 characters, so nothing may follow them.
  EXPECT_EQ(image.substr(image.size() - 37), "</tts-sprender:aSpeechRenderingNode>\n");
}

}  // namespace
