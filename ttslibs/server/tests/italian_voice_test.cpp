// The engine speaking Italian on its default channels, male and female at
// 16 kHz, heard as a client hears it. Skipped when the build did not
// generate the Italian voices and kit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "default_voice_client.h"
#include "pitch_track.h"

namespace {

// Latin-1 text: "è" is one byte.
const std::string sentence = "Buongiorno, come stai? Oggi \xE8 il 14 dicembre 2026 e fa freddo.";

// The character positions of the written words: each run of characters
// after a blank or the text's start.
std::set<uint32_t> WrittenWordPositions(const std::string &Text) {
  std::set<uint32_t> positions;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] != ' ' && (i == 0 || Text[i - 1] == ' '))
      positions.insert(static_cast<uint32_t>(i));
  return positions;
}

// The Italian default channel of a gender (1 female, 2 male), with the
// client's lines a woman's (the engine's female defaults: 215, 145 and
// 120 Hz) or a man's.
aDefaultChannelRequest ItalianRequest(uint16_t Gender) {
  aDefaultChannelRequest asked{.genderCode = Gender, .languageCode = 9};
  if (Gender == 1) {
    asked.topLine = 215.0f;
    asked.referenceLine = 145.0f;
    asked.baseLine = 120.0f;
  }
  return asked;
}

class ItalianVoice : public ::testing::TestWithParam<uint16_t> {
protected:
  void SetUp() override {
    if (!HasItalianVoiceData())
      GTEST_SKIP() << "the build generated no Italian voice data";
  }
};

// Every written word, the numbers read as words included, starts a word
// mark; speech is loud somewhere in every word's span; the samples come in
// 16 kHz packages and the engine reports no error.
TEST_P(ItalianVoice, SpeaksTheSentenceWithEveryWordAudible) {
  const aHeardSpeech heard = SpeakOnDefaultChannel(sentence, wordStartBookMarkType, ItalianRequest(GetParam()));
  EXPECT_TRUE(heard.opened) << heard.messages;
  EXPECT_TRUE(heard.ended) << heard.messages;
  EXPECT_EQ(heard.messages.find("Error"), std::string::npos) << heard.messages;
  EXPECT_EQ(heard.messages.find("Sanitizer"), std::string::npos) << heard.messages;
  ASSERT_FALSE(heard.waveFormats.empty());
  for (uint32_t format : heard.waveFormats)
    EXPECT_EQ(format, defaultVoiceFormat);
  EXPECT_GE(heard.seconds(), 3.0);
  EXPECT_LE(heard.seconds(), 12.0);

  // One mark per written word: "14" is read "quattordici", "2026"
  // "duemilaventisei".
  const std::vector<aHeardBookMark> starts = heard.ofType(wordStartBookMarkType);
  std::set<uint32_t> marked;
  for (const aHeardBookMark &mark : starts)
    marked.insert(mark.value);
  EXPECT_EQ(marked, WrittenWordPositions(sentence));
  EXPECT_EQ(starts.size(), marked.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t from = starts[i].sample, to = i + 1 < starts.size() ? starts[i + 1].sample : heard.samples.size();
    EXPECT_GE(PeakWindowRms(heard.samples, from, to, heard.rate), 1000.0)
        << "word at " << starts[i].value << ", samples " << from << " to " << to;
  }
}

// A yes/no question ends higher than the same words said as a statement.
TEST_P(ItalianVoice, AQuestionEndsHigherThanAStatement) {
  double end[2] = {0.0, 0.0};
  for (const bool question : {false, true}) {
    const std::string text = question ? "Oggi fa freddo?" : "Oggi fa freddo.";
    const aHeardSpeech heard = SpeakOnDefaultChannel(text, wordStartBookMarkType, ItalianRequest(GetParam()));
    const std::vector<aHeardBookMark> starts = heard.ofType(wordStartBookMarkType);
    ASSERT_EQ(starts.size(), 3u) << heard.messages;
    const std::vector<aPitchFrame> track = TrackPitch(heard.samples, defaultVoiceRate);
    std::vector<aPitchFrame> voiced = VoicedFrames(track, starts.back().sample, heard.samples.size());
    ASSERT_GE(voiced.size(), 6u) << text;
    voiced.erase(voiced.begin(), voiced.end() - 6);
    end[question] = MedianF0(voiced, voiced.front().centre, voiced.back().centre + 1);
  }
  EXPECT_GT(end[1], end[0] * 1.2) << "question " << end[1] << " Hz, statement " << end[0] << " Hz";
}

INSTANTIATE_TEST_SUITE_P(MaleAndFemale, ItalianVoice, ::testing::Values(uint16_t(2), uint16_t(1)),
                         [](const ::testing::TestParamInfo<uint16_t> &Info) {
                           return std::string(Info.param == 1 ? "Female" : "Male");
                         });

// The female voice speaks well above the male one.
TEST(ItalianVoices, TheFemaleVoiceIsHigherThanTheMale) {
  if (!HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no Italian voice data";
  const std::string text = "Oggi fa freddo.";
  double median[2] = {0.0, 0.0};
  for (uint16_t gender : {uint16_t(1), uint16_t(2)}) {
    const aHeardSpeech heard = SpeakOnDefaultChannel(text, 0, ItalianRequest(gender));
    const std::vector<aPitchFrame> track = TrackPitch(heard.samples, defaultVoiceRate);
    median[gender - 1] = MedianF0(track, 0, heard.samples.size());
  }
  EXPECT_GT(median[0], median[1] * 1.3) << "female " << median[0] << " Hz, male " << median[1] << " Hz";
}

} // namespace
