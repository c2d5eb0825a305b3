/*
 * Checks the mu-law coding and the grouped diphone reader against files built in memory by the
 * fixture. Reading has two stages: open takes the header and index lines, and readDiphone later
 * checks one diphone's track and residual. The tests therefore expect a bad header or index line
 * to fail open with no entries left, while damage inside one diphone leaves open and the other
 * diphones working.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "group_fixture.h"
#include "voicedata/group_file.h"
#include "voicedata/mu_law.h"

namespace {

TEST(MuLawTest, DecodesTheSegmentEndsAndRoundTripsEveryCode) {
  EXPECT_EQ(MuLawToLinear(0xFF), 0);
  // A set top bit means a positive sample, and the other bits are stored inverted. So 0x80 is the
  // largest code, (15 * 8 + 132) * 128 - 132 = 32124, and 0xFE the smallest step above zero, (8 +
  // 132) - 132 = 8.
  EXPECT_EQ(MuLawToLinear(0x80), 32124);
  EXPECT_EQ(MuLawToLinear(0x00), -32124);
  EXPECT_EQ(MuLawToLinear(0xFE), 8);
  EXPECT_EQ(MuLawToLinear(0x7E), -8);
  for (int b = 0; b < 256; ++b) {
    if (b == 0x7F) continue;  // negative zero decodes to the same sample as 0xFF
    EXPECT_EQ(LinearToMuLaw(MuLawToLinear(uint8_t(b))), b) << b;
  }
}

TEST(GroupFileTest, ReadsEveryDiphoneInEitherTrackByteOrderAndLineEnd) {
  // The two differ in frame count, period and order (16 by default, 10 here), so values taken from
  // the wrong diphone would show.
  const std::vector<aFixtureDiphone> diphones = {MakeDiphone("pau-t", 6, 160), MakeDiphone("t-aa", 9, 120, 10)};
  for (const bool big : {false, true})
    for (const bool crlf : {false, true}) {
      const std::vector<uint8_t> bytes = WriteGroup(diphones, big, crlf);
      aGroupFile group;
      std::string error;
      ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << error;
      ASSERT_EQ(group.entries().size(), 2u);
      for (size_t i = 0; i < diphones.size(); ++i) {
        const aFixtureDiphone& want = diphones[i];
        aGroupDiphone got;
        ASSERT_TRUE(group.readDiphone(i, got, error)) << error;
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.midFrame, want.midFrame);
        EXPECT_EQ(got.samplingRate, 16000u);
        EXPECT_EQ(got.times, want.times);
        EXPECT_EQ(got.predictors, want.predictors);
        EXPECT_EQ(got.order, want.predictors.size() / want.times.size());
        ASSERT_EQ(got.residual.size(), want.residual.size());
        // Mu-law coding loses precision, so the expected sample is the original after one trip
        // through the coder: a pulse of 6000 reads back as 5884.
        for (size_t s = 0; s < want.residual.size(); ++s)
          ASSERT_EQ(got.residual[s], MuLawToLinear(LinearToMuLaw(want.residual[s]))) << s;
      }
    }
}

// Each fault costs only its own diphone: the others still read.
TEST(GroupFileTest, ADiphoneThatRunsPastItsDataIsRefusedAlone) {
  struct aCase {
    const char* what;
    void (*spoil)(aFixtureDiphone&);
  };
  // With six frames the valid middle frames are 0 to 5, so setting 6 is the smallest value out of
  // range. Clearing the frames makes the fixture write a track with zero frames and order 0.
  const aCase cases[] = {
      {"middle frame beyond the frames", [](aFixtureDiphone& d) { d.midFrame = uint32_t(d.times.size()); }},
      {"no frames at all", [](aFixtureDiphone& d) { d.times.clear(), d.predictors.clear(); }},
  };
  for (const aCase& c : cases) {
    std::vector<aFixtureDiphone> diphones = {MakeDiphone("pau-t", 6, 160), MakeDiphone("t-pau", 6, 160)};
    // The fixture is spoilt before writing, so the index offsets are worked out from the spoilt
    // data and the second diphone is still found.
    c.spoil(diphones[0]);
    const std::vector<uint8_t> bytes = WriteGroup(diphones);
    aGroupFile group;
    std::string error;
    ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error)) << c.what;
    aGroupDiphone d;
    EXPECT_FALSE(group.readDiphone(0, d, error)) << c.what;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(group.readDiphone(1, d, error)) << c.what << ": " << error;
  }
}

// Byte surgery on a written group: the track or residual header claims more
// than is there, or is not what the header says.
TEST(GroupFileTest, TrackAndResidualHeadersThatLieAreRefused) {
  const std::vector<uint8_t> good = WriteGroup({MakeDiphone("pau-t", 6, 160), MakeDiphone("t-pau", 6, 160)});
  auto replace = [&good](const std::string& From, const std::string& To) {
    std::vector<uint8_t> bytes = good;
    // The search stops at the first match, which lies in the first diphone's track header; that is
    // why only diphone 0 is expected to fail.
    const auto at = std::search(bytes.begin(), bytes.end(), From.begin(), From.end());
    EXPECT_NE(at, bytes.end()) << From;
    // The expectation above does not stop the lambda, so this return keeps erase from running past
    // the end.
    if (at == bytes.end()) return bytes;
    bytes.erase(at, at + std::ptrdiff_t(From.size()));
    bytes.insert(bytes.begin() + (at - bytes.begin()), To.begin(), To.end());
    return bytes;
  };
  // The first track's text is replaced in place, keeping the offsets right.
  const std::pair<std::string, std::string> cases[] = {
      {"NumFrames 6", "NumFrames 9"},       // frames run into the residual
      {"ByteOrder 01", "ByteOrder 02"},     // no such order
      {"DataType binary", "DataType ascii "},
      {"NumChannels 17", "NumChannels 99"},  // order above 64
  };
  // Each replacement is as long as the text it replaces, down to the trailing space after "ascii",
  // because a shift would spoil the second diphone's offsets too.
  for (const auto& [from, to] : cases) {
    const std::vector<uint8_t> bytes = replace(from, to);
    aGroupFile group;
    std::string error;
    ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error));
    aGroupDiphone d;
    EXPECT_FALSE(group.readDiphone(0, d, error)) << to;
    EXPECT_TRUE(group.readDiphone(1, d, error)) << to << ": " << error;
  }
  // A residual longer than the data left: the last diphone's size word.
  std::vector<uint8_t> bytes = good;
  const uint8_t magic[] = {'.', 's', 'n', 'd'};
  const auto last = std::find_end(bytes.begin(), bytes.end(), magic, magic + 4);
  // The third big-endian word, bytes 8 to 11, is the data size. Here it is 160 * 7 = 1120, or
  // 0x0460, and the change makes it 0x7F60, which is 32608 bytes where 1120 remain.
  last[10] = 0x7F;
  aGroupFile group;
  std::string error;
  ASSERT_TRUE(group.open(bytes.data(), bytes.size(), error));
  aGroupDiphone d;
  EXPECT_TRUE(group.readDiphone(0, d, error)) << error;
  EXPECT_FALSE(group.readDiphone(1, d, error));
  // Not mu-law.
  last[15] = 3;
  EXPECT_FALSE(group.readDiphone(1, d, error));
}

TEST(GroupFileTest, HeadersAndIndexLinesThatDoNotReadAreRefused) {
  // This header is complete but promises one entry, so it is refused by itself and becomes
  // acceptable once a good index line follows.
  const std::string good = "EST_File index\nNumEntries 1\nDataFormat grouped\ntrack_file_format est_binary\n"
                           "sig_file_format snd\nEST_Header_End\n";
  const std::string cases[] = {
      "",
      "EST_File index\nNumEntries 1\n",                                   // no end line
      good.substr(0, good.find("DataFormat")) + "sig_file_format snd\nEST_Header_End\n",
      good,                                                              // no index line
      good + "pau-t 0 10\n",                                             // three fields
      good + "pau-t 0 x 2\n",                                            // not a number
      good + "pau-t 0 -4 2\n",
  };
  for (const std::string& text : cases) {
    aGroupFile group;
    std::string error;
    EXPECT_FALSE(group.open(reinterpret_cast<const uint8_t*>(text.data()), text.size(), error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(group.entries().empty());
  }
  aGroupFile group;
  std::string error;
  // The fields are name, track offset, residual offset and middle frame. The line is well formed,
  // so open takes it, and the order of the offsets is checked only on reading.
  const std::string offsets = good + "pau-t 50 10 2\n";
  ASSERT_TRUE(group.open(reinterpret_cast<const uint8_t*>(offsets.data()), offsets.size(), error));
  aGroupDiphone d;
  EXPECT_FALSE(group.readDiphone(0, d, error));  // track after its residual
  EXPECT_FALSE(group.readDiphone(1, d, error));  // no such entry
}

}  // namespace
