#pragma once
// The morphological pronouncer of American English words: its working state
// (the word, the found dictionary lines, the endings to try, the candidate
// pronunciations and their parts), the dictionary search that fills it and
// the rating of finished candidates. All storage is fixed in size and lives
// in the object: nothing is allocated while a word is pronounced.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engfe/endings/ending_buffer.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/rhyming_tables.h"
#include "engfe/morphology/syllable_table.h"
#include "engfe/pronounce/american_dictionaries.h"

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
constexpr int tagSize = 8;              // root tag characters and their terminator
constexpr int tagFilterSize = 12;
constexpr int prefixStackSize = 10;     // line stack 0
constexpr int compoundStackSize = 6;    // line stack 1
constexpr int noTarget = -100;          // a stress-target index that names no syllable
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

// One saved found-line slot of a line stack. The candidate text and the root
// tags are kept whole, so a pop restores exactly what was pushed.
struct aSavedLine {
  const char* line = nullptr;       // the slot's line
  int slot = 0;
  char tagFilter[pronouncer::tagFilterSize] = {};
  uint8_t position = 0;
  uint8_t textLength = 0;
  uint8_t pending[3] = {};          // the path pronouncer's pending counts
  uint8_t pathCounter = 0;
  uint8_t partLetterStart = 0;
  uint8_t partTextStart = 0;
  uint8_t parts = 0;
  uint8_t prefixCount = 0;
  int32_t penaltyTotal = 0;         // whole: a total may be negative or above 255
  uint8_t matchLength = 0;
  int32_t attribute = 0;
  uint32_t candidateFlags = 0;      // with 0x4000 added for an alternative
  uint32_t lineFlags = 0;
  char text[pronouncer::candidateTextSize] = {};
  char rootTags[pronouncer::tagSize] = {};
  // [path] A copy of the slot's line and its ending: the slot's own buffer is
  // handed back when the slots are emptied, so a pop refills it from here.
  char lineText[pronouncer::lineBufferSize] = {};
  uint16_t lineEnding = 0;
};

// Where the search stands in the word: the driver's positions and counters,
// and the line flags and tag counts of the dictionary entry breakUp chose.
// Letter positions are 1-based; text positions are 0-based indexes into the
// candidate text.
struct anAttemptState {
  int position = 1;                 // current letter position in the word
  int partTextStart = 0;            // where the current part's pronunciation starts
  int minimumEndingStart = 3;
  int retries = 0;                  // restarts at L10, at most 8
  int completed = 0;                // rated candidates of the pass, at most 4
  int tryMode = 0;                  // 0 first pass, 2 ordinary-word pass (1 the rhyme pass, not run)
  int attempt = 0;                  // the attempt that produced the last stem (1 to 15)
  char tagFilter[pronouncer::tagFilterSize] = {};
  char tagCharacter = 0;            // the key's tag after "$" or "#", 0 for none
  bool properNoun = false;          // the key's tag is "P"
  uint32_t savedCandidateFlags = 0; // at the start of the attempt
  int32_t savedPenaltyTotal = 0;
  int savedPosition = 1;
  int savedPartLetterStart = 1;
  int savedPartTextStart = 0;
  // The entry breakUp chose: its line flag word, its tag counts by tag
  // character ('#', '%', '&', '+', '-', '<', '>', 'C', 'J', 'S', '[', ']',
  // 'c', '{', '}'), a second "#" counted apart, and the root's tags.
  uint32_t lineFlags = 0;
  std::array<uint8_t, 128> tagCounts{};
  int doubleHashCount = 0;
  char rootTags[pronouncer::tagSize] = {};
  int changeCounter = 0;            // revisions of a tag group beginning "+", '"' or "."
  int syllableHint = -1;            // a digit after the chosen tag group, -1 for none
  int rhymingParts = 0;
  int nameStemPosition = 0;         // where a name ending's stem group starts, 0 for none
  uint16_t nameEnding = 0;
  int nameStemEnd = 0;
  int entryCount = 0;               // [breakup] pronunciation entries of the line breakUp read last
  int tagCount(char tag) const { return tagCounts[static_cast<uint8_t>(tag) & 0x7f]; }
};

// The path pronouncer's bookkeeping (prefixes and compounds).
struct aPathState {
  int pendingPrefixes = 0;          // the three pending counts; open work when their sum is positive
  int pendingSuffixes = 0;
  int pendingCompounds = 0;
  int counter = 0;
  int prefixCount = 0;
  int compoundCount = 0;
  int lastPrefixPosition = 0;       // sPrefix runs once per position
  int pendingPrefixEnd = 0;         // text end of a pending "++" prefix, 0 for none
  int stackUse = 0;
  int stressTargetHint = 0;
  int pendingOpenWork() const { return pendingPrefixes + pendingSuffixes + pendingCompounds; }
};

