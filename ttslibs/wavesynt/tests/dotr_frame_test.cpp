// Synthesis frame records: sizes, views, the command view and reading and
// writing records in both byte orders.
#include "wavesynt/dotr_frame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "wavesynt/byte_ordered.h"

namespace {

// A 46-byte record is 23 sixteen-bit words and a 52-byte one is 26, so version 2 adds three words
// at the end. The versions just outside the range, 0 and 3, and a negative one must be refused
// with an exception, not given a size.
TEST(FrameCommonInfoTest, SizesForVersionsAndStartValues) {
  EXPECT_EQ(aDotRFrameCommonInfo::frameSizeForVersion(1), 46u);
  EXPECT_EQ(aDotRFrameCommonInfo::frameSizeForVersion(2), 52u);
  for (const int32_t bad : {0, 3, -1}) {
    // ADD_FAILURE is reached only when nothing was thrown. The catch is there to compare the
    // message as well as the type, which EXPECT_THROW alone would not do.
    try {
      aDotRFrameCommonInfo::frameSizeForVersion(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "invalid version");
    }
  }
  const aDotRFrameCommonInfo info;
  EXPECT_EQ(info.version, 1);
  EXPECT_EQ(info.recordSize, 46);
  EXPECT_TRUE(info.sameByteOrder);
  // The constant sits slightly below the exact reciprocal: 1/16384 is 6.103515625e-05, about 15
  // float steps higher. EXPECT_FLOAT_EQ allows four, so replacing the constant by a computed 1.0f
  // / 16384.0f fails here, and would change scaled values.
  EXPECT_FLOAT_EQ(info.inverse16384, 6.10351e-05f);
  EXPECT_LT(info.inverse16384, 1.0f / 16384.0f);
  EXPECT_LT(info.inverse163, 1.0f / 163.84f);
  EXPECT_EQ(info.samplingRate, 0.0f);
}

TEST(ByteOrderedTest, ValuesInTheOtherOrderAreReversed) {
  aByteOrderedShort same(true, 0x1234);
  aByteOrderedShort other(false, 0x1234);
  EXPECT_EQ(same.toHostOrder(), 0x1234);
  EXPECT_EQ(other.toHostOrder(), 0x3412);
  EXPECT_EQ(other.toHostOrder(), 0x3412);  // converted once
  aByteOrderedLong longOther(false, 0x00000100);
  // All four bytes are reversed, not the two halves swapped: 00 00 01 00 becomes 00 01 00 00.
  EXPECT_EQ(longOther.toHostOrder(), 0x00010000u);
  aByteOrderedLong longSame(true, 0x00000100);
  EXPECT_EQ(longSame.toHostOrder(), 0x100u);
  uint32_t word = 0x11223344;
  swapBytes32(word);
  EXPECT_EQ(word, 0x44332211u);

  // The explicit length 2 keeps the zero byte, at which a plain literal would end. On a
  // little-endian host these bytes load as 0x0080, and the swap for the other order makes 0x8000
  // of them.
  std::istringstream stream(std::string("\x80\x00", 2));
  aByteOrderedShort read(false);
  ASSERT_TRUE(read.read(stream));
  EXPECT_EQ(read.toHostOrder(), 0x8000);
  // The two bytes are used up, so the next read has to report failure instead of leaving the old
  // value to pass as a new one.
  EXPECT_FALSE(read.read(stream));
}

TEST(DotRFrameTest, CheckFrameTypeAndValidity) {
  for (const uint16_t type : {1, 2, 3, 0x8000}) EXPECT_EQ(aDotRFrame::checkFrameType(type), type);
  // Zero is the answer for an invalid type, so 0 can never be a valid type itself. The values next
  // to the valid ones, 4, 0x7FFF and 0x8001, show that the match is exact and not a test of the
  // top bit.
  for (const uint16_t type : {0, 4, 0x7FFF, 0x8001, 0xFFFF}) EXPECT_EQ(aDotRFrame::checkFrameType(type), 0);

  aDotRFrameCommonInfo info;
  aDotRFrame frame(info);
  // A record is valid only with both words right: the marker exactly 0x8000 and a known type. The
  // steps below spoil one word at a time while the other stays good.
  EXPECT_FALSE(frame.isValidRecord());
  frame.setMarkerWord(0x8000);
  frame.setTypeWord(3);
  EXPECT_TRUE(frame.isValidRecord());
  frame.setMarkerWord(0x8001);
  EXPECT_FALSE(frame.isValidRecord());
  frame.setMarkerWord(0x8000);
  frame.setTypeWord(4);
  EXPECT_FALSE(frame.isValidRecord());
}

TEST(DotRFrameTest, FrameInterfaceOnlyForTheFramesOwnValidType) {
  aDotRFrameCommonInfo info;
  aDotRFrame frame(info);
  for (const uint16_t type : {1, 2, 3, 0x8000}) {
    frame.setTypeWord(type);
    // Of these twenty pairs only the four with equal types may give a view, so a caller can use
    // the returned pointer as its type check.
    for (const uint16_t requested : {0, 1, 2, 3, 0x8000}) {
      aFrameInterface<aDotRFrame>* view = frame.frameInterface(requested);
      EXPECT_EQ(view != nullptr, requested == type) << type << " " << requested;
      if (view != nullptr) {
        // The view works on the frame it came from, not on a copy; what is set through it shows up
        // in the frame's words.
        EXPECT_EQ(&view->frame(), &frame);
      }
    }
  }
  // Here the requested type equals the frame's own, yet no view is given: equality is not enough,
  // the type must also be valid.
  frame.setTypeWord(0);
  EXPECT_EQ(frame.frameInterface(0), nullptr);
  EXPECT_EQ(frame.commandInterface(), nullptr);
  EXPECT_EQ(frame.useResidualInterface(), nullptr);
}

TEST(DotRFrameTest, DataViewSignednessAndTruncation) {
  aDotRFrameCommonInfo info;
  aDotRFrame frame(info);
  // The type word has to be set first, since dataInterface(3) gives null for a frame of another
  // type and the result is dereferenced at once.
  frame.setTypeWord(3);
  aDataFrameInterface<aDotRFrame>& view = *frame.dataInterface(3);
  view.setPitch(-5);
  view.setPhoneme(0xE9);
  view.setPhonemeNumber(-2);
  // Length is unsigned: 40000 comes back as 40000, while the same bits in the signed gain word
  // read as 40000 - 65536 = -25536.
  view.setLength(40000);
  view.setCoefficient(15, -16384);
  view.setGain(static_cast<int16_t>(40000));
  // Fractions are cut toward zero: 60.9 gives 60 and -30.9 gives -30, where rounding would give 61
  // and -31.
  view.setOpenQuotient(60.9f);
  view.setSpectralTilt(-30.9f);
  view.setAspiration(12.0f);
  EXPECT_EQ(view.pitch(), -5);
  EXPECT_EQ(view.phoneme(), 0xE9);
  EXPECT_EQ(*view.dataWord(1), 0x00E9);  // zero-extended
  EXPECT_EQ(view.phonemeNumber(), -2);
  EXPECT_EQ(view.length(), 40000);
  EXPECT_EQ(view.coefficient(15), -16384);
  // Coefficient 15 is data word 19, and -16384 is stored there as 65536 - 16384 = 0xC000.
  EXPECT_EQ(*view.dataWord(19), 0xC000);
  EXPECT_LT(view.gain(), 0);  // a gain word above 32767 is negative
  EXPECT_EQ(view.openQuotient(), 60.0f);
  EXPECT_EQ(view.spectralTilt(), -30.0f);
  EXPECT_EQ(view.aspiration(), 12.0f);
  view.setAspiration(1e9f);  // saturates, as a stored sample does
  EXPECT_EQ(view.aspiration(), 32767.0f);
  // Data words start after the marker and the type, so data word 0, the pitch, is word 2 of the
  // record.
  EXPECT_EQ(frame.words()[2], static_cast<uint16_t>(-5));
}

// ---------------------------------------------------------------------------
// The command view

class aCommandViewTest : public ::testing::Test {
 protected:
  // The type word is written before the view is asked for; in the other order commandInterface()
  // would give null and each test would start without a view.
  aCommandViewTest() : frame(info) {
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(0x8000);
    view = frame.commandInterface();
  }
  // Writes behind the view's back, from word 2 on: the position does not move, so decoding starts
  // at the first word given here.
  void setDataWords(std::initializer_list<uint16_t> words) {
    unsigned at = 2;
    for (const uint16_t word : words) frame.words()[at++] = word;
  }

