/*
 * Turns the text of a disambiguation file, read from disk or given as bytes, into a table of line
 * offsets over that text. Both entry points hand over a buffer of their own; the checker walks it
 * line by line, edits it in place, warns about bad lines and reports where the good ones start.
 * Text and offsets are then held by one object, since an offset means nothing without its text. A
 * text with no good line is an error. The words that begin the lines are compared by a separate
 * function, which stops at their tab.
 */
#include <cstring>

#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

constexpr const char *Unit = "[engparts.initializeUncompactedDisambiguationFile]  ";

// Checks the lines of the text block in place: warnings for bad lines,
// NULs over line ends, dropped characters and rejected lines.
class anUncompactedChecker : aTextLineChecker {
public:
  anUncompactedChecker(char *Text, size_t Size, const aString &Path, aMessageList &Messages)
      : aTextLineChecker(Text, Size, Path, Messages, Unit) {}

  // Gives the offsets in the order of the lines: nothing is sorted, and a repeated word keeps each
  // of its lines.
  std::vector<uint32_t> validLines() {
    std::vector<uint32_t> lines;
    // One entry per line at most: counted first, the array is never regrown.
    lines.reserve(occurrences('\n') + 1);
    size_t p = 0;
    // Ends only because checkLine moves p forward on each call, also for a line it rejects.
    while (p < size) {
      const char *line = checkLine(p);
      if (line != nullptr) lines.push_back(static_cast<uint32_t>(line - text));
    }
    return lines;
  }

private:
  // Checks the line at P and moves P past its line end; its text when valid.
  const char *checkLine(size_t &P) {
    if (!dropLeadingControls(P, 38220,
                             "Line %(1) of file \"%(2)\" begins with the control character \"%(3)\".  The first character of uncompacted disambiguation file lines must start a \"word\" and cannot therefore be a control character.  This character has been ignored."))
      return nullptr;
    // Taken after leading control characters are dropped, so the stored offset points at the
    // word's first character.
    const size_t start = P;
    // A rejected line is still scanned to its end, so that P reaches the next line and further
    // control characters are reported too.
    bool rejected = false;
    P = skipToControl(P);
    if (text[P] != '\t') {
      warn(38221,
           "Column %(1) of line %(2) of file \"%(3)\" is the control character \"%(4)\".  It is supposed to be a tab character following the \"word\" \"%(5)\".  Every uncompacted disambiguation file lines must begin with a \"word\" and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.",
           column(start, P), lineImage(), path, ControlCharacterImage(text[P]), std::string(text + start, P - start));
      rejected = true;
    }
    // Steps over the tab, or over the wrong control character, before the values are read. A line
    // holding just "cat" has been rejected by now and has no values to check.
    if (!atLineEnd(P)) checkValues(start, ++P, rejected);
    // Kept before endLine moves P on, so that the clearing below stops at the end of this line.
    const size_t end = P;
    endLine(P);
    if (!rejected) return text + start;
    // The whole text stays with the table, so a rejected line is wiped rather than left in it.
    std::memset(text + start, 0, end - start);
    return nullptr;
  }

  // Takes one value per turn, up to the next control character, and leaves P at the line end.
  // "cat", tab, "NN/5", tab, "VB/2" needs two turns. A tab at the end of the line leaves an empty
  // value, which has no slash and so rejects the line.
  void checkValues(size_t Start, size_t &P, bool &Rejected) {
    for (;;) {
      const size_t value = P;
      P = skipToControl(P);
      // Testing Rejected keeps this warning to one per line; the control character warning below
      // has no such limit.
      if (std::memchr(text + value, '/', P - value) == nullptr && !Rejected) {
        warn(38222,
             "Line %(1) of file \"%(2)\" begins with the text \"%(3)\".  The \"ps/n\" value preceding column %(4) has no slash in it.  Every uncompacted disambiguation file line must begin with a \"word\" and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.",
             lineImage(), path, std::string(text + Start, P - Start), column(Start, P));
        Rejected = true;
      }
      if (atLineEnd(P)) return;
      if (text[P] != '\t') {
        warn(38223,
             "Column %(1) of line %(2) of file \"%(3)\" is the control character \"%(4)\".  The only valid control characters in uncompacted disambiguation file lines are tabs and line ends.  This line has been ignored.",
             column(Start, P), lineImage(), path, ControlCharacterImage(text[P]));
        Rejected = true;
      }
      ++P;
    }
  }
};

} // namespace

