// Loading a symbol file into a frozen symbol map: one read of the whole file
// into the map's first text block, symbols cut out in place with NUL bytes.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cppbase/astring.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "cppbase/paths.h"
#include "ovfsl/symbol_map.h"
#include "symbol_map_failures.h"

// Guesses the number of mappings from the file size, assuming longer lines in larger files: about
// 5.7 bytes per mapping below 1000 bytes, 10 from 200,000 on. 500 bytes give 87 mappings and 5000
// give 714. Files under 6 bytes come out as zero and get 20 instead.
std::uint32_t EstimatedMappingCount(std::uint32_t FileSize) {
  const std::uint64_t size = FileSize;
  std::uint64_t estimate;
  if (size < 1000) estimate = size * 100 / 569;
  else if (size < 1500) estimate = size * 100 / 610;
  else if (size < 1800) estimate = size * 100 / 656;
  else if (size < 2000) estimate = size * 100 / 675;
  else if (size < 10000) estimate = size * 100 / 700;
  else if (size < 200000) estimate = size * 100 / 869;
  else estimate = size / 10;
  if (estimate == 0) return 20;
  return estimate > 0x30000059u ? 0x30000059u : static_cast<std::uint32_t>(estimate);
}

namespace {

bool IsBlank(unsigned char Byte) { return Byte == ' ' || Byte == '\t'; }
bool IsLineEnd(unsigned char Byte) { return Byte == '\r' || Byte == '\n'; }
// Line ends count as control characters here, so callers must test for a line end first.
bool IsControl(unsigned char Byte) { return (Byte < 0x20 && !IsBlank(Byte)) || Byte == 0x7F; }
// Bytes from 0x80 up count as graphic, which keeps multi-byte UTF-8 characters inside a symbol.
// The unsigned parameter matters, since as signed values they would fall below 0x20.
bool IsGraphic(unsigned char Byte) { return Byte > 0x20 && Byte != 0x7F; }
bool IsDigit(unsigned char Byte) { return Byte >= '0' && Byte <= '9'; }

const char controlText[] =
    "[constructor] Line %(1) of symbol file \"%(2)\" contains the control character %(3).  This control character "
    "is invalid in a text file and has therefore been replaced by a space.";
const char noNumberText[] =
    "[constructor] Line %(1) of symbol file \"%(2)\" contains the symbol \"%(3)\" without a following number in "
    "the same line.  The symbol has therefore been ignored.";

// Reports the problems of one symbol file's lines to the caller's handler.
class aLineReporter {
public:
  aLineReporter(aMessageHandler &Handler, const char *Path) : handler(Handler), path(Path) {}
  // The line number and the path are always inserts 1 and 2, so a message text numbers its own
  // values from %(3).
  void report(std::uint16_t Number, aMessageSeverity Severity, const char *Text, std::uint32_t Line,
              std::string Insert3, std::string Insert4 = std::string()) {
    handler.handleMessage(aMessage(Number, Severity, Text, symbolMapUnit, 0, UnsignedImage(Line), path,
                                   std::move(Insert3), std::move(Insert4)));
  }
  void byte(std::uint16_t Number, aMessageSeverity Severity, const char *Text, std::uint32_t Line, char Byte) {
    report(Number, Severity, Text, Line, CharacterImage(Byte, true));
  }
  // Held by reference, so the handler must outlive the reporter.
  aMessageHandler &handler;
  std::string path;
};

} // namespace

// Builds the map in stages with a different cleanup for each. Until create has succeeded, a
// failure must close the file here; after that readSymbolFile closes it, and a failure must
// release the map's storage instead.
template <typename V>
aSymbolMapOf<V>::aSymbolMapOf(const char *Path, aMessageHandler &Handler, bool Debug) : debugField(Debug) {
  if (debugField) std::cerr << "[constructor] Entered with Path = \"" << Path << "\"." << std::endl;
  // Opened once: the size and the bytes are those of one file.
  std::uint32_t size = 0;
  std::FILE *file = OpenSizedFile(aString(Path), size);
  // File bytes, LF, NUL, the path and its NUL, and rounding slack.
  const std::uint64_t textSize = std::uint64_t(size) + std::strlen(Path) + 7;
  try {
    // The sum is formed in 64 bits so that a file near 4 GiB is refused here rather than wrapping
    // to a small size in the cast below.
    if (textSize > 0xFFFFFFFCu)
      RaiseSymbolMapError(IOError, 14002, "[constructor] An error occurred while reading the symbol file \"%(1)\".",
                          Path);
    create(EstimatedMappingCount(size), static_cast<std::uint32_t>(textSize));
  } catch (...) {
    std::fclose(file);
    throw;
  }
  // The destructor does not run for an object whose constructor throws, so the storage is released
  // by hand.
  try {
    readSymbolFile(Path, file, size, Handler);
  } catch (...) {
    destroy();
    throw;
  }
}

