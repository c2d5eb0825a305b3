/*
 * Checks the 16-bit words that the frame writer puts on a stream for versions 1 and 2. Start
 * commands and bookmarks gather in a command frame inside the writer; a data frame, a lack of room
 * or a text bookmark pushes it out, while version 2 writes the stream start at once. The tests
 * call writeStreamStart before sending frames or bookmarks, then read the stream or the pending
 * command frame by word index. Frames take 23 words in version 1 and 26 in version 2, except the
 * start frame, which has 23 in both.
 */
#include "cataie/frame_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "cataie/voice_source.h"

namespace {

// googletest builds a new fixture for each test, so no pending command passes from one test to the
// next. The stream is declared before the writer that points to it and is therefore destroyed
// after it.
class FrameWriterTest : public ::testing::Test {
 protected:
  FrameWriterTest() {
    writer.setOutput(&out);
    voice.setGenderPresets(maleVoice);
  }
  // Reads the stream in host order, so the indexes and values fit only a writer left in host
  // order. An odd last byte is dropped: 57 bytes give 28 words.
  std::vector<uint16_t> words() const {
    const std::string s = out.str();
    std::vector<uint16_t> w(s.size() / 2);
    std::memcpy(w.data(), s.data(), w.size() * 2);
    return w;
  }
  // Sends one data frame with fixed contents, so a test varies just type, length and residual. The
  // coefficients run from 100 to 115 and land in words 6 to 21 of the frame.
  void frame(uint16_t type, uint16_t length, const std::vector<int16_t>& residual = {}) {
    int16_t coefficients[16];
    for (int i = 0; i < 16; ++i) coefficients[i] = static_cast<int16_t>(100 + i);
    writer.writeFrame(type, 400, 'a', 2, length, coefficients, 4096, residual.data(),
                      static_cast<uint32_t>(residual.size()), voice);
  }

