// The tree-file object: construction, the primitive encodings, the header
// with its byte-order cookie, mini-headers, node identifiers and the end
// marker.
#include "common/treefile/tree_file.h"

#include <cstring>
#include <iostream>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "cppbase/utilities.h"
#include "tree/tts_tree_raise.h"

namespace {

// Holds the low-level format of a tree file: single values, strings, node identifiers, the header,
// the mini-headers before sections and the end marker. An object serves either an input or an
// output stream, and each operation first checks that it has the right one. The header comes first
// in both directions, because it settles the byte order when reading and supplies the node counts
// that bound each identifier. Multi-byte values pass through fileOrder on their way in and out, so
// a file can be in either byte order. Errors of stream, data or use are raised as tree failures
// with numbers of their own.
const char* const nullInputText =
    "This TTS tree file object has a NULL input field; it was created for output, not input.";
const char* const nullOutputText =
    "This TTS tree file object has a NULL output field; it was created for input, not output.";
const char* const streamName = "[unnamed binary input stream]";

// Puts the operation in front of a shared text, so "readHeader" gives "[treefile.readHeader] This
// TTS tree file object has...".
std::string Prefixed(const char* operation, const char* text) {
  return std::string("[treefile.") + operation + "] " + text;
}

std::string Hex8(uint32_t value) { return HexadecimalImage(value, 8, true); }
// Masks to one byte so that the image fits its two digits.
std::string Hex2(uint32_t value) { return HexadecimalImage(value & 0xFFu, 2, true); }

// Kinds that name a level, as node identifiers may.
bool IsLevelKind(uint32_t kind) { return kind >= paragraphNode && kind <= speechRenderingNode; }

// Kinds a tree file never refers to by identifier.
bool IsUnreferencedKind(aTreeNodeKind kind) {
  return kind == textNode || kind == phonemeDefinitionNode || kind == phonemeInventoryNode;
}

}  // namespace

// What a primitive transfer reports: the operation's missing-stream number
// and its I/O failure.
struct aTreeFilePrimitive {
  uint16_t nullNumber;
  // Used only for the missing-stream message, where Prefixed adds the bracketed name; ioText
  // already contains it.
  const char* operation;
  uint16_t ioNumber;
  const char* ioText;
};

namespace {

// These constants give readChecked and writeChecked the numbers and texts of each operation, so
// the transfer code exists once while each field type still reports failures under its own number.
const aTreeFilePrimitive readBoolPrimitive = {
    27009, "readBoolField", 27010,
    "[treefile.readBoolField] An I/O error was reported when reading a \"bool\" value from the "
    "input stream."};
const aTreeFilePrimitive readCharacterPrimitive = {
    27017, "readCharacterField", 27018,
    "[treefile.readCharacterField] An I/O error occurred when attempting to read a character value "
    "from the binary input stream."};
const aTreeFilePrimitive readNodeIdentifierPrimitive = {
    27034, "readNodeIdentifierField", 27035,
    "[treefile.readNodeIdentifierField] An I/O error occurred when attempting to read a tree node "
    "identifier value from the binary input stream."};
const aTreeFilePrimitive readReal32Primitive = {
    27048, "readReal32Field", 27049,
    "[treefile.readReal32Field] An I/O error occurred when attempting to read a 32-bit real value "
    "from the binary input stream."};
const aTreeFilePrimitive readSigned32Primitive = {
    27050, "readSigned32Field", 27051,
    "[treefile.readSigned32Field] An I/O error occurred when attempting to read a 32-bit signed "
    "integer from the binary input stream."};
const aTreeFilePrimitive readUnsigned8Primitive = {
    27056, "readUnsigned8Field", 27057,
    "[treefile.readUnsigned8Field] An I/O error occurred when attempting to read an 8-bit unsigned "
    "integer value from the binary input stream."};
const aTreeFilePrimitive readUnsigned16Primitive = {
    27058, "readUnsigned16Field", 27059,
    "[treefile.readUnsigned16Field] An I/O error occurred when attempting to read a 16-bit unsigned "
    "integer value from the binary input stream."};
const aTreeFilePrimitive readUnsigned32Primitive = {
    27060, "readUnsigned32Field", 27061,
    "[treefile.readUnsigned32Field] An I/O error occurred when attempting to read a 32-bit unsigned "
    "integer value from the binary input stream."};
const aTreeFilePrimitive writeBoolPrimitive = {
    27067, "writeBoolField", 27068,
    "[treefile.writeBoolField] An I/O error occurred when attempting to write a bool value to the "
    "binary output stream."};
const aTreeFilePrimitive writeCharacterPrimitive = {
    27069, "writeCharacterField", 27070,
    "[treefile.writeCharacterField] An I/O error occurred when attempting to write a character "
    "value to the binary output stream."};
const aTreeFilePrimitive writeNodeIdentifierPrimitive = {
    27075, "writeNodeIdentifierField", 27079,
    "[treefile.writeNodeIdentifierField] An I/O error occurred when attempting to write a tree node "
    "identifier value to the binary output stream."};
const aTreeFilePrimitive writeReal32Primitive = {
    27083, "writeReal32Field", 27084,
    "[treefile.writeReal32Field] An I/O error occurred when attempting to write a 32-bit real value "
    "to the binary output stream."};
const aTreeFilePrimitive writeSigned32Primitive = {
    27085, "writeSigned32Field", 27086,
    "[treefile.writeSigned32Field] An I/O error occurred when attempting to write a 32-bit signed "
    "integer value to the binary output stream."};
const aTreeFilePrimitive writeUnsigned8Primitive = {
    27092, "writeUnsigned8Field", 27093,
    "[treefile.writeUnsigned8Field] An I/O error occurred when attempting to write an 8-bit "
    "unsigned integer value to the binary output stream."};
const aTreeFilePrimitive writeUnsigned16Primitive = {
    27094, "writeUnsigned16Field", 27095,
    "[treefile.writeUnsigned16Field] An I/O error occurred when attempting to write a 16-bit "
    "unsigned integer value to the binary output stream."};
const aTreeFilePrimitive writeUnsigned32Primitive = {
    27096, "writeUnsigned32Field", 27097,
    "[treefile.writeUnsigned32Field] An I/O error occurred when attempting to write a 32-bit "
    "unsigned integer value to the binary output stream."};

}  // namespace

