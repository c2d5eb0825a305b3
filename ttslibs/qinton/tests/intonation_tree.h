// Small timed trees for the intonation modules' tests: major phrases of
// minor phrases of words with syllables, stress, accents, tones, fates and
// parts of speech. Phonemes follow each other without gaps; every minor
// phrase has its own pauses before and after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

// '#' boundary, '*' silence, 'a' low vowel, 'i' high vowel, 'n' nasal,
// 't' voiceless stop, 'd' voiced stop, 'w' glide.
inline aPhonemeInventory *MakeIntonationInventory() {
  aPhonemeDefinitionFileResult result;
  // Each definition sits at the index of its own symbol, which word() later passes to definition()
  // for every phoneme. The cast to unsigned char keeps that index from going negative where char
  // is signed.
  const auto add = [&](char symbol, std::initializer_list<aPhonemeFeature> features, bool isPhone = true) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    result.definitions[static_cast<unsigned char>(symbol)] =
        std::make_unique<aPhonemeDefinition>(0, 1.0f, 80, set, isPhone, "", symbol, nullptr, nullptr);
    ++result.phonemeDefinitions;
  };
  add('#', {isBoundary}, false);
  add('*', {isSilence});
  add('a', {isVowel, isSonorant, isVoiced, isLowVowel});
  add('i', {isVowel, isSonorant, isVoiced, isHighVowel});
  add('n', {isConsonant, isSonorant, isNasal, isVoiced});
  add('t', {isConsonant, isStop});
  add('d', {isConsonant, isStop, isVoiced});
  add('w', {isConsonant, isGlide, isSonorant, isVoiced});
  result.language = "test";
  return new aPhonemeInventory(aString("intonation.phondef"), result);
}

// An aggregate filled by position in Tone() and in the braces of Accented() and Plain(), so the
// order of the fields matters.
struct aTestSyllable {
  std::string phonemes;     // one symbol per phoneme
  aStressLevel stress = unstressed;
  // A lexical tone: a syllable accent on phoneme `toneAt`.
  bool toned = false;
  // Counts from 0 and must be less than the length of `phonemes`, because word() indexes the
  // created phonemes with it. It is read only when `toned` is set.
  std::size_t toneAt = 0;
  anAccentProfile tone = accentNone;
};

// The syllable stays unstressed. Tone("na", 1, tone) puts the accent on the 'a'.
inline aTestSyllable Tone(const char *phonemes, std::size_t toneAt, anAccentProfile tone) {
  return aTestSyllable{phonemes, unstressed, true, toneAt, tone};
}

struct aTestWord {
  aTestWord() = default;
  // Not explicit, so a braced list of syllables can stand where a word is expected.
  aTestWord(std::vector<aTestSyllable> Syllables) : syllables(std::move(Syllables)) {}

  std::vector<aTestSyllable> syllables;
  bool accent = false;
  uint16_t prominence = 1024;
  aWordFateSet fate;
  aPartOfSpeech partOfSpeech = unassignedPartOfSpeech;
  anAccentProfile profile = accentHStar;
  // Bit n inserts aWordSyntax(n), so 6 gives the values 1 and 2. Bit 0 is ignored.
  uint32_t syntax = 0; // raw syntax-set word
};

// A stressed, accented one-syllable word.
inline aTestWord Accented(const char *phonemes, uint16_t prominence = 1024) {
  aTestWord word({{phonemes, primaryStress}});
  word.accent = true;
  word.prominence = prominence;
  word.fate = aWordFateSet(isAccentedFate);
  return word;
}
inline aTestWord Plain(const char *phonemes) {
  return aTestWord({{phonemes, unstressed}});
}

// Builds the tree in time order. minorPhrase() has word() create each word with its syllables and
// phonemes, then links it into the phrase levels. Both advance `clock`, so successive calls
// continue the same timeline, while `major` and `paragraph` remember where the next minor phrase
// is attached.
class anIntonationTreeBuilder {
public:
  // Lines in 1/102.4 Hz: base 80 Hz, reference 100 Hz, top 150 Hz.
  explicit anIntonationTreeBuilder(uint32_t start = 1000, uint32_t phonemeDuration = 50)
      : tree(std::make_unique<aTTSTree>(100, MakeIntonationInventory(), maleVoice)), clock(start),
        phonemeDurationField(phonemeDuration) {
    aVoice &voice = tree->currentVoiceReference();
    voice.baseLine = 8192;
    voice.referenceLine = 10240;
    voice.topLine = 15360;
  }

