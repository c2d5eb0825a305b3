// Client request packets: refusal to be packaged, printing, the text
// packet's package, and their binary stream forms.
#include <functional>
#include <memory>
#include <sstream>

#include "chanpack/bookmark.h"
#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_open_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/speaker_parameters_packet.h"
#include "package_test_support.h"

namespace {

// Exercises the packets a client sends, seen from the side that receives them. Most refuse
// package() with a numbered exception, while the text packet can be packaged and is compared byte
// by byte. The other tests write a packet's binary stream form and read it into a second packet
// that was built with different values, so that matching fields must have come from the stream.
// They also cover what reading and writing refuse: a header of another type, an empty name or
// command, and overlong texts.
aChannelOpenPacket GoldenOpenPacket(const char* name = "x.chn") {
  // The language comes before the audio format here, although it follows the format in the
  // package. The 1, 2, 1 after the format are threading model, e-mail support and bookmark rules.
  return aChannelOpenPacket(0, 0, 5, 4, 0x12102B11, 1, 2, 1, aSpeakerParameterBlock(), name);
}

std::string Printed(const aPacket& packet) {
  std::ostringstream out;
  packet.print(out);
  return out.str();
}

TEST(RequestPacketsTest, RequestsThatNeverLeaveTheEngineRefuseToBePackaged) {
  const aSpeakerParameterBlock block;
  // The wording varies between classes, so each message is given in full and not put together from
  // the class name.
  struct aCase {
    std::function<std::unique_ptr<aPacket>()> make;
    uint16_t number;
    std::string text;
  } cases[] = {
      {[] { return std::make_unique<aChannelCommandPacket>(1, 0, 1, 3); }, 56001,
       "aChannelCommandPacket :: package should not be called since packets of type aChannelCommandPacket are not "
       "to be sent out"},
      {[] { return std::make_unique<aChannelCommandStringPacket>(1, 0, 1, "EXIT", 4); }, 56002,
       "aChannelCommandStringPacket :: package should not be called since packets of type "
       "aChannelCommandStringPacket are not to be sent out"},
      {[] { return std::make_unique<aChannelGetTranscriptionPacket>(1, 0, 1, "a", 1, 2, 0, 0); }, 56005,
       "aChannelGetTranscriptionPacket :: package should not be called since packets of "
       "typeaChannelGetTranscriptionPacket are not to be sent"},
      {[] { return std::make_unique<aChannelGetValuePacket>(1, 0, 1, "Pitch"); }, 56006,
       "aChannelGetValuePacket :: package should not be called since packets of typeaChannelGetValuePacket are not "
       "to be sent out"},
      {[] { return std::make_unique<aChannelOpenPacket>(0, 0, 5, 4, 0x12102B11, 1, 2, 1, aSpeakerParameterBlock(), "x.chn"); },
       56009,
       "aChannelOpenPacket :: package should not be called since packets of typeaChannelOpenPacket are not to be "
       "sent out"},
      {[block] { return std::make_unique<aSpeakerParametersPacket>(1, 0, 1, block); }, 56010,
       "aSpeakerParametersPacket :: package should not be called since packets of typeaSpeakerParametersPacket are "
       "not to be sent out"},
      {[] { return std::make_unique<aChannelSetValuePacket>(1, 0, 1, "Pitch", "1", 1); }, 56011,
       "aChannelSetValuePacket :: package should not be called since packets of typeaChannelSetValuePacket are not "
       "to be sent out"},
  };
  for (const auto& refusal : cases) {
    const std::unique_ptr<aPacket> packet = refusal.make();
    // If package() returned normally, the result would hold number 0, noException and an empty
    // text, and the three checks below would fail.
    const aRaisedMessage raised = RaisedMessageOf([&] { packet->package(); });
    EXPECT_EQ(raised.number, refusal.number);
    EXPECT_EQ(raised.kind, unsupportedOperationError) << refusal.number;
    EXPECT_EQ(raised.text, refusal.text);
  }
}

TEST(RequestPacketsTest, PrintedForms) {
  // The audio format is printed in decimal: 0x12102B11 is 303049489.
  EXPECT_EQ(Printed(GoldenOpenPacket()),
            "Open Channel Packet: Packet Type: 1 Channel ID: 0 Module ID: 0 Packet ID: 5 Language: 4 Audio Format: "
            "303049489 Threading model: 1 EMail Support: 2 Bookmark Rules: 1 Init File Name: x.chn");
  // The speaker values are not printed, so the text ends with the base fields.
  EXPECT_EQ(Printed(aSpeakerParametersPacket(2, 0, 7, aSpeakerParameterBlock())),
            "Specker Parameters Packet: Packet Type: 12 Channel ID: 2 Module ID: 0 Packet ID: 7");
  EXPECT_EQ(Printed(aChannelSetValuePacket(2, 0, 7, "Speed", "200", 3)),
            "Set Value Packet: Packet Type: 11 Channel ID: 2 Module ID: 0 Packet ID: 7 Symbol Name: Speed Symbol "
            "Value: 200");
  // The reference id and result code print as 0 although the constructor was given neither, and a
  // null handler prints as NULL.
  EXPECT_EQ(Printed(aChannelTextPacket(1, 0, 3, 12, "hi", 2, 2, nullptr)),
            "Text Packet:\nPacket Type: 3 Channel ID: 1 Module ID: 0 Packet ID: 3 Reference Id: 0 Result Code 0 "
            "Message Handler:  NULLPosition:      12,\nText Encoding: 2,\nText:          \"hi\".\n\n");
}

TEST(RequestPacketsTest, TextPacketPackagesItsTextInItsEncoding) {
  // The hex escape ends at the exclamation mark because that is no hex digit. A letter from a to f
  // in its place would be taken into the escape.
  const aChannelTextPacket bytes(1, 0, 3, 12, "h\xE9!", 3, byteTextEncoding, nullptr);
  const std::vector<aTTSPackage> plain = bytes.package();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].dataLength(), 3u);
  EXPECT_FALSE(plain[0].ownsData());
  // In the 8-bit encoding the package borrows the packet's text without copying it, so the packet
  // has to stay alive as long as the package is used.
  EXPECT_EQ(plain[0].data(), reinterpret_cast<const uint8_t*>(bytes.text().data()));

  // Three characters become three 16-bit units, hence length 6. The position 12 given here appears
  // as 0 in the package.
  const aChannelTextPacket wide(1, 0, 3, 12, "h\xE9!", 3, wideTextEncoding, nullptr);
  EXPECT_EQ(WrittenBytes(wide.package()),
            (aByteVector{1, 1, 0, 0x56, 1, 0, 0, 0, 3, 0, 3, 0,      // header
                         1, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0,         // encoding 1, position not sent, length 6
                         'h', 0, 0xE9, 0, '!', 0}));

  // The empty text, and a text whose 16-bit form ends at its leading NUL.
  for (const std::string& text : {std::string(), std::string("\0ab", 3)}) {
    // The size is passed along with the pointer, so the text "\0ab" arrives as three characters
    // and its leading NUL is really put to the test.
    const aChannelTextPacket empty(1, 0, 3, flushTextPosition, text.data(), static_cast<uint32_t>(text.size()),
                                   wideTextEncoding, nullptr);
    const std::vector<aTTSPackage> none = empty.package();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].dataLength(), 0u);
    // A package is still made for an empty text: header 12 plus body 12 and no data.
    EXPECT_EQ(WrittenBytes(none).size(), 24u);
  }
}

