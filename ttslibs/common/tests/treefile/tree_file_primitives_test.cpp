// The tree-file object's primitives: cookie and byte order, strings, byte
// arrays, bools, node identifiers, mini-headers, the end marker, the
// direction of an object and failing streams.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>
#include <cstring>

#include "common/treefile/tree_file.h"
#include "cppbase/exception.h"
#include "tree/tree_fixture.h"

namespace {

using aBytes = std::vector<uint8_t>;

// Both conversions go through iterators rather than C strings, so zero bytes inside the data
// survive.
std::string Text(const aBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

aBytes Bytes(const std::string& text) { return aBytes(text.begin(), text.end()); }

aBytes operator+(aBytes left, const aBytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// A header in this machine's byte order with the given counts.
aBytes HeaderBytes(std::array<uint16_t, 11> counts, uint8_t definitions = 1) {
  // Four cookie bytes, one byte for the definition count and eleven counts of two bytes, low byte
  // first, make 27 bytes. The position of a count is its node kind minus paragraphNode, so the
  // word count is the sixth. An empty argument gives eleven zero counts.
  aBytes bytes = {0x01, 0x01, 0x00, 0x56, definitions};
  for (uint16_t count : counts) {
    bytes.push_back(static_cast<uint8_t>(count & 0xFF));
    bytes.push_back(static_cast<uint8_t>(count >> 8));
  }
  return bytes;
}

// An input object over bytes, kept alive with its stream.
struct anInput {
  explicit anInput(const aBytes& bytes)
      : stream(Text(bytes), std::ios::in | std::ios::binary), file(stream, false) {}
  // The stream must stay declared before the file object: members are constructed in this order,
  // and the file is constructed from the stream.
  std::istringstream stream;
  aTTSTreeFile file;
};

struct anOutput {
  anOutput() : stream(std::ios::out | std::ios::binary), file(stream, false) {}
  // Copies what has been written so far while the file object is still in use, so a test can
  // compare sizes before and after a refused write.
  aBytes bytes() const { return Bytes(stream.str()); }
  std::ostringstream stream;
  aTTSTreeFile file;
};

// A stream buffer that refuses every byte.
class aFailingBuffer : public std::streambuf {
 protected:
  // Single characters arrive here and blocks in xsputn, so both ways of writing fail. A stream
  // over this buffer is still good until its first write, which lets the file object be
  // constructed before the failure.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

}  // namespace

// --------------------------------------------------------------- cookie

struct aCookieCase {
  aBytes cookie;
  uint16_t number;  // 0: accepted
  bool swapped;
};

TEST(TreeFilePrimitivesTest, TheCookieDecidesByteOrderOrIsRefused) {
  // Read low byte first, an accepted cookie is 0x56000101 or 0x56000100, or one of these with its
  // bytes reversed. The 0x56 at one end tells the order, so 57 00 01 01 is refused with the same
  // number as its mirror image. The other refusals change one byte each, and the last case is too
  // short to be a cookie.
  const aCookieCase cases[] = {
      {{0x01, 0x01, 0x00, 0x56}, 0, false},     {{0x56, 0x00, 0x01, 0x01}, 0, true},
      {{0x00, 0x01, 0x00, 0x56}, 0, false},     {{0x56, 0x00, 0x01, 0x00}, 0, true},
      {{0x01, 0x00, 0x00, 0x56}, 27022, false}, {{0x01, 0x01, 0x01, 0x56}, 27023, false},
      {{0x01, 0x01, 0x00, 0x57}, 27024, false}, {{0x57, 0x00, 0x01, 0x01}, 27024, false},
      {{0x02, 0x01, 0x00, 0x56}, 27025, false}, {{0x01, 0x02, 0x00, 0x56}, 27025, false},
      {{0x01, 0x01}, 27021, false},
  };
  for (const aCookieCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.cookie));
    aBytes bytes = c.cookie;
    // Counts 1 .. 11 in the cookie's own order.
    for (uint16_t count = 1; count <= 11; ++count) {
      // The definition count is a single byte between the cookie and the counts, so it goes in
      // once and looks the same in both orders.
      if (count == 1) bytes.push_back(9);
      const uint8_t low = static_cast<uint8_t>(count), high = 0;
      bytes.push_back(c.swapped ? high : low);
      bytes.push_back(c.swapped ? low : high);
    }
    // The short cookie is passed without the bytes added above. With them the read would find four
    // bytes and fail on their content instead of on the end of the stream.
    anInput in(c.number == 27021 ? c.cookie : bytes);
    if (c.number != 0) {
      ExpectFailure([&] { in.file.readHeader(); }, c.number,
                    c.number == 27021 ? IOError : dataError);
      continue;
    }
    const aTTSTreeFileHeader& header = in.file.readHeader();
    EXPECT_EQ(in.file.swapsBytes(), c.swapped);
    // Shifting out the low byte lets one check serve 0x56000101 and 0x56000100. It also shows that
    // a swapped cookie is stored in its normal order after the read.
    EXPECT_EQ(header.cookie >> 8, 0x560001u);
    EXPECT_EQ(header.phonemeDefinitions, 9);
    for (uint16_t i = 0; i < 11; ++i) EXPECT_EQ(header.nodeCounts[i], i + 1);
  }
}

TEST(TreeFilePrimitivesTest, CookieMessagesShowTheCookieInHexadecimal) {
  // Four bytes are enough here, since the cookie is refused before the counts are read. Low byte
  // first, 01 01 00 57 is the value 0x57000101 that the message shows.
  anInput in({0x01, 0x01, 0x00, 0x57});
  const anException failure = ExpectFailure([&] { in.file.readHeader(); }, 27024, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "0x57000101");
  EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
}

TEST(TreeFilePrimitivesTest, SwappedFilesReverseEveryMultiByteValue) {
  aBytes bytes = {0x56, 0x00, 0x01, 0x01, 1};
  // Each count is 2 with its high byte first, which makes identifier 2 in the values below the
  // highest one allowed.
  for (int i = 0; i < 11; ++i) bytes.insert(bytes.end(), {0x00, 0x02});
  // u16 0x1234, u32 0x01020304, s32 -2, real 1.5f (0x3FC00000), id 2, end marker.
  const aBytes values = {0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFE,
                         0x3F, 0xC0, 0x00, 0x00, 0x00, 0x02, 0xE0, 0xF1, 0x83, 0x69,
                         0xFF, 0x00, 0x03, 'a',  'b',  'c'};
  bytes.insert(bytes.end(), values.begin(), values.end());
  anInput in(bytes);
  // The header has to be read first, because its cookie switches on the swap for the reads that
  // follow.
  in.file.readHeader();
  EXPECT_EQ(in.file.header().count(wordNode), 2);
  EXPECT_EQ(in.file.readUnsigned16Field(), 0x1234);
  EXPECT_EQ(in.file.readUnsigned32Field(), 0x01020304u);
  EXPECT_EQ(in.file.readSigned32Field(), -2);
  EXPECT_EQ(in.file.readReal32Field(), 1.5f);
  EXPECT_EQ(in.file.readNodeIdentifierField(wordNode), 2);
  in.file.readEndMarker();
  aString text;
  // The two length bytes after the escape are swapped as well: FF 00 03 means 3. The characters
  // themselves keep their order.
  in.file.readStringField(text);
  EXPECT_STREQ(text.text(), "abc");
}

TEST(TreeFilePrimitivesTest, TheEndMarkerInTheOtherOrderFailsWithoutTheSwap) {
  // These are the marker bytes that the swapped file above accepts. Behind a native cookie they
  // read as 0x6983f1e0, so the message shows that value first and the expected 0xe0f18369 second.
  anInput in(HeaderBytes({}) + aBytes{0xE0, 0xF1, 0x83, 0x69});
  in.file.readHeader();
  const anException failure = ExpectFailure([&] { in.file.readEndMarker(); }, 27019, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "0x6983f1e0");
  EXPECT_EQ(failure.message().insertImage(2), "0xe0f18369");
}

TEST(TreeFilePrimitivesTest, TheWrittenHeaderIsTwentySevenBytesInTheWritersOrder) {
  auto tree = MakeTree();
  aTreeBuilder(*tree).minorPhrase({"tan", "kin"});
  for (bool reverse : {false, true}) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    aTTSTreeFile file(out, false, reverse);
    // The second argument says whether accents are written; with false their count must be zero.
    file.writeHeader(*tree, false);
    const aBytes bytes = Bytes(out.str());
    ASSERT_EQ(bytes.size(), 27u);
    // The 6 after the cookie is the number of definitions in the inventory, not the six phonemes
    // of "tan" and "kin" checked at the end.
    EXPECT_EQ(aBytes(bytes.begin(), bytes.begin() + 5),
              reverse ? (aBytes{0x56, 0x00, 0x01, 0x01, 6}) : (aBytes{0x01, 0x01, 0x00, 0x56, 6}));
    // Words at offset 15, accents (not written) at 23.
    EXPECT_EQ(bytes[reverse ? 16 : 15], 2);
    // The accent count is the tenth, at 5 + 2 * 9 = 23. Joining both bytes with OR tests for zero
    // in either byte order.
    EXPECT_EQ(bytes[23] | bytes[24], 0);
    EXPECT_EQ(file.header().count(phonemeNode), 6);
  }
}

