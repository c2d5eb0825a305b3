// The engine speaking English on its default channel, heard as a client
// hears it: wave packages, word marks and bookmarks, loudness and F0.
// Skipped when the build did not generate the voice and the English kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <numbers>
#include <sstream>

#include "default_voice_client.h"
#include "pitch_track.h"

namespace {

// The samples a word is heard in: from its start mark to the next word's,
// the last word's to the end of the audio.
struct aWordSpan {
  uint32_t position = 0; // of the word in the text
  size_t from = 0, to = 0;
};

std::vector<aWordSpan> WordSpans(const aHeardSpeech &Heard) {
  std::vector<aWordSpan> spans;
  for (const aHeardBookMark &start : Heard.ofType(wordStartBookMarkType)) {
    if (!spans.empty())
      spans.back().to = start.sample;
    spans.push_back({start.value, start.sample, Heard.samples.size()});
  }
  return spans;
}

// The character positions of the text's words: runs of letters after a
// blank or the text's start.
std::vector<uint32_t> WordPositions(const std::string &Text) {
  std::vector<uint32_t> positions;
  for (size_t i = 0; i < Text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(Text[i])) && (i == 0 || Text[i - 1] == ' '))
      positions.push_back(static_cast<uint32_t>(i));
  return positions;
}

std::vector<uint32_t> Values(const std::vector<aHeardBookMark> &Marks) {
  std::vector<uint32_t> values;
  for (const aHeardBookMark &mark : Marks)
    values.push_back(mark.value);
  return values;
}

// For failure messages: "ms:Hz" of the voiced frames of a stretch.
std::string TrackImage(const std::vector<aPitchFrame> &Track, size_t From, size_t To) {
  std::ostringstream image;
  for (const aPitchFrame &frame : VoicedFrames(Track, From, To))
    image << ' ' << frame.centre * 1000 / defaultVoiceRate << ':' << int(frame.f0);
  return image.str();
}

// The median F0 of the first or last Count voiced frames of a stretch:
// where a word's F0 starts and ends, one stray frame at a consonant aside.
double EdgeF0(const std::vector<aPitchFrame> &Track, size_t From, size_t To, bool Last, size_t Count = 6) {
  std::vector<aPitchFrame> voiced = VoicedFrames(Track, From, To);
  if (voiced.size() > Count)
    voiced.erase(Last ? voiced.begin() : voiced.begin() + Count, Last ? voiced.end() - Count : voiced.end());
  if (voiced.empty())
    return 0.0;
  return MedianF0(voiced, voiced.front().centre, voiced.back().centre + 1);
}

// The F0 a stretch rises to: its 90th percentile over the voiced frames.
double HighF0(const std::vector<aPitchFrame> &Track, size_t From, size_t To) {
  std::vector<double> values;
  for (const aPitchFrame &frame : VoicedFrames(Track, From, To))
    values.push_back(frame.f0);
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() * 9 / 10];
}

class DefaultVoice : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
  struct aPitchHeard {
    aHeardSpeech heard;
    std::vector<aWordSpan> spans;
    std::vector<aPitchFrame> track;
  };
  // The text spoken with its word marks, cleanly: its word spans and F0.
  static aPitchHeard speakForPitch(const std::string &Text) {
    aPitchHeard spoken{SpeakOnDefaultChannel(Text, wordStartBookMarkType), {}, {}};
    expectClean(spoken.heard);
    spoken.spans = WordSpans(spoken.heard);
    spoken.track = TrackPitch(spoken.heard.samples, defaultVoiceRate);
    return spoken;
  }
  static void expectClean(const aHeardSpeech &Heard) {
    EXPECT_TRUE(Heard.opened) << Heard.messages;
    EXPECT_TRUE(Heard.ended) << Heard.messages;
    EXPECT_EQ(Heard.messages.find("Error"), std::string::npos) << Heard.messages;
    EXPECT_EQ(Heard.messages.find("Sanitizer"), std::string::npos) << Heard.messages;
  }
};

