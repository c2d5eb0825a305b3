// Reading the punctuation file and looking characters up in its tables.

#include "oldmlfe/mlpunct.h"

#include <cstring>
#include <iterator>

#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"

// Counting starts at 1 so that a NUL stands before the first entry. isListed needs it to match a
// single-byte entry with a lead byte of 0.
mlpunct::mlpunct() {
  std::memset(tables, 0, sizeof tables);
  for (uint32_t& count : counts) count = 1;
}

void mlpunct::read(const aString& path, aMessageList& messages) {
  // An empty path is no error: the tables stay as they are.
  if (path.isEmpty()) return;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file(path);
  if (!file) {
    const aMessage message(43910, fatalErrorSeverity, "The file \"%(1)\" could not be opened for reading.",
                           TTS_HERE, path.text());
    // The failure is both recorded in the list and raised, so the caller gets no return from here.
    messages.addMessage(message);
    anException(pathOpenError, message).raise();
  }
  readText(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), path, messages);
}

// A full table drops the entry without a message, and an entry too long for the remaining room is
// cut, keeping its closing NUL.
void mlpunct::append(aTable table, const std::string& entry) {
  uint32_t& count = counts[table];
  if (count >= tableSize) return;
  // Bytes go in while there is room for them and the closing NUL.
  for (char byte : entry) {
    if (count >= tableSize - 1) break;
    tables[table][count++] = static_cast<unsigned char>(byte);
  }
  tables[table][count++] = 0;
}

void mlpunct::readText(const std::string& text, const aString& path, aMessageList& messages) {
  static const char* const tags[] = {"WSP", "EOS", "PUNCT"};
  uint32_t lineNumber = 0;
  std::size_t start = 0;
  // A last line without a line feed is not used.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    // Counted before any line is skipped, so the numbers in the messages match the file.
    ++lineNumber;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > longestLine) {
      messages.addMessage(aMessage(43912, warningSeverity,
                                   "Line %(1) of file \"%(2)\" is longer than 255 characters. The line has been "
                                   "ignored.",
                                   TTS_HERE, UnsignedImage(lineNumber), path.text()));
      continue;
    }
    if (!line.empty() && line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string tag = line.substr(0, tab);
    int selected = -1;
    // A shortened tag is accepted: "E" selects EOS and "PUN" selects PUNCT. An empty tag is a
    // prefix of the first one and selects WSP.
    for (int index = 0; index < 3 && selected < 0; ++index)
      if (std::strncmp(tags[index], tag.c_str(), tag.size()) == 0 && tag.size() <= std::strlen(tags[index]))
        selected = index;
    if (selected < 0) {
      messages.addMessage(aMessage(43911, warningSeverity,
                                   "Line %(1) of file \"%(2)\" contains an invalid tag. The tag has been ignored.",
                                   TTS_HERE, UnsignedImage(lineNumber), path.text()));
      continue;
    }
    // The order of `tags` must match aTable, since the index is cast to it. Without a tab the
    // entry is empty.
    append(static_cast<aTable>(selected), tab == std::string::npos ? std::string() : line.substr(tab + 1));
  }
}

// Compares three bytes: lead byte, character, closing NUL. With "." as the first entry the table
// holds 0, '.', 0, so a lead byte of 0 and '.' match at position 0. For a two-byte entry the lead
// byte is its first byte.
bool mlpunct::isListed(unsigned char character, unsigned char leadByte, aTable table) const {
  const uint32_t count = counts[table];
  if (count <= 1) return false;
  const unsigned char* bytes = tables[table];
  for (uint32_t at = 0; at + 3 <= count; ++at)
    if (bytes[at] == leadByte && bytes[at + 1] == character && bytes[at + 2] == 0) return true;
  return false;
}
