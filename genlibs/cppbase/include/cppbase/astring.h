// The system's own string: one pointer to NUL-terminated 8-bit (Latin-1)
// text inside a block of theStringHeap. The block holds the heap's start tag,
// the length word, the text and its NUL, slack, and the heap's end tag, so
// length and capacity are read without a call. Every empty string made by a
// constructor shares one static empty text that costs no block. Copying
// copies the text; moving hands the block over.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class aString {
public:
  static constexpr uint32_t maximumLength = 0x40000000;

  aString() noexcept;
  // Count copies of Character; Count 0 or a NUL Character gives the empty text.
  aString(char Character, uint32_t Count);
  // The characters of Sequence up to Length or its first NUL (null: 16001).
  aString(const char* Sequence, uint32_t Length);
  // A NUL-terminated String (null: 16002).
  aString(const char* String);
  aString(const std::string& String);
  aString(const aString& Right);
  aString(aString&& Right) noexcept;
  // Releases the block; a corrupted block is reported on the standard error
  // stream as its numbered message and left alone.
  ~aString();

  // A block for Length characters with its length word set; returns the
  // block's start (its tag address). Length above 0x40000000 fails (16005).
  static char* allocate(uint32_t Length);
  // Releases a block from allocate; null is ignored.
  static void releaseBlock(char* Block);

  aString& operator+=(const aString& Right);
  aString& operator+=(char Character);          // NUL appends nothing
  aString& operator+=(const char* Right);       // null: 16007
  aString& operator+=(const std::string& Right);
  // At most Length characters of Sequence, stopping at a NUL (null: 16006).
  aString& append(const char* Sequence, uint32_t Length);

  aString& operator=(const aString& Right);
  aString& operator=(aString&& Right) noexcept;
  aString& operator=(char Character);           // NUL gives the empty text
  aString& assign(const char* Right);           // null: 16009
  aString& operator=(const char* Right) { return assign(Right); }
  aString& operator=(const std::string& Right);

  // Index below the length (16010, 16011); a NUL Character truncates instead:
  // after Index keeps Index + 1 characters, before Index keeps Index.
  void insertAfter(uint32_t Index, char Character);
  void insertBefore(uint32_t Index, char Character);
  void remove(uint32_t Index);                                 // 16020
  // LeftIndex..RightIndex inclusive; nothing when LeftIndex > RightIndex.
  void remove(uint32_t LeftIndex, uint32_t RightIndex);        // 16021, 16022
  aString substring(uint32_t LeftIndex, uint32_t RightIndex) const;  // 16023, 16024

  // Makes the capacity at least N; false when it already was.
  bool reserve(uint32_t N);
  // Exactly Length bytes from a binary stream become the text (16018 on a
  // stream failure, 16019 when they hold a NUL); a failure keeps the old text.
  void read(std::istream& Stream, uint32_t Length, const std::string& StreamName);

  // -1, 0 or 1, byte by byte as unsigned characters (null: 16016).
  int compare(const char* Right) const;

  char operator[](uint32_t Index) const {
    if (Index >= length()) diagnoseIndex("operator []", Index);
    return textField[Index];
  }
  void replace(uint32_t Index, char Character) {
    if (Index >= length()) diagnoseIndex("replace", Index);
    if (Character == '\0') { truncateTo(Index); return; }
    textField[Index] = Character;
  }
  char first() const {
    if (isEmpty()) diagnoseEmpty("first");
    return textField[0];
  }
  char last() const {
    if (isEmpty()) diagnoseEmpty("last");
    return textField[length() - 1];
  }
  // The character -N places before the last (N <= 0).
  char last(int32_t N) const {
    const uint64_t Back = static_cast<uint64_t>(-static_cast<int64_t>(N));
    if (N > 0 || Back >= length()) diagnoseEndRelativeIndex(N);
    return textField[length() - 1 - Back];
  }
  // Removes the last N characters.
  void truncate(uint32_t N) {
    if (N > length()) diagnoseTruncation(N);
    truncateTo(length() - N);
  }

  const char* text() const noexcept { return textField; }
  uint32_t length() const noexcept { return lengthWord(textField); }
  uint32_t capacity() const noexcept { return (tagWord(textField) & ~7u) - 13; }
  bool isEmpty() const noexcept { return length() == 0; }
  // True while the text is the shared empty text (no block owned).
  bool isSharedEmpty() const noexcept;

  // The failures of the checks made inline above (16012, 16013, 16014, 16017)
  // and of a null argument (16016).
  [[noreturn]] void diagnoseIndex(const char* Operation, uint32_t Index) const;
  [[noreturn]] void diagnoseEmpty(const char* Operation) const;
  [[noreturn]] void diagnoseEndRelativeIndex(int32_t N) const;
  [[noreturn]] void diagnoseTruncation(uint32_t N) const;
  [[noreturn]] static void diagnoseNull(const char* Operation, const char* Argument);

private:
  static uint32_t lengthWord(const char* Text) noexcept {
    uint32_t Length;
    __builtin_memcpy(&Length, Text - 4, sizeof Length);
    return Length;
  }
  static uint32_t tagWord(const char* Text) noexcept {
    uint32_t Tag;
    __builtin_memcpy(&Tag, Text - 8, sizeof Tag);
    return Tag;
  }
  void setLength(uint32_t Length) noexcept;
  void truncateTo(uint32_t Length) noexcept;
  void growBy(const char* Sequence, uint32_t Count);
  void assignText(const char* Sequence, uint32_t Count);
  void insertAt(uint32_t Position, char Character);
  void takeBlock(char* Block) noexcept;
  void checkIndex(uint32_t Number, const char* Operation, const char* Name, uint32_t Index) const;

  char* textField;
};

aString operator+(const aString& Left, const aString& Right);
aString operator+(const aString& Left, char Right);
aString operator+(const char* Left, const aString& Right);
aString operator+(const aString& Left, const char* Right);
aString operator+(char Left, const aString& Right);

bool operator==(const aString& Left, const aString& Right) noexcept;
bool operator==(const aString& Left, const char* Right);
// Byte order as unsigned characters, for ordered containers.
bool operator<(const aString& Left, const aString& Right) noexcept;

std::ostream& operator<<(std::ostream& Stream, const aString& String);