// Writes one packet's stream form and reads it into another.
bool StreamRoundTrip(aPacket& sent, aPacket& read) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  // Reading is tried only if writing succeeded, so a false result does not tell which half
  // refused. Tests that need to know call the two halves themselves.
  return sent.writeTo(stream) && read.readFrom(stream);
}

TEST(RequestPacketsTest, OpenPacketStreamFormRoundTripsAndRefusesOverlongNames) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  aChannelOpenPacket sent = GoldenOpenPacket("voices/x.chn");
  ASSERT_TRUE(sent.writeTo(stream));
  // Header 12, body 48 and the 12 characters of "voices/x.chn" make 72 bytes, with no NUL after
  // the name.
  EXPECT_EQ(stream.str().size(), 12u + 48u + 12u);
  // The ids start at 9 and the other numbers at 0, unlike those sent, so an untouched field would
  // be noticed.
  aChannelOpenPacket read(9, 9, 9, 0, 0, 0, 0, 0, aSpeakerParameterBlock(), nullptr);
  ASSERT_TRUE(read.readFrom(stream));
  EXPECT_EQ(read.getPacketId(), 5);
  EXPECT_EQ(read.audioFormat(), 0x12102B11u);
  EXPECT_EQ(read.emailSupport(), 2);
  EXPECT_EQ(std::string(read.fileName().text()), "voices/x.chn");

  const std::string longName(260, 'n');
  aChannelOpenPacket tooLong = GoldenOpenPacket(longName.c_str());
  std::stringstream longStream(std::ios::in | std::ios::out | std::ios::binary);
  // Writing accepts the name of 260 characters; it is the reader that enforces the limit.
  ASSERT_TRUE(tooLong.writeTo(longStream));
  aChannelOpenPacket refused(0, 0, 0, 0, 0, 0, 0, 0, aSpeakerParameterBlock(), nullptr);
  EXPECT_FALSE(refused.readFrom(longStream));
}