  // Appends a minor phrase with pauses of the given lengths; a new major
  // phrase when asked or when none exists.
  aMinorPhrase *minorPhrase(const std::vector<aTestWord> &words, bool newMajor = false, uint32_t pause = 20) {
    aTTSTree &t = *tree;
    // Stays null until the first word is made, and is used after the loop without a check, so
    // `words` must not be empty.
    aMinorPhrase *minor = nullptr;
    anAccentualPhrase *accentual = nullptr;
    anIntermediatePhrase *intermediate = nullptr;
    // With the defaults and the single word "ta", the first pause runs from 1000 to 1020, the
    // phonemes from 1020 to 1120 and the final pause from 1120 to 1140, where the next minor
    // phrase starts.
    const uint32_t silenceStart = clock;
    clock += pause;
    for (const aTestWord &test : words) {
      aWord *w = word(test);
      // The phrase nodes are created from the bottom up once the first word exists, since each
      // takes its first child and that word as arguments. Links to the parents can therefore only
      // be set afterwards. All words of one call share one accentual and one intermediate phrase.
      if (minor == nullptr) {
        accentual = t.accentualPhraseLevel().createNode<anAccentualPhrase>(t, nullptr, &t, w);
        intermediate = t.intermediatePhraseLevel().createNode<anIntermediatePhrase>(t, nullptr, &t, accentual, w);
        minor = t.minorPhraseLevel().createNode<aMinorPhrase>(t, nullptr, &t, intermediate, w,
                                                              t.speechRenderingForCurrentVoice());
        accentual->minorPhraseField = minor;
        accentual->intermediatePhraseField = intermediate;
        intermediate->minorPhraseField = minor;
        if (major == nullptr || newMajor) {
          major = t.majorPhraseLevel().createNode<aMajorPhrase>(t, nullptr, &t, minor, w);
          // One paragraph serves the whole tree; later major phrases only point back to it.
          if (paragraph == nullptr) paragraph = t.paragraphLevel().createNode<aParagraph>(t, nullptr, &t, major, w);
          major->paragraphField = paragraph;
        } else {
          major->lastMinorPhraseField = minor;
          // Only a minor phrase joining an existing major phrase is counted here; the one that
          // opens it was passed to the creation of the node.
          ++major->minorPhraseCountField;
        }
        minor->majorPhraseField = major;
      }
      w->accentualPhraseField = accentual;
      w->intermediatePhraseField = intermediate;
      w->minorPhraseField = minor;
      // The loop tests for the last syllable after linking it, so a word needs at least one
      // syllable.
      for (aSyllable *s = w->firstSyllableField;; s = static_cast<aSyllable *>(s->nextNode())) {
        s->accentualPhraseField = accentual;
        if (s == w->lastSyllableField) break;
      }
      // The end links move forward with every word, so they are right after the last one, whatever
      // the number of words.
      accentual->lastWordField = w;
      accentual->lastSyllableField = w->lastSyllableField;
      intermediate->lastWordField = w;
      minor->lastWordField = w;
      major->lastWordField = w;
      paragraph->lastWordField = w;
    }
    minor->initialSilence().startTimeField = silenceStart;
    minor->initialSilence().endTimeField = silenceStart + pause;
    minor->finalSilence().startTimeField = clock;
    minor->finalSilence().endTimeField = clock + pause;
    clock += pause;
    return minor;
  }

  aMajorPhrase *firstMajor() const { return static_cast<aMajorPhrase *>(tree->majorPhraseLevel().first()); }

  std::unique_ptr<aTTSTree> tree;
  aParagraph *paragraph = nullptr;
  aMajorPhrase *major = nullptr;
  uint32_t clock;

private:
  // Creates the word before its syllables and each syllable before its phonemes, because the lower
  // nodes point back to the higher ones. The phrase links are left to minorPhrase().
  aWord *word(const aTestWord &test) {
    aTTSTree &t = *tree;
    std::string letters;
    for (const aTestSyllable &s : test.syllables) letters += s.phonemes;
    // Positions keep counting across minor and major phrases.
    aWord *w = t.wordLevel().createNode<aWord>(t, nullptr, &t, aString(letters.c_str()), position++, aString(),
                                              aString(), aWordFeatureSet(), test.fate);
    w->partOfSpeechField = test.partOfSpeech;
    for (uint32_t bit = 1; bit < 32; ++bit)
      if (test.syntax & (1u << bit)) w->syntaxSetField.insert(aWordSyntax(bit));
    if (test.accent) {
      w->accentField = t.accentLevel().createNode<anAccent>(t, nullptr, &t, w, test.profile, test.prominence);
    }
    for (const aTestSyllable &syllable : test.syllables) {
      aSyllable *s = t.syllableLevel().createNode<aSyllable>(t, nullptr, &t, w);
      s->stressLevelField = syllable.stress;
      std::vector<aPhoneme *> made;
      for (char symbol : syllable.phonemes) {
        const aPhonemeDefinition *definition = t.phonemeInventory()->definition(symbol);
        aPhoneme *phoneme = t.phonemeLevel().createNode<aPhoneme>(
            t, nullptr, &t, definition, definition, syllable.stress, false, nucleusSegment, false, false, clock,
            clock + phonemeDurationField, phonemeDurationField, 0u, 0u, nullptr);
        clock += phonemeDurationField;
        phoneme->syllableField = s;
        made.push_back(phoneme);
      }
      // Nucleus and sonorant part both span the whole syllable, whatever the phonemes' features:
      // in "ta" they start at the 't'. front() and back() need at least one phoneme per syllable.
      s->firstPhonemeField = s->nucleusStartField = made.front();
      s->lastPhonemeField = s->nucleusEndField = made.back();
      s->sonorantStartField = made.front();
      s->sonorantEndField = made.back();
      // A tone's accent hangs on the syllable and one phoneme, apart from the word's own accent
      // above, so a word can have both.
      if (syllable.toned)
        s->accentField = t.accentLevel().createNode<anAccent>(t, nullptr, &t, syllable.tone, w, s,
                                                             made[syllable.toneAt], nullptr, uint16_t{1024});
      // Set by the first syllable only, while the last links below are overwritten by each one.
      if (w->firstSyllableField == nullptr) {
        w->firstSyllableField = s;
        w->firstPhonemeField = made.front();
      }
      w->lastSyllableField = s;
      w->lastPhonemeField = made.back();
      ++w->syllableCountField;
      w->phonemeCountField = static_cast<uint8_t>(w->phonemeCountField + made.size());
    }
    return w;
  }

  uint32_t position = 0;
  uint32_t phonemeDurationField;
};