  // Must stay declared before the frame: members are initialized in this order, and the frame is
  // constructed from it.
  aDotRFrameCommonInfo info;
  aDotRFrame frame;
  aDotRFrame::aCommandFrame* view = nullptr;
  aCommandArguments arguments{};
};

// The words lie at 2 to 7: code 1 without arguments, code 2 with 11025, code 3 with 14, then the
// ending 0. Each nextCommand() steps over the current code and its arguments and fetches those of
// the code it lands on. The position stays on the 0 at word 7.
TEST_F(aCommandViewTest, DecodesCodesWithTheirArgumentsUpToTheEnd) {
  setDataWords({1, 2, 11025, 3, 14, 0});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentCommand(), 1);
  EXPECT_EQ(view->commandArguments(arguments), 0);
  EXPECT_EQ(view->nextCommand(arguments), 2);
  EXPECT_EQ(arguments[0], 11025);
  EXPECT_EQ(view->nextCommand(arguments), 3);
  EXPECT_EQ(arguments[0], 14);
  EXPECT_EQ(view->nextCommand(arguments), 0);
  EXPECT_EQ(view->position(), 7);
}

// Code 5 takes no argument, so the next code is read at word 3, where 16 is beyond the highest
// code, 15. The position stays on the bad word, and asking again gives the same answer instead of
// running on into unknown words.
TEST_F(aCommandViewTest, WordsOutsideTheCodesGiveMinusTwoAndStop) {
  setDataWords({5, 16});
  EXPECT_EQ(view->currentCommand(), 5);
  EXPECT_EQ(view->nextCommand(arguments), -2);
  EXPECT_EQ(view->position(), 3);
  EXPECT_EQ(view->nextCommand(arguments), -2);
  EXPECT_EQ(view->position(), 3);
}

