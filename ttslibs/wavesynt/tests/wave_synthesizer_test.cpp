// The wave synthesizer: frame states, the excitations, playback with its
// pipeline delay, commands and bookmarks.
#include "wavesynt/wave_synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "frame_stream_builder.h"

namespace {

// One packet's synthesis: the stream played into bytes and bookmarks.
struct aPlayback {
  // The rate of 11025 serves streams without a rate command; a command 2 in the stream replaces
  // it.
  explicit aPlayback(anAudioFormat encoding = linear16Encoding) : synthesizer(bookMarks, carry) {
    synthesizer.setOutputEncoding(encoding);
    synthesizer.commonInfo().samplingRate = 11025.0f;
  }
  // The output gathers over calls, so a second play() on the same object would add to the first
  // one's samples. False means that playback stopped at something unusable; a stream that simply
  // ends gives true.
  bool play(const std::string& stream) {
    std::istringstream input(stream, std::ios::binary);
    return synthesizer.run(input, output);
  }
  std::size_t sampleCount() const {
    return output.str().size() / BytesPerSample(synthesizer.outputEncoding());
  }
  // Takes the bytes as 16-bit samples in host order, so it fits playbacks with linear16Encoding
  // only. sampleCount() works for the other encodings too.
  std::vector<int16_t> samples() const {
    const std::string bytes = output.str();
    std::vector<int16_t> values(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + 2 * values.size(), reinterpret_cast<char*>(values.data()));
    return values;
  }

