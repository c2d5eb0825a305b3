// The universal factors: one access function per row that has one, and the
// table of all 107 rows.

#include "mldurcom/universal_factors.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "factor_context.h"

namespace {

using A = uint16_t;

// ---- writing values

A Int(anOperand *V, std::initializer_list<int32_t> Values) {
  // Values are written in list order, and the count is what the access function returns to its
  // caller. V must have room for the whole list.
  A n = 0;
  for (int32_t value : Values) V[n++].setInteger(value);
  return n;
}
// The text is copied into the operand, so callers may pass a local buffer. It must not be null.
A Str(anOperand *V, const char *Text) {
  V[0].setString(Text);
  return 1;
}
// Leaves the excluded words at zero: a phone's value states what it has, and exclusions come from
// the pattern.
A Features(anOperand *V, const aPhonemeFeatureSet &Set) {
  V[0].setFeatureSet(Set.highWord(), Set.lowWord());
  return 1;
}
int32_t Flag(uint32_t Count) { return Count > 0 ? 1 : 0; }
// The limit applies before the cast, so a large count cannot turn negative.
int32_t Cap(uint32_t Count, uint32_t Limit) { return static_cast<int32_t>(std::min(Count, Limit)); }

// ---- the phone and its neighbours

aPhonemeFeatureSet FeaturesOf(const anAbstractPhoneme *Phoneme) {
  // A missing phoneme and a phoneme without definition both give the empty set, so each feature
  // test on them fails.
  const aPhonemeDefinition *definition = Phoneme != nullptr ? Phoneme->definition() : nullptr;
  return definition != nullptr ? definition->phonemeFeatureSet() : aPhonemeFeatureSet();
}
bool Has(const anAbstractPhoneme *Phoneme, aPhonemeFeature Feature) {
  return Phoneme != nullptr && FeaturesOf(Phoneme).contains(Feature);
}

// The phoneme Steps away (split off), or null.
anAbstractPhoneme *Neighbour(const aPhoneCursor &Phone, int32_t Steps) {
  aPhoneCursor to;
  // The sign of Steps picks the direction, and the walk itself takes a positive count.
  int32_t taken = Steps > 0 ? aPhoneCursor::advance(Steps, Phone, to, false)
                            : aPhoneCursor::retreat(-Steps, Phone, to, false);
  // A walk cut short by the end of the tree counts as no neighbour: with one sound left, Steps 2
  // gives null and not that sound.
  return taken == (Steps > 0 ? Steps : -Steps) ? to.phoneme : nullptr;
}

A NeighbourSymbol(const aPhoneCursor &Phone, int32_t Steps, anOperand *V, bool WithClosure) {
  anAbstractPhoneme *neighbour = Neighbour(Phone, Steps);
  // The star stands for a neighbour beyond the tree. Four characters just hold a symbol, "cl" and
  // the terminator.
  char image[4] = {'*', '\0', '\0', '\0'};
  if (neighbour != nullptr) {
    image[0] = neighbour->symbol();
    // Depends on the neighbour being a stop, not on the part the cursor is at: with closures asked
    // for, a following t reads "tcl", otherwise "t".
    if (WithClosure && IsStopPhoneme(*neighbour)) std::strcpy(image + 1, "cl");
  }
  return Str(V, image);
}

A NeighbourFeatures(const aPhoneCursor &Phone, int32_t Steps, anOperand *V) {
  anAbstractPhoneme *neighbour = Neighbour(Phone, Steps);
  // Beyond the tree the neighbour counts as silence, so patterns that require silence match at
  // both ends of the text.
  return neighbour != nullptr ? Features(V, FeaturesOf(neighbour)) : Features(V, aPhonemeFeatureSet(isSilence));
}

// The distance is a template argument because a table row holds a plain function pointer, which
// has no place for it.
template <int32_t Steps> A NeighbourSymbolAt(aPhoneCursor P, anOperand *V) { return NeighbourSymbol(P, Steps, V, false); }
template <int32_t Steps> A NeighbourFeaturesAt(aPhoneCursor P, anOperand *V) { return NeighbourFeatures(P, Steps, V); }

// Uses the phoneme without a check; Guarded keeps null cursors away from the access functions. A
// stop gives "tcl" at its closure and plain "t" at its burst.
A Phone(aPhoneCursor P, anOperand *V) {
  char image[4] = {P.phoneme->symbol(), '\0', '\0', '\0'};
  if (P.part == closurePart) std::strcpy(image + 1, "cl");
  return Str(V, image);
}
A PhoneType(aPhoneCursor P, anOperand *V) { return Features(V, FeaturesOf(P.phoneme)); }
A NextPhoneWithClosure(aPhoneCursor P, anOperand *V) { return NeighbourSymbol(P, 1, V, true); }

int32_t StressNumber(aStressLevel Level, bool Syllable) {
  switch (Level) {
  case primaryStress: return 1;
  case secondaryStress: return 2;
  // Syllables fold tertiary stress into 2, while phones keep it apart as 3.
  case tertiaryStress: return Syllable ? 2 : 3;
  default: return 0; // unstressed, and any level outside the four
  }
}
A PhoneStress(aPhoneCursor P, anOperand *V) { return Int(V, {StressNumber(P.phoneme->stressLevel(), false)}); }

A GermanLowSchwaFlag(aPhoneCursor P, anOperand *V) {
  anAbstractPhoneme *next = Neighbour(P, 1);
  // 1 needs both a vowel here and the symbol '^' on the next sound; at the end of the tree it is
  // 0.
  return Int(V, {Has(P.phoneme, isVowel) && next != nullptr && next->symbol() == '^' ? 1 : 0});
}
A FrenchLiaisonPhone(aPhoneCursor P, anOperand *V) { return Int(V, {Has(P.phoneme, isLiaison) ? 1 : 0}); }
// Keeps a function in the row but writes nothing, so the caller sees a count of 0 and not a null
// access function.
A NoValue(aPhoneCursor, anOperand *) { return 0; }
// The same text for whatever phone is asked about, as in Func below.
A Junk(aPhoneCursor, anOperand *V) { return Str(V, "JUNK"); }
A Func(aPhoneCursor, anOperand *V) { return Str(V, "FUNC"); }

// ---- places

A Boundary(aPhoneCursor P, anOperand *V, bool Left, bool WithMajor) {
  aSyllable *syllable = SyllableOf(P);
  // A silence, or a phoneme without syllable, has no boundary; past this line the phoneme is known
  // to be there.
  if (syllable == nullptr) return Str(V, "N");
  aPhoneme *phoneme = PhonemeOf(P);
  aWord *word = syllable->word();
  aMinorPhrase *minor = word->minorPhrase();
  auto edge = [&](aPhoneme *first, aPhoneme *last) { return phoneme == (Left ? first : last); };
  // The widest unit is tested first, because the first phoneme of a major phrase also begins its
  // minor phrase, word and syllable. Such a phoneme gives "M" on the left; without WithMajor it
  // gives "m".
  if (WithMajor && edge(minor->majorPhrase()->firstPhoneme(), minor->majorPhrase()->lastPhoneme())) return Str(V, "M");
  if (edge(minor->firstPhoneme(), minor->lastPhoneme())) return Str(V, "m");
  if (edge(word->firstPhoneme(), word->lastPhoneme())) return Str(V, "W");
  if (edge(syllable->firstPhoneme(), syllable->lastPhoneme())) return Str(V, "S");
  return Str(V, "N");
}
A LeftBoundary(aPhoneCursor P, anOperand *V) { return Boundary(P, V, true, true); }
A RightBoundary(aPhoneCursor P, anOperand *V) { return Boundary(P, V, false, true); }
A ALTLeftBoundary(aPhoneCursor P, anOperand *V) { return Boundary(P, V, true, false); }
A ALTRightBoundary(aPhoneCursor P, anOperand *V) { return Boundary(P, V, false, false); }

// The context factors: counts around the phone as flags or capped at 2;
// zeros for a silence.
using C = aPhoneContext;
// Writes one value per named count, in the order of the template arguments, so that order is part
// of the row's meaning. With pP 1, pS 0 and pW 3, the order pP, pS, pW gives 1, 0, 1 as flags and
// 1, 0, 2 when capped.
template <bool Capped, uint32_t C::*... Counts> A Context(aPhoneCursor P, anOperand *V) {
  // Taken once for the row, since each call walks several levels of the tree.
  const aPhoneContext c = PhoneContext(P);
  A n = 0;
  ((V[n++].setInteger(Capped ? Cap(c.*Counts, 2) : Flag(c.*Counts))), ...);
  return n;
}

// Counts within the word, minor or major phrase; 0 for a silence.
enum aUnit { wordUnit, minorUnit, majorUnit };
uint32_t SyllablesOf(aPhoneCursor P, aUnit Unit, bool After) {
  aSyllable *syllable = SyllableOf(P);
  // Also spares the parent links below a null syllable.
  if (syllable == nullptr) return 0;
  aWord *word = syllable->word();
  aSyllable *first = word->firstSyllable(), *last = word->lastSyllable();
  // The word's range is the default and a wider unit replaces both ends. This works because
  // syllables are linked along their whole level, across words and phrases.
  if (Unit == minorUnit) first = word->minorPhrase()->firstSyllable(), last = word->minorPhrase()->lastSyllable();
  if (Unit == majorUnit) {
    aMajorPhrase *major = word->minorPhrase()->majorPhrase();
    first = major->firstSyllable(), last = major->lastSyllable();
  }
  // The walk runs forward in both cases, so the phone's syllable is its start when counting after
  // and its end when counting before.
  return After ? NodesBetween<aTreeNode>(syllable, last) : NodesBetween<aTreeNode>(first, syllable);
}
// After true counts the syllables that follow the phone's. The PrecedingSyls rows of the table
// pass true and the FollowingSyls rows false, so go by the argument and not by the row name. With
// 3 syllables to count, limits 1, 2 and 3 give 1, 2 and 3.
template <aUnit Unit, bool After, uint32_t Limit> A SyllableCount(aPhoneCursor P, anOperand *V) {
  return Int(V, {Cap(SyllablesOf(P, Unit, After), Limit)});
}
// Here After true goes with the FollowingPhones rows and false with the PrecedingPhones rows.
template <bool After, uint32_t Limit> A PhoneCount(aPhoneCursor P, anOperand *V) {
  aPhoneContext c = PhoneContext(P);
  return Int(V, {Cap(After ? c.fP : c.pP, Limit)});
}

// Syllables of the word from the phone's to the first stressed one.
template <bool Forward, uint32_t Limit> A StressDistance(aPhoneCursor P, anOperand *V) {
  // Stays 0 for a phone without syllable, so these rows still write a value for a silence.
  uint32_t distance = 0;
  if (aSyllable *syllable = SyllableOf(P)) {
    aWord *word = syllable->word();
    const aSyllable *end = Forward ? word->lastSyllable() : word->firstSyllable();
    for (const aSyllable *s = syllable;; ++distance) {
      // Tested before the end of the word, so a stressed last syllable still counts. From the
      // first of three syllables of which only the third is stressed, the forward distance is 2; a
      // phone in a stressed syllable gets 0.
      if (s->stressLevelField != unstressed) break;
      if (s == end) {
        // No stress in that direction gives 0, the same value as a stress on the phone's own
        // syllable.
        distance = 0;
        break;
      }
      // The loop header advances only the distance; the syllable moves here, after the end test,
      // and so never leaves the word.
      s = static_cast<const aSyllable *>(Forward ? s->nextNodeField : s->previousNodeField);
    }
  }
  return Int(V, {Cap(distance, Limit)});
}

// ---- rows without a value for a silence or a phoneme without syllable

A SyllableStress2(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  // Returning 0 means that no value was written, which differs from writing the value 0 for an
  // unstressed syllable. The rows below that test for a null syllable do the same.
  return s == nullptr ? 0 : Int(V, {StressNumber(s->stressLevelField, true)});
}
A SyllableStress1(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  // Relies on the order of the stress levels: what compares above unstressed counts as stressed.
  return s == nullptr ? 0 : Int(V, {s->stressLevelField > unstressed ? 1 : 0});
}
A WordAccent(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  if (s == nullptr) return 0;
  const aWordFateSet &fate = s->word()->fateSetField;
  // Accented is asked first, so a word with both fates gives 1 and not -1.
  return Int(V, {fate.contains(isAccentedFate) ? 1 : fate.contains(isCliticFate) ? -1 : 0});
}
A WordPartOfSpeech(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  return s == nullptr ? 0 : Str(V, s->word()->partOfSpeechStringField.text());
}
const char *SegmentLetter(aSegment Segment) {
  // "O" is the answer for whatever is neither nucleus nor coda, so a phoneme with no segment set
  // reads as onset.
  return Segment == nucleusSegment ? "N" : Segment == codaSegment ? "C" : "O";
}
A LocationInSyllable(aPhoneCursor P, anOperand *V) {
  return SyllableOf(P) == nullptr ? 0 : Str(V, SegmentLetter(PhonemeOf(P)->segmentField));
}
A ALTLocationInSyllable(aPhoneCursor P, anOperand *V) {
  if (SyllableOf(P) == nullptr) return 0;
  const aPhoneme *phoneme = PhonemeOf(P);
  // Neighbours are whole phonemes and may lie in other syllables or words, or be silences.
  const anAbstractPhoneme *next = Neighbour(P, 1), *before = Neighbour(P, -1), *beforeBefore = Neighbour(P, -2);
  // Asks for a consonant before a vowel, with a vowel right before it or one sound further back.
  // In the second case the sound between must not be nasal and must be a lateral, or a sonorant
  // that is retroflex or a trill. So a consonant between l and a vowel gives "B" if a vowel
  // precedes the l; with n in place of l it gives its segment letter.
  bool intervocalic = Has(phoneme, isConsonant) && Has(next, isVowel) && before != nullptr &&
                      (Has(before, isVowel) ||
                       (Has(beforeBefore, isVowel) && !Has(before, isNasal) &&
                        (Has(before, isLateral) ||
                         (Has(before, isSonorant) && (Has(before, isRetroflex) || Has(before, isTrill))))));
  return Str(V, intervocalic ? "B" : SegmentLetter(phoneme->segmentField));
}
A OpenSyllable(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  return s == nullptr ? 0 : Int(V, {s->codaStartField == nullptr ? 1 : 0});
}
A ConstituentType(aPhoneCursor P, anOperand *V, bool Onset) {
  aSyllable *s = SyllableOf(P);
  if (s == nullptr) return 0;
  aPhoneme *start = Onset ? s->onsetStartField : s->codaStartField, *end = Onset ? s->onsetEndField : s->codaEndField;
  // "X" for no constituent, "S" for a single phoneme, "C" for more. The ends are phonemes and not
  // cursors, so a lone stop is "S" although it has a closure and a burst.
  return Str(V, start == nullptr ? "X" : start == end ? "S" : "C");
}
A OnsetType(aPhoneCursor P, anOperand *V) { return ConstituentType(P, V, true); }
A CodaType(aPhoneCursor P, anOperand *V) { return ConstituentType(P, V, false); }
A SpanishPhraseLength(aPhoneCursor P, anOperand *V) {
  if (SyllableOf(P) == nullptr) return 0;
  const aPhoneContext c = PhoneContext(P);
  // The two counts leave out the phone's own word, so a sum above 7 means at least nine words:
  // eight give 1, nine give 2.
  return Int(V, {c.pWm + c.fWm > 7 ? 2 : 1});
}

// ---- tones and prominence

// The syllable's accent profile, or Default without a syllable or accent.
int32_t ToneOf(const aSyllable *Syllable, int32_t Default) {
  return Syllable != nullptr && Syllable->accentField != nullptr ? static_cast<int32_t>(Syllable->accentField->profile())
                                                                 : Default;
}
// The syllable before or after the phone's in its major phrase.
const aSyllable *NeighbourSyllable(aPhoneCursor P, bool Forward) {
  aSyllable *s = SyllableOf(P);
  if (s == nullptr) return nullptr;
  aMajorPhrase *major = s->word()->minorPhrase()->majorPhrase();
  // The links run on into the next major phrase, so the phrase's edge must be tested before
  // following one. A tone from beyond it thus becomes the default.
  if (s == (Forward ? major->lastSyllable() : major->firstSyllable())) return nullptr;
  return static_cast<const aSyllable *>(Forward ? s->nextNodeField : s->previousNodeField);
}
A Tone(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  // Without an accent this row writes no value, unlike ToneWithDefault, which writes its default
  // instead.
  return s == nullptr || s->accentField == nullptr ? 0 : Int(V, {ToneOf(s, 0)});
}
template <int32_t Default> A ToneWithDefault(aPhoneCursor P, anOperand *V) { return Int(V, {ToneOf(SyllableOf(P), Default)}); }
template <bool Forward, int32_t Default> A NeighbourTone(aPhoneCursor P, anOperand *V) {
  // One default serves three cases: a phone without syllable, the edge of the major phrase and a
  // neighbour without accent.
  return Int(V, {ToneOf(NeighbourSyllable(P, Forward), Default)});
}
A Prominence(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  if (s == nullptr) return 0;
  // A syllable without accent gives the NoProminence number itself, whereas an accent whose
  // prominence equals that number gives 0 below.
  if (s->accentField == nullptr) return Int(V, {NoProminence});
  uint16_t p = s->accentField->prominence();
  // Rounds to the nearest multiple of 1024, halves going up: 1535 gives 1 and 1536 gives 2.
  return Int(V, {p == NoProminence ? 0 : static_cast<int32_t>(p / 1024.0 + 0.5)});
}

// ---- syllable patterns

template <bool Glides, bool Collapsed> A SyllablePattern(aPhoneCursor P, anOperand *V) {
  aSyllable *s = SyllableOf(P);
  if (s == nullptr) return 0;
  constexpr std::size_t longest = 31;
  // Zeroed and longer than the 31 letters that put lets in, so the text ends properly however long
  // the syllable is; further letters are dropped.
  char pattern[longest + 2] = {};
  std::size_t n = 0;
  auto put = [&](char letter) {
    if (n < longest) pattern[n++] = letter;
  };
  for (const aPhoneme *phoneme = s->firstPhoneme();; phoneme = static_cast<const aPhoneme *>(phoneme->nextNodeField)) {
    // The last letter written, not the last phoneme's class, and null at the start of the
    // syllable.
    const char last = n > 0 ? pattern[n - 1] : '\0';
    // The order of the tests decides for a phoneme with several features: a glide is "G" where
    // Glides is set, otherwise the consonant and vowel tests judge it.
    if (Glides && Has(phoneme, isGlide) && !(Collapsed && last == 'G')) put('G');
    else if (Has(phoneme, isConsonant) && !(Collapsed && last == 'C')) put('C');
    else if (Has(phoneme, isVowel)) {
      // A diphthong takes two letters: without Collapsed and with Glides, a stop, a glide and a
      // diphthong give "CGVV".
      put('V');
      if (Has(phoneme, isDiphthong)) put('V');
    } else put('X');
    // Tested after the letter is written, so the last phoneme is part of the pattern. The second
    // condition ends the loop where the level itself ends.
    if (phoneme == s->lastPhonemeField || phoneme->nextNodeField == nullptr) break;
  }
  return Str(V, pattern);
}

// Pastes the type into an enumerator, string becoming stringOperand. An access function with a
// comma in its template arguments needs parentheses around it, or the preprocessor would split it
// into several arguments.
#define ROW(name, type, access) {#name, type##Operand, access}
// A row with a name and a number but no function; its type reads as integer.
#define NONE(name) {#name, integerOperand, nullptr}

// A row's number is its place here, counted from 0. Duration files refer to rows by number, so a
// row inserted or moved would shift the meaning of the ones after it.
constexpr aUniversalFactor universalFactors[] = {
    ROW(Phone, string, Phone),
    ROW(NextPhone, string, NeighbourSymbolAt<1>),
    ROW(PrevPhone, string, NeighbourSymbolAt<-1>),
    ROW(NextNextPhone, string, NeighbourSymbolAt<2>),
    ROW(PrevPrevPhone, string, NeighbourSymbolAt<-2>),
    ROW(PhoneType, featureSet, PhoneType),
    ROW(NextPhoneType, featureSet, NeighbourFeaturesAt<1>),
    ROW(NextNextPhoneType, featureSet, NeighbourFeaturesAt<2>),
    ROW(NextNextNextPhoneType, featureSet, NeighbourFeaturesAt<3>),
    ROW(PrevPhoneType, featureSet, NeighbourFeaturesAt<-1>),
    ROW(PrevPrevPhoneType, featureSet, NeighbourFeaturesAt<-2>),
    ROW(PrevPrevPrevPhoneType, featureSet, NeighbourFeaturesAt<-3>),
    NONE(PrevVowelStress),
    NONE(VowelStress),
    NONE(NextVowelStress),
    ROW(PhoneStress, integer, PhoneStress),
    ROW(SyllableStress2, integer, SyllableStress2),
    NONE(PrevWordAccent),
    ROW(WordAccent, integer, WordAccent),
    NONE(NextWordAccent),
    ROW(LeftContextWSLocP, integer, (Context<false, &C::pW, &C::pS, &C::pL>)),
    ROW(RightContextWSLocP, integer, (Context<false, &C::fW, &C::fS, &C::fL>)),
    ROW(LeftContextPSW, integer, (Context<false, &C::pP, &C::pS, &C::pW>)),
    ROW(RightContextPSW, integer, (Context<false, &C::fP, &C::fS, &C::fW>)),
    ROW(LeftContextWSP, integer, (Context<false, &C::pW, &C::pS, &C::pP>)),
    ROW(RightContextWSP, integer, (Context<false, &C::fW, &C::fS, &C::fP>)),
    ROW(LeftContextPSW3, integer, (Context<true, &C::pP, &C::pS, &C::pW>)),
    ROW(RightContextPSW3, integer, (Context<true, &C::fP, &C::fS, &C::fW>)),
    ROW(LeftBoundary, string, LeftBoundary),
    ROW(RightBoundary, string, RightBoundary),
    ROW(ALTLeftBoundary, string, ALTLeftBoundary),
    ROW(ALTRightBoundary, string, ALTRightBoundary),
    ROW(WordPartOfSpeech, string, WordPartOfSpeech),
    ROW(FAKEWordPartOfSpeech, string, Func),
    NONE(LeftPosition),
    NONE(RightPosition),
    ROW(LocationInSyllable, string, LocationInSyllable),
    ROW(ALTLocationInSyllable, string, ALTLocationInSyllable),
    NONE(NumPhonPrecedeInWord),
    NONE(NumPhonFollowInWord),
    NONE(NumSylPrecedeInWord),
    NONE(NumSylFollowInWord),
    NONE(NumPhonPrecedeInMinor),
    NONE(NumPhonFollowInMinor),
    NONE(NumSylPrecedeInMinor),
    NONE(NumSylFollowInMinor),
    NONE(NumWordPrecedeInMinor),
    NONE(NumWordFollowInMinor),
    NONE(NumPhonPrecedeInMajor),
    NONE(NumPhonFollowInMajor),
    NONE(NumSylPrecedeInMajor),
    NONE(NumSylFollowInMajor),
    NONE(NumWordPrecedeInMajor),
    NONE(NumWordFollowInMajor),
    ROW(GermanLowSchwaFlag, integer, GermanLowSchwaFlag),
    ROW(FAKENonsense, string, Junk),
    ROW(OpenSyllable, integer, OpenSyllable),
    ROW(FrenchLiaisonPhone, integer, FrenchLiaisonPhone),
    ROW(FrenchLiaisonFollows, integer, NoValue),
    ROW(Tone, integer, Tone),
    ROW(PrevTone, integer, (NeighbourTone<false, 0>)),
    ROW(NextTone, integer, (NeighbourTone<true, 0>)),
    ROW(Prominence, integer, Prominence),
    ROW(SylTypeCV, string, (SyllablePattern<false, false>)),
    ROW(SylTypeCVG, string, (SyllablePattern<true, false>)),
    ROW(PrecedingSylsInWord1, integer, (SyllableCount<wordUnit, true, 1>)),
    ROW(PrecedingSylsInWord2, integer, (SyllableCount<wordUnit, true, 2>)),
    ROW(PrecedingSylsInWord3, integer, (SyllableCount<wordUnit, true, 3>)),
    ROW(FollowingSylsInWord1, integer, (SyllableCount<wordUnit, false, 1>)),
    ROW(FollowingSylsInWord2, integer, (SyllableCount<wordUnit, false, 2>)),
    ROW(FollowingSylsInWord3, integer, (SyllableCount<wordUnit, false, 3>)),
    ROW(PrecedingSylsInMinor1, integer, (SyllableCount<minorUnit, true, 1>)),
    ROW(PrecedingSylsInMinor2, integer, (SyllableCount<minorUnit, true, 2>)),
    ROW(PrecedingSylsInMinor3, integer, (SyllableCount<minorUnit, true, 3>)),
    ROW(FollowingSylsInMinor1, integer, (SyllableCount<minorUnit, false, 1>)),
    ROW(FollowingSylsInMinor2, integer, (SyllableCount<minorUnit, false, 2>)),
    ROW(FollowingSylsInMinor3, integer, (SyllableCount<minorUnit, false, 3>)),
    ROW(PrecedingSylsInMajor1, integer, (SyllableCount<majorUnit, true, 1>)),
    ROW(PrecedingSylsInMajor2, integer, (SyllableCount<majorUnit, true, 2>)),
    ROW(PrecedingSylsInMajor3, integer, (SyllableCount<majorUnit, true, 3>)),
    ROW(FollowingSylsInMajor1, integer, (SyllableCount<majorUnit, false, 1>)),
    ROW(FollowingSylsInMajor2, integer, (SyllableCount<majorUnit, false, 2>)),
    ROW(FollowingSylsInMajor3, integer, (SyllableCount<majorUnit, false, 3>)),
    ROW(ToneWith1Default, integer, ToneWithDefault<accentDigit1>),
    ROW(PrevToneWith1Default, integer, (NeighbourTone<false, accentDigit1>)),
    ROW(NextToneWith1Default, integer, (NeighbourTone<true, accentDigit1>)),
    ROW(NextPhoneWithClosure, string, NextPhoneWithClosure),
    ROW(SyllableStress1, integer, SyllableStress1),
    ROW(LeftContextPSWMaj, integer, (Context<false, &C::pP, &C::pS, &C::pWm, &C::pM>)),
    ROW(RightContextPSWMaj, integer, (Context<false, &C::fP, &C::fS, &C::fWm, &C::fM>)),
    ROW(OnsetType, string, OnsetType),
    ROW(CodaType, string, CodaType),
    ROW(SpanishPhraseLength, integer, SpanishPhraseLength),
    ROW(PrecedingPhonesInSyl1, integer, (PhoneCount<false, 1>)),
    ROW(PrecedingPhonesInSyl2, integer, (PhoneCount<false, 2>)),
    ROW(PrecedingPhonesInSyl3, integer, (PhoneCount<false, 3>)),
    ROW(FollowingPhonesInSyl1, integer, (PhoneCount<true, 1>)),
    ROW(FollowingPhonesInSyl2, integer, (PhoneCount<true, 2>)),
    ROW(FollowingPhonesInSyl3, integer, (PhoneCount<true, 3>)),
    ROW(SylFollowsStressedSyl1, integer, (StressDistance<true, 1>)),
    ROW(SylFollowsStressedSyl2, integer, (StressDistance<true, 2>)),
    ROW(SylFollowsStressedSyl3, integer, (StressDistance<true, 3>)),
    ROW(SylPrecedesStressedSyl1, integer, (StressDistance<false, 1>)),
    ROW(SylPrecedesStressedSyl2, integer, (StressDistance<false, 2>)),
    ROW(SylPrecedesStressedSyl3, integer, (StressDistance<false, 3>)),
    ROW(SylTypeCollapsedCV, string, (SyllablePattern<false, true>)),
    ROW(SylTypeCollapsedCVG, string, (SyllablePattern<true, true>)),
};

#undef ROW
#undef NONE

constexpr uint32_t universalFactorRows = sizeof(universalFactors) / sizeof(universalFactors[0]);
// Catches a row added or lost, though not two rows swapped.
static_assert(universalFactorRows == 107);

// A cursor that has run off the tree gets no value from any factor.
template <std::size_t Row> A Guarded(aPhoneCursor P, anOperand *V) {
  // The row is a template argument, so each row gets its own function with the plain access
  // signature. This one test lets the functions above use the phoneme unchecked.
  return P.phoneme == nullptr ? 0 : universalFactors[Row].access(P, V);
}
template <std::size_t... Rows>
constexpr std::array<aFactorAccessFunction, universalFactorRows> GuardedFunctions(std::index_sequence<Rows...>) {
  // A row without a function stays null here, so a caller can still tell it from a row that merely
  // writes no value.
  return {(universalFactors[Rows].access != nullptr ? &Guarded<Rows> : nullptr)...};
}
// Built at compile time from the table, in the same order, so one row number serves both arrays.
constexpr std::array<aFactorAccessFunction, universalFactorRows> guardedFunctions =
    GuardedFunctions(std::make_index_sequence<universalFactorRows>());

} // namespace

const char *UniversalFactorName(uint32_t Row) { return universalFactors[Row].name; }
int32_t UniversalFactorValueType(uint32_t Row) { return universalFactors[Row].valueType; }
uint32_t UniversalFactorCount() { return universalFactorRows; }

// Hands out the guarded function and not the table's own, so callers outside may pass a cursor
// that has run off the tree. The result is null for rows without a function and must be tested
// before the call.
aFactorAccessFunction UniversalFactorAccessFunction(uint32_t Row) { return guardedFunctions[Row]; }
