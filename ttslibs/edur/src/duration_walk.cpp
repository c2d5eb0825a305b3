// The walk of the English duration module over a tree: running time per
// major phrase, function-word and unstressed-vowel reductions, stops as
// closure plus burst, and the silences at the edges of every minor phrase.

#include "edur/duration_walk.h"

#include <cstring>

#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "edur/duration_model.h"
#include "phoneme_traits.h"

namespace {

// The before and after counts of each phoneme of one sequence (a word's or
// a syllable's), handed out in order.
class aSequenceCounter {
 public:
  // The last phoneme is kept out of both But-last counts; only whether it is a consonant is
  // remembered. ForRange also visits last, so first and last must be real nodes.
  aSequenceCounter(aPhoneme* first, aPhoneme* last) {
    ForRange(first, last, [&](aPhoneme& phoneme) {
      ++lengthField;
      if (&phoneme == last) {
        lastIsConsonantField = HasFeature(phoneme, isConsonant);
        return;
      }
      if (HasFeature(phoneme, isConsonant)) ++consonantsButLastField;
      if (HasFeature(phoneme, isVowel)) ++vowelsButLastField;
    });
  }

  // Call this once per phoneme, in order, since the before counts grow with each call. For s-a-t
  // the constructor finds one consonant, one vowel and a consonant at the end: s gets one of each
  // after it, a gets one consonant on either side, t gets one of each before it. A lone phoneme
  // keeps the counts aPhonemeCounts starts with.
  aPhonemeCounts next(const aPhoneme& phoneme) {
    aPhonemeCounts counts;
    const bool consonant = HasFeature(phoneme, isConsonant);
    const bool vowel = HasFeature(phoneme, isVowel);
    if (lengthField > 1) {
      counts.vowelsBefore = vowelsBeforeField;
      counts.consonantsBefore = consonantsBeforeField;
      // A last phoneme that is not a consonant enters the sums as a vowel. For the t of t-a this
      // gives 1 - 0 - 1 = 0 consonants and 0 + 1 - 0 = 1 vowel after it.
      const int32_t lastNotConsonant = lastIsConsonantField ? 0 : 1;
      if (consonant) {
        counts.consonantsAfter = consonantsButLastField - consonantsBeforeField - lastNotConsonant;
        counts.vowelsAfter = vowelsButLastField + lastNotConsonant - vowelsBeforeField;
      } else if (vowel) {
        counts.consonantsAfter = consonantsButLastField + (1 - lastNotConsonant) - consonantsBeforeField;
        counts.vowelsAfter = vowelsButLastField + lastNotConsonant - vowelsBeforeField - 1;
      }
    }
    if (consonant) ++consonantsBeforeField;
    if (vowel) ++vowelsBeforeField;
    return counts;
  }

 private:
  int32_t lengthField = 0;
  int32_t consonantsButLastField = 0;
  int32_t vowelsButLastField = 0;
  bool lastIsConsonantField = false;
  int32_t consonantsBeforeField = 0;
  int32_t vowelsBeforeField = 0;
};

// 1, plus for each phoneme of the minor phrase 1, and 1 more in a word of
// several phonemes that ends with a silence symbol.
int32_t RemainingPhonemes(aMinorPhrase& minor) {
  // The extra 1 offsets the decrement at the head of timePhoneme: three phonemes without a silence
  // symbol give 4, and the phonemes then see 3, 2 and 1.
  int32_t count = 1;
  ForRange(minor.firstWord(), minor.lastWord(), [&](aWord& word) {
    aPhoneme* last = word.lastPhoneme();
    const int32_t each = SymbolOf(*last) == '*' && word.firstPhoneme() != last ? 2 : 1;
    ForRange(word.firstPhoneme(), last, [&](aPhoneme&) { count += each; });
  });
  return count;
}


bool IsReducibleVowel(const aPhoneme& phoneme) {
  const char symbol = SymbolOf(phoneme);
  return symbol == '^' || symbol == 'a';
}

class aMajorPhraseTimer {
 public:
  // Budget: the milliseconds the sentence has left; what would pass them
  // gets no time.
  aMajorPhraseTimer(aMajorPhrase& major, aDurationContext& context, uint32_t budget)
      : majorField(major), contextField(context), budgetField(budget) {}