// The join of an ending: what ending, ending2, ending3 and reduce share.
struct aJoinState {
  int endingClass = 0;              // 0 to 4 from the pronunciation's class character
  uint16_t lastAppliedEnding = 0;
  uint16_t alternativeEnding = 0;   // 0 for none
  int joinRule = 0;                 // the join list's alternative, 0 for none
  int stemEndBound = 0;             // last stem letter (1-based)
  int lengthCorrection = 0;
  int keptStress = 0;
  int replacements = 0;
  bool restoredE = false;
  bool stressedEnding = false;      // the ending's part carries stress
  int stressTarget = 0;
  int primaryStressSyllable = 0;
  int retractionTarget = pronouncer::noTarget;
  int stressMarkTarget = pronouncer::noTarget;
  int pendingStressTarget = pronouncer::noTarget;
  int prefixSyllables = 0;
  int stressableSyllables = 0;
  char partClass = 'n';             // class letter of the ending's part
  bool singlePart = false;          // a Greek root: the word is one part from here on
  char letters[pronouncer::wordSize + 2] = {};  // the word copy, restored at every exit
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

  // --- the driver (pronouncer_driver.cpp and its neighbours)
  // Pronounces the word of `key` (spelling, "$" and a tag letter) into out
  // (at least candidateTextSize + 2 bytes); length 0 when it has none.
  void nounce(const char* key, char* out, int& length);
  // nounce without the compound fallback.
  void nounceWhole(const char* key, char* out, int& length);
  // A word the search does not build, as two parts: the first a dictionary
  // word as it stands or a built-in prefix, the second anything the search
  // builds, its primary stress made secondary after a word
  // (pronouncer_compounds.cpp). With formFirst, only a listed combining
  // form before a whole dictionary word, tried before the search.
  void nounceCompound(const char* key, char* out, int& length, bool formFirst = false);
  // The letters of the last compound's first part, 0 when nounceCompound
  // built none (for the held-out figures per kind of compound).
  int compoundSplit = 0;
  // The reading of a built-in prefix that may begin a compound, into out;
  // its length, 0 for none.
  int prefixReading(const char* letters, char* out);
  // The reading of a combining form of the kit's list ("giga" "gi-g&")
  // that the compound step reads before a word, into out; its length, 0
  // for none.
  int combiningFormReading(const char* letters, char* out) const;
  // The entries of the dictionary line of a spelling, or nullptr.
  const char* compoundPartEntries(const char* letters) const;
  // The reading the kit gives a part as a compound's first part (mark
  // ">>") or second part ("<<") where it differs from its own, copied into
  // out; its length, else 0.
  int compoundPartReading(const char* letters, std::string_view mark, char* out) const;
  // Whether the main dictionary's line of exactly these letters has a
  // reading with one of the tags: ">" a word the lexicon shows as the
  // first part of compounds, "<" as the second.
  bool compoundPartTagged(const char* letters, std::string_view tags) const;
  // True when there is nothing to pronounce (null, empty, tagged "#").
  bool nounce1(const char* key);
  void nounceWord(const char* key);
  void clearPronouncerState();
  void copyCandidate(aPronunciationCandidate& to, const aPronunciationCandidate& from);
  void restoreCandidateState();
  // The trace description of the current candidate into out; its end.
  char* describeCandidate(char* out, int size, bool verbose) const;
  void showData() const;
  void showLine(const char* line) const;

  // --- line stacks (line_stacks.cpp): stack 0 prefixes, 1 compounds
  void pushLine(int slot, int stack, bool alternative);
  void popLine(int slot, int stack);

  // --- the path pronouncer (path_pronouncer.cpp): codes '2', 'P', '<';
  // results '\n' (go on), 'V' (joined), '\\' (reject this path).
  char nounce2(char path);

  // --- stem and ending checks (stem_checks.cpp)
  // The stem of a found line (slot) as the current part.
  bool breakWord(int slot);
  // The stem of slot joined with the current ending.
  bool qend(int slot);

  // --- building from a dictionary line (break_up.cpp)
  bool breakUp(const char* wantedTags, const char* line, int slot, int endingNumber, int substituteNumber,
               int padCount);

