// Accent groups of a major phrase: where they start and end, their types,
// flags and excursions.

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "phoneme_classes.h"
#include "qinton/accent_groups.h"

namespace {

using P = anIntonationParameter;

// The largest finite float, held in a double, so scaling it by a factor for the two continuation
// types stays finite. ComputeExcursion stores it for a marked word whose accent has no prominence.
constexpr double noProminenceExcursion = 3.4028235e38;

// Members of a word's syntax set.
constexpr aWordSyntax nounPhraseLeftEdge = aWordSyntax(1);
constexpr aWordSyntax insideNounPhrase = aWordSyntax(2);
constexpr aWordSyntax nounPhraseRightEdge = aWordSyntax(3);

// Decides whether a syllable opens an accent group. Its word needs an accent node and the syllable
// needs exactly the requested stress level. A prominence mark then outranks clitic and de-accented
// fates, and only a marked word with a low accent profile is turned down. Without the mark, either
// of those two fates rules the word out.
bool IsAccentHead(const aSyllable &Syllable, aStressLevel AccentStress) {
  const aWord *word = Syllable.word();
  if (word->accentField == nullptr || Syllable.stressLevelField != AccentStress) return false;
  const aWordFateSet &fate = word->fateSetField;
  if (fate.contains(isProminenceMarkedFate)) {
    anAccentProfile profile = word->accentField->profile();
    // A range test, so it depends on the declaration order of the accent profiles: whatever is
    // declared between these two counts as low.
    bool lowAccent = profile >= accentL && profile <= accentLStarPlusH;
    return !(fate.contains(isMarkedFate) && lowAccent);
  }
  return !fate.contains(isCliticFate) && !fate.contains(isDeAccentedFate);
}

// Steps across minor phrase boundaries, which collectAccentGroups uses to enter the next minor
// phrase. There is no end test here, so callers check for the last syllable before they step.
aSyllable *NextSyllable(const aSyllable *Syllable) { return static_cast<aSyllable *>(Syllable->nextNode()); }

// The last vowel-like or sonorant phoneme of the minor phrase, searched from
// its end; its first phoneme when there is none.
anAbstractPhoneme *FinalSonorant(const aMinorPhrase &Phrase) {
  aPhoneme *first = Phrase.firstPhoneme();
  // The loop stops before testing the first phoneme, because that one is returned whether it is
  // sonorant or not.
  for (aPhoneme *phoneme = Phrase.lastPhoneme(); phoneme != first;
       phoneme = static_cast<aPhoneme *>(phoneme->previousNode()))
    if (IsSonorantLike(FeaturesOf(*phoneme))) return phoneme;
  return first;
}

// Fills in what the syllables alone determine. Flags, types and excursions have to wait for the
// second loop of collectAccentGroups, which knows the neighbouring groups.
anAccentGroup MakeGroup(aSyllable *First, aSyllable *Last, uint32_t MinorPhraseIndex, double Overall) {
  anAccentGroup group;
  group.firstSyllable = First;
  group.lastSyllable = Last;
  // Times are scaled by 0.001, so a phoneme start of 1500 becomes 1.5.
  group.startTime = First->firstPhoneme()->startTime() * 0.001;
  group.endTime = Last->lastPhoneme()->endTime() * 0.001;
  // Taken from the whole minor phrase and not from this group, so groups of one minor phrase share
  // the same phoneme.
  group.finalSonorant = FinalSonorant(*Last->minorPhrase());
  group.minorPhraseIndex = MinorPhraseIndex;
  group.anchorValue = Overall;
  return group;
}

uint16_t AccentProminence(const aWord &Word) {
  // A word without an accent node weighs as an accent without prominence.
  return Word.accentField != nullptr ? Word.accentField->prominence() : NoProminence;
}

bool IsProperNameWord(const aWord &Word) {
  return Word.partOfSpeechField == properNounPartOfSpeech && !Word.fateSetField.contains(isCliticFate);
}

// Looks for the nearest noun phrase edges on both sides of the word, without leaving its minor
// phrase. In a noun phrase of two words the left one is the head, unless the right one is a proper
// name, in which case neither is. In other lengths, a single word included, the head is the last
// accented word.
bool IsNounPhraseHead(const aWord &Word) {
  if (!Word.syntaxSetField.contains(insideNounPhrase)) return false;
  const aMinorPhrase *phrase = Word.minorPhrase();
  const aWord *firstWord = phrase->firstWord(), *lastWord = phrase->lastWord();
  const aWord *right = &Word;
  while (!right->syntaxSetField.contains(nounPhraseRightEdge) && right != lastWord)
    right = static_cast<const aWord *>(right->nextNode());
  const aWord *left = &Word;
  while (!left->syntaxSetField.contains(nounPhraseLeftEdge) && left != firstWord)
    left = static_cast<const aWord *>(left->previousNode());
  // The loops may also have stopped at the end of the minor phrase, so both edges are checked
  // again; a noun phrase with a missing edge has no head.
  if (!right->syntaxSetField.contains(nounPhraseRightEdge) || !left->syntaxSetField.contains(nounPhraseLeftEdge))
    return false;
  if (left != lastWord && left->nextNode() == right) return &Word == left && !IsProperNameWord(*right);
  const aWord *accented = right;
  // This search may run past the left edge. The word it finds there cannot be the word asked
  // about, so the result is still false.
  while (!accented->fateSetField.contains(isAccentedFate) && accented != firstWord)
    accented = static_cast<const aWord *>(accented->previousNode());
  return accented->fateSetField.contains(isAccentedFate) && &Word == accented;
}

// The keys are the characters under which the scale file stores its Accent weights. The order of
// the tests matters when a word has several fates: accented wins over de-accented, and de-accented
// over clitic.
char AccentKey(const aWordFateSet &Fate) {
  if (Fate.contains(isAccentedFate)) return '*';
  if (Fate.contains(isDeAccentedFate)) return '-';
  if (Fate.contains(isCliticFate)) return 'c';
  return '\0';
}

char StressKey(aStressLevel Stress) {
  switch (Stress) {
  case primaryStress: return '1';
  case secondaryStress: return '2';
  case tertiaryStress: return '3';
  default: return '0';
  }
}

// Reduces a prominence to a scale file key: 1024 and above give 't', 512 to 1023 give 'h', and
// less gives '0'. A prominence of 700 is therefore weighted as 'h'.
char ProminenceKey(uint16_t Prominence) {
  if (Prominence >= 1024) return 't';
  return Prominence >= 512 ? 'h' : '0';
}

double NucleusTypeFactor(const anIntonationModel &Model, uint32_t Type) {
  switch (Type) {
  case declarativeNucleusGroup: return Model.parameter(P::DECLARATIVEFactor);
  case questionNucleusGroup: return Model.parameter(P::QUESTIONFactor);
  case continuationGroup: return Model.parameter(P::CONTIN_HsFactor);
  case continuationRiseGroup: return Model.parameter(P::CONTIN_riseFactor);
  default: return 1.0;
  }
}

// Computes the excursion from the word of the group's first syllable. A marked word takes it
// straight from its prominence; other words get a base prominence times a factor built up step by
// step. The number rule also changes the previous group, so groups must be handled from first to
// last.
void ComputeExcursion(const anIntonationModel &Model, const aMajorPhrase &Phrase, anAccentGroup &Group,
                      anAccentGroup *Previous) {
  const aWord &word = *Group.firstSyllable->word();
  uint16_t prominence = AccentProminence(word);
  Group.explicitProminence = word.fateSetField.contains(isMarkedFate);
  if (Group.explicitProminence) {
    Group.factor = 0.0;
    Group.baseProminence = 0.0;
    // A prominence of 512 gives an excursion of 0.5. The model's weights and the downstep play no
    // part on this path.
    Group.excursion = prominence == NoProminence ? noProminenceExcursion : prominence / 1024.0;
    if (Group.type == continuationGroup) Group.excursion *= Model.parameter(P::CONTIN_HsFactor);
    if (Group.type == continuationRiseGroup) Group.excursion *= Model.parameter(P::CONTIN_riseFactor);
    return;
  }
  // After a minor phrase boundary the previous group counts as absent, so the rules on pairs of
  // words below do not reach across the boundary.
  bool havePrevious = Previous != nullptr && !Group.followsBoundary();
  aPartOfSpeech previous =
      havePrevious ? Previous->lastSyllable->word()->partOfSpeechField : unassignedPartOfSpeech;
  aPartOfSpeech current = word.partOfSpeechField;

  Group.factor = Group.noDownstep ? 1.0 : Model.parameter(P::DDownStepFactor);
  Group.baseProminence = Model.accentWeight(AccentKey(word.fateSetField)) *
                         Model.stressWeight(StressKey(Group.firstSyllable->stressLevelField)) *
                         Model.prominenceWeight(ProminenceKey(prominence));
  if ((Group.type == declarativeNucleusGroup || Group.type == prenuclearGroup) && IsNounPhraseHead(word))
    Group.factor *= Model.parameter(P::NounPhraseFactor);
  if (previous == verbPartOfSpeech && current == adverbPartOfSpeech) Group.factor *= Model.parameter(P::ADVERBFACTOR);
  if (havePrevious && (previous == cardinalNumberPartOfSpeech || previous == ordinalNumberPartOfSpeech) &&
      current == nounPartOfSpeech) {
    // Moves weight from a number to the noun after it. With a number factor of 0.5, the number's
    // factor goes from 0.8 to 0.4 and the noun's from 0.6 to 1.2. The division is skipped for a
    // factor of zero or less.
    double numberFactor = Model.parameter(P::NUMBERFACTOR);
    Previous->factor *= numberFactor;
    if (numberFactor > 0.0) Group.factor /= numberFactor;
    // The previous excursion was already computed with the old factor, so it is formed again. An
    // explicit one does not come from the factor and must stay as it is.
    if (!Previous->explicitProminence) Previous->excursion = Previous->baseProminence * Previous->factor;
  }
  // Applies to the last name in a run of proper names. The test for the phrase's last word comes
  // first because the next node is dereferenced after it.
  if (IsProperNameWord(word) && &word != Phrase.lastWord() &&
      !IsProperNameWord(*static_cast<const aWord *>(word.nextNode())))
    Group.baseProminence *= Model.parameter(P::PROPERNAMEFACTOR);
  if (Group.isNuclear() && prominence != 1024) Group.baseProminence *= 2.0;
  if (!Group.isNuclear()) Group.factor *= Model.parameter(P::DPRENUCcompression);
  else if (!Group.followsBoundary()) Group.factor *= Model.parameter(P::DNUCcompression);
  else {
    // A nuclear group right after a boundary takes the prenuclear compression. If NUCcompression
    // is not positive, the sign is flipped as well: 0.5 with a downstep of 0.8 gives 0.5 * 0.8 *
    // -0.65 = -0.26.
    double compression = Model.parameter(P::DPRENUCcompression);
    if (Model.parameter(P::NUCcompression) <= 0.0) compression *= Model.parameter(P::DDownStepFactor) * -0.65;
    Group.factor *= compression;
  }
  if (Group.isNuclear()) Group.factor *= NucleusTypeFactor(Model, Group.type);
  Group.excursion = Group.baseProminence * Group.factor;
}

} // namespace

