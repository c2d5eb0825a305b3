#pragma once
// Homographs: spellings with two pronunciations, each with an ordered table
// of rules that look at the sentence around the word and pick one; and the
// word lists behind the name and capitalization tests.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct aCDSWord;

// A rule's position that means every other word of the sentence.
constexpr int16_t anywhereInSentence = 3;

struct aHomographRule {
  constexpr aHomographRule(int16_t where_, char which_, const char* word_, uint8_t how_)
      : where(where_), which(which_), how(how_), word(word_) {}
  int16_t where;     // -2 to 2 around the homograph, or anywhereInSentence
  char which;        // W orthography, L lemma, P tag text, Q marking, D default
  uint8_t how;       // the pronunciation the rule picks, 0 or 1
  const char* word;  // the text compared, or the marking's name
};

// Its rule table ends with the rule {0, 'D', "DEFAULT", default}.
struct aHomographEntry {
  const char* word;
  const char* pronunciation[2];
  const aHomographRule* ruleTable;
};

// Sorted by their words compared after lower-casing.
extern const std::span<const aHomographEntry> theAmericanHomographTable;
extern const std::span<const aHomographEntry> theBritishHomographTable;

// Sorted after lower-casing.
extern const std::span<const char* const> theSmallWordList;
extern const std::span<const char* const> theTitleList;
extern const std::span<const char* const> theRoleNounList;
extern const std::span<const char* const> theFirstNameList;

// Whether the text is in the list, ignoring case.
bool FindWordInList(std::string_view text, std::span<const char* const> list);

// Compares as the homograph rules do: byte by byte after lower-casing.
int CompareIgnoringCase(std::string_view left, std::string_view right);

// The markings of the word, for rules of kind Q.
bool IsInNormallyUncapitalizedContext(const aCDSWord* word);
bool IsInSentenceInitialContext(const aCDSWord* word);
bool IsProbableName(const aCDSWord* word);
bool IsVeryProbableName(const aCDSWord* word);

// The orthographies, lemmas and tag texts of a sentence's words, lower-cased
// and sorted, so that a rule that looks anywhere in the sentence is one
// search. The room is kept from one sentence to the next.
class aSentenceWordTexts {
 public:
  // Every word from first along rnext but the homograph itself.
  void collect(const aCDSWord* first, const aCDSWord* homograph);
  // Whether some word's text of that kind (W, L or P) equals text, ignoring
  // case.
  bool contains(char which, std::string_view text) const;

 private:
  using aSlice = std::pair<uint32_t, uint32_t>;  // offset and length in textsField
  void add(int kind, const char* text);
  std::string_view slice(aSlice s) const { return std::string_view(textsField).substr(s.first, s.second); }

  std::string textsField;
  std::vector<aSlice> slicesField[3];
};
