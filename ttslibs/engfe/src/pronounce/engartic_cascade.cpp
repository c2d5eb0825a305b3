// The pronunciation step: each word of a sentence gets a pronunciation from
// the first method of the cascade that knows it, and its phonemes and
// syllables are built from it.

#include <algorithm>
#include <array>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/tagging/sentence_store_dump.h"

namespace {

constexpr uint32_t cascadeTrace = 0x800000;
constexpr uint32_t resultTrace = 0x4000000;
constexpr uint32_t unpronouncedTypes = PUNCTUATION | ESCAPE | BOUNDARY | TONE;

struct aMethodText {
  const char* name;
  const char* description;
};

constexpr aMethodText methodTexts[] = {
    {"NoArticulationMethod", "??? NoArticulationMethod ???"},
    {"FromTranscription", "its transcription"},
    {"FromTheAuxiliaryDictionary", "the (merged) auxiliary dictionary"},
    {"FromHomographProcessing", "homograph processing"},
    {"FromTalvosCode", "Talvo's code"},
    {"FromTheTrie", "the trie"},
    {"FromSpellingVariation", "the trie after varying the spelling"},
    {"FromMorphemicDecomposition", "the morphemic decomposition rules"},
    {"FromNameAnalysis", "name analysis"},
    {"FromSegmentalDecomposition", "the segmental decomposition rules"},
    {"FromTadrinsLetterToSoundRules", "Tadrin's letter-to-sound rules"},
    {"FromTadrinsSpelling", "Tadrin's spelling"},
};

const aMethodText* MethodText(anArticulationMethod method) {
  return method >= 0 && method <= FromTadrinsSpelling ? &methodTexts[method] : nullptr;
}

bool IsLetter(char c) { return HasLatin1Class(c, latin1UpperCaseClass | latin1LowerCaseClass); }

// The tag character of the auxiliary dictionaries: the number-word digit,
// else the tag's class letter.
char TagCharacter(const aCDSWord& word) {
  if (word.numword != 0) return static_cast<char>('0' + word.numword);
  return PartOfSpeechTagClass(word.fpart);
}

void LowerCaseUpperLetters(std::string& text) {
  for (char& c : text) c = Latin1LowerCase(c);
}

// Latin-1 letters with a mark as the letters without it: the dictionaries,
// the pronouncer's stems and the letter rules hold none, so such a word was
// spelt ("Beyonc\xe9") or cut short at the mark ("M\xe9ndez" said "em").
// False when the text has none.
bool FoldMarkedLetters(std::string& text) {
  // From 0xC0 on; the two signs among them stay.
  static constexpr std::array<const char*, 64> plain{
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", nullptr, "O", "U", "U", "U", "U", "Y", "Th", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
  bool folded = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0xC0 || plain[c - 0xC0] == nullptr) continue;
    const std::string_view letters = plain[c - 0xC0];
    text.replace(i, 1, letters);
    i += letters.size() - 1;
    folded = true;
  }
  return folded;
}

// The key's letters, before its first '$' (the tag).
std::string_view KeyLetters(std::string_view key) { return key.substr(0, std::min(key.find('$'), key.size())); }

// A word written with a final "\xe9" after a consonant ("Beyonc\xe9",
// "ros\xe9", "touch\xe9"): read with the mark folded away, its e went
// silent, but a written \xe9 is always said.
bool EndsInSaidE(std::string_view spelling) {
  spelling = KeyLetters(spelling);
  if (spelling.size() < 2 || Latin1LowerCase(spelling.back()) != '\xe9') return false;
  const char before = spelling[spelling.size() - 2];
  return IsLetter(before) && !HasLatin1Class(before, latin1VowelClass);
}

// The sound of an acute-marked a, i, o or u that is the last vowel letter
// of a word of more than one vowel letter ("Mart\xedn", "Sebasti\xe1n",
// "Ram\xf3n", "Canc\xfan"): the mark says the stress falls there, which
// English letters never put on such a last syllable; '\0' for none.
char MarkedLastVowelSound(std::string_view spelling) {
  spelling = KeyLetters(spelling);
  std::size_t last = spelling.size();
  while (last > 0 && !HasLatin1Class(spelling[last - 1], latin1VowelClass)) --last;
  if (last < 2) return '\0';
  bool earlier = false;
  for (std::size_t i = 0; i + 1 < last && !earlier; ++i) earlier = HasLatin1Class(spelling[i], latin1VowelClass);
  if (!earlier) return '\0';
  switch (Latin1LowerCase(spelling[last - 1])) {
    case '\xe1': return 'o';
    case '\xed': return 'E';
    case '\xf3': return 'O';
    case '\xfa': return 'U';
    default: return '\0';
  }
}

}  // namespace

