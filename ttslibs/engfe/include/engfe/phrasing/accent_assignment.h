// engaccnt: accents the words of an English sentence in the stores. A chart
// parse of each stretch with phrase-structure rules marks noun phrases and
// compound stress; then every word's accent follows from its information
// status in the paragraph (the local focus), cue phrases, preposed
// adverbials, phrasal verbs and a function-word table.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

#include "cppbase/shared_resource.h"
#include "engfe/phrasing/accent_tables.h"
#include "engfe/tagging/sentence_store.h"

class aMessageList;

// Bits of the front end's debug flags: accent assignment and the rule set-up;
// the chart and the compound-stress scores.
constexpr uint32_t AccentTraceFlag = 0x4;
constexpr uint32_t ChartTraceFlag = 0x80000;

// One analysis of a span of the chart.
struct ChartEntry {
  const char *text;
  uint8_t textKind;
  uint8_t category;
  uint8_t subcategory;
  const char *name;
  int32_t score;
  ChartEntry *left, *right;
  ChartEntry *next, *previous;
  aCDSWord *firstWord, *lastWord;
  uint32_t start, end;
  uint16_t accentBits; // bit 0 for the rightmost word: 1 accent, 0 de-accent
};

// The function-word classes.
enum aFunctionWordClass : uint8_t { NoWordClass = 0, DeaccentClass = 2, AccentClass = 4, CliticClass = 64 };
aFunctionWordClass functionWordClass(const aCDSWord &Word);

// The text of a tag for the chart trace; "UNSET" for K_UNSET, 37004 outside
// the tag set.
const char *ChartTagImage(int Tag);

class engaccnt {
public:
  static constexpr uint32_t chartEntryCapacity = 2400;
  static constexpr uint32_t maximumSpan = 8;
  static constexpr uint32_t minimumPositions = 180;
  static constexpr uint32_t localFocusCapacity = 810;
  static constexpr uint32_t localFocusLevels = 136;

  // The front end's stores, debug flags, trace stream and message list.
  engaccnt(engfecds &Stores, const uint32_t &DebugFlags, std::ostream &Trace,
           aMessageList *const &Messages = NoMessageList);
  ~engaccnt();
  engaccnt(const engaccnt &) = delete;
  engaccnt &operator=(const engaccnt &) = delete;

  // Takes the shared rule table, building it from the built-in rules when no
  // front end has yet.
  void initializeBinaryPhraseStructureRules();
  // The chart and the accents of the sentence in the stores.
  void execute();
  // An empty local focus: at the start of a text and of a paragraph.
  void resetLocalFocus();

  // The chart.
  void buildChart(aCDSWord *FirstWord);
  void parseStretch(uint32_t Positions);
  ChartEntry *combine(ChartEntry *Left, ChartEntry *Right, uint32_t Start, uint32_t End, int32_t *Best);
  std::span<const BinaryPhraseStructureRule> findRules(const BinaryPhraseStructureRule &Key) const;
  static void scoreEntry(ChartEntry &Entry, int32_t *Best, int32_t Base);
  static void combineAccentBits(ChartEntry &Entry, const ChartEntry *Left, const ChartEntry *Right);
  void markNounPhrases(uint32_t Positions);
  int32_t rogetStress(const char *Left, const char *Right);
  ChartEntry *getChart(uint32_t Start, uint32_t End) const;
  void putChart(uint32_t Start, uint32_t End, ChartEntry *Entry);
  ChartEntry *newChartEntry();
  void removeChartEntry(ChartEntry *Entry);
  void printChart(uint32_t Positions);

  // The accents.
  void assignAccents(aCDSWord *FirstWord);
  void accentWord(aCDSWord &Word);
  void deaccentWord(aCDSWord &Word);
  void cliticizeWord(aCDSWord &Word);
  uint32_t matchPhrase(aCDSWord *Word, uint16_t State, aPhraseTable Table, bool ByLemma, uint32_t Depth) const;
  void markPhrasalVerb(aCDSWord &Word);
  bool isGiven(const char *Text) const;
  void printLocalFocus();
  void printAccentReasons(aCDSWord *FirstWord);

  // The content words of the paragraph so far, each ended by a NUL, with the
  // length in use at the start of each phrase.
  struct aLocalFocus {
    char buffer[812];
    uint32_t used;
    uint16_t savedLengths[localFocusLevels];
    uint32_t stackIndex;
  } localFocus{};

  // The tables in use: the shared rules after set-up, the built-in thesaurus
  // and phrasal verbs; tests put others in their place.
  std::span<const BinaryPhraseStructureRule> rules;
  const aRogetTables *roget;
  aPhraseTable phrasalVerbs;
  uint32_t maxContentRun = 0;
  uint32_t chartEntryCount = 0;

private:
  bool tracing() const { return (debugFlags & AccentTraceFlag) != 0; }
  uint32_t cellIndex(uint32_t Start, uint32_t End, bool Writing) const;
  void appendToCell(uint32_t Start, uint32_t End, ChartEntry *Chain);
  void emptyCell(uint32_t Start, uint32_t End) { putChart(Start, End, nullptr); }
  void addChartWord(aCDSWord &Word, uint32_t Position);
  void addToLocalFocus(const char *Key);
  void pushFocusLevel();
  void closeNounPhrase(int Case);
  void markPhraseStart(aCDSWord &Word, bool FirstOfWalk);

  engfecds &stores;
  const uint32_t &debugFlags;
  std::ostream &trace;
  aMessageList *const &messages;
  aReadOnlySharedResource ruleHandle;
  std::unique_ptr<ChartEntry[]> chartEntryStore;
  std::vector<ChartEntry *> chartCells; // eight per position
  uint32_t positionCount = 0;
  // The open noun phrase of the walk.
  struct aNounPhraseState {
    bool open = false, holdsGiven = false, sawNew = false;
    aCDSWord *candidate = nullptr;
  } nounPhrase;
};
