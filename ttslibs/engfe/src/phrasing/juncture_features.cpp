// The 44 juncture features of a word and the tag classes they read.
#include <array>
#include <initializer_list>
#include <utility>

#include "engfe/phrasing/phrase_boundaries.h"

namespace {

using aTagCategories = std::array<uint8_t, PartOfSpeechTagCount>;

struct aTagGroup {
  uint8_t category;
  std::initializer_list<aPartOfSpeechTag> tags;
};

// Every tag starts at Other and the groups then overwrite it, so a tag named in two groups would
// keep the category of the later one.
aTagCategories MakeClass(std::initializer_list<aTagGroup> Groups, uint8_t Other) {
  aTagCategories categories;
  categories.fill(Other);
  for (const aTagGroup &group : Groups)
    for (aPartOfSpeechTag tag : group.tags) categories[static_cast<size_t>(tag)] = group.category;
  return categories;
}

// Classes A to G, in feature order.
const std::array<aTagCategories, 7> &TagClasses() {
  // Built once, on the first call, and shared by later calls; index 0 is class A and index 6 class
  // G. The categories stay within 1 to 32, the range that a set node of the boundary tree can
  // test.
  static const std::array<aTagCategories, 7> classes = {
      MakeClass({{1, {K_DO}}, {2, {K_HV}}, {3, {K_HVD}}, {4, {K_HVZ}}, {5, {K_MD}}, {6, {K_SAIDVBD}},
                 {7, {K_VB}}, {8, {K_VBD, K_DOD}}, {9, {K_VBG, K_HVG}}, {10, {K_VBN, K_HVN}},
                 {11, {K_VBZ, K_DOZ}}},
                12),
      MakeClass({{1, {K_BE}}, {2, {K_BED}}, {3, {K_BEDZ}}, {4, {K_BEG}}, {5, {K_BEM}}, {6, {K_BEN}},
                 {7, {K_BER}}, {8, {K_BEZ}}},
                9),
      MakeClass({{1, {K_ABN}}, {2, {K_DT}}, {3, {K_DTI}}, {4, {K_DTS}}, {5, {K_DTX}},
                 {6, {K_JJ, K_PP_PS, K_AP, K_JJR, K_JJT}}, {7, {K_QL}},
                 {8, {K_RB, K_NR, K_ABL, K_QLP, K_RBR, K_RBT}}},
                9),
      MakeClass({{1, {K_AST}}, {2, {K_PS}}, {3, {K_NONE}}, {4, {K_AT}}, {5, {K_CC}}, {6, {K_CD}},
                 {7, {K_CS}}, {8, {K_EX}}, {9, {K_FORIN}}, {10, {K_IN, K_OFIN}}, {11, {K_ININ}},
                 {13, {K_ONIN}}, {14, {K_RP, K_PART}}, {15, {K_TO}}, {16, {K_TOIN}}, {17, {K_UH}}},
                18),
      MakeClass({{1, {K_NN, K_NN_PS}}, {2, {K_NNS, K_NNS_PS}}, {3, {K_NP, K_NP_PS}}, {4, {K_PN}}}, 5),
      MakeClass({{1, {K_PPL}}, {2, {K_PPLS}}, {3, {K_PPO}}, {4, {K_PPS}}, {5, {K_PPSS}}}, 6),
      MakeClass({{1, {K_WP_PS}}, {2, {K_WDT}}, {3, {K_WPS, K_WPO}}, {4, {K_WRB, K_WQL}}}, 5),
  };
  return classes;
}

// Class A read two tags further on; the last two tags have category 0.
const aTagCategories &ShiftedVerbClass() {
  static const aTagCategories shifted = [] {
    aTagCategories categories{};
    // The bound keeps tag + 2 inside the array: tag 10, for instance, takes class A's category of
    // tag 12.
    for (int tag = 0; tag + 2 < PartOfSpeechTagCount; ++tag)
      categories[static_cast<size_t>(tag)] = TagClasses()[0][static_cast<size_t>(tag + 2)];
    return categories;
  }();
  return shifted;
}

aPartOfSpeechTag PhrasingTag(const aCDSWord *Word) {
  // A missing word or a tag outside the enumeration becomes K_NONE, so the result can index a
  // category array.
  if (Word == nullptr || Word->fpart < 0 || Word->fpart >= PartOfSpeechTagCount) return K_NONE;
  return Word->fpart;
}

// The order of the tests decides when several flags are set: accented wins over clitic and clitic
// over deaccented, so a word that is both clitic and deaccented gives 1.
uint32_t FateCategory(const aCDSWord *Word) {
  if (Word == nullptr) return 4;
  if ((Word->fate & ACCENTED) != 0) return 3;
  if ((Word->fate & CLITIC) != 0) return 1;
  if ((Word->fate & DEACCENTED) != 0) return 2;
  return 4;
}

bool StartsOrIsNominal(const aCDSWord *Word) {
  return Word != nullptr && ((Word->syntax & NPHRASE_LEFT) != 0 || isUnmarkedNominal(*Word));
}

uint32_t CountAlongRnext(const aCDSWord &Word, bool Syllables) {
  uint32_t count = 0;
  // Counting starts at Word itself, so the total covers the whole sentence only when Word is its
  // first word.
  for (const aCDSWord *word = &Word; word != nullptr; word = word->rnext)
    count += Syllables ? static_cast<uint32_t>(word->nsyl) : 1;
  return count;
}

// The word's syllables with a stress accepted by Counts.
template <typename aTest> uint32_t CountSyllables(const aCDSWord &Word, aTest Counts) {
  uint32_t count = 0;
  for (const aCDSSyllable *syllable = Word.first_syl; syllable != nullptr; syllable = syllable->next) {
    if (Counts(syllable->stress)) ++count;
    // Tested after the count, so last_syl itself is included and a syllable linked beyond it is
    // not.
    if (syllable == Word.last_syl) break;
  }
  return count;
}

} // namespace

