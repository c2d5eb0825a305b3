// The packet factory: what each client package becomes, and what it refuses.
#include <cstring>

#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/packet_factory.h"
#include "chanpack/speaker_parameters_packet.h"
#include "package_test_support.h"

namespace {

// Builds packages in memory, hands them to createPacketFromPackage and checks through the
// accessors what comes back. MakePackage fills a header with channel 3, module 1 and packet id 42,
// which the text test later looks for in the finished packets. It passes the body as a bare
// pointer without a length, so a caller must supply as many bytes as the type's body has. The
// golden tests start from raw bytes through ReadPackage instead, which brings in the byte order as
// well. Made then narrows the result to the expected class, or gives null.
aTTSPackage MakePackage(uint16_t type, const aByteVector& body, const aByteVector& data = {}) {
  aTTSPackage package;
  aByteVector owned = data;
  package.assign(aPackageHeader{packageMagicNumber, 3, 1, 42, type}, body.data(), std::move(owned));
  return package;
}

template <class aKind>
std::unique_ptr<aKind> Made(const aTTSPackage& package) {
  // A null from the factory passes through dynamic_cast as null, so a null result means either
  // that the package was refused or that it became another class. On a mismatch the packet is
  // still owned here and is destroyed on return.
  std::unique_ptr<aPacket> made = createPacketFromPackage(package);
  auto* kind = dynamic_cast<aKind*>(made.get());
  if (kind == nullptr) return nullptr;
  // Ownership must leave the first pointer before the second takes it, or the packet would be
  // deleted twice.
  made.release();
  return std::unique_ptr<aKind>(kind);
}

void ExpectGoldenOpenPacket(const aChannelOpenPacket& open) {
  EXPECT_EQ(open.getType(), channelOpenPacketType);
  EXPECT_EQ(open.getChannelId(), 0);
  EXPECT_EQ(open.getPacketId(), 5);
  EXPECT_EQ(open.audioFormat(), 0x12102B11u);
  EXPECT_EQ(open.languageCode(), 4);
  EXPECT_EQ(open.threadingModel(), 1);
  EXPECT_EQ(open.emailSupport(), 2);
  EXPECT_EQ(open.bookmarkRules(), 1u);
  EXPECT_EQ(std::string(open.fileName().text()), "x.chn");
  const aSpeakerParameterBlock& voice = open.startingVoice();
  // Exact comparison works because these values have exact float forms: the little-endian bytes 00
  // 00 20 43 are 0x43200000, which is 160.0.
  EXPECT_EQ(voice.topLine, 160.0f);
  EXPECT_EQ(voice.referenceLine, 90.0f);
  EXPECT_EQ(voice.baseLine, 65.0f);
  EXPECT_EQ(voice.unreadWord, 0u);
  EXPECT_EQ(voice.frontScaling, 1.0f);
  EXPECT_EQ(voice.backScaling, 1.0f);
  EXPECT_EQ(voice.speechRate, 1.0f);
  EXPECT_EQ(voice.genderCode, 2);
}

// Swapping goes field by field: gender 02 00 becomes 00 02, while the single bytes for threading
// and e-mail and the characters of the name stay in place.
TEST(PacketFactoryTest, GoldenOpenPackagesOfBothOrdersGiveEqualOpenPackets) {
  const auto little = Made<aChannelOpenPacket>(ReadPackage(GoldenOpenPackageLittle()));
  const auto big = Made<aChannelOpenPacket>(ReadPackage(GoldenOpenPackageBig()));
  ASSERT_NE(little, nullptr);
  ASSERT_NE(big, nullptr);
  ExpectGoldenOpenPacket(*little);
  ExpectGoldenOpenPacket(*big);
}

TEST(PacketFactoryTest, OpenPackageWithoutDataHasAnEmptyName) {
  aByteVector golden = GoldenOpenPackageLittle();
  // Header 12 plus body 48 leaves 60 bytes once the five name characters are cut. The length field
  // at offset 56 must drop to 0 as well, since it would still announce five bytes.
  golden.resize(60);
  golden[56] = 0;  // data length 0
  const auto open = Made<aChannelOpenPacket>(ReadPackage(golden));
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->fileName().isEmpty());
}

TEST(PacketFactoryTest, PackagesTheClientMayNotSendGiveNoPacket) {
  for (uint16_t type : {5, 6, 7, 8, 13, 15, 16}) {
    // The body has the full size for its type, so the null result comes from the type and not from
    // a short body.
    const aTTSPackage package = MakePackage(type, aByteVector(packageBodySize(type), 0));
    EXPECT_EQ(createPacketFromPackage(package), nullptr) << type;
  }
  EXPECT_EQ(createPacketFromPackage(aTTSPackage()), nullptr);
}

