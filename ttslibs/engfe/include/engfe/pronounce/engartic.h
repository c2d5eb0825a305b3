#pragma once
// Pronunciation of the English front end: the pronunciation step over a
// sentence, the cascade of methods behind it, and turning American
// pronunciations (Talvobet) into the phoneme and syllable records of the
// stores. Last resorts of the cascade are the letter-to-sound rules and
// spelling, both driven by the speak.m table shared by every front end of
// the process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/phonemes/phoneme_features.h"
#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/pronounce/american_dictionaries.h"
#include "engfe/pronounce/homographs.h"
#include "engfe/pronounce/speakm_table.h"

class anEnglishFrontEnd;
class aPhonemeInventory;
class aMessage;
struct aCDSWord;
struct aCDSPhoneme;
struct aSyllableRules;
struct aTrieFileInformation;
class aTrieSearch;
class aLetterToSoundWord;

// How a word's pronunciation was obtained.
enum anArticulationMethod : int32_t {
  NoArticulationMethod = 0,
  FromTranscription = 1,
  FromTheAuxiliaryDictionary = 2,
  FromHomographProcessing = 3,
  FromTalvosCode = 4,
  FromTheTrie = 5,
  FromSpellingVariation = 6,
  FromMorphemicDecomposition = 7,
  FromNameAnalysis = 8,
  FromSegmentalDecomposition = 9,
  FromTadrinsLetterToSoundRules = 10,
  FromTadrinsSpelling = 11
};

// The name ("FromTheTrie") and the description used in traces ("the trie");
// a value outside 0 to 11 gives "??? anArticulationMethod ???".
const char* ArticulationMethodImage(anArticulationMethod method);
const char* ArticulationMethodDescription(anArticulationMethod method);

class engartic {
 public:
  engartic(anEnglishFrontEnd& frontEnd, aPhonemeInventory* inventory, const aString& speakMFile);
  engartic(const engartic&) = delete;
  engartic& operator=(const engartic&) = delete;
  ~engartic();

  // Gives every word of the sentence from firstWord (along rnext) its
  // phonemes and syllables.
  void pronounce(aCDSWord* firstWord);
  // The method by which the word would be pronounced; a word that is not
  // pronounced (punctuation, escape, deleted, ...) gives NoArticulationMethod.
  // A word from the text being assembled (IsVedorWord) skips the methods
  // that only a whole sentence can use.
  anArticulationMethod lookUp(const aCDSWord* word, bool IsVedorWord);
  // The cascade for one word under its key (orthography, "$" and tag).
  anArticulationMethod createPronunciation(const aCDSWord* word, std::string_view Spelling, bool AllMethods,
                                           std::string& Pronunciation);

  // The look-up key of a word: orthography, then "$" and numword in decimal
  // or "$" and the tag's class letter.
  static void PronunciationKey(const aCDSWord& word, std::string& key);

  // Rewrites a pronunciation from the letter-to-sound rules: "i"/"u"
  // before "r", reduced vowels, and a tertiary mark for every unmarked full
  // vowel.
  void fixUp(std::string& pronunciation);
  // Appends the word's phonemes for a Talvobet string (37101 to 37109);
  // StressFlag is added to the type of a phoneme a stress mark follows.
  void buildPhonemesFromPronunciation(aCDSWord* word, std::string_view Pronunciation,
                                      uint32_t StressFlag);
  // Groups the word's phonemes into syllables (37123, 37124).
  void buildSyllables(aCDSWord* word);
  // Context variants: "yU" to "4", "l"/"r" between vowels to "1"/"2", in a
  // coda to "L"/"9".
  void fixUpRLU(aCDSWord* word);

  // The American dictionaries, each read when no front end of the process
  // has read it yet: MapFile's failures, 37128 to 37134.
  void initializeMainDictionary(const aString& name);
  void initializeRhymingDictionary(const aString& name);
  void initializeDictionaryTable(const aString& name);
  const anAmericanDictionaries& americanDictionaries() const { return dictionariesField; }
  // The morphological pronouncer's working state and search.
  aMorphologicalPronouncer& morphologicalPronouncer() { return *pronouncerField; }