// The data words end at 25. Code 15 takes five arguments and so six words: from 20 it fills 20 to
// 25 exactly, from 21 it would need word 26. Code 14 with two arguments needs three words and
// still fits at 21.
TEST_F(aCommandViewTest, RoomAndTheEndOfAFullRecord) {
  view->setPosition(20);
  EXPECT_TRUE(view->hasRoomFor(15));
  view->setPosition(21);
  EXPECT_FALSE(view->hasRoomFor(15));
  EXPECT_TRUE(view->hasRoomFor(14));
  EXPECT_FALSE(view->appendCommand(15, {1, 2, 3, 4, 5}));
  // A refused append leaves the position alone, so the caller can put the command into a fresh
  // record.
  EXPECT_EQ(view->position(), 21);

  view->setPosition(20);
  EXPECT_TRUE(view->appendCommand(15, {1, 2, 3, 4, 5}));
  EXPECT_EQ(view->position(), 26);
  EXPECT_EQ(frame.words()[25], 5);
  view->setPosition(20);
  // A completely filled record has no room for a closing 0, so running past its last word counts
  // as the end.
  EXPECT_EQ(view->nextCommand(arguments), 0);  // past word 25
  EXPECT_EQ(view->currentCommand(), 0);
}

TEST_F(aCommandViewTest, AppendThenClear) {
  EXPECT_TRUE(view->appendCommand(14, {0x0001, 0x0002}));
  EXPECT_TRUE(view->appendCommand(11, {2}));
  EXPECT_EQ(view->position(), 7);
  // Appending moves the same position that decoding uses, hence the step back to word 2 before
  // reading. Code 14 with its arguments takes words 2 to 4, code 11 words 5 and 6.
  view->setPosition(2);
  EXPECT_EQ(view->currentCommand(), 14);
  EXPECT_EQ(view->commandArguments(arguments), 2);
  EXPECT_EQ(arguments[1], 2);
  EXPECT_EQ(view->nextCommand(arguments), 11);
  view->clear();
  EXPECT_EQ(view->position(), 2);
  for (unsigned word = 2; word < 26; ++word) EXPECT_EQ(frame.words()[word], 0) << word;
  // There is plenty of room after clear(), so this refusal is due to the code 16 alone.
  EXPECT_FALSE(view->appendCommand(16, {}));
}