// One set for each level in the order of the node kinds, from paragraph at index 0 to speech
// rendering at 10; index 5, for example, belongs to words. The accent bits cleared by writeTree
// index the same array, so a changed order must be changed there too.
aTreeFileFieldSets AllTreeFileFields() {
  return {TreeFileFieldBits(1, 5),  TreeFileFieldBits(1, 9),  TreeFileFieldBits(1, 19),
          TreeFileFieldBits(1, 8),  TreeFileFieldBits(1, 11), TreeFileFieldBits(1, 25),
          TreeFileFieldBits(1, 15), TreeFileFieldBits(1, 17), TreeFileFieldBits(1, 6),
          TreeFileFieldBits(1, 6),  TreeFileFieldBits(1, 16)};
}

// Maps a kind to its level in the tree. Kinds that have no level end in the failure below, which
// does not return, so no value is needed after it.
aTTSTreeLevel& TreeLevelOf(aTTSTree& tree, aTreeNodeKind kind) {
  switch (kind) {
    case paragraphNode: return tree.paragraphLevel();
    case majorPhraseNode: return tree.majorPhraseLevel();
    case minorPhraseNode: return tree.minorPhraseLevel();
    case intermediatePhraseNode: return tree.intermediatePhraseLevel();
    case accentualPhraseNode: return tree.accentualPhraseLevel();
    case wordNode: return tree.wordLevel();
    case syllableNode: return tree.syllableLevel();
    case phonemeNode: return tree.phonemeLevel();
    case AIESelectionItemNode: return tree.acousticInventoryElementSelectionItemLevel();
    case accentNode: return tree.accentLevel();
    case speechRenderingNode: return tree.speechRenderingLevel();
    default: break;
  }
  RaiseTreeFailure(27037, controlFlowError, "[treefile.readNodeIdentifierField] Kind is %(1).",
                   TTS_HERE, Hex8(kind));
}

// Keeps a pointer to the caller's stream, which must outlive this object. The byte order is not
// known yet; readHeader determines it from the cookie.
aTTSTreeFile::aTTSTreeFile(std::istream& stream, bool trace)
    : traceField(trace), inputField(&stream) {
  if (traceField) {
    std::cerr << "[treefile.constructor] Entered for an unnamed binary input stream." << std::endl;
  }
  // Catches a stream that already failed or reached its end, which would otherwise show up as an
  // I/O error of the first read.
  if (!stream.good()) {
    inputField = nullptr;
    RaiseTreeFailure(27001, operationError,
                     "[treefile.constructor] Stream's \"good\" bit is not set.", TTS_HERE);
  }
}