TEST(PacketFactoryTest, TheClientRequestTypesAreThoseItMakesPacketsOf) {
  for (uint16_t type = 0; type < 32; ++type) {
    const uint32_t size = packageBodySize(type);
    // A body size of 0 marks a type as not made without calling the factory, and
    // IsClientRequestType must then say no as well.
    const bool made = size != 0 && createPacketFromPackage(MakePackage(type, aByteVector(size, 0))) != nullptr;
    EXPECT_EQ(IsClientRequestType(type), made) << type;
  }
}

TEST(PacketFactoryTest, SixteenBitAndEightBitTextGiveEqualTextPackets) {
  // The length counts bytes, not characters: 6 here for three 16-bit units, 3 below for the same
  // text in 8-bit form.
  const auto wide = Made<aChannelTextPacket>(
      MakePackage(3, {1, 0, 0, 0, 9, 0, 0, 0, 6, 0, 0, 0}, {'a', 0, 0xE9, 0, '!', 0}));
  const auto bytes = Made<aChannelTextPacket>(MakePackage(3, {2, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0}, {'a', 0xE9, '!'}));
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(bytes, nullptr);
  for (const auto* text : {wide.get(), bytes.get()}) {
    EXPECT_EQ(text->text(), "a\xE9!");
    // The packet reports the 8-bit encoding even for the package that came with encoding 1,
    // because its text has been converted.
    EXPECT_EQ(text->textEncoding(), byteTextEncoding);
    EXPECT_EQ(text->textPosition(), 9u);
    EXPECT_EQ(text->messageList(), nullptr);
    EXPECT_EQ(text->getPacketId(), 42);
    EXPECT_EQ(text->getChannelId(), 3);
    EXPECT_EQ(text->getModuleId(), 1);
  }
}

// A character without a Latin-1 form costs only itself, not the text.
TEST(PacketFactoryTest, SixteenBitTextKeepsWhatSurroundsACharacterWithoutAnEightBitForm) {
  // The two units are 0x0035, the digit 5, and 0x20AC, the euro sign, which is replaced by " EUR "
  // with its blanks.
  const auto text =
      Made<aChannelTextPacket>(MakePackage(3, {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, {0x35, 0x00, 0xAC, 0x20}));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "5 EUR ");
}

TEST(PacketFactoryTest, TranscriptionRequestKeepsItsEncodingsAndMask) {
  // The body holds character encoding 3, text encoding 1, mask 0x0F and length 4. The 16-bit text
  // is narrowed to "ok", while the character encoding stays as sent.
  const auto request = Made<aChannelGetTranscriptionPacket>(
      MakePackage(4, {3, 0, 1, 0, 0x0F, 0, 0, 0, 4, 0, 0, 0}, {'o', 0, 'k', 0}));
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->text(), "ok");
  EXPECT_EQ(request->textEncoding(), byteTextEncoding);
  EXPECT_EQ(request->characterEncoding(), 3);
  EXPECT_EQ(request->transcribeMask(), 0x0Fu);
}

TEST(PacketFactoryTest, SymbolNamesStopAtTheirNulOrAfterSixtyFourCharacters) {
  aByteVector body(64, 0);
  std::memcpy(body.data(), "Pitch", 5);
  const auto get = Made<aChannelGetValuePacket>(MakePackage(2, body));
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->symbolName(), "Pitch");

  const aByteVector full(64, 'n');
  const auto unterminated = Made<aChannelGetValuePacket>(MakePackage(2, full));
  ASSERT_NE(unterminated, nullptr);
  EXPECT_EQ(unterminated->commandString(), std::string(64, 'n'));

  // The length 3 follows the full name field directly, so a reader that ran past 64 characters
  // would take that byte into the name.
  aByteVector setBody = Concatenate(full, {3, 0, 0, 0});
  const auto set = Made<aChannelSetValuePacket>(MakePackage(11, setBody, {'1', '2', '0'}));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->symbolName(), std::string(64, 'n'));
  EXPECT_EQ(set->symbolValue(), "120");
}

TEST(PacketFactoryTest, CommandsAndSpeakerParameters) {
  const auto command = Made<aChannelCommandPacket>(MakePackage(10, {13, 0, 0, 0}));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->commandId(), 13);

  const auto text = Made<aChannelCommandStringPacket>(MakePackage(9, {5, 0, 0, 0}, {'P', 'A', 'U', 'S', 'E'}));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->commandString(), "PAUSE");

  aSpeakerParameterBlock block;
  block.topLine = 200.0f;
  block.genderCode = 1;
  aByteVector body(32);
  // The block is copied as it lies in memory, so its layout has to match the 32-byte body: three
  // floats, a word, three floats, then the gender and its filler.
  std::memcpy(body.data(), &block, 32);
  const auto speaker = Made<aSpeakerParametersPacket>(MakePackage(12, body));
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->speakerParameters().topLine, 200.0f);
  EXPECT_EQ(speaker->speakerParameters().genderCode, 1);
}

}  // namespace