TEST(RequestPacketsTest, HeaderIsReadAndWrittenOncePerPacket) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  aChannelCommandPacket sent(4, 0, 8, 5);
  ASSERT_TRUE(sent.writeTo(stream));
  // The qualified call runs the base version on a packet whose header is already written. The size
  // must stay at 12 header bytes plus 4 for the command id.
  ASSERT_TRUE(sent.aPacket::writeTo(stream));  // the base again: nothing more
  EXPECT_EQ(stream.str().size(), 16u);
  aChannelCommandPacket read(0, 0, 0, 0);
  // Only the header is taken here, which leaves the stream at the command id. A second header read
  // would consume those four bytes and lose the id.
  ASSERT_TRUE(read.aPacket::readFrom(stream));
  EXPECT_EQ(read.getChannelId(), 4);
  ASSERT_TRUE(read.readFrom(stream));  // the subclass reads its id, not a second header
  EXPECT_EQ(read.commandId(), 5);
  // The flag records that the header has been read, which is how the subclass's readFrom knows to
  // go straight to the body.
  EXPECT_EQ(read.streamFlags(), 2u | aPacket::headerReadFlag);
}

TEST(RequestPacketsTest, StreamFormRefusesAHeaderOfAnotherType) {
  // Each pair: a packet's stream form, and a packet of a class with a larger
  // body that must not take it for its own.
  struct aCase {
    // Both sides are made through functions, so each pair starts with fresh packets whose header
    // flags are still clear.
    std::function<std::unique_ptr<aPacket>()> sent, reader;
  } cases[] = {
      {[] { return std::make_unique<aChannelCommandStringPacket>(0, 0, 3, "EXIT", 4); },
       [] { return std::make_unique<aChannelValuePacket>(0, 0, 0, 0, 0, nullptr, nullptr); }},
      {[] { return std::make_unique<aChannelCommandPacket>(0, 0, 3, 13); },
       [] { return std::make_unique<aChannelBookMarkPacket>(0, 0, 0, nullptr); }},
      {[] { return std::make_unique<aChannelCommandPacket>(0, 0, 3, 13); },
       [] { return std::make_unique<aChannelOpenNotifyPacket>(0, 0, 0, 0, 0, 0); }},
      {[] { return std::make_unique<aChannelOpenNotifyPacket>(0, 0, 3, 1, 0, 2); },
       [] { return std::make_unique<aChannelTranscriptionPacket>(0, 0, 0, nullptr, 0, 0, 0); }},
      {[] { return std::make_unique<aChannelCommandPacket>(0, 0, 3, 13); },
       [] { return std::make_unique<aChannelNotifyPacket>(0, 0, 0, 0, 0, 0, nullptr); }},
  };
  for (const auto& mismatch : cases) {
    const std::unique_ptr<aPacket> sent = mismatch.sent();
    const std::unique_ptr<aPacket> reader = mismatch.reader();
    // Taken before the read, because the check afterwards must show that the refused header did
    // not replace the reader's own type.
    const uint16_t ownType = reader->getType();
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(sent->writeTo(stream));
    EXPECT_FALSE(reader->readFrom(stream)) << sent->getType() << " read as " << ownType;
    EXPECT_EQ(reader->getType(), ownType);
    // After a refusal the header must not count as read, or a later readFrom on the same packet
    // would skip the header and take its bytes for the body.
    EXPECT_EQ(reader->streamFlags() & aPacket::headerReadFlag, 0u);
  }
}

