// aString: inserting, removing, substrings, reading, comparing, the
// operators, and the failures of the index checks.
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "astring_failures.h"
#include "cppbase/astring.h"
#include "cppbase/images.h"
#include "cppbase/message.h"

// Edits, slices, reads, joins and compares strings, and raises the failures of those operations.
// StringFailure wraps a kind, number, text and up to five inserts in one fatal message and raises
// it, so the diagnose methods do not return to their callers. Index checks run before any byte is
// moved, which leaves the text unchanged when they fail. A text holds no NUL before its
// terminator, so inserting a NUL truncates instead, reading refuses one, and the comparisons can
// rely on strcmp.
void StringFailure(anExceptionKind Kind, uint16_t Number, uint32_t Line, const std::string& Text,
                   std::string Insert1, std::string Insert2, std::string Insert3, std::string Insert4,
                   std::string Insert5) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, "strings", Line, std::move(Insert1),
                             std::move(Insert2), std::move(Insert3), std::move(Insert4), std::move(Insert5)))
      .raise();
}

// 16010, 16011 and 16020 to 16024 differ only in operation and index name.
void aString::checkIndex(uint32_t Number, const char* Operation, const char* Name, uint32_t Index) const {
  // An index equal to the length fails too, so an empty string has no valid index.
  if (Index < length()) return;
  StringFailure(indexError, static_cast<uint16_t>(Number), __LINE__,
                std::string("[strings.") + Operation +
                    "] The string object at address %(1) has a length of %(2) and a text of \"%(3)\".  " +
                    Name + " is %(4), but must be less than %(2), this string's text's length.",
                AddressImage(this), UnsignedImage(length()), std::string(textField, length()),
                UnsignedImage(Index));
}

// Tests nothing itself: it raises on every call, so the caller must already have found the index
// out of range.
void aString::diagnoseIndex(const char* Operation, uint32_t Index) const {
  StringFailure(indexError, 16012, __LINE__,
                "[strings.%(1)] The string object at address %(2) has a length of %(3) and a text of "
                "\"%(4)\"; Index is %(5), but must be less than %(3), this string's text's length.",
                Operation, AddressImage(this), UnsignedImage(length()),
                StringImage(std::string_view(textField, length()), false), UnsignedImage(Index));
}

void aString::diagnoseEmpty(const char* Operation) const {
  StringFailure(indexError, 16013, __LINE__,
                "[strings.%(1)] The string object at address %(2) has a length of zero.  There is "
                "therefore no \"%(1)\" character.",
                Operation, AddressImage(this));
}

void aString::diagnoseEndRelativeIndex(int32_t N) const {
  // Negating in unsigned arithmetic wraps instead of overflowing, even for the lowest int32_t. An
  // N of 3 is shown as 3 and 4294967293.
  const uint32_t Unsigned = static_cast<uint32_t>(N);
  StringFailure(indexError, 16014, __LINE__,
                "[strings.%(1)] The string object at address %(2) has a length of %(3), but the "
                "end-relative index is %(4), yielding an actual index of %(5).  The string object does "
                "not therefore have the specified \"%(1)\" character.",
                "last", AddressImage(this), UnsignedImage(length()), UnsignedImage(Unsigned),
                UnsignedImage(0u - Unsigned));
}

void aString::diagnoseTruncation(uint32_t N) const {
  StringFailure(stringError, 16017, __LINE__,
                "[strings.%(1)] The string object at address %(2) has a length of %(3), but is to be "
                "truncated by %(4) character(s), which would give it a negative length.",
                "truncate", AddressImage(this), UnsignedImage(length()), UnsignedImage(N));
}

void aString::diagnoseNull(const char* Operation, const char* Argument) {
  StringFailure(NULLError, 16016, __LINE__, "[strings.%(1)] %(2) is NULL.", Operation, Argument);
}

// On "abcd" with Index 1, 'x' gives "abxcd" and a NUL gives "ab".
void aString::insertAfter(uint32_t Index, char Character) {
  checkIndex(16010, "insertAfter", "Index", Index);
  if (Character == '\0')
    truncateTo(Index + 1);
  else
    insertAt(Index + 1, Character);
}

// On "abcd" with Index 1, 'x' gives "axbcd" and a NUL gives "a".
void aString::insertBefore(uint32_t Index, char Character) {
  checkIndex(16011, "insertBefore", "Index", Index);
  if (Character == '\0')
    truncateTo(Index);
  else
    insertAt(Index, Character);
}

// Needs a Position no greater than the length and a string that is not empty. Both inserting
// methods ensure this through checkIndex, so the text is never the shared empty one and its old
// block can be released without a test.
void aString::insertAt(uint32_t Position, char Character) {
  const uint32_t Length = length();
  const uint32_t NewLength = CheckedStringLength(uint64_t{Length} + 1);
  // With no slack left, the text moves to a block of exactly one character more. It is allocated
  // before anything changes, so a failed allocation leaves the string as it was.
  if (capacity() == Length) {
    char* Block = allocate(NewLength);
    std::memcpy(Block + 8, textField, Position);
    Block[8 + Position] = Character;
    // The extra byte is the terminator: for "abcd" and Position 2, three bytes are copied, "cd"
    // and the NUL. No setLength follows, because allocate has already written the new length.
    std::memcpy(Block + 9 + Position, textField + Position, Length - Position + 1);
    char* Old = textField - 8;
    textField = Block + 8;
    releaseBlock(Old);
    return;
  }
  std::memmove(textField + Position + 1, textField + Position, Length - Position + 1);
  textField[Position] = Character;
  setLength(NewLength);
}

