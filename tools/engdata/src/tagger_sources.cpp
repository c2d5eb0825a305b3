/*
 * Parses the two corpus sources of the tagger: a lexicon of words with tag log probabilities in
 * parenthesised text, and a trigram table of three text lines followed by big-endian doubles. Each
 * lexicon line is judged alone by ParseTaggerLexiconLine. The table is accepted or refused as a
 * whole, with the first fault reported in Problems.
 */
#include "engdata/tagger_sources.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "engdata/text_lines.h"

// Reads a line such as ("dog" ((nn -8.5) (vb -12.1))), giving the word dog with two tag values.
std::optional<aTaggerLexiconEntry> ParseTaggerLexiconLine(std::string_view Line) {
  if (Line.size() < 4 || Line.substr(0, 2) != "(\"") return std::nullopt;
  // Looking for the quote together with the opening of the list lets a word contain a quote
  // itself.
  const size_t close = Line.find("\" ((", 2);
  if (close == std::string_view::npos || close == 2) return std::nullopt;
  aTaggerLexiconEntry entry;
  entry.word = std::string(Line.substr(2, close - 2));
  size_t at = close + 3;  // at the first value's "("
  while (at < Line.size() && Line[at] == '(') {
    const size_t end = Line.find(')', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::istringstream value(std::string(Line.substr(at + 1, end - at - 1)));
    std::string tag;
    double logProbability = 0;
    std::string rest;
    // A value is exactly one tag and one finite number; a third item lands in rest and refuses the
    // line.
    if (!(value >> tag >> logProbability) || (value >> rest) || !std::isfinite(logProbability)) return std::nullopt;
    entry.logProbabilities.emplace_back(std::move(tag), logProbability);
    at = end + 1;
    while (at < Line.size() && Line[at] == ' ') ++at;
  }
  // At least one value is needed, and a closing parenthesis must still follow the values.
  if (entry.logProbabilities.empty() || Line.substr(at).find(')') == std::string_view::npos) return std::nullopt;
  return entry;
}

std::vector<aTaggerLexiconEntry> ParseTaggerLexicon(std::string_view Text, const std::string &FileName,
                                                    aLineProblems &Problems) {
  return ParseEntryLines(Text, FileName, Problems, ParseTaggerLexiconLine, "not a tagger lexicon entry");
}

namespace {

// Splitting at white space also drops a carriage return left at the end of a header line.
std::vector<std::string> Words(std::string_view Line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(Line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Puts the first byte highest whatever the host's byte order; the unsigned cast stops bytes above
// 127 from spreading their sign bit over the others.
double BigEndianDouble(const char *Bytes) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | static_cast<unsigned char>(Bytes[i]);
  return std::bit_cast<double>(bits);
}

} // namespace

std::optional<aTrigramCounts> ParseTrigramCounts(std::string_view Bytes, const std::string &FileName,
                                                 aLineProblems &Problems) {
  const auto fail = [&](uint32_t Line, const char *Reason) {
    Problems.push_back({FileName, Line, Reason});
    return std::nullopt;
  };
  size_t lineEnds[3];
  size_t at = 0;
  // Only the first three line feeds are looked for, since the binary counts after them may contain
  // the same byte.
  for (size_t &end : lineEnds) {
    end = Bytes.find('\n', at);
    if (end == std::string_view::npos) return fail(1, "the table's three header lines are missing");
    at = end + 1;
  }
  if (Words(Bytes.substr(0, lineEnds[0])).size() != 2) return fail(1, "not a trigram table header");
  aTrigramCounts table;
  table.tags = Words(Bytes.substr(lineEnds[0] + 1, lineEnds[1] - lineEnds[0] - 1));
  if (table.tags.empty() || table.tags.size() > 255 ||
      table.tags != Words(Bytes.substr(lineEnds[1] + 1, lineEnds[2] - lineEnds[1] - 1)))
    return fail(2, "the two tag lines differ or are empty");
  const size_t n = table.tags.size();
  const size_t cells = n * n * n;
  const std::string_view body = Bytes.substr(lineEnds[2] + 1);
  // A whole number of doubles is what lets the loop read eight bytes at each step without passing
  // the end.
  if (body.size() % 8 != 0) return fail(4, "the counts are not whole doubles");
  table.counts.reserve(cells);
  for (size_t i = 0; i < body.size(); i += 8) {
    const double value = BigEndianDouble(body.data() + i);
    if (!std::isfinite(value)) return fail(4, "a count is not a finite number");
    if (value >= 0) {
      table.counts.push_back(value);
    } else {
      // A negative value stands for a run of zero counts one shorter than its size: -4 gives three
      // zeros and -1 none, while -0.5 is refused.
      const double zeros = std::floor(-value) - 1;
      // The subtraction cannot wrap, because the check at the end of each round keeps the table
      // within its cells. Testing the run before inserting also stops a huge value from asking for
      // that much memory.
      if (zeros < 0 || zeros > static_cast<double>(cells - table.counts.size())) return fail(4, "a bad run of zero counts");
      table.counts.insert(table.counts.end(), static_cast<size_t>(zeros), 0.0);
    }
    if (table.counts.size() > cells) return fail(4, "more counts than cells");
  }
  if (table.counts.size() != cells) return fail(4, "fewer counts than cells");
  return table;
}