  // The bookmark list and the carry are passed to the synthesizer's constructor and so have to be
  // declared before it.
  aBookMarkList bookMarks;
  float carry = 0.0f;
  aWaveSynthesizer synthesizer;
  std::ostringstream output{std::ios::binary};
};

TEST(WSFrameTest, PitchCarryKeepsTheMeanPeriod) {
  aDotRFrameCommonInfo info;
  info.samplingRate = 11025.0f;
  aDotRFrame frame(info);
  frame.setMarkerWord(0x8000);
  frame.setTypeWord(3);
  frame.dataInterface(3)->setPitch(1000);
  // The carry belongs to the caller and load() updates it, so it lives outside the loop. Reset for
  // each record, it would give 110 every time and the pitch would drift sharp.
  float carry = 0.0f;
  aWSFrame state;
  std::vector<uint16_t> periods;
  for (int i = 0; i < 4; ++i) {
    state.load(frame, info, carry);
    periods.push_back(state.period);
  }
  // Pitch 1000 is 100 Hz, so a period is 110.25 samples. Rounding with the remainder carried on:
  // 110.25 gives 110, 110.5 gives 111, 109.75 gives 110 and 110.0 gives 110. The sum is 441,
  // exactly four true periods.
  EXPECT_EQ(periods, (std::vector<uint16_t>{110, 111, 110, 110}));
}

TEST(WSFrameTest, PeriodIsHeldInRangeAndTheCarryClearedWhenClamped) {
  const struct {
    float rate;
    int16_t pitch;
    uint16_t period;
  } cases[] = {
      {11025.0f, 0, 55},     // pitch 0 counts as 2000
      {11025.0f, -100, 55},  // so does a negative one
      {11025.0f, 10, 2000},  // 11025 samples held at 2000
      {0.0f, 1000, 1},       // no rate: at least one sample
      {-8000.0f, 1000, 1},
  };
  for (const auto& c : cases) {
    aDotRFrameCommonInfo info;
    info.samplingRate = c.rate;
    aDotRFrame frame(info);
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(3);
    frame.dataInterface(3)->setPitch(c.pitch);
    // Starts away from zero so that clearing is visible. It does not disturb the unclamped cases:
    // 11025 / 200 + 0.3 = 55.425 still gives 55.
    float carry = 0.3f;
    aWSFrame state;
    state.load(frame, info, carry);
    EXPECT_EQ(state.period, c.period) << c.rate << " " << c.pitch;
    // Only a clamped period clears the carry, since its remainder would be the large distance to
    // the limit and would distort the following periods. An ordinary period keeps its fraction.
    if (c.period == 1 || c.period == 2000) {
      EXPECT_EQ(carry, 0.0f);
    }
  }
}

TEST(WSFrameTest, VersionRulesForTheVoiceSource) {
  aDotRFrameCommonInfo info;
  info.samplingRate = 11025.0f;
  info.openQuotient = 600.0f;
  info.spectralTilt = 0.25f;
  info.aspiration = 0.125f;
  aDotRFrame frame(info);
  frame.setMarkerWord(0x8000);
  frame.setTypeWord(3);
  aDataFrameInterface<aDotRFrame>& view = *frame.dataInterface(3);
  view.setPitch(1500);
  view.setLength(900);
  view.setGain(-5);
  view.setOpenQuotient(60);
  view.setSpectralTilt(30);
  view.setAspiration(40);
  float carry = 0.0f;
  aWSFrame state;
  state.load(frame, info, carry);
  // The record says 900; a frame is held at 800 samples.
  EXPECT_EQ(state.length, 800);
  // In version 1 the open quotient comes from the pitch and the stream-wide value: (1500 + 600 -
  // 1600) * 0.00017 = 0.085. The 60 in the record itself is not used, nor is its tilt of 30.
  EXPECT_NEAR(state.openQuotient, (1500 + 600 - 1600) * 0.00017f, 1e-6);
  EXPECT_EQ(state.spectralTilt, 0.25f);
  EXPECT_EQ(state.voicing, 1.0f);
  EXPECT_LT(state.amplitude, 0.0f);
  // The reciprocal of a gain of -5 would be -0.2; a gain that is not positive gives 0 instead, so
  // no division by zero can arise from a gain of 0 either.
  EXPECT_EQ(state.inverseGain, 0.0f);

  info.version = 2;
  state.load(frame, info, carry);
  // Version 2 takes the values from the record, with 60 and 30 read as hundredths. The stream-wide
  // values set above no longer count.
  EXPECT_NEAR(state.openQuotient, 0.6f, 1e-6);
  EXPECT_NEAR(state.spectralTilt, 0.3f, 1e-6);
  EXPECT_NEAR(state.aspiration, 0.8f, 1e-6);
  EXPECT_NEAR(state.voicing, 0.72f, 1e-6);

  info.version = 7;
  state.load(frame, info, carry);
  // load() writes the version back: an unknown one becomes 1 in the shared info, and the version 1
  // rules apply to this very record.
  EXPECT_EQ(info.version, 1);
  EXPECT_EQ(state.voicing, 1.0f);
}

// ---------------------------------------------------------------------------
// Playback

TEST(PlaybackTest, OpeningThenOneVoicedRecordGivesItsSamples) {
  // A record that is the only one does give its samples, unlike the last of several in the next
  // test.
  aPlayback playback;
  EXPECT_TRUE(playback.play(aFrameStreamBuilder().opening().data(Voiced(110)).bytes()));
  EXPECT_EQ(playback.sampleCount(), 110u);
  // Nothing may stay queued when run() returns, or the end of the packet would be missing from the
  // output.
  EXPECT_TRUE(playback.synthesizer.samples().empty());
}

TEST(PlaybackTest, TheLastOfSeveralDataRecordsMakesNoSamples) {
  aPlayback playback;
  playback.play(aFrameStreamBuilder().opening().data(Voiced(100)).data(Voiced(120)).data(Voiced(90)).bytes());
  // A record is synthesized once its successor is known, whose values it glides toward. The
  // records of 100 and 120 have one, the 90 has none: 100 + 120 = 220.
  EXPECT_EQ(playback.sampleCount(), 220u);
}

TEST(PlaybackTest, BothByteOrdersGiveTheSameSamples) {
  const auto build = [](bool host) {
    return aFrameStreamBuilder(host).opening().data(Voiced(100)).data(Unvoiced(80)).data(Voiced(50)).bytes();
  };
  aPlayback host;
  aPlayback swapped;
  host.play(build(true));
  swapped.play(build(false));
  // Keeps the comparison below from passing on two empty outputs.
  EXPECT_GT(host.sampleCount(), 150u);
  EXPECT_EQ(host.output.str(), swapped.output.str());
}

TEST(PlaybackTest, VoicedBeforeUnvoicedRunsToThePeriodEndAndTheNextIsShortened) {
  aPlayback playback;
  // Periods of 110 (carry from 0): a record of 150 runs on to 220.
  playback.play(
      aFrameStreamBuilder().opening().data(Voiced(150)).data(Unvoiced(100)).data(Unvoiced(100)).bytes());
  // The voiced record runs 70 samples over, and the next one gives them back: 100 - 70 = 30. The
  // last record makes no samples. Total timing thus stays at the 250 samples the first two records
  // ask for.
  EXPECT_EQ(playback.sampleCount(), 220u + 30u);
  EXPECT_EQ(playback.synthesizer.excess(), 0);
}

TEST(PlaybackTest, QuietUnvoicedRecordsGiveSilence) {
  aPlayback playback;
  // The second record is quiet too, because the first one's gain moves toward it; a loud successor
  // could make the first audible.
  playback.play(aFrameStreamBuilder().opening().data(Unvoiced(100, 6)).data(Unvoiced(100, 6)).bytes());
  const std::vector<int16_t> samples = playback.samples();
  // The size has to be asserted first, since all_of is true for an empty range.
  ASSERT_EQ(samples.size(), 100u);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(PlaybackTest, TheIntervalDecidesWhenTheSuccessorsGainArrives) {
  const std::string stream = aFrameStreamBuilder()
                                 .opening()
                                 .data(Unvoiced(100, 6))
                                 .data(Unvoiced(100, 1000))
                                 .data(Unvoiced(100))
                                 .bytes();
  const auto firstRecordSilent = [&](uint16_t interval) {
    aPlayback playback;
    // The opening holds no interval command, so the value set here is the one in force for the
    // whole stream.
    playback.synthesizer.settings().interpolationInterval = interval;
    playback.play(stream);
    const std::vector<int16_t> samples = playback.samples();
    return std::all_of(samples.begin(), samples.begin() + 100, [](int16_t s) { return s == 0; });
  };
  // With an interval of 1 the gain starts toward 1000 at once. With 100, the length of the record,
  // the first step falls at its end, and with 5000 it lies beyond, so all 100 samples keep the
  // quiet gain.
  EXPECT_FALSE(firstRecordSilent(1));   // the gain climbs every sample
  EXPECT_TRUE(firstRecordSilent(100));  // the record keeps its own gain
  EXPECT_TRUE(firstRecordSilent(5000));
}

TEST(PlaybackTest, ExcessFromRepeatedOverrunsDoesNotWrap) {
  // Each voiced record of 1 sample before an unvoiced one runs on for a
  // whole period of 2000 samples; the unvoiced ones take back at most 799.
  aFrameStreamBuilder stream;
  stream.opening();
  // Pitch 50 is 5 Hz, 2205 samples, held at 2000. Each cycle adds 1999 and takes back 799, a net
  // 1200, so 40 cycles come to 48000: past 32767, where a 16-bit excess would turn negative
  // without saturation.
  for (int cycle = 0; cycle < 40; ++cycle) stream.data(Voiced(1, 50)).data(Unvoiced(800));
  aPlayback playback;
  playback.play(stream.bytes());
  EXPECT_GE(playback.synthesizer.excess(), 0);
  // A cycle makes at most 2000 voiced samples and one unvoiced one, the least a frame can have.
  EXPECT_LE(playback.sampleCount(), 40u * 2001u);
}

TEST(PlaybackTest, ResidualRecordsPlayTheirExcitation) {
  // With gain 100 the first value gives 1000 / 100 * 200 = 2000. The record is sent twice because
  // the last one only serves as successor.
  aDataRecord residual{2, 2000, 4, 100, {}, {1000, -1000, 500, 0}};
  aPlayback playback;
  playback.play(aFrameStreamBuilder().opening().data(residual).data(residual).bytes());
  // Without a filter the output is the residual scaled by 1/gain times the amplitude 2 gain.
  EXPECT_EQ(playback.samples(), (std::vector<int16_t>{2000, -2000, 1000, 0}));
}

TEST(PlaybackTest, LoudOutputSaturates) {
  aPlayback playback;
  playback.synthesizer.settings().volumeScale = 8.0f;
  aDataRecord loud = Voiced(200);
  // Voiced() always sets a gain of 1000. With 32000 and a volume of 8 the output goes far beyond
  // 16 bits.
  loud.gain = 32000;
  playback.play(aFrameStreamBuilder().opening().data(loud).data(loud).bytes());
  const std::vector<int16_t> samples = playback.samples();
  EXPECT_TRUE(
      std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s == 32767 || s == -32768; }));
}

