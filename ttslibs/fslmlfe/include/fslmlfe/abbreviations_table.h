#pragma once
// The tokens after which a period does not end a sentence, read once per
// process from an abbreviations file: white-space separated tokens of at
// least two characters that end in a period. Case matters.

#include <cstdint>
#include <memory>
#include <vector>

#include "cppbase/astring.h"

class aMessageList;

class anFSLMLFEAbbreviationsTable {
 public:
  // An empty Path gives an empty table. Warnings go to Messages; a file
  // that cannot be read throws (49002 to 49006).
  anFSLMLFEAbbreviationsTable(const aString& Path, aMessageList* Messages, bool Trace);
  anFSLMLFEAbbreviationsTable(const anFSLMLFEAbbreviationsTable&) = delete;
  anFSLMLFEAbbreviationsTable& operator=(const anFSLMLFEAbbreviationsTable&) = delete;
  ~anFSLMLFEAbbreviationsTable();

  // Whether the Length characters at Text are one of the tokens.
  bool contains(const char* Text, uint32_t Length) const;

  uint32_t numberOfTokens() const { return static_cast<uint32_t>(tokensField.size()); }
  bool isEmpty() const { return tokensField.empty(); }

  struct aToken {
    const char* text;  // NUL-terminated, inside the text block
    uint32_t length;
  };

 private:
  void read(const aString& Path, aMessageList* Messages, bool Trace);

  // Sorted in byte order, equal tokens in file order.
  std::vector<aToken> tokensField;
  std::unique_ptr<char[]> textField;
};
