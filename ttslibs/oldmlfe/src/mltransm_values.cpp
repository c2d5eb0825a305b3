// Store values as the tree takes them, and the cutting of overlong words.

#include "common/frontend/accent_profile_form.h"
#include "common/frontend/syllable_place.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mltransm.h"

namespace {

// Converts stored word values into the forms the tree accepts and shortens words with too many
// phonemes. The conversions handle out-of-range input differently: some clamp it, some replace it
// by a default, and a phoneme that cannot be placed in its syllable raises an exception.
// Truncation edits the word and its syllables in place and leaves the removed phonemes linked, so
// readers must stop at the word's last phoneme.
constexpr uint8_t PartsOfSpeech[partOfSpeechTagCount] = {
    12, 1, 16, 10, 5, 4, 12, 1, 7,  3,  2,  2,  2,  7,  6, 2, 6, 8, 6, 2, 2,  6,  2,  2,  10, 10, 12, 12, 3,
    2,  2, 3,  10, 2, 0, 2,  3, 3,  2,  6,  12, 2,  11, 10, 6, 2, 2, 12, 10, 12, 6, 1, 2, 12, 2, 6,  10, 2,
    14, 2, 2,  3,  6, 6, 2,  3, 6,  2,  3,  0,  0,  2,  16, 16, 16, 16, 16, 3, 3, 4, 4, 1, 1, 5, 2};

}  // namespace

// A tag outside the table gives the unassigned value, so the index is always within bounds.
aPartOfSpeech partOfSpeechFromTag(int32_t tag) {
  if (tag < 0 || tag >= static_cast<int32_t>(partOfSpeechTagCount)) return unassignedPartOfSpeech;
  return static_cast<aPartOfSpeech>(PartsOfSpeech[tag]);
}

// A stored text wins. An empty one gives a warning and question marks, while a null pointer
// silently leads to the name that belongs to the tag, with name 70 for a tag out of range.
std::string partOfSpeechText(const aMLCDSWord& word, aMessageList& messages) {
  if (word.fpart_str != nullptr && word.fpart_str[0] != '\0') return word.fpart_str;
  if (word.fpart_str != nullptr) {
    messages.addMessage(aMessage(43801, warningSeverity,
                                 "*** %(a)The string \"???\" was substituted for the empty fpart field%(b)    for the "
                                 "word having the orthography \"%(1)\".",
                                 TTS_HERE, std::string(word.orthography != nullptr ? word.orthography : "")));
    return "???";
  }
  const bool known = word.fpart >= 0 && word.fpart < static_cast<int32_t>(partOfSpeechTagCount);
  return partOfSpeechName(known ? static_cast<uint32_t>(word.fpart) : 70u);
}

anAccentProfile AccentProfileFromText(const char* label) { return accentProfileFromForm(label, 43802, 43803); }

// Values outside 16 bits are replaced, not clamped: both -5 and 70000 give 1024, while 0 stays 0.
uint16_t convertPitchScaling(int32_t scaling) {
  return scaling < 0 || scaling > 65535 ? uint16_t{1024} : static_cast<uint16_t>(scaling);
}

// The rate is clamped to the range 102 to 2048: 50 becomes 102 and 3000 becomes 2048.
uint16_t convertSpeechRate(int32_t rate) {
  return static_cast<uint16_t>(rate < 102 ? 102 : (rate > 2048 ? 2048 : rate));
}

// Finds the segment of a phoneme and whether it starts or ends that segment, the syllable or the
// word. The word's phoneme count is passed to the lookup, with the general limit taking its place
// when the syllable has no word.
aPhonemePlace locatePhonemeInSyllable(const aMLCDSPhoneme& phoneme) {
  if (const aMLCDSSyllable* s = phoneme.syl) {
    const aMLCDSWord* word = s->myword;
    const aStoredSyllablePlace place =
        PlaceInStoredSyllable(phoneme, *s, word != nullptr ? word->nphon : treeWordPhonemeLimit);
    const bool endsSyllable = &phoneme == s->end;
    if (place.found)
      return {place.segment, place.starts, place.ends, endsSyllable,
              endsSyllable && word != nullptr && &phoneme == word->last_phon};
  }
  anException(operationError, aMessage(43804, fatalErrorSeverity,
                                       "A phoneme that should belong to a syllable could not be found in the list of "
                                       "phonemes it owns.",
                                       TTS_HERE))
      .raise();
}

// Whole syllables go first, from the end of the word. If the count is 2 over the limit and the
// last syllable has 5 phonemes, all 5 go and the word ends 3 below it. The first syllable is never
// dropped here.
void truncateWord(aMLCDSWord& word) {
  while (word.nphon >= treeWordPhonemeLimit && word.nsyl > 1 && word.last_syl != nullptr) {
    aMLCDSSyllable* dropped = word.last_syl;
    int32_t count = 0;
    // The count is bounded by the word's own total, so a syllable whose end is not met cannot keep
    // the loop running.
    for (const aMLCDSPhoneme* p = dropped->start; p != nullptr && count < word.nphon; p = p->next) {
      ++count;
      if (p == dropped->end) break;
    }
    word.nphon -= count;
    --word.nsyl;
    word.last_syl = dropped->last;
    word.last_phon = dropped->last != nullptr ? dropped->last->end : nullptr;
  }
  aMLCDSSyllable* s = word.last_syl;
  if (s == nullptr) return;
  // One syllable left: its coda, then its onset, then its vocalic part.
  while (word.nphon >= treeWordPhonemeLimit && s->cod_end != nullptr) {
    if (s->cod_end == s->cod_start) {
      s->cod_start = s->cod_end = nullptr;
      word.last_phon = s->vocend;
    } else {
      s->cod_end = s->cod_end->last;
      word.last_phon = s->cod_end;
    }
    --word.nphon;
  }
  while (word.nphon >= treeWordPhonemeLimit && s->ons_end != nullptr) {
    if (s->ons_end == s->ons_start) {
      s->ons_start = s->ons_end = nullptr;
      word.first_phon = s->vocstart;
    } else {
      s->ons_end = s->ons_end->last;
    }
    --word.nphon;
  }
  // The first phoneme of the vocalic part is kept, so this loop cannot empty the syllable.
  while (word.nphon >= treeWordPhonemeLimit && s->vocend != nullptr && s->vocend != s->vocstart) {
    s->vocend = s->vocend->last;
    word.last_phon = s->vocend;
    --word.nphon;
  }
  // The syllable's end must match the new last phoneme, because locatePhonemeInSyllable recognizes
  // the end of syllable and word by comparing these pointers.
  if (word.last_phon != nullptr) s->end = word.last_phon;
}
