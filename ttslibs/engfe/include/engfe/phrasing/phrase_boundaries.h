// engphras: divides an English sentence of the stores into minor and major
// phrases. A fixed decision tree over 44 juncture features predicts whether a
// minor-phrase boundary follows a word; the counters carry what the features
// of a word learn from the words asked about before it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engfe/tagging/sentence_store.h"

class aMessageList;
class aTTSTree;

// The bit of the front end's debug flags that switches the phrasing traces.
constexpr uint32_t PhrasingTraceFlag = 0x400000;

// The number of juncture features the tree reads.
constexpr int JunctureFeatureCount = 44;

// True when the word's syntax lacks NPHRASE and its tag is a bare nominal.
bool isUnmarkedNominal(const aCDSWord &Word);

// True when a word takes part in phrasing: no punctuation, escape, boundary
// or tone type and no MUCHOWHITE token.
bool isPhrasingRealWord(const aCDSWord &Word);

class engphras {
public:
  // The stores that receive phrases and comma words, the front end's debug
  // flags, the stream its traces go to and the front end's message list
  // (which may be none).
  engphras(engfecds &Stores, const uint32_t &DebugFlags, std::ostream &Trace,
           aMessageList *const &Messages = NoMessageList);
  engphras(const engphras &) = delete;
  engphras &operator=(const engphras &) = delete;

  // The sentence from FirstWord divided into phrases; its first major
  // phrase, or null for a sentence without words.
  aCDSMajorPhrase *divideIntoPhrases(aCDSWord *FirstWord);
  // True when a minor-phrase boundary follows the real word Word.
  bool getBoundaryPrediction(aCDSWord &Word);
  // One feature of Word (0 to 43); MissingValue stands for a neighbour that
  // is not there. Features 30 to 43 update the counters.
  uint32_t computeJunctureFeature(int Feature, uint32_t MissingValue, const aCDSWord &Word);
  // Lexical extents, prominences, nuclear accents, downstep, tones and tone
  // words, the accent and phoneme chains of the sentence from its first
  // major phrase. A minor phrase without a lexical word throws 38303 or
  // 38304 (NULLError).
  void doPhrasalPhonology(aCDSMajorPhrase *FirstMajor);

  // At the start of a text: the tree's speech rate, the gender of its voice.
  void initializeVoiceSettings(const aTTSTree &Tree);
  // The escape words that change words (rate, pitch scale, accents, tags),
  // before accenting; every other word takes the rate and scale in force.
  void doEscapesIndependentOfPhrasing(aCDSWord *FirstWord);
  // The escape words that change phrases, and every phrase's parameters;
  // a word without its phrases throws 38301.
  void doEscapesDependentOnPhrasing(aCDSWord *FirstWord);

  // Cleared at the start of every sentence, in this order.
  uint32_t wordsRemaining = 0;
  uint32_t wordOrdinal = 0;
  uint32_t previousStretchLength = 0;
  uint32_t npRunLength = 0;
  uint32_t npLength = 0;
  uint32_t primaryStressCount = 0;
  uint32_t cumulativePrimaryStress = 0;
  uint32_t stressedCount = 0;
  uint32_t cumulativeStressed = 0;
  uint32_t cumulativeSyllables = 0;
  uint32_t wordsSincePunctuation = 0;
  uint32_t sentenceWordCount = 0;
  uint32_t sentenceSyllableCount = 0;

  // The minor phrase being built: baseline, halfway, top (1/102.4 Hz), then
  // the four prominence ratios; flag 1 applies a value to the phrase, 2 also
  // makes it the default of later phrases.
  int32_t pendingValues[7] = {};
  uint32_t pendingFlags[7] = {};
  // What outlives a sentence; ratios are 1024ths, aspiration and tilt
  // thousandths, tract scalings 0 for none.
  int32_t additionalAspiration = 0;
  int32_t additionalSpectralTilt = 0;
  int32_t backTractScaling = 0;
  int32_t femaleDefaults[7] = {14336, 16896, 19968, 614, 819, 512, 717};
  int32_t frontTractScaling = 0;
  char genderLetter = 'm';
  int32_t majorDefaults[7] = {615, 922, 768, 410, 1229, 512, 307};
  int32_t maleDefaults[7] = {7700, 9600, 13824, 614, 819, 512, 717};
  int32_t pitchScale = 1024;
  int32_t rateFactor = 1024;

private:
  bool tracing() const { return (debugFlags & PhrasingTraceFlag) != 0; }
  void clearCounters();
  aCDSWord *insertCommaAfter(aCDSWord &Word);
  // A tone word linked along next between Before and After (either may be
  // null); the sentence's first word moves to it when After was first.
  aCDSWord *insertToneWord(const char *Orthography, uint32_t Type, aCDSAccent *Accent, aCDSMinorPhrase &Minor,
                           aCDSWord *Before, aCDSWord *After);
  void placeTones(aCDSMinorPhrase &Minor);
  // One escape word of each pass; Rate and Scale are the pass's current
  // speech rate and pitch scale.
  void tagEscapeBeforePhrasing(aCDSWord &Escape, const char *Rest, int32_t &Rate, int32_t &Scale);
  void engineEscapeBeforePhrasing(aCDSWord &Escape, int32_t &Rate, int32_t &Scale);
  void tagEscapeAfterPhrasing(aCDSWord &Escape, const char *Rest, aCDSMinorPhrase &Minor);
  void engineEscapeAfterPhrasing(aCDSWord &Escape, aCDSMinorPhrase &Minor, aCDSMajorPhrase &Major);
  void closeMinorPhrase(aCDSMinorPhrase &Minor, bool ParagraphInitial);
  aCDSAccent *newEscapeAccent(const char *Text, int32_t Prominence);

  engfecds &stores;
  const uint32_t &debugFlags;
  std::ostream &trace;
  aMessageList *const &messages;
};

// The missing-value code of each juncture feature.
uint32_t JunctureMissingValue(int Feature);
