// The audio format word, the 8-bit encoders and the output step.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "wavesynt/audio_format.h"
#include "wavesynt/fixed_formant.h"
#include "wavesynt/sample_conversion.h"
#include "wavesynt/sample_output.h"

namespace {

// Only an encoding the synthesizers produce: a word whose fields are in
// range but that no encoder writes would label 16-bit samples as it.
TEST(AudioFormatTest, ValidOnlyForTheEncodingsTheSynthesizersProduce) {
  // The rate in the low 20 bits is not judged: 0 and 0xFFFFF both pass with a valid encoding.
  // Several refused words differ from an accepted one in a single encoding digit, such as
  // 0x21103E80 beside 0x21202B11.
  const struct {
    anAudioFormat format;
    bool valid;
  } cases[] = {
      {0x12100000, true},  {0x12102B11, true},  {0x121FFFFF, true},  {0x11202B11, true},  {0x21202B11, true},
      {0x31202B11, true},  {0x71202B11, true},  {0x42102B11, false}, {0x52102B11, false}, {0x62102B11, false},
      {0x18302B11, false}, {0x41203E80, false}, {0x11103E80, false}, {0x21103E80, false}, {0x18203E80, false},
      {0x11303E80, false}, {0x22102B11, false}, {0x02102B11, false}, {0x82102B11, false}, {0x10102B11, false},
      {0x19102B11, false}, {0x12002B11, false}, {0x12402B11, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidAudioFormat(c.format), c.valid) << std::hex << c.format;
}

TEST(AudioFormatTest, DefaultsAndFields) {
  EXPECT_EQ(defaultAudioFormat, 0x12102B11u);
  EXPECT_EQ(OutputEncoding(defaultAudioFormat), linear16Encoding);
  EXPECT_EQ(SamplingRateOf(defaultAudioFormat), 11025u);
  EXPECT_EQ(BytesPerSample(0x21201F40), 1u);
  EXPECT_EQ(BytesPerSample(defaultAudioFormat), 2u);
}

TEST(SampleConversionTest, SaturatesAndTurnsNaNIntoZero) {
  // NaN needs a row of its own because it fails every range comparison, so limits alone would not
  // catch it. The halves 2.5 and -2.5 show rounding away from zero, while truncation goes toward
  // it.
  const float nan = std::nanf("");
  const struct {
    double value;
    int16_t truncated, rounded;
  } cases[] = {
      {1.9, 1, 2},
      {-1.9, -1, -2},
      {2.5, 2, 3},
      {-2.5, -2, -3},
      {32767.4, 32767, 32767},
      {40000.0, 32767, 32767},
      {-32768.6, -32768, -32768},
      {-1e30, -32768, -32768},
      {nan, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncatedSample(c.value), c.truncated) << c.value;
    EXPECT_EQ(RoundedSample(static_cast<float>(c.value)), c.rounded) << c.value;
  }
}

struct anEncoderCase {
  // Serves the failure message alone, since a function pointer would not tell which encoder
  // failed.
  const char* name;
  anEightBitEncoder encoder;
  int16_t sample;
  uint8_t byte;
};

TEST(EncoderTest, KnownSamplesGiveKnownBytes) {
  const anEncoderCase cases[] = {
      {"unsigned", LinearToUnsigned8, -32768, 0x00},
      {"unsigned", LinearToUnsigned8, -1, 0x7F},
      {"unsigned", LinearToUnsigned8, 0, 0x80},
      {"unsigned", LinearToUnsigned8, 32767, 0xFF},
      {"reversed", LinearToReversedSegmentCode, 0, 0xFF},
      {"reversed", LinearToReversedSegmentCode, 1, 0xFF},
      {"reversed", LinearToReversedSegmentCode, -1, 0xFF},
      {"reversed", LinearToReversedSegmentCode, 100, 0xCF},
      {"reversed", LinearToReversedSegmentCode, -100, 0xCE},
      {"reversed", LinearToReversedSegmentCode, 32767, 0x01},
      {"reversed", LinearToReversedSegmentCode, -32768, 0x00},
      {"segment", LinearToSegmentCode, 0, 0xFF},
      {"segment", LinearToSegmentCode, 100, 0x75},
      {"segment", LinearToSegmentCode, -100, 0xF5},
      // The product is taken in double: a float product would give 110 and 0x4F.
      {"segment", LinearToSegmentCode, 1000, 0x50},
      {"segment", LinearToSegmentCode, 32767, 0x03},
      {"segment", LinearToSegmentCode, -32768, 0x83},
      {"a-law", LinearToALawCode, 0, 0xD5},
      {"a-law", LinearToALawCode, 4546, 0x05},
      {"a-law", LinearToALawCode, -4546, 0x85},
      {"a-law", LinearToALawCode, 19091, 0x25},
  };
  // The samples are unscaled 16-bit values; the gain goes in as an argument, so the expected bytes
  // hold for encoderGain and would change with it.
  for (const anEncoderCase& c : cases)
    EXPECT_EQ(c.encoder(c.sample, encoderGain), c.byte) << c.name << " " << c.sample;
}

TEST(EncoderTest, SegmentCodeIsTheMuLawCodeOfEightTimesTheValueWithBit7Inverted) {
  // An independent mu-law encoder of a 16-bit value (bias 132).
  const auto muLaw = [](int32_t value) {
    const uint32_t sign = value < 0 ? 0x80 : 0;
    // Adding 132 puts the leading bit at 128 or above, so the search below can end at exponent 0.
    // For a value of 80 the magnitude is 212, the exponent 0 and the mantissa 26 & 15 = 10. The
    // code is then the complement of 0x0A, 0xF5, and inverting bit 7 gives 0x75.
    int32_t magnitude = (value < 0 ? -value : value) + 132;
    if (magnitude > 32767) magnitude = 32767;
    uint32_t exponent = 7;
    while (exponent > 0 && (magnitude & (0x4000 >> (7 - exponent))) == 0) --exponent;
    const uint32_t mantissa = (magnitude >> (exponent + 3)) & 0xF;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
  };
  // The counter is wider than a sample, so stepping past 32767 ends the loop instead of wrapping
  // round.
  for (int32_t sample = -32768; sample <= 32767; sample += 7) {
    const auto v = static_cast<int16_t>(static_cast<double>(sample) * static_cast<double>(encoderGain));
    // Zero breaks the rule: the mu-law code 0xFF with bit 7 inverted would be 0x7F, but the
    // segment encoder gives 0xFF.
    if (v == 0) continue;
    // ASSERT stops at the first mismatch, where EXPECT could print thousands of them.
    ASSERT_EQ(LinearToSegmentCode(static_cast<int16_t>(sample), encoderGain), muLaw(8 * v) ^ 0x80) << sample;
  }
}

TEST(EncoderTest, ALawTableRowsOfTheFirstPublishedEdition) {
  const struct {
    uint8_t muLaw, aLaw;
  } rows[] = {{0x00, 0x2A}, {0x0F, 0x25}, {0x2F, 0x05}, {0x7F, 0x55},
              {0x80, 0xAA}, {0xAF, 0x85}, {0xFF, 0xD5}};
  // The cast to int matters in the message, as a uint8_t would be streamed as a character.
  for (const auto& row : rows) EXPECT_EQ(theMuLawToALawTable[row.muLaw], row.aLaw) << int(row.muLaw);
  // The two halves differ only in the sign bit.
  for (int code = 0; code < 128; ++code)
    EXPECT_EQ(theMuLawToALawTable[code] | 0x80, theMuLawToALawTable[code + 128]) << code;
}

TEST(EncoderTest, OnlyTheFourEightBitEncodingsHaveAnEncoder) {
  // The words differ in their rate bits, two of them having none at all, so the choice must rest
  // on the encoding fields.
  EXPECT_EQ(EncoderFor(0x11201F40), &LinearToUnsigned8);
  EXPECT_EQ(EncoderFor(0x21200000), &LinearToSegmentCode);
  EXPECT_EQ(EncoderFor(0x31202B11), &LinearToALawCode);
  EXPECT_EQ(EncoderFor(0x71200000), &LinearToReversedSegmentCode);
  for (const anAudioFormat other : {0x12100000u, 0x21100000u, 0x41200000u, 0x21300000u, 0u})
    EXPECT_EQ(EncoderFor(other), nullptr) << std::hex << other;
}

// A synthesizer's output side with a queue the test fills.
class aTestOutput : public aSampleOutput {};

std::string Written(aTestOutput& output, const std::vector<int16_t>& samples) {
  // Replaces the whole queue, so calls do not add up. Byte order, encoding and formants set on the
  // output do persist from one call to the next.
  output.samples() = samples;
  std::ostringstream stream(std::ios::binary);
  WriteSynthesizedSamples(stream, output);
  return stream.str();
}

TEST(OutputStepTest, SixteenBitWordsInHostOrderOrHighByteFirst) {
  aTestOutput output;
  // The bytes expected here are those of a little-endian host: -2 is 0xFFFE and goes out as FE FF.
  // The second check does not depend on the host.
  EXPECT_EQ(Written(output, {0x1234, -2}), std::string("\x34\x12\xFE\xFF", 4));
  output.setHostByteOrder(false);
  EXPECT_EQ(Written(output, {0x1234, -2}), std::string("\x12\x34\xFF\xFE", 4));
}

TEST(OutputStepTest, EncodingsWithoutEncoderGoOutAsTwoBytesPerSample) {
  aTestOutput output;
  output.setOutputEncoding(0x21100000);  // segment code with the third field 1
  EXPECT_EQ(Written(output, {1, 2, 3}).size(), 6u);
  // The size by format and the bytes written differ for this word: BytesPerSample says 1, while
  // the three samples above took six bytes.
  EXPECT_EQ(BytesPerSample(0x21100000), 1u);
}

TEST(OutputStepTest, EightBitEncodingsWriteOneByteWithTheOutputGain) {
  aTestOutput output;
  output.setOutputEncoding(0x21201F40);
  // These are the bytes the encoder test expects for the same samples with encoderGain, which
  // shows that the output step applies that gain.
  EXPECT_EQ(Written(output, {0, 100, -100, 1000}), std::string("\xFF\x75\xF5\x50", 4));
  output.setOutputEncoding(0x11200000);
  // The explicit length is needed because the first byte is NUL, where a plain literal would end.
  EXPECT_EQ(Written(output, {-32768, 32767}), std::string("\x00\xFF", 2));
}

TEST(OutputStepTest, QueueIsEmptyAfterwardsSoASecondStepWritesNothing) {
  aTestOutput output;
  EXPECT_EQ(Written(output, {5, 6, 7}).size(), 6u);
  EXPECT_TRUE(output.samples().empty());
  std::ostringstream stream(std::ios::binary);
  // The stream is a new one, so any byte in it would have to come from samples left in the queue.
  WriteSynthesizedSamples(stream, output);
  EXPECT_TRUE(stream.str().empty());
}

TEST(OutputStepTest, FixedFormantsFilterBeforeEncoding) {
  aFixedFormantList formants;
  formants.addDefaultFixedFormants();
  aTestOutput output;
  output.setFixedFormants(&formants);
  const std::vector<int16_t> samples = {1000, -1000, 1000, -1000, 1000};
  std::vector<int16_t> expected = samples;
  // The same list filters here and again in the output step, so the test also requires that apply
  // carry nothing over from one call to the next.
  formants.apply(expected.data(), expected.size());
  // Without this a filter that changed nothing would let the comparison below pass without proving
  // anything.
  ASSERT_NE(expected, samples);
  const std::string bytes = Written(output, samples);
  ASSERT_EQ(bytes.size(), 10u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Each byte goes through uint8_t first. A plain char of 0xFE may be negative, and its sign
    // bits would then overwrite the high byte in the OR.
    const auto word = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                           (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    EXPECT_EQ(word, expected[i]) << i;
  }
}

}  // namespace