  // Binds the process's table for the file, reading it when no front end
  // has yet (37135 to 37141, 37155).
  void initializeSpeakMFile(const aString& fileName);
  // Uses a table the caller keeps instead of the process's own (tests and
  // fuzzing of rule sets).
  void useSpeakMTable(const aSpeakMFileInformation& table) { speakMField = &table; }
  // Appends the value of key to out; false (out unchanged) when there is none.
  bool searchSpeakMFile(std::string_view key, std::string& out) const;
  // The word's letters named one by one, joined by "-*-"; converted to the
  // American alphabet for American English.
  std::string spelling(std::string_view word) const;
  void spelling(std::string_view word, std::string& out) const;
  // The pronunciation the letter-to-sound rules give the word, in out
  // (American alphabet for American English); false, out empty, when they
  // give none. RemoveDollarSuffix drops a proper-noun marker "$C" ("$c").
  bool applyLetterToSoundRules(std::string_view word, std::string& out, bool RemoveDollarSuffix);

  // The homograph entry of the variant for the text; a capitalized entry
  // takes a lower-case text only for the first word of a sentence.
  const aHomographEntry* findHomographEntry(std::string_view text, bool firstWord) const;
  // The pronunciation the entry's first matching rule picks for the word.
  void disambiguateHomograph(const aHomographEntry& entry, const aCDSWord* word, std::string& pronunciation);
  // Whether the words around are mostly capitalized, as in a headline.
  bool IsInAllCapitalizedContext(const aCDSWord* word, bool trace) const;

  // British English. Rewrites a letter-to-sound or spelling result into
  // British pronunciation by the inventory's features (37153, 37154).
  void UKFixUP(std::string& pronunciation);
  // Appends the word's phonemes for a British pronunciation (37110 to
  // 37122); an orthography field is cut in place.
  void buildPhonemesFromPronunciationUK(aCDSWord* word, std::string& Pronunciation);
  // Groups the word's phonemes into syllables (37125, 37126).
  void buildSyllablesUK(aCDSWord* word);

  // Binds the process's trie for the file, reading it when no front end
  // has yet (37142 to 37147).
  void initializeTrie(const aString& fileName);
  // The pronunciation of the spelling's trie entry in result (empty when
  // not found); partOfSpeech 0 takes any entry's tags, variant 0 any entry.
  // True when the entry taken satisfies both. LongestMatch: the length of
  // the longest prefix that is a word. A damaged trie gives "not found"
  // and, once per front end, 37156.
  bool searchTrie(std::string_view spelling, int partOfSpeech, int variant, std::string& result,
                  uint32_t& LongestMatch);
  // Whether the trie entry at that offset, of prefix kind K, lists the tag.
  bool findPartOfSpeech(uint32_t entry, unsigned K, int partOfSpeech);
  // The trie searched again with British spellings varied and plural or
  // possessive endings taken off.
  bool tryVariation(std::string_view spelling, int partOfSpeech, int variant, uint32_t LongestMatch,
                    std::string& result);
  // The word as trie words one after another, or a fixed prefix and a trie
  // word.
  bool tryMorphemicDecomposition(std::string_view spelling, int partOfSpeech, int variant, uint32_t LongestMatch,
                                 std::string& result);
  // A mixed-case word split at its capitals ("IBMs", "McDonald").
  bool trySegmentalDecomposition(const aCDSWord* word, std::string& result);
  // A capital after a small letter where the two, lower-cased, read as one
  // sound ("GitHub", "BeReal"); the spelling ends at its first '$'.
  static bool SplitsASoundAtACapital(std::string_view spelling);
  // Two capitals or more after a small letter at the end, a plural "s" aside
  // ("ChatGPT", "OpenAI", "NordVPNs"): a word, then letters.
  static bool EndsInCapitals(std::string_view spelling);
  // The "A" of a final written e-acute the folded spelling left silent.
  void sayAFinalE(std::string& pronunciation) const;
  // Whether every run of consonants in the pronunciation is one English
  // words hold around their vowels; the letter rules' answer for a made-up
  // token ("mvixrzwzpzt") is not, and the token is spelled instead.
  bool consonantRunsFitSyllables(std::string_view pronunciation) const;
  // The last vowel said as sound and given the primary stress.
  void stressTheLastVowel(std::string& pronunciation, char sound) const;
  // Whether the pronunciation came from the word's letters with their
  // marks folded away: the pronouncer, the rules, or a dictionary line
  // found only so.
  bool saidWithoutTheMarks(const aCDSWord& word, anArticulationMethod method);

