// The package wire format: golden bytes in both byte orders, every numbered
// read and write failure, the data bounds, byte-order conversion of odd
// lengths, and the package id counter.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "chanpack/packet_id.h"
#include "package_test_support.h"

namespace {

// The parameters come type first, but the struct is filled magic, channel, module 0, packet id,
// type, which is the order on the wire. The copy keeps the machine's own byte order, and the
// struct must stay at 12 bytes or it would run past the vector.
aByteVector Header(uint16_t type, uint16_t channel, uint16_t packetId) {
  aByteVector bytes(12);
  aPackageHeader header{packageMagicNumber, channel, 0, packetId, type};
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// The vector is taken by value, so the caller's bytes stay as they are and one base package can
// serve several cases.
aByteVector Reversed(aByteVector bytes, std::size_t at, std::size_t width) {
  std::reverse(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + width));
  return bytes;
}

// The package as a big-endian writer sends it: the fields at these offsets reversed.
aByteVector BigEndianOf(aByteVector bytes, std::initializer_list<std::size_t> shortFields,
                        std::initializer_list<std::size_t> longFields) {
  // The header is handled here for every package: four 2-byte fields from offset 4 and the 4-byte
  // magic at 0. The caller lists body and data fields only, counted from the start of the package,
  // so the body begins at 12. A field listed twice would be turned back to its old order.
  for (std::size_t at : {4u, 6u, 8u, 10u}) bytes = Reversed(bytes, at, 2);
  bytes = Reversed(bytes, 0, 4);
  for (std::size_t at : shortFields) bytes = Reversed(bytes, at, 2);
  for (std::size_t at : longFields) bytes = Reversed(bytes, at, 4);
  return bytes;
}

aByteVector U32(uint32_t value) {
  aByteVector bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// The package is 65 bytes: 12 of header, 48 of body and 5 of data, "x.chn". Writing it again must
// give the same bytes, so nothing may be changed by the read when the order already matches.
TEST(PackageTest, GoldenOpenPackageReadsAndWritesBackByteExactly) {
  const aTTSPackage package = ReadPackage(GoldenOpenPackageLittle());
  EXPECT_EQ(package.header().type, channelOpenPacketType);
  EXPECT_EQ(package.header().packetId, 5);
  EXPECT_EQ(package.bodySize(), 48u);
  ASSERT_EQ(package.dataLength(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(package.data()), 5), "x.chn");
  EXPECT_FALSE(package.wasSwapped());
  EXPECT_EQ(WrittenBytes(package), GoldenOpenPackageLittle());
  EXPECT_EQ(package.describe(), "aTTSPackage: Id=5; Type=1; chan=0;  Sz=48; DataSz=5; RefId=0");
}

TEST(PackageTest, BigEndianTwinReadsAsTheSamePackageAndIsWrittenInOurOrder) {
  const aTTSPackage little = ReadPackage(GoldenOpenPackageLittle());
  const aTTSPackage big = ReadPackage(GoldenOpenPackageBig());
  EXPECT_TRUE(big.wasSwapped());
  // Header and body are compared as raw memory, so every field must have been converted, not just
  // the ones with accessors.
  EXPECT_EQ(0, std::memcmp(&big.header(), &little.header(), packageHeaderSize));
  EXPECT_EQ(0, std::memcmp(big.body(), little.body(), 48));
  // The conversion is kept in the package and not undone on writing, so a package that arrived
  // big-endian leaves in the order of the little twin.
  EXPECT_EQ(WrittenBytes(big), GoldenOpenPackageLittle());
}

struct aReadFailureCase {
  const char* name;
  aByteVector bytes;
  std::string expected;
};

// The number tells how far the read got: 57101 no whole header, 57102 wrong magic, 57103 a type
// with no body size, 57104 a short body, 57105 the data. The description grows likewise, and the
// sizes appear only once the body has been read.
TEST(PackageTest, EveryReadFailureGivesItsNumberedText) {
  const aByteVector golden = GoldenOpenPackageLittle();
  aByteVector badMagic = golden;
  // The magic starts with 0x01 in this order, so 0x02 matches it neither as it stands nor
  // reversed.
  badMagic[0] = 0x02;
  // Type 3 has a 12-byte body and just 5 bytes follow the header.
  const aByteVector truncatedBody = Concatenate(Header(3, 1, 3), {1, 0, 0, 0, 7});
  // The body is complete but its last field claims 4294967280 bytes of data and none follow. The
  // read has to end in a numbered failure, not in an attempt to hold that much.
  const aByteVector hugeText = Concatenate(Header(3, 1, 3), Concatenate({2, 0, 0, 0, 0, 0, 0, 0}, U32(0xFFFFFFF0)));
  // The body of type 3 is two 2-byte fields at 12 and 14 and two 4-byte fields at 16 and 20. The
  // expected text is the same as for the native twin, which shows that the length is converted
  // before it is judged.
  const aByteVector hugeBigText = BigEndianOf(hugeText, {12, 14}, {16, 20});
  const aByteVector hugeWave = Concatenate(Header(7, 2, 9), Concatenate(aByteVector(12, 0), U32(0x7FFFFFFF)));
  const aReadFailureCase cases[] = {
      {"empty stream", {}, "operationError:57101:The reading of a header failed"},
      {"short header", aByteVector(golden.begin(), golden.begin() + 11),
       "operationError:57101:The reading of a header failed"},
      {"bad magic", badMagic, "operationError:57102:The invalid header was read aTTSPackage: Id=5; Type=1; chan=0; "},
      {"frames type", Header(14, 1, 4), "operationError:57103:packet size is 0 for aTTSPackage: Id=4; Type=14; chan=1; "},
      {"unknown type", Header(99, 1, 4),
       "operationError:57103:packet size is 0 for aTTSPackage: Id=4; Type=99; chan=1; "},
      {"truncated body", truncatedBody,
       "operationError:57104:The reading of a packet failed for aTTSPackage: Id=3; Type=3; chan=1; "},
      {"truncated data", aByteVector(golden.begin(), golden.end() - 2),
       "operationError:57105:The reading of data failed for aTTSPackage: Id=5; Type=1; chan=0;  Sz=48; DataSz=5; "
       "RefId=0"},
      {"oversized text", hugeText,
       "operationError:57105:The reading of data failed for aTTSPackage: Id=3; Type=3; chan=1;  Sz=12; "
       "DataSz=4294967280; RefId=0"},
      {"oversized big-endian text", hugeBigText,
       "operationError:57105:The reading of data failed for aTTSPackage: Id=3; Type=3; chan=1;  Sz=12; "
       "DataSz=4294967280; RefId=0"},
      {"oversized wave", hugeWave,
       "operationError:57105:The reading of data failed for aTTSPackage: Id=9; Type=7; chan=2;  Sz=16; "
       "DataSz=2147483647; RefId=0"},
  };
  for (const auto& failure : cases) {
    aMemoryPackageReader reader(failure.bytes.data(), failure.bytes.size());
    aTTSPackage package;
    EXPECT_EQ(PackageFailureOf([&] { package.readFrom(reader); }), failure.expected) << failure.name;
  }
}

TEST(PackageTest, DataOverItsLimitIsSkippedSoThatTheNextPackageIsRead) {
  // The filler really follows the body, so these packages are complete and fail only because their
  // data is over the limit.
  const auto withData = [](aByteVector package, uint32_t length) {
    package.resize(package.size() + length, 'x');
    return package;
  };
  // In each row the length is the last 4 bytes of the body, after zeros: 8 + 4 bytes for text, 44
  // + 4 for the set-up name, 64 + 4 for the value. The text row is exactly one byte over its
  // limit.
  const struct {
    const char* name;
    aByteVector package;
    uint32_t length, limit;
  } cases[] = {
      {"text", withData(Concatenate(Header(3, 1, 3), Concatenate(aByteVector(8, 0), U32(maximumTextDataLength + 1))),
                        maximumTextDataLength + 1),
       maximumTextDataLength + 1, maximumTextDataLength},
      {"set-up name", withData(Concatenate(Header(1, 0, 4), Concatenate(aByteVector(44, 0), U32(4097))), 4097), 4097,
       maximumFileNameDataLength},
      {"value", withData(Concatenate(Header(11, 1, 5), Concatenate(aByteVector(64, 0), U32(65537))), 65537), 65537,
       maximumShortTextDataLength},
  };
  const aByteVector command = Concatenate(Header(10, 2, 9), {13, 0, 0, 0});
  for (const auto& c : cases) {
    // A short command package sits directly behind the oversized one. If the excess data were left
    // unread, the next header would be taken from the filler.
    const aByteVector stream = Concatenate(c.package, command);
    aMemoryPackageReader reader(stream.data(), stream.size());
    aTTSPackage package;
    try {
      package.readFrom(reader);
      ADD_FAILURE() << c.name << " was read";
    } catch (const anOversizePackageError& failure) {
      EXPECT_EQ(failure.code(), 57105u) << c.name;
      EXPECT_EQ(failure.length(), c.length) << c.name;
      EXPECT_EQ(failure.limit(), c.limit) << c.name;
    }
    // The package must not own a buffer after the refusal, so a large claimed length costs no
    // lasting memory.
    EXPECT_FALSE(package.ownsData()) << c.name << ": the data is dropped, never held";
    // The same reader and package go on from where the failure left them, which is what lets a
    // channel survive one oversized package.
    ASSERT_TRUE(package.readFrom(reader)) << c.name;
    EXPECT_EQ(package.header().type, channelCommandPacketType) << c.name;
    EXPECT_EQ(package.header().packetId, 9) << c.name;
  }
}

TEST(PackageTest, FailedReadKeepsWhatArrivedUntilTheNextRead) {
  const aByteVector golden = GoldenOpenPackageLittle();
  // Two of the five data bytes are cut off, so "x.c" arrives. Header, body and those three bytes
  // stay readable after the failure.
  const aByteVector cut(golden.begin(), golden.end() - 2);
  aMemoryPackageReader reader(cut.data(), cut.size());
  aTTSPackage package;
  EXPECT_NE(PackageFailureOf([&] { package.readFrom(reader); }), "");
  EXPECT_EQ(package.header().packetId, 5);
  ASSERT_NE(package.body(), nullptr);
  EXPECT_EQ(std::memcmp(package.body(), golden.data() + 12, 48), 0);
  ASSERT_NE(package.data(), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(package.data()), 3), "x.c");

  const aByteVector command = Concatenate(Header(10, 2, 9), {13, 0, 0, 0});
  aMemoryPackageReader next(command.data(), command.size());
  // The command has no data, so leftovers from the failed read would show here: the next read has
  // to drop the old data before it stores anything.
  ASSERT_TRUE(package.readFrom(next));
  EXPECT_EQ(package.header().type, channelCommandPacketType);
  EXPECT_EQ(package.data(), nullptr);
  EXPECT_FALSE(package.ownsData());
}

TEST(PackageTest, ReadFailureIsAStandardRuntimeErrorWithItsCode) {
  const aByteVector bytes = Header(17, 0, 1);
  aMemoryPackageReader reader(bytes.data(), bytes.size());
  aTTSPackage package;
  try {
    package.readFrom(reader);
    FAIL() << "no failure";
  } catch (const std::runtime_error& failure) {
    // The cast on a pointer gives null for another type and ends the test, so the unchecked cast
    // on the next line is reached only for the right class.
    ASSERT_NE(dynamic_cast<const aPackageError*>(&failure), nullptr);
    EXPECT_EQ(static_cast<const aPackageError&>(failure).code(), 57103u);
  }
}

TEST(PackageTest, PackagesFollowEachOtherOnOneStream) {
  const aByteVector two = Concatenate(GoldenOpenPackageLittle(), GoldenOpenPackageBig());
  aMemoryPackageReader reader(two.data(), two.size());
  aTTSPackage package;
  ASSERT_TRUE(package.readFrom(reader));
  // The second package is in the other byte order, so the order is decided anew for each package
  // and the swap flag must not carry over from the first.
  ASSERT_TRUE(package.readFrom(reader));
  EXPECT_TRUE(package.wasSwapped());
  // Each read takes exactly its own bytes. A third read at the end of the stream fails with 57101
  // like a header cut short.
  EXPECT_EQ(reader.position(), two.size());
  EXPECT_EQ(PackageFailureOf([&] { package.readFrom(reader); }), "operationError:57101:The reading of a header failed");
}

// Accepts a fixed number of bytes, then fails.
class aFailingWriter : public aPackageWriter {
 public:
  explicit aFailingWriter(std::size_t budget) : budgetField(budget) {}
  bool write(const void*, std::size_t length) override {
    // A write that does not fit is refused whole and leaves the budget untouched, so the budget
    // alone decides which part of a package fails.
    if (length > budgetField) return false;
    budgetField -= length;
    return true;
  }

