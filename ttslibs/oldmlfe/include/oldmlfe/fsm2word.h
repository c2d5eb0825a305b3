#pragma once
// Building the word records of a sentence: a word's phoneme string turned
// into phoneme and tone-accent records, and the closing of the word chain.

#include <string>
#include <vector>

#include "common/frontend/language.h"
#include "fsm/fsmlabels.h"
#include "oldmlfe/mlfecds.h"
#include "oldmlfe/mlparts.h"
#include "oldmlfe/mltextfsm.h"
#include "oldmlfe/mlvsyllb.h"

class aMessageList;
class aPhonemeInventory;

enum aLabelTokenKind : int32_t {
  AccentMarker = 0,
  Escape = 1,
  Orthography = 2,
  PartOfSpeech = 3,
  Punctuation = 4,
  Transcription = 5,
  WordBoundary = 6
};

struct aLabelToken {
  std::string text;
  aLabelTokenKind kind;
};
using aLabelTokenList = std::vector<aLabelToken>;

// The largest phoneme duration a transcription may give, in milliseconds.
constexpr int32_t maximumPhonemeDuration = 30000;

class aWordBuilder {
 public:
  aWordBuilder(mlfecds& stores, const aPhonemeInventory& inventory, aLanguage language)
      : stores(stores), inventory(inventory), language(language) {}

  // Appends the phonemes of `text` to the word's chain: stress and tone
  // marks go to the next vowel, "{...}" replaces the orthography and
  // "[ms]" gives the phoneme before it a duration.
  void parsePhonoTranscription(aMLCDSWord* word, const char* text) const;
  // Closes the chain with a major boundary word and links each word to its
  // nearest real neighbours.
  static void linkWordChain(mlfecds& stores, aMLCDSWord* first, aMLCDSWord* last);

 private:
  mlfecds& stores;
  const aPhonemeInventory& inventory;
  aLanguage language;
};

// What the paths are read against: the labels and the chunk's regions.
struct aPathContext {
  const FSMLabelSet* labels;
  const aPartsLabels& parts;
  const aBuiltinLabels& builtins;
  int32_t placeholderLabel;
  bool twoByteCharacters;
  aTextRegionController& regions;
  const aStoredText& text;
};

// Reads the two best paths of a chunk into word records.
class aPathReader {
 public:
  aPathReader(const aPathContext& context, mlfecds& stores, const aPhonemeInventory& inventory, aLanguage language,
              bool syllabify, int32_t position, aMessageList& messages)
      : context(context),
        stores(stores),
        words(stores, inventory, language),
        syllabifier(stores, inventory, messages),
        syllabify(syllabify),
        position(position),
        messages(messages) {}

  // Traces to the standard error stream (debug flag 0x800 or verbose).
  void setTrace(bool on) { trace = on; }
  // True when a real word with phonemes was made (43001, 43002).
  bool fsmToWords(FSM* lexical, FSM* phonetic);
  // The tokens of a single-path machine (43003).
  void fsmToTokens(FSM* machine, aLabelTokenList& list);
  static void regionToTokens(const aTextRegion& region, const char* text, aLabelTokenList& list);
  // Walks both lists side by side (43004 to 43006).
  bool tokensToWords(const aLabelTokenList& lexical, const aLabelTokenList& phonetic, aMLCDSWord*& first,
                     aMLCDSWord*& last);

 private:
  bool readPaths(FSM* lexical, FSM* phonetic);
  aMLCDSWord* newWord(aMLCDSWord* previous, const char* why);
  // The trace of one change that a lexical token made to a word.
  void altered(const aMLCDSWord* word, const std::string& what) const;
  void parsePhonetic(aMLCDSWord* word, const char* text, bool specified);
  void error(uint16_t number, const char* text);
  void note(const char* text) const;
  void traceRegions();

  aPathContext context;
  mlfecds& stores;
  aWordBuilder words;
  aSyllabifier syllabifier;
  bool syllabify;
  int32_t position;
  aMessageList& messages;
  bool trace = false;
};

constexpr uint32_t pathReaderTrace = 0x800;