// ---------------------------------------------------------------------------
// Records on a stream, in both byte orders

class aFrameStreamTest : public ::testing::TestWithParam<bool> {
 protected:
  aFrameStreamTest() { info.sameByteOrder = GetParam(); }

  // A use-residual record of the given length, the residual i * 3 - 50.
  void writeResidualRecord(std::ostream& stream, uint16_t length) {
    aDotRFrame frame(info);
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(2);
    aDotRFrame::aUseResidualFrame& view = *frame.useResidualInterface();
    view.setPitch(2000);
    view.setLength(length);
    view.setCoefficient(0, -1234);
    view.setGain(300);
    // The length word may say more than the 1024 residual values that are set; the test for an
    // overlong record relies on that. The values start negative, at -50, and reach 3019 at index
    // 1023, so both signs pass through the byte swap.
    for (unsigned i = 0; i < length && i < 1024; ++i) view.setResidual(i, static_cast<int16_t>(i * 3 - 50));
    ASSERT_TRUE(WriteFrameRecord(stream, frame));
  }
  void writeCommandRecord(std::ostream& stream) {
    aDotRFrame frame(info);
    frame.setMarkerWord(0x8000);
    frame.setTypeWord(0x8000);
    frame.commandInterface()->appendCommand(2, {11025});
    ASSERT_TRUE(WriteFrameRecord(stream, frame));
  }

  aDotRFrameCommonInfo info;
};

TEST_P(aFrameStreamTest, FirstBytesTellTheOrder) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  writeCommandRecord(stream);
  const std::string bytes = stream.str();
  ASSERT_EQ(bytes.size(), 46u);
  // Marker and type are both 0x8000, so the first four bytes alone give the order: 00 80 for a
  // little-endian host, 80 00 for the other order.
  EXPECT_EQ(bytes.substr(0, 4),
            GetParam() ? std::string("\x00\x80\x00\x80", 4) : std::string("\x80\x00\x80\x00", 4));
  EXPECT_EQ(StreamHasHostByteOrder(stream), GetParam());
  // The check must leave the stream at its start, since the same bytes are read again as the first
  // record.
  EXPECT_EQ(stream.tellg(), 0);
}

TEST_P(aFrameStreamTest, RecordsReadBackThroughTheViews) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  writeCommandRecord(stream);
  writeResidualRecord(stream, 5);
  // Two records of 46 bytes, and five residual values of two bytes directly after the second.
  EXPECT_EQ(stream.str().size(), 46u + 46u + 10u);

  aDotRFrame frame(info);
  ASSERT_TRUE(ReadFrameRecord(stream, frame));
  aCommandArguments arguments{};
  ASSERT_NE(frame.commandInterface(), nullptr);
  EXPECT_EQ(frame.commandInterface()->currentCommand(), 2);
  frame.commandInterface()->commandArguments(arguments);
  EXPECT_EQ(arguments[0], 11025);

  ASSERT_TRUE(ReadFrameRecord(stream, frame));
  // The frame is reused for each record, so the view is fetched again after every read: the type
  // word may have changed.
  aDotRFrame::aUseResidualFrame* view = frame.useResidualInterface();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pitch(), 2000);
  EXPECT_EQ(view->coefficient(0), -1234);
  EXPECT_EQ(view->gain(), 300);
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(view->residual(i), static_cast<int16_t>(i * 3 - 50));
  EXPECT_FALSE(ReadFrameRecord(stream, frame));  // end of stream
}

