// engparts: the English tagger. Its loaders share the lexicon, n-gram and
// word tables of the process (built by the first channel that needs them);
// its lookups give the words of a sentence their candidate tags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "engfe/tagging/part_of_speech_tag.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/tagging/string_hash_table.h"

class aMessage;
class aMessageList;
struct anEndingsTable;
struct anUnalignedWord16;

// The front end's message list of the moment (each call lends its own);
// a message posted while there is none is dropped.
class aMessageListSlot {
public:
  explicit aMessageListSlot(aMessageList *const &List) : list(List) {}
  void addMessage(const aMessage &Message) const;
  aMessageList *current() const { return list; }

private:
  aMessageList *const &list;
};

// One word's candidates in the tag search: tags with their lexical scores.
struct aTagSearchSlot {
  uint8_t count;
  uint8_t tags[5];
  int32_t lexical[5];
};

// The best path ending in a pair of candidates: its score, the tag of the
// later candidate, the cell before it on the path and the word it tags.
struct aTagSearchCell {
  int32_t score;
  uint8_t tag;
  aTagSearchCell *back;
  aCDSWord *word;
};

constexpr int TagSearchPositions = 90;
constexpr int32_t NoPathScore = -100000000;

// 20 x ln(Count) rounded, for counts 1 to 1023; 150 from 1024 on.
int32_t LogCount(int32_t Count);

// Bits of the front end's debug flags that switch the tagger's traces.
constexpr uint32_t TaggerFileTraceFlag = 0x400;
constexpr uint32_t TaggingTraceFlag = 0x200000;

class engparts {
public:
  // The front end's stores, message list pointer and debug flags, which the
  // tagger reads while it lives, and the paths that key the shared data. A
  // handle that cannot be made releases those made before and throws.
  engparts(engfecds &Stores, aMessageList *const &Messages, const uint32_t &DebugFlags, const aString &DisambComFile,
           const aString &ComNGramFile, const aString &EndingsFile, const aString &DisambUncFile);
  ~engparts() = default;
  engparts(const engparts &) = delete;
  engparts &operator=(const engparts &) = delete;

  // Loaders, run once by the front end's set-up: each takes the recorded
  // data or builds and records it; a failure throws and records nothing.
  void initializeCompactedDisambiguationFile(const aString &Path);
  void initializeEndingsHashTable(const aString &Path);
  void initializeHyphenatedWordsHashTables();
  void initializeHashedTags();
  void initializeCompactedNGramTables(const aString &Path);
  void initializeUnlikelyProperNounsHashTable();
  void initializeUncompactedDisambiguationFile(const aString &Path);
  // The seven loaders in the set-up's order.
  void initializeAll(const aString &DisambComFile, const aString &EndingsFile, const aString &ComNGramFile,
                     const aString &DisambUncFile);
  // True once every loader has run.
  bool isLoaded() const { return udisEntries != nullptr && cdisHashCodesIndex != nullptr && cngrmTrigramIndex != nullptr; }

  // The entry text ("NN/3", tab, "VB/1") of a word, or null.
  const char *lookUpInCompactedDisambiguationFile(const char *Word);
  // Exact word, then lower-cased, then guessed: never null.
  const char *lookUpWord(const char *Word);
  // A guess for a word neither lexicon knows: never null.
  const char *guessParts(const char *Word);
  // Fills parts and part_counts of the words along rnext from FirstWord.
  void lookUp(aCDSWord *FirstWord);

  // The sentence step: proper nouns, clitics, candidates, the search, the
  // joins and the singular money words, for the words along rnext.
  void determinePartsOfSpeech(aCDSWord *FirstWord);
  void markProperNouns(aCDSWord *FirstWord);
  void presetTagFromClassLetter(aCDSWord &Word);
  void splitClitics(aCDSWord *FirstWord);
  // The candidates as "label got:" and a line per word (standard error).
  void ShowWordParts(const char *Label, const aCDSWord *FirstWord);

  // Guesses for words neither lexicon knows (entry texts, or null).
  const char *guessPartsOfHyphenatedToken(const char *Token);
  const char *guessPartsOfTokenEndingInS(const char *Word);
  const char *guessPartsFromStem(const char *Word, size_t PrefixLength, const char *Ending);
  const char *guessFromEndings(const char *Word);

  // The trigram search over the words along rnext: every word's fpart.
  void triPartsSearch(aCDSWord *FirstWord);
  void parseEntry(aTagSearchSlot &Slot, const aCDSWord &Word);
  // Reads the best path back into the words and restarts the lattice.
  void outputAndInitialize();
  // "TAG/word " for each worded cell of the path ending in Cell.
  std::string pathImage(const aTagSearchCell *Cell, int Position) const;

