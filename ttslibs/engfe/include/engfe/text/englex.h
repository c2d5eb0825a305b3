#pragma once
// Lexical analysis of the English front end: reads tokens from the English
// scanner into word records of the sentence stores, keeps a read-ahead queue
// for look-ahead, decides where a sentence ends and hands the front end one
// assembled word list per call of getSentence.

#include <cstdint>
#include <memory>
#include <vector>

#include "cppbase/astring.h"
#include "engfe/text/abbreviation_tables.h"
#include "engfe/text/engpars.h"
#include "engfe/module/engfe_modes.h"
#include "engfe/text/englex_services.h"
#include "engfe/text/number_words.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/tagging/tagger.h"

class anEnglishFrontEnd;
class anEnglishLexer;

// How many tokens a cut sentence keeps: half of what it was allowed (the
// tokens it assembled, or fewer under the limit of a cut before, limit 0
// none); 0 (no cut: the sentence is lost) when it is allowed one token.
uint32_t SentenceCutKeeps(std::size_t assembled, uint32_t limit);

class englex {
 public:
  // A token longer than this is cut (37801).
  static constexpr uint32_t maximumTokenLength = 189;
  // A sentence ends before the word store has fewer free records.
  static constexpr uint32_t reservedWordRecords = 20;

  englex(anEnglishFrontEnd& frontEnd, const aString& ftspecBFile, const aString& disambComFile,
         const aString& comNGramFile, const aString& disambUncFile, const aString& endingsFile,
         anInputMode inputMode, bool interactiveMode);
  ~englex();
  englex(const englex&) = delete;
  englex& operator=(const englex&) = delete;

  // The first word of the next sentence, its words in the stores and
  // linked; null at the end of the input.
  aCDSWord* getSentence();
  // The queue's head unless fromScanner is set or the queue is empty; else a
  // new token from the scanner.
  aCDSWord* getNextToken(bool fromScanner);
  // True when words read ahead or held back still hold input to be spoken;
  // false leaves the answer to the end of input. May read white space ahead.
  bool readAheadHoldsInput();

  // A sentence whose words fill a store on the way (capacityError) is cut:
  // its tokens as assembled go back to the head of the queue, and the next
  // sentence takes only the first Kept of them (half of what it was allowed,
  // so that each cut of the same text is shorter). False once fewer than two
  // tokens are allowed: there is nothing to cut, and the sentence is lost.
  bool cutSentenceAfterOverflow(uint32_t& Kept);
  // The sentence went through: the next one is as long as the scanner ends it.
  void sentenceRead() { tokenLimitField = 0; }

  // Copies the queue (held-back words first) to the heap before the stores
  // are emptied; releaseReadAheadWords drops every copy and the queue.
  void saveReadAheadWords();
  void releaseReadAheadWords();

  // The word-list operations every pass uses.
  void appendWord(aCDSWord* word);
  // Before the sentinel means at the end; null arguments throw 37802, 37803.
  void insertWordBefore(aCDSWord* newWord, aCDSWord* before);
  // A copy of model as a plain common word with the given text.
  aCDSWord* insertNewWord(aCDSWord* model, const char* text, bool before);
  void removeWord(aCDSWord* word);

  // Look-ahead at peekCursor; the matching word, the cursor moved past it.
  aCDSWord* peekFlags(uint32_t mask);
  aCDSWord* peekKind(int32_t kind);
  // The abbreviation expander's look-ahead: escapes skipped, and one white
  // word right after an escape.
  aCDSWord* nextLookAheadWord();

  // Looks the word up among the abbreviations and expands it and its
  // context by the first pattern that fits; InPlace when the word is
  // already linked into the sentence.
  void handleAbbreviation(aCDSWord* word, bool InPlace);
  // Rewrites or removes one word of a fitted pattern.
  void expandWord(aCDSWord* word, aCDSWord* abbreviation, const char* expansionText, const anExpansion& Expansion);

  void printToken(const aCDSWord* word) const;
  void printWordList(const aCDSWord* word) const;

