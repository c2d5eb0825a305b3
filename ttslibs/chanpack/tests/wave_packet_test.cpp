// The wave packet: its packages with the bookmarks in between, and its
// binary stream form of records.
#include <cstring>
#include <sstream>

#include "chanpack/wave_synt_packet.h"
#include "package_test_support.h"

namespace {

// Checks how a wave packet holding eight samples becomes a list of packages and one binary stream,
// and how bookmark elements behave in both forms. The fixture fills the wave anew for each test; a
// test then sets the boundary flags and adds its bookmarks before it calls package() or writeTo(),
// since the result depends on what the wave holds at that moment. The expected sizes rest on a
// 12-byte header and a 16-byte body, 28 bytes together, with samples or text after them.
class aWavePacketTest : public ::testing::Test {
 protected:
  aWavePacketTest() : wave(1, 2, 30, nullptr, 100) {
    wave.setOutputEncoding(0x12102B11);
    wave.setReferenceId(7);
    const char samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    wave.stream().write(samples, sizeof samples);
  }

  void addNumber(uint32_t number, uint32_t location) {
    wave.bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(location, aBookMarkElement(number)));
  }

  // Reads the boundary code of a wave package, two bytes at offset 8 of the body. Copying the
  // bytes avoids a cast that would need an aligned address.
  static uint16_t code(const aTTSPackage& package) {
    uint16_t value;
    std::memcpy(&value, package.body() + 8, 2);
    return value;
  }

  // In a bookmark body, offset 0 holds the type, 4 the number and 12 the location.
  static uint32_t word(const aTTSPackage& package, int at) {
    uint32_t value;
    std::memcpy(&value, package.body() + at, 4);
    return value;
  }

  aWaveSyntPacket wave;
};

TEST_F(aWavePacketTest, StartAudioAndTwoBookmarksGiveFourPackagesInOrder) {
  wave.setSpeechBoundary(startOfSpeechBoundary | carriesAudioBoundary | endOfSpeechBoundary);
  addNumber(11, 2);
  addNumber(12, 6);
  // The wave must outlive these packages, because the last one points into its stream instead of
  // holding a copy.
  const std::vector<aTTSPackage> packages = wave.package();
  ASSERT_EQ(packages.size(), 4u);

  EXPECT_EQ(packages[0].header().type, waveSyntPacketType);
  EXPECT_EQ(code(packages[0]), 1);
  EXPECT_EQ(packages[0].dataLength(), 0u);
  EXPECT_EQ(packages[0].referenceId(), 7);
  EXPECT_EQ(word(packages[0], 4), 0x12102B11u);

  for (int mark = 0; mark < 2; ++mark) {
    const aTTSPackage& package = packages[1 + mark];
    EXPECT_EQ(package.header().type, channelBookMarkPacketType);
    EXPECT_EQ(package.header().packetId, 30);
    EXPECT_EQ(package.header().channelId, 1);
    EXPECT_EQ(word(package, 0), 1u);
    // The first mark gives 11 + 0 at location 2, the second 11 + 1 = 12 at location 6.
    EXPECT_EQ(word(package, 4), 11u + mark);
    EXPECT_EQ(word(package, 12), mark == 0 ? 2u : 6u);
    EXPECT_EQ(package.dataLength(), 0u);
  }

  // The start flag went out alone as code 1 in the first package, so the last one carries only the
  // audio and end flags, together 6.
  EXPECT_EQ(code(packages[3]), 6);
  ASSERT_EQ(packages[3].dataLength(), 8u);
  EXPECT_FALSE(packages[3].ownsData());
  EXPECT_EQ(packages[3].data(), wave.streamData());
  // The total is 28 for the start, 56 for two marks, 28 for the last package and 8 samples, 120
  // bytes.
  EXPECT_EQ(WrittenBytes(packages).size(), 28u + 2 * 28u + 28u + 8u);
}

