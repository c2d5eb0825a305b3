/*
 * Adjusts tagger counts with the help of a pronunciation lexicon, in two independent passes. One
 * moves adjective counts to the noun tag; the other gives a word whose noun, verb and adjective
 * readings sound different a count for each reading it lacks. Both first index the lexicon by
 * spelling and then edit Counts.words in place, leaving the trigram counts alone.
 */
#include <algorithm>
#include <set>
#include <span>

#include "engdata/tagger_kit.h"

void RepairCaseFoldedCounts(aTaggerCounts &Counts, const std::vector<aCmuEntry> &Lexicon) {
  std::map<std::string, std::set<std::string>> readings;
  for (const aCmuEntry &entry : Lexicon) readings[entry.word].insert(entry.partOfSpeech);
  for (aWordTagCounts &word : Counts.words) {
    auto &counts = word.counts;
    // The proper-noun tag goes only when another tag remains, so the word keeps at least one
    // count: {NP 9, NN 1} becomes {NN 1}, while {NP 9} stays.
    if (counts.size() > 1) counts.erase(K_NP);
    const auto found = readings.find(word.word);
    if (found == readings.end() || !found->second.contains("n") || found->second.contains("j")) continue;
    const auto adjective = counts.find(K_JJ);
    if (adjective == counts.end()) continue;
    // Inserting K_NN into a map leaves the adjective iterator valid, so its count can be added
    // before it is erased: {NN 2, JJ 3} becomes {NN 5}.
    counts[K_NN] += adjective->second;
    counts.erase(adjective);
  }
}

namespace {

// The tagger's tag for a lexicon part of speech the corpus never gave the
// word: the base form, or the "-s" form for a word ending in one.
aPartOfSpeechTag MissingReadingTag(std::string_view Word, std::string_view PartOfSpeech) {
  // The length and "ss" tests keep "is" and "glass" from being taken for "-s" forms; "dogs"
  // passes.
  const bool plural = Word.size() > 2 && Word.ends_with('s') && !Word.ends_with("ss");
  if (PartOfSpeech == "n") return plural ? K_NNS : K_NN;
  if (PartOfSpeech == "v") return plural ? K_VBZ : K_VB;
  return K_JJ;
}

bool HasReadingOf(const std::map<aPartOfSpeechTag, double> &Counts, std::string_view PartOfSpeech) {
  static constexpr aPartOfSpeechTag nouns[] = {K_NN, K_NNS};
  static constexpr aPartOfSpeechTag verbs[] = {K_VB, K_VBD, K_VBN, K_VBZ, K_VBG};
  static constexpr aPartOfSpeechTag adjectives[] = {K_JJ};
  const std::span<const aPartOfSpeechTag> tags = PartOfSpeech == "n"   ? std::span<const aPartOfSpeechTag>(nouns)
                                                 : PartOfSpeech == "v" ? std::span<const aPartOfSpeechTag>(verbs)
                                                                       : std::span<const aPartOfSpeechTag>(adjectives);
  return std::any_of(tags.begin(), tags.end(), [&Counts](aPartOfSpeechTag tag) { return Counts.contains(tag); });
}

// Only the phones enter the image, so readings that differ just in stress or syllable borders
// compare equal.
std::string PhonesImage(const aCmuEntry &Entry) {
  std::string phones;
  for (const aCmuSyllable &syllable : Entry.syllables)
    for (const std::string &phone : syllable.phones) phones += phone + ' ';
  return phones;
}

} // namespace

void AddHeteronymReadings(aTaggerCounts &Counts, const std::vector<aCmuEntry> &Lexicon) {
  // Per word, the phones of each of its noun, verb and adjective readings.
  std::map<std::string, std::map<std::string, std::string>> readings;
  // emplace keeps the first entry when a word has several with the same part of speech.
  for (const aCmuEntry &entry : Lexicon)
    if (entry.partOfSpeech == "n" || entry.partOfSpeech == "v" || entry.partOfSpeech == "j")
      readings[entry.word].emplace(entry.partOfSpeech, PhonesImage(entry));
  for (aWordTagCounts &word : Counts.words) {
    const auto found = readings.find(word.word);
    if (found == readings.end() || found->second.size() < 2) continue;
    const std::string &first = found->second.begin()->second;
    if (std::all_of(found->second.begin(), found->second.end(), [&first](const auto &r) { return r.second == first; }))
      continue;
    // Summed before any reading is added, so each missing reading gets the same count, and at
    // least 1 for a rare word.
    double total = 0;
    for (const auto &[tag, count] : word.counts) total += count;
    for (const auto &[partOfSpeech, phones] : found->second)
      if (!HasReadingOf(word.counts, partOfSpeech))
        word.counts[MissingReadingTag(word.word, partOfSpeech)] += std::max(1.0, total * HeteronymReadingShare);
  }
}
