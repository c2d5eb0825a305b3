/*
 * Finds the base form of tagged words and refines some tags on the way. findLemmas walks the word
 * list and gives each eligible word a copy of its spelling, which lemmatize edits in place. ruleOf
 * chooses a row of Rules by the word's ending, the tag confirms or cancels that choice, and the
 * row says how much to cut and what to append. After most regular endings RestorationAction
 * decides how the stem is repaired. Tags must be set before findLemmas runs, since untagged words
 * are skipped.
 */
#include "engfe/tagging/lemmatizer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/frontend/latin1_character_classes.h"

namespace {

struct aLemmaRule {
  uint8_t cut;
  const char *text;
};

// Rules 0 to 6 are the regular endings (their texts unused); 156 and 157
// are the -ves plurals; every other rule puts its text in place of the cut.
constexpr aLemmaRule Rules[209] = {
    {0, ""}, {2, ""}, {3, ""}, {2, ""}, {3, ""}, {1, ""}, {2, ""}, {1, "um"}, {1, "on"}, {3, "en"}, {3, ""},
    {0, "n"}, {3, "us"}, {3, "ur"}, {3, "us"}, {2, ""}, {0, ""}, {1, "ve"}, {2, "othe"}, {1, "ed"}, {1, ""},
    {2, ""}, {3, "ey"}, {1, "ad"}, {1, "e"}, {2, "y"}, {2, "o"}, {0, "e"}, {0, "e"}, {3, "old"}, {3, "ell"},
    {4, "an"}, {4, "ill"}, {4, "ind"}, {3, "and"}, {2, "ead"}, {1, ""}, {0, ""}, {3, "ouse"}, {2, "ny"},
    {3, "id"}, {2, "ke"}, {3, "ide"}, {3, "ide"}, {3, "eak"}, {3, "ake"}, {3, "eal"}, {4, "rson"},
    {3, "ome"}, {0, ""}, {2, ""}, {3, "ine"}, {4, "ear"}, {3, "be"}, {4, "be"}, {1, "a"}, {3, "ear"},
    {4, "oose"}, {2, "ose"}, {3, "ise"}, {5, "bad"}, {3, "eat"}, {3, "ite"}, {3, "ive"}, {0, ""}, {3, "ive"},
    {3, "eave"}, {3, "ive"}, {3, "eeze"}, {3, "ing"}, {3, ""}, {3, ""}, {3, "e"}, {4, ""}, {3, "e"},
    {4, "ie"}, {3, "ang"}, {3, "ing"}, {3, "ing"}, {2, "ig"}, {2, "ve"}, {4, "ooth"}, {2, ""}, {3, "y"},
    {1, "us"}, {1, "o"}, {1, "e"}, {3, "ike"}, {3, "ick"}, {3, "ink"}, {3, "ink"}, {3, "ink"}, {3, "ake"},
    {3, "all"}, {4, "ful"}, {2, "be"}, {2, "im"}, {2, ""}, {2, "a"}, {2, "im"}, {2, "in"}, {2, "un"},
    {3, ""}, {3, "e"}, {5, "ead"}, {2, ""}, {1, ""}, {4, "ke"}, {4, "eak"}, {4, "ake"}, {2, ""}, {5, "ell"},
    {4, "eal"}, {2, "an"}, {3, ""}, {6, "other"}, {3, "ose"}, {2, ""}, {3, "e"}, {5, "et"}, {4, "eave"},
    {4, "eeze"}, {3, "ie"}, {2, "y"}, {2, "in"}, {3, "ear"}, {2, "in"}, {2, "in"}, {3, "y"}, {0, ""},
    {0, ""}, {5, "old"}, {3, "she"}, {4, ""}, {6, "ar"}, {3, "ey"}, {3, "y"}, {2, ""}, {1, ""}, {1, ""},
    {6, "good"}, {2, "y"}, {3, "we"}, {1, ""}, {1, "ve"}, {3, "be"}, {3, "x"}, {4, "ex"}, {3, "x"}, {1, ""},
    {3, "y"}, {2, ""}, {3, "ey"}, {2, ""}, {2, "is"}, {2, "is"}, {3, "f"}, {3, "fe"}, {1, ""}, {2, "be"},
    {2, "e"}, {1, ""}, {0, ""}, {2, "ot"}, {2, "it"}, {3, "oot"}, {1, "et"}, {2, "ave"}, {2, "ave"},
    {4, "ay"}, {4, "tch"}, {5, "each"}, {5, "uy"}, {5, "ight"}, {5, "ink"}, {5, "ing"}, {5, "eek"},
    {5, "eech"}, {1, "ght"}, {1, ""}, {2, "el"}, {1, "l"}, {1, "d"}, {4, "go"}, {2, "et"}, {2, "et"},
    {1, "ot"}, {2, "ep"}, {4, "good"}, {6, "old"}, {5, ""}, {7, "ar"}, {4, "ey"}, {4, "y"}, {3, ""},
    {1, "s"}, {2, ""}, {1, "e"}, {5, "bad"}, {4, "are"}, {8, "-in-law"}, {2, "ee"}, {2, "ow"}, {2, "y"},
    {2, "ay"}, {2, "aw"}, {1, ""}, {2, "ie"}, {2, "i"}};

// These numbers index Rules, as do those that ruleOf returns, so a row inserted in the middle of
// Rules would shift them all.
constexpr int Comparatives[] = {60, 131, 133, 134, 135, 136, 137, 139, 140};
constexpr int Superlatives[] = {188, 189, 190, 191, 192, 193, 194, 196, 198};
constexpr int Possessives[] = {132, 141, 142, 143, 160, 161, 208};

constexpr aPartOfSpeechTag LemmaTags[] = {K_JJ,  K_NNS, K_RB,  K_VBN,  K_VBD, K_VBG, K_PP_PS, K_BEZ, K_BEDZ,
                                          K_VBZ, K_HVD, K_BER, K_BED,  K_HVZ, K_BEN, K_DOD,   K_BEG, K_DOZ,
                                          K_BEM, K_HVG, K_HVN, K_SAIDVBD, K_RBR, K_RBT, K_JJR, K_JJT};

template <size_t N> bool Among(int Rule, const int (&Rules)[N]) {
  return std::find(std::begin(Rules), std::end(Rules), Rule) != std::end(Rules);
}

// strchr also finds the terminating zero of its string, so a zero character has to be excluded
// separately.
bool IsVowelLetter(char C) { return std::strchr("aeiou", C) != nullptr && C != '\0'; }
bool IsConsonantLetter(char C) { return C >= 'a' && C <= 'z' && !IsVowelLetter(C); }

// How to repair a stem after a regular ending was cut: 0 keep, 1 append
// "e", 2 drop a doubled consonant, 3 turn the last letter into "y".
int RestorationAction(const char *Stem, size_t Length) {
  if (Length < 2) return 0;
  char tail[4] = {};
  // Lower-cased last letters, right-aligned: tail[2] is the last one. A two-letter stem leaves
  // tail[0] zero, which counts as neither vowel nor consonant here.
  for (size_t i = 0; i < 3 && i < Length; ++i)
    tail[2 - i] = static_cast<char>(Latin1LowerCase(Stem[Length - 1 - i]));
  const char last = tail[2];
  const char before = tail[1];
  if (last == before && std::strchr("bdgmnprt", last) != nullptr) {
    static constexpr const char *Kept[] = {"add", "odd", "ebb", "egg", "err", "urr", "utt", "inn"};
    for (const char *kept : Kept)
      if (Length >= 3 && std::strncmp(tail, kept, 3) == 0) return 0;
    // "running" leaves "runn" and becomes "run", while "added" leaves "add", which the list above
    // keeps.
    return 2;
  }
  // "tried" leaves "tri" and becomes "try".
  if (last == 'i' && IsConsonantLetter(before)) return 3;
  // "freed" leaves "fre" and needs its second "e" back; "being" leaves "be", which the length test
  // keeps as it is.
  if (last == 'e' && Length >= 3 && IsConsonantLetter(before)) return 1;
  if (last == 'c' || last == 'v' || last == 'u') return 1;
  if (last == 'g' && (before == 'd' || before == 'r' || before == 'l')) return 1;
  // One syllable of consonant, vowel, consonant: the "e" was dropped.
  if (IsConsonantLetter(last) && std::strchr("wxys", last) == nullptr && IsVowelLetter(before) &&
      (Length == 2 || IsConsonantLetter(tail[0]))) {
    // Runs of vowels stand for syllables: "making" leaves "mak" with one run and becomes "make",
    // while "visiting" leaves "visit" with two and is kept.
    int groups = 0;
    for (size_t i = 0; i < Length; ++i) {
      const char c = Latin1LowerCase(Stem[i]);
      groups += IsVowelLetter(c) && (i == 0 || !IsVowelLetter(Latin1LowerCase(Stem[i - 1])));
    }
    if (groups == 1) return 1;
  }
  return 0;
}

} // namespace

