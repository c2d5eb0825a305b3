#include <set>

#include "engdata/tagger_kit.h"

void RepairCaseFoldedCounts(aTaggerCounts &Counts, const std::vector<aCmuEntry> &Lexicon) {
  std::map<std::string, std::set<std::string>> readings;
  for (const aCmuEntry &entry : Lexicon) readings[entry.word].insert(entry.partOfSpeech);
  for (aWordTagCounts &word : Counts.words) {
    auto &counts = word.counts;
    if (counts.size() > 1) counts.erase(K_NP);
    const auto found = readings.find(word.word);
    if (found == readings.end() || !found->second.contains("n") || found->second.contains("j")) continue;
    const auto adjective = counts.find(K_JJ);
    if (adjective == counts.end()) continue;
    counts[K_NN] += adjective->second;
    counts.erase(adjective);
  }
}
