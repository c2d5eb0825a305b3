#pragma once
// The morphological pronouncer of American English words: its working state
// (the word, the found dictionary lines, the endings to try, the candidate
// pronunciations and their parts), the dictionary search that fills it and
// the rating of finished candidates. All storage is fixed in size and lives
// in the object: nothing is allocated while a word is pronounced.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engfe/american_dictionaries.h"
#include "engfe/endings_table.h"
#include "engfe/rhyming_tables.h"

class aMessageList;

namespace pronouncer {
constexpr int wordSize = 48;            // a word of 48 letters or more gets no pronunciation
constexpr int lineAreaSize = 221;
constexpr int lineBufferSize = 96;      // a line and its terminating zero
constexpr int lineBufferCount = 24;     // buffers 1 to 23 are handed out
constexpr int foundLineCount = 16;
constexpr int crossMatchCount = 4;
constexpr int endingListSize = 24;
constexpr int candidateTextSize = 64;   // 63 characters and a terminating zero
constexpr int partLimit = 7;
constexpr int candidateCount = 7;
constexpr int bestCount = 4;
constexpr int lineLimit = 900;          // lines read by one search
constexpr int32_t noScore = 1000;
}  // namespace pronouncer

// Found-line slots.
enum aFoundLineSlot : int {
  slotII, slotD, slotD2, slotS, slotS2, slotS3, slotP, slotP2, slotP3, slotE, slotE2, slotR, slotT, slotY, slotO, slotO2
};
// "ii", "d", "d2", ... as traces name them.
const char* FoundLineSlotName(int slot);

// One dictionary line filed by the search.
struct aFoundLine {
  const char* line = nullptr;  // its copy in a line buffer; null when empty
  int32_t place = -1;          // byte offset of the line in the main dictionary
  int length = 0;              // letters of the word it covers from the part start
  uint16_t ending = 0;         // the line's ending number
  int32_t attribute = 0;       // where the comparison began in the line (rhyme mode)
  uint8_t buffer = 0;          // its line buffer, 0 for none
};

// A line whose name ending can stand for the word's.
struct aCrossMatch : aFoundLine {
  uint16_t lineEnding = 0;   // linqx_
  uint16_t wordEnding = 0;   // eqx
  int pad = -1;              // pad: word-side letters of the syllable join
  int wordStemEnd = 0;       // bgn
  int lineStemEnd = 0;       // rym
  int lineLetters = 0;       // cut
  uint32_t pluralBit = 0;    // Sedg_
  int onset = 0;             // onset number kept by the join check
};

// One entry of the ending list.
struct aListedEnding {
  uint16_t ending = 0;
  uint32_t pluralBit = 0;
};

// One part of a candidate (keys of scnstit: w p t r T e W m c).
struct aCandidatePart {
  int32_t w = 0;      // letter position where the part starts (1-based)
  int32_t p = 0;      // position in the text where its pronunciation starts
  int32_t t = 10;     // the part's own score
  int32_t r = 0;
  uint32_t T = 0;     // flag word of its ending
  int32_t e = 0;
  int32_t W = 0;
  char m = ' ';       // join mark
  char c = 0;         // class letter, 0 for none
};

struct aPronunciationCandidate {
  int length = 0;
  int32_t scor = pronouncer::noScore;
  int parts = 0;
  // Parts 1 to n; part n + 1 holds the word length + 1 as its "w".
  std::array<aCandidatePart, pronouncer::partLimit + 2> part{};
  char text[pronouncer::candidateTextSize] = {};

  void clear();
  bool isEmpty() const { return scor >= pronouncer::noScore; }
};

