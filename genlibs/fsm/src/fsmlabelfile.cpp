// Reading label files: "text number" lines, repaired with warnings.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/paths.h"
#include "fsm/fsmlabels.h"

namespace {

// Turns a labels file into an FSMLabelSet. LoadLabelFiles reads the whole file into memory, builds
// an empty set and hands the bytes to a reader, which walks them once from front to back. Each
// line yields at most one pair of label and number, stored in both directions through
// StoreStringToLabel and then StoreLabelToString. Malformed text does not stop the load; it is
// skipped with a warning in the message list, while a short read raises IOError. The shared line
// counter is set before each line is parsed, because StoreStringToLabel reports it.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
// Overlaps the other two tests: a tab is also blank and CR is also a line end, so callers test for
// those as well. NUL counts as control but bytes from 0x80 up do not, so UTF-8 labels pass whole.
// The parameter must stay unsigned, since a negative char would be below 0x20.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class aLabelFileReader {
 public:
  aLabelFileReader(const std::string& path, FSMLabelSet* set, uint32_t flags, uint32_t* lineCounter,
                   aMessageList& messages)
      : path(path), set(set), flags(flags), lineCounter(lineCounter), messages(messages) {}

  // A line without a label, such as an empty one, stores nothing but still counts. The position
  // only moves forward, and the loops test it against the size before they look at a byte.
  void read(const std::vector<unsigned char>& text) {
    size_t at = 0;
    uint32_t line = 1;
    bool unsorted = false;
    // No parsed number is negative, so the first one can never look out of order.
    int32_t previous = 0;
    int32_t processed = 0;
    while (at < text.size()) {
      if (lineCounter != nullptr) *lineCounter = line;
      // one line
      std::string label;
      bool haveNumber = false;
      uint32_t value = 0;
      std::string digits;
      // skip leading white space
      while (at < text.size() && !isLineEnd(text[at]) && (isBlank(text[at]) || isControl(text[at]))) {
        if (!isBlank(text[at])) controlCharacter(line, text[at]);
        ++at;
      }
      while (at < text.size() && !isLineEnd(text[at]) && !isBlank(text[at]) && !isControl(text[at]))
        label.push_back(static_cast<char>(text[at++]));
      if (!label.empty()) {
        // Takes one control character right after the label. Further ones before the number fall
        // to the loop below and get warning 23619 instead.
        if (at < text.size() && isControl(text[at]) && !isLineEnd(text[at]) && !isBlank(text[at]))
          controlCharacter(line, text[at++]);
        while (at < text.size() && isBlank(text[at])) ++at;
        // characters that cannot start a number are replaced by spaces
        while (at < text.size() && !isLineEnd(text[at]) && !(text[at] >= '0' && text[at] <= '9')) {
          // A minus sign lands here too, so "abc -5" warns once and stores 5.
          if (!isBlank(text[at]))
            warn(23619,
                 "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains the character \"%(3)\" where a digit "
                 "was expected.  This character is invalid in a number and has therefore been replaced by a space.",
                 UnsignedImage(line), path, CharacterImage(static_cast<char>(text[at]), true));
          ++at;
        }
        if (at >= text.size() || isLineEnd(text[at])) {
          warn(23618,
               "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains the label \"%(3)\" without a following "
               "number in the same line.  The label has therefore been ignored.",
               UnsignedImage(line), path, label);
        } else {
          haveNumber = true;
          bool truncated = false;
          while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Kept as written for the message, since value may lose its last digits.
            digits.push_back(static_cast<char>(text[at]));
            // Keeps value inside int32_t: the largest value that may still grow is 214748363,
            // which gives at most 2147483639. For 3000000000 the first nine digits make 300000000
            // and the tenth is dropped. Dropped digits are still consumed, so they are not taken
            // for stray text after the number.
            if (value < 214748364u)
              value = value * 10 + static_cast<uint32_t>(text[at] - '0');
            else
              truncated = true;
            ++at;
          }
          if (truncated)
            warn(23620,
                 "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains the number \"%(3)\".  This number is "
                 "too large for a label and has therefore been truncated.  The label \"%(4)\" will therefore be "
                 "associated with the number \"%(5)\".",
                 UnsignedImage(line), path, digits, label, UnsignedImage(value));
          // For "abc 12x" the number stays 12 and the x is reported here. The step below then
          // passes it, so the loop for the rest of the line does not report it again.
          if (at < text.size() && !isLineEnd(text[at]) && !isBlank(text[at]))
            warn(23621,
                 "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains the character with the hexadecimal "
                 "value \"%(3)\" where a digit or a white space character (including the end of a line) was expected.  "
                 "This character is invalid in a number and has therefore been replaced by a space.  The label \"%(4)\" "
                 "will therefore be associated with the number \"%(5)\".",
                 UnsignedImage(line), path, HexadecimalImage(text[at], 2, true), label, UnsignedImage(value));
          if (at < text.size() && !isLineEnd(text[at]) && !isBlank(text[at])) ++at;  // replaced by a space
        }
      }
      if (haveNumber) {
        const auto number = static_cast<int32_t>(value);
        // NUL is a control character and ends a label, so c_str() carries all of it. A text may
        // collect several numbers but a number keeps its first text, so the second call may only
        // warn.
        StoreStringToLabel(label.c_str(), number, set, flags, lineCounter, messages);
        StoreLabelToString(number, label.c_str(), set, messages);
        if (value > set->largest) set->largest = value;
        // Compares with the line before, not with the stored array: 1, 3, 2 sets the flag, equal
        // neighbours do not.
        if (number < previous) unsorted = true;
        previous = number;
        // Counts lines with a nonzero number, repeats included, so it can exceed set->count.
        if (number != 0) ++processed;
        if (flags & FSMLabelEach)
          messages.addMessage(aMessage(23622, informationSeverity,
                                       "[Lo%(a)adLabelFiles]  Label \"%(1)\" has value %(2); nlabels is %(3); maxlabel is %(4).",
                                       TTS_HERE, label, UnsignedImage(value), UnsignedImage(static_cast<uint32_t>(set->count)),
                                       UnsignedImage(set->largest)));
      }
      // the rest of the line
      while (at < text.size() && !isLineEnd(text[at])) {
        // Each nonblank byte gets its own warning, so "abc 12 xyz" gives three.
        if (!isBlank(text[at]))
          warn(23623,
               "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains the character with the hexadecimal value "
               "\"%(3)\" where the end of a line was expected.  Any text after the number in a labels file line is "
               "invalid.  This character has therefore been replaced by a space.",
               UnsignedImage(line), path, HexadecimalImage(text[at], 2, true));
        ++at;
      }
      // CR, LF and CR LF each end one line; testing CR first keeps CR LF from counting as two.
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') ++at;
      ++line;
    }
    if (progress())
      info(23624, "[Lo%(a)adLabelFiles]  Finished loading labels from \"%(1)\"; %(2) labels were processed (excluding Epsilon).",
           path, UnsignedImage(static_cast<uint32_t>(processed)));
    // The flags decide only whether the sort is announced, not whether it is done. It is needed
    // because StoreLabelToString appends in file order.
    if (unsorted) {
      if (progress()) warn(23625, "[Lo%(a)adLabelFiles]  Labels file \"%(1)\" required sorting.", path);
      std::sort(set->labels, set->labels + set->count);
    }
  }

  bool progress() const { return (flags & (FSMLabelProgress | FSMLabelProgressToo)) != 0; }
  void info(uint16_t number, const char* text, const std::string& a = {}, const std::string& b = {},
            const std::string& c = {}) {
    messages.addMessage(aMessage(number, informationSeverity, text, TTS_HERE, a, b, c));
  }

 private:
  void warn(uint16_t number, const char* text, const std::string& a = {}, const std::string& b = {},
            const std::string& c = {}, const std::string& d = {}, const std::string& e = {}) {
    messages.addMessage(aMessage(number, warningSeverity, text, TTS_HERE, a, b, c, d, e));
  }
  // Only reports; the caller steps past the byte itself.
  void controlCharacter(uint32_t line, unsigned char c) {
    warn(23617,
         "[Lo%(a)adLabelFiles]  Line %(1) of labels file \"%(2)\" contains a control character with the hexadecimal "
         "value %(3).  This control character is invalid in a text file and has therefore been replaced by a space.",
         UnsignedImage(line), path, HexadecimalImage(c, 2, true));
  }

  std::string path;
  // Not owned. Null in the reader that only reports progress, on which read must not be called.
  FSMLabelSet* set;
  uint32_t flags;
  uint32_t* lineCounter;
  aMessageList& messages;
};

}  // namespace

