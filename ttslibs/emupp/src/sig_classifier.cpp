// Signature classification: word lists, the character grid, segmentation
// and parsing, and the function block of parts.

#include "emupp/sig_classifier.h"

#include <algorithm>
#include <new>

#include "cppbase/paths.h"
#include "emupp/sig_post.h"
#include "emupp/vav_data_block.h"

// Turns the lines of a signature block into typed parts. load reads five word lists, and their
// order here fixes the dictionary indexes that calcost uses. run copies the lines into a
// rectangular character grid, lets the segmenter cut it into components, passes these to the
// parser and has cc2FuncBlock regroup their segments by symbol into entries of text lines. A step
// that fails ends the run with false, which aSigElement::parse answers by falling back.
const char* const aSigBlockClassifier::wordListKinds[5] = {"street", "org", "greeting", "title",
                                                           "country"};

std::string SigWordListName(aLanguage language, const char* kind) {
  return std::string("x") + RuleLanguageCode(language) + "." + kind + ".dat";
}

namespace {

// A line without its terminator ("\n" or "\r\n"); other last characters stay.
std::string_view Unterminated(const std::string& line) {
  // The view points into the caller's string, so it must not outlive that string. "ab\r\n" yields
  // "ab", while "ab\r" keeps its carriage return.
  std::string_view text(line);
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  return text;
}

const char* const lineTooLong = "emupp: Internal error: line too long ";

}  // namespace

aSigBlockClassifier::aSigBlockClassifier(FSM** languageModel, aSigBlockMatcher* matcher,
                                         bool verbose, aMessageList* messages,
                                         aTokenizeDataBlock* workBlock)
    : languageModel(languageModel), matcher(matcher), verbose(verbose), messages(messages),
      workBlock(workBlock) {}

aSigBlockClassifier::~aSigBlockClassifier() = default;

bool aSigBlockClassifier::load(const aString& directory, aLanguage language) {
  if (dictionariesField) return true;
  try {
    dictionariesField = std::make_unique<std::array<aSigDictionary, 5>>();
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36006, errorSeverity,
                   "emupp: Cannot allocate memory for Dictionary array! ");
    return false;
  }
  for (size_t i = 0; i < 5; ++i) {
    aString path;
    ConstructPathName(directory, aString(SigWordListName(language, wordListKinds[i]).c_str()), path);
    if (!(*dictionariesField)[i].load(path, matcher, messages)) {
      PostSigMessage(messages, 36007, errorSeverity,
                     "emupp: Failed to initialize the Dictionary array! ");
      return false;
    }
  }
  return true;
}

bool aSigBlockClassifier::run(const std::vector<std::string>& lines, const char* senderAddress,
                              std::vector<aFunctionBlockEntry>& block) {
  block.clear();
  size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, Unterminated(line).size());
  // Too wide or too large a block is not classified: its lines stay text.
  if (width >= lineLimit || width * lines.size() > gridLimit) {
    PostSigMessage(messages, 36003, errorSeverity, lineTooLong);
    return false;
  }
  std::string grid;
  try {
    // The blanks pad short rows, so each row takes exactly width cells. Two lines of 3 and 5
    // characters need 10 cells, and the second starts at offset 5.
    grid.assign(width * lines.size(), ' ');
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36008, errorSeverity, "emupp: Cannot allocate memory ");
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view row = Unterminated(lines[i]);
    std::copy(row.begin(), row.end(), grid.begin() + static_cast<std::ptrdiff_t>(i * width));
  }
  std::vector<aConComponent> components;
  try {
    segmenter = std::make_unique<aSigBlockSegmenter>(messages);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36009, errorSeverity, "emupp: Cannot allocate memory! ");
    return false;
  }
  if (!segmenter->run(grid.data(), static_cast<int32_t>(width), static_cast<int32_t>(lines.size()),
                      maximumSegments, components)) {
    PostSigMessage(messages, 36010, errorSeverity, "emupp: m_SigSegment -> run() failed! ");
    return false;
  }
  // A block without components counts as unclassified, and no message is posted here.
  if (components.empty()) return false;
  try {
    parser = std::make_unique<aSigBlockParser>(languageModel, dictionaries(), senderAddress, matcher,
                                               verbose, messages, workBlock);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36011, errorSeverity, "emupp: Cannot allocate memory! ");
    return false;
  }
  // Has to come before cc2FuncBlock, which groups by the symbol of each segment.
  if (!parser->run(components)) return false;
  if (!cc2FuncBlock(components, block)) {
    PostSigMessage(messages, 36012, errorSeverity, "emupp: cc2FuncBlock() failed ");
    block.clear();
    return false;
  }
  return true;
}

bool aSigBlockClassifier::cc2FuncBlock(const std::vector<aConComponent>& components,
                                       std::vector<aFunctionBlockEntry>& block) {
  block.clear();
  try {
    for (const aConComponent& c : components) {
      for (size_t i = 0; i < c.segments.size(); ++i) {
        const aLineSegment& s = c.segments[i];
        // A component's first segment opens an entry even when the previous component ended with
        // the same symbol. Within one component, symbols 5, 5, 6 give two entries.
        const bool newEntry = i == 0 || s.symbol != c.segments[i - 1].symbol;
        if (newEntry) block.push_back({s.symbol, {}});
        std::vector<std::string>& entryLines = block.back().lines;
        // Neighbouring segments of one row and symbol share a line; a new row starts another line
        // in the same entry.
        if (newEntry || s.row != c.segments[i - 1].row) entryLines.emplace_back();
        // Lines keep the block's layout: blanks up to each segment's column.
        if (s.end >= static_cast<int32_t>(lineLimit)) {
          // The end column is inclusive, so the line would become end + 1 characters long. Entries
          // already built are dropped with it.
          PostSigMessage(messages, 36003, errorSeverity, lineTooLong);
          block.clear();
          return false;
        }
        std::string& line = entryLines.back();
        // After text in columns 0 to 2, a segment starting at column 6 first grows the line from 3
        // to 6 characters.
        if (line.size() < static_cast<size_t>(s.start)) line.resize(static_cast<size_t>(s.start), ' ');
        line += s.text;
        // Cuts or pads so that the line ends at the segment's end column, whatever the length of
        // its text. A segment from 6 to 8 leaves 9 characters.
        line.resize(static_cast<size_t>(s.end) + 1, ' ');
      }
    }
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36001, errorSeverity, "emupp: Cannot allocate memory! ");
    block.clear();
    return false;
  }
  return true;
}
