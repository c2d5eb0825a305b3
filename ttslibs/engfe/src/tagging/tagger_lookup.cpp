/*
 * Gives each word of a sentence its candidate tags, and supplies the trigram values for weighing
 * tag sequences. A spelling is sought in the sorted uncompacted table, then by hash code in the
 * compacted one, then again in lower case, and is guessed at last; setCandidates turns the entry
 * found into tags and counts. The compacted table and the trigram table both hold their rising
 * keys as differences, and FindRunningSum searches both with the help of a block index.
 */
#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger.h"
#include "engfe/tagging/tagger_data.h"

namespace {

constexpr int CandidateCount = 5;
constexpr int32_t HighestEstimate = 32;

// The entry whose running sum of deltas is Target (the first of equal
// sums), or -1. Index holds the sum before every block of 20 entries;
// Covered turns false when the index does not hold Target in order, and the
// scan then starts at entry 0.
template <typename aDelta>
int64_t FindRunningSum(const uint32_t *Index, const aDelta *Deltas, uint32_t N, uint32_t Target, bool &Covered) {
  Covered = true;
  // Rounds up, so a last block that is not full counts too: 45 entries in blocks of 20 make 3
  // blocks.
  const uint32_t blocks = (N + TaggerIndexBlock - 1) / TaggerIndexBlock;
  if (blocks == 0) return -1;
  // Steps back to the last block whose starting sum is below Target. With an index of 0, 50, 90,
  // Target 60 starts at entry 20 with 50. Target 50 starts at entry 0, because the entry that
  // first reaches 50 lies before the second block.
  const uint32_t *above = std::lower_bound(Index, Index + blocks, Target);
  uint32_t k = above == Index ? 0 : static_cast<uint32_t>(above - Index) - 1;
  if (Index[k] > Target) {
    Covered = false;
    k = 0;
  }
  uint32_t v = Covered ? Index[k] : 0;
  for (uint32_t j = k * TaggerIndexBlock; j < N; ++j) {
    v += Deltas[j];
    if (v == Target) return j;
    // Relies on deltas that are not negative: once the sum has passed Target, no later entry can
    // reach it.
    if (v > Target) return -1;
  }
  return -1;
}

// The decimal number at Text: blanks, a sign, then digits.
int32_t LeadingNumber(const char *Text) {
  while (*Text == ' ' || *Text == '\t') ++Text;
  const bool negative = *Text == '-';
  if (*Text == '-' || *Text == '+') ++Text;
  // Wider than the result, and capped at every digit, so a long run of digits ends at the int32_t
  // maximum without overflowing.
  int64_t value = 0;
  for (; *Text >= '0' && *Text <= '9'; ++Text)
    value = std::min<int64_t>(value * 10 + (*Text - '0'), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

// Collects the text between braces without its spaces, so "x{ab c}" gives "abc". A further "{"
// starts again, so "{ab{cd}" gives "cd", and a missing "}" lets the word run to the end of the
// text. On false, Word is empty.
bool FindBracedWord(const char *Orthography, std::string &Word) {
  Word.clear();
  bool collecting = false;
  for (const char *c = Orthography; *c != '\0'; ++c) {
    if (*c == '{' && c[1] != '\0') {
      Word.clear();
      collecting = true;
    } else if (*c == '}' && collecting) {
      break;
    } else if (collecting && !IsLatin1Space(*c)) {
      Word += *c;
    }
  }
  return !Word.empty();
}

// Finds the line for Word by binary search, which needs udisEntries sorted in the order of
// CompareDisambiguationWords. The result points into the table's own text, behind the tab:
// "dog\tNN/1" gives "NN/1". With no table loaded, first and last are both null and the word goes
// to the compacted file.
const char *yrblook::lookup_internal(engparts &Tagger, const char *Word) {
  const uint32_t *first = Tagger.udisEntries;
  const uint32_t *last = first == nullptr ? first : first + Tagger.udisNumberOfEntries;
  const char *text = Tagger.udisText;
  const uint32_t *entry = std::lower_bound(first, last, Word, [text](uint32_t Entry, const char *Key) {
    return CompareDisambiguationWords(text + Entry, Key) < 0;
  });
  // The search gives the first line not below Word, which may be a different word, so equality is
  // tested apart.
  if (entry == last || CompareDisambiguationWords(Word, text + *entry) != 0)
    return Tagger.lookUpInCompactedDisambiguationFile(Word);
  const char *tab = std::strchr(text + *entry, '\t');
  if (tab == nullptr || tab[1] == '\0')
    anException(assertionError, aMessage(38232, fatalErrorSeverity,
                                         "[yrblook.lookup_internal]  The table entry for \"%(1)\" is screwed up.",
                                         TTS_HERE, Word))
        .raise();
  return tab + 1;
}

const char *engparts::lookUpInCompactedDisambiguationFile(const char *Word) {
  const int32_t h = hash_code(Word);
  if (h == invalidHashCode || cdisHashCodesIndex == nullptr) return nullptr;
  // The last slot of the index is taken as the highest code allowed, so the index needs at least
  // one slot.
  const uint32_t lastSlot = cdisHashCodesIndex[cdisHashCodesIndexSize - 1];
  // The sign is tested first, since a negative code would become a huge number in the cast.
  if (h < 0 || static_cast<uint32_t>(h) > lastSlot) {
    messages.addMessage(aMessage(
        38230, warningSeverity,
        "[engparts.lookUpInCompactedDisambiguationFile]  The hash code %(1) for the string \"%(2)\" is suspect; the required range is %(3) .. %(4).",
        TTS_HERE, SignedImage(h), Word, UnsignedImage(cdisHashCodesIndex[0]), UnsignedImage(lastSlot)));
    return nullptr;
  }
  bool covered = true;
  const int64_t entry = FindRunningSum(cdisHashCodesIndex, cdisDeltaCodes, cdisNumberOfDeltas,
                                       static_cast<uint32_t>(h), covered);
  if (!covered)
    messages.addMessage(aMessage(
        38231, warningSeverity,
        "[engparts.lookUpInCompactedDisambiguationFile]  The hash code %(1) for the string \"%(2)\" is not covered by the hash codes index.",
        TTS_HERE, SignedImage(h), Word));
  // The entry's code picks one of the shared tag strings. The match rests on the hash code alone.
  return entry < 0 ? nullptr : cdisPartsOfSpeech[cdisPartCodes[entry]];
}

// Does not return null, because guessParts falls back on a default entry; setCandidates reads the
// result without a test.
const char *engparts::lookUpWord(const char *Word) {
  if (const char *entry = yrblook::lookup_internal(*this, Word)) return entry;
  lowerCaseWord.assign(Word);
  for (char &c : lowerCaseWord) c = Latin1LowerCase(c);
  if (const char *entry = yrblook::lookup_internal(*this, lowerCaseWord.c_str())) return entry;
  // Guesses from the spelling as given, because the hyphen step looks at capitals.
  return guessParts(Word);
}

void engparts::lookUp(aCDSWord *FirstWord) {
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->rnext) {
    if ((word->tokflags & MUCHOWHITE) != 0) continue;
    // The tag was fixed earlier, as for a proper noun or a possessive apostrophe. It needs a
    // count, and no other reading is added.
    if (word->parts[0] != K_ILLEGAL) {
      word->part_counts[0] = 1;
      continue;
    }
    const char *entry = nullptr;
    if ((word->tokflags & PHONETIC) == 0) {
      entry = lookUpWord(word->orthography);
    } else if (FindBracedWord(word->orthography, bracedWord)) {
      if (tracing(TaggingTraceFlag))
        std::cerr << "[engparts.lookUp]  Transcription |" << word->orthography << "| has word |" << bracedWord << "|."
                  << std::endl;
      entry = lookUpWord(bracedWord.c_str());
    } else {
      entry = "./1";
    }
    setCandidates(*word, entry);
  }
}

// Splits an entry into tag numbers and counts: "NN/10\tVB/1\tJJ/1" fills three places, with counts
// 10, 1 and 1. Further places are cleared, so nothing is left from an earlier use of the word.
void engparts::setCandidates(aCDSWord &Word, const char *Entry) {
  const char *position = Entry;
  int i = 0;
  for (; i < CandidateCount && *position != '\0'; ++i) {
    const char *slash = std::strchr(position, '/');
    const char *tagEnd = slash == nullptr ? position + std::strlen(position) : slash;
    tagText.assign(position, static_cast<size_t>(tagEnd - position));
    const intptr_t tag = hashedTagsHashTable == nullptr ? 0 : gethash_value(tagText.c_str(), hashedTagsHashTable);
    Word.parts[i] = static_cast<uint8_t>(tag);
    Word.part_counts[i] = slash == nullptr ? 0 : LeadingNumber(slash + 1);
    const char *tab = slash == nullptr ? nullptr : std::strchr(slash, '\t');
    // Without another tab the position moves to the closing zero, which ends the loop.
    position = tab == nullptr ? tagEnd + std::strlen(tagEnd) : tab + 1;
  }
  // Text left over means that there are more readings than places; those are dropped.
  if (i == CandidateCount && *position != '\0')
    messages.addMessage(aMessage(38229, informationSeverity,
                                 "[engparts.lookUp] There are at least %(1) parts of speech that can be applied to word \"%(2)\".",
                                 TTS_HERE, "5", Word.orthography == nullptr ? "" : Word.orthography));
  for (; i < CandidateCount; ++i) {
    Word.parts[i] = static_cast<uint8_t>(K_ILLEGAL);
    Word.part_counts[i] = 0;
  }
}

int32_t engparts::logTrigramFreq(int32_t Key) {
  if (cngrmTrigramIndex == nullptr) return 0;
  // A key of 0 can match the first entry, and then just when its delta is 0, since later sums
  // start from it.
  if (Key == 0) return cngrmNumberOfDeltas != 0 && cngrmDeltas[0] == 0 ? cngrmValues[0] : 0;
  const uint32_t lastSlot = cngrmTrigramIndex[cngrmTrigramIndexSize - 1];
  if (Key < 0) {
    messages.addMessage(aMessage(38226, warningSeverity,
                                 "[engparts.logTrigramFreq]  The trigram parameter value %(1) is not in the index, whose lowest value is %(2).",
                                 TTS_HERE, SignedImage(Key), UnsignedImage(cngrmTrigramIndex[0])));
    return 0;
  }
  if (static_cast<uint32_t>(Key) > lastSlot) {
    messages.addMessage(aMessage(38227, warningSeverity,
                                 "[engparts.logTrigramFreq]  The trigram parameter value %(1) is not in the index, whose highest value is %(2).",
                                 TTS_HERE, SignedImage(Key), UnsignedImage(lastSlot)));
    return 0;
  }
  bool covered = true;
  const int64_t entry =
      FindRunningSum(cngrmTrigramIndex, cngrmDeltas, cngrmNumberOfDeltas, static_cast<uint32_t>(Key), covered);
  if (!covered)
    messages.addMessage(aMessage(38228, warningSeverity,
                                 "[engparts.logTrigramFreq]  The trigram parameter value %(1) is not covered by the index.",
                                 TTS_HERE, SignedImage(Key)));
  // A trigram that is not in the table gives 0, which the caller cannot tell from a stored 0.
  return entry < 0 ? 0 : cngrmValues[entry];
}

int32_t engparts::estimateLogTrigramFreq(aPartOfSpeechTag T3, aPartOfSpeechTag T2, aPartOfSpeechTag T1) {
  if (tracing(TaggingTraceFlag))
    std::cerr << "[engparts.estimateLogTrigramFreq]  Entered for (" << int{T3} << ", " << int{T2} << ", " << int{T1}
              << ")." << std::endl;
  // Tags index the arrays directly, so one outside the range must be turned away before the
  // lookup.
  const auto known = [](aPartOfSpeechTag Tag) { return Tag >= 0 && Tag < StatisticalTagCount; };
  if (cngrmBiArray == nullptr || !known(T1) || !known(T2) || !known(T3)) return 0;
  // Adds the values of the two overlapping pairs and takes off that of the tag they share, which
  // in logarithms is f(T1,T2) * f(T2,T3) / f(T2). With 20, 25 and 10 the sum is 35, which is cut
  // to 32. There is no lower limit.
  const int32_t estimate = cngrmBiArray[T1 * StatisticalTagCount + T2] + cngrmBiArray[T2 * StatisticalTagCount + T3] -
                           cngrmUniArray[T2];
  return std::min(estimate, HighestEstimate);
}