bool anEnglishLemmatizer::hasLemma(aPartOfSpeechTag Tag) {
  return std::find(std::begin(LemmaTags), std::end(LemmaTags), Tag) != std::end(LemmaTags);
}

void anEnglishLemmatizer::findLemmas(aCDSWord *FirstWord) {
  constexpr uint32_t NoLemmaTypes = PUNCTUATION | ESCAPE | BOUNDARY | TRANSCRIPTION;
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->next) {
    if ((word->fate & DELETED) != 0 || (word->type & NoLemmaTypes) != 0 || word->fpart == K_UNSET ||
        !hasLemma(word->fpart) || word->orthography == nullptr)
      continue;
    // lemmatize writes into its text, so the spelling is copied first. Two spare characters cover
    // the largest growth in Rules: {1, "ght"} and {2, "othe"} each append two more than they cut.
    word->lemma = engctree::newString(stores, word->orthography, 2);
    // fpart goes in by reference, so the word's own tag can change: "taller" tagged K_JJ gets the
    // lemma "tall" and the tag K_JJR.
    lemmatize(word->lemma, word->fpart);
  }
}

char *anEnglishLemmatizer::lemmatize(char *Text, aPartOfSpeechTag &Tag) {
  const size_t length = std::strlen(Text);
  int rule = ruleOf(Text, length);
  switch (rule) {
  case 0:
    // A K_NNS word in -i without a rule of its own keeps its spelling, but its tag becomes K_NP if
    // it starts with a capital and K_NN otherwise.
    if (Tag == K_NNS && length > 0 &&
        (Text[length - 1] == 'i' || (length >= 4 && std::strcmp(Text + length - 3, "men") == 0)))
      Tag = IsLatin1UpperCase(Text[0]) ? K_NP : K_NN;
    break;
  // A regular ending counts only when the tag agrees: "red" tagged K_JJ matches "ed" but falls
  // back to rule 0 and stays whole.
  case 1: if (Tag != K_VBD && Tag != K_VBN) rule = 0; break;
  case 2: if (Tag != K_VBG) rule = 0; break;
  case 3:
  case 4: {
    const bool comparative = rule == 3;
    if (Tag == K_JJ || Tag == (comparative ? K_JJR : K_JJT)) Tag = comparative ? K_JJR : K_JJT;
    else if (Tag == K_RB || Tag == (comparative ? K_RBR : K_RBT)) Tag = comparative ? K_RBR : K_RBT;
    else rule = 0;
    break;
  }
  case 5:
  case 6: if (Tag != K_NNS && Tag != K_VBZ) rule = 0; break;
  case 156:
  // The tag settles how -ves is undone: "leaves" as K_VBZ loses only its "s" and gives "leave"; as
  // K_NNS it keeps rule 156 and gives "leaf".
  case 157: if (Tag == K_VBZ) rule = 5; else if (Tag != K_NNS) rule = 0; break;
  default:
    // Irregular forms impose their tag: "better" becomes K_RBR if it was tagged K_RB, and K_JJR
    // under any other tag.
    if (Among(rule, Comparatives)) Tag = Tag == K_RB ? K_RBR : K_JJR;
    else if (Among(rule, Superlatives)) Tag = Tag == K_RB ? K_RBT : K_JJT;
    else if (Among(rule, Possessives)) Tag = K_PP_PS;
    break;
  }
  if (rule == 0) return Text;
  // Without this limit, a cut longer than the word would wrap stem round to a huge index.
  const size_t cut = std::min<size_t>(Rules[rule].cut, length);
  const size_t stem = length - cut;
  Text[stem] = '\0';
  if (rule > 6) {
    std::strcpy(Text + stem, Rules[rule].text);
  } else if (rule != 5) {
    switch (RestorationAction(Text, stem)) {
    case 1: std::strcpy(Text + stem, "e"); break;
    // RestorationAction returns 2 or 3 only for stems of at least two letters, so stem - 1 is a
    // valid index.
    case 2: Text[stem - 1] = '\0'; break;
    case 3: Text[stem - 1] = 'y'; break;
    default: break;
    }
  }
  return Text;
}
