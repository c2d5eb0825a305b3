#pragma once
// Small grouped diphone files written by the tests: stable filters made
// from chosen resonances, residuals of pulses and noise, mu-law coded.

#include <cstdint>
#include <string>
#include <vector>

#include "voicedata/group_file.h"

struct aFixtureDiphone {
  std::string name;
  std::vector<float> times;       // seconds
  std::vector<float> predictors;  // frames x order, A(z) = 1 - sum p_k z^-k
  std::vector<int16_t> residual;
  uint32_t midFrame = 0;
};

// Predictors p1 .. pN of a filter with N / 2 resonances at Hertz (rate
// 16000) of radius Radius.
std::vector<float> ResonancePredictors(const std::vector<double>& Hertz, double Radius);

// A diphone of Frames pitchmarks every Period samples (the first at
// Period), a residual of pulses at the pitchmarks over low noise, and the
// same resonant filter on every frame (shifted a little per frame).
aFixtureDiphone MakeDiphone(const std::string& Name, unsigned Frames, unsigned Period, unsigned Order = 16);

// The diphone as the group reader gives it, at 16,000 Hz.
aGroupDiphone AsReadDiphone(const aFixtureDiphone& Fixture);

// The group file's bytes; the track of each diphone little-endian unless
// BigEndian. Header lines end in CRLF when Crlf.
std::vector<uint8_t> WriteGroup(const std::vector<aFixtureDiphone>& Diphones, bool BigEndian = false,
                                bool Crlf = false);

// A fresh empty folder for one test's files.
std::string FixtureFolder();
