/*
 * Limits the running time of a sentence's sounds and produces a short printable excerpt of its
 * words. KeepWithinSentenceBound feeds one aSentenceBound with each minor phrase's initial
 * silence, phonemes and final silence, in spoken order. The bound adds up lengths until a sound
 * does not fit; that sound and all later ones get zero length and have their times pulled back to
 * the cut. SentenceExcerpt walks the word level separately and changes nothing in the tree.
 */
#include "common/tree/sentence_length.h"

#include <algorithm>
#include <cstdio>

#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/silence_phoneme.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

namespace {

// Bytes 0x20 to 0x7E and from 0xA0 up pass unchanged; others become four characters, so a line
// feed turns into \x0A.
void AppendPrintable(std::string& excerpt, unsigned char byte) {
  if ((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) {
    excerpt += static_cast<char>(byte);
    return;
  }
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  excerpt += escaped;
}

// An unset time counts as zero, and the 64-bit result keeps sums of 32-bit times from wrapping.
uint64_t Given(uint32_t milliseconds) { return milliseconds == UndefinedTiming ? 0 : milliseconds; }

// A time given that lies past At is moved to it.
void Clip(uint32_t& time, uint32_t at) {
  if (time != UndefinedTiming && time > at) time = at;
}

// The running time of the sounds walked, and where it was cut.
class aSentenceBound {
 public:
  bool cut() const { return cutField; }

  // Length: the sound's own time; End: the end it is given.
  bool fits(uint64_t length, uint32_t end) {
    // The cut is final: with a maximum of 1000 and 900 used, a sound of 200 fails, and a later one
    // of 50 fails too although it would fit.
    if (!cutField && timeField + length <= maximumSentenceMilliseconds &&
        (end == UndefinedTiming || end <= maximumSentenceMilliseconds)) {
      timeField += length;
      return true;
    }
    cutField = true;
    return false;
  }
  uint32_t edge() const { return static_cast<uint32_t>(timeField); }

  void take(aSilencePhoneme& silence) {
    if (fits(Given(silence.durationField), silence.endTimeField)) return;
    // An undefined duration stays undefined, so the cut never invents a timing.
    if (silence.durationField != UndefinedTiming) silence.durationField = 0;
    Clip(silence.startTimeField, edge());
    Clip(silence.endTimeField, edge());
  }

  void take(aPhoneme& phoneme) {
    // The larger of closure plus burst and the duration counts: 60 and 40 against a duration of 80
    // makes 100.
    const uint64_t parts = Given(phoneme.closureDurationField) + Given(phoneme.burstDurationField);
    if (fits(std::max(parts, Given(phoneme.durationField)), phoneme.endTimeField)) return;
    for (uint32_t* length :
         {&phoneme.durationField, &phoneme.closureDurationField, &phoneme.burstDurationField})
      if (*length != UndefinedTiming) *length = 0;
    Clip(phoneme.startTimeField, edge());
    Clip(phoneme.endTimeField, edge());
  }

 private:
  uint64_t timeField = 0;
  bool cutField = false;
};

}  // namespace

// Returns true when at least one sound was cut. Phonemes are linked across phrases, so the inner
// walk stops at the last phoneme of the phrase's last word.
bool KeepWithinSentenceBound(aTTSTree& tree) {
  aSentenceBound bound;
  const aTreeNode* lastMinor = tree.minorPhraseLevel().last();
  for (aTreeNode* node = tree.minorPhraseLevel().first(); node != nullptr;
       node = node == lastMinor ? nullptr : node->nextNodeField) {
    auto* minor = static_cast<aMinorPhrase*>(node);
    bound.take(minor->initialSilenceField);
    const aPhoneme* last = minor->lastWordField != nullptr ? minor->lastWordField->lastPhonemeField : nullptr;
    for (aPhoneme* phoneme = minor->firstPhonemeField; phoneme != nullptr;
         phoneme = phoneme == last ? nullptr : static_cast<aPhoneme*>(phoneme->nextNodeField))
      bound.take(*phoneme);
    bound.take(minor->finalSilenceField);
  }
  return bound.cut();
}

// The limit counts spelling bytes and separating spaces, not characters written, so escapes can
// make the excerpt longer than sentenceExcerptBytes.
std::string SentenceExcerpt(aTTSTree& tree) {
  std::string excerpt;
  std::size_t taken = 0;
  const aTreeNode* last = tree.wordLevel().last();
  for (const aTreeNode* node = tree.wordLevel().first(); node != nullptr;
       node = node == last ? nullptr : node->nextNode()) {
    const aString& spelling = static_cast<const aWord*>(node)->orthography();
    if (taken != 0) {
      if (taken >= sentenceExcerptBytes) return excerpt + "...";
      excerpt += ' ';
      ++taken;
    }
    for (uint32_t i = 0; i < spelling.length(); ++i, ++taken) {
      if (taken >= sentenceExcerptBytes) return excerpt + "...";
      AppendPrintable(excerpt, static_cast<unsigned char>(spelling[i]));
    }
  }
  return excerpt;
}