  // --- joining an ending (ending_join.cpp, ending_join3.cpp, stress_shift.cpp)
  // Applies word.currentEnding at word.currentEndingStart to the stem text.
  bool ending();
  bool ending2();
  bool ending3();
  // syllable: 1-based in the syllable table; mode 0, 1 or 2.
  void reduce(int syllable, int mode);
  // The first position of text[from, to) holding a character of set; -1.
  int findClassCharacter(const char* set, const char* text, int from, int to) const;
  bool absorbAtSyllable();
  void loadEnding(const char* pronunciation, bool keepClass);

  // --- the syllable parser (syllable_parser.cpp)
  // 1 when letters partLetterStart (mode 1: 1) to letterEnd (1-based,
  // inclusive) parse with text[phonemeStart, phonemeEnd), else 0; on
  // success the syllable table holds the syllables found.
  int parseWord(int mode, int letterEnd, int phonemeStart, int phonemeEnd, int markBoundaries, int callNumber);
  // Fills the syllable table's text columns from text[start, end).
  void scanSyllablesFrom(int start, int end);
  // Offers the built-in prefix lines that fit the letters after `position`.
  void sPrefix(int position);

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
  // (0 removes a boundary there); false when the text is full or has no
  // such position.
  bool insertStressMark(int position, int& textEnd, char mark);
  // Replaces text[from, to) by the replacement up to its first blank (at
  // most `length` characters); false, the text unchanged, when the result
  // would not fit the candidate.
  bool reviseSpan(int from, int to, const char* replacement, int length, int& textEnd);

  // Adds amount to the penalty total; with trace bit 0x40000 writes
  // "[engartic.<unit>] Penalty <amount><text>" (text begins ":  ...").
  void penalize(const char* unit, int32_t amount, const char* text);

  // Each unit's own helpers and state go under its heading.
  // [driver]
  // Where the attempts of the current part stand, so that a resumed search
  // goes on with the alternative after the one that made the last stem.
  struct anAttemptCursor {
    int stage = 0;    // 0 stems, 1 changed "y", 2 endings, 3 prefix "o" endings, 4 back-forms, 5 names, 6 done
    int entry = 0;    // ending-list entries taken, from the last
    int attempt = 0;  // index into the attempts of one ending
    int slot = 0;     // index into the attempt's slots
  };
  enum class aDriverStep { restart, attempts, label80, label86, label90, failed, rated, ended, accepted };
  // One pass under the current try mode; true when a candidate was accepted.
  bool runPass();
  // The first name ending of the word's chain and the stem group it leaves.
  void findNameEnding();
  aDriverStep startPart();
  aDriverStep nextAttempt();
  aDriverStep atLabel80();
  aDriverStep atLabel86();
  aDriverStep atLabel90();
  aDriverStep afterCandidate();
  aDriverStep resumeFromStacks();
  // sPrefix at the part start, once per position, when no prefix is pending.
  void offerShortPrefix();
  bool startNewPart();
  // Attempts of one kind; true when they left a stem to go on with.
  bool tryStem(int slot);
  bool tryChangedY();
  bool tryEnding(int kind, int entry, int slot);
  bool tryBackForm(int k);
  bool tryNameEnding();
  // The common end of attempts 4 to 13: the ending's part and the position.
  void finishEnding(int joinAt, const anEnding& ending);
  // Sets up list entry `entry` as the ending to try; false when it is passed over.
  bool prepareEnding(int entry, bool fromStemEnd, bool announce);
  void setTagFilter(const char* tags, int length);
  void setRootTags(const char* tags);
  // The best candidates in turn through the output conversion; the length
  // written to out, 0 when none has primary stress.
  int selectFinal(char* out);
  // Writes the current candidate's text in output form; its length, 0 when
  // it has no primary stress.
  int convertOutput(char* out);
  anAttemptCursor cursor;
  int attemptEndingStart = 0;     // E of the ending being tried
  bool alternativesFiled = false; // the found lines went to the line stacks
  char keyTag = 0;                // the key's tag character as given
  char nameLine[8] = {};          // the one-entry line a name ending is built from
  // nounce2 with its trace; an answer the driver does not know is reported.
  char callPath(char code);
  aDriverStep unexpectedAnswer(char answer, char code);

  // [path]
  char fileAlternatives();  // nounce2("2")
  char joinPart();          // nounce2("P")
  char resumeAlternative(); // nounce2("<")
  char resumePrefix();
  char resumeCompound();
  char acceptPart(const char* root, int nextPosition);
  void completePendingPrefix();
  bool pushSlotAlternative(int slot, int stack, bool asPrefix);
  bool doubledJoinRefused(int at) const;
  void joinConsonants();
  void joinNameSpelling();
  void joinStress();
  void reduceJoinVowel();
  void moveRootStress();
  void markPrefixByRoot();
  void reportUnexpectedPath(char path);
  bool abPrefixPath = false;                              // the root follows "a" or "be"
  std::array<uint32_t, pronouncer::partLimit + 2> partLineFlags{};  // per part, its line's flags
  char acceptedTags[pronouncer::tagSize] = {};            // the new root tags of an accepted part