TEST_F(DefaultVoice, SpeaksTwoSentencesAtEachRateWithEveryWordAudible) {
  // The engine's default format (11,025 Hz, the rate a client that names
  // none gets) and the other two rates of the American voice.
  const uint32_t formats[] = {defaultAudioFormat, Linear16Format(8000), defaultVoiceFormat};
  const std::string text = "Hello world. This is a test.";
  for (uint32_t format : formats) {
    SCOPED_TRACE("audio format " + std::to_string(format));
    const aHeardSpeech heard =
        SpeakOnDefaultChannel(text, wordStartBookMarkType | wordEndBookMarkType, {.audioFormat = format});
    expectClean(heard);
    ASSERT_FALSE(heard.waveFormats.empty());
    for (uint32_t each : heard.waveFormats)
      EXPECT_EQ(each, format);
    EXPECT_GE(heard.seconds(), 1.2);
    EXPECT_LE(heard.seconds(), 4.0);

    const std::vector<uint32_t> words = WordPositions(text);
    EXPECT_EQ(Values(heard.ofType(wordStartBookMarkType)), words);
    // A word ends where it started or later. The end of an utterance's last
    // word is reported with the audio of the next utterance: here none.
    const std::vector<aHeardBookMark> ends = heard.ofType(wordEndBookMarkType);
    EXPECT_EQ(Values(ends), std::vector<uint32_t>(words.begin(), words.end() - 1));
    for (const aHeardBookMark &end : ends)
      for (const aHeardBookMark &start : heard.ofType(wordStartBookMarkType))
        if (start.value == end.value) {
          EXPECT_GE(end.sample, start.sample) << "word at " << end.value;
        }

    // Speech is over -30 dB somewhere in every word; the pauses are quieter.
    for (const aWordSpan &span : WordSpans(heard))
      EXPECT_GE(PeakWindowRms(heard.samples, span.from, span.to, heard.rate), 1000.0)
          << "word at " << span.position << ", samples " << span.from << " to " << span.to;
    ASSERT_FALSE(heard.ofType(wordStartBookMarkType).empty());
    const size_t firstWord = heard.ofType(wordStartBookMarkType).front().sample;
    EXPECT_LT(SampleRms(heard.samples, 0, firstWord / 2), 300.0) << "the leading pause";
  }
}