  std::ostringstream out;
  aDotRFrameWriter writer;
  aVoiceParametersController voice;
};

TEST_F(FrameWriterTest, VersionTwoStartsWithACommandFrameThenTakes52Bytes) {
  writer.writeStreamStart(11025, 14, voice, 2);
  const std::vector<uint16_t> start = words();
  ASSERT_EQ(out.str().size(), 46u);
  // Command 1 stands alone at word 2; after it come pairs of command number and value, such as 2
  // with the rate 11025. Command 11 carries the stream version, and zeros fill the frame up to 23
  // words.
  const std::vector<uint16_t> expected{0x8000, 0x8000, 1, 2, 11025, 3, 14, 6, 8192, 7, 4915, 8, 9830, 9, 819, 11, 2,
                                       0, 0, 0, 0, 0, 0};
  EXPECT_EQ(start, expected);
  EXPECT_FALSE(writer.pending());
  frame(3, 80);
  const std::vector<uint16_t> all = words();
  ASSERT_EQ(out.str().size(), 46u + 52u) << "no pending commands to write";
  const std::vector<uint16_t> data(all.begin() + 23, all.end());
  EXPECT_EQ(data[0], 0x8000);
  EXPECT_EQ(data[1], 3);
  EXPECT_EQ(data[2], 400);
  EXPECT_EQ(data[3], 'a');
  EXPECT_EQ(data[4], 2) << "stress level";
  EXPECT_EQ(data[5], 80);
  EXPECT_EQ(data[6], 100);
  EXPECT_EQ(data[21], 115);
  EXPECT_EQ(data[22], 4096);
  // Words 23 to 25 come from the voice and make the difference between 46 and 52 bytes.
  EXPECT_EQ(data[23], 5000) << "open quotient x 100";
  EXPECT_EQ(data[24], 3000);
  EXPECT_EQ(data[25], 6000);
}

TEST_F(FrameWriterTest, VersionOneKeepsStartCommandsUntilTheFirstDataFrame) {
  writer.writeStreamStart(8000, 12, voice, 1);
  EXPECT_TRUE(out.str().empty());
  EXPECT_TRUE(writer.pending());
  frame(1, 50);
  const std::vector<uint16_t> all = words();
  ASSERT_EQ(all.size(), 46u);
  EXPECT_EQ(all[1], 0x8000);
  EXPECT_EQ(all[4], 8000);
  EXPECT_EQ(all[15], 0) << "no command 11";
  EXPECT_EQ(all[23 + 1], 1);
  EXPECT_EQ(all[23 + 5], 50);
}

// A reader stops at a frame whose type is not 1, 2, 3 or 0x8000, so the
// closing frame (type 0) that ends each read is never written: the frames
// after it must still reach the synthesizer.
TEST_F(FrameWriterTest, AClosingFrameIsNotWritten) {
  writer.writeStreamStart(8000, 12, voice, 1);
  frame(0, 5);
  EXPECT_TRUE(out.str().empty());
  EXPECT_TRUE(writer.pending()) << "the start commands wait for a data frame";
  frame(3, 60);
  frame(0, 5);
  const std::vector<uint16_t> all = words();
  ASSERT_EQ(all.size(), 2u * 23u) << "the command frame and the voiced frame only";
  EXPECT_EQ(all[1], 0x8000);
  EXPECT_EQ(all[23 + 1], 3);
  EXPECT_EQ(all[23 + 5], 60);
}

TEST_F(FrameWriterTest, UseResidualFramesCarryTheirWords) {
  writer.writeStreamStart(11025, 14, voice, 2);
  // Dropping the start frame lets the data frame begin at word 0, so its residual begins at word
  // 26.
  out.str("");
  std::vector<int16_t> residual(1200);
  for (std::size_t i = 0; i < residual.size(); ++i) residual[i] = static_cast<int16_t>(i + 1);
  struct Case { uint16_t length; std::size_t given; std::size_t bytes; uint16_t last; };
  // The frame carries as many residual words as its length says, up to 1024 (2048 bytes). Words
  // are copied from the given ones up to 800, and the rest are zero: length 10 with 3 given ends
  // in seven zeros.
  const Case cases[] = {{80, 1200, 52 + 160, 80}, {1000, 1200, 52 + 2000, 0}, {2000, 1200, 52 + 2048, 0},
                        {10, 3, 52 + 20, 0}};
  for (const Case& c : cases) {
    out.str("");
    frame(2, c.length, std::vector<int16_t>(residual.begin(), residual.begin() + std::ptrdiff_t(c.given)));
    ASSERT_EQ(out.str().size(), c.bytes) << c.length;
    const std::vector<uint16_t> all = words();
    EXPECT_EQ(all.back(), c.last) << c.length;
    if (c.length == 1000) {
      EXPECT_EQ(all[26 + 799], 800);
      EXPECT_EQ(all[26 + 800], 0) << "words past 800 are not copied";
    }
  }
}

TEST_F(FrameWriterTest, BookmarksFillTheCommandFrame) {
  writer.writeStreamStart(11025, 14, voice, 2);
  out.str("");
  for (int i = 0; i < 4; ++i) writer.writeBookmark(aBookMarkElement(aBookMarkType(0x20), 7));
  EXPECT_TRUE(out.str().empty());
  // The pointer is taken once and read again after the flush below, so the command frame must keep
  // its words in the same place.
  const uint16_t* command = writer.commandFrame().words();
  EXPECT_EQ(command[2], 15);
  EXPECT_EQ(command[3], 0);
  EXPECT_EQ(command[4], 0x20);
  EXPECT_EQ(command[6], 7);
  EXPECT_EQ(command[20], 15);
  // Each bookmark takes six words from word 2 on: 2 + 4 * 6 = 26, which leaves no room for a
  // fifth.
  EXPECT_EQ(writer.commandFrame().commandInterface()->position(), 26);
  writer.writeBookmark(aBookMarkElement(aBookMarkType(0x20), 8));
  EXPECT_EQ(out.str().size(), 52u) << "the fifth flushes";
  EXPECT_EQ(writer.commandFrame().commandInterface()->position(), 8);

  // Numbered bookmarks (command 14), high word first.
  writer.writeNumberBookmark(0x00012345);
  EXPECT_EQ(command[8], 14);
  EXPECT_EQ(command[9], 1);
  EXPECT_EQ(command[10], 0x2345);
}

TEST_F(FrameWriterTest, BookmarkKindsAndTextBytes) {
  writer.writeStreamStart(11025, 14, voice, 2);
  out.str("");
  writer.writeBookmark(aBookMarkElement());
  EXPECT_FALSE(writer.pending()) << "kind 0 writes nothing";
  writer.writeBookmark(aBookMarkElement(uint32_t(0x10002)));
  writer.writeBookmark(aBookMarkElement(9, 'k'));
  const uint16_t* command = writer.commandFrame().words();
  // A bookmark is 15, then kind and value as high and low words, then one extra word. 0x10002 is
  // split into 1 and 2, and the character 'k' goes in the extra word.
  EXPECT_EQ((std::vector<uint16_t>(command + 2, command + 14)),
            (std::vector<uint16_t>{15, 0, 1, 1, 2, 0, 15, 0, 4, 0, 9, 'k'}));
  // Text cannot wait in the command frame: the frame goes out at once with the text's length, and
  // the bare bytes follow it.
  writer.writeBookmark(aBookMarkElement(std::string("hello")));
  const std::string s = out.str();
  ASSERT_EQ(s.size(), 52u + 5u);
  EXPECT_EQ(s.substr(52), "hello");
  EXPECT_EQ(words()[14], 15);
  EXPECT_EQ(words()[18], 5) << "text length, low word";
}

TEST_F(FrameWriterTest, VersionOneRoomEndsAtWord22) {
  writer.writeStreamStart(11025, 14, voice, 1);
  writer.writeBookmark(aBookMarkElement(aBookMarkType(0x20), 1));  // words 15 to 20
  writer.writeBookmark(aBookMarkElement(aBookMarkType(0x20), 2));  // would end at 26: flushes
  ASSERT_EQ(out.str().size(), 46u);
  EXPECT_EQ(words()[15], 15);
  EXPECT_EQ(words()[21], 0);
  EXPECT_EQ(writer.commandFrame().words()[2], 15);
}

TEST_F(FrameWriterTest, ReversedWordsAndInvalidVersion) {
  writer.setHostOrder(false);
  writer.writeStreamStart(11025, 14, voice, 2);
  const std::string s = out.str();
  ASSERT_EQ(s.size(), 46u);
  // Word 0 is 0x8000 and word 2 is 1, each with its high byte first. This is the reversed order on
  // a little-endian host.
  EXPECT_EQ(static_cast<uint8_t>(s[0]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(s[1]), 0x00);
  EXPECT_EQ(static_cast<uint8_t>(s[4]), 0x00);
  EXPECT_EQ(static_cast<uint8_t>(s[5]), 0x01);
  try {
    writer.writeStreamStart(11025, 14, voice, 3);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "invalid version");
  }
  aDotRFrameWriter silent;
  silent.writeStreamStart(11025, 14, voice, 2);
  EXPECT_FALSE(silent.failed()) << "no stream, nothing written";
}

}  // namespace
