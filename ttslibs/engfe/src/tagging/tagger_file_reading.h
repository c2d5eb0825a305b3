// Helpers of the tagger's file readers: an owned binary input file that
// knows how many bytes are left, the section-header check and the images of
// control characters and error numbers in messages.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/read_only_mapping.h"
#include "engfe/tagging/tagger_data.h"

class aTaggerInputFile {
public:
  // Null file() when the open failed; errno tells why. A pipe, a folder or
  // a device is refused (15106) without waiting on it.
  explicit aTaggerInputFile(const aString &Path) {
    uint32_t opened = 0;
    file = OpenDataFile(Path, &opened);
    size = opened;
  }
  ~aTaggerInputFile() { close(); }
  aTaggerInputFile(const aTaggerInputFile &) = delete;
  aTaggerInputFile &operator=(const aTaggerInputFile &) = delete;

  std::FILE *get() const { return file; }
  uint64_t fileSize() const { return size; }
  uint64_t bytesLeft() const {
    const long position = std::ftell(file);
    return position < 0 || static_cast<uint64_t>(position) > size ? 0 : size - static_cast<uint64_t>(position);
  }
  // Moves to the end, so that the next read finds nothing.
  void skipToEnd() { std::fseek(file, 0, SEEK_END); }
  // 0, or the close's failure.
  int close() {
    if (file == nullptr) return 0;
    const int result = std::fclose(file);
    file = nullptr;
    return result;
  }

private:
  std::FILE *file = nullptr;
  uint64_t size = 0;
};

// "0x" and two lower-case hexadecimal digits.
inline std::string ControlCharacterImage(char Character) {
  return HexadecimalImage(static_cast<unsigned char>(Character), 2, true);
}

inline std::string ErrorNumberText(int Error) { return std::strerror(Error); }

// One read of the header text and its NUL; 38501 unless all of it was read
// and the text matches (the NUL itself is not checked).
inline void assert_header(std::FILE *File, const char *Header) {
  const size_t length = std::strlen(Header);
  char found[64] = {};
  const size_t read = std::fread(found, 1, length + 1, File);
  if (read == length + 1 && std::memcmp(found, Header, length) == 0) return;
  anException(dataError,
              aMessage(38501, fatalErrorSeverity,
                       "[engutils.assert_header]  Found an invalid header:  expected \"%(1)\" with length %(2), but found \"%(3)\" with length %(4).",
                       TTS_HERE, Header, UnsignedImage(static_cast<uint32_t>(length)),
                       std::string(found, strnlen(found, read)), UnsignedImage(static_cast<uint32_t>(read))))
      .raise();
}

class aMessageList;

// A text file read whole with a NUL after its last byte; the messages name
// the reading operation's own numbers: OpenNumber (path, errno, its text)
// and ReadNumber (size, path, bytes read, errno, its text).
struct aWholeFileMessages {
  uint16_t openNumber;
  const char *openText;
  uint16_t readNumber;
  const char *readText;
};
std::unique_ptr<char[]> ReadWholeTextFile(const aString &Path, const aWholeFileMessages &Messages, size_t &Size);
// Bytes already read, held as ReadWholeTextFile holds a file's.
std::unique_ptr<char[]> TextCopy(const std::string &Bytes);

// The block index over N deltas a file carries after its end (At, as ftell
// gave it): Header, then from a 4-byte boundary N / 20 + 2 words to its
// end. Read in place only from a file as the kit wrote it (an index changed
// since would mislead every look-up); else none.
std::span<const uint32_t> CarriedBlockIndex(const aReadOnlyMapping &Mapping, long At, const char *Header, size_t N);

// The block index over Deltas: the one the file carries, or where it
// carries none to trust, one built into Built.
template <typename aDelta>
std::span<const uint32_t> BlockIndexOf(const aReadOnlyMapping &Mapping, long At, const char *Header,
                                       std::span<const aDelta> Deltas, uint32_t Extra, std::vector<uint32_t> &Built) {
  const std::span<const uint32_t> carried = CarriedBlockIndex(Mapping, At, Header, Deltas.size());
  if (!carried.empty()) return carried;
  Built = MakeBlockIndex(Deltas, Extra);
  return Built;
}

// The line checks that the tagger's text files share: lines end at a line
// feed, a carriage return, both, or the end of the text; warnings name the
// line, the column and control characters as "0x" and two digits.
class aTextLineChecker {
protected:
  aTextLineChecker(char *Text, size_t Size, const aString &Path, aMessageList &Messages, const char *Unit)
      : text(Text), size(Size), path(Path.text()), messages(Messages), unit(Unit) {}

  void warn(uint16_t Number, const char *Text, std::string I1, std::string I2, std::string I3,
            std::string I4 = {}, std::string I5 = {});
  std::string column(size_t Start, size_t At) const { return UnsignedImage(static_cast<uint32_t>(At - Start + 1)); }
  std::string lineImage() const { return UnsignedImage(lineNumber); }
  bool atLineEnd(size_t P) const { return P >= size || text[P] == '\n' || text[P] == '\r'; }
  // How many times Character stands in the text.
  size_t occurrences(char Character) const {
    size_t count = 0;
    const char *const end = text + size;
    for (const char *at = text; (at = static_cast<const char *>(std::memchr(at, Character, static_cast<size_t>(end - at)))) != nullptr; ++at)
      ++count;
    return count;
  }
  // The first control character at or after P, or the NUL after the text.
  size_t skipToControl(size_t P) const {
    while (!IsLatin1Control(text[P])) ++P;
    return P;
  }
  // Drops the control characters at P with the warning Number (line, path,
  // character); false when the text ends there.
  bool dropLeadingControls(size_t &P, uint16_t Number, const char *Text) {
    // Most lines begin with their text: no call for them.
    return P < size && !IsLatin1Control(text[P]) ? true : dropControls(P, Number, Text);
  }
  // Overwrites the line end at P with NULs, steps past it and counts the line.
  void endLine(size_t &P) {
    if (P < size) {
      if (text[P] == '\r' && P + 1 < size && text[P + 1] == '\n') text[P++] = '\0';
      text[P++] = '\0';
    }
    ++lineNumber;
  }

  char *text;
  size_t size;
  const char *path;
  aMessageList &messages;
  const char *unit;
  uint32_t lineNumber = 1;
  uint32_t warnings = 0;
  static constexpr uint32_t maximumLineWarnings = 50;

private:
  bool dropControls(size_t &P, uint16_t Number, const char *Text);
};
