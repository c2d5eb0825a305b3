// The public tagger statistics: a lexicon of ln P(word | tag) lines
//   ("lead" ((jj -8.138) (nn -8.109) ) () )
// and a binary trigram table: a header line, two lines naming the tags,
// then big-endian doubles of trigram counts (t1 x n + t2) x n + t3, where a
// negative value -k stands for k - 1 zero counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engdata/line_problem.h"

struct aTaggerLexiconEntry {
  std::string word;
  std::vector<std::pair<std::string, double>> logProbabilities;  // (tag, ln P(word | tag))
};

std::optional<aTaggerLexiconEntry> ParseTaggerLexiconLine(std::string_view Line);
std::vector<aTaggerLexiconEntry> ParseTaggerLexicon(std::string_view Text, const std::string &FileName,
                                                    aLineProblems &Problems);

struct aTrigramCounts {
  std::vector<std::string> tags;
  std::vector<double> counts;  // tags^3
  double at(size_t T1, size_t T2, size_t T3) const { return counts[(T1 * tags.size() + T2) * tags.size() + T3]; }
};

// None, with a problem reported, when the bytes are not such a table.
std::optional<aTrigramCounts> ParseTrigramCounts(std::string_view Bytes, const std::string &FileName,
                                                 aLineProblems &Problems);
