// The tagger's four files made from the public statistics: the counts of
// every (word, tag) pair and of tag trigrams in the tagger's own tags.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engdata/cmu_lexicon.h"
#include "engdata/tagger_sources.h"
#include "engfe/tagging/part_of_speech_tag.h"
#include "engfe/tagging/tagger_file_writers.h"

struct aWordTagCounts {
  std::string word;
  std::map<aPartOfSpeechTag, double> counts;
};

struct aTaggerCounts {
  std::vector<aWordTagCounts> words;  // in byte order of the words
  std::vector<double> trigrams;       // 80^3, key (t1 x 80 + t2) x 80 + t3
};

// c(w, t) = exp(ln P(w | t)) x c(t), with c(t) the corpus tag's trigram
// marginal, spread over the tagger's tags by the tag map; trigram counts
// spread over the tagger's tags by each corpus tag's share of its words.
aTaggerCounts TaggerCounts(const std::vector<aTaggerLexiconEntry> &Lexicon, const aTrigramCounts &Trigrams);

// The corpus lexicon is case-folded, so a common word's proper-noun count
// (Brown, Fox) would make it a proper noun in lower-case text, where the
// front end finds proper nouns by their capitals itself: a word with any
// other reading loses it. The corpus tags a noun before a noun as an
// adjective ("lead" in "lead pipe") where the tagger's tags keep a noun: a
// word the pronouncing lexicon reads as a noun and never as an adjective
// (its homographs) has its adjective count added to its noun count.
void RepairCaseFoldedCounts(aTaggerCounts &Counts, const std::vector<aCmuEntry> &Lexicon);

// The corpus saw many heteronyms in one use only ("object" never a noun,
// "desert" never a verb), so the tagger could never pick the other
// pronunciation: a word the pronouncing lexicon says differently as a noun,
// a verb or an adjective gets each such reading it lacks, with this share
// of the word's count (at least one).
constexpr double HeteronymReadingShare = 0.25;
void AddHeteronymReadings(aTaggerCounts &Counts, const std::vector<aCmuEntry> &Lexicon);

// "TAG/n" values by falling count, tab-separated, at most five and none
// below half a count but the first; counts round up to 1.
std::string EntryText(const std::map<aPartOfSpeechTag, double> &Counts);

// The trigram search takes 20 ln P(t3 | t1 t2) as the trigram's value less
// its bigram's, and estimates a missing trigram's as the bigram (t2, t3)'s
// value less t2's unigram's: a value above the one it is conditioned on is
// a probability above one, which the search warns about and reads as one.
// Counts below one and sums rounded apart give such values; the conditioning
// value is raised to the highest value it conditions.
struct aNGramClamps {
  size_t trigramsBelowOne = 0;  // read as a count of one
  size_t bigramsRaised = 0;
  size_t unigramsRaised = 0;
};
aNGramClamps KeepNGramsConditional(aCompactedNGramContents &Tables);
// One line for the converter's notes.
std::string NGramClampsImage(const aNGramClamps &Clamps);

struct aTaggerFiles {
  std::string uncompacted;  // text
  std::string compacted;    // bytes
  std::string nGrams;       // bytes
  std::string endings;      // text
  aNGramClamps nGramClamps;
};

// UncompactedWords: how many of the most frequent words go to the text
// lexicon beside the ambiguous ones and those the hash code cannot tell apart.
aTaggerFiles TaggerFiles(const aTaggerCounts &Counts, size_t UncompactedWords = 2000);
