#pragma once
// The punctuation tables of the front end: which characters separate words,
// end a sentence, or mark where an over-long token may be cut.

#include <cstdint>
#include <string>

#include "cppbase/astring.h"

class aMessageList;

class mlpunct {
 public:
  enum aTable { whitespaceTable = 0, endOfSentenceTable = 1, punctuationTable = 2 };
  static constexpr uint32_t tableSize = 64;
  static constexpr uint32_t longestLine = 255;

  mlpunct();

  // Loads the file; an empty path does nothing. 43910 (thrown) when it cannot
  // be opened; 43911 and 43912 warn about a line and reading goes on.
  void read(const aString& path, aMessageList& messages);
  // Whether the character (lead byte 0 for a one-byte character) is an
  // entry of the table.
  bool isListed(unsigned char character, unsigned char leadByte, aTable table) const;
  // Parses the file's bytes; `path` only names it in the messages.
  void readText(const std::string& text, const aString& path, aMessageList& messages);

  uint32_t count(aTable table) const { return counts[table]; }
  const unsigned char* bytes(aTable table) const { return tables[table]; }

 private:
  void append(aTable table, const std::string& entry);

  unsigned char tables[3][tableSize];
  uint32_t counts[3];
};
