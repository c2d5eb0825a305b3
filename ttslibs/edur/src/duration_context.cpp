// Filling the duration model's context for one phoneme of a major phrase.

#include <cstring>

#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "duration_tables.h"
#include "phoneme_traits.h"

namespace {

// Turns one phoneme's place in the phrase tree into the flat codes the model reads.
// fillDurationContext takes names, stress and accent from the tree, using the helpers above it,
// and copies positions and counts from its caller. Neighbour lookups stop at the ends of the major
// phrase, where fixed defaults apply. The current name must be set separately.
int32_t StressCode(aStressLevel level) {
  if (level == primaryStress) return 1;
  if (level == secondaryStress || level == tertiaryStress) return 2;
  return 0;
}

int32_t AccentClass(const aWord& word) {
  // Clitic is tested first, so a word marked both clitic and deaccented gets 2.
  if (word.fateSetField.contains(isCliticFate)) return 2;
  if (word.fateSetField.contains(isDeAccentedFate)) return 0;
  return 1;
}

void SetName(char (&name)[2], const aTreeNode* node, bool clitic) {
  name[0] = DurationPhoneName(SymbolOf(*static_cast<const aPhoneme*>(node)), clitic);
  name[1] = '\0';
}

// The stress code of the nearest phoneme that is not a consonant, stepping
// from `phoneme` toward `end` within the major phrase; 1 when there is none.
int32_t NearestStress(const aPhoneme& phoneme, const aPhoneme* end, bool backwards) {
  const aPhoneme* at = &phoneme;
  // Testing before stepping keeps the search inside the phrase: a phoneme that is itself the end
  // gives 1 at once.
  while (at != end) {
    at = static_cast<const aPhoneme*>(backwards ? at->previousNode() : at->nextNode());
    if (!HasFeature(*at, isConsonant)) return StressCode(at->syllable()->stressLevelField);
  }
  return 1;
}

}  // namespace

void clearDurationContext(aDurationContext& context) { context = aDurationContext{}; }

void fillDurationContext(aDurationContext& c, aMajorPhrase& majorPhrase, aWord& word,
                         aSyllable& syllable, aPhoneme& phoneme, int32_t notLastInMajorPhrase,
                         int32_t notLastInMinorPhrase, int32_t remaining,
                         const aPhonemeCounts& wordCounts, const aPhonemeCounts& syllableCounts) {
  const bool clitic = word.fateSetField.contains(isCliticFate);
  std::strcpy(c.previousName, "*");
  std::strcpy(c.secondPreviousName, "*");
  std::strcpy(c.nextName, "*");
  std::strcpy(c.secondNextName, "*");
  const aPhoneme* first = majorPhrase.firstPhoneme();
  const aPhoneme* last = majorPhrase.lastPhoneme();
  if (&phoneme != first) {
    const aTreeNode* previous = phoneme.previousNode();
    // The neighbour's name is formed with the current word's clitic mark, even when the neighbour
    // belongs to another word.
    SetName(c.previousName, previous, clitic);
    if (previous != first) SetName(c.secondPreviousName, previous->previousNode(), clitic);
  }
  if (&phoneme != last) {
    const aTreeNode* next = phoneme.nextNode();
    SetName(c.nextName, next, clitic);
    if (next != last) SetName(c.secondNextName, next->nextNode(), clitic);
  }

  c.notLastInMajorPhrase = notLastInMajorPhrase;
  c.notLastInMinorPhrase = notLastInMinorPhrase;
  c.remaining = remaining;

  c.syllableStress = StressCode(syllable.stressLevelField);
  // Phonemes that are not consonants keep 1 on both sides; only consonants search for a
  // neighbouring stress.
  c.stressBefore = 1;
  c.stressAfter = 1;
  if (HasFeature(phoneme, isConsonant)) {
    c.stressBefore = NearestStress(phoneme, first, true);
    c.stressAfter = NearestStress(phoneme, last, false);
  }

  c.endsWord = phoneme.endsWord() ? 1 : 0;
  c.startsWord = phoneme.startsWord() ? 1 : 0;
  c.word = wordCounts;
  c.syllable = syllableCounts;

  c.wordAccent = AccentClass(word);
  // At a phrase edge the missing word counts as accented, 1.
  c.previousWordAccent =
      &word != majorPhrase.firstWord() ? AccentClass(*static_cast<aWord*>(word.previousNode())) : 1;
  c.nextWordAccent =
      &word != majorPhrase.lastWord() ? AccentClass(*static_cast<aWord*>(word.nextNode())) : 1;

  if (notLastInMinorPhrase != 0)
    c.boundary = 0;
  else
    c.boundary = notLastInMajorPhrase == 0 ? 3 : 1;
  // Needs all three: last in the minor phrase, remaining at most 5, and no vowel later in the
  // word. With remaining at 6 the result is 0.
  c.final = notLastInMinorPhrase == 0 && remaining < 6 && wordCounts.vowelsAfter < 1 ? 1 : 0;
}