  void run() {
    aWord* last = majorField.lastWord();
    ForRange(majorField.firstWord(), last, [&](aWord& word) { timeWord(word, &word == last); });
  }
  uint32_t spent() const { return runningField; }
  bool cut() const { return cutField; }

 private:
  // Once one did not fit, nothing after it does: the sentence is cut there.
  bool fits(uint32_t duration) {
    // The sum is taken in 64 bits so that it cannot wrap round and seem to fit. With 20 ms left, a
    // phoneme of 30 is refused, and so is a later one of 10.
    if (!cutField && uint64_t{runningField} + duration <= budgetField) return true;
    cutField = true;
    return false;
  }

  // Gives an unset silence its default, places it at the running time and advances.
  void timeSilence(aSilencePhoneme& silence, uint32_t unsetDuration) {
    if (silence.durationField == UndefinedTiming) silence.durationField = unsetDuration;
    if (!fits(silence.durationField)) silence.durationField = 0;
    silence.startTimeField = runningField;
    silence.endTimeField = runningField + silence.durationField;
    runningField += silence.durationField;
  }

  void timeWord(aWord& word, bool lastInMajor) {
    aMinorPhrase* minor = word.minorPhrase();
    const bool lastInMinor = minor->lastWord() == &word;
    // The opening silence comes before the first phoneme because both advance the same running
    // time. The phoneme count is taken once for the minor phrase and runs down across its words.
    if (minor->firstWord() == &word) {
      timeSilence(minor->initialSilence(), minor->isFirstInMajorPhrase() ? 150 : 50);
      remainingField = RemainingPhonemes(*minor);
    }
    aSequenceCounter wordCounter(word.firstPhoneme(), word.lastPhoneme());
    ForRange(word.firstSyllable(), word.lastSyllable(), [&](aSyllable& syllable) {
      aSequenceCounter syllableCounter(syllable.firstPhoneme(), syllable.lastPhoneme());
      ForRange(syllable.firstPhoneme(), syllable.lastPhoneme(), [&](aPhoneme& phoneme) {
        // Both counters step before timePhoneme, which may replace the phoneme's definition, so
        // the counts rest on the same features the counters were built from.
        const aPhonemeCounts wordCounts = wordCounter.next(phoneme);
        const aPhonemeCounts syllableCounts = syllableCounter.next(phoneme);
        timePhoneme(word, syllable, phoneme, lastInMajor ? 0 : 1, lastInMinor ? 0 : 1, wordCounts,
                    syllableCounts);
      });
    });
    if (lastInMinor) timeSilence(minor->finalSilence(), 50);
  }

