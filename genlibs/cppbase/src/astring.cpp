// aString: blocks, construction, assignment and appending.
//
// A block from theStringHeap holds: start tag | length word | text | NUL |
// slack | end tag. The text pointer is the block start plus 8; the length
// word is the payload address that the heap returned.
#include "cppbase/astring.h"

#include <cstring>

#include "astring_failures.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/string_heap.h"

// The shared empty text: tag 0x11 (size 16, reserved general block), length
// 0, the NUL, the end tag. Read-only: never written and never released.
alignas(8) static const uint32_t EmptyTextBlock[4] = {0x11, 0, 0, 0x11};

static char* EmptyText() noexcept {
  return const_cast<char*>(reinterpret_cast<const char*>(EmptyTextBlock) + 8);
}

static void WriteLength(char* Block, uint32_t Length) noexcept {
  std::memcpy(Block + 4, &Length, sizeof Length);
}

// Lengths are checked before any narrowing, so that no length wraps.
uint32_t CheckedStringLength(uint64_t Length) {
  if (Length > aString::maximumLength)
    StringFailure(stringError, 16005, __LINE__,
                  "[strings.allocate] Length is %(1), but must be less than or equal to %(2).",
                  std::to_string(Length), UnsignedImage(aString::maximumLength));
  return static_cast<uint32_t>(Length);
}

char* aString::allocate(uint32_t Length) {
  CheckedStringLength(Length);
  char* Block = static_cast<char*>(theStringHeap.reserve(Length + 5)) - 4;
  WriteLength(Block, Length);
  return Block;
}

void aString::releaseBlock(char* Block) {
  if (Block != nullptr) theStringHeap.release(Block + 4);
}

bool aString::isSharedEmpty() const noexcept { return textField == EmptyText(); }

void aString::setLength(uint32_t Length) noexcept {
  std::memcpy(textField - 4, &Length, sizeof Length);
}

void aString::takeBlock(char* Block) noexcept { textField = Block + 8; }

// A destructor cannot raise: a block the heap refuses is reported on the
// standard error stream as its numbered message and left as it is.
static void ReleaseQuietly(char* Text) noexcept {
  if (Text == nullptr || Text == EmptyText()) return;
  try {
    aString::releaseBlock(Text - 8);
  } catch (const anException& Failure) {
    try {
      aMessageList Messages(false);
      Failure.report(Messages);
    } catch (...) {
    }
  }
}

aString::aString() noexcept : textField(EmptyText()) {}

aString::aString(char Character, uint32_t Count) : textField(EmptyText()) {
  if (Count == 0 || Character == '\0') return;
  char* Block = allocate(Count);
  std::memset(Block + 8, Character, Count);
  Block[8 + Count] = '\0';
  takeBlock(Block);
}

aString::aString(const char* Sequence, uint32_t Length) : textField(EmptyText()) {
  if (Sequence == nullptr)
    StringFailure(NULLError, 16001, __LINE__, "[strings.constructor] Sequence is NULL.");
  assignText(Sequence, static_cast<uint32_t>(strnlen(Sequence, Length)));
}

aString::aString(const char* String) : textField(EmptyText()) {
  if (String == nullptr) StringFailure(NULLError, 16002, __LINE__, "[strings.constructor] String is NULL.");
  assignText(String, CheckedStringLength(std::strlen(String)));
}

aString::aString(const std::string& String) : textField(EmptyText()) {
  assignText(String.data(), CheckedStringLength(strnlen(String.data(), String.size())));
}

aString::aString(const aString& Right) : textField(EmptyText()) { assignText(Right.textField, Right.length()); }

aString::aString(aString&& Right) noexcept : textField(Right.textField) { Right.textField = EmptyText(); }

aString::~aString() {
  ReleaseQuietly(textField);
  textField = nullptr;
}