namespace {

// The table of a text held with a NUL after its last byte.
std::unique_ptr<anUncompactedDisambiguation> BuildUncompactedDisambiguation(std::unique_ptr<char[]> Text, size_t size,
                                                                            const aString &Path,
                                                                            aMessageList &Messages) {
  auto data = std::make_unique<anUncompactedDisambiguation>();
  // The table owns the buffer before the check starts, as the checker edits these very bytes and
  // the offsets refer to them.
  data->builtText = std::move(Text);
  // Lines are kept as 32-bit offsets into the text.
  if (size >= UINT32_MAX)
    anException(capacityError,
                aMessage(37233, fatalErrorSeverity,
                         std::string(Unit) + "File \"%(1)\" has %(2) bytes; an uncompacted disambiguation file may have at most 4294967294.",
                         TTS_HERE, Path.text(), std::to_string(size)))
        .raise();
  data->builtOffsets = anUncompactedChecker(data->builtText.get(), size, Path, Messages).validLines();
  data->text = data->builtText.get();
  // Counts the final NUL as well. The largest size let through, 4294967294, gives 4294967295,
  // which still fits 32 bits; one byte more would wrap to 0.
  data->textSize = static_cast<uint32_t>(size + 1);
  // Points into builtOffsets, so that vector must not change size once this is set.
  data->offsets = data->builtOffsets.data();
  data->count = static_cast<uint32_t>(data->builtOffsets.size());
  // An empty text ends here too, as does one whose lines were all rejected.
  if (data->count == 0)
    anException(dataError, aMessage(38225, fatalErrorSeverity,
                                    std::string(Unit) + "There are no valid lines in the file \"%(1)\".", TTS_HERE,
                                    Path.text()))
        .raise();
  return data;
}

} // namespace

std::unique_ptr<anUncompactedDisambiguation> ReadUncompactedDisambiguationFile(const aString &Path,
                                                                               aMessageList &Messages) {
  static const aWholeFileMessages failures{
      38218, "[engparts.initializeUncompactedDisambiguationFile]  A request to open file \"%(1)\" for read failed:  errno is %(2) (\"%(3)\").",
      38219, "[engparts.initializeUncompactedDisambiguationFile]  A request to read %(1) characters from file \"%(2)\" failed:  %(3) characters were read; errno is %(4) (\"%(5)\")."};
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadWholeTextFile(Path, failures, size);
  return BuildUncompactedDisambiguation(std::move(text), size, Path, Messages);
}

// Path only names the source in messages here. The bytes are copied because the check writes into
// its text.
std::unique_ptr<anUncompactedDisambiguation> ReadUncompactedDisambiguationText(const std::string &Bytes,
                                                                               const aString &Path,
                                                                               aMessageList &Messages) {
  return BuildUncompactedDisambiguation(TextCopy(Bytes), Bytes.size(), Path, Messages);
}


// Orders two words that end at a tab or a NUL, so a plain word can be compared with a whole table
// line: "cat" equals "cat", tab, "NN/5". Bytes count as unsigned, which puts accented Latin-1
// letters after ASCII whatever the sign of char.
int CompareDisambiguationWords(const char *A, const char *B) {
  const auto *a = reinterpret_cast<const unsigned char *>(A);
  const auto *b = reinterpret_cast<const unsigned char *>(B);
  const auto ends = [](unsigned char c) { return c == '\0' || c == '\t'; };
  for (;; ++a, ++b) {
    if (*a == *b) {
      if (ends(*a)) return 0;
      continue;
    }
    // Reached with equal words when one ends in a tab and the other in a NUL.
    if (ends(*a) && ends(*b)) return 0;
    // The start of a longer word comes first: for "cat" and "cats" the tab or NUL is less than
    // "s", which gives -1.
    return *a < *b ? -1 : 1;
  }
}
