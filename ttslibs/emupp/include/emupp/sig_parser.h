#pragma once
// Labelling the segments of a signature block: cutting mixed segments, a
// cost per symbol for every segment, the least-cost reading of each
// component through the signature language model, the verdict, and the
// demotion of names that do not fit the sender.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emupp/sig_segmenter.h"

class aMessageList;
class aSigBlockMatcher;
class aSigDictionary;
class aTokenizeDataBlock;
struct FSM;

// Symbols of a segment (the index of its costs).
enum aSigSymbol : int32_t {
  sigContinued = 0, sigEmailSymbol, sigWebSymbol, sigPhoneSymbol, sigFaxSymbol, sigNameSymbol,
  sigPostalSymbol, sigTitleSymbol, sigQuoteSymbol, sigMiscSymbol, sigShortSymbol,
  sigRowSeparator
};

using aSigCosts = std::array<float, 11>;

class aSigBlockParser {
 public:
  static constexpr int32_t maximumMerge = 6;
  // Lattice labels: n segments as one part with symbol s read
  // (n - 1) * labelStride + s.
  static constexpr int32_t labelStride = 13;

  // dictionaries: street, organisation, greeting, title, country (or null).
  aSigBlockParser(FSM** languageModel, const aSigDictionary* dictionaries,
                  const char* senderAddress, aSigBlockMatcher* matcher, bool verbose,
                  aMessageList* messages, aTokenizeDataBlock* workBlock);

  // Labels every segment; true when the block reads as a signature.
  bool run(std::vector<aConComponent>& components);
  bool adjustConComponent(aConComponent& component);
  // Token starts of the text at the delimiters; with a blank first, a blank
  // between two digits does not split. Too many tokens: none.
  bool getSplitPos(std::string_view text, const char* delimiters, std::vector<int32_t>& positions);
  bool splitConComponent(aConComponent& component, size_t k, const std::vector<int32_t>& positions);
  bool parseComponents(std::vector<aConComponent>& components);

  // Costs per symbol; false when a recognised item stands beside other text.
  bool calcost(std::string_view text, aSigCosts& costs);
  // 0 to 3: how well a name fits the sender's user name; -1 on failure.
  int32_t nameSimilarity(std::string_view text, std::string_view sender);
  // Reads the sender as prefixes of the words in turn; letters[i] is the
  // number of sender letters part i took.
  bool matchNameList(const std::vector<std::string>& words, std::string_view sender,
                     std::vector<std::string>& parts, std::vector<int32_t>& letters);

  const std::optional<std::string>& sender() const { return senderField; }
  // At least two kinds among e-mail, web, telephone, fax, name and postal,
  // and at most 40 % of the characters in misc parts.
  bool verdict(const std::vector<aConComponent>& components) const;

 private:
  struct aLattice;
  void addRow(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c, size_t first,
              size_t last);
  void addPaths(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c, size_t first,
                size_t count);
  void addArcs(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c, size_t first,
               size_t count);
  bool joinable(const aLineSegment& x, const aLineSegment& y);
  bool labelComponent(aConComponent& component);
  void demoteNames(std::vector<aConComponent>& components);

  FSM** languageModel;
  const aSigDictionary* dictionaries;
  std::optional<std::string> senderField;
  aSigBlockMatcher* matcher;
  bool verbose;
  aMessageList* messages;
  aTokenizeDataBlock* workBlock;
};

// The segments' texts at their columns, blanks between.
std::string JoinedText(const std::vector<aLineSegment>& segments, size_t first, size_t count);