// Replaces the text by Count characters of Sequence, which may lie inside
// this string's own text.
void aString::assignText(const char* Sequence, uint32_t Count) {
  if (Count == 0) {
    truncateTo(0);
    return;
  }
  if (Sequence == textField && Count == length()) return;
  if (isSharedEmpty() || capacity() < Count) {
    char* Block = allocate(Count);
    std::memcpy(Block + 8, Sequence, Count);
    Block[8 + Count] = '\0';
    char* Old = isSharedEmpty() ? nullptr : textField - 8;
    takeBlock(Block);
    releaseBlock(Old);
    return;
  }
  std::memmove(textField, Sequence, Count);
  textField[Count] = '\0';
  setLength(Count);
}

// Appends Count characters (no NUL among them); blocks grow to exactly the
// new length, and appends that fit the slack work in place.
void aString::growBy(const char* Sequence, uint32_t Count) {
  if (Count == 0) return;
  const uint32_t Length = length();
  const uint32_t NewLength = CheckedStringLength(uint64_t{Length} + Count);
  char* Old = nullptr;
  if (isSharedEmpty() || capacity() - Length < Count) {
    char* Block = allocate(NewLength);
    std::memcpy(Block + 8, textField, Length);
    std::memcpy(Block + 8 + Length, Sequence, Count);  // Sequence may be our old text
    if (!isSharedEmpty()) Old = textField - 8;
    takeBlock(Block);
  } else {
    std::memmove(textField + Length, Sequence, Count);
  }
  textField[NewLength] = '\0';
  setLength(NewLength);
  releaseBlock(Old);
}

aString& aString::operator+=(const aString& Right) {
  growBy(Right.textField, Right.length());
  return *this;
}

aString& aString::operator+=(char Character) {
  if (Character != '\0') growBy(&Character, 1);
  return *this;
}

aString& aString::operator+=(const char* Right) {
  if (Right == nullptr) StringFailure(NULLError, 16007, __LINE__, "[strings.append] Right is NULL.");
  growBy(Right, CheckedStringLength(std::strlen(Right)));
  return *this;
}

aString& aString::operator+=(const std::string& Right) {
  growBy(Right.data(), CheckedStringLength(strnlen(Right.data(), Right.size())));
  return *this;
}

aString& aString::append(const char* Sequence, uint32_t Length) {
  if (Sequence == nullptr) StringFailure(NULLError, 16006, __LINE__, "[strings.append] Sequence is NULL.");
  growBy(Sequence, static_cast<uint32_t>(strnlen(Sequence, Length)));
  return *this;
}

aString& aString::operator=(const aString& Right) {
  if (this != &Right) assignText(Right.textField, Right.length());
  return *this;
}

aString& aString::operator=(aString&& Right) noexcept {
  if (this != &Right) {
    ReleaseQuietly(textField);
    textField = Right.textField;
    Right.textField = EmptyText();
  }
  return *this;
}

aString& aString::operator=(char Character) {
  assignText(&Character, Character == '\0' ? 0 : 1);
  return *this;
}

aString& aString::assign(const char* Right) {
  if (Right == nullptr) StringFailure(NULLError, 16009, __LINE__, "[strings.assign] Right is NULL.");
  if (Right != textField) assignText(Right, CheckedStringLength(std::strlen(Right)));
  return *this;
}

aString& aString::operator=(const std::string& Right) {
  assignText(Right.data(), CheckedStringLength(strnlen(Right.data(), Right.size())));
  return *this;
}

// A string with its own block keeps it; the shared empty text has length 0
// and is never written.
void aString::truncateTo(uint32_t Length) noexcept {
  if (Length >= length()) return;
  textField[Length] = '\0';
  setLength(Length);
}

bool aString::reserve(uint32_t N) {
  if (capacity() >= N) return false;
  char* Block = allocate(N);
  const uint32_t Length = length();
  std::memcpy(Block + 8, textField, Length + 1);
  WriteLength(Block, Length);
  char* Old = isSharedEmpty() ? nullptr : textField - 8;
  takeBlock(Block);
  releaseBlock(Old);
  return true;
}