TEST(PlaybackTest, AnOpenPhaseOfOneSampleLeavesTheFilterUsable) {
  aPlayback playback;
  playback.synthesizer.settings().openQuotientOffset = 1.0f;  // held at 0.95
  // Rate 100 and pitch 500: periods of 2 samples, open phase 1 (divisor 0).
  aFrameStreamBuilder stream;
  // At rate 100, pitch 500 means 50 Hz and 2 samples per period, pitch 50 means 20. The first two
  // records give 20 + 40 = 60 samples, the third none.
  stream.opening(100).data(Voiced(20, 500)).data(Voiced(40, 50)).data(Voiced(40, 50));
  playback.play(stream.bytes());
  const std::vector<int16_t> samples = playback.samples();
  ASSERT_EQ(samples.size(), 60u);
  // Looks only at the second record's samples: a value the first record had spoiled in the
  // filter's memory would carry over into them.
  EXPECT_TRUE(std::any_of(samples.begin() + 20, samples.end(), [](int16_t s) { return s != 0; }));
}

TEST(PlaybackTest, EndsInTheMiddleOfARecordOrAtAnInvalidOne) {
  const std::string whole =
      aFrameStreamBuilder().opening().data(Voiced(100)).data(Voiced(100)).data(Voiced(100)).bytes();
  aPlayback cut;
  // Ten bytes short, the third data record is not read at all. The second then has no successor
  // and makes no samples, which leaves the first one's 100. A stream ending inside a record counts
  // as a normal end, hence true.
  EXPECT_TRUE(cut.play(whole.substr(0, whole.size() - 10)));
  EXPECT_EQ(cut.sampleCount(), 100u);

  // Bytes 46 to 91 are the first data record, right after the command record. Its copy at the end
  // puts the bad record inside the stream, so playback stops at its type and not at the end.
  std::string bad = whole + whole.substr(46, 46);
  bad[46 * 3 + 2] = 9;  // the third data record's type word; a fourth follows
  aPlayback invalid;
  // An invalid record gives false, unlike a cut one, though the samples are the same 100.
  EXPECT_FALSE(invalid.play(bad));
  EXPECT_EQ(invalid.sampleCount(), 100u);
}

