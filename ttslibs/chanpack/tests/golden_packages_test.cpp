// Every package type byte for byte: the bytes are built field by field from
// the wire layout, once as a little-endian and once as a big-endian writer
// sends them. Both orders must read as the same package and be written back
// in our (little-endian) order; the engine's own packets must package to
// exactly the little-endian bytes.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "chanpack/bookmark.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "package_test_support.h"

namespace {

// One package's fields in wire order, imaged in both byte orders. raw()
// bytes are the same in both: fields the byte-order conversion leaves alone.
class aWireImage {
 public:
  aWireImage& u8(uint8_t value) { return raw({value}); }
  aWireImage& u16(uint16_t value) { return put(value, 2); }
  aWireImage& u32(uint32_t value) { return put(value, 4); }
  aWireImage& f32(float value) {
    // The bit pattern is copied into an integer so that a float goes through the same byte
    // splitting as a u32.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return put(bits, 4);
  }
  aWireImage& raw(const aByteVector& bytes) {
    little.insert(little.end(), bytes.begin(), bytes.end());
    big.insert(big.end(), bytes.begin(), bytes.end());
    return *this;
  }
  aWireImage& text(const std::string& characters) { return raw(aByteVector(characters.begin(), characters.end())); }
  // A text field of width bytes, NUL-filled.
  aWireImage& name(const std::string& characters, std::size_t width) {
    // The characters must fit into width, since the copy below does not check. A text of exactly
    // width characters leaves no NUL.
    aByteVector field(width, 0);
    std::copy(characters.begin(), characters.end(), field.begin());
    return raw(field);
  }
  aWireImage& zeros(std::size_t count) { return raw(aByteVector(count, 0)); }

  // Both images grow together and stay equally long. They are public so that Joined can pick one
  // through a member pointer.
  aByteVector little;
  aByteVector big;