// Works in two passes. The first cuts the phrase into groups; the second sets flags, types and
// excursions, which depend on the neighbours and on knowing which group is last. Earlier contents
// of Groups are dropped.
void collectAccentGroups(const anIntonationModel &Model, const aMajorPhrase &Phrase, aStressLevel AccentStress,
                         std::vector<anAccentGroup> &Groups) {
  Groups.clear();
  const double overall = Model.parameter(P::Overall);
  const aSyllable *phraseEnd = Phrase.lastSyllable();
  uint32_t minorPhraseIndex = 0;
  for (aSyllable *syllable = Phrase.firstSyllable();;) {
    // Syllables before the first accent head of a minor phrase belong to no group. With heads at
    // syllables 2 and 5 of six, the groups are 2 to 4 and 5 to 6. A minor phrase without a head
    // yields one group holding just its last syllable.
    aSyllable *first = syllable;
    while (!IsAccentHead(*first, AccentStress) && !first->isLastInMinorPhrase()) first = NextSyllable(first);
    aSyllable *last = first;
    while (!last->isLastInMinorPhrase() && !IsAccentHead(*NextSyllable(last), AccentStress))
      last = NextSyllable(last);
    Groups.push_back(MakeGroup(first, last, minorPhraseIndex, overall));
    bool endsMinorPhrase = last->isLastInMinorPhrase();
    // Leaving here, before the copy below, keeps the final group of the major phrase single and
    // its type open for the second pass.
    if (last == phraseEnd) break;
    if (endsMinorPhrase) {
      // A minor-phrase-final group inside the major phrase is both a
      // continuation and a continuation rise.
      Groups.back().type = continuationGroup;
      Groups.push_back(Groups.back());
      Groups.back().type = continuationRiseGroup;
      ++minorPhraseIndex;
    }
    syllable = NextSyllable(last);
  }

  for (std::size_t i = 0; i < Groups.size(); ++i) {
    // References and pointers into the vector stay valid because this loop adds no groups.
    anAccentGroup &group = Groups[i];
    anAccentGroup *previous = i > 0 ? &Groups[i - 1] : nullptr;
    if (i + 1 == Groups.size()) group.flags.insert(lastGroup);
    if (i == 0) group.flags.insert(firstGroup);
    if (group.type == continuationGroup || group.type == continuationRiseGroup) group.flags.insert(minorPhraseFinalGroup);
    // The rise copy of a pair is not itself behind the boundary, but the group after it is. If a
    // continuation group already follows a boundary, its rise copy gets the flag too, so both
    // halves of a pair are treated alike.
    if (previous != nullptr && previous->flags.contains(minorPhraseFinalGroup) &&
        (previous->type != continuationGroup || previous->flags.contains(afterMinorPhraseBoundaryGroup)))
      group.flags.insert(afterMinorPhraseBoundaryGroup);
    if (group.flags.isEmpty()) group.flags.insert(medialGroup);
    if (group.type == unresolvedGroup) {
      if (i + 1 < Groups.size()) group.type = prenuclearGroup;
      else
        group.type = group.lastSyllable->minorPhrase()->minorPhraseFeatureSetField.contains(
                         yesNoQuestionIntonationPhraseFeature)
                         ? questionNucleusGroup
                         : declarativeNucleusGroup;
    }
    // Must come after the flags and before ComputeExcursion, which picks the downstep factor by
    // it.
    group.noDownstep = group.followsBoundary();
    ComputeExcursion(Model, Phrase, group, previous);
  }
}
