#pragma once
// Classification of a signature block: its lines laid into a grid,
// segmented, parsed, and turned into a function block of parts, each a
// symbol with the lines of text that belong to it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "emupp/sig_dictionary.h"
#include "emupp/sig_parser.h"
#include "emupp/sig_segmenter.h"

class aMessageList;
class aSigBlockMatcher;
class aTokenizeDataBlock;
struct FSM;

struct aFunctionBlockEntry {
  int32_t symbol = -1;  // 1 to 10; 0 continuation at a component's start; -1 none
  std::vector<std::string> lines;
};

// "x" + language code + "." + kind + ".dat".
std::string SigWordListName(aLanguage language, const char* kind);

class aSigBlockClassifier {
 public:
  static constexpr int32_t maximumSegments = 1024;
  static constexpr size_t lineLimit = 1023;          // longest line classified, exclusive
  static constexpr size_t gridLimit = 64 * 1024;     // largest grid, in cells
  static const char* const wordListKinds[5];         // street, org, greeting, title, country

  aSigBlockClassifier(FSM** languageModel, aSigBlockMatcher* matcher, bool verbose,
                      aMessageList* messages, aTokenizeDataBlock* workBlock);
  ~aSigBlockClassifier();

  // Loads the five word lists once; later calls answer true at once.
  bool load(const aString& directory, aLanguage language);
  // lines may end with "\n" or "\r\n". False when the block is no
  // signature or could not be classified.
  bool run(const std::vector<std::string>& lines, const char* senderAddress,
           std::vector<aFunctionBlockEntry>& block);
  bool cc2FuncBlock(const std::vector<aConComponent>& components,
                    std::vector<aFunctionBlockEntry>& block);

  const aSigDictionary* dictionaries() const { return dictionariesField ? dictionariesField->data() : nullptr; }

 private:
  FSM** languageModel;
  std::unique_ptr<std::array<aSigDictionary, 5>> dictionariesField;
  aSigBlockMatcher* matcher;
  std::unique_ptr<aSigBlockSegmenter> segmenter;  // m_SigSegment of the last run
  std::unique_ptr<aSigBlockParser> parser;
  bool verbose;
  aMessageList* messages;
  aTokenizeDataBlock* workBlock;
};
