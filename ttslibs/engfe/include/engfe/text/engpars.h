#pragma once
// The pattern rules of the English front end: the layers of the PARS file
// matched against every sentence, the actions they collect carried out
// after each layer's pass, and the built-in number contexts at the
// positions where no pattern matched.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/text/pars_file.h"

class anEnglishFrontEnd;
class englex;

// A word's value as the C library's atoi reads it, held at the 32-bit
// signed limits instead of overflowing; 0 for no text.
int32_t WordValue(const char* text);
// True when the number before, then the number after, would read as one
// number ("20 5" as twenty-five): a comma belongs between them.
bool ReadsAsOneNumber(const char* before, const char* after);

class engpars {
 public:
  static constexpr uint32_t doListCapacity = 100;
  // Lower nodes nest no deeper; a deeper one fails its element.
  static constexpr uint32_t maximumNodeNesting = 64;

  engpars(anEnglishFrontEnd& frontEnd, englex& lex, const aString& fileName);
  ~engpars();
  engpars(const engpars&) = delete;
  engpars& operator=(const engpars&) = delete;

  // Reads the file, or takes the data another channel recorded; throws
  // 38101 to 38115 on failure and keeps no tables then.
  void initializePARSFile(const aString& fileName);
  // "Loaded:  NAME; version:  DATE\n", empty before loading.
  std::string description() const { return dataField != nullptr ? DescribePARSFile(*dataField) : std::string(); }

  // Every layer's pass over the sentence, each followed by its actions.
  void processWordList();
  void matchLayer(uint32_t layer);

  // The built-in number contexts: the word at which the pass goes on.
  aCDSWord* handleNumberContext(aCDSWord* word);
  bool checkOrdinalSuffix(aCDSWord* word, uint32_t level);

  // Actions.
  void applyDoList();
  void doAction(uint32_t doIndex, aCDSWord* word, uint32_t positionCode);
  // Appends the template's expansion of source to text.
  static void expandTemplate(const char* source, const char* templateText, std::string& text);
  aCDSWord* followingPeriod(aCDSWord* word) const;
  void checkZeroGroup(aCDSWord* word);

  // The do list: entries 1 to 99, count the next free one.
  struct anEntry {
    int16_t doIndex;
    int16_t previous;
    int16_t next;
    int16_t positionCode;
    aCDSWord* word;
  };
  void addToDoList(aCDSWord* word, uint32_t doIndex, uint32_t positionCode);
  void truncateDoList(uint32_t count);
  uint32_t doListCount() const { return doCount; }
  const anEntry& doListEntry(uint32_t index) const { return doList[index]; }

  // Replaces the tables (tests and fuzzing); the data outlive this object.
  void useData(const aPARSFileData* data);

  // What the text is about: the topics ("class topic_NAME: cue words" in the
  // rules) whose cue words the text has held so far, its current sentence
  // included. The rules test one with "topic=NAME"; other units may ask
  // through aboutTopic. A new text forgets them.
  void noteTopics();
  void forgetTopics() { topicsField = 0; }
  bool topicHolds(uint32_t rank) const { return rank != 0 && rank <= topicCount && (topicsField >> rank & 1) != 0; }
  bool aboutTopic(std::string_view name) const;

 private:
  struct aSettings;

  // Matching; all positions are word offsets into the layer's nodes.
  int32_t match_node(aCDSWord*& position, uint32_t layer, uint32_t node, aCDSWord*& start);
  int32_t match_pat(aCDSWord*& position, uint32_t layer, uint32_t& pattern, aCDSWord*& start);
  int32_t match_word(aCDSWord*& position, uint32_t layer, uint32_t& element, aCDSWord*& start);
  int32_t matchLowerNode(aCDSWord*& position, uint32_t layer, uint32_t& element, uint32_t doIndex, uint32_t lowerNode);
  // One part of a pattern from element on, in the current direction; false
  // when it fails. Adds the words matched to count.
  bool matchPart(aCDSWord*& word, uint32_t layer, uint32_t element, uint32_t patternStart, int32_t& count);
  int32_t skipOptionalField(uint32_t& element) const;
  // True when the element tests for white space and nothing else.
  bool onlyWhiteTest(uint32_t element) const;
  void stepElement(uint32_t& element) const;
  uint32_t nextPattern(uint32_t pattern) const;
  aCDSWord* stepWord(aCDSWord* word) const;
  bool test_ucase(const aCDSWord* word) const;
  bool test_lcase(const aCDSWord* word) const;
  bool test_cap(const aCDSWord* word) const;
  bool test_class(const aCDSWord* word, bool caseSignificant, uint32_t classIndex, int32_t& doIndex) const;
  void rankTopics();
  int txtcmp(const char* text, const char* pattern, bool caseSignificant) const;
  void ftitrace(const char* message, uint32_t layer, int64_t node, const aCDSWord* word, uint32_t count) const;
  void traceExit(int exit, const std::string& detail, int32_t result) const;
  // A failed test: the optional field skipped (0) or the pattern failed (-1).
  template <typename aDetail>
  int32_t failTest(int exit, uint32_t& element, aDetail detail) const;

  // Actions' helpers.
  void applyWordSettings(aCDSWord* word, const aSettings& settings, const std::string& text);
  aCDSWord* insertNumberWords(aCDSWord* before, bool wholeAndFraction, bool inches);
  aCDSWord* handleMark(aCDSWord* word, int32_t& balance, bool inches);
  aCDSWord* handleNumberWord(aCDSWord* word);
  void markFractionDigits(aCDSWord* word);
  void markRangeChain(aCDSWord* word, aCDSWord*& result);

  anEnglishFrontEnd& frontEndField;
  englex& lexField;
  std::unique_ptr<aReadOnlySharedResource> handleField;
  const aPARSFileData* dataField = nullptr;
  const uint32_t* nodesField = nullptr;

  anEntry doList[doListCapacity] = {};
  uint32_t doCount = 1;
  bool doListFullReported = false;
  int direction = 0;
  aCDSWord* boundary = nullptr;
  int32_t depth = 0;
  uint32_t nodeNesting = 0;
  bool traceField = false;
  // Topic ranks 1 to topicCount: their cue classes, and the bits of those seen.
  uint32_t topicClasses[pars::topicLimit + 1] = {};
  uint32_t topicCount = 0;
  uint64_t topicsField = 0;
  // Every topic's cue words in one table sorted by text, and where the cues
  // of each first byte begin: a word is looked up once, not once a topic.
  struct aCue {
    const char* text;
    uint32_t rank;
  };
  std::vector<aCue> cues;
  uint32_t cuesFrom[257] = {};
  // The rank of "topic_dayfirst", which a slashed date with a day past twelve
  // first ("31/03/2026") tells rather than a cue word; 0 without it.
  uint32_t dayFirstRank = 0;
  void noteDayFirstDate();
};