  // Word-list repairs: turn written conventions into speakable words.
  void markCapitalLetters();
  // Several-word and spelled words, abbreviations, periods inside a sentence.
  void firstRepairPass();
  void splitAtBlanks(aCDSWord* word);
  void spellWord(aCDSWord* word);
  bool splitsIntoWords(aCDSWord* word);
  void spellIfUnknown(aCDSWord* word);
  // Two or three capitals the lexicon knows, to be said as letters here.
  bool spelledAsInitials(const aCDSWord* word);
  // The word made a comma, or the word before it when the word was removed.
  aCDSWord* makeCommaWord(aCDSWord* word);
  void repairPunctuation();
  // Both return the word after which the caller's walk goes on.
  aCDSWord* handleParenthesis(aCDSWord* word);
  aCDSWord* dropEmoticon(aCDSWord* eyes);
  aCDSWord* markParentheses(aCDSWord* open, bool nested);
  void splitAlphanumericSequences(aCDSWord* word);
  bool isSquaredLength(aCDSWord* word, aCDSWord* power);
  void actualizePunctuation();
  void spellAcronyms();

  // Number words.
  aCDSWord* joinThousandsGroups(aCDSWord* comma);
  // "2021-03-04" and "2021.03.04" are said in the order of "03/04/2021": the
  // year goes last and the separators become slashes. The day's word, or the
  // word itself.
  aCDSWord* orderIsoDate(aCDSWord* year);
  bool numberToWords(aCDSWord* word);
  bool romanToNumber(aCDSWord* word);

  // Sentence limits and boundaries.
  void limitSentenceLength();
  void insertBoundaryEscape(aCDSWord* word);
  void markYesNoQuestion();
  void scanSentenceContent(aCDSWord* first, bool& onlyMarks, bool& hasEscape);
  void executeEscapesOnly(aCDSWord* first);
  void markBoundaries(aCDSWord* first);
  void traceList(const char* message) const;

  // The pattern rules of the PARS file.
  engpars patternRules;
  // The tagger; the front end's set-up loads its tables.
  engparts tagger;
  // Dictionary look-up and speech controls of other units.
  anEnglexServices services = DefaultEnglexServices();
  // Counted by repairPunctuation, read by the symbol pass.
  uint32_t singleQuoteCount = 0;
  int32_t singleQuoteBalance = 0;
  uint32_t doubleQuoteCount = 0;
  int32_t doubleQuoteBalance = 0;

  // The start of a front-end call: number mode back to its default, input
  // mode back to the default except the bits that persist between calls.
  void resetModesForCall();
  // Both modes back to their defaults in full.
  void resetModes();
  // Forgets the scanner's buffered text ("ECC_ClearTextBuffer").
  void resetScanner();

  anInputMode defaultInputMode;
  anInputMode inputMode;
  aNumberMode numberMode = defaultNumberMode;
  // Every line end ends a sentence.
  bool lineMode;
  uint32_t tokenFlags = 0;
  uint32_t tokenPosition = 0;

  aCDSWord sentinel{};
  aCDSWord* firstWord = &sentinel;
  aCDSWord* lastWord = &sentinel;
  aCDSWord* firstRWord = &sentinel;
  aCDSWord* lastRWord = &sentinel;
  aCDSWord* readAheadHead = nullptr;
  aCDSWord* readAheadTail = nullptr;
  aCDSWord* peekCursor = nullptr;
  aCDSWord* nextLookAheadCursor = nullptr;
  aCDSWord* endWord = nullptr;
  aCDSWord* heldBack = nullptr;
  // The abbreviation table looked up; the compiled-in one unless replaced.
  const anAbbreviationEntry* const* abbreviationsTable = AbbreviationsTable;

 private:
  enum aReaderAnswer { endSentence, nextToken, treatNormally };