 private:
  std::size_t budgetField;
};

TEST(PackageTest, EveryWriteFailureGivesItsNumberedText) {
  // The budgets fall on the borders between parts: 0 stops the header, 12 lets just the header
  // through, and 60 = 12 + 48 lets header and body through but not the 5 bytes of data.
  const aTTSPackage open = ReadPackage(GoldenOpenPackageLittle());
  const std::string description = "aTTSPackage: Id=5; Type=1; chan=0;  Sz=48; DataSz=5; RefId=0";
  struct aCase {
    std::size_t budget;
    std::string expected;
  } cases[] = {
      {0, "operationError:57001:The writing of a header failed for " + description},
      {12, "operationError:57003:The writing of a packet failed for " + description},
      {60, "operationError:57004:The writing of a data failed for " + description},
  };
  for (const auto& failure : cases) {
    aFailingWriter writer(failure.budget);
    EXPECT_EQ(PackageFailureOf([&] { open.writeTo(writer); }), failure.expected) << failure.budget;
  }
  // Type 14 has no body size. Assigning it works even with null pointers, and only the write
  // refuses it, with 57002. The budget of 1000 rules out the writer as the cause.
  aTTSPackage frames;
  ASSERT_TRUE(frames.assign(aPackageHeader{packageMagicNumber, 2, 0, 8, 14}, nullptr, nullptr));
  aFailingWriter writer(1000);
  EXPECT_EQ(PackageFailureOf([&] { frames.writeTo(writer); }),
            "operationError:57002:The packet size is 0 for aTTSPackage: Id=8; Type=14; chan=2;  Sz=0; DataSz=0; RefId=0");
}

TEST(PackageTest, BookMarkPackageHasDataOnlyForTextElements) {
  // The first word is the element type and the second its value. For type 1 the 99 is a plain
  // value and the data size is 0; for type 2 the same 99 is the number of data bytes. A null body
  // gives 0 and is not read.
  uint8_t body[16] = {};
  const uint32_t number = 1, value = 99;
  std::memcpy(body, &number, 4);
  std::memcpy(body + 4, &value, 4);
  EXPECT_EQ(packageDataSize(15, body), 0u);
  const uint32_t text = 2;
  std::memcpy(body, &text, 4);
  EXPECT_EQ(packageDataSize(15, body), 99u);
  EXPECT_EQ(packageDataSize(15, nullptr), 0u);
  EXPECT_EQ(packageReferenceId(15, body), 0u);
}

TEST(PackageTest, BigEndianBookMarkReadsItsFieldsByElementType) {
  // Type 4 (value with phoneme) from a big-endian writer: value, phoneme byte, location.
  const aByteVector bytes = {0x56, 0, 1, 1, 0, 3, 0, 0, 0, 7, 0, 15,
                             0, 0, 0, 4, 0, 0, 1, 2, 'a', 0, 0, 0, 0, 0, 0x10, 0};
  const aTTSPackage package = ReadPackage(bytes);
  // The fields are copied out because the body is a byte buffer. The value bytes 0, 0, 1, 2 become
  // 0x102 and the location 0, 0, 0x10, 0 becomes 0x1000. The phoneme is a single byte: were its
  // group of four reversed, the 'a' would move from index 8 to 11.
  uint32_t type, value, location;
  std::memcpy(&type, package.body(), 4);
  std::memcpy(&value, package.body() + 4, 4);
  std::memcpy(&location, package.body() + 12, 4);
  EXPECT_EQ(type, 4u);
  EXPECT_EQ(value, 0x102u);
  EXPECT_EQ(package.body()[8], 'a');
  EXPECT_EQ(location, 0x1000u);
  EXPECT_EQ(package.dataLength(), 0u);
}

TEST(PackageTest, ByteOrderConversionTouchesWholeUnitsOnly) {
  // Wave of 16-bit samples, 5 bytes of data: two samples swapped, the odd byte kept.
  aByteVector wave = Concatenate(Header(7, 1, 2), {0, 0, 0, 0, 0x11, 0x2B, 0x10, 0x12, 0, 0, 0, 0, 5, 0, 0, 0});
  wave = Concatenate(wave, {1, 2, 3, 4, 5});
  // The data starts at 28, past every offset listed, so it is handed over unreversed. The pairs 1
  // 2 and 3 4 therefore come out swapped, and the 5, half a sample, stays in place.
  const aTTSPackage package = ReadPackage(BigEndianOf(wave, {12, 14, 20, 22}, {16, 24}));
  ASSERT_EQ(package.dataLength(), 5u);
  EXPECT_EQ(aByteVector(package.data(), package.data() + 5), (aByteVector{2, 1, 4, 3, 5}));

  // Notification 2 with only six bytes: one word swapped, two bytes kept.
  uint8_t body[12] = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 6};
  uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  uint8_t native[12];
  std::memcpy(native, body, 12);
  // The body goes first: the data conversion is given the native body and needs the notification
  // number 2 in readable order to choose 4-byte units. Of six bytes, 1 to 4 are reversed, and 5
  // and 6 are too few for a unit.
  swapPackageBody(13, native);
  swapPackageData(13, native, data, 6);
  EXPECT_EQ(aByteVector(data, data + 6), (aByteVector{4, 3, 2, 1, 5, 6}));
}