// ---------------------------------------------------------------------------
// Commands and bookmarks

TEST(CommandTest, SettingsFromTheStream) {
  aPlayback playback;
  playback.play(aFrameStreamBuilder()
                    .command({2, 8000, 3, 12, 4, 5, 6, 8192, 7, 16384, 8, 16384, 9, 8192, 12, 0xFFFF})
                    .command({3, 0, 3, 17, 13, 2101, 13, 40, 10, 0x2120})
                    .bytes());
  aDotRFrameCommonInfo& info = playback.synthesizer.commonInfo();
  EXPECT_EQ(info.samplingRate, 8000.0f);
  EXPECT_EQ(playback.synthesizer.settings().filterOrder, 12);  // 0 and 17 ignored
  EXPECT_EQ(playback.synthesizer.settings().interpolationInterval, 5);
  // These settings are fractions of 16384: 8192 gives 0.5 and 16384 gives 1. Aspiration has a
  // further factor of 0.33.
  EXPECT_NEAR(info.openQuotient, 0.5f, 1e-4);
  EXPECT_NEAR(info.spectralTilt, 1.0f, 1e-4);
  EXPECT_NEAR(info.aspiration, 0.33f, 1e-4);
  EXPECT_EQ(playback.synthesizer.settings().damping, 0.5f);
  // The argument is read as a signed word, so 0xFFFF is -1.
  EXPECT_EQ(playback.synthesizer.storedSetting(), -1);
  EXPECT_EQ(info.recordSize, 46);  // 2101 beyond the storage, 40 below the version's size
  EXPECT_EQ(playback.synthesizer.outputEncoding(), linear16Encoding);
}