TEST_P(aFrameStreamTest, Version2RecordsAreLonger) {
  // Only the record size changes here, the version stays 1: reading and writing go by recordSize.
  info.recordSize = static_cast<int32_t>(aDotRFrameCommonInfo::frameSizeForVersion(2));
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  aDotRFrame frame(info);
  frame.setMarkerWord(0x8000);
  frame.setTypeWord(3);
  frame.dataInterface(3)->setAspiration(-7.0f);
  ASSERT_TRUE(WriteFrameRecord(stream, frame));
  EXPECT_EQ(stream.str().size(), 52u);
  aDotRFrame back(info);
  ASSERT_TRUE(ReadFrameRecord(stream, back));
  EXPECT_EQ(back.dataInterface(3)->aspiration(), -7.0f);
}

TEST_P(aFrameStreamTest, TooLongResidualOrCutStreamIsNotUsable) {
  {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    writeResidualRecord(stream, 1025);
    aDotRFrame frame(info);
    // A length of 1025 is refused before any residual byte is read. As tellg() gives -1 on a
    // failed stream, the 46 below also shows that the refusal leaves the stream usable.
    EXPECT_FALSE(ReadFrameRecord(stream, frame));
    // Nothing past the record itself was taken.
    EXPECT_EQ(stream.tellg(), 46);
  }
  {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    writeResidualRecord(stream, 1024);
    std::string bytes = stream.str();
    EXPECT_EQ(bytes.size(), 46u + 2048u);
    aDotRFrame frame(info);
    std::istringstream whole(bytes);
    EXPECT_TRUE(ReadFrameRecord(whole, frame));
    // One missing byte cuts the last residual value in half, which is enough to make the whole
    // record unusable.
    std::istringstream cutResidual(bytes.substr(0, bytes.size() - 1));
    EXPECT_FALSE(ReadFrameRecord(cutResidual, frame));
    std::istringstream cutRecord(bytes.substr(0, 30));
    EXPECT_FALSE(ReadFrameRecord(cutRecord, frame));
  }
}

TEST_P(aFrameStreamTest, RecordSizeNeverReachesPastTheStorage) {
  info.recordSize = 100000;
  std::string bytes(200000, '\0');
  // Marker and type become 0x8000 in the order under test. That makes it a command record, so no
  // residual follows and the final position reflects the record alone.
  bytes[1] = '\x80';
  bytes[3] = '\x80';
  if (!GetParam()) {
    bytes[0] = '\x80';
    bytes[1] = 0;
    bytes[2] = '\x80';
    bytes[3] = 0;
  }
  std::istringstream stream(bytes);
  aDotRFrame frame(info);
  EXPECT_TRUE(ReadFrameRecord(stream, frame));
  // The stream holds 200000 bytes and the record size asks for 100000, so the storage is the only
  // limit that can stop the read here.
  EXPECT_EQ(stream.tellg(), static_cast<std::streamoff>(aDotRFrame::storageBytes));
}

TEST_P(aFrameStreamTest, AnOddRecordSizeTakesWholeWordsInTheOtherOrder) {
  info.recordSize = 47;
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  writeCommandRecord(stream);
  writeCommandRecord(stream);
  // Swapping works on pairs of bytes, so 47 bytes give 23 whole words, 46 bytes. Writer and reader
  // have to round alike, or the second record would be read one byte off.
  const std::size_t size = GetParam() ? 47u : 46u;
  EXPECT_EQ(stream.str().size(), 2 * size);
  aDotRFrame frame(info);
  EXPECT_TRUE(ReadFrameRecord(stream, frame));
  EXPECT_TRUE(ReadFrameRecord(stream, frame));
  EXPECT_EQ(stream.tellg(), static_cast<std::streamoff>(2 * size));
}

// Runs every TEST_P above once per byte order; the parameter goes into info.sameByteOrder before a
// test builds its first frame.
INSTANTIATE_TEST_SUITE_P(ByteOrders, aFrameStreamTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& order) {
                           return order.param ? std::string("Host") : std::string("Swapped");
                         });

}  // namespace
