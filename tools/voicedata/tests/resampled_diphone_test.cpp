/*
 * Tests linear prediction analysis and the resampling of whole diphones. The helpers turn a
 * diphone's residual and filters back into speech and measure a filter's response, so results are
 * judged by what they sound like and not by their raw numbers. The tests go from the parts, which
 * are order choice, inverse filtering and frame analysis, to the resampler, whose output is
 * compared with the source speech resampled directly by soxr. The last test covers loud input and
 * the error text for each kind of faulty diphone.
 */
#include <gtest/gtest.h>

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

#include "group_fixture.h"
#include "voicedata/linear_prediction.h"
#include "voicedata/resampled_diphone.h"

namespace {

// Times are in seconds, so the same diphone gives marks at whatever rate it holds. A mark at 140
// samples and 16000 Hz is 0.00875 s; at 11025 Hz that is 96.47, rounded to 96.
std::vector<uint32_t> MarksAt(const aGroupDiphone& Diphone) {
  std::vector<uint32_t> marks;
  for (float t : Diphone.times) marks.push_back(static_cast<uint32_t>(std::lround(double(t) * Diphone.samplingRate)));
  return marks;
}

// Runs the residual through each frame's filter, with frame spans laid out from the pitchmarks. It
// works for source and resampled diphones alike, since rate and order come from the diphone
// itself.
std::vector<float> SpeechOf(const aGroupDiphone& Diphone) {
  const std::vector<uint32_t> marks = MarksAt(Diphone);
  std::vector<float> speech;
  SynthesizeSpeech(Diphone.residual.data(), Diphone.residual.size(), aFrameSpans(marks.data(), marks.size()),
                   Diphone.predictors.data(), Diphone.order, speech);
  return speech;
}

// |1 / A(e^jw)| in dB at Hertz, A(z) = 1 - sum p_k z^-k.
double ResponseDb(const float* Predictors, unsigned N, double Hertz, double Rate) {
  const double w = 2.0 * std::numbers::pi * Hertz / Rate;
  std::complex<double> a = 1.0;
  for (unsigned k = 1; k <= N; ++k) a -= double(Predictors[k - 1]) * std::polar(1.0, -w * k);
  // The minus sign turns the level of A into that of 1 / A.
  return -20.0 * std::log10(std::abs(a));
}

// The frequency below Top where the response is highest, on a 10 Hz grid.
double StrongestResonance(const float* Predictors, unsigned N, double Rate, double Top) {
  double best = 0.0, bestDb = -1e9;
  // The grid starts at 50 Hz and leaves Top out. On a tie the lower frequency stays, as only a
  // strictly higher level replaces the best.
  for (double f = 50.0; f < Top; f += 10.0)
    if (const double db = ResponseDb(Predictors, N, f, Rate); db > bestDb) {
      bestDb = db;
      best = f;
    }
  return best;
}

TEST(ResampledDiphoneTest, OrdersGrowWithTheBand) {
  // The expected orders are all even, as the line spectral coding of a unit record requires.
  EXPECT_EQ(AnalysisOrder(8000), 10);
  EXPECT_EQ(AnalysisOrder(11025), 14);
  EXPECT_EQ(AnalysisOrder(16000), 18);
}

TEST(ResampledDiphoneTest, InverseFilteringTheRebuiltSpeechGivesBackTheResidual) {
  // The two directions lay the frames alike, so one undoes the other.
  const aGroupDiphone d = AsReadDiphone(MakeDiphone("t-aa", 7, 140));
  const std::vector<float> speech = SpeechOf(d);
  const std::vector<uint32_t> marks = MarksAt(d);
  std::vector<float> residual;
  InverseFilter(speech.data(), speech.size(), aFrameSpans(marks.data(), marks.size()), d.predictors.data(), d.order,
                residual);
  ASSERT_EQ(residual.size(), d.residual.size());
  // The residual is compared sample by sample; the small tolerance leaves room for float rounding
  // on the way through both filters.
  for (size_t n = 0; n < residual.size(); ++n) ASSERT_NEAR(residual[n], d.residual[n], 0.05) << "sample " << n;
}

TEST(ResampledDiphoneTest, AnalysisFindsTheFiltersEnvelope) {
  // Pulses through a known filter: over the band the analysed filter's
  // response follows the true one, its level aside.
  const aGroupDiphone d = AsReadDiphone(MakeDiphone("aa-aa", 12, 128));
  const std::vector<float> speech = SpeechOf(d);
  std::vector<double> work;
  std::vector<float> found(d.order);
  // Frame 5 has its pitchmark at 6 * 128 = 768, midway between 5 * 128 and 7 * 128, so the result
  // is compared with that frame's filter.
  AnalyseFrame(speech.data(), 5 * 128, 7 * 128, d.order, 60.0, 16000.0, work, found.data());
  std::vector<double> differences;
  for (double f = 200.0; f < 7000.0; f += 50.0)
    differences.push_back(ResponseDb(found.data(), d.order, f, 16000.0) - ResponseDb(d.frame(5), d.order, f, 16000.0));
  // The mean difference is the level offset between the two filters. Taking it away leaves only
  // the difference in shape, which may reach 6 dB at its worst point.
  const double level = std::accumulate(differences.begin(), differences.end(), 0.0) / double(differences.size());
  double worst = 0.0;
  for (double difference : differences) worst = std::max(worst, std::fabs(difference - level));
  EXPECT_LT(worst, 6.0);
  // Silence gives a flat filter, not a failure.
  const std::vector<float> silence(400, 0.0f);
  AnalyseFrame(silence.data(), 0, 400, d.order, 60.0, 16000.0, work, found.data());
  // All predictors zero means A(z) = 1, which passes the signal unchanged.
  EXPECT_EQ(found, std::vector<float>(d.order, 0.0f));
}

TEST(ResampledDiphoneTest, AtEachRateTheDiphoneKeepsItsTimingAndSoundsAsResampled) {
  const aGroupDiphone in = AsReadDiphone(MakeDiphone("t-aa", 9, 140));
  const std::vector<float> speech = SpeechOf(in);
  for (uint32_t rate : {8000u, 11025u}) {
    SCOPED_TRACE(rate);
    aDiphoneResampler resampler(rate);
    aGroupDiphone out;
    std::string error;
    ASSERT_TRUE(resampler.resample(in, out, error)) << error;
    EXPECT_EQ(out.samplingRate, rate);
    EXPECT_EQ(out.order, AnalysisOrder(rate));
    // Times are in seconds and so must not change with the rate; only the sample positions derived
    // from them do.
    EXPECT_EQ(out.times, in.times);
    EXPECT_EQ(out.midFrame, in.midFrame);
    EXPECT_EQ(out.name, in.name);
    // Rounded to the nearest sample: 1600 samples at 16000 Hz become 800 at 8000 Hz, and at 11025
    // Hz 1102.5 becomes 1103.
    const size_t expectedCount = static_cast<size_t>(std::llround(double(in.residual.size()) * rate / 16000.0));
    ASSERT_EQ(out.residual.size(), expectedCount);
    ASSERT_EQ(out.predictors.size(), out.frameCount() * out.order);

    // The speech the new residual and filters stand for is the old speech
    // resampled, up to the rounding of the residual.
    std::vector<float> reference(expectedCount);
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // soxr returns null on success and an error text otherwise.
    ASSERT_EQ(soxr_oneshot(16000, rate, 1, speech.data(), speech.size(), nullptr, reference.data(), expectedCount,
                           &done, &io, &quality, nullptr),
              nullptr);
    const std::vector<float> rebuilt = SpeechOf(out);
    double signal = 0.0, noise = 0.0;
    for (size_t n = 0; n < expectedCount; ++n) {
      signal += double(reference[n]) * reference[n];
      noise += (double(rebuilt[n]) - reference[n]) * (double(rebuilt[n]) - reference[n]);
    }
    // 40 dB means the error holds less than a ten-thousandth of the reference's energy.
    EXPECT_GT(10.0 * std::log10(signal / noise), 40.0);

    // The first resonance of the middle frame stays where it was.
    const unsigned middle = out.midFrame;
    // The frames have different orders and rates, so the peaks need only agree within 80 Hz, eight
    // steps of the search grid.
    EXPECT_NEAR(StrongestResonance(out.frame(middle), out.order, rate, 1000.0),
                StrongestResonance(in.frame(middle), in.order, 16000.0, 1000.0), 80.0);
  }
}

TEST(ResampledDiphoneTest, LoudDiphonesAreScaledNotClippedAndFaultyOnesRefused) {
  aFixtureDiphone loud = MakeDiphone("t-aa", 7, 140);
  // Five times louder, but held within the 16-bit range so that the cast cannot wrap.
  for (int16_t& s : loud.residual) s = static_cast<int16_t>(std::clamp(int(s) * 5, -32767, 32767));
  aGroupDiphone in = AsReadDiphone(loud);
  aDiphoneResampler resampler(8000);
  aGroupDiphone out;
  std::string error;
  ASSERT_TRUE(resampler.resample(in, out, error)) << error;
  const auto [low, high] = std::minmax_element(out.residual.begin(), out.residual.end());
  EXPECT_GE(*low, -32000);
  EXPECT_LE(*high, 32000);
  // At least one end must touch the limit exactly: a residual merely kept below it would have been
  // scaled down further than needed.
  EXPECT_TRUE(*low == -32000 || *high == 32000);

  struct aCase {
    const char* what;
    void (*spoil)(aGroupDiphone&);
    const char* error;
  };
  const aCase cases[] = {
      {"an unstable frame",
       [](aGroupDiphone& d) {
         // Radius 1.05 puts the poles outside the unit circle. Eight resonances give 16
         // predictors, exactly one frame, and the copy starts at 2 * order, hence frame 2 in the
         // message.
         const std::vector<float> p = ResonancePredictors({500, 1500, 2500, 3500, 4500, 5500, 6500, 7500}, 1.05);
         std::copy(p.begin(), p.end(), d.predictors.begin() + 2 * d.order);
       },
       "frame 2 has an unstable filter"},
      {"pitchmarks going backwards", [](aGroupDiphone& d) { std::swap(d.times[1], d.times[2]); },
       "pitchmarks do not fit the residual"},
      {"no rate", [](aGroupDiphone& d) { d.samplingRate = 0; }, "a sampling rate of 0 Hz"},
      {"a rate no voice has", [](aGroupDiphone& d) { d.samplingRate = 100; }, "a sampling rate of 100 Hz"},
      {"too long for a unit",
       [](aGroupDiphone& d) {
         // 40000 samples at 4000 Hz last ten seconds and would become 80000 at 8000 Hz. It is the
         // length after resampling that is refused, so the message names the output rate.
         d.samplingRate = 4000;
         d.residual.resize(40000);
       },
       "too long for a unit at 8000 Hz"},
  };
  for (const aCase& c : cases) {
    // Each case spoils a fresh diphone, while the resampler and the output are reused, so an
    // earlier refusal must not affect the next.
    aGroupDiphone spoiled = AsReadDiphone(MakeDiphone("t-aa", 7, 140));
    c.spoil(spoiled);
    EXPECT_FALSE(resampler.resample(spoiled, out, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
