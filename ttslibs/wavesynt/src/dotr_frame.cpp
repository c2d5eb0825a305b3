// Synthesis frame records: views, command decoding steps and the reading
// and writing of one record.

#include "wavesynt/dotr_frame.h"

#include <algorithm>
#include <stdexcept>

#include "wavesynt/byte_ordered.h"

namespace {

// Swaps the bytes of every word in place.
void SwapWords(uint16_t* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) words[i] = SwapBytes16(words[i]);
}

// Reads up to byteCount bytes in the stream's order; the number read.
std::size_t ReadWords(std::istream& stream, uint16_t* words, std::size_t byteCount, bool sameOrder) {
  stream.read(reinterpret_cast<char*>(words), static_cast<std::streamsize>(byteCount));
  const auto got = static_cast<std::size_t>(stream.gcount());
  // Only whole words that arrived are swapped, so after a short read the words beyond them keep
  // their old content.
  if (!sameOrder) SwapWords(words, got / 2);
  return got;
}

bool WriteWords(std::ostream& stream, const uint16_t* words, std::size_t byteCount, bool sameOrder) {
  if (sameOrder) {
    stream.write(reinterpret_cast<const char*>(words), static_cast<std::streamsize>(byteCount));
  } else {
    // An odd last byte would go out as it is, as ReadWords takes it.
    std::array<uint16_t, aDotRFrame::recordWordCount + aDotRFrame::residualWordCount> swapped;
    // The copy rounds up and the swap rounds down: 5 bytes copy 3 words but swap only 2.
    std::copy(words, words + (byteCount + 1) / 2, swapped.begin());
    SwapWords(swapped.data(), byteCount / 2);
    stream.write(reinterpret_cast<const char*>(swapped.data()), static_cast<std::streamsize>(byteCount));
  }
  return static_cast<bool>(stream);
}

// The record size, never past the storage; in the other byte order whole
// words only (record size / 2 of them), as the writer puts them.
std::size_t RecordBytes(const aDotRFrame& frame) {
  // A negative record size becomes 0, so nothing is read and the words already in the frame stay.
  const auto size = static_cast<std::size_t>(
      std::clamp<int32_t>(frame.commonInfo().recordSize, 0, aDotRFrame::storageBytes));
  // Clearing the lowest bit rounds down to an even size, 47 to 46 for example.
  return frame.commonInfo().sameByteOrder ? size : size & ~std::size_t{1};
}

}  // namespace

uint32_t aDotRFrameCommonInfo::frameSizeForVersion(int32_t version) {
  if (version == version1) return 46;
  if (version == version2) return 52;
  throw std::runtime_error("invalid version");
}

uint16_t CommandArgumentCount(int32_t code) {
  // Indexed by command code: code 14 takes 2 argument words, code 15 takes 5. The range check
  // gives 0 for other codes, including the negative results of currentCommand.
  static constexpr uint16_t counts[frameCommandCount] = {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 5};
  return code >= 0 && code < frameCommandCount ? counts[code] : 0;
}

// ---------------------------------------------------------------------------

bool aDotRFrame::aUseResidualFrame::readResidual(std::istream& stream) {
  // The length counts 16-bit words, hence the factor 2. The cap keeps the access inside the
  // residual storage; ReadFrameRecord turns away longer lengths before it gets here.
  const std::size_t bytes = 2 * std::min<std::size_t>(length(), residualWordCount);
  return ReadWords(stream, ownerField.residualWords(), bytes, ownerField.commonInfo().sameByteOrder) == bytes;
}

bool aDotRFrame::aUseResidualFrame::writeResidual(std::ostream& stream) {
  const std::size_t bytes = 2 * std::min<std::size_t>(length(), residualWordCount);
  return WriteWords(stream, ownerField.residualWords(), bytes, ownerField.commonInfo().sameByteOrder);
}

// Past the last command position the record counts as ended, and a code outside the table gives
// -2. The two differ for nextCommand: it can step over a known code, but not over an unknown one.
int32_t aDotRFrame::aCommandFrame::currentCommand() const {
  if (positionField > lastCommandPosition) return endCommand;
  const uint16_t code = ownerField.wordsField[positionField];
  return code < frameCommandCount ? code : -2;
}

uint16_t aDotRFrame::aCommandFrame::commandArguments(aCommandArguments& arguments) const {
  const uint16_t count = CommandArgumentCount(currentCommand());
  for (uint16_t i = 0; i < count; ++i) {
    const unsigned at = positionField + 1u + i;
    // Arguments that would lie past the end of the record read as 0, so a command cut off by the
    // record's end still fills every argument it is due.
    arguments[i] = at <= lastCommandPosition ? ownerField.wordsField[at] : 0;
  }
  return count;
}

// Steps over the current command and its arguments, then reports the one after it. A walk must
// therefore take the first command with currentCommand and commandArguments before calling this.
int32_t aDotRFrame::aCommandFrame::nextCommand(aCommandArguments& arguments) {
  const int32_t current = currentCommand();
  // The argument count of an unknown code cannot be known, so the position stays put and each
  // later call gives -2 again.
  if (current == -2) return -2;
  if (positionField <= lastCommandPosition)
    positionField = static_cast<uint16_t>(positionField + 1 + CommandArgumentCount(current));
  const int32_t code = currentCommand();
  // For a code of 0 or below the caller's arguments keep their previous values.
  if (code > 0) commandArguments(arguments);
  return code;
}

