// The growing byte stream: growth steps, reading back what was written,
// seeking inside the written bytes only, putting back, freezing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "chanpack/binary_stream.h"

namespace {

void WriteBytes(std::ostream& stream, std::size_t count) {
  for (std::size_t at = 0; at < count; ++at) stream.put(static_cast<char>(at));
}

TEST(BinaryStreamTest, GrowthFollowsTheInitialSize) {
  // The first storage is the initial size (4096 below 32); then it grows by
  // the step, capped at 4096 once storage exists, or by half of what it
  // holds when that is more.
  struct aCase {
    std::size_t initial, firstCapacity, secondCapacity;
  } cases[] = {{100, 100, 200}, {10000, 10000, 15000}, {0, 4096, 8192}, {31, 4096, 8192}, {32, 32, 64}};
  for (const auto& growth : cases) {
    aBinaryStream stream(growth.initial);
    EXPECT_EQ(stream.buffer().capacity(), 0u);
    stream.put('a');
    EXPECT_EQ(stream.buffer().capacity(), growth.firstCapacity) << growth.initial;
    WriteBytes(stream, growth.firstCapacity);
    EXPECT_EQ(stream.buffer().capacity(), growth.secondCapacity) << growth.initial;
    EXPECT_EQ(stream.buffer().size(), growth.firstCapacity + 1);
  }
}

TEST(BinaryStreamTest, LongStreamsGrowGeometrically) {
  // Growing by a fixed step copied everything before each step: quadratic in
  // the length. Count the growths of an 8 MB stream written in small pieces
  // and check that nothing was lost on the way.
  aBinaryStream stream(0);
  std::size_t growths = 0;
  std::size_t capacity = 0;
  char piece[1000];
  constexpr std::size_t pieces = 8000;
  for (std::size_t at = 0; at < pieces; ++at) {
    std::fill(std::begin(piece), std::end(piece), static_cast<char>(at));
    stream.write(piece, sizeof piece);
    if (stream.buffer().capacity() != capacity) {
      EXPECT_GE(stream.buffer().capacity(), capacity + capacity / 2);
      capacity = stream.buffer().capacity();
      ++growths;
    }
  }
  ASSERT_TRUE(stream.good());
  EXPECT_LE(growths, 25u);
  ASSERT_EQ(stream.buffer().size(), pieces * sizeof piece);
  for (std::size_t at = 0; at < pieces; at += 997)
    EXPECT_EQ(stream.buffer().data()[at * sizeof piece + 999], static_cast<uint8_t>(at)) << at;
  stream.seekg(-1, std::ios_base::end);
  EXPECT_EQ(stream.get(), static_cast<int>((pieces - 1) % 256));
}

TEST(BinaryStreamTest, ReadsBackExactlyWhatWasWritten) {
  aBinaryStream stream(16);
  stream.write("abcdef", 6);
  char read[8] = {};
  stream.read(read, 8);
  EXPECT_EQ(stream.gcount(), 6);
  EXPECT_EQ(std::string(read, 6), "abcdef");
  EXPECT_TRUE(stream.eof());
}

TEST(BinaryStreamTest, SeeksOnlyWithinTheWrittenBytes) {
  aBinaryStream stream(0);
  stream.write("0123456789", 10);
  aBinaryStreamBuffer& buffer = stream.buffer();
  EXPECT_EQ(buffer.pubseekoff(11, std::ios_base::beg, std::ios_base::in), std::streampos(-1));
  EXPECT_EQ(buffer.pubseekoff(-1, std::ios_base::beg, std::ios_base::out), std::streampos(-1));
  EXPECT_EQ(buffer.pubseekoff(1, std::ios_base::cur, std::ios_base::in | std::ios_base::out), std::streampos(-1));
  EXPECT_EQ(buffer.sgetc(), '0');  // unchanged by the refused seeks

  EXPECT_EQ(buffer.pubseekoff(-3, std::ios_base::end, std::ios_base::in), std::streampos(7));
  EXPECT_EQ(buffer.sgetc(), '7');
  EXPECT_EQ(buffer.pubseekoff(2, std::ios_base::beg, std::ios_base::in | std::ios_base::out), std::streampos(2));
  buffer.sputc('X');
  EXPECT_EQ(buffer.size(), 10u);  // overwriting keeps the high-water mark
  EXPECT_EQ(buffer.sgetc(), 'X');
  EXPECT_EQ(buffer.pubseekoff(10, std::ios_base::beg, std::ios_base::in), std::streampos(10));
  EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof());
}

TEST(BinaryStreamTest, PutsBackOnlyAfterTheStart) {
  aBinaryStream stream(0);
  EXPECT_EQ(stream.buffer().sputbackc('a'), std::char_traits<char>::eof());
  stream.write("ab", 2);
  EXPECT_EQ(stream.buffer().sbumpc(), 'a');
  EXPECT_EQ(stream.buffer().sputbackc('z'), 'z');
  EXPECT_EQ(stream.buffer().sbumpc(), 'z');
}

TEST(BinaryStreamTest, FrozenBufferKeepsItsBytesAndStopsGrowing) {
  const uint8_t* kept = nullptr;
  {
    anOutputBinaryStream stream(32);
    WriteBytes(stream, 32);
    stream.buffer().freeze(true);
    stream.put('x');
    EXPECT_TRUE(stream.fail());
    kept = stream.buffer().data();
    EXPECT_EQ(stream.buffer().size(), 32u);
  }
  EXPECT_EQ(kept[31], 31);
  std::free(const_cast<uint8_t*>(kept));

  anOutputBinaryStream thawed(32);
  WriteBytes(thawed, 4);
  thawed.buffer().freeze(true);
  thawed.buffer().freeze(false);
  WriteBytes(thawed, 40);
  EXPECT_TRUE(thawed.good());
  EXPECT_EQ(thawed.buffer().size(), 44u);
}

}  // namespace
