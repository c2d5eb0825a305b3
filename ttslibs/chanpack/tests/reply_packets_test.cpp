// Reply packets: their one package each, byte for byte, and their stream forms.
#include <cstring>
#include <sstream>

#include "chanpack/channel_reply_packets.h"
#include "package_test_support.h"

namespace {

// Checks reply packets in two forms: the package sent to a client, compared as bytes, and the
// stream form, written and read back. OnlyPackageBytes asks a packet for its packages, expects
// exactly one and returns the bytes a writer makes of it. A package can point into its packet's
// memory, so the packets here stay alive while their packages are examined. The notify tests also
// pin how a notification id and its data depend on each other.
aByteVector OnlyPackageBytes(const aPacket& packet) {
  const std::vector<aTTSPackage> packages = packet.package();
  EXPECT_EQ(packages.size(), 1u);
  return WrittenBytes(packages);
}

TEST(ReplyPacketsTest, OpenNotifyPackagesToItsTwentyBytes) {
  // After the 12 header bytes come reference id 5, result 0 and channel 1, each in two bytes, then
  // two zero bytes: 20 in total.
  const aChannelOpenNotifyPacket opened(0, 0, 9, 5, aChannelOpenNotifyPacket::openedResult, 1);
  EXPECT_EQ(OnlyPackageBytes(opened), (aByteVector{1, 1, 0, 0x56, 0, 0, 0, 0, 9, 0, 5, 0,  // header
                                                   5, 0, 0, 0, 1, 0, 0, 0}));
  // The failed form differs in its result, 1 in place of 0, and names channel 0.
  const aChannelOpenNotifyPacket failed(0, 0, 10, 6, aChannelOpenNotifyPacket::failedResult, 0);
  EXPECT_EQ(OnlyPackageBytes(failed), (aByteVector{1, 1, 0, 0x56, 0, 0, 0, 0, 10, 0, 5, 0,
                                                   6, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(ReplyPacketsTest, ValuePacketSendsAtMostSixtyThreeNameCharacters) {
  const std::string name(70, 'v');
  const aChannelValuePacket value(2, 0, 11, 4, 0, name.c_str(), "42");
  const std::vector<aTTSPackage> packages = value.package();
  ASSERT_EQ(packages.size(), 1u);
  const uint8_t* body = packages[0].body();
  // The name field starts at offset 4 and is 64 bytes wide. Of the 70 characters 63 are kept, so
  // the byte at offset 67 remains a NUL for the receiver to stop at.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(body + 4), 63), std::string(63, 'v'));
  EXPECT_EQ(body[4 + 63], 0);
  EXPECT_EQ(packages[0].referenceId(), 4);
  ASSERT_EQ(packages[0].dataLength(), 2u);
  // The data is the packet's own string and not a copy, so the packet must outlive the package.
  EXPECT_EQ(packages[0].data(), reinterpret_cast<const uint8_t*>(value.value().data()));

  const aChannelValuePacket empty(2, 0, 11, 4, 1, "Pitch", "");
  EXPECT_EQ(empty.package()[0].dataLength(), 0u);
}

TEST(ReplyPacketsTest, NotifyCarriesDataOnlyForNotificationTwo) {
  const uint8_t words[8] = {1, 0, 0, 0, 2, 0, 0, 0};
  const aChannelNotifyPacket tree(1, 0, 12, 3, 0, 2, words);
  // Reference id 3, result 0, notification 2 and data length 8 make up the 12-byte body, followed
  // by the two words.
  EXPECT_EQ(OnlyPackageBytes(tree), (aByteVector{1, 1, 0, 0x56, 1, 0, 0, 0, 12, 0, 13, 0,
                                                 3, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0,
                                                 1, 0, 0, 0, 2, 0, 0, 0}));
  // The words are passed in but dropped for notification 3, which leaves header 12 plus body 12,
  // or 24 bytes.
  const aChannelNotifyPacket started(1, 0, 12, 3, 0, 3, words);
  EXPECT_EQ(started.dataLength(), 0u);
  EXPECT_EQ(OnlyPackageBytes(started).size(), 24u);
  // An id the packet does not know becomes 0, both in the accessor and in the body at offset 4.
  const aChannelNotifyPacket unknown(1, 0, 12, 3, 0, 9, words);
  EXPECT_EQ(unknown.notificationId(), 0);
  EXPECT_EQ(unknown.package()[0].body()[4], 0);
  // Notification 2 without its words also falls back to 0, so the packet never promises data it
  // lacks.
  const aChannelNotifyPacket noWords(1, 0, 12, 3, 0, 2, nullptr);
  EXPECT_EQ(noWords.notificationId(), 0);
}

TEST(ReplyPacketsTest, TranscriptionLendsItsText) {
  const aChannelTranscriptionPacket transcription(1, 0, 13, "h@loU", 2, 8, 0);
  EXPECT_EQ(OnlyPackageBytes(transcription), (aByteVector{1, 1, 0, 0x56, 1, 0, 0, 0, 13, 0, 8, 0,
                                                          8, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0,
                                                          'h', '@', 'l', 'o', 'U'}));
}

TEST(ReplyPacketsTest, StreamFormsRoundTrip) {
  // Four forms lie one behind the other, so each read must take exactly its own bytes, and the
  // order of reading must follow that of writing.
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  aChannelValuePacket value(2, 0, 11, 4, 1, "Speed", "180");
  const uint8_t words[8] = {9, 0, 0, 0, 8, 0, 0, 0};
  aChannelNotifyPacket notify(1, 0, 12, 3, 0, 2, words);
  aChannelTranscriptionPacket transcription(1, 0, 13, "abc", 2, 8, 0);
  aChannelOpenNotifyPacket opened(0, 0, 14, 5, aChannelOpenNotifyPacket::openedResult, 3);
  ASSERT_TRUE(opened.writeTo(stream));
  ASSERT_TRUE(value.writeTo(stream));
  ASSERT_TRUE(notify.writeTo(stream));
  ASSERT_TRUE(transcription.writeTo(stream));

  // The result starts at 1, so finding 0 afterwards shows that it was really read.
  aChannelOpenNotifyPacket openedRead(0, 0, 0, 0, 1, 0);
  ASSERT_TRUE(openedRead.readFrom(stream));
  EXPECT_EQ(openedRead.referenceId(), 5);
  EXPECT_EQ(openedRead.resultCode(), 0);
  EXPECT_EQ(openedRead.openChannelId(), 3);
  aChannelValuePacket valueRead(0, 0, 0, 0, 0, nullptr, nullptr);
  aChannelNotifyPacket notifyRead(0, 0, 0, 0, 0, 0, nullptr);
  // Starts with encoding 5 where the sender has 2, so the last check can tell a kept value from a
  // read one.
  aChannelTranscriptionPacket transcriptionRead(0, 0, 0, nullptr, 5, 0, 0);
  ASSERT_TRUE(valueRead.readFrom(stream));
  ASSERT_TRUE(notifyRead.readFrom(stream));
  ASSERT_TRUE(transcriptionRead.readFrom(stream));
  EXPECT_EQ(valueRead.symbolName(), "Speed");
  EXPECT_EQ(valueRead.value(), "180");
  EXPECT_EQ(valueRead.referenceId(), 4);
  EXPECT_EQ(valueRead.resultCode(), 1);
  EXPECT_EQ(notifyRead.notificationId(), 2);
  EXPECT_EQ(aByteVector(notifyRead.data(), notifyRead.data() + 8), aByteVector(words, words + 8));
  EXPECT_EQ(transcriptionRead.transcription(), "abc");
  EXPECT_EQ(transcriptionRead.characterEncoding(), 5);  // kept, not read
}

TEST(ReplyPacketsTest, NotifyStreamFormRefusesNotificationTwoWithoutItsEightBytes) {
  // The constructor turns notification 2 without data into 0, so the bad form cannot be made
  // directly. A valid notification 3 is packaged instead and its id changed in a copy of the body.
  const aChannelNotifyPacket started(1, 0, 12, 3, 0, 3, nullptr);
  const std::vector<aTTSPackage> packages = started.package();
  const aTTSPackage& package = packages.front();
  uint8_t body[12];
  std::memcpy(body, package.body(), sizeof body);
  body[4] = 2;  // notification 2, data length 0
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  stream.write(reinterpret_cast<const char*>(&package.header()), packageHeaderSize);
  stream.write(reinterpret_cast<const char*>(body), sizeof body);
  aChannelNotifyPacket read(0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_FALSE(read.readFrom(stream));
  // The id stays at 0 after the refusal, so the 2 from the stream has not reached the packet.
  EXPECT_EQ(read.notificationId(), 0);
}

TEST(ReplyPacketsTest, PrintedForms) {
  std::ostringstream out;
  aChannelValuePacket(2, 0, 11, 4, 1, "Speed", "180").print(out);
  EXPECT_EQ(out.str(),
            "Value Notify Packet: Packet Type: 6 Channel ID: 2 Module ID: 0 Packet ID: 11 Reference Id: 4 Result "
            "Code 1 Symbol Name: SpeedValue: 180");
}

}  // namespace
