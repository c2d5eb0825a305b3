#pragma once
// The auxiliary dictionaries: fixed pronunciations that come before every
// other pronunciation method. The supplemental system dictionary and the
// custom user dictionary are read, repaired line by line, sorted and merged
// (a custom entry replaces a system entry of the same word and tag), once
// per process; each front end binds the merged dictionary and looks up in it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"

class anEnglishFrontEnd;

// Both texts NUL-terminated. A tagged entry's pronunciation field is a tab,
// the tag letter and the pronunciation.
struct anAuxiliaryDictionaryElement {
  const char* word;
  const char* pronunciation;
};

// Words by unsigned bytes, then untagged before tagged, then by tag letter.
int CompareAuxiliaryDictionaryElements(const anAuxiliaryDictionaryElement& left,
                                       const anAuxiliaryDictionaryElement& right);

// The shared object: elements 0 and indexOfLastDictionaryElement are the
// sentinels ("" and "\xFF"), the entries lie between them in order. The
// elements point into `text` (a merged dictionary has none of its own).
struct anAuxiliaryDictionaryResource {
  std::vector<anAuxiliaryDictionaryElement> elements;
  uint32_t indexOfLastDictionaryElement = 1;
  std::vector<char> text;
};

// A file's bytes as the dictionary holds them: followed by a line feed, the
// byte 0xFF and a NUL.
std::vector<char> AuxiliaryDictionaryText(const char* bytes, std::size_t size);

// The tag argument of a word without a tag.
constexpr char NoLLCTag = '.';

class engauxdc {
 public:
  engauxdc(anEnglishFrontEnd& frontEnd, const aString& supplementalSystemDictionaryFile,
           const aString& customUserDictionaryFile);
  engauxdc(const engauxdc&) = delete;
  engauxdc& operator=(const engauxdc&) = delete;
  ~engauxdc();

  // Binds the merged dictionary of the two files, building it when no front
  // end has yet.
  void accessMergedAuxiliaryDictionary(const aString& supplementalSystemDictionaryFile,
                                       const aString& customUserDictionaryFile);
  // Binds one file's dictionary; a file that cannot be measured is an empty
  // dictionary when ignoreInaccessibleFile is set, else the failure passes on.
  const anAuxiliaryDictionaryResource* accessAuxiliaryDictionary(
      const aString& fileName, bool ignoreInaccessibleFile, aReadOnlySharedResource& handle);
  // One dictionary from a file's text as AuxiliaryDictionaryText makes it:
  // repaired, parsed and sorted; the caller owns it.
  anAuxiliaryDictionaryResource* buildDictionary(std::vector<char> text, const std::string& fileName);
  // Repairs the text in place (warnings 37206 to 37225) so that only valid
  // entry lines end in a line feed; returns their number.
  uint32_t editAndCountLines(char* text, uint32_t length, const std::string& fileName);
  // Orders the entries between the sentinels and drops duplicates (37226,
  // 37227); the last index comes down by the number dropped.
  void sortDictionary(std::vector<anAuxiliaryDictionaryElement>& elements, uint32_t& last);
  // The custom entries and those system entries the custom ones do not
  // replace, in order, between the custom dictionary's sentinels.
  static void MergeDictionaries(bool trace, std::vector<anAuxiliaryDictionaryElement>& result,
                                uint32_t& lastResult,
                                const std::vector<anAuxiliaryDictionaryElement>& custom, uint32_t lastCustom,
                                const std::vector<anAuxiliaryDictionaryElement>& system, uint32_t lastSystem);

  // The pronunciation of a lower-case spelling with the word's tag letter
  // (NoLLCTag for none, a digit for a number word); false, and pronunciation
  // empty, when the merged dictionary has none for it.
  bool has(std::string_view spelling, char LLCTag, std::string& pronunciation) const;

 private:
  anEnglishFrontEnd& frontEndField;
  aReadOnlySharedResource customHandleField;
  aReadOnlySharedResource mergedHandleField;
  aReadOnlySharedResource systemHandleField;
  const anAuxiliaryDictionaryResource* mergedField = nullptr;
};