// With reverseByteOrder the values are written in the order opposite to this machine's. Such a
// file needs no other mark, as readHeader recognizes the order from the cookie.
aTTSTreeFile::aTTSTreeFile(std::ostream& stream, bool trace, bool reverseByteOrder)
    : swapField(reverseByteOrder), traceField(trace), outputField(&stream) {
  if (traceField) {
    std::cerr << "[treefile.constructor] Entered for an unnamed binary output stream."
              << std::endl;
  }
  if (!stream.good()) {
    outputField = nullptr;
    RaiseTreeFailure(27002, operationError,
                     "[treefile.constructor] Stream's \"good\" bit is not set.", TTS_HERE);
  }
}

// Guards the dereference of inputField: it must run before readRaw or inputFailed. The caller's
// number and operation identify which request was made on an output object.
void aTTSTreeFile::requireInput(uint16_t number, const char* operation) const {
  if (inputField == nullptr)
    RaiseTreeFailure(number, operationError, Prefixed(operation, nullInputText).c_str(),
                     TTS_HERE);
}

// A null text selects the common message; writeNodeIdentifierField passes its own.
void aTTSTreeFile::requireOutput(uint16_t number, const char* operation, const char* text) const {
  if (outputField == nullptr)
    RaiseTreeFailure(number, operationError,
                     Prefixed(operation, text != nullptr ? text : nullOutputText).c_str(),
                     TTS_HERE);
}

// Tests nothing. The caller must have checked the stream before and must look at inputFailed
// afterwards.
void aTTSTreeFile::readRaw(void* bytes, std::size_t count) {
  inputField->read(static_cast<char*>(bytes), static_cast<std::streamsize>(count));
}

