// The engine speaking Italian on its default channels, male and female at
// each rate, heard as a client hears it. Skipped when the build did not
// generate the Italian voices and kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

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

// Every default Italian channel: a gender (1 female, 2 male) and a rate.
class ItalianChannel : public ::testing::TestWithParam<std::tuple<uint16_t, uint32_t>> {
protected:
  void SetUp() override {
    if (!HasItalianVoiceData())
      GTEST_SKIP() << "the build generated no Italian voice data";
  }
};

// Every written word, the numbers read as words included, starts a word
// mark; speech is loud somewhere in every word's span and never clipped;
// the samples come in packages of the rate asked for and the engine
// reports nothing.
TEST_P(ItalianChannel, SpeaksTheSentenceWithEveryWordAudible) {
  const auto [gender, rate] = GetParam();
  aDefaultChannelRequest asked = ItalianRequest(gender);
  asked.audioFormat = Linear16Format(rate);
  const aHeardSpeech heard = SpeakOnDefaultChannel(sentence, wordStartBookMarkType, asked);
  EXPECT_TRUE(heard.opened) << heard.messages;
  EXPECT_TRUE(heard.ended) << heard.messages;
  EXPECT_EQ(heard.messages.find("TTS"), std::string::npos) << heard.messages;
  EXPECT_EQ(heard.messages.find("Sanitizer"), std::string::npos) << heard.messages;
  ASSERT_FALSE(heard.waveFormats.empty());
  for (uint32_t format : heard.waveFormats)
    EXPECT_EQ(format, asked.audioFormat);
  EXPECT_GE(heard.seconds(), 3.0);
  EXPECT_LE(heard.seconds(), 12.0);
  // Nothing is clipped: no sample reaches full scale.
  const auto loudest = std::max_element(heard.samples.begin(), heard.samples.end(),
                                        [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
  ASSERT_NE(loudest, heard.samples.end());
  EXPECT_LT(std::abs(*loudest), 30000);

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

// Of a stretch's voiced frames: the median F0 of the last six, the high
// and the low (the 90th and 25th percentiles: past the stray frames the
// tracker may find at a word's edges).
struct aWordPitch {
  double low = 0.0, end = 0.0, peak = 0.0;
};
aWordPitch WordPitch(const std::vector<aPitchFrame> &Track, size_t From, size_t To) {
  const std::vector<aPitchFrame> voiced = VoicedFrames(Track, From, To);
  aWordPitch pitch;
  if (voiced.size() < 12)
    return pitch;
  pitch.end = MedianF0(voiced, voiced[voiced.size() - 6].centre, voiced.back().centre + 1);
  std::vector<double> values;
  for (const aPitchFrame &frame : voiced)
    values.push_back(frame.f0);
  std::sort(values.begin(), values.end());
  pitch.low = values[values.size() / 4];
  pitch.peak = values[values.size() * 9 / 10];
  return pitch;
}

// On the last word a statement falls from its peak and a yes/no question
// rises from its low, ending higher than the statement.
TEST_P(ItalianVoice, StatementsFallAndQuestionsRiseOnTheirLastWord) {
  aWordPitch last[2];
  for (const bool question : {false, true}) {
    const std::string text = question ? "Oggi fa freddo?" : "Oggi fa freddo.";
    const aHeardSpeech heard = SpeakOnDefaultChannel(text, wordStartBookMarkType, ItalianRequest(GetParam()));
    const std::vector<aHeardBookMark> starts = heard.ofType(wordStartBookMarkType);
    ASSERT_EQ(starts.size(), 3u) << heard.messages;
    last[question] = WordPitch(TrackPitch(heard.samples, defaultVoiceRate), starts.back().sample, heard.samples.size());
    ASSERT_GT(last[question].peak, 0.0) << text;
  }
  EXPECT_LT(last[0].end, last[0].peak * 0.92) << "statement peak " << last[0].peak << " Hz, end " << last[0].end;
  EXPECT_GT(last[1].end, last[1].low * 1.25) << "question low " << last[1].low << " Hz, end " << last[1].end;
  EXPECT_GT(last[1].end, last[0].end * 1.05) << "question " << last[1].end << " Hz, statement " << last[0].end;
}

INSTANTIATE_TEST_SUITE_P(EveryRate, ItalianChannel,
                         ::testing::Combine(::testing::Values(uint16_t(2), uint16_t(1)),
                                            ::testing::Values(8000u, 11025u, 16000u)),
                         [](const ::testing::TestParamInfo<std::tuple<uint16_t, uint32_t>> &Info) {
                           return std::string(std::get<0>(Info.param) == 1 ? "Female" : "Male") +
                                  std::to_string(std::get<1>(Info.param));
                         });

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