// -------------------------------------------------------------- strings

TEST(TreeFilePrimitivesTest, StringLengthsUseOneByteUpTo254AndTheEscapeBeyond) {
  struct aCase {
    uint32_t length;
    aBytes prefix;
  };
  // A length of 255 cannot use the short form, because the byte FF is the escape. It becomes FF
  // followed by 255 as two bytes, low byte first. 32767, stored as FF 7F, is the longest text the
  // writer accepts.
  const aCase cases[] = {{0, {0x00}},
                         {1, {0x01}},
                         {254, {0xFE}},
                         {255, {0xFF, 0xFF, 0x00}},
                         {256, {0xFF, 0x00, 0x01}},
                         {32767, {0xFF, 0xFF, 0x7F}}};
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.length);
    const aString text('q', c.length);
    anOutput out;
    out.file.writeStringField(text);
    const aBytes bytes = out.bytes();
    // The size leaves no room for a terminator: only the prefix and the characters are written.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(aBytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    anInput in(HeaderBytes({}) + bytes);
    in.file.readHeader();
    // The old content shows that a read replaces the text, also when the new length is 0.
    aString back("old");
    in.file.readStringField(back);
    EXPECT_EQ(back.length(), c.length);
    EXPECT_EQ(back.compare(text.text()), 0);
  }
}