void aString::remove(uint32_t Index) {
  checkIndex(16020, "remove", "Index", Index);
  remove(Index, Index);
}

// Both bounds are inclusive. A left index above the right one is an empty range and returns before
// the checks, even if either is out of range.
void aString::remove(uint32_t LeftIndex, uint32_t RightIndex) {
  if (LeftIndex > RightIndex) return;
  checkIndex(16021, "remove", "LeftIndex", LeftIndex);
  checkIndex(16022, "remove", "RightIndex", RightIndex);
  const uint32_t Length = length();
  // The count takes the terminator along. Removing 1 to 3 from "abcdef" moves three bytes, "ef"
  // and the NUL, and leaves "aef" with length 3 in the same block.
  std::memmove(textField + LeftIndex, textField + RightIndex + 1, Length - RightIndex);
  setLength(Length - (RightIndex - LeftIndex + 1));
}

aString aString::substring(uint32_t LeftIndex, uint32_t RightIndex) const {
  if (LeftIndex > RightIndex) return aString();
  checkIndex(16023, "substring", "LeftIndex", LeftIndex);
  checkIndex(16024, "substring", "RightIndex", RightIndex);
  // Both ends are included: 1 to 3 of "abcdef" is three characters, "bcd".
  return aString(textField + LeftIndex, RightIndex - LeftIndex + 1);
}

// The bytes are read in pieces of bounded size, so that a bad length from a
// file costs no more storage than the stream actually holds.
void aString::read(std::istream& Stream, uint32_t Length, const std::string& StreamName) {
  if (Length == 0) {
    truncateTo(0);
    return;
  }
  CheckedStringLength(Length);
  constexpr uint32_t Piece = 0x10000;
  std::vector<char> Bytes;
  // Storage grows only as pieces arrive: a Length of 150000 is read as 65536, 65536 and 18928
  // bytes, and a stream that ends early fails at the piece it cannot fill.
  while (Bytes.size() < Length) {
    const size_t Offset = Bytes.size();
    const size_t Count = std::min<size_t>(Piece, Length - Offset);
    Bytes.resize(Offset + Count);
    Stream.read(Bytes.data() + Offset, static_cast<std::streamsize>(Count));
    if (!Stream || static_cast<size_t>(Stream.gcount()) != Count)
      StringFailure(IOError, 16018, __LINE__,
                    "[strings.read] An I/O error occurred when attempting to read a string value of "
                    "length %(1) from the stream \"%(2)\".",
                    UnsignedImage(Length), StreamName);
  }
  // A NUL must be refused before the string is built, because the constructor stops at the first
  // one and would silently shorten the text.
  if (std::memchr(Bytes.data(), '\0', Length) != nullptr)
    StringFailure(dataError, 16019, __LINE__,
                  "[strings.read] The string value read from the stream \"%(1)\" contains one or more "
                  "NUL characters.",
                  StreamName);
  // This string is replaced only after every check has passed, so a failed read keeps the old
  // text, though the stream has advanced.
  aString Result(Bytes.data(), Length);
  *this = std::move(Result);
}

int aString::compare(const char* Right) const {
  if (Right == nullptr) diagnoseNull("compare", "Right");
  const int Result = std::strcmp(textField, Right);  // unsigned characters, as the C library compares
  return Result < 0 ? -1 : Result > 0 ? 1 : 0;
}

// A new string that first reserves the summed length, then takes the left
// operand and appends the right; null operands fail in those operations.
static aString Concatenation(const char* Left, uint64_t LeftLength, const char* Right, uint64_t RightLength) {
  aString Result;
  // The lengths are summed in 64 bits, so the sum cannot wrap before it is checked. Reserving it
  // first lets the assignment and the append below work in place, with one allocation at most.
  if (Left != nullptr && Right != nullptr) Result.reserve(CheckedStringLength(LeftLength + RightLength));
  Result.assign(Left);
  Result += Right;
  return Result;
}

// A null counts as length 0 here, so it reaches Concatenation, where assign or the append raises
// the failure.
static uint64_t LengthOf(const char* Text) { return Text == nullptr ? 0 : std::strlen(Text); }

aString operator+(const aString& Left, const aString& Right) {
  return Concatenation(Left.text(), Left.length(), Right.text(), Right.length());
}

aString operator+(const aString& Left, char Right) {
  const char Text[2] = {Right, '\0'};
  // A NUL operand makes Text empty and its length 0, so it adds nothing to the result.
  return Concatenation(Left.text(), Left.length(), Text, Right != '\0');
}

aString operator+(const char* Left, const aString& Right) {
  return Concatenation(Left, LengthOf(Left), Right.text(), Right.length());
}

aString operator+(const aString& Left, const char* Right) {
  return Concatenation(Left.text(), Left.length(), Right, LengthOf(Right));
}

aString operator+(char Left, const aString& Right) {
  const char Text[2] = {Left, '\0'};
  return Concatenation(Text, Left != '\0', Right.text(), Right.length());
}

bool operator==(const aString& Left, const aString& Right) noexcept {
  return Left.length() == Right.length() && std::memcmp(Left.text(), Right.text(), Left.length()) == 0;
}

// A null Right raises a failure through compare; it does not count as unequal.
bool operator==(const aString& Left, const char* Right) { return Left.compare(Right) == 0; }

bool operator<(const aString& Left, const aString& Right) noexcept {
  // Orders by unsigned byte value and respects case; a prefix comes first, so "ab" is less than
  // "abc".
  return std::strcmp(Left.text(), Right.text()) < 0;
}

std::ostream& operator<<(std::ostream& Stream, const aString& String) {
  // An unformatted write, so a field width or fill set on the stream has no effect.
  return Stream.write(String.text(), String.length());
}