TEST_F(aWavePacketTest, WithoutStartOfSpeechTheBookmarksComeFirst) {
  wave.setSpeechBoundary(carriesAudioBoundary);
  // Number 0 at location 0 is an ordinary bookmark, so three marks and the audio package make
  // four.
  for (uint32_t mark = 0; mark < 3; ++mark) addNumber(mark, mark);
  const std::vector<aTTSPackage> packages = wave.package();
  ASSERT_EQ(packages.size(), 4u);
  EXPECT_EQ(packages[0].header().type, channelBookMarkPacketType);
  EXPECT_EQ(code(packages[3]), 2);
}

TEST(WavePacketTest, EmptyStreamStillSendsItsLastPackage) {
  aWaveSyntPacket empty(1, 0, 31, nullptr, 0);
  empty.setSpeechBoundary(endOfSpeechBoundary);
  const std::vector<aTTSPackage> packages = empty.package();
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].dataLength(), 0u);
  // With no samples to carry, the end of speech still costs one bare header and body.
  EXPECT_EQ(WrittenBytes(packages).size(), 28u);
}

TEST_F(aWavePacketTest, TextBookmarkTravelsAsDataAndAnInvalidOneSpoilsThePacket) {
  wave.setSpeechBoundary(carriesAudioBoundary);
  wave.bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(4, aBookMarkElement(std::string("mark"))));
  // An empty text is packaged too, with value 0 and no data, which makes three packages with the
  // audio.
  wave.bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(4, aBookMarkElement(std::string())));
  std::vector<aTTSPackage> packages = wave.package();
  ASSERT_EQ(packages.size(), 3u);
  ASSERT_EQ(packages[0].dataLength(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(packages[0].data()), 4), "mark");
  EXPECT_EQ(word(packages[1], 4), 0u);
  EXPECT_EQ(packages[1].dataLength(), 0u);

  // Type 3 cannot be packaged. This one element makes package() return nothing at all, so the
  // audio and the two good bookmarks are withheld as well.
  wave.bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(4, aBookMarkElement(aBookMarkType(3), 1)));
  EXPECT_TRUE(wave.package().empty());
}

TEST(BookMarkElementTest, ValuesAndDescriptionsByType) {
  const aBookMarkElement number(7);
  const aBookMarkElement text(std::string("here"));
  const aBookMarkElement phoneme(300, 'k');
  const aBookMarkElement internal(aBookMarkType(0x40), 9);
  // Type 0x100001 lies one above 0x100000, which the stream test below accepts. The element does
  // not keep it and reports type 0.
  const aBookMarkElement refused(aBookMarkType(0x100001), 9);
  EXPECT_EQ(number.number(), 7u);
  // Asking a text element for its number gives 0.
  EXPECT_EQ(text.number(), 0u);
  EXPECT_EQ(phoneme.phoneme(), 'k');
  // 300 does not fit in one byte, so this also shows that the internal value is kept wider than
  // the phoneme beside it.
  EXPECT_EQ(phoneme.internalValue(), 300u);
  EXPECT_EQ(internal.internalValue(), 9u);
  EXPECT_EQ(refused.type(), 0u);
  EXPECT_EQ(number.describe(), "Type : BookmarkUserDefinedNumber; Value : 7");
  EXPECT_EQ(text.describe(), "Type : BookmarkUserDefinedText; Value : here");
  EXPECT_EQ(phoneme.describe(), "Type : BookmarkUserDefinedText; Phoneme : k Internal Value : 300");
  EXPECT_EQ(internal.describe(), "Type : BookmarkKind_InternalXXX; Kind : 64 Internal Value : 9");
  EXPECT_EQ(refused.describe(), "Type : Invalid Bookmark");
}

