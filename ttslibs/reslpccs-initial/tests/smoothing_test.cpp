/*
 * Runs SmoothPhrase over small hand-made phrases and compares gain codes, one spectral code and
 * the trace text with worked values. Phrase spaces the infos 10 samples apart, so the sampling
 * rate alone decides how many of them a smoothing window given in milliseconds can reach.
 */
#include "reslpccs/smoothing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Infos 10 samples apart, gain codes and code 0 as given; a join at Join.
aSynthesisInfoQueue Phrase(const std::vector<int32_t>& gains, size_t join) {
  aSynthesisInfoQueue infos;
  for (size_t i = 0; i < gains.size(); ++i) {
    aPitchmarkSynthesisInfo& info = infos.emplace_back();
    info.position = int32_t(10 * i);
    info.gainCode = gains[i];
    info.n = 4;
    // Ten times the gain code, so the same ramp is recognisable in both: 133 in the gains, 1333 in
    // the code.
    info.setCode(0, gains[i] * 10);
    info.boundary = i == 0;
    info.join = i == join;
  }
  return infos;
}

std::vector<int32_t> Gains(const aSynthesisInfoQueue& infos) {
  std::vector<int32_t> g;
  for (const auto& info : infos) g.push_back(info.gainCode);
  return g;
}

TEST(ResLPCSmoothingTest, JoinsRampTowardsTheirMean) {
  struct Case { bool power, spectral; std::vector<int32_t> gains; int32_t code2; };
  // The ramp runs in a straight line from 100 at sample 10 to 200 at sample 40 and passes the
  // mean, 150, halfway. At samples 20 and 30 it gives 133.3 and 166.7, cut to 133 and 166. Each
  // switch leaves the other's values alone.
  const Case cases[] = {
      {true, false, {100, 100, 133, 166, 200, 200}, 1000},
      {false, true, {100, 100, 100, 200, 200, 200}, 1333},
      {true, true, {100, 100, 133, 166, 200, 200}, 1333},
  };
  for (const Case& c : cases) {
    aSynthesisInfoQueue infos = Phrase({100, 100, 100, 200, 200, 200}, 3);
    aSmoothingSettings settings;
    settings.power = c.power;
    settings.spectral = c.spectral;
    settings.samplingRate = 1000.0f;  // other phones: 50 ms, 25 samples each side
    SmoothPhrase(infos, settings);
    EXPECT_EQ(Gains(infos), c.gains);
    EXPECT_EQ(infos[2].code(0), c.code2);
  }
}

TEST(ResLPCSmoothingTest, ShortPhrasesAndNarrowWindowsChangeNothing) {
  struct Case { std::vector<int32_t> gains; size_t join; float rate; const char* trace; };
  // At 100 Hz the 50 ms window is 5 samples, too few to reach a neighbour 10 samples away, so it
  // warns. A phrase of two infos is left alone without a warning.
  const Case cases[] = {
      {{100, 200}, 1, 1000.0f, ""},
      {{100, 100, 100, 200, 200, 200}, 3, 100.0f,
       "WARNING: Smoothing window does not cover enough pitchmarks to have any effect.\n"},
  };
  for (const Case& c : cases) {
    aSynthesisInfoQueue infos = Phrase(c.gains, c.join);
    std::ostringstream trace;
    aSmoothingSettings settings;
    settings.samplingRate = c.rate;
    settings.warnings = true;
    settings.trace = &trace;
    SmoothPhrase(infos, settings);
    EXPECT_EQ(Gains(infos), c.gains);
    EXPECT_EQ(trace.str(), std::string(c.trace) + c.trace);  // power and spectral each
  }
}

TEST(ResLPCSmoothingTest, ClassTraceNamesThePhone) {
  aSynthesisInfoQueue infos = Phrase({100, 100, 100, 200}, 2);
  infos[0].closurePart = 1;
  std::ostringstream trace;
  aSmoothingSettings settings;
  settings.samplingRate = 1000.0f;
  settings.classTrace = true;
  // Leaves power smoothing as the only pass, and the expected trace is a single line.
  settings.spectral = false;
  settings.trace = &trace;
  SmoothPhrase(infos, settings);
  EXPECT_EQ(trace.str(), "Approximant:  cl\n");
}

}  // namespace