// A short read raises before the set is built, so *set is then unchanged. Once BuildLabelSet has
// returned, *set holds the new set, and an exception during parsing leaves it there partly filled
// for the caller to free.
void LoadLabelFiles(const aString& path, FSMLabelSet** set, const char* setName, FSMStatus* status, uint32_t flags,
                    uint32_t* lineCounter, aMessageList& messages) {
  // A std::string must not be built from a null pointer.
  const std::string name = path.text() != nullptr ? path.text() : "";
  aLabelFileReader reader(name, nullptr, flags, lineCounter, messages);
  if (reader.progress()) {
    reader.info(23611, "[Lo%(a)adLabelFiles]  Building label set \"%(1)\"...", setName);
    reader.info(23612, "[Lo%(a)adLabelFiles] Reading labels file \"%(1)\"...", name);
  }
  // Opened once: the size is the opened file's.
  uint32_t size = 0;
  std::unique_ptr<std::FILE, aFileCloser> file(OpenSizedFile(path, size));
  std::vector<unsigned char> text(size);
  const size_t got = size > 0 ? std::fread(text.data(), 1, size, file.get()) : 0;
  if (got != size)
    anException(IOError,
                aMessage(23614, fatalErrorSeverity,
                         "[Lo%(a)adLabelFiles] Requested %(1) byte(s) from labels file \"%(2)\"; fread read %(3) byte(s); "
                         "errno is %(4).",
                         TTS_HERE, UnsignedImage(size), name, UnsignedImage(static_cast<uint32_t>(got)),
                         UnsignedImage(static_cast<uint32_t>(errno))))
        .raise();
  if (reader.progress()) {
    reader.info(23615, "[Lo%(a)adLabelFiles]  Requested %(1) byte(s) from labels file \"%(2)\"; fread read %(3) byte(s).",
                UnsignedImage(size), name, UnsignedImage(static_cast<uint32_t>(got)));
    reader.info(23616, "[Lo%(a)adLabelFiles]  Loading labels from \"%(1)\"...", name);
  }
  // An empty file thus becomes one empty line, and a file ending in LF gains an empty last line;
  // neither stores a label.
  text.push_back('\r');  // every line ends
  BuildLabelSet(set, setName, status);
  aLabelFileReader(name, *set, flags, lineCounter, messages).read(text);
  // An exception inside read skips this, so the counter then still names the line that failed.
  if (lineCounter != nullptr) *lineCounter = 0;
}