TEST(BookMarkPacketTest, StreamFormRebuildsEachPackageableElement) {
  const aBookMarkElement elements[] = {aBookMarkElement(7u), aBookMarkElement(std::string("mark")),
                                       aBookMarkElement(std::string()), aBookMarkElement(300u, uint8_t{'k'}),
                                       aBookMarkElement(aBookMarkType(0x100000), 9)};
  for (const aBookMarkElement& element : elements) {
    // The packet is given the address of this point, so the point is declared first and outlives
    // it.
    const aBookMarkStreamPoint point(12, element);
    aChannelBookMarkPacket sent(1, 0, 30, &point);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(sent.writeTo(stream));
    // The text follows the fixed 28 bytes without a terminator: "mark" gives 32, the other
    // elements 28.
    EXPECT_EQ(stream.str().size(), 12u + 16u + element.text().size());
    // Starting from a null point and zero fields means that whatever is found afterwards came from
    // the stream.
    aChannelBookMarkPacket read(0, 0, 0, nullptr);
    ASSERT_TRUE(read.readFrom(stream)) << element.describe();
    ASSERT_NE(read.streamPoint(), nullptr);
    EXPECT_EQ(read.streamPoint()->location(), 12u);
    // Comparing descriptions covers the type and its values in one check, whichever kind the
    // element is.
    EXPECT_EQ(read.streamPoint()->element().describe(), element.describe());
  }
}

TEST(BookMarkPacketTest, ElementsThatCannotTravelWriteNothingAndAreNotRead) {
  const aBookMarkStreamPoint invalid(12, aBookMarkElement());
  aChannelBookMarkPacket unsent(1, 0, 30, &invalid);
  std::stringstream nothing(std::ios::in | std::ios::out | std::ios::binary);
  // An element that cannot travel is skipped and not treated as a stream failure: the result is
  // true although no byte was written.
  EXPECT_TRUE(unsent.writeTo(nothing));
  EXPECT_TRUE(nothing.str().empty());
  EXPECT_TRUE(unsent.package().empty());

  for (uint32_t type : {0u, 3u, 5u, 7u, 0x100001u}) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    const aPackageHeader header{packageMagicNumber, 1, 0, 30, channelBookMarkPacketType};
    // The rest of the body stays zero, so the type is the only thing that differs between the
    // rounds.
    uint8_t body[16] = {};
    std::memcpy(body, &type, 4);
    stream.write(reinterpret_cast<const char*>(&header), sizeof header);
    stream.write(reinterpret_cast<const char*>(body), sizeof body);
    aChannelBookMarkPacket read(0, 0, 0, nullptr);
    EXPECT_FALSE(read.readFrom(stream)) << type;
  }
}

TEST_F(aWavePacketTest, StreamFormSplitsTheSamplesAtEachBookmark) {
  wave.setSpeechBoundary(startOfSpeechBoundary | carriesAudioBoundary | endOfSpeechBoundary);
  addNumber(11, 3);
  addNumber(12, 3);   // same place: no empty record
  addNumber(13, 99);  // past the end: stands at the end
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(wave.writeTo(stream));
  const std::string bytes = stream.str();
  // header; start record; 3 samples; mark; mark; 5 samples; mark; last record without samples.
  ASSERT_EQ(bytes.size(), 12u + 16u + (16u + 3u) + 28u + 28u + (16u + 5u) + 28u + 16u);
  // The last record has no samples, so its 16-byte body ends the stream: the code sits 8 bytes
  // before the end and the sample length 4 bytes before it. Code 6 shows that the end flag waits
  // for this record even when the samples ran out earlier.
  uint16_t lastCode;
  uint32_t lastLength;
  std::memcpy(&lastCode, bytes.data() + bytes.size() - 8, 2);
  std::memcpy(&lastLength, bytes.data() + bytes.size() - 4, 4);
  EXPECT_EQ(lastCode, 6);
  EXPECT_EQ(lastLength, 0u);

  aWaveSyntPacket read(0, 0, 0, nullptr, 0);
  ASSERT_TRUE(read.readFrom(stream));
  // The id was 0 before the read, so 30 can only come from the stream.
  EXPECT_EQ(read.getPacketId(), 30);
}

}  // namespace