void aTTSTreeFile::writeRaw(const void* bytes, std::size_t count) {
  outputField->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// The stream is checked before it is used. A file that ends in the middle of a value also ends
// here as an I/O error, because istream::read sets the fail bit when it gets fewer bytes than
// asked for.
void aTTSTreeFile::readChecked(void* bytes, std::size_t count,
                               const aTreeFilePrimitive& primitive) {
  requireInput(primitive.nullNumber, primitive.operation);
  readRaw(bytes, count);
  if (inputFailed()) RaiseTreeFailure(primitive.ioNumber, IOError, primitive.ioText, TTS_HERE);
}

void aTTSTreeFile::writeChecked(const void* bytes, std::size_t count,
                                const aTreeFilePrimitive& primitive) {
  requireOutput(primitive.nullNumber, primitive.operation);
  writeRaw(bytes, count);
  if (outputFailed()) RaiseTreeFailure(primitive.ioNumber, IOError, primitive.ioText, TTS_HERE);
}

// True for the fail bit as well as the bad bit. Reading exactly up to the last byte is not a
// failure.
bool aTTSTreeFile::inputFailed() const { return inputField->fail(); }
bool aTTSTreeFile::outputFailed() const { return outputField->fail(); }

// The same function serves both directions, since swapping twice restores the value: 0x1234 is
// written as 0x3412 and comes back as 0x1234.
uint16_t aTTSTreeFile::fileOrder(uint16_t value) const {
  if (swapField) SwapBytes16(value);
  return value;
}

uint32_t aTTSTreeFile::fileOrder(uint32_t value) const {
  if (swapField) SwapBytes32(value);
  return value;
}

// ---------------------------------------------------------------- readers

bool aTTSTreeFile::readBoolField() {
  // Starts at 0, though a failed read never gets as far as using it.
  uint8_t byte = 0;
  readChecked(&byte, 1, readBoolPrimitive);
  // Accepts just 0 and 1. Another value suggests that the reader is no longer aligned with the
  // records, so it is raised and not taken as true.
  if (byte > 1)
    RaiseTreeFailure(27011, dataError,
                     "The value %(1) was read from the input stream where a \"bool\" value was "
                     "expected.",
                     TTS_HERE, Hex2(byte));
  return byte == 1;
}

uint8_t aTTSTreeFile::readUnsigned8Field() {
  uint8_t value = 0;
  readChecked(&value, 1, readUnsigned8Primitive);
  return value;
}

uint16_t aTTSTreeFile::readUnsigned16Field() {
  uint16_t value = 0;
  readChecked(&value, sizeof value, readUnsigned16Primitive);
  return fileOrder(value);
}

uint32_t aTTSTreeFile::readUnsigned32Field() {
  uint32_t value = 0;
  readChecked(&value, sizeof value, readUnsigned32Primitive);
  return fileOrder(value);
}

int32_t aTTSTreeFile::readSigned32Field() {
  // Read as unsigned because the byte swap works on plain bits; the cast then restores the sign,
  // so 0xFFFFFFFF becomes -1.
  uint32_t value = 0;
  readChecked(&value, sizeof value, readSigned32Primitive);
  return static_cast<int32_t>(fileOrder(value));
}

float aTTSTreeFile::readReal32Field() {
  uint32_t bits = 0;
  readChecked(&bits, sizeof bits, readReal32Primitive);
  // Swapped while still an integer. Bits in the wrong order might form a NaN that changes when
  // copied as a float.
  bits = fileOrder(bits);
  // Copying the bytes is the defined way to reinterpret them; a pointer cast would break the
  // aliasing rules.
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

char aTTSTreeFile::readCharacterField() {
  char value = 0;
  readChecked(&value, 1, readCharacterPrimitive);
  return value;
}

// One length byte; 255 announces a 16-bit length, whatever its value.
uint32_t aTTSTreeFile::readStringLength() {
  const uint8_t shortLength = readUnsigned8Field();
  // 254 is thus the longest length in one byte. A length of 255 takes three: 0xFF and then 0x00FF
  // in file order.
  if (shortLength != 0xFF) return shortLength;
  return readUnsigned16Field();
}

void aTTSTreeFile::readStringField(aString& target) {
  // Repeats the check that the length read makes, so that a missing stream is reported under this
  // operation's number.
  requireInput(27053, "readStringField");
  const uint32_t length = readStringLength();
  target.read(*inputField, length, streamName);
}

// Reads a string into a fixed array of the caller and fills the rest with zeros. Elements is the
// full size of the array, including room for the final zero.
void aTTSTreeFile::readByteArrayField(char* array, uint32_t elements) {
  requireInput(27012, "readByteArrayField");
  if (array == nullptr)
    RaiseTreeFailure(27013, NULLError, "[treefile.readByteArrayField] Array is NULL.", TTS_HERE);
  if (elements == 0)
    RaiseTreeFailure(27014, zeroError, "[treefile.readByteArrayField] Elements is zero.",
                     TTS_HERE);
  const uint32_t length = readStringLength();
  // Equality is refused too, because a zero must follow the text: an array of 8 takes at most 7
  // characters.
  if (length >= elements)
    RaiseTreeFailure(27015, dataError,
                     "[treefile.readByteArrayField] A string of length %(1) is to be read from the "
                     "binary input stream into a byte byte array of length %(2).",
                     TTS_HERE, UnsignedImage(length), UnsignedImage(elements));
  if (length > 0) readRaw(array, length);
  // Covers the raw read above; failures while reading the length have already been raised.
  if (inputFailed())
    RaiseTreeFailure(27016, IOError,
                     "[treefile.readByteArrayField] An I/O error occurred when attempting to read a "
                     "byte array value of length %(1) from the binary input stream.",
                     TTS_HERE, UnsignedImage(length));
  // The length is below elements, so at least one zero is written and the text is terminated.
  // Clearing the whole tail leaves no earlier contents behind.
  std::memset(array + length, 0, elements - length);
}

// Returns a number from 0 to the header's count for the kind, where 0 means no node. It needs the
// header to have been read, as headerField supplies the bound.
uint16_t aTTSTreeFile::readNodeIdentifierField(aTreeNodeKind kind) {
  uint16_t identifier = 0;
  readChecked(&identifier, sizeof identifier, readNodeIdentifierPrimitive);
  identifier = fileOrder(identifier);
  // Returns before the kind is looked at, so an absent reference is accepted for any kind.
  if (identifier == 0) return 0;
  if (IsUnreferencedKind(kind))
    RaiseTreeFailure(27036, operationError,
                     "[treefile.readNodeIdentifierField] It is not possible to resolve a reference "
                     "to a node of kind %(1).",
                     TTS_HERE, TreeNodeKindImage(kind));
  if (!IsLevelKind(kind))
    RaiseTreeFailure(27037, controlFlowError, "[treefile.readNodeIdentifierField] Kind is %(1).",
                     TTS_HERE, Hex8(kind));
  const uint16_t count = headerField.count(kind);
  // Numbers start at 1, so one equal to the count names the last node: with 3 nodes, 3 is valid
  // and 4 is refused.
  if (identifier > count)
    RaiseTreeFailure(27038, dataError,
                     "[treefile.readNodeIdentifierField] The tree node identifier %(1) of kind %(2) "
                     "was read from the binary input stream, but only %(3) node(s) of this kind "
                     "exist(s).  It is therefore not possible to resolve this tree node identifier.",
                     TTS_HERE, UnsignedImage(identifier), TreeNodeKindImage(kind),
                     UnsignedImage(count));
  return identifier;
}

// ---------------------------------------------------------------- writers

void aTTSTreeFile::writeBoolField(const bool& value) {
  // Only a byte holding exactly 1 is true on the wire.
  unsigned char byte;
  // The byte is copied out and not tested as a bool, because evaluating a bool whose storage holds
  // neither 0 nor 1 is undefined.
  std::memcpy(&byte, &value, 1);
  const uint8_t wire = byte == 1 ? 1 : 0;
  writeChecked(&wire, 1, writeBoolPrimitive);
}

void aTTSTreeFile::writeUnsigned8Field(const uint8_t& value) {
  writeChecked(&value, 1, writeUnsigned8Primitive);
}

void aTTSTreeFile::writeUnsigned16Field(const uint16_t& value) {
  // Swapping happens in a copy, so the caller's value stays in machine order.
  const uint16_t wire = fileOrder(value);
  writeChecked(&wire, sizeof wire, writeUnsigned16Primitive);
}

void aTTSTreeFile::writeUnsigned32Field(const uint32_t& value) {
  const uint32_t wire = fileOrder(value);
  writeChecked(&wire, sizeof wire, writeUnsigned32Primitive);
}

void aTTSTreeFile::writeSigned32Field(const int32_t& value) {
  const uint32_t wire = fileOrder(static_cast<uint32_t>(value));
  writeChecked(&wire, sizeof wire, writeSigned32Primitive);
}

void aTTSTreeFile::writeReal32Field(const float& value) {
  uint32_t bits;
  // The bits are moved to an integer first, so the swapped pattern is never handled as a float.
  std::memcpy(&bits, &value, sizeof bits);
  bits = fileOrder(bits);
  writeChecked(&bits, sizeof bits, writeReal32Primitive);
}

void aTTSTreeFile::writeCharacterField(const char& value) {
  writeChecked(&value, 1, writeCharacterPrimitive);
}

// The counterpart of readStringField and readByteArrayField: a length in one or three bytes, then
// the characters without a final zero. An empty string is the single byte 0.
void aTTSTreeFile::writeStringField(const aString& value) {
  requireOutput(27088, "writeStringField");
  const uint32_t length = value.length();
  if (length > maximumStringLength)
    RaiseTreeFailure(27089, valueError,
                     "[treefile.writeStringField] String's length is %(1), but cannot exceed %(2).",
                     TTS_HERE, UnsignedImage(length), UnsignedImage(maximumStringLength));
  // 255 itself takes the long form, as that byte value announces a 16-bit length. A length of 300
  // is written as 0xFF and 0x012C in file order.
  if (length <= 254) {
    const uint8_t shortLength = static_cast<uint8_t>(length);
    writeRaw(&shortLength, 1);
  } else {
    const uint8_t escape = 0xFF;
    // The limit tested above has to stay within 16 bits for this cast to keep the length.
    const uint16_t longLength = fileOrder(static_cast<uint16_t>(length));
    writeRaw(&escape, 1);
    writeRaw(&longLength, sizeof longLength);
  }
  if (length > 0) writeRaw(value.text(), length);
  // One test is enough for all the raw writes: once the stream has failed it stays failed, and
  // later writes do nothing.
  if (outputFailed())
    RaiseTreeFailure(27090, IOError,
                     "[treefile.writeStringField] An I/O error occurred when attempting to write a "
                     "string of length %(1) to the binary output stream.",
                     TTS_HERE, UnsignedImage(length));
}

void aTTSTreeFile::writeNodeIdentifierField(aTreeNodeKind kind, uint16_t identifier) {
  // This message's text has always lacked the blank after "This".
  requireOutput(27075, "writeNodeIdentifierField",
                "ThisTTS tree file object has a NULL output field; it was created for input, not "
                "output.");
  // Unlike the reader, the writer checks the kind even for identifier 0, so a wrong kind is
  // reported whether or not the link is set.
  if (IsUnreferencedKind(kind))
    RaiseTreeFailure(27076, operationError,
                     "[treefile.writeNodeIdentifierField] It is not possible to write references to "
                     "nodes of kind %(1) to a TTS tree file.",
                     TTS_HERE, TreeNodeKindImage(kind));
  if (!IsLevelKind(kind))
    RaiseTreeFailure(27077, controlFlowError, "[treefile.writeNodeIdentifierField] Kind is %(1).",
                     TTS_HERE, Hex8(kind));
  // The count is the one announced by writeHeader, so the header must have been written. Accents
  // left out of the file have count 0 there, and only 0 can then be written for them.
  const uint16_t count = headerField.count(kind);
  if (identifier > count)
    RaiseTreeFailure(27078, valueError,
                     "[treefile.writeNodeIdentifierField] The tree node identifier %(1) of kind %(2) "
                     "is invalid:  only %(3) node(s) of this kind exist(s).",
                     TTS_HERE, UnsignedImage(identifier), TreeNodeKindImage(kind),
                     UnsignedImage(count));
  const uint16_t wire = fileOrder(identifier);
  writeChecked(&wire, sizeof wire, writeNodeIdentifierPrimitive);
}

// ------------------------------------------------ header, mini-header, end

const aTTSTreeFileHeader& aTTSTreeFile::readHeader() {
  requireInput(27020, "readHeader");
  uint8_t bytes[4] = {};
  readRaw(bytes, sizeof bytes);
  if (inputFailed())
    RaiseTreeFailure(27021, IOError,
                     "[treefile.readHeader] An I/O error occurred when attempting to read the "
                     "\"cookie\" in the TTS tree file header from the binary input stream.",
                     TTS_HERE);
  // Assembled in machine order on purpose, so that a file from the opposite byte order shows its
  // bytes reversed.
  uint32_t cookie;
  std::memcpy(&cookie, bytes, sizeof cookie);
  // The release byte is never 0 and the endianness byte always is: which of
  // the two lands in the release position tells the writer's byte order.
  const uint32_t releasePlace = (cookie >> 8) & 0xFFu;
  // For a cookie of 0x56000101 the release place holds 1 and this place 0. Written in the opposite
  // order it appears as 0x01010056, with 0 in the release place and 1 here.
  const uint32_t endiannessPlace = (cookie >> 16) & 0xFFu;
  // Exactly one of the two places must be zero. With both zero or both non-zero the byte order
  // can't be told, and the two cases are reported separately.
  if (releasePlace == 0 && endiannessPlace == 0)
    RaiseTreeFailure(27022, dataError,
                     "[treefile.readHeader] An invalid release byte was found in %(1), the "
                     "\"cookie\" in the TTS tree file header read from the binary input stream.",
                     TTS_HERE, Hex8(cookie));
  if (releasePlace != 0 && endiannessPlace != 0)
    RaiseTreeFailure(27023, dataError,
                     "[treefile.readHeader] An invalid endianness byte was found in %(1), the "
                     "\"cookie\" in the TTS tree file header read from the binary input stream.",
                     TTS_HERE, Hex8(cookie));
  // From here on fileOrder converts, starting with the cookie itself, so the tests below can
  // assume machine order.
  swapField = releasePlace == 0;
  cookie = fileOrder(cookie);
  // Possible only after the swap: in a reversed cookie the validation byte sits at the low end.
  if ((cookie >> 24) != 0x56u)
    RaiseTreeFailure(27024, dataError,
                     "[treefile.readHeader] An invalid validation byte was found in %(1), the "
                     "\"cookie\" in the TTS tree file header read from the binary input stream.",
                     TTS_HERE, Hex8(cookie));
  // Accepts release 1 with version 0 or 1 in the lowest byte.
  if (((cookie >> 8) & 0xFFu) != 1 || (cookie & 0xFFu) > 1)
    RaiseTreeFailure(27025, dataError,
                     "[treefile.readHeader] Invalid release/version information was found in %(1), "
                     "the \"cookie\" in the TTS tree file header read from the binary input "
                     "stream.",
                     TTS_HERE, Hex8(cookie));
  aTTSTreeFileHeader header;
  header.cookie = cookie;
  header.phonemeDefinitions = readUnsigned8Field();
  for (uint16_t& count : header.nodeCounts) count = readUnsigned16Field();
  // Stored after all the counts have been read, so a header that breaks off leaves the previous
  // counts in place.
  headerField = header;
  return headerField;
}

// Takes the counts from the tree as it is now, so renumbering and the ending of the tree must come
// first. The fields follow in the order readHeader uses: cookie, phoneme definitions, eleven
// counts.
void aTTSTreeFile::writeHeader(aTTSTree& tree, bool writeAccents) {
  aTTSTreeFileHeader header;
  header.cookie = cookieValue;
  const aPhonemeInventory* inventory = tree.phonemeInventory();
  // A tree without an inventory announces 0 definitions.
  header.phonemeDefinitions = inventory != nullptr ? inventory->phonemeDefinitions() : 0;
  for (uint32_t kind = paragraphNode; kind <= speechRenderingNode; ++kind)
    header.nodeCounts[kind - paragraphNode] =
        TreeLevelOf(tree, aTreeNodeKind(kind)).activeElements();
  // A zero count makes both writer and reader skip the accent section, although the tree may still
  // have accents.
  if (!writeAccents) header.nodeCounts[accentNode - paragraphNode] = 0;
  // Kept for the rest of the write, which takes its counts from here and not from the tree.
  headerField = header;
  writeUnsigned32Field(header.cookie);
  writeUnsigned8Field(static_cast<uint8_t>(header.phonemeDefinitions));
  for (const uint16_t& count : header.nodeCounts) writeUnsigned16Field(count);
}

// A section starts with five bytes: its kind and a 32-bit set of the fields its records contain.
// The kind must be the expected one; the set is returned for the caller to interpret.
uint32_t aTTSTreeFile::readMiniHeader(aTreeNodeKind expected) {
  const uint8_t kind = readUnsigned8Field();
  // Values outside the known kinds are caught first and shown in hexadecimal, so that only real
  // kinds reach the comparison and its message with the kind's name.
  if (kind < textNode || kind > phonemeInventoryNode)
    RaiseTreeFailure(27030, dataError,
                     "[treefile.readMiniHeader] The value %(1) was read from a mini-header in the "
                     "binary input stream where where %(2) was expected.",
                     TTS_HERE, Hex2(kind), TreeNodeKindImage(expected));
  if (kind != expected)
    RaiseTreeFailure(27031, dataError,
                     "[treefile.readMiniHeader] The tree node kind %(1) was read from a mini-header "
                     "in the binary input stream where %(2) was expected.",
                     TTS_HERE, TreeNodeKindImage(aTreeNodeKind(kind)),
                     TreeNodeKindImage(expected));
  return readUnsigned32Field();
}

void aTTSTreeFile::writeMiniHeader(aTreeNodeKind kind, uint32_t fieldSet) {
  // The text node kind is refused here because it lies below paragraphNode; the inventory kind is
  // allowed as the upper end.
  if (kind < paragraphNode || kind > phonemeInventoryNode)
    RaiseTreeFailure(27073, valueError, "[treefile.writeMiniHeader] Kind is %(1).", TTS_HERE,
                     Hex8(kind));
  writeUnsigned8Field(static_cast<uint8_t>(kind));
  writeUnsigned32Field(fieldSet);
}

// Confirms that the sections were consumed exactly as they were written. A record read with too
// many or too few bytes shifts the position and normally shows up here at the latest.
void aTTSTreeFile::readEndMarker() {
  const uint32_t value = readUnsigned32Field();
  if (value != endMarkerValue)
    RaiseTreeFailure(27019, dataError,
                     "[treefile.readEndMarker] The value %(1) was read from the binary input stream "
                     "where the end-of-file marker value (%(2)) was expected.",
                     TTS_HERE, Hex8(value), Hex8(endMarkerValue));
}

void aTTSTreeFile::writeEndMarker() { writeUnsigned32Field(endMarkerValue); }