const char* ArticulationMethodImage(anArticulationMethod method) {
  const aMethodText* text = MethodText(method);
  return text != nullptr ? text->name : "??? anArticulationMethod ???";
}

const char* ArticulationMethodDescription(anArticulationMethod method) {
  const aMethodText* text = MethodText(method);
  return text != nullptr ? text->description : "??? anArticulationMethod ???";
}

bool engartic::traces(uint32_t flags) const { return (frontEndField.debugFlags & flags) != 0; }

void engartic::report(const aMessage& message) const {
  if (frontEndField.messageListField != nullptr) frontEndField.messageListField->addMessage(message);
}

void engartic::PronunciationKey(const aCDSWord& word, std::string& key) {
  key.assign(word.orthography != nullptr ? word.orthography : "");
  if (word.numword != 0) {
    key += '$';
    key += UnsignedImage(word.numword);
  } else if (word.fpart != 0 && PartOfSpeechTagClass(word.fpart) != '\0') {
    key += '$';
    key += PartOfSpeechTagClass(word.fpart);
  }
}

void engartic::traceWord(const aCDSWord& word) const {
  std::string line;
  for (int i = 0; i < 27; ++i) line += "+-=";
  std::cerr << line << '\n'
            << "[engartic.pronounce] Word " << word.ident << ": \""
            << (word.orthography != nullptr ? word.orthography : "[NULL]") << "\"; tag "
            << PartOfSpeechTagConstantImage(word.fpart) << "; numword " << unsigned(word.numword) << '\n'
            << "   lemma " << (word.lemma != nullptr ? word.lemma : "[NULL]") << "; tokflags "
            << engctree::printTokflags(word.tokflags) << "; type " << engctree::printType(word.type)
            << "; fate " << engctree::printFate(word.fate) << std::endl;
}

void engartic::tracePronunciation(const aCDSWord& word, anArticulationMethod method) const {
  std::string phonemes;
  const aCDSPhoneme* previous = nullptr;
  for (const aCDSPhoneme* p = word.first_phon; p != nullptr; p = p->next) {
    if (previous != nullptr && previous->syl != p->syl) phonemes += inventoryField->syllabificationSymbol();
    switch (p->stress) {
      case 1: phonemes += inventoryField->primaryStressSymbol(); break;
      case 2: phonemes += inventoryField->secondaryStressSymbol(); break;
      case 3: phonemes += inventoryField->tertiaryStressSymbol(); break;
      default: break;
    }
    phonemes += p->name;
    previous = p;
    if (p == word.last_phon) break;
  }
  std::cerr << "[engartic.pronounce] The pronunciation /" << phonemes << "/ for \""
            << (word.orthography != nullptr ? word.orthography : "") << "\" came from "
            << ArticulationMethodDescription(method) << "." << std::endl;
}