TEST(PackageTest, SixteenBitTextFromEitherOrderGivesTheSameUnits) {
  const aByteVector body = {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  const aByteVector little = Concatenate(Concatenate(Header(3, 1, 6), body), {'H', 0, 'i', 0});
  // Besides the body fields, the two 16-bit text units at 24 and 26 are reversed. The length of 4
  // counts bytes, not units.
  const aByteVector big = BigEndianOf(little, {12, 14, 24, 26}, {16, 20});
  const aTTSPackage fromLittle = ReadPackage(little);
  const aTTSPackage fromBig = ReadPackage(big);
  ASSERT_EQ(fromBig.dataLength(), 4u);
  EXPECT_EQ(aByteVector(fromBig.data(), fromBig.data() + 4), aByteVector(fromLittle.data(), fromLittle.data() + 4));
}

// A caller's id such as 77 must survive, because others may refer to the packet by it. Zero stands
// for no id, so it is replaced by one from the counter, which never gives 0.
TEST(PackageTest, AssignTakesAPackageIdOnlyForPacketIdZero) {
  uint8_t body[8] = {};
  aTTSPackage kept;
  ASSERT_TRUE(kept.assign(aPackageHeader{packageMagicNumber, 1, 0, 77, 5}, body, nullptr));
  EXPECT_EQ(kept.header().packetId, 77);
  aTTSPackage numbered;
  ASSERT_TRUE(numbered.assign(aPackageHeader{packageMagicNumber, 1, 0, 0, 5}, body, nullptr));
  EXPECT_NE(numbered.header().packetId, 0);
  numbered.clear();
  EXPECT_EQ(numbered.header().type, 0);
  EXPECT_EQ(numbered.body(), nullptr);
}

// Both counters run 1 .. 65535 and start over at 1, and hand out each id
// once however many threads ask at the same time.
template <class Counter>
void ExpectWrappingThreadSafeCounter(Counter next) {
  // The counter may already have been used by other tests, so the start is taken as found. This
  // call and the 65534 in the loop use up one full round, and the next must give the first id
  // again.
  const uint16_t first = next();
  for (int taken = 1; taken < 65535; ++taken) ASSERT_NE(next(), 0);
  EXPECT_EQ(next(), first);

  // Four threads take 10000 ids each. The 40000 are fewer than the 65535 in a round, so a repeated
  // id can only come from two threads getting the same one. The outer vector has its full size
  // before any thread starts, so the references stay valid.
  std::vector<std::vector<uint16_t>> taken(4);
  std::vector<std::thread> threads;
  for (auto& ids : taken) {
    // Each thread fills its own vector and no lock is needed; the counter is the one thing they
    // share.
    threads.emplace_back([&ids, next] {
      for (int count = 0; count < 10000; ++count) ids.push_back(next());
    });
  }
  // All threads must have ended before the vectors are read.
  for (auto& thread : threads) thread.join();
  std::set<uint16_t> distinct;
  for (const auto& ids : taken) distinct.insert(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), 40000u);
  EXPECT_EQ(distinct.count(0), 0u);
}

TEST(PackageTest, PackageIdCounterWrapsPastZeroAndIsThreadSafe) { ExpectWrappingThreadSafeCounter(nextPackageId); }

TEST(PackageTest, PacketIdCounterWrapsPastZeroAndIsThreadSafe) { ExpectWrappingThreadSafeCounter(nextPacketId); }

}  // namespace

namespace {

aByteVector FileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, so a missing seed shows up as a failed
  // comparison.
  std::ifstream file(path, std::ios::binary);
  return aByteVector(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PackageTest, FuzzSeedsHoldTheGoldenOpenPackages) {
  // The seed files are separate copies of the golden bytes. Whoever changes the golden packages
  // has to write both files again.
  const std::string seeds = std::string(TTS_LIBRARY_SOURCE_DIR) + "/fuzz/corpus/package_reader/";
  EXPECT_EQ(FileBytes(seeds + "open_little"), GoldenOpenPackageLittle());
  EXPECT_EQ(FileBytes(seeds + "open_big"), GoldenOpenPackageBig());
}

}  // namespace