  // [checks]
  // What breakWord and qend know of the stem and ending under check.
  struct aStemCheck {
    int slot = 0;
    const anEnding* ending = nullptr;
    int start = 1;                           // E: the ending's first letter (1-based)
    char spelled[pronouncer::wordSize + 2] = {};  // the ending's letters in the word, a blank
    char wanted[pronouncer::tagFilterSize] = {};  // the ending's tags the entry must carry
    int endingClass = 0;
    bool stressMoving = false;
    int entries = 0;                         // pronunciation entries of the slot's line
    int startLength = 0;                     // the candidate at the check's start
    int startParts = 0;
    int32_t startPenalty = 0;
    int32_t buildPenalty = 0;                // what the last breakUp request added
    bool refused = false;                    // a request of this check failed
  };
  aStemCheck stemCheck{};
  // Sets up a check of the slot's stem before `ending` (qend) or alone.
  void beginStemCheck(int slot, const anEnding& ending);
  // Builds the stem again from the slot's line with the wanted tags, in
  // place of what the last request built.
  bool requestEntry(int slot, const char* wantedTags);
  // breakWord after the first request: whether the stem may stand as built.
  bool settleWordStem();
  // qend's stages in order; false refuses (refusal traced).
  enum class aStemBuild { refused, built, joinChecks };
  aStemBuild buildEndedStem();
  bool checkRootMarks();
  bool checkStemJoin();
  bool checkWordMarks();
  bool joinCheckedEnding();
  // The penalties and class change after the ending is joined.
  void weighJoinedEnding();
  // All stages after setup; a refusal restores the check's start.
  bool runStemChecks();

  // [breakup]
  // What one breakUp call carries from step to step. Text positions are
  // 0-based indexes into the candidate text.
  struct aBreakUpCall {
    const char* wanted = "";        // the wanted tags as used
    const char* line = nullptr;     // the dictionary line
    char nameWanted[10] = {};       // a name's "vC"/"nC" tags with a blank first
    const char* chosen = nullptr;   // the chosen pronunciation
    const char* group = nullptr;    // its tag group after "/", null for none
    int stemEnd = 0;                // the dictionary stem's last letter in the word
    int lineStemLetters = 0;        // the line's letters before its ending
    int partStart = 0;              // where the built part's text starts
    uint16_t lineEnding = 0;        // the ending code of the line
    bool rhyming = false;
    bool name = false;
    bool primary = false;           // the text carries a primary stress mark
    bool morphMark = false;         // the pronunciation began with "-"
    int displaced = -1;             // text position of a displaced onset, -1 for none
    bool vowelCut = false;          // a vowel letter was cut from the dictionary word
    int padVowel = 0;               // a vowel the pad wrote for the ending's part, 0 for none
    bool padWroteVowel = false;     // the pad wrote a vowel
    bool revise = false;            // the stem's stress is revised after the join
    bool runEnding = false;         // the substituted ending is joined by ending()
    int cut = -1;                   // where the appended ending's text begins
  } breakUpCall;
  // The stem end for slot: found lines 0 to 15, cross matches 16 to 19.
  int breakUpStemEnd(int slot) const;
  bool breakUpOpenPart(int slot, int padCount);
  const char* breakUpChoose(const char* entries, bool hasEnding);
  int breakUpScore(const char* entry, int number, bool hasEnding) const;
  bool breakUpCopy(const char* entry);
  bool breakUpRhymingOnset();
  void breakUpNameOnsets();
  void breakUpReadTags(int padCount);
  bool breakUpSubstitute(int endingNumber, int substituteNumber);
  bool breakUpPromote();
  bool breakUpPad(int padCount, int substituteNumber);
  bool breakUpPadLetters(int from, int to, int substituteNumber);
  bool breakUpPadExtended(int from, int to);
  void breakUpPadNames(int substituteNumber);
  void breakUpJoinClusters();
  bool breakUpAppendOwnEnding(bool substituted, int padCount);
  void breakUpClose();
  void breakUpRhymeVowels();
  void breakUpGreekOnset();
  // Bounded edits of the candidate text; false when the result would not fit.
  bool breakUpInsert(int at, const char* text);
  void breakUpErase(int at, int count);
  int& breakUpLength() { return pronunciationPointer->length; }