void aDotRFrame::aCommandFrame::clear() {
  positionField = firstCommandPosition;
  // The fill starts at word 2, so the record's first two words survive. The zeroed words also mean
  // that whatever follows the commands appended later reads as code 0.
  std::fill(ownerField.wordsField.begin() + 2, ownerField.wordsField.begin() + recordWordCount, 0);
}

bool aDotRFrame::aCommandFrame::hasRoomFor(uint16_t code) const {
  // The last word a command needs is its position plus its argument count, and that index must lie
  // inside the record. Code 15 at position p fills p to p + 5.
  return positionField + CommandArgumentCount(code) < recordWordCount;
}

bool aDotRFrame::aCommandFrame::appendCommand(uint16_t code, const aCommandArguments& arguments) {
  // Refusal comes before any word is written, so a false result leaves record and position
  // unchanged. The code is checked first because an unknown one would count as having no
  // arguments.
  if (code >= frameCommandCount || !hasRoomFor(code)) return false;
  const uint16_t count = CommandArgumentCount(code);
  ownerField.wordsField[positionField] = code;
  for (uint16_t i = 0; i < count; ++i) ownerField.wordsField[positionField + 1u + i] = arguments[i];
  positionField = static_cast<uint16_t>(positionField + 1 + count);
  return true;
}

// ---------------------------------------------------------------------------

aDotRFrame::aDotRFrame(aDotRFrameCommonInfo& info) : infoField(&info) {}

uint16_t aDotRFrame::checkFrameType(uint16_t word) {
  switch (word) {
    case unvoicedFrameType:
    case useResidualFrameType:
    case voicedFrameType:
    case commandFrameType:
      return word;
    default:
      return invalidFrameType;
  }
}

aFrameInterface<aDotRFrame>* aDotRFrame::frameInterface(uint16_t requestedType) {
  if (requestedType == commandFrameType) return commandInterface();
  return dataInterface(requestedType);
}

// A view is handed out only when the record's own type word matches the request; command records
// end in the null default. The views are members of the frame, so a pointer kept across a read
// shows the new record, whose type may differ.
aDataFrameInterface<aDotRFrame>* aDotRFrame::dataInterface(uint16_t requestedType) {
  const uint16_t type = checkFrameType(typeWord());
  if (type == invalidFrameType || type != requestedType) return nullptr;
  switch (type) {
    case unvoicedFrameType:
      return &unvoicedField;
    case useResidualFrameType:
      return &useResidualField;
    case voicedFrameType:
      return &voicedField;
    default:
      return nullptr;
  }
}

aDotRFrame::aUseResidualFrame* aDotRFrame::useResidualInterface() {
  return checkFrameType(typeWord()) == useResidualFrameType ? &useResidualField : nullptr;
}

aDotRFrame::aCommandFrame* aDotRFrame::commandInterface() {
  return checkFrameType(typeWord()) == commandFrameType ? &commandField : nullptr;
}

bool aDotRFrame::isValidRecord() const {
  return checkFrameType(typeWord()) != invalidFrameType && markerWord() == markerValue;
}

// Reads straight into the frame, so after a false result it may hold a mix of old and new words.
// The record comes first because its type and length tell whether residual words follow and how
// many.
bool ReadFrameRecord(std::istream& stream, aDotRFrame& frame) {
  const std::size_t bytes = RecordBytes(frame);
  if (ReadWords(stream, frame.words(), bytes, frame.commonInfo().sameByteOrder) != bytes) return false;
  if (aDotRFrame::checkFrameType(frame.typeWord()) == aDotRFrame::useResidualFrameType) {
    aDotRFrame::aUseResidualFrame& view = *frame.useResidualInterface();
    // More than the frame holds: the rest of the stream cannot be trusted.
    if (view.length() > aDotRFrame::residualWordCount) return false;
    if (!view.readResidual(stream)) return false;
  }
  // The marker is checked last, after any residual has been consumed, so a record with a wrong
  // marker still moves the stream past its residual.
  return frame.isValidRecord();
}

bool WriteFrameRecord(std::ostream& stream, aDotRFrame& frame) {
  if (!WriteWords(stream, frame.words(), RecordBytes(frame), frame.commonInfo().sameByteOrder)) return false;
  // No view means that the record is not of the residual type, and the record alone is the
  // complete output.
  aDotRFrame::aUseResidualFrame* view = frame.useResidualInterface();
  return view == nullptr || view->writeResidual(stream);
}

// Compares the first byte, without consuming it, with the byte the marker has first in this
// machine's memory. This relies on the stream standing at a marker word.
bool StreamHasHostByteOrder(std::istream& stream) {
  const std::istream::int_type first = stream.peek();
  if (first == std::istream::traits_type::eof()) {
    // Peeking at an empty stream sets the end flag; it is taken back so that the test leaves no
    // trace, while other error flags stay.
    stream.clear(stream.rdstate() & ~std::ios::eofbit);
    return false;
  }
  const uint16_t marker = aDotRFrame::markerValue;
  return static_cast<uint8_t>(first) == *reinterpret_cast<const uint8_t*>(&marker);
}