void engartic::pronounce(aCDSWord* firstWord) {
  const bool american = frontEndField.EnglishVariant == AmericanEnglish;
  const bool contextVariants = american && inventoryField != nullptr && inventoryField->findDefinition('4') != nullptr;
  for (aCDSWord* word = firstWord; word != nullptr; word = word->rnext) {
    if (traces(cascadeTrace)) traceWord(*word);
    if ((word->type & unpronouncedTypes) != 0 || (word->fate & DELETED) != 0 || (word->tokflags & MUCHOWHITE) != 0)
      continue;
    anArticulationMethod method = FromTranscription;
    uint32_t stressFlag = 0;
    if ((word->type & TRANSCRIPTION) != 0) {
      pronunciationField.assign(word->orthography != nullptr ? word->orthography : "");
    } else {
      PronunciationKey(*word, keyField);
      method = createPronunciation(word, keyField, true, pronunciationField);
      if (method != FromTadrinsSpelling && EndsInSaidE(keyField)) sayAFinalE(pronunciationField);
      if (const char sound = MarkedLastVowelSound(keyField); sound != '\0' && saidWithoutTheMarks(*word, method))
        stressTheLastVowel(pronunciationField, sound);
      stressFlag = SYLLEND;
      if (pronunciationField.empty()) {
        report(aMessage(37150, errorSeverity,
                        "[engartic.pronounce] The word %(1) unexpectedly resulted in an empty pronunciation.  The empty "
                        "pronunciation has therefore been replaced by a silence phoneme.  Processing continues.",
                        TTS_HERE, StringImage(word->orthography)));
        pronunciationField = "*";
      }
    }
    if (american) {
      buildPhonemesFromPronunciation(word, pronunciationField, stressFlag);
      buildSyllables(word);
      if (contextVariants) fixUpRLU(word);
    } else {
      buildPhonemesFromPronunciationUK(word, pronunciationField);
      buildSyllablesUK(word);
    }
    if (traces(cascadeTrace | resultTrace)) tracePronunciation(*word, method);
  }
  linkLastPhonemes(firstWord);
}

bool engartic::consonantRunsFitSyllables(std::string_view pronunciation) const {
  // The longest runs the public lexicon's words have: before the first vowel
  // ("strnad"), after the last ("texts") and between two ("armstrong").
  constexpr int longestFirstRun = 4, longestLastRun = 4, longestInnerRun = 5;
  if (inventoryField == nullptr) return true;
  int run = 0;
  bool vowelSeen = false;
  for (const char c : pronunciation) {
    const aPhonemeDefinition* definition = inventoryField->findDefinition(c);
    if (definition == nullptr || !definition->isPhone()) continue;
    if (definition->hasFeature(isConsonant)) {
      ++run;
      continue;
    }
    if (run > (vowelSeen ? longestInnerRun : longestFirstRun)) return false;
    vowelSeen = true;
    run = 0;
  }
  return run <= (vowelSeen ? longestLastRun : longestFirstRun);
}

void engartic::sayAFinalE(std::string& pronunciation) const {
  int vowels = 0;
  bool last = true;
  for (auto c = pronunciation.rbegin(); c != pronunciation.rend(); ++c) {
    const aPhonemeDefinition* definition = inventoryField->findDefinition(*c);
    if (definition == nullptr || !definition->isPhone()) continue;
    if (definition->hasFeature(isVowel)) {
      if (last) return;
      ++vowels;
    }
    last = false;
  }
  // A syllable of its own where the pronunciation marks syllables.
  if (pronunciation.find('-') != std::string::npos) pronunciation += '-';
  pronunciation += 'A';
  // Stressed after one other vowel, as loans say it (ros\xe9, touch\xe9).
  if (vowels == 1) stressTheLastVowel(pronunciation, 'A');
}

bool engartic::saidWithoutTheMarks(const aCDSWord& word, anArticulationMethod method) {
  if (method == FromTalvosCode || method == FromTadrinsLetterToSoundRules) return true;
  if (method != FromTheAuxiliaryDictionary) return false;
  // Found once the marks were folded away ("Mart\xedn" as "martin").
  std::string& bare = scratchField;
  bare = KeyLetters(keyField);
  LowerCaseUpperLetters(bare);
  std::string found;
  return !frontEndField.auxiliaryDictionaries.has(bare, TagCharacter(word), found);
}

void engartic::stressTheLastVowel(std::string& pronunciation, char sound) const {
  for (std::size_t i = pronunciation.size(); i-- > 0;) {
    const aPhonemeDefinition* definition = inventoryField->findDefinition(pronunciation[i]);
    if (definition == nullptr || !definition->isPhone() || !definition->hasFeature(isVowel)) continue;
    pronunciation[i] = sound;
    if (i > 0 && pronunciation[i - 1] == '"') return;
    // The stress it had stays a secondary one.
    std::replace(pronunciation.begin(), pronunciation.end(), '"', ',');
    // A mark ends the syllable before it: without syllable marks, it goes
    // before the consonant that opens the vowel's syllable.
    if (pronunciation.find('-') == std::string::npos && i > 0)
      if (const aPhonemeDefinition* before = inventoryField->findDefinition(pronunciation[i - 1]);
          before != nullptr && before->isPhone() && !before->hasFeature(isVowel))
        --i;
    pronunciation.insert(i, 1, '"');
    return;
  }
}

