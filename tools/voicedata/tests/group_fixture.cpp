/*
 * Builds synthetic diphones and writes them as a grouped file, so the tests know the exact values
 * a reader should return. MakeDiphone fills the times, filters and residual, WriteGroup turns a
 * list of them into bytes, and AsReadDiphone skips the file and gives the reader's structure
 * directly.
 */
#include "group_fixture.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>

#include <unistd.h>

#include "voicedata/mu_law.h"

std::vector<float> ResonancePredictors(const std::vector<double>& Hertz, double Radius) {
  // A(z) as the product of (1 - 2 r cos w z^-1 + r^2 z^-2).
  std::vector<double> a{1.0};
  for (double f : Hertz) {
    const double w = 2.0 * std::numbers::pi * f / 16000.0;
    const double q[3] = {1.0, -2.0 * Radius * std::cos(w), Radius * Radius};
    // Each factor raises the degree by two, so eight resonances give 17 coefficients.
    std::vector<double> next(a.size() + 2, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
      for (int j = 0; j < 3; ++j) next[i + j] += a[i] * q[j];
    a = next;
  }
  std::vector<float> p;
  // The leading 1 is dropped and the signs are flipped to suit A(z) = 1 - sum p_k z^-k. One
  // resonance at 4000 Hz with radius 0.93 gives about 0 and -0.8649.
  for (size_t k = 1; k < a.size(); ++k) p.push_back(static_cast<float>(-a[k]));
  return p;
}

aFixtureDiphone MakeDiphone(const std::string& Name, unsigned Frames, unsigned Period, unsigned Order) {
  aFixtureDiphone d;
  d.name = Name;
  d.midFrame = Frames / 2;
  // Seeding from the name gives repeated calls the same noise. The hash depends on the standard
  // library, so no test should expect particular noise values.
  std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(Name)));
  std::uniform_int_distribution<int> noise(-60, 60);
  // The extra period leaves room after the last mark: 6 frames of 160 give 1120 samples, with
  // marks at 160 to 960.
  const unsigned samples = Period * (Frames + 1);
  d.residual.resize(samples);
  for (unsigned i = 0; i < samples; ++i) d.residual[i] = static_cast<int16_t>(noise(random));
  for (unsigned f = 0; f < Frames; ++f) {
    const unsigned mark = Period * (f + 1);
    d.times.push_back(float(mark) / 16000.0f);
    d.residual[mark] = 6000;
    std::vector<double> hertz;
    // For order 16 the resonances start at 400 to 6700 Hz and rise 15 Hz per frame, which must
    // stay below the 8000 Hz limit. An odd order is rounded down, since resonances come in pairs
    // of coefficients.
    for (unsigned k = 0; k < Order / 2; ++k) hertz.push_back(400.0 + 900.0 * k + 15.0 * f);
    const std::vector<float> p = ResonancePredictors(hertz, 0.93);
    d.predictors.insert(d.predictors.end(), p.begin(), p.end());
  }
  return d;
}

aGroupDiphone AsReadDiphone(const aFixtureDiphone& Fixture) {
  aGroupDiphone d;
  d.name = Fixture.name;
  d.midFrame = Fixture.midFrame;
  d.samplingRate = 16000;
  // The fixture needs at least one frame here, because the frame count is the divisor.
  d.order = static_cast<uint16_t>(Fixture.predictors.size() / Fixture.times.size());
  d.times = Fixture.times;
  d.predictors = Fixture.predictors;
  // These samples keep full precision, while a residual read back from WriteGroup has been through
  // mu-law.
  d.residual = Fixture.residual;
  return d;
}

namespace {

void Put(std::vector<uint8_t>& Out, const std::string& Text) { Out.insert(Out.end(), Text.begin(), Text.end()); }

void PutFloat(std::vector<uint8_t>& Out, float Value, bool BigEndian) {
  uint32_t word;
  std::memcpy(&word, &Value, sizeof word);
  // Shifting the word makes the output independent of the host's byte order: 1.0 is 3F 80 00 00
  // big-endian and 00 00 80 3F little-endian.
  for (int i = 0; i < 4; ++i) Out.push_back(static_cast<uint8_t>(word >> (8 * (BigEndian ? 3 - i : i))));
}

void PutBigLong(std::vector<uint8_t>& Out, uint32_t Value) {
  for (int i = 3; i >= 0; --i) Out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WriteGroup(const std::vector<aFixtureDiphone>& Diphones, bool BigEndian, bool Crlf) {
  const std::string eol = Crlf ? "\r\n" : "\n";
  std::vector<uint8_t> body;
  std::string index;
  for (const aFixtureDiphone& d : Diphones) {
    const size_t order = d.times.empty() ? 0 : d.predictors.size() / d.times.size();
    // Offsets count from the start of the body, not of the file, so the index can be written
    // without knowing its own length.
    const size_t track = body.size();
    Put(body, "EST_File Track\nDataType binary\nNumFrames " + std::to_string(d.times.size()) + "\nByteOrder " +
                  (BigEndian ? "10" : "01") + "\nNumChannels " + std::to_string(order + 1) +
                  "\nBreaksPresent true\nCommentChar ;\n\nChannel_0 lpc_0\nEST_Header_End\n");
    // A frame is its time, a break flag, the lpc_0 channel and then the predictors. The header's
    // channel count leaves out the first two, so order 16 means 17 channels but 19 floats, or 76
    // bytes.
    for (size_t f = 0; f < d.times.size(); ++f) {
      PutFloat(body, d.times[f], BigEndian);
      PutFloat(body, 1.0f, BigEndian);
      PutFloat(body, 1000.0f, BigEndian);
      for (size_t k = 0; k < order; ++k) PutFloat(body, d.predictors[f * order + k], BigEndian);
    }
    const size_t residual = body.size();
    // The residual's header is six big-endian words whatever BigEndian says: the ".snd" mark, the
    // header's 24 bytes, the data size, format 1 for mu-law, the rate and one channel. At one byte
    // per sample, the size equals the sample count.
    PutBigLong(body, 0x2e736e64);
    PutBigLong(body, 24);
    PutBigLong(body, static_cast<uint32_t>(d.residual.size()));
    PutBigLong(body, 1);
    PutBigLong(body, 16000);
    PutBigLong(body, 1);
    for (int16_t s : d.residual) body.push_back(LinearToMuLaw(s));
    index += d.name + " " + std::to_string(track) + " " + std::to_string(residual) + " " + std::to_string(d.midFrame) +
             eol;
  }
  std::vector<uint8_t> file;
  Put(file, "EST_File index" + eol + "DataType ascii" + eol + "NumEntries " + std::to_string(Diphones.size()) + eol +
                "IndexName test" + eol + "DataFormat grouped" + eol + "Version 2" + eol +
                "track_file_format est_binary" + eol + "sig_file_format snd" + eol + "EST_Header_End" + eol);
  Put(file, index);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::string FixtureFolder() {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("voicedata-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // The process id and counter keep names apart within and between running processes. Ids are
  // reused, though, so leftovers of an earlier run are removed first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}
