/*
 * Turns corpus word probabilities and corpus trigram counts into counts over the tagger's own
 * tags. The trigram table gives each corpus tag's frequency, which scales the lexicon's
 * probabilities to word counts. Those counts, summed per corpus tag, give the fractions by which
 * each corpus trigram is spread, so the lexicon pass must finish before the trigram pass.
 */
#include <cmath>

#include "engdata/tag_map.h"
#include "engdata/tagger_kit.h"

aTaggerCounts TaggerCounts(const std::vector<aTaggerLexiconEntry> &Lexicon, const aTrigramCounts &Trigrams) {
  const size_t n = Trigrams.tags.size();
  std::map<std::string, double> corpusTagCounts;
  // A tag's count is the sum of the trigrams in which it stands third.
  for (size_t t = 0; t < n; ++t) {
    double sum = 0;
    for (size_t a = 0; a < n; ++a)
      for (size_t b = 0; b < n; ++b) sum += Trigrams.at(a, b, t);
    corpusTagCounts[Trigrams.tags[t]] += sum;
  }
  aTaggerCounts result;
  // Per corpus tag, the counts its words give each tagger tag.
  std::map<std::string, std::map<aPartOfSpeechTag, double>> shares;
  std::map<std::string, aWordTagCounts> words;
  for (const aTaggerLexiconEntry &entry : Lexicon) {
    aWordTagCounts &word = words[entry.word];
    word.word = entry.word;
    for (const auto &[corpusTag, logProbability] : entry.logProbabilities) {
      const auto total = corpusTagCounts.find(corpusTag);
      if (total == corpusTagCounts.end()) continue;
      // A log probability of -2.3 under a tag counted 1000 times gives a count of about 100.
      const double count = std::exp(logProbability) * total->second;
      for (const auto &[tag, share] : MapCorpusTag(entry.word, corpusTag)) {
        word.counts[tag] += count * share;
        shares[corpusTag][tag] += count * share;
      }
    }
  }
  // The map hands the words over in byte order, which TaggerFiles relies on.
  for (auto &[text, word] : words)
    if (!word.counts.empty()) result.words.push_back(std::move(word));

  // Each corpus tag's tagger tags with their fractions.
  std::vector<std::vector<std::pair<aPartOfSpeechTag, double>>> spread(n);
  for (size_t t = 0; t < n; ++t) {
    const auto &tags = shares[Trigrams.tags[t]];
    double sum = 0;
    for (const auto &[tag, count] : tags) sum += count;
    // The sum also holds tags outside the statistical range, so fractions may add up to less than
    // one: with counts 6 and 2 and the second tag outside, the first gets 0.75 and the rest is
    // dropped.
    for (const auto &[tag, count] : tags)
      if (tag < StatisticalTagCount && sum > 0) spread[t].emplace_back(tag, count / sum);
  }
  constexpr size_t T = StatisticalTagCount;
  result.trigrams.assign(T * T * T, 0.0);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b)
      for (size_t c = 0; c < n; ++c) {
        // A count of 8 with fractions 0.5, 1 and 0.25 adds 1 to its cell; a corpus tag without
        // words has an empty spread and adds nothing.
        const double count = Trigrams.at(a, b, c);
        if (count <= 0) continue;
        for (const auto &[x, fx] : spread[a])
          for (const auto &[y, fy] : spread[b])
            for (const auto &[z, fz] : spread[c])
              result.trigrams[(static_cast<size_t>(x) * T + static_cast<size_t>(y)) * T + static_cast<size_t>(z)] +=
                  count * fx * fy * fz;
      }
  return result;
}