bool isUnmarkedNominal(const aCDSWord &Word) {
  if ((Word.syntax & NPHRASE) != 0) return false;
  switch (Word.fpart) {
  case K_NN: case K_NP: case K_NNS: case K_PPS: case K_PPSS: case K_PPO:
  case K_WPS: case K_PN: case K_NR: case K_PPL: case K_PPLS: case K_WPO:
    return true;
  default:
    return false;
  }
}

bool isPhrasingRealWord(const aCDSWord &Word) {
  return (Word.type & (PUNCTUATION | ESCAPE | BOUNDARY | TONE)) == 0 && (Word.tokflags & MUCHOWHITE) == 0;
}

uint32_t JunctureMissingValue(int Feature) {
  if (Feature <= 1) return 4;
  if (Feature == 2) return ShiftedVerbClass()[K_NONE];
  if (Feature < 30) {
    // Features 3 to 8 use classes B to G, and from 9 on the seven classes repeat: feature 24 gives
    // (24 - 9) % 7 = 1, class B, whose category for K_NONE is 9.
    const int classIndex = Feature < 9 ? Feature - 2 : (Feature - 9) % 7;
    return TagClasses()[static_cast<size_t>(classIndex)][K_NONE];
  }
  return 0;
}

// Several features from 30 on change counters when they are read. Ask for them once per word, in
// ascending order and starting at the sentence's first word: 32 uses the total stored by 30, and
// 36 the values left by 34 and 35.
uint32_t engphras::computeJunctureFeature(int Feature, uint32_t MissingValue, const aCDSWord &Word) {
  const aCDSWord *next = Word.rnext;
  if (Feature == 0) return FateCategory(&Word);
  if (Feature == 1) return next == nullptr ? MissingValue : FateCategory(next);
  if (Feature < 30) {
    const aCDSWord *subject = nullptr;
    int classIndex = 0;
    if (Feature < 9) {
      subject = Word.rlast;
      classIndex = Feature - 2;
    } else {
      static constexpr int firsts[3] = {9, 16, 23};
      const int group = (Feature - 9) / 7;
      // Each group of seven looks one word further right. Feature 18 is in group (18 - 9) / 7 = 1,
      // so it reads the next word, and 18 - 16 = 2 picks class C.
      const aCDSWord *const subjects[3] = {&Word, next, next == nullptr ? nullptr : next->rnext};
      subject = subjects[group];
      classIndex = Feature - firsts[group];
    }
    if (subject == nullptr) return MissingValue;
    const auto tag = static_cast<size_t>(PhrasingTag(subject));
    return Feature == 2 ? ShiftedVerbClass()[tag] : TagClasses()[static_cast<size_t>(classIndex)][tag];
  }
  switch (Feature) {
  case 30:
    // Zero stands for "not counted yet", so the count is made at the first word asked about and
    // kept until clearCounters.
    if (sentenceWordCount == 0) sentenceWordCount = CountAlongRnext(Word, false);
    return sentenceWordCount;
  case 31:
    return ++wordOrdinal;
  case 32:
    // Counts down from the total stored by feature 30: with five words, the first gives 4 and the
    // second 3.
    if (wordsRemaining > 0) return --wordsRemaining;
    wordsRemaining = sentenceWordCount - 1;
    return wordsRemaining;
  case 33:
    // At the end of a noun phrase the value is 3 if another nominal follows directly and 2 if not.
    // Elsewhere it is 1 just before a nominal, 4 inside a noun phrase and 5 outside.
    if ((Word.syntax & NPHRASE_RIGHT) != 0 || isUnmarkedNominal(Word)) return StartsOrIsNominal(next) ? 3 : 2;
    if (StartsOrIsNominal(next)) return 1;
    return (Word.syntax & NPHRASE) != 0 ? 4 : 5;
  case 34:
    if (isUnmarkedNominal(Word) || (Word.syntax & NPHRASE) != 0) return ++npRunLength;
    npRunLength = 0;
    return 0;
  case 35:
    // The length is measured at the left edge of a noun phrase and kept for the words inside it,
    // so each word of a three-word phrase gives 3. A lone nominal gives 1, a word outside gives 0.
    if (isUnmarkedNominal(Word)) {
      npLength = 1;
    } else if ((Word.syntax & NPHRASE_LEFT) != 0) {
      npLength = 0;
      for (const aCDSWord *word = &Word; word != nullptr; word = word->rnext) {
        ++npLength;
        if ((word->syntax & NPHRASE_RIGHT) != 0) break;
      }
    } else if ((Word.syntax & NPHRASE) == 0) {
      npLength = 0;
    }
    return npLength;
  case 36:
    // Integer division: the words of a three-word noun phrase that follows a word outside one give
    // 1/3, 2/3 and 3/3, that is 0, 0 and 1. The zero test guards the division.
    return npLength == 0 ? 0 : npRunLength / npLength;
  case 37:
    cumulativeSyllables += static_cast<uint32_t>(Word.nsyl);
    return cumulativeSyllables;
  case 38:
    primaryStressCount = CountSyllables(Word, [](int32_t Stress) { return Stress == 1; });
    cumulativePrimaryStress += primaryStressCount;
    return cumulativePrimaryStress;
  case 39:
    stressedCount = CountSyllables(Word, [](int32_t Stress) { return Stress == 1 || Stress == 2; });
    cumulativeStressed += stressedCount;
    return cumulativeStressed;
  case 40: {
    const int32_t stress = Word.last_syl == nullptr ? 0 : Word.last_syl->stress;
    return stress == 1 || stress == 2 ? static_cast<uint32_t>(stress) : 3;
  }
  case 41: {
    ++wordsSincePunctuation;
    // Saved before the update, so a word before punctuation is still measured against the earlier
    // stretch. After a stretch of four words, the next three give 0 and the fourth 4 / 4 = 1,
    // unless punctuation follows it, which resets the count and gives 0.
    const uint32_t oldStretch = previousStretchLength;
    if ((Word.type & PREPUNCT) != 0) {
      previousStretchLength = wordsSincePunctuation;
      wordsSincePunctuation = 0;
    }
    return oldStretch == 0 ? 0 : wordsSincePunctuation / oldStretch;
  }
  case 42:
    return (Word.type & PREPUNCT) != 0 ? 2 : 1;
  case 43:
    if (sentenceSyllableCount == 0) sentenceSyllableCount = CountAlongRnext(Word, true);
    return sentenceSyllableCount;
  default:
    return MissingValue;
  }
}