void engartic::linkLastPhonemes(aCDSWord* firstWord) const {
  for (aCDSWord* word = firstWord; word != nullptr; word = word->rnext) {
    if (word->first_phon == nullptr) continue;
    aCDSPhoneme* last = word->first_phon;
    while (last->next != nullptr) last = last->next;
    word->last_phon = last;
  }
  // "the" before a vowel is said with "E".
  for (aCDSWord* word = firstWord; word != nullptr; word = word->rnext) {
    const char* text = word->orthography;
    if (text == nullptr || (std::string_view(text) != "the" && std::string_view(text) != "The")) continue;
    aCDSPhoneme* first = word->first_phon;
    const aCDSWord* next = word->rnext;
    if (first == nullptr || first->next == nullptr || next == nullptr || next->first_phon == nullptr) continue;
    if (inventoryField->definition(next->first_phon->name)->hasFeature(isVowel)) first->next->name = 'E';
  }
}

anArticulationMethod engartic::lookUp(const aCDSWord* word, bool IsVedorWord) {
  const bool trace = traces(cascadeTrace);
  if (trace)
    std::cerr << "[engartic.lookUp] Processing word node " << word->ident << ": \""
              << (word->orthography != nullptr ? word->orthography : "[NULL]") << "\"; IsVedorWord is "
              << BoolImage(IsVedorWord) << "." << std::endl;
  int unpronounced = 0;
  if ((word->type & (unpronouncedTypes | TRANSCRIPTION)) != 0)
    unpronounced = 1;
  else if ((word->fate & DELETED) != 0)
    unpronounced = 2;
  else if ((word->tokflags & MUCHOWHITE) != 0)
    unpronounced = 3;
  else if (word->orthography == nullptr)
    unpronounced = 4;
  else if (word->orthography[0] == '\0')
    unpronounced = 5;
  if (unpronounced != 0) {
    if (trace)
      std::cerr << "[engartic.lookUp] Returned NoArticulationMethod [case " << unpronounced << "]." << std::endl;
    return NoArticulationMethod;
  }
  PronunciationKey(*word, keyField);
  if (trace)
    std::cerr << "[engartic.lookUp] Word \"" << word->orthography << "\" has the key \"" << keyField
              << "\"; numword " << unsigned(word->numword) << "; tag " << PartOfSpeechTagConstantImage(word->fpart)
              << "." << std::endl;
  const anArticulationMethod method = createPronunciation(word, keyField, !IsVedorWord, pronunciationField);
  if (trace) std::cerr << "[engartic.lookUp] Returned " << ArticulationMethodImage(method) << "." << std::endl;
  return method;
}

anArticulationMethod engartic::searchBritish(const aCDSWord& word, std::string_view bare, std::string& Pronunciation) {
  const int partOfSpeech = word.fpart >= 0 && word.fpart <= K_NP_PS ? word.fpart : 0;
  const int variant = word.numword <= 7 ? word.numword : 0;
  uint32_t longestMatch = 0;
  searchTrie(bare, partOfSpeech, variant, Pronunciation, longestMatch);
  if (!Pronunciation.empty()) return FromTheTrie;
  if (tryVariation(bare, partOfSpeech, variant, longestMatch, Pronunciation)) return FromSpellingVariation;
  if (tryMorphemicDecomposition(bare, partOfSpeech, variant, longestMatch, Pronunciation))
    return FromMorphemicDecomposition;
  return NoArticulationMethod;
}