  // The trigram's value, 0 when the key has none.
  int32_t logTrigramFreq(int32_t Key);
  // B[t1][t2] + B[t2][t3] - U[t2], at most 32.
  int32_t estimateLogTrigramFreq(aPartOfSpeechTag T3, aPartOfSpeechTag T2, aPartOfSpeechTag T1);

  // The key of the tag trigram (T1, T2, T3).
  static int32_t trigramKey(int T1, int T2, int T3) { return (T1 * 80 + T2) * 80 + T3; }

  // Shared data in use (null and 0 until loaded).
  uint32_t cdisNumberOfDeltas = 0;
  const anUnalignedWord16 *cdisDeltaCodes = nullptr;
  const uint8_t *cdisPartCodes = nullptr;
  const char *const *cdisPartsOfSpeech = nullptr;
  uint32_t cdisHashCodesIndexSize = 0;
  const uint32_t *cdisHashCodesIndex = nullptr;

  uint32_t cngrmNumberOfDeltas = 0;
  const uint8_t *cngrmDeltas = nullptr;
  const uint8_t *cngrmValues = nullptr;
  const uint8_t *cngrmBiArray = nullptr;
  const uint16_t *cngrmUniArray = nullptr;
  uint32_t cngrmTrigramIndexSize = 0;
  const uint32_t *cngrmTrigramIndex = nullptr;

  const anEndingsTable *endingsTable = nullptr;
  const Hashtable_with_values *hashedTagsHashTable = nullptr;
  const Hashtable *firstPieceOfHyphenatedAdjectivesHashTable = nullptr;
  const Hashtable *firstPieceOfHyphenatedNounsHashTable = nullptr;
  const Hashtable *lastPieceOfHyphenatedAdjectivesHashTable = nullptr;
  const Hashtable *lastPieceOfHyphenatedNounsHashTable = nullptr;
  const char *udisText = nullptr;
  const uint32_t *udisEntries = nullptr;  // offsets in udisText
  uint32_t udisNumberOfEntries = 0;
  const Hashtable *UnlikelyProperNounsTable = nullptr;

private:
  bool tracing(uint32_t Flag) const { return (debugFlags & Flag) != 0; }
  void setCandidates(aCDSWord &Word, const char *Entry);

  engfecds &stores;
  aMessageListSlot messages;
  const uint32_t &debugFlags;

  aReadOnlySharedResource compactedDisambiguationHandle;
  aReadOnlySharedResource nGramHandle;
  aReadOnlySharedResource endingsHandle;
  aReadOnlySharedResource hashedTagsHandle;
  aReadOnlySharedResource hyphenatedWordsHandle;
  aReadOnlySharedResource uncompactedDisambiguationHandle;
  aReadOnlySharedResource unlikelyProperNounsHandle;

  void searchStep(aCDSWord *Word, bool Trace);
  void traceTransition(int32_t Score, int32_t Old, int32_t Trigram, int32_t Bigram, int32_t Lexical, int32_t Best,
                       int I, int K, const aCDSWord *Word, uint8_t Tag, bool Taken) const;
  aCDSWord *insertWordAfter(aCDSWord &Model, const char *Text);
  void joinSplitWords(aCDSWord *FirstWord);
  void makeMoneyWordsSingular(aCDSWord *FirstWord);
  const char *bracedSpelling(aCDSWord &Word);

  // Search state: the lattice, the ring of three slots, the positions.
  aTagSearchCell lattice[TagSearchPositions][5][5];
  aTagSearchSlot slots[3];
  int previousSlot2 = 0, previousSlot1 = 1, currentSlot = 2;
  int position = 1;
  int previousPosition = 0;
  uint8_t readTags[TagSearchPositions];
  aCDSWord *readWords[TagSearchPositions];

  // The sentence-end word of the sentence step.
  aCDSWord sentenceEnd{};
  char emptyText[1] = {'\0'};

  std::string lowerCaseWord;  // lookUpWord's work area
  std::string bracedWord;     // lookUp's work area
  std::string tagText;        // setCandidates' work area
  std::string stemWord;       // guessPartsFromStem's work area
  std::string pieces;         // guessPartsOfHyphenatedToken's work areas
  std::string firstPiece, lastPiece;
  std::string properSpelling; // markProperNouns' lower-cased spelling
  std::vector<std::unique_ptr<std::string>> bracedCopies;  // tag_spelling copies of one step
};

// The word written in braces inside a transcription: from the last "{"
// followed by a character to the next "}" or the end, white space left out.
// False when nothing was collected.
bool FindBracedWord(const char *Orthography, std::string &Word);

namespace yrblook {
// The uncompacted entry's values for Word, else the compacted lookup's result.
const char *lookup_internal(engparts &Tagger, const char *Word);
} // namespace yrblook