// Takes over File and closes it on success and on failure, so the caller must not close it again.
// The text is read straight into the first text block and scanned there.
template <typename V>
void aSymbolMapOf<V>::readSymbolFile(const char *Path, std::FILE *File, std::uint32_t Size, aMessageHandler &Handler) {
  char *image = symbolTextBlockField->textBlock.get();
  // A file that gives fewer bytes than its size said is a failed read.
  const std::size_t got = Size == 0 ? 0 : std::fread(image, 1, Size, File);
  if (got != Size || std::ferror(File)) {
    std::fclose(File);
    RaiseSymbolMapError(IOError, 14002, "[constructor] An error occurred while reading the symbol file \"%(1)\".",
                        Path);
  }
  // The added line end finishes a last line that has none. The inner loops of the scan have no
  // other bound: they stop at a line end and do not test for the end of the image.
  image[Size] = '\n';
  image[Size + 1] = '\0';
  if (debugField)
    std::cerr << "[constructor] Successfully read " << Size << " bytes from symbol file \"" << Path << "\"."
              << std::endl;
  if (std::fclose(File) != 0)
    RaiseSymbolMapError(pathCloseError, 14003, "[constructor] The symbol file \"%(1)\" could not be closed.", Path);
  // Marks the image and its two added bytes as used, so that text appended next does not overwrite
  // them.
  symbolTextBlockField->firstUnusedByte = Size + 2;
  // Must come before the scan, which names the file by pathField in its messages.
  pathField = appendSymbol(Path);
  scanSymbolFile(image, image + Size + 1, Handler);
  try {
    freeze();
  } catch (const anException &failure) {
    // An operationError from freeze goes to the handler as a message, and the caller then gets a
    // dataError for the whole file. Other kinds pass through unchanged.
    if (failure.kind() != operationError) throw;
    Handler.handleMessage(failure.message());
    RaiseSymbolMapError(dataError, 14014, "[constructor] The symbol file \"%(1)\" is invalid, as previously reported.",
                        Path);
  }
}