anArticulationMethod engartic::createPronunciation(const aCDSWord* word, std::string_view Spelling, bool AllMethods,
                                                   std::string& Pronunciation) {
  const bool trace = traces(cascadeTrace);
  if (trace)
    std::cerr << "[engartic.createPronunciation] Processing word " << word->ident << ": \"" << Spelling
              << "\"; AllMethods is " << BoolImage(AllMethods) << "." << std::endl;
  Pronunciation.clear();

  // The bare spelling: lower case, every "$" and tag at the end removed.
  std::string& bare = scratchField;
  bare.assign(Spelling);
  LowerCaseUpperLetters(bare);
  while (bare.size() > 2 && bare[bare.size() - 2] == '$') bare.resize(bare.size() - 2);

  if (frontEndField.auxiliaryDictionaries.has(bare, TagCharacter(*word), Pronunciation))
    return FromTheAuxiliaryDictionary;
  // "caf\xe9" is the dictionary's "cafe".
  if (FoldMarkedLetters(bare) && frontEndField.auxiliaryDictionaries.has(bare, TagCharacter(*word), Pronunciation))
    return FromTheAuxiliaryDictionary;
  if (AllMethods && word->numword == 0 && pronounceHomograph(word, Pronunciation)) return FromHomographProcessing;
  // The pronouncer reads the letters lower-cased, so it may read a sound
  // across a capital ("bereal" b-er-) or take an initialism for an ending
  // ("chatgpt"); such a word's parts are said first.
  const bool partsFirst = AllMethods && frontEndField.EnglishVariant == AmericanEnglish &&
                          (SplitsASoundAtACapital(Spelling) || EndsInCapitals(Spelling));
  if (partsFirst && trySegmentalDecomposition(word, Pronunciation)) return FromSegmentalDecomposition;
  if (frontEndField.EnglishVariant == AmericanEnglish) {
    // The pronouncer takes the key with its tag.
    letterTextField.assign(Spelling);
    FoldMarkedLetters(letterTextField);
    char talvo[pronouncer::candidateTextSize + 2];
    int length = 0;
    pronouncerField->nounce(letterTextField.c_str(), talvo, length);
    if (length != 0) {
      Pronunciation.assign(talvo, static_cast<std::size_t>(length));
      fixUp(Pronunciation);
      return FromTalvosCode;
    }
  }
  if (frontEndField.EnglishVariant == BritishEnglish) {
    if (const anArticulationMethod method = searchBritish(*word, bare, Pronunciation); method != NoArticulationMethod)
      return method;
  }
  if (AllMethods && !partsFirst && trySegmentalDecomposition(word, Pronunciation)) return FromSegmentalDecomposition;
  // The decomposition's own cascades used the working texts.
  std::string& letters = letterTextField;
  letters.assign(Spelling);

  if (AllMethods) {
    if (word->numword != 0 || word->fpart != 0) {
      letters.assign(word->orthography != nullptr ? word->orthography : "");
      // Without the proper-noun marker "$C".
      if ((word->type & LEX_MARKED_AS_PROPER_NOUN) != 0)
        letters.resize(letters.size() - std::min<std::size_t>(2, letters.size()));
    }
    // Every capital: the rules read none, so a word whose first letter
    // a sentence start lowered ("da'Vine") was spelt letter by letter.
    LowerCaseUpperLetters(letters);
  }
  FoldMarkedLetters(letters);

  uint32_t vowels = 0;
  uint32_t consonants = 0;
  uint32_t run = 0;
  uint32_t longestRun = 0;
  for (char c : letters) {
    if (!IsLetter(c)) continue;
    if (HasLatin1Class(c, latin1VowelClass)) {
      ++vowels;
      run = 0;
    } else {
      ++consonants;
      longestRun = std::max(longestRun, ++run);
    }
  }
  if (trace)
    std::cerr << "[engartic.createPronunciation] The word \"" << letters << "\" has " << vowels
              << " vowel(s) and " << consonants << " consonant(s);\n"
              << "   the longest run of consonants is " << longestRun << "." << std::endl;
  if (vowels > 0 && longestRun <= 9 &&
      applyLetterToSoundRules(letters, Pronunciation, (word->type & LEX_MARKED_AS_PROPER_NOUN) != 0)) {
    if (frontEndField.EnglishVariant == AmericanEnglish)
      fixUp(Pronunciation);
    else
      UKFixUP(Pronunciation);
    if (consonantRunsFitSyllables(Pronunciation)) return FromTadrinsLetterToSoundRules;
    if (trace)
      std::cerr << "[engartic.createPronunciation] The rules' /" << Pronunciation
                << "/ has a run of consonants no syllables hold; the word is spelled." << std::endl;
  }
  spelling(letters, Pronunciation);
  if (frontEndField.EnglishVariant == BritishEnglish && !Pronunciation.empty()) UKFixUP(Pronunciation);
  return FromTadrinsSpelling;
}