  void startSentence();
  // One pass of the token loop; true when the sentence is complete.
  bool assemble();
  bool sentenceIsFull(uint32_t length, uint32_t commas) const;
  aReaderAnswer readInMode(aCDSWord* word);
  aReaderAnswer spellToken(aCDSWord* word, bool spellMode);
  aReaderAnswer speakMathSymbols(aCDSWord*& word);
  aCDSWord* modeWord(const aCDSWord* token, const char* text);
  bool takeEndPunctuation(aCDSWord* punct);
  bool citesByInitial(const aCDSWord* before, aCDSWord* next);
  bool answerLengthFollows();
  bool isSentenceEnd(aCDSWord* punct);
  // Whether only escapes (one at least), white space and closing marks are
  // left after the end punctuation before the end of the input; the peek
  // cursor stays where it was.
  bool onlyEscapesLeft();
  bool isMarkEscape(const aCDSWord* word) const;
  bool takeSingleQuote(aCDSWord* quote, int32_t& quoteDepth);
  bool joinContraction(aCDSWord* word);
  bool joinElision(aCDSWord* quote);
  bool lineEndEndsSentence(aCDSWord* white, uint32_t length);
  aCDSWord* peekWord();
  aCDSWord* makeWord(const char* text, int32_t kind, uint32_t flags, uint32_t type);
  char* copyText(const char* text, uint32_t length);
  // Steps after the token loop; false when the sentence is to be read again.
  bool finishSentence();
  void linkReadingChain();
  bool isReading(const aCDSWord* word) const;

  // Abbreviation context; a pattern needing more words than these hold fails.
  static constexpr uint32_t precedingCapacity = 10;
  static constexpr uint32_t followingCapacity = 19;
  const aPatternElement* fitPattern(const aPatternElement* begin, const aPatternElement* end,
                                    aCDSWord* word, int number, const aPatternElement** matched,
                                    aCDSWord** matchedWords, uint32_t& matchedCount);
  bool fitSide(const aPatternElement* element, int step, uint32_t count, bool following, int number,
               const aPatternElement** matched, aCDSWord** matchedWords, uint32_t& matchedCount);
  aCDSWord* precedingAt(uint32_t index);
  aCDSWord* followingAt(uint32_t index, bool chainAllowed);
  bool periodEndsSentence(const aCDSWord* period, const aCDSWord* abbreviation);
  void removeExpandedWord(aCDSWord* word, aCDSWord* abbreviation);

  aCDSWord* precedingWord[precedingCapacity] = {};
  uint32_t precedingCount = 0;
  aCDSWord* followingWord[followingCapacity] = {};
  uint32_t followingCount = 0;
  aCDSWord* inPlaceCursor = nullptr;
  bool inPlaceCall = false;

  // The repairs' and number reader's helpers.
  bool isWordKind(const aCDSWord* word) const;
  aCDSWord* repairPeriod(aCDSWord* period);
  aCDSWord* repairHyphen(aCDSWord* hyphen);
  void countQuote(aCDSWord* quote, uint32_t& count, int32_t& balance);
  aCDSWord* makeListItem(aCDSWord* open, aCDSWord* content, aCDSWord* close);
  aCDSWord* readAlternatives(aCDSWord* open, aCDSWord* content, aCDSWord* close);
  aCDSWord* copyWordBefore(const aCDSWord* model, const char* text, aCDSWord* before);
  // May turn a quote before the number into white ("'60s").
  bool isDecade(const char* text, aCDSWord* before, const aCDSWord* after);
  void traceSplit(const char* operation, const char* what, const aCDSWord* word, const char* tail) const;
  aCDSWord* prepareSymbol(aCDSWord* word);
  aCDSWord* actualize(aCDSWord* word, Actualization value);
  void unlinkFromFullChain(aCDSWord* word);
  // The reader's words before the number word, which is then marked for removal.
  void emitNumberWords(aCDSWord* word);

  anEnglishFrontEnd& frontEndField;
  engfecds& stores;
  aNumberWordReader numberReader;
  std::unique_ptr<anEnglishLexer> scanner;
  std::unique_ptr<aCDSWord[]> savedRecords;
  std::unique_ptr<char[]> savedTexts;
  uint32_t commasField = 0;
  uint32_t lengthField = 0;
  int32_t quoteDepthField = 0;
  // The tokens of the sentence being read, as assembled (see
  // cutSentenceAfterOverflow); kept in place from sentence to sentence.
  void keepSentenceTokens();
  std::vector<aCDSWord> sentenceTokens;
  std::vector<char> sentenceTexts;
  uint32_t assembledCount = 0;
  uint32_t tokenLimitField = 0;
};