TEST_F(DefaultVoice, EmailFormsSpeakARealMessageAtEachRate) {
  // A client that asks for e-mail reading gets xengusg.08me.chn and so on:
  // the e-mail reader in front of the same chain. The message is a reply
  // with headers, a quotation and a signature.
  std::ifstream file(std::string(TTS_LIBRARY_SOURCE_DIR) + "/../../data/texts/reply.eml");
  ASSERT_TRUE(file.good());
  const std::string message((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const uint32_t formats[] = {defaultAudioFormat, Linear16Format(8000), defaultVoiceFormat};
  for (uint32_t format : formats) {
    SCOPED_TRACE("audio format " + std::to_string(format));
    const aHeardSpeech heard =
        SpeakOnDefaultChannel(message, wordStartBookMarkType, {.audioFormat = format, .emailSupport = 1});
    expectClean(heard);
    ASSERT_FALSE(heard.waveFormats.empty());
    for (uint32_t each : heard.waveFormats)
      EXPECT_EQ(each, format);
    // Some 110 words with the announcements, read with pauses between the
    // parts.
    const std::vector<aWordSpan> spans = WordSpans(heard);
    EXPECT_GE(spans.size(), 90u);
    EXPECT_GE(heard.seconds(), 25.0);
    EXPECT_LE(heard.seconds(), 90.0);
    // Speech over -30 dB in nearly every word: a word marked at the same
    // sample as the next one (the front end marks "on" of "Sent on Tuesday"
    // so) or a letter read alone may fall short.
    size_t audible = 0;
    for (const aWordSpan &span : spans)
      audible += PeakWindowRms(heard.samples, span.from, span.to, heard.rate) >= 1000.0 ? 1 : 0;
    EXPECT_GE(audible * 20, spans.size() * 19) << audible << " of " << spans.size() << " words audible";
  }
}

TEST_F(DefaultVoice, SpeechIsCleanAtEachRate) {
  // Joins, closures after a stop, a breathy start and a question: no sample
  // at full scale (clipping), no jump of a quarter of full scale from one
  // sample to the next (a click), and no offset of the mean from zero, over
  // the whole and over every tenth of a second.
  const std::string texts[] = {"The hollow bottle pushed the engine.",
                               "Where does the winter close the silver stone?",
                               "Help the tiger or the quiet kitchen.", "Kick the dog that jumped over the bed."};
  const uint32_t formats[] = {defaultAudioFormat, defaultVoiceFormat};
  for (uint32_t format : formats)
    for (const std::string &text : texts) {
      SCOPED_TRACE(text + " at audio format " + std::to_string(format));
      const aHeardSpeech heard = SpeakOnDefaultChannel(text, 0, {.audioFormat = format});
      expectClean(heard);
      ASSERT_GT(heard.samples.size(), heard.rate / 2);
      double sum = 0.0;
      int largestJump = 0;
      size_t jumpAt = 0;
      for (size_t i = 0; i < heard.samples.size(); ++i) {
        const int sample = heard.samples[i];
        EXPECT_LT(std::abs(sample), 32767) << "clipped at sample " << i;
        sum += sample;
        if (i > 0 && std::abs(sample - heard.samples[i - 1]) > largestJump) {
          largestJump = std::abs(sample - heard.samples[i - 1]);
          jumpAt = i;
        }
      }
      EXPECT_LT(largestJump, 65536 / 4) << "at sample " << jumpAt;
      // The mean within 2 of zero (-84 dB of full scale); frames not made
      // zero-mean would leave some 30 to 40.
      EXPECT_LT(std::abs(sum / double(heard.samples.size())), 2.0);
      // A tenth of a second holds a voiced stretch's offset (80 to 130
      // without zero-mean frames) but only a part of an F0 period (some 20).
      const size_t window = heard.rate / 10;
      double worst = 0.0;
      size_t worstAt = 0;
      for (size_t from = 0; from + window <= heard.samples.size(); from += window / 2) {
        double part = 0.0;
        for (size_t i = from; i < from + window; ++i)
          part += heard.samples[i];
        if (std::abs(part) / double(window) > worst) {
          worst = std::abs(part) / double(window);
          worstAt = from;
        }
      }
      EXPECT_LT(worst, 50.0) << "the tenth of a second from sample " << worstAt;
    }
}

TEST_F(DefaultVoice, TextsInTurnDependOnlyOnWhatTheChannelSpoke) {
  // Each text waits for the previous one's end of speech, so each is a
  // speech of its own. The synthesizer carries the unit in use and the last
  // frame's length from one text to the next, so a text's audio depends on
  // the text before it, but on nothing else: the same texts in turn on two
  // fresh channels sound the same, and a text after the same text sounds
  // the same wherever it comes on the channel (no carry grows or drifts).
  const std::string hello = "Hello there.", other = "Where does the winter close the silver stone?";
  const std::vector<std::string> texts = {hello, hello, other, hello, hello};
  for (uint32_t format : {defaultAudioFormat, defaultVoiceFormat}) {
    SCOPED_TRACE("audio format " + std::to_string(format));
    const std::vector<aHeardSpeech> first = SpeakInTurnOnDefaultChannel(texts, 0, {.audioFormat = format});
    const std::vector<aHeardSpeech> second = SpeakInTurnOnDefaultChannel(texts, 0, {.audioFormat = format});
    ASSERT_EQ(first.size(), texts.size());
    ASSERT_EQ(second.size(), texts.size());
    expectClean(first.back());
    expectClean(second.back());
    for (size_t t = 0; t < texts.size(); ++t) {
      EXPECT_TRUE(first[t].ended && second[t].ended) << "text " << t;
      EXPECT_GT(first[t].samples.size(), first[t].rate / 2) << "text " << t;
      EXPECT_TRUE(first[t].samples == second[t].samples) << "text " << t;
    }
    EXPECT_TRUE(first[1].samples == first[4].samples) << "the same text after the same text";
  }
}

TEST_F(DefaultVoice, TextsOfOnlySymbolsEndTheirSpeechWithoutAFailure) {
  // A text of marks alone, each a speech of its own on one channel, is read
  // or passed over: its speech ends, silent or not, with no error, and the
  // channel goes on speaking; on the English channels at two rates, with
  // e-mail reading, and on the Italian channel when the build made it.
  const std::vector<std::string> texts = {"_", "#", "***", "...", "--", "~~", "__", "?!", "Hello there."};
  std::vector<aDefaultChannelRequest> channels = {{}, {.audioFormat = defaultAudioFormat}, {.emailSupport = 1}};
  if (HasItalianVoiceData())
    channels.push_back({.languageCode = 9});
  for (const aDefaultChannelRequest &asked : channels) {
    SCOPED_TRACE("language " + std::to_string(asked.languageCode) + ", e-mail " +
                 std::to_string(asked.emailSupport) + ", format " + std::to_string(asked.audioFormat));
    const std::vector<aHeardSpeech> heard = SpeakInTurnOnDefaultChannel(texts, 0, asked);
    ASSERT_EQ(heard.size(), texts.size());
    for (size_t t = 0; t < texts.size(); ++t)
      EXPECT_TRUE(heard[t].ended) << texts[t];
    expectClean(heard.back());
    EXPECT_GT(heard.back().samples.size(), heard.back().rate / 2);
  }
}

TEST(DefaultChannelNames, SetUpNamesWithoutAFileAreRefusedWithTheirName) {
  // No female American voice and no 22,050 Hz one: the open is answered
  // with a failure and the numbered message naming the missing file.
  const struct {
    aDefaultChannelRequest asked;
    const char *name;
  } cases[] = {{{.audioFormat = defaultAudioFormat, .genderCode = 1}, "xengusg.11f.chn"},
               {{.audioFormat = Linear16Format(22050)}, "xengusg.22m.chn"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const aHeardSpeech heard = SpeakOnDefaultChannel("Hello.", 0, c.asked);
    EXPECT_FALSE(heard.opened);
    EXPECT_TRUE(heard.samples.empty());
    EXPECT_NE(heard.messages.find("[TTS46507]"), std::string::npos) << heard.messages;
    EXPECT_NE(heard.messages.find(c.name), std::string::npos) << heard.messages;
  }
}

TEST_F(DefaultVoice, GlidesAndHBeforeTheRVowelAreVoicedNotSilent) {
  // The voice recorded no w, y or h before that vowel: the pair takes a
  // close unit, never a pause in the middle of the word.
  const std::string text = "Now we were her whirling yearning crew.";
  const aHeardSpeech heard = SpeakOnDefaultChannel(text, wordStartBookMarkType);
  expectClean(heard);
  const std::vector<aWordSpan> spans = WordSpans(heard);
  ASSERT_EQ(spans.size(), 7u);
  for (size_t word = 2; word <= 5; ++word) {
    const aWordSpan &span = spans[word];
    EXPECT_GE(QuietestWindowRms(heard.samples, span.from, span.to, heard.rate), 150.0)
        << "word at " << span.position << ", samples " << span.from << " to " << span.to;
  }
}

TEST_F(DefaultVoice, VowelAfterAStopWithALongRecordedClosureIsHeard) {
  // The voice's t before the open back vowel was recorded with a closure
  // longer than a whole phoneme; the vowel and the sounds after it still
  // get their time.
  const std::string text = "Tom got on top of it.";
  const aHeardSpeech heard = SpeakOnDefaultChannel(text, wordStartBookMarkType);
  expectClean(heard);
  const std::vector<aWordSpan> spans = WordSpans(heard);
  ASSERT_EQ(spans.size(), 6u);
  for (const aWordSpan &span : spans)
    EXPECT_GE(PeakWindowRms(heard.samples, span.from, span.to, heard.rate), 1000.0)
        << "word at " << span.position << ", samples " << span.from << " to " << span.to;
}

TEST_F(DefaultVoice, StatementsFallToTheirEnd) {
  // Each sentence: from its first accent (before its last word, where its
  // F0 is highest) down to its end, the last word not rising again.
  const aPitchHeard spoken = speakForPitch("Hello world. This is a test.");
  const std::vector<aWordSpan> &spans = spoken.spans;
  const std::vector<aPitchFrame> &track = spoken.track;
  ASSERT_EQ(spans.size(), 6u);
  struct aSentence {
    size_t firstWord, lastWord;
  } sentences[] = {{0, 1}, {2, 5}};
  for (const aSentence &sentence : sentences) {
    const aWordSpan &first = spans[sentence.firstWord], &last = spans[sentence.lastWord];
    const double high = HighF0(track, first.from, last.from);
    const double lastStart = EdgeF0(track, last.from, last.to, false);
    const double end = EdgeF0(track, last.from, last.to, true);
    SCOPED_TRACE("F0" + TrackImage(track, first.from, last.to));
    ASSERT_GT(end, 0.0);
    EXPECT_LT(end, 0.9 * high);
    EXPECT_LE(end, 1.03 * lastStart);
    // Down at the speaker's base line of 90 Hz.
    EXPECT_LT(end, 100.0);
  }
}

TEST_F(DefaultVoice, QuestionRisesOnItsLastWord) {
  const aPitchHeard spoken = speakForPitch("Is this a test?");
  const std::vector<aWordSpan> &spans = spoken.spans;
  const std::vector<aPitchFrame> &track = spoken.track;
  ASSERT_EQ(spans.size(), 4u);
  const aWordSpan &last = spans.back();
  SCOPED_TRACE("F0 of \"test\"" + TrackImage(track, last.from, last.to));
  const double start = EdgeF0(track, last.from, last.to, false);
  const double end = EdgeF0(track, last.from, last.to, true);
  ASSERT_GT(start, 0.0);
  // Three semitones and more: a rise anyone hears.
  EXPECT_GT(end, 1.2 * start);
  // And the question ends above where the statement's F0 started.
  EXPECT_GT(end, HighF0(track, spans.front().from, spans.front().to));
}

// The paragraph with a bookmark escape before every fifth word; the
// bookmarks are numbered from 1. Each number's word position is noted.
std::string WithBookMarks(const std::string &Text, std::vector<uint32_t> &MarkedWords) {
  std::istringstream words(Text);
  std::string marked, word;
  for (size_t count = 0; words >> word; ++count) {
    if (!marked.empty())
      marked += ' ';
    if (count % 5 == 0) {
      marked += "\\!Mw" + std::to_string(MarkedWords.size() + 1) + ' ';
      MarkedWords.push_back(static_cast<uint32_t>(marked.size()));
    }
    marked += word;
  }
  return marked;
}

TEST_F(DefaultVoice, ThousandWordParagraphKeepsEveryBookMarkInOrder) {
  std::ifstream file(std::string(TTS_LIBRARY_SOURCE_DIR) + "/../../data/texts/thousand_words.txt");
  ASSERT_TRUE(file.good());
  const std::string paragraph((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> markedWords;
  const std::string text = WithBookMarks(paragraph, markedWords);
  ASSERT_EQ(markedWords.size(), 202u);

  const aHeardSpeech heard = SpeakOnDefaultChannel(text, userBookMarkRule | wordStartBookMarkType);
  expectClean(heard);
  const std::vector<aHeardBookMark> marks = heard.ofType(userNumberBookMark);
  std::vector<uint32_t> expected(markedWords.size());
  for (uint32_t i = 0; i < expected.size(); ++i)
    expected[i] = i + 1;
  ASSERT_EQ(Values(marks), expected);
  // Each bookmark is reached where its word starts.
  const std::vector<aHeardBookMark> starts = heard.ofType(wordStartBookMarkType);
  for (size_t i = 0; i < marks.size(); ++i) {
    auto word = std::find_if(starts.begin(), starts.end(),
                             [&](const aHeardBookMark &start) { return start.value == markedWords[i]; });
    ASSERT_NE(word, starts.end()) << "bookmark " << marks[i].value;
    EXPECT_EQ(word->sample, marks[i].sample) << "bookmark " << marks[i].value;
  }
  // Some 200 words a minute.
  EXPECT_GT(heard.seconds(), 200.0);
  EXPECT_LT(heard.seconds(), 450.0);
}

TEST(PitchTrack, FollowsAGlideAndLeavesSilenceUnvoiced) {
  // 0.3 s of silence, then a glide from 150 Hz down to 90 Hz over 0.6 s
  // with four harmonics of falling strength.
  std::vector<int16_t> samples(defaultVoiceRate * 3 / 10, 0);
  double phase = 0.0;
  const size_t length = defaultVoiceRate * 6 / 10;
  for (size_t i = 0; i < length; ++i) {
    const double f0 = 150.0 - 60.0 * double(i) / double(length);
    phase += 2.0 * std::numbers::pi * f0 / defaultVoiceRate;
    double value = 0.0;
    for (int h = 1; h <= 4; ++h)
      value += std::sin(h * phase) / h;
    samples.push_back(static_cast<int16_t>(5000.0 * value));
  }
  const std::vector<aPitchFrame> track = TrackPitch(samples, defaultVoiceRate);
  const size_t start = defaultVoiceRate * 3 / 10;
  EXPECT_TRUE(VoicedFrames(track, 0, start - defaultVoiceRate / 50).empty());
  for (const aPitchFrame &frame : VoicedFrames(track, start + 400, start + length - 400)) {
    const double f0 = 150.0 - 60.0 * double(frame.centre - start) / double(length);
    EXPECT_NEAR(frame.f0, f0, 0.02 * f0) << "at sample " << frame.centre;
  }
  EXPECT_GT(VoicedFrames(track, start, start + length).size(), 100u);
}

} // namespace