 private:
  void report(const aMessage& message) const;
  // Cascade step 3: the word, or its base without a possessive ending, as a
  // homograph; false when it is none.
  bool pronounceHomograph(const aCDSWord* word, std::string& pronunciation);
  bool ruleMatches(const aHomographRule& rule, const aCDSWord* word, const aCDSWord* first, bool& collected);
  bool hasMarking(const aCDSWord* word, const char* marking) const;
  // Whether the inventory defines the symbol with the feature.
  bool hasUKFeature(char symbol, aPhonemeFeature feature) const;
  // The duration field from just after its "["; i moves past its "]".
  // False when the text ended inside it.
  bool readDurationUK(const std::string& Pronunciation, std::size_t& i, aCDSPhoneme* phoneme);
  void reportTrieDamage(const aTrieSearch& search);
  // Cascade step 5: the trie, then its fall-backs; NoArticulationMethod
  // when none knows the word.
  anArticulationMethod searchBritish(const aCDSWord& word, std::string_view bare, std::string& Pronunciation);
  // The syllable walk both notations share.
  void syllabify(aCDSWord* word, const aSyllableRules& rules);
  bool traces(uint32_t flags) const;
  void traceWord(const aCDSWord& word) const;
  void tracePronunciation(const aCDSWord& word, anArticulationMethod method) const;
  void linkLastPhonemes(aCDSWord* firstWord) const;
  // The duration field from just after its "[" (37103 to 37108) for the
  // phoneme before it; returns the index after its "]".
  // The rule loop over the marked word between its "#" edges; false when
  // some position has no rule (or the rules stop advancing).
  bool runRules(aLetterToSoundWord& w, std::string& out) const;
  // Takes the "y" before a "U" out of the chain; the "U" becomes "4".
  void removeGlide(aCDSWord* word, aCDSPhoneme* vowel);
  std::size_t readDuration(std::string_view text, std::size_t i, aCDSPhoneme* phoneme);

  anEnglishFrontEnd& frontEndField;
  aPhonemeInventory* inventoryField;
  std::unique_ptr<aReadOnlySharedResource> speakMHandleField;
  const aSpeakMFileInformation* speakMField = nullptr;
  std::unique_ptr<aReadOnlySharedResource> dictHandleField, rymHandleField, tabHandleField;
  anAmericanDictionaries dictionariesField;
  // Fixed storage, made once with the front end.
  std::unique_ptr<aMorphologicalPronouncer> pronouncerField;
  // Working texts kept between words so that their room is reused.
  std::string keyField;
  std::string pronunciationField;
  std::string letterTextField;
  std::string scratchField;
  std::string fixUpField;
  aSentenceWordTexts sentenceTextsField;
  std::unique_ptr<aReadOnlySharedResource> trieHandleField;
  const aTrieFileInformation* trieField = nullptr;
  bool trieDamageReportedField = false;
  std::string trieKeyField;
  std::string trieScratchField;
};

// Whether a British phoneme, following a nucleus or a coda, begins a new
// syllable, by the features of its definition and of those after it.
bool IsSyllableStartUK(const aPhonemeInventory& inventory, const aCDSPhoneme* phoneme);

// Letter-to-sound codes to the American alphabet; a code without a symbol
// ends the text there. Then each stress mark moves in front of the symbol
// before it, and a "^" not so moved becomes "&".
void ConvertToAmericanAlphabet(std::string& text);