TEST(TreeFilePrimitivesTest, AStringOf32768BytesFailsBeforeAnythingIsWritten) {
  anOutput out;
  const anException failure = ExpectFailure(
      [&] { out.file.writeStringField(aString('q', 32768)); }, 27089, valueError);
  EXPECT_EQ(failure.message().insertImage(1), "32768");
  EXPECT_EQ(failure.message().insertImage(2), "32767");
  // Not even the length prefix may reach the stream, so the limit has to be checked first.
  EXPECT_TRUE(out.bytes().empty());
}

TEST(TreeFilePrimitivesTest, TheReaderTakesTheEscapeEvenForAShortLength) {
  // The writer would store this length as the single byte 02. A file using the long form for a
  // short text is therefore accepted, but does not come back byte for byte when written again.
  anInput in(HeaderBytes({}) + aBytes{0xFF, 0x02, 0x00, 'o', 'k'});
  in.file.readHeader();
  aString text;
  in.file.readStringField(text);
  EXPECT_STREQ(text.text(), "ok");
}

TEST(TreeFilePrimitivesTest, BadStringBytesFailInTheStringsOwnRead) {
  // In order: a zero byte inside the text, a text shorter than its length, an escape with only one
  // of its two length bytes, and no length at all. The last two carry the numbers of the 16-bit
  // and 8-bit reads that ran out.
  const struct {
    aBytes body;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {{{0x03, 'a', 0x00, 'b'}, 16019, dataError},
               {{0x05, 'a', 'b'}, 16018, IOError},
               {{0xFF, 0x00}, 27059, IOError},
               {{}, 27057, IOError}};
  for (const auto& c : cases) {
    anInput in(HeaderBytes({}) + c.body);
    in.file.readHeader();
    aString text("kept");
    ExpectFailure([&] { in.file.readStringField(text); }, c.number, c.kind);
    // A failed read must leave the target as it was.
    EXPECT_STREQ(text.text(), "kept");
  }
}

TEST(TreeFilePrimitivesTest, ByteArraysKeepRoomForATerminatorAndZeroTheRest) {
  {
    // An array of 5 holds at most 4 characters. Length 4 fills it up to the terminator, length 2
    // leaves three zeros, and length 5 is refused.
    anInput in(aBytes{0x04, 'w', 'x', 'y', 'z', 0x02, 'a', 'b', 0x05, '1', '2', '3', '4', '5'});
    char array[5];
    in.file.readByteArrayField(array, 5);
    EXPECT_EQ(std::string(array, 5), std::string("wxyz\0", 5));
    // Fills the array with other bytes, so the zeros expected after "ab" must come from the read
    // itself.
    std::memset(array, '?', sizeof array);
    in.file.readByteArrayField(array, 5);
    EXPECT_EQ(std::string(array, 5), std::string("ab\0\0\0", 5));
    const anException failure =
        ExpectFailure([&] { in.file.readByteArrayField(array, 5); }, 27015, dataError);
    EXPECT_EQ(failure.message().insertImage(1), "5");
    EXPECT_EQ(failure.message().insertImage(2), "5");
  }
  anInput in(aBytes{0x03, 'a'});
  char array[4];
  // The null and zero arguments are refused without consuming the length byte. The last call still
  // finds the 3 there and then runs out of characters.
  ExpectFailure([&] { in.file.readByteArrayField(nullptr, 4); }, 27013, NULLError);
  ExpectFailure([&] { in.file.readByteArrayField(array, 0); }, 27014, zeroError);
  ExpectFailure([&] { in.file.readByteArrayField(array, 4); }, 27016, IOError);
}

// ---------------------------------------------------- bools and numbers

TEST(TreeFilePrimitivesTest, ABoolIsExactlyZeroOrOne) {
  anInput in(aBytes{0x00, 0x01, 0x02});
  EXPECT_FALSE(in.file.readBoolField());
  EXPECT_TRUE(in.file.readBoolField());
  const anException failure = ExpectFailure([&] { in.file.readBoolField(); }, 27011, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "0x02");
}

TEST(TreeFilePrimitivesTest, EnumerationValuesOutsideTheirRangeAreRefused) {
  anOutput out;
  for (uint32_t value : {0u, 1u, 4u, 5u, 0xFFFFFFFFu}) out.file.writeUnsigned32Field(value);
  anInput in(out.bytes());
  // A refused value has still been read, so each call moves on by four bytes: 0 fails, 1 and 4
  // pass as inclusive limits, and 5 fails.
  ExpectFailure([&] { in.file.readEnumerationField("aStressLevel", 1, 4); }, 27100, dataError);
  EXPECT_EQ(in.file.readEnumerationField("aStressLevel", 1, 4), 1u);
  EXPECT_EQ(in.file.readEnumerationField("aStressLevel", 1, 4), 4u);
  const anException failure = ExpectFailure(
      [&] { in.file.readEnumerationField("aStressLevel", 1, 4); }, 27100, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "5");
  EXPECT_EQ(failure.message().insertImage(2), "aStressLevel");
}

// ------------------------------------------------------ node identifiers

TEST(TreeFilePrimitivesTest, NodeIdentifiersAreCheckedAgainstTheHeaderCounts) {
  // Only the sixth count is set, so there are two words and no other nodes.
  aBytes bytes = HeaderBytes({0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0});
  for (uint16_t id : {0, 0, 0, 2, 3, 1, 1, 1}) bytes.insert(bytes.end(), {uint8_t(id), 0});
  anInput in(bytes);
  in.file.readHeader();
  // Identifier 0 refers to no node and is accepted before the kind is looked at, even for the kind
  // 99.
  EXPECT_EQ(in.file.readNodeIdentifierField(wordNode), 0);
  EXPECT_EQ(in.file.readNodeIdentifierField(internalFieldsNode), 0);
  EXPECT_EQ(in.file.readNodeIdentifierField(aTreeNodeKind(99)), 0);
  // The highest valid identifier equals the count: with two words 2 passes and 3 fails.
  EXPECT_EQ(in.file.readNodeIdentifierField(wordNode), 2);
  const anException failure =
      ExpectFailure([&] { in.file.readNodeIdentifierField(wordNode); }, 27038, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "3");
  EXPECT_EQ(failure.message().insertImage(2), "wordNode");
  EXPECT_EQ(failure.message().insertImage(3), "2");
  // With a nonzero identifier the kind matters. These kinds are refused because of what they are,
  // with errors other than the range error above.
  ExpectFailure([&] { in.file.readNodeIdentifierField(phonemeInventoryNode); }, 27036,
                operationError);
  ExpectFailure([&] { in.file.readNodeIdentifierField(internalFieldsNode); }, 27037,
                controlFlowError);
  ExpectFailure([&] { in.file.readNodeIdentifierField(aTreeNodeKind(16)); }, 27037,
                controlFlowError);
}

TEST(TreeFilePrimitivesTest, TheWriterRefusesIdentifiersBeyondItsHeader) {
  auto tree = MakeTree();
  aTreeBuilder(*tree).minorPhrase({"ta", "ki"});
  anOutput out;
  out.file.writeHeader(*tree, true);
  const std::size_t headerSize = out.bytes().size();
  out.file.writeNodeIdentifierField(wordNode, 0);
  out.file.writeNodeIdentifierField(wordNode, 2);
  ExpectFailure([&] { out.file.writeNodeIdentifierField(wordNode, 3); }, 27078, valueError);
  ExpectFailure([&] { out.file.writeNodeIdentifierField(phonemeDefinitionNode, 1); }, 27076,
                operationError);
  ExpectFailure([&] { out.file.writeNodeIdentifierField(internalFieldsNode, 1); }, 27077,
                controlFlowError);
  // The two accepted identifiers took two bytes each. The three refused ones left nothing in the
  // stream.
  EXPECT_EQ(out.bytes().size(), headerSize + 4);
}

// ----------------------------------------------------------- mini-headers

TEST(TreeFilePrimitivesTest, MiniHeadersCarryAKnownKindAndTheFieldSet) {
  anOutput out;
  // The kind takes one byte and the field set four, low byte first. 0x00000FFE has bits 1 to 11
  // set and becomes FE 0F 00 00.
  out.file.writeMiniHeader(wordNode, 0x00000FFE);
  ExpectFailure([&] { out.file.writeMiniHeader(textNode, 0); }, 27073, valueError);
  ExpectFailure([&] { out.file.writeMiniHeader(aTreeNodeKind(16), 0); }, 27073, valueError);
  EXPECT_EQ(out.bytes(), (aBytes{7, 0xFE, 0x0F, 0, 0}));

  // The two added bytes are lone kind bytes without a field set. Both failures must therefore come
  // from the kind alone: 0 is no known kind, while 8 is a known one that is not expected here.
  anInput in(out.bytes() + aBytes{0x00, 0x08});
  EXPECT_EQ(in.file.readMiniHeader(wordNode), 0x00000FFEu);
  anException failure = ExpectFailure([&] { in.file.readMiniHeader(wordNode); }, 27030, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "0x00");
  EXPECT_EQ(failure.message().insertImage(2), "wordNode");
  failure = ExpectFailure([&] { in.file.readMiniHeader(wordNode); }, 27031, dataError);
  EXPECT_EQ(failure.message().insertImage(1), "syllableNode");
  EXPECT_EQ(failure.message().insertImage(2), "wordNode");
}

// ---------------------------------------------- direction and the streams

TEST(TreeFilePrimitivesTest, AnObjectServesOnlyItsOwnDirection) {
  anOutput out;
  anInput in(HeaderBytes({}));
  aString text;
  char array[4];
  // The first eleven entries read from an output object, the rest write to an input object. The
  // direction is checked before the stream is used, so the output is still empty after the loop.
  const struct {
    uint16_t number;
    std::function<void()> action;
  } readers[] = {
      {27009, [&] { out.file.readBoolField(); }},
      {27012, [&] { out.file.readByteArrayField(array, 4); }},
      {27017, [&] { out.file.readCharacterField(); }},
      {27020, [&] { out.file.readHeader(); }},
      {27034, [&] { out.file.readNodeIdentifierField(wordNode); }},
      {27048, [&] { out.file.readReal32Field(); }},
      {27050, [&] { out.file.readSigned32Field(); }},
      {27053, [&] { out.file.readStringField(text); }},
      {27056, [&] { out.file.readUnsigned8Field(); }},
      {27058, [&] { out.file.readUnsigned16Field(); }},
      {27060, [&] { out.file.readUnsigned32Field(); }},
      {27067, [&] { in.file.writeBoolField(true); }},
      {27069, [&] { in.file.writeCharacterField('a'); }},
      {27075, [&] { in.file.writeNodeIdentifierField(wordNode, 0); }},
      {27083, [&] { in.file.writeReal32Field(1.0f); }},
      {27085, [&] { in.file.writeSigned32Field(1); }},
      {27088, [&] { in.file.writeStringField(aString("a")); }},
      {27092, [&] { in.file.writeUnsigned8Field(1); }},
      {27094, [&] { in.file.writeUnsigned16Field(1); }},
      {27096, [&] { in.file.writeUnsigned32Field(1); }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.number);
    const anException failure = ExpectFailure(r.action, r.number, operationError);
    const std::string& text = failure.message().messageText();
    // Finding the text at position 0 is a prefix test: each message starts with the module's name
    // in brackets.
    EXPECT_EQ(text.rfind("[treefile.", 0), 0u) << text;
  }
  EXPECT_TRUE(out.bytes().empty());
  const anException failure =
      ExpectFailure([&] { in.file.writeNodeIdentifierField(wordNode, 0); }, 27075, operationError);
  EXPECT_EQ(failure.message().messageText(),
            "[treefile.writeNodeIdentifierField] ThisTTS tree file object has a NULL output field; "
            "it was created for input, not output.");
}

TEST(TreeFilePrimitivesTest, AStreamThatIsNotGoodIsRefusedAtConstruction) {
  std::istringstream empty;
  // Reading from an empty stream sets its end and fail bits, so it is no longer good when the file
  // object is made.
  empty.get();
  ExpectFailure([&] { aTTSTreeFile file(empty, false); }, 27001, operationError);
  aFailingBuffer buffer;
  std::ostream broken(&buffer);
  // A new stream over this buffer would still be good, so the bad bit is set by hand.
  broken.setstate(std::ios::badbit);
  ExpectFailure([&] { aTTSTreeFile file(broken, false); }, 27002, operationError);
}

TEST(TreeFilePrimitivesTest, EveryPrimitiveReportsItsOwnIOError) {
  // A read built on a smaller one reports its own number where the user needs to know it: an
  // identifier is two bytes, but fails with 27035 and not with the 27059 of a plain 16-bit read.
  const struct {
    uint16_t number;
    std::function<void(aTTSTreeFile&)> action;
  } readers[] = {
      {27010, [](aTTSTreeFile& f) { f.readBoolField(); }},
      {27018, [](aTTSTreeFile& f) { f.readCharacterField(); }},
      {27021, [](aTTSTreeFile& f) { f.readHeader(); }},
      {27035, [](aTTSTreeFile& f) { f.readNodeIdentifierField(wordNode); }},
      {27049, [](aTTSTreeFile& f) { f.readReal32Field(); }},
      {27051, [](aTTSTreeFile& f) { f.readSigned32Field(); }},
      {27057, [](aTTSTreeFile& f) { f.readUnsigned8Field(); }},
      {27059, [](aTTSTreeFile& f) { f.readUnsigned16Field(); }},
      {27061, [](aTTSTreeFile& f) { f.readUnsigned32Field(); }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.number);
    // The file object is made while the stream still has its byte. Taking that byte afterwards
    // puts the next read exactly at the end.
    std::istringstream stream(std::string(1, '\x01'));
    aTTSTreeFile file(stream, false);
    stream.get();  // at the end, still good
    ExpectFailure([&] { r.action(file); }, r.number, IOError);
  }
  const struct {
    uint16_t number;
    std::function<void(aTTSTreeFile&)> action;
  } writers[] = {
      {27068, [](aTTSTreeFile& f) { f.writeBoolField(true); }},
      {27070, [](aTTSTreeFile& f) { f.writeCharacterField('c'); }},
      {27084, [](aTTSTreeFile& f) { f.writeReal32Field(2.0f); }},
      {27086, [](aTTSTreeFile& f) { f.writeSigned32Field(-1); }},
      {27090, [](aTTSTreeFile& f) { f.writeStringField(aString("abc")); }},
      {27093, [](aTTSTreeFile& f) { f.writeUnsigned8Field(8); }},
      {27095, [](aTTSTreeFile& f) { f.writeUnsigned16Field(16); }},
      {27097, [](aTTSTreeFile& f) { f.writeUnsigned32Field(32); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.number);
    // Each case needs a fresh stream: the failed write leaves the old one bad, and a new file
    // object on it would be refused with 27002.
    aFailingBuffer buffer;
    std::ostream stream(&buffer);
    aTTSTreeFile file(stream, false);
    ExpectFailure([&] { w.action(file); }, w.number, IOError);
  }
}

TEST(TreeFilePrimitivesTest, TheTraceFlagAnnouncesTheObject) {
  std::stringstream captured;
  // The standard error stream writes into a local buffer from here on. The old buffer has to be
  // put back before that local goes out of scope.
  std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
  {
    std::istringstream in("x");
    aTTSTreeFile reader(in, true);
    std::ostringstream out;
    aTTSTreeFile writer(out, true);
    aTTSTreeFile quiet(out, false);
  }
  std::cerr.rdbuf(old);
  EXPECT_EQ(captured.str(),
            "[treefile.constructor] Entered for an unnamed binary input stream.\n"
            "[treefile.constructor] Entered for an unnamed binary output stream.\n");
}
