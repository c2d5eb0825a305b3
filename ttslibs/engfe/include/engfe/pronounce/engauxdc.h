#pragma once
// The auxiliary dictionaries: fixed pronunciations that come before every
// other pronunciation method. The supplemental system dictionary and the
// custom user dictionary are read, repaired line by line, sorted and merged
// (a custom entry replaces a system entry of the same word and tag), once
// per process; each front end binds the merged dictionary and looks up in it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"

class anEnglishFrontEnd;
class aMessageList;
class aReadOnlyMapping;

// Both texts NUL-terminated. A tagged entry's pronunciation field is a tab,
// the tag letter and the pronunciation.
struct anAuxiliaryDictionaryElement {
  const char* word;
  const char* pronunciation;
};

// Element Index of an image: offset pairs into Text (Size bytes, the last a
// NUL). An offset past the text (an image not read whole) reads that NUL.
inline anAuxiliaryDictionaryElement ImageElement(const char* Text, uint32_t Size, const uint32_t* Offsets,
                                                 uint32_t Index) {
  auto at = [&](uint32_t offset) { return Text + std::min(offset, Size - 1); };
  return {at(Offsets[2 * Index]), at(Offsets[2 * Index + 1])};
}

// Words by unsigned bytes, then untagged before tagged, then by tag letter.
int CompareAuxiliaryDictionaryElements(const anAuxiliaryDictionaryElement& left,
                                       const anAuxiliaryDictionaryElement& right);

// The shared object: elements 0 and indexOfLastDictionaryElement are the
// sentinels ("" and "\xFF"), the entries lie between them in order. The
// elements point into `text` (a merged dictionary has none of its own). A
// merged dictionary without custom entries has no elements either: it uses
// those of the system dictionary (entriesOf), which lives as long. A
// dictionary read from its image has none either: its elements are offset
// pairs (word, pronunciation field) into the image's text, both read in
// place from the mapped image, which it keeps.
struct anAuxiliaryDictionaryResource {
  anAuxiliaryDictionaryResource();
  ~anAuxiliaryDictionaryResource();
  anAuxiliaryDictionaryResource(const anAuxiliaryDictionaryResource&) = delete;
  anAuxiliaryDictionaryResource& operator=(const anAuxiliaryDictionaryResource&) = delete;

  std::vector<anAuxiliaryDictionaryElement> elements;
  uint32_t indexOfLastDictionaryElement = 1;
  std::vector<char> text;
  const anAuxiliaryDictionaryResource* entriesOf = nullptr;
  const char* imageText = nullptr;
  uint32_t imageTextSize = 0;
  const uint32_t* imageOffsets = nullptr;
  std::unique_ptr<aReadOnlyMapping> mapping;

  anAuxiliaryDictionaryElement element(uint32_t index) const {
    if (entriesOf != nullptr) return entriesOf->element(index);
    if (imageOffsets != nullptr) return ImageElement(imageText, imageTextSize, imageOffsets, index);
    return elements[index];
  }
  // All elements as an array, sentinels included (copied out of an image).
  std::vector<anAuxiliaryDictionaryElement> allElements() const;
};

// What the line editor checks pronunciations against: the characters the
// phoneme inventory defines and whether American English's refusals apply.
struct anAuxiliaryDictionarySyntax {
  std::array<bool, 256> defined{};
  bool american = false;
  bool operator==(const anAuxiliaryDictionarySyntax&) const = default;
};

// Where building a dictionary reports: the message list (may be null), the
// verbose counts (37203, 37205), the sort's trace line.
struct anAuxiliaryDictionaryReport {
  aMessageList* messages = nullptr;
  bool verbose = false;
  bool sortTrace = false;
};

// The editor, sort and build of one dictionary, for the front end and for
// the kit that writes dictionary images.
uint32_t EditAuxiliaryDictionaryLines(char* text, uint32_t length, const std::string& fileName,
                                      const anAuxiliaryDictionarySyntax& syntax, aMessageList* messages);
void SortAuxiliaryDictionary(std::vector<anAuxiliaryDictionaryElement>& elements, uint32_t& last,
                             const anAuxiliaryDictionaryReport& report);
anAuxiliaryDictionaryResource* BuildAuxiliaryDictionary(std::vector<char> text, const std::string& fileName,
                                                        const anAuxiliaryDictionarySyntax& syntax,
                                                        const anAuxiliaryDictionaryReport& report,
                                                        uint32_t* validLines = nullptr);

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
  // The front end's inventory and variant as the editor needs them.
  anAuxiliaryDictionarySyntax syntax() const;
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
  anAuxiliaryDictionaryReport report() const;
  // The dictionary of the file's image, when the file has one that was made
  // from this very text for this syntax; null otherwise (a damaged image
  // adds message 37230 first).
  anAuxiliaryDictionaryResource* readImage(const aString& fileName, uint32_t size);

  const anAuxiliaryDictionaryResource* mergedField = nullptr;
};