TEST(CommandTest, VersionAndRecordSizeCommandsChangeTheNextRecords) {
  aFrameStreamBuilder stream;
  // The builder's record size has to change together with the command that announces it, and only
  // after it: the command record itself still has the old size. Version 2 implies 52 bytes;
  // command 13 sets 60 directly.
  stream.opening()
      .command({11, 2})
      .recordSize(52)
      .data(Voiced(100))
      .command({13, 60})
      .recordSize(60)
      .data(Voiced(100));
  aPlayback playback;
  // With one size wrong, the next record would start at the wrong byte and its marker would not
  // match, giving false.
  EXPECT_TRUE(playback.play(stream.bytes()));
  EXPECT_EQ(playback.sampleCount(), 100u);
  EXPECT_EQ(playback.synthesizer.commonInfo().version, 2);
  EXPECT_EQ(playback.synthesizer.commonInfo().recordSize, 60);
}

TEST(CommandTest, InvalidVersionThrowsAfterTheSamplesAreWritten) {
  aPlayback playback;
  EXPECT_THROW(
      {
        try {
          playback.play(
              aFrameStreamBuilder().opening().data(Voiced(100)).data(Voiced(100)).command({11, 3}).bytes());
        } catch (const std::runtime_error& failure) {
          EXPECT_STREQ(failure.what(), "invalid version");
          // Passed on so that the surrounding EXPECT_THROW sees it; the inner catch only checks
          // the message.
          throw;
        }
      },
      std::runtime_error);
  // The first record's samples reach the output although run() leaves by exception, so a caller
  // must expect output before a failure.
  EXPECT_EQ(playback.sampleCount(), 100u);
}

// at() throws on a missing bookmark instead of reading past the list. The reference points into
// the playback, which has to outlive it.
const aBookMarkElement& Element(const aPlayback& playback, std::size_t index) {
  return playback.bookMarks.at(index)->element();
}