// End is the NUL behind the appended LF.
template <typename V> void aSymbolMapOf<V>::scanSymbolFile(char *Image, const char *End, aMessageHandler &Handler) {
  aLineReporter reporter(Handler, pathField);
  std::uint32_t line = 1;
  char *p = Image;
  // Each round handles a blank, a line end, a comment or one symbol line. For "abc 12" it cuts out
  // "abc", reads 12, adds the mapping and stops on the line end, which the next round counts.
  for (;;) {
    const auto b = static_cast<unsigned char>(*p);
    // The end is recognised by position, not by a NUL value: a NUL inside the file is a control
    // character and is reported like the others.
    if (p == End) return;
    if (b == '\r') {
      ++line;
      ++p;
      // CR LF counts as one line end. Looking one byte ahead stays inside the image because of the
      // appended LF.
      if (*p == '\n') ++p;
      continue;
    }
    if (b == '\n') {
      ++line;
      ++p;
      continue;
    }
    if (IsBlank(b)) {
      ++p;
      continue;
    }
    if (IsControl(b)) {
      reporter.byte(14004, warningSeverity, controlText, line, *p);
      ++p;
      continue;
    }
    // Two slashes start a comment only where a symbol could begin. "a//b" is a symbol, and slashes
    // after a number are reported as unexpected text.
    if (b == '/' && p[1] == '/') {
      while (!IsLineEnd(static_cast<unsigned char>(*p))) ++p;
      continue;
    }
    // A symbol.
    char *symbol = p;
    while (IsGraphic(static_cast<unsigned char>(*p))) ++p;
    // Noted now, while p still marks the end of the symbol; the verdict waits until the number has
    // been read. "[]" counts as bracketed.
    const bool bracketed = symbol[0] == '[' && p - symbol >= 2 && p[-1] == ']';
    const auto ender = static_cast<unsigned char>(*p);
    // Checked before the NUL is written. Overwriting the line end would join this line to the next
    // and upset the line count.
    if (IsLineEnd(ender)) {
      reporter.report(14005, errorSeverity, noNumberText, line, std::string(symbol, p));
      continue;
    }
    // Graphic characters and line ends are ruled out by now, so what is not blank is a control
    // character. The NUL written next replaces it.
    if (!IsBlank(ender)) reporter.byte(14006, warningSeverity, controlText, line, *p);
    *p++ = '\0';
    // Up to the number.
    bool dropped = false;
    // Everything before the first digit is skipped, with a report unless it is blank. For "abc -5"
    // the minus sign is reported and the value is 5.
    while (!IsDigit(static_cast<unsigned char>(*p))) {
      const auto c = static_cast<unsigned char>(*p);
      if (IsLineEnd(c)) {
        reporter.report(14007, errorSeverity, noNumberText, line, symbol);
        dropped = true;
        break;
      }
      if (IsControl(c))
        reporter.byte(14008, warningSeverity, controlText, line, *p);
      else if (!IsBlank(c))
        reporter.byte(14009, warningSeverity,
                      "[constructor] Line %(1) of symbol file \"%(2)\" contains the character %(3) where a digit "
                      "was expected.  This character is invalid in a symbol value and has therefore been replaced "
                      "by a space.",
                      line, *p);
      ++p;
    }
    if (dropped) continue;
    char *digits = p;
    std::uint64_t value = 0;
    while (IsDigit(static_cast<unsigned char>(*p))) {
      // Stops adding digits once the limit is passed, so a long number cannot overflow 64 bits and
      // still compares as too large. With a limit of 65535, 99999999 stops at 99999. The remaining
      // digits are still consumed.
      if (value <= maximumValue) value = value * 10 + static_cast<unsigned>(*p - '0');
      ++p;
    }
    const auto after = static_cast<unsigned char>(*p);
    // The offending byte is blanked so that the loop over the rest of the line does not report it
    // again. The number stands: "abc 12x" is reported and still goes on with 12.
    if (!IsBlank(after) && !IsLineEnd(after)) {
      reporter.byte(14010, errorSeverity,
                    "[constructor] Line %(1) of symbol file\"%(2)\" contains the character %(3) where a digit or a "
                    "white space character (including the end of a line) was expected.  This character is invalid "
                    "in a symbol value and has therefore been replaced by a space.",
                    line, *p);
      *p = ' ';
    }
    // Size is tested before brackets, so a line that breaks both rules gets just the message about
    // its number.
    if (value > maximumValue) {
      reporter.report(14011, errorSeverity,
                      "[constructor] Line %(1) of symbol file \"%(2)\" contains the number \"%(3)\".  This number is "
                      "larger than %(4), the largest value allowed for this kind of a symbol value.  This line has "
                      "therefore been ignored.",
                      line, std::string(digits, p), UnsignedImage(maximumValue));
    } else if (bracketed) {
      reporter.report(14012, errorSeverity,
                      "[constructor] Line %(1) of symbol file \"%(2)\" contains the symbol \"%(3)\", which begins "
                      "with a left square bracket ([) and ends with a right square bracket (]).  Symbols so formed "
                      "are reserved and can not appear in symbol files.  This line has therefore been ignored.",
                      line, symbol);
    } else {
      // A refused mapping becomes a message and the scan goes on, so one pass can report the
      // problems of many lines.
      try {
        addMapping(symbol, static_cast<V>(value), line);
      } catch (const anException &refusal) {
        Handler.handleMessage(refusal.message());
      }
    }
    // The rest of the line must be white space.
    while (!IsLineEnd(static_cast<unsigned char>(*p))) {
      if (!IsBlank(static_cast<unsigned char>(*p)))
        reporter.byte(14013, warningSeverity,
                      "[constructor] Line %(1) of symbol file \"%(2)\" contains the character %(3) where the end of "
                      "a line was expected.  Any text after the symbol value in a symbol file line is invalid.  "
                      "This character has therefore been replaced by a space.",
                      line, *p);
      // Stops on the line end without consuming it, leaving the outer loop to count the line.
      ++p;
    }
  }
}

// These templates are defined in a source file, so other files can link only to the value types
// instantiated here. Another value type needs its own line below.
#define INSTANTIATE(V)                                                                                          \
  template aSymbolMapOf<V>::aSymbolMapOf(const char *, aMessageHandler &, bool);                                  \
  template void aSymbolMapOf<V>::readSymbolFile(const char *, std::FILE *, std::uint32_t, aMessageHandler &);     \
  template void aSymbolMapOf<V>::scanSymbolFile(char *, const char *, aMessageHandler &);
INSTANTIATE(std::uint16_t)
INSTANTIATE(std::uint32_t)