// The word and the search state that the driver sets and the search reads.
struct aPronouncerWord {
  char letters[pronouncer::wordSize + 2] = {};  // lower-case letters and apostrophes
  int length = 0;
  int stemLength = 0;
  bool capitalised = false;
  uint32_t pluralBit = 0;        // 0x200 when the last letter is "s"
  uint16_t ownEnding = 0;        // the longest ending the word ends with
  int partLetterStart = 1;
  bool rhymeMode = false;
  bool rhymeSubstitution = false;
  uint32_t candidateFlags = 0;
  int32_t penaltyTotal = 0;
  uint16_t currentEnding = 0;    // the ending of the attempt
  int currentEndingStart = 0;    // its first letter in the word (1-based)
  const char* rootTags = "";     // the root's tag characters
};

class aMorphologicalPronouncer {
 public:
  // The front end's trace bits and message list are read when used.
  aMorphologicalPronouncer(const uint32_t& debugFlags, aMessageList* const& messages,
                           const anAmericanDictionaries& dictionaries);
  aMorphologicalPronouncer(const aMorphologicalPronouncer&) = delete;
  aMorphologicalPronouncer& operator=(const aMorphologicalPronouncer&) = delete;

  // The start tables must agree with the rhyming file in use.
  void useRhymeStarts(const aRhymeStartTables& starts) { startsField = &starts; }

  // --- the search (dictionary_search.cpp)
  // Files the dictionary lines that can serve for the letters from iwd
  // (part letter start) over `length` letters (to the stem end).
  void findWord(const char* iwd, int length);
  // The endings to try, from the word's own ending.
  void fends2();
  // Offers the current line as a cross match of a name.
  bool foundCrossMatch(int length, uint16_t wordEnding, uint16_t lineEnding);
  // Files the current line into slot first of a group ending at slot last.
  void insertLine(int first, int last);

  // --- rating (candidate_rating.cpp)
  void rate();
  // rate's last step: files a scored candidate among the four best, or
  // merges its score with an entry of the same pronunciation.
  void fileCandidate(aPronunciationCandidate& candidate);
  void assessPenalty();
  // With flag 0x8000 rate asks the parser for the candidate's whole text;
  // until one is given every text parses.
  bool (*parseWord)(aMorphologicalPronouncer& pronouncer, const char* text) = nullptr;

  // --- candidate parts (candidate_parts.cpp)
  // A key of scnstit: 'w' 'p' 't' 'r' 'T' 'e' 'W' 'm' 'c' set an attribute
  // of the current part; 1, 2, -1, -2 add to the part count and 'n' sets it.
  struct aPartSetting {
    int key;
    int32_t value;
  };
  // Applies the settings in order to the candidate at pronunciationPointer.
  // An unknown key raises valueError 37151. False when a count change asked
  // for more parts than a candidate holds (the count then stays at its
  // limit and the rest of the settings are not applied).
  bool scnstit(std::initializer_list<aPartSetting> settings);

  // --- built-in prefixes (prefix_filing.cpp)
  // Files built-in prefix line `number` (prefix_lines.h): its prefix
  // readings into the first free of slots p, p2, p3, its other readings into
  // s, s2, s3; in a name a reading tagged "c" counts only when also tagged "C".
  void readPrefixTags(int number);

  // --- appending an ending (ending_append.cpp)
  // Text positions are 0-based indexes into the candidate text; textEnd is
  // its length. partTextStart: where the current part's pronunciation starts.
  // Appends the pronunciation of ending `number` (0: "R" after a final "e"
  // or "i"); false when the ending is refused for this text or the result
  // would not fit the candidate.
  bool addEnding(int partTextStart, int& textEnd, int number);
  // The same with the ending's row given.
  bool addEnding(int partTextStart, int& textEnd, int number, const anEnding& ending);
  // Records the word letters that the class digits of the ending's spelling
  // stand for, leftmost first.
  void markRhymeLetters(const anEnding& ending);
  // Where the syllable of the vowel at `vowel` starts.
  int findSyllableStart(int vowel) const;
  // Puts `mark` at the start of the syllable of the vowel at `position`
  // (0 removes a boundary there); false when the text is full.
  bool insertStressMark(int position, int& textEnd, char mark);
  // Replaces text[from, to) by the replacement up to its first blank (at
  // most `length` characters); false, the text unchanged, when the result
  // would not fit the candidate.
  bool reviseSpan(int from, int to, const char* replacement, int length, int& textEnd);

