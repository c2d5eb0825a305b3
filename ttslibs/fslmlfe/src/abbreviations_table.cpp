// Reading and searching the abbreviations table.

#include "fslmlfe/abbreviations_table.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "file_block.h"

namespace {

// Loads a file of tokens separated by blanks or control characters into one text block, and tells
// whether a stretch of text equals one of them. The constructor runs the reader, which turns
// separators into NULs, keeps pointers to the tokens that end in a period, sorts them and then
// hands the block over to the object. The lookup relies on that order to stop early. An empty path
// or a file without a usable token leaves an empty table, which matches nothing.
constexpr const char* constructorTag = "[fslmlabb.constructor]";

void Warn(aMessageList* messages, uint16_t number, const char* text, std::string insert1,
          std::string insert2 = std::string()) {
  if (messages == nullptr) return;
  messages->addMessage(aMessage(number, warningSeverity, std::string(constructorTag) + " " + text,
                                TTS_HERE, std::move(insert1), std::move(insert2)));
}

}  // namespace

anFSLMLFEAbbreviationsTable::anFSLMLFEAbbreviationsTable(const aString& Path,
                                                         aMessageList* Messages, bool Trace) {
  if (Path.isEmpty()) return;
  try {
    read(Path, Messages, Trace);
  } catch (...) {
    // The tokens point into the text block, so both are dropped together before the exception goes
    // on to the caller.
    tokensField.clear();
    textField.reset();
    if (Trace) std::cerr << constructorTag << " In the catch block!" << std::endl;
    throw;
  }
}

anFSLMLFEAbbreviationsTable::~anFSLMLFEAbbreviationsTable() = default;

void anFSLMLFEAbbreviationsTable::read(const aString& Path, aMessageList* Messages, bool Trace) {
  const uint32_t size = FileSize(Path);
  if (size == 0) {
    Warn(Messages, 49001,
         "The abbreviations file named by \"%(1)\" has a size of zero, i.e., is empty.  When no "
         "abbreviations are to be used, the \"-abbreviationsfile\" option should be omitted from "
         "the command line.",
         Path.text());
    return;
  }
  if (Trace)
    std::cerr << constructorTag << " Reading abbreviations file \"" << Path.text() << "\" with size "
              << size << "..." << std::endl;
  std::unique_ptr<char[]> text = ReadFileBlock(Path, size, {constructorTag, 49002});

  uint32_t runs = 0;
  // Because the byte before has already been overwritten, a NUL there marks the start of a new
  // run: "Mr. Dr." becomes "Mr.", NUL, "Dr." and counts two runs.
  for (uint32_t i = 0; i < size; ++i) {
    if (IsLatin1ControlOrSpace(text[i])) {
      text[i] = '\0';
    } else if (i == 0 || text[i - 1] == '\0') {
      ++runs;
    }
  }
  if (runs == 0) {
    Warn(Messages, 49007,
         "No tokens were found in the abbreviations file named by \"%(1)\".  When no abbreviations "
         "are to be used, the \"-abbreviationsfile\" option should be omitted from the command "
         "line.",
         Path.text());
    return;
  }
  // The count includes tokens that are rejected below, so it is an upper bound and the vector does
  // not grow while it is filled.
  tokensField.reserve(runs);
  for (uint32_t i = 0; i < size;) {
    if (text[i] == '\0') {
      ++i;
      continue;
    }
    const char* token = &text[i];
    // The scan ends even when the file's last token has no separator after it, since ReadFileBlock
    // puts a NUL behind the last byte.
    const auto length = static_cast<uint32_t>(std::strlen(token));
    i += length;
    // This test comes before the one for the final period, which a lone "." would pass.
    if (length == 1) {
      Warn(Messages, 49008,
           "The token \"%(1)\" in the abbreviations file named by \"%(2)\" has a length of one and "
           "cannot therefore be a valid abbreviation; it has been ignored.",
           token, Path.text());
    } else if (token[length - 1] != '.') {
      Warn(Messages, 49009,
           "The token \"%(1)\" in the abbreviations file named by \"%(2)\" does not end in a period "
           "and cannot therefore be a valid abbreviation; it has been ignored.",
           token, Path.text());
    } else {
      tokensField.push_back({token, length});
    }
  }
  if (tokensField.empty()) {
    tokensField = {};
    Warn(Messages, 49010,
         "As reported by previous messages, every token found in the abbreviations file named by "
         "\"%(1)\" is invalid.  Processing will therefore proceed as if the \"-abbreviationsfile\" "
         "option had been omitted from the command line.",
         Path.text());
    return;
  }
  // strcmp compares bytes as unsigned values, the order contains expects. Repeated tokens stay in
  // the list and do no harm to the search.
  std::stable_sort(tokensField.begin(), tokensField.end(), [](const aToken& a, const aToken& b) {
    return std::strcmp(a.text, b.text) < 0;
  });
  // Moving the owner does not move the characters, so the token pointers stay valid.
  textField = std::move(text);
  if (Trace)
    std::cerr << constructorTag << " The abbreviations file named \"" << Path.text() << "\"\n"
              << "   has been successfully read; it contains " << tokensField.size() << " token(s)."
              << std::endl;
}

bool anFSLMLFEAbbreviationsTable::contains(const char* Text, uint32_t Length) const {
  if (Length == 0) return false;
  // Both first bytes are compared unsigned to agree with the sort; as a signed char, a Latin-1
  // letter such as 0xC4 would come before "A" instead of after "Z".
  const auto first = static_cast<unsigned char>(Text[0]);
  for (const aToken& token : tokensField) {
    const auto tokenFirst = static_cast<unsigned char>(token.text[0]);
    if (first < tokenFirst) return false;
    // Equal lengths are required before the bytes are compared, so "Mr" without its period does
    // not match "Mr.".
    if (first == tokenFirst && token.length == Length && std::memcmp(token.text, Text, Length) == 0)
      return true;
  }
  return false;
}