 private:
  // Appends the low width bytes of value, lowest first to one image and highest first to the
  // other: 0x1234 with width 2 gives 34 12 in little and 12 34 in big.
  aWireImage& put(uint32_t value, int width) {
    for (int at = 0; at < width; ++at) little.push_back(static_cast<uint8_t>(value >> (8 * at)));
    for (int at = width - 1; at >= 0; --at) big.push_back(static_cast<uint8_t>(value >> (8 * at)));
    return *this;
  }
};

// The 12 header bytes that start each package. The wire order differs from the parameter order:
// the module stands before the packet id, and the type comes last.
aWireImage Header(uint16_t type, uint16_t channel, uint16_t packetId, uint16_t module = 0) {
  return aWireImage().u32(packageMagicNumber).u16(channel).u16(module).u16(packetId).u16(type);
}

// The 32 bytes of speaker parameters shared by types 1 and 12. The image is taken by value and
// returned, so the caller can go on appending fields after the block.
aWireImage SpeakerBlock(aWireImage image) {
  return image.f32(200.5f).f32(100.0f).f32(70.0f).u32(0xAABBCCDD).f32(1.25f).f32(0.75f).f32(1.5f).u16(1).u16(0x1234);
}

// Packages one of the engine's packets and joins the resulting packages into a single run of
// bytes, ready to compare with a golden image.
aByteVector PackagedBytes(const aPacket& packet) { return WrittenBytes(packet.package()); }

// One expected exchange. It holds several packages when a single packet is sent as more than one,
// as a wave with bookmarks is.
struct aGoldenCase {
  const char* name;
  std::vector<aWireImage> packages;
  // The same bytes as one of our packets packages them; none for client requests.
  std::function<aByteVector()> sent;
};

std::vector<aGoldenCase> GoldenCases() {
  std::vector<aGoldenCase> cases;
  // The two single bytes 2 and 1 read the same in both orders, which a u16 in their place would
  // not. The last word, 5, is the length of the name that follows.
  cases.push_back({"1 open",
                   {SpeakerBlock(Header(1, 0, 21).u32(0x12105622)).u16(8).u8(2).u8(1).u32(0x00010203).u32(5).text(
                       "a.chn")},
                   nullptr});
  cases.push_back({"2 get value", {Header(2, 3, 22).name("Pitch", 64)}, nullptr});
  cases.push_back({"3 text, bytes",
                   {Header(3, 3, 23).u16(2).u16(0).u32(0).u32(3).text("abc")},
                   [] { return PackagedBytes(aChannelTextPacket(3, 0, 23, 77, "abc", 3, byteTextEncoding, nullptr)); }});
  // The length counts bytes, not characters: two characters make 4. The 8-bit character E9 widens
  // to the 16-bit value 0x00E9.
  cases.push_back({"3 text, 16-bit characters",
                   {Header(3, 3, 24).u16(1).u16(0).u32(0).u32(4).u16('H').u16(0xE9)},
                   [] { return PackagedBytes(aChannelTextPacket(3, 0, 24, 77, "H\xE9", 2, wideTextEncoding, nullptr)); }});
  // Fields that our own text packets send as zero are filled here, with bytes that all differ, so
  // a missed or wrong reversal shows up.
  cases.push_back({"3 text from a peer: reserved and position set",
                   {Header(3, 3, 25).u16(1).u16(0x0102).u32(0x01020304).u32(2).u16('a')},
                   nullptr});
  cases.push_back({"4 get transcription",
                   {Header(4, 3, 26).u16(3).u16(1).u32(0x01020304).u32(4).u16('o').u16('k')},
                   nullptr});
  // The second half word is 2 here and 1 in the case above. With it the data changes from 16-bit
  // units, which are reversed, to plain bytes, which are not.
  cases.push_back({"4 get transcription, bytes", {Header(4, 3, 27).u16(3).u16(2).u32(7).u32(2).text("ok")}, nullptr});
  cases.push_back({"5 open notify",
                   {Header(5, 0, 28).u16(7).u16(0).u16(2).u16(0)},
                   [] { return PackagedBytes(aChannelOpenNotifyPacket(0, 0, 28, 7, 0, 2)); }});
  cases.push_back({"5 open notify from a peer: last word set", {Header(5, 0, 29).u16(7).u16(1).u16(0).u16(0x0102)},
                   nullptr});
  cases.push_back({"6 value",
                   {Header(6, 3, 30).u16(8).u16(1).name("Speed", 64).u32(3).text("180")},
                   [] { return PackagedBytes(aChannelValuePacket(3, 0, 30, 8, 1, "Speed", "180")); }});
  // The samples are written below as the bytes 01 02 03 04, which in little-endian order are the
  // half words 0x0201 and 0x0403. A big-endian writer sends them as 02 01 04 03.
  cases.push_back({"7 wave, 16-bit samples",
                   {Header(7, 3, 31, 4).u16(9).u16(0).u32(0x12102B11).u16(6).u16(0).u32(4).u16(0x0201).u16(0x0403)},
                   [] {
                     aWaveSyntPacket wave(3, 4, 31, nullptr, 0);
                     wave.setReferenceId(9);
                     wave.setOutputEncoding(0x12102B11);
                     wave.setSpeechBoundary(6);
                     wave.stream().write("\x01\x02\x03\x04", 4);
                     return PackagedBytes(wave);
                   }});
  // Here the samples are reversed in units of 4 bytes. Reversing them by twos would turn 01 02 03
  // 04 into 02 01 04 03 instead of 04 03 02 01.
  cases.push_back({"7 wave, 32-bit samples, reserved set",
                   {Header(7, 3, 32).u16(9).u16(0).u32(0x14005622).u16(2).u16(0x0102).u32(4).u32(0x01020304)},
                   nullptr});
  // An odd number of single-byte samples, the same in both images: the conversion must leave the
  // data alone.
  cases.push_back({"7 wave, 8-bit samples",
                   {Header(7, 3, 33).u16(9).u16(0).u32(0x21001F40).u16(2).u16(0).u32(3).raw({1, 2, 3})},
                   nullptr});
  // Boundary 7 is split into an empty package with code 1 and a closing one with code 6, and the
  // bookmark goes between them. For this text kind the second word of the bookmark, 4, is the
  // length of its text.
  cases.push_back({"7 wave with start of speech and a text bookmark",
                   {Header(7, 3, 34).u16(9).u16(0).u32(0x12102B11).u16(1).u16(0).u32(0),
                    Header(15, 3, 34).u32(2).u32(4).u8(0).u8(0).u16(0).u32(2).text("mark"),
                    Header(7, 3, 34).u16(9).u16(0).u32(0x12102B11).u16(6).u16(0).u32(2).u16(0x0201)},
                   [] {
                     aWaveSyntPacket wave(3, 0, 34, nullptr, 0);
                     wave.setReferenceId(9);
                     wave.setOutputEncoding(0x12102B11);
                     wave.setSpeechBoundary(7);
                     wave.stream().write("\x01\x02", 2);
                     wave.bookMarks().push_back(
                         std::make_unique<aBookMarkStreamPoint>(2, aBookMarkElement(std::string("mark"))));
                     return PackagedBytes(wave);
                   }});
  // The constructor takes 2 before 10, but on the wire 10 comes first.
  cases.push_back({"8 transcription",
                   {Header(8, 3, 35).u16(10).u16(0).u16(2).u16(0).u32(3).text("abc")},
                   [] { return PackagedBytes(aChannelTranscriptionPacket(3, 0, 35, "abc", 2, 10, 0)); }});
  cases.push_back({"9 command string", {Header(9, 0, 36).u32(4).text("EXIT")}, nullptr});
  cases.push_back({"10 command", {Header(10, 3, 37).u16(5).u16(0x0102)}, nullptr});
  cases.push_back({"11 set value", {Header(11, 3, 38).name("Volume", 64).u32(2).text("50")}, nullptr});
  cases.push_back({"12 speaker parameters", {SpeakerBlock(Header(12, 3, 39))}, nullptr});
  // The data is two 32-bit words, hence the length 8, and each word is reversed on its own when
  // the sender is big-endian.
  cases.push_back({"13 notify 2 with the tree packet's words",
                   {Header(13, 3, 40).u16(11).u16(0).u16(2).u16(0).u32(8).u32(120).u32(7)},
                   [] {
                     const uint32_t words[2] = {120, 7};
                     return PackagedBytes(aChannelNotifyPacket(3, 0, 40, 11, 0, 2, words));
                   }});
  // Without words to send, the length is 0 and the package ends with its body.
  cases.push_back({"13 notify 1",
                   {Header(13, 3, 41).u16(12).u16(3).u16(1).u16(0).u32(0)},
                   [] { return PackagedBytes(aChannelNotifyPacket(3, 0, 41, 12, 3, 1, nullptr)); }});
  cases.push_back({"15 book mark, number",
                   {Header(15, 3, 42).u32(1).u32(77).u8(0).u8(0).u16(0).u32(6)},
                   [] {
                     const aBookMarkStreamPoint point(6, aBookMarkElement(77u));
                     return PackagedBytes(aChannelBookMarkPacket(3, 0, 42, &point));
                   }});
  cases.push_back({"15 book mark, phoneme",
                   {Header(15, 3, 43).u32(4).u32(300).u8('k').u8(0).u16(0).u32(8)},
                   [] {
                     const aBookMarkStreamPoint point(8, aBookMarkElement(300u, uint8_t{'k'}));
                     return PackagedBytes(aChannelBookMarkPacket(3, 0, 43, &point));
                   }});
  // The location 0x010000 needs more than 16 bits, so a field cut to a half word would arrive as
  // 0.
  cases.push_back({"15 book mark, internal kind",
                   {Header(15, 3, 44).u32(0x40).u32(9).u8(0).u8(0).u16(0).u32(0x010000)},
                   [] {
                     const aBookMarkStreamPoint point(0x010000, aBookMarkElement(aBookMarkType(0x40), 9));
                     return PackagedBytes(aChannelBookMarkPacket(3, 0, 44, &point));
                   }});
  cases.push_back({"15 book mark from a peer: phoneme kind converts its last half word",
                   {Header(15, 3, 45).u32(4).u32(300).u8('k').u8(0).u16(0x0102).u32(8)},
                   nullptr});
  // These four bytes are raw because the kind is 1. In the phoneme case above, bytes 10 and 11 are
  // a half word and do get reversed, so the conversion must look at the kind first.
  cases.push_back({"15 book mark from a peer: number kind leaves bytes 8 to 11",
                   {Header(15, 3, 46).u32(1).u32(5).raw({1, 2, 3, 4}).u32(8)},
                   nullptr});
  // The last word, 2, is the length of the data. Our own tree packets send no data, but a package
  // that brings some must still keep it through reading and writing.
  cases.push_back({"16 tree from a peer: every word converted, data carried",
                   {Header(16, 3, 47).u16(13).u16(0).u32(120).u32(7).u32(1).u32(2).u32(3).u32(4).u32(2).text("ab")},
                   nullptr});
  return cases;
}

// The member pointer selects the byte order, so the same list of packages yields both the
// little-endian and the big-endian run.
aByteVector Joined(const std::vector<aWireImage>& packages, aByteVector aWireImage::*order) {
  aByteVector bytes;
  for (const aWireImage& package : packages) bytes = Concatenate(bytes, package.*order);
  return bytes;
}

// Reads count packages one after another from a single buffer. A wrong body or data size would
// make the next read start at the wrong place or leave bytes over, which the position check
// reports.
std::vector<aTTSPackage> ReadAll(const aByteVector& bytes, std::size_t count) {
  aMemoryPackageReader reader(bytes.data(), bytes.size());
  std::vector<aTTSPackage> packages(count);
  for (aTTSPackage& package : packages) package.readFrom(reader);
  EXPECT_EQ(reader.position(), bytes.size());
  return packages;
}

// Compares header, body and data. Two packages that both stayed empty would otherwise match, so a
// body size of 0 counts as different. With no data the comparison stops at the lengths and leaves
// the data pointers alone.
bool SamePackage(const aTTSPackage& first, const aTTSPackage& second) {
  return std::memcmp(&first.header(), &second.header(), packageHeaderSize) == 0 &&
         first.bodySize() == second.bodySize() && first.bodySize() != 0 &&
         std::memcmp(first.body(), second.body(), first.bodySize()) == 0 &&
         first.dataLength() == second.dataLength() &&
         (first.dataLength() == 0 || std::memcmp(first.data(), second.data(), first.dataLength()) == 0);
}

TEST(GoldenPackagesTest, EveryTypeInBothByteOrders) {
  for (const aGoldenCase& golden : GoldenCases()) {
    SCOPED_TRACE(golden.name);
    const aByteVector little = Joined(golden.packages, &aWireImage::little);
    const aByteVector big = Joined(golden.packages, &aWireImage::big);
    const std::vector<aTTSPackage> fromLittle = ReadAll(little, golden.packages.size());
    const std::vector<aTTSPackage> fromBig = ReadAll(big, golden.packages.size());
    for (std::size_t at = 0; at < fromLittle.size(); ++at) {
      // Checks that the order was recognized, not just that the contents agree: only the
      // big-endian input may be marked as swapped.
      EXPECT_FALSE(fromLittle[at].wasSwapped());
      EXPECT_TRUE(fromBig[at].wasSwapped());
      EXPECT_TRUE(SamePackage(fromLittle[at], fromBig[at])) << "package " << at;
    }
    EXPECT_EQ(WrittenBytes(fromLittle), little);
    // The package read from big-endian bytes is written back in little-endian order, so it is
    // compared with little and not with the bytes it came from.
    EXPECT_EQ(WrittenBytes(fromBig), little);
    if (golden.sent) {
      EXPECT_EQ(golden.sent(), little);
    }
  }
}

}  // namespace