  // --- working state
  aPronouncerWord word;
  std::array<aFoundLine, pronouncer::foundLineCount> found{};
  std::array<aCrossMatch, pronouncer::crossMatchCount> crossMatches{};
  std::array<aListedEnding, pronouncer::endingListSize> endingList{};
  int endingCount = 0;
  int lastPairSwapEntry = -1;  // index in the list of its last 0x400 entry
  std::array<aPronunciationCandidate, pronouncer::candidateCount> candidates{};
  aPronunciationCandidate* pronunciationPointer = &candidates[0];
  aPronunciationCandidate* alternative = &candidates[1];
  aPronunciationCandidate* saved = &candidates[2];
  aPronunciationCandidate* best = &candidates[3];  // four, ascending by scor
  // Search bookkeeping.
  int linesRead = 0;      // ntries
  int tryNumber = 0;
  int rhymeIndex = 0;
  aRhymePosition rhymePosition;  // of the word's rhyme in the last rhyme-mode search
  bool walkEnded = false; // the last findWord ended at MatchedToEndOfWord
  // Word letters that the class digits of the current ending stand for.
  struct aRhymeLetter {
    int at = 0;      // 0-based position in the word
    char digit = 0;  // the class digit of the spelling
  };
  std::array<aRhymeLetter, 8> rhymeLetters{};
  int rhymeLetterCount = 0;
  int insertedMarks = 0;  // marks insertStressMark added to the text

  // Line buffers: 1 to 23 handed out from a free stack.
  void resetLineBuffers();
  bool traces(uint32_t bits) const { return (debugFlagsField & bits) != 0; }

 private:
  uint8_t takeBuffer();
  void returnBuffer(uint8_t buffer);
  const char* copyLine(uint8_t buffer);
  // The current line, copied into the buffer, with its place and match.
  void fillSlot(aFoundLine& slot, uint8_t buffer, int length);
  void warnLongLine(int32_t place);
  void warnNonAscii(char c);
  void clearSlots();
  // Offers the current line as a cross match for each name ending of the
  // word that it can stand for.
  void crossMatch(const char* iwd, int endLength, int matched, const char* lineLetters, int lineStemEnd,
                  int lineShift);

  const uint32_t& debugFlagsField;
  aMessageList* const& messagesField;
  const anAmericanDictionaries& dictionariesField;
  const aRhymeStartTables* startsField;
  bool longLineReportedField = false;

  // The line being looked at: the line area, its place and its parse.
  char lineArea[pronouncer::lineAreaSize] = {};
  int lineLengthField = 0;
  int32_t linePlaceField = 0;
  int lineMatchField = 0;
  uint16_t lineEndingField = 0;
  int32_t lineAttributeField = 0;
  // A cross match's record before it is offered.
  aCrossMatch pendingMatchField;

  char buffers[pronouncer::lineBufferCount][pronouncer::lineBufferSize] = {};
  uint8_t freeBuffers[pronouncer::lineBufferCount] = {};
  int freeCount = 0;
};

// Whether two Talvobet texts are the same pronunciation up to hyphens,
// "&r"/"R", a syllable mark on either side of a consonant run, "O"/">"
// before "r", "&"/"~", "o"/"@", and "i" for a schwa in an unmarked syllable.
bool samePronunciation(const char* a, const char* b);

// Whether a syllable may end at `at` of the letters when the comparison
// began at `from`: at - from, or -1. onset receives the onset number of
// the consonant group (0 when none was looked at).
int checkSyllableJoin(const char* letters, int from, int at, int* onset = nullptr);

// Ending feature sets: whether two endings share a family bit under the
// first one's masks (for now every ending has the fixed masks).
bool EndingsCompatible(uint16_t first, uint16_t second);