  // [joins]
  // ending() with the row of word.currentEnding given.
  bool ending(const anEnding& row);
  // The copy step of addEnding: e from `from` appended to the candidate text,
  // class digits taken from the recorded rhyme letters; the first character
  // voiced to "z" when voiceFirst. False when a digit has no letter left or
  // the text is full.
  bool appendEndingPhonemes(std::string_view e, size_t from, int& textEnd, bool voiceFirst);
  const anEnding* joinRow = nullptr;  // the row being joined
  bool joinSteps();                   // ending, once ending 0 is refused
  bool joinAlternatives();            // -ative, -atory and the like; true when the stem changed
  bool joinListRule(int rule);        // the join rules that ending settles itself; false refuses
  void joinSyllabicConsonant();       // drops the schwa of a syllabic consonant
  void joinHiddenConsonant();         // the consonant an ending brings back ("sign" in "signal")
  void switchEnding(uint16_t number);  // the table's ending `number` replaces the current one
  enum class aJoinOutcome { refused, goOn, joined };
  aJoinOutcome adjustForRule(int rule);  // ending3's first adjustment; joined: done without the ending
  aJoinOutcome adjustLeEnding();         // the "le" joins
  bool joinNameVowel();               // names: an "h" or a vowel at the join; false refuses
  void placeJoinStressTargets();      // reduces the syllables the stress targets name
  bool ending3Steps();                // ending3 up to its exit
  bool finishEnding3(bool result);    // ending3's exit

  // [stress]
  // ending2's stages. The class-4 rules: false refuses the ending; done
  // tells that ending2 ends there.
  bool shiftClassFour(bool& done);
  // The weight of the target syllable: 1 retraction, 0 none, -1 the shift
  // is cancelled.
  int weighStress();
  int retractionByVowel();
  int generalRetraction() const;
  // Splits a two-letter vowel group read as one reduced vowel; false when
  // the stem no longer parses and nothing was changed.
  bool splitHiatus();
  void placeStress(bool retracted);
  void reviseStressedVowel(bool retracted, bool classFour);
  int revisedVowel(int target, bool retracted, bool closed);
  void changeJoinConsonants(bool retracted);
  // reduce's stages.
  bool restoreSyllableBefore(int syllable);
  void restoreSyllable(int syllable);
  int reductionVerdict(int syllable, int mode);
  int protectionVerdict(int syllable);
  int firstSyllableVerdict(int syllable);
  void reduceVowel(int syllable);
  void reducePretonic(int syllable);
  void reduceBeforeShiftedStress(int syllable);
  void readGermanVowelPair(const aSyllableEntry* last);
  void restoreFirstVowel();
  void unstressSyllable(int syllable);
  // The first syllable of the current part in the syllable table.
  int partFirstSyllable() const;
  // Text edits that keep the syllable table's text positions in step;
  // false, the text unchanged, when the result would not fit.
  bool editStressText(int from, int to, std::string_view with);
  void shiftSyllablePositions(int at, int delta);
  void setSyllableStress(int syllable, int code);
  // Rescans the text columns after an edit that changed the syllables.
  void rescanStressText();
  int markKindOf(int syllable) const;
  void setRootWeight(char weight);
  // Word letters (0-based) of the stem and the ending.
  bool stemEndsIn(std::string_view list) const;
  bool lettersBeforeEndingEndIn(std::string_view list) const;
  bool endingBeginsWith(std::string_view list) const;
  // The word's letters with the ending's: a restored mute "e" ends the
  // stem's copy in word.letters.
  const char* lettersWithEnding() const { return join.restoredE ? join.letters : word.letters; }
  bool greekRootField = false;   // the root was marked a Greek morph by ending2

  // [parser]
  struct aParseRun;
  // With the trace on: the stack entry `entry` of a parse (its depth, its
  // grammar node, the letters and phonemes consumed up to it, its pattern);
  // entry == run.depth shows the terminal being entered.
  void traceLine(const aParseRun& run, int entry) const;
  // The grammar over the run's working copies; true when it parses.
  bool runGrammar(aParseRun& run, bool trace);
  // The syllable table from a successful run; false past ten syllables.
  bool fillParsedSyllables(const aParseRun& run);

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
  anAttemptState attempt;
  aPathState path;
  aJoinState join;
  aSyllableTable syllables;
  anEndingBuffer endingBuffer;
  int pAsFar_ = 0;        // the furthest letter the last failed parse reached
  // Line stacks: entries below the tops are in use.
  std::array<aSavedLine, pronouncer::prefixStackSize> prefixStack{};
  std::array<aSavedLine, pronouncer::compoundStackSize> compoundStack{};
  int stackTop[2] = {0, 0};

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