TEST(RequestPacketsTest, StreamFormsOfTextsAndValues) {
  // The sender holds wide text and the reader starts with encoding 2, yet the characters must come
  // out the same.
  aChannelTextPacket wide(1, 0, 3, 40, "d\xE9j\xE0", 4, wideTextEncoding, nullptr);
  aChannelTextPacket text(0, 0, 0, 0, nullptr, 0, 2, nullptr);
  ASSERT_TRUE(StreamRoundTrip(wide, text));
  EXPECT_EQ(text.text(), "d\xE9j\xE0");
  // Unlike the package, the stream form carries the position.
  EXPECT_EQ(text.textPosition(), 40u);

  // After the text encoding come character encoding 7 and mask 0xF0; the reader starts with 0 for
  // both.
  aChannelGetTranscriptionPacket request(1, 0, 3, "abc", 3, byteTextEncoding, 7, 0xF0);
  aChannelGetTranscriptionPacket transcription(0, 0, 0, nullptr, 0, 0, 0, 0);
  ASSERT_TRUE(StreamRoundTrip(request, transcription));
  EXPECT_EQ(transcription.text(), "abc");
  EXPECT_EQ(transcription.characterEncoding(), 7);
  EXPECT_EQ(transcription.transcribeMask(), 0xF0u);

  aChannelSetValuePacket set(1, 0, 3, "Volume", "0.5", 3);
  aChannelSetValuePacket value(0, 0, 0, nullptr, nullptr, 0);
  ASSERT_TRUE(StreamRoundTrip(set, value));
  EXPECT_EQ(value.symbolName(), "Volume");
  EXPECT_EQ(value.symbolValue(), "0.5");

  // A get-value request without a symbol name does not survive the round trip.
  aChannelGetValuePacket unnamed(1, 0, 3, "");
  aChannelGetValuePacket unread(0, 0, 0, nullptr);
  EXPECT_FALSE(StreamRoundTrip(unnamed, unread));
}

TEST(RequestPacketsTest, CommandStringStreamFormRefusesEmptyAndOverlongCommands) {
  aChannelCommandStringPacket pause(0, 0, 3, "PAUSE", 5);
  aChannelCommandStringPacket read(0, 0, 0, nullptr, 0);
  ASSERT_TRUE(StreamRoundTrip(pause, read));
  EXPECT_EQ(read.commandString(), "PAUSE");

  // Writing is called on its own here to show that an empty command is refused before anything is
  // read.
  aChannelCommandStringPacket empty(0, 0, 3, nullptr, 0);
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  EXPECT_FALSE(empty.writeTo(stream));

  // 128 characters are too many for one of the two halves; the combined result leaves open which
  // one.
  const std::string longCommand(128, 'A');
  aChannelCommandStringPacket tooLong(0, 0, 3, longCommand.data(), 128);
  aChannelCommandStringPacket refused(0, 0, 0, nullptr, 0);
  EXPECT_FALSE(StreamRoundTrip(tooLong, refused));
}

}  // namespace