  void timePhoneme(aWord& word, aSyllable& syllable, aPhoneme& phoneme, int32_t notLastInMajor,
                   int32_t notLastInMinor, const aPhonemeCounts& wordCounts,
                   const aPhonemeCounts& syllableCounts) {
    --remainingField;
    // A preset phoneme keeps its duration and its sound and is not put to the model, but it still
    // has to fit the budget.
    bool preset = phoneme.durationField != UndefinedTiming;
    const bool clitic = word.fateSetField.contains(isCliticFate);

    // A clitic that closes its minor phrase is exempt here, though the unstressed rule below may
    // still reduce its vowel.
    if (!preset && clitic && notLastInMinor != 0) {
      if (IsReducibleVowel(phoneme)) {
        phoneme.assignDefinition('&');
      } else if (SymbolOf(phoneme) == 'd' && std::strcmp(word.orthography().text(), "and") == 0) {
        if (HasFeature(phoneme, isStop)) {
          phoneme.assignBurstDuration(0);
          phoneme.assignClosureDuration(0);
        } else {
          phoneme.assignDuration(0);
        }
        // Without this the model would be asked below and its answer would overwrite the zero.
        preset = true;
      }
    }
    // The sum is above zero only if the word has another vowel, so this rule leaves the a of a
    // one-vowel word such as s-a-t alone.
    if (wordCounts.vowelsBefore + wordCounts.vowelsAfter > 0 && !preset &&
        syllable.stressLevelField == unstressed && IsReducibleVowel(phoneme))
      phoneme.assignDefinition('&');

    char* name = contextField.name;
    const bool stop = HasFeature(phoneme, isStop);
    // The name is taken after the reductions, so a reduced vowel is timed under the name for '&'.
    name[0] = DurationPhoneName(SymbolOf(phoneme), clitic);
    name[1] = '\0';
    if (stop) std::strcpy(name + 1, "cl");

    const auto fill = [&] {
      fillDurationContext(contextField, majorField, word, syllable, phoneme, notLastInMajor,
                          notLastInMinor, remainingField, wordCounts, syllableCounts);
    };
    const uint32_t start = runningField;
    if (!preset) {
      fill();
      // A stop asks the model twice: with "cl" after its letter for the closure, then with the
      // letter alone for the burst. The context is filled again in between to go with the changed
      // name.
      if (stop) {
        contextField.stopFlag = 1;
        phoneme.assignClosureDuration(RoundPlainDuration(get_duration(contextField, phoneme)));
        name[1] = '\0';
        fill();
        phoneme.assignBurstDuration(RoundBurstDuration(get_duration(contextField, phoneme)));
        contextField.stopFlag = 0;
      } else {
        phoneme.assignDuration(RoundPlainDuration(get_duration(contextField, phoneme)));
      }
    }
    if (!fits(phoneme.durationField)) {
      if (stop) {
        phoneme.assignClosureDuration(0);
        phoneme.assignBurstDuration(0);
      } else {
        phoneme.assignDuration(0);
      }
    }
    phoneme.startTimeField = start;
    runningField += phoneme.durationField;
    phoneme.endTimeField = start + phoneme.durationField;
  }

  aMajorPhrase& majorField;
  aDurationContext& contextField;
  const uint32_t budgetField;
  // Each timer starts at zero, so start and end times count from the beginning of the major
  // phrase, not of the sentence.
  uint32_t runningField = 0;
  int32_t remainingField = 0;
  bool cutField = false;
};

}  // namespace

void TimeTree(aTTSTree& tree, aDurationContext& context) {
  bool first = true;
  uint32_t spent = 0;
  bool cut = false;
  for (aTreeNode* node = tree.majorPhraseLevel().first(); node != nullptr;
       node = node->nextNodeField) {
    // The first phrase takes the context as the caller hands it over; later ones must not see
    // values left by the phrase before.
    if (!first) clearDurationContext(context);
    first = false;
    // The subtraction cannot go below zero, since a timer never spends more than its budget. After
    // a cut the budget is 0 and not the leftover, or a short silence in the next phrase could
    // still fit.
    aMajorPhraseTimer timer(*static_cast<aMajorPhrase*>(node), context, cut ? 0 : maximumSentenceMilliseconds - spent);
    timer.run();
    spent += timer.spent();
    cut = cut || timer.cut();
  }
  // The cut is reported once per tree, however many phrases it touches, and goes unreported if the
  // tree has no handler.
  if (cut && tree.hasMessageHandler())
    tree.messageHandler().addMessage(aMessage(
        34108, warningSeverity,
        "english duration: The sentence \"%(1)\" would last longer than %(2) seconds; what follows is not "
        "spoken.",
        TTS_HERE, SentenceExcerpt(tree), UnsignedImage(maximumSentenceMilliseconds / 1000)));
}