TEST(BookMarkTest, KindsTextAndPositions) {
  aPlayback playback;
  playback.play(aFrameStreamBuilder()
                    .opening()
                    .command({14, 0x0001, 0x0002, 15, 0, 4, 0, 9, 0x61})
                    .data(Voiced(100))
                    .data(Voiced(120))
                    .command({15, 0, 3, 0, 1, 0, 15, 0x10, 0x0001, 0, 1, 0, 15, 0, 0x200, 0, 77, 0})
                    .command({15, 0, 2, 0, 5, 0})
                    .raw("hello")
                    .command({15, 0, 1, 0, 42, 0})
                    .data(Voiced(100))
                    .bytes());
  // Seven bookmark commands make five bookmarks: types 3 and 0x100001 leave none. Types, values
  // and numbers are sent as two words, high word first, so 0x0001 and 0x0002 make 0x00010002.
  ASSERT_EQ(playback.bookMarks.size(), 5u);
  EXPECT_EQ(Element(playback, 0).type(), userNumberBookMark);
  EXPECT_EQ(Element(playback, 0).number(), 0x00010002u);
  EXPECT_EQ(playback.bookMarks[0]->location(), 0u);
  EXPECT_EQ(Element(playback, 1).type(), phonemeBookMark);
  EXPECT_EQ(Element(playback, 1).internalValue(), 9u);
  EXPECT_EQ(Element(playback, 1).phoneme(), 0x61);
  // After data record 2: the end of record 1's samples, two bytes each.
  EXPECT_EQ(Element(playback, 2).type(), 0x200u);
  EXPECT_EQ(Element(playback, 2).internalValue(), 77u);
  EXPECT_EQ(playback.bookMarks[2]->location(), 200u);
  EXPECT_EQ(Element(playback, 3).type(), userTextBookMark);
  // A type 2 command gives the text's length, here 5, and the text follows its record as raw
  // bytes. They must be taken off the stream before the next record is read.
  EXPECT_EQ(Element(playback, 3).text(), "hello");
  // The record after the text was read after its five bytes.
  EXPECT_EQ(Element(playback, 4).number(), 42u);
  EXPECT_EQ(playback.sampleCount(), 220u);
}

TEST(BookMarkTest, PositionsCountBytesOfTheOutputEncoding) {
  aPlayback playback(segmentCodeEncoding);
  playback.play(aFrameStreamBuilder()
                    .opening()
                    .data(Voiced(400))
                    .data(Voiced(400))
                    .data(Voiced(400))
                    .command({14, 0, 1})
                    .bytes());
  ASSERT_EQ(playback.bookMarks.size(), 1u);
  // Two of the three records are played, 800 samples, and this encoding has one byte for each.
  // With 16-bit samples the position would be 1600.
  EXPECT_EQ(playback.bookMarks[0]->location(), 800u);
}

TEST(BookMarkTest, ATextLongerThanTheStreamEndsPlayback) {
  aPlayback playback;
  EXPECT_FALSE(playback.play(aFrameStreamBuilder()
                                 .opening()
                                 .data(Voiced(100))
                                 .data(Voiced(100))
                                 .command({15, 0, 2, 0, 1000, 0})
                                 .raw("short")
                                 .bytes()));
  // Five bytes cannot fill the announced 1000, so no bookmark with part of a text is kept. Samples
  // made before that point still are.
  EXPECT_TRUE(playback.bookMarks.empty());
  EXPECT_EQ(playback.sampleCount(), 100u);

  // Longer than a text package may carry, though the stream holds it.
  aPlayback tooLong;
  // The length words 1 and 1 make 65537. The 46 bytes beyond it rule out the end of the stream as
  // the reason for the refusal.
  EXPECT_FALSE(tooLong.play(aFrameStreamBuilder()
                                .opening()
                                .command({15, 0, 2, 1, 1, 0})
                                .raw(std::string(65537 + 46, 'x'))
                                .bytes()));
  EXPECT_TRUE(tooLong.bookMarks.empty());
}

TEST(BookMarkTest, CommandRecordsReadAheadAfterAResetAreDecoded) {
  aPlayback playback;
  playback.play(aFrameStreamBuilder()
                    .opening()
                    .data(Voiced(100))
                    .command({14, 0, 5})
                    .data(Voiced(100))
                    .data(Voiced(100))
                    .bytes());
  ASSERT_EQ(playback.bookMarks.size(), 1u);
  // The command is read while the first data record still waits for its successor. None of that
  // record's samples are out yet, so the bookmark lands at 0 and not at 200.
  EXPECT_EQ(playback.bookMarks[0]->location(), 0u);
  EXPECT_EQ(playback.sampleCount(), 200u);
}

}  // namespace
