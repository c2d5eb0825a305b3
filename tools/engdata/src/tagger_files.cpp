/*
 * Builds a tagger's word, n-gram and ending tables from its counts. TaggerFiles splits the words
 * between an uncompacted text list and a table keyed by hash code, then passes the trigram counts
 * to NGramFile and all words to EndingsFile. The word and ending outputs share one form of tags
 * with falling counts, made by ByFallingCount and ValuesText. The n-gram tables hold scaled
 * logarithms, which KeepNGramsConditional must reconcile before they are turned into bytes.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engdata/tagger_kit.h"
#include "engfe/tagging/string_hash_table.h"
#include "engfe/tagging/tagger_file_writers.h"

namespace {

constexpr size_t MostValues = 5;
constexpr size_t CompactedTexts = 255;  // beside the fillers' empty text
// Above every code hash_code gives, so that no word's code lies past the
// last entry; below its invalid code.
constexpr uint32_t SentinelCode = invalidHashCode - 1;

std::vector<std::pair<aPartOfSpeechTag, double>> ByFallingCount(const std::map<aPartOfSpeechTag, double> &Counts) {
  std::vector<std::pair<aPartOfSpeechTag, double>> values(Counts.begin(), Counts.end());
  // A stable sort leaves equal counts in the map's tag order, so the same counts give the same
  // text.
  std::stable_sort(values.begin(), values.end(), [](const auto &A, const auto &B) { return A.second > B.second; });
  return values;
}

std::string ValuesText(const std::vector<std::pair<aPartOfSpeechTag, double>> &Values) {
  std::string text;
  for (const auto &[tag, count] : Values) {
    if (!text.empty()) text += '\t';
    text += PartOfSpeechTagImage(tag);
    text += '/';
    // Counts are rounded but no lower than 1: 3.6 is written as 4 and 0.2 as 1.
    text += std::to_string(std::max<long long>(1, std::llround(count)));
  }
  return text;
}

double Total(const std::map<aPartOfSpeechTag, double> &Counts) {
  double sum = 0;
  for (const auto &[tag, count] : Counts) sum += count;
  return sum;
}

// The compacted texts: at most Tags values, counts rounded to powers of
// Base; None when that gives more than CompactedTexts texts.
std::optional<std::vector<std::string>> CoarseTexts(const std::vector<const aWordTagCounts *> &Words, double Base,
                                                    size_t Tags) {
  std::vector<std::string> texts;
  std::set<std::string> distinct;
  for (const aWordTagCounts *word : Words) {
    auto values = ByFallingCount(word->counts);
    if (values.size() > Tags) values.resize(Tags);
    // With Base 2 a count of 10 has logarithm 3.32, rounds to 3 and becomes 8; counts below one
    // are taken as one. The huge last base turns every count into 1. Rounding cannot reverse two
    // counts, so the falling order holds.
    for (auto &[tag, count] : values)
      count = Base > 1e6 ? 1.0 : std::pow(Base, std::round(std::log(std::max(count, 1.0)) / std::log(Base)));
    texts.push_back(ValuesText(values));
    distinct.insert(texts.back());
    if (distinct.size() > CompactedTexts) return std::nullopt;
  }
  return texts;
}

// Tries settings from fine to coarse and takes the first that leaves few enough distinct texts.
// All bases are tried before a tag is given up, so tags outrank count precision. The last setting,
// one tag with count 1, leaves no more texts than there are tags.
std::string CompactedFile(const std::vector<const aWordTagCounts *> &Words) {
  std::optional<std::vector<std::string>> texts;
  for (size_t tags : {3, 2, 1}) {
    for (double base : {2.0, 4.0, 8.0, 16.0, 64.0, 1024.0, 1e9}) {
      texts = CoarseTexts(Words, base, tags);
      if (texts) break;
    }
    if (texts) break;
  }
  std::vector<std::pair<uint32_t, std::string>> entries;
  // Text i belongs to word i. The codes do not clash, because TaggerFiles keeps words with a
  // shared code out of this list.
  for (size_t i = 0; i < Words.size(); ++i)
    entries.emplace_back(static_cast<uint32_t>(hash_code(Words[i]->word.c_str())), (*texts)[i]);
  entries.emplace_back(SentinelCode, "");
  return CompactedDisambiguationBytes(std::move(entries));
}

// Stores 20 times the natural logarithm in a byte: a count of 10 gives 46, and counts beyond about
// 345,000 all give 255. Counts below one have negative logarithms and end at Lowest.
uint8_t LogValue(double Count, int Lowest) {
  return static_cast<uint8_t>(std::clamp<long long>(std::llround(20 * std::log(Count)), Lowest, 255));
}

std::string NGramFile(const std::vector<double> &Trigrams, aNGramClamps &Clamps) {
  constexpr size_t T = StatisticalTagCount;
  aCompactedNGramContents tables;
  std::vector<double> bigrams(T * T, 0.0);
  std::vector<double> unigrams(T, 0.0);
  for (size_t key = 0; key < Trigrams.size(); ++key) {
    const double count = Trigrams[key];
    if (count <= 0) continue;
    // The floor of 1 keeps a trigram that was seen apart from the 0 of the filler entry below.
    tables.trigrams[static_cast<int32_t>(key)] = LogValue(count, 1);
    Clamps.trigramsBelowOne += count < 1;
    // The key is (x * T + y) * T + z, so dividing by T leaves the first two tags and dividing by T
    // * T the first. Both tables are thus sums over the tags that follow.
    bigrams[key / T] += count;
    unigrams[key / (T * T)] += count;
  }
  // The index then covers every key: a key past the last entry would be
  // refused with a warning instead of being estimated.
  tables.trigrams.emplace(static_cast<int32_t>(T * T * T - 1), 0);
  for (size_t i = 0; i < T * T; ++i) tables.bigrams[i] = bigrams[i] > 0 ? LogValue(bigrams[i], 0) : 0;
  // Unigrams are 16 bits wide because their scaled logarithms may pass 255.
  for (size_t i = 0; i < T; ++i)
    tables.unigrams[i] =
        unigrams[i] > 1 ? static_cast<uint16_t>(std::min<long long>(65535, std::llround(20 * std::log(unigrams[i])))) : 0;
  // Needs all three tables filled. Its result is copied field by field to keep the
  // trigramsBelowOne tally made in the loop above.
  const aNGramClamps raised = KeepNGramsConditional(tables);
  Clamps.bigramsRaised = raised.bigramsRaised;
  Clamps.unigramsRaised = raised.unigramsRaised;
  return CompactedNGramBytes(tables);
}

bool IsOpenClass(aPartOfSpeechTag Tag) {
  switch (Tag) {
  case K_NN: case K_NNS: case K_NP: case K_JJ: case K_JJR: case K_JJT: case K_RB:
  case K_VB: case K_VBD: case K_VBN: case K_VBG: case K_VBZ:
    return true;
  default:
    return false;
  }
}

// Endings of 1 to 5 letters of lower-case words at least two letters longer,
// with the open-class counts of the words that have them; endings of fewer
// than three words are left out.
std::string EndingsFile(const std::vector<aWordTagCounts> &Words) {
  struct anEnding {
    std::map<aPartOfSpeechTag, double> counts;
    int words = 0;
  };
  std::map<std::string, anEnding> endings;
  for (const aWordTagCounts &word : Words) {
    if (!std::all_of(word.word.begin(), word.word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
    // "cats" gives the endings "s" and "ts" but not "ats", which would leave only one letter
    // before it.
    for (size_t length = 1; length <= 5 && length + 2 <= word.word.size(); ++length) {
      anEnding &ending = endings[word.word.substr(word.word.size() - length)];
      bool counted = false;
      for (const auto &[tag, count] : word.counts)
        if (IsOpenClass(tag)) {
          ending.counts[tag] += count;
          counted = true;
        }
      // A word counts once per ending however many open-class tags it has, and not at all when it
      // has none.
      ending.words += counted;
    }
  }
  std::string text;
  for (const auto &[suffix, ending] : endings) {
    if (ending.words < 3) continue;
    auto values = ByFallingCount(ending.counts);
    if (values.size() > MostValues) values.resize(MostValues);
    text += suffix + '\t' + ValuesText(values) + '\n';
  }
  return text;
}

} // namespace

// Raises values until no trigram exceeds the bigram of its first two tags and no bigram the
// unigram of its first. The difference of two such values is the logarithm of a conditional
// probability, so a positive one would mean a probability above one. Rounding and floors cause
// this: a lone trigram count of 0.5 is stored as 1, its bigram as 0. Trigrams go first, since a
// raised bigram may in turn raise its unigram.
aNGramClamps KeepNGramsConditional(aCompactedNGramContents &Tables) {
  constexpr size_t T = StatisticalTagCount;
  aNGramClamps clamps;
  for (const auto &[key, value] : Tables.trigrams) {
    uint8_t &bigram = Tables.bigrams[static_cast<size_t>(key) / T];
    if (value <= bigram) continue;
    bigram = value;
    ++clamps.bigramsRaised;
  }
  for (size_t key = 0; key < T * T; ++key) {
    uint16_t &unigram = Tables.unigrams[key / T];
    if (Tables.bigrams[key] <= unigram) continue;
    unigram = Tables.bigrams[key];
    ++clamps.unigramsRaised;
  }
  return clamps;
}

std::string NGramClampsImage(const aNGramClamps &Clamps) {
  return "tagger n-grams: " + std::to_string(Clamps.trigramsBelowOne) + " trigram counts below one read as one; " +
         std::to_string(Clamps.bigramsRaised) + " bigram and " + std::to_string(Clamps.unigramsRaised) +
         " unigram values raised to the highest value they condition\n";
}

// The strongest reading stays whatever its count, so a word with counts does not get an empty
// text.
std::string EntryText(const std::map<aPartOfSpeechTag, double> &Counts) {
  auto values = ByFallingCount(Counts);
  // The tagger reads five; readings seen less than half a time are noise.
  if (values.size() > MostValues) values.resize(MostValues);
  while (values.size() > 1 && values.back().second < 0.5) values.pop_back();
  return ValuesText(values);
}

aTaggerFiles TaggerFiles(const aTaggerCounts &Counts, size_t UncompactedWords) {
  std::unordered_map<int32_t, int> codeUses;
  // Codes are counted over all words before any is placed, so every word of a clashing group goes
  // to the uncompacted list, not just the later ones.
  for (const aWordTagCounts &word : Counts.words) ++codeUses[hash_code(word.word.c_str())];
  std::vector<const aWordTagCounts *> byFrequency;
  for (const aWordTagCounts &word : Counts.words) byFrequency.push_back(&word);
  std::stable_sort(byFrequency.begin(), byFrequency.end(),
                   [](const auto *A, const auto *B) { return Total(A->counts) > Total(B->counts); });
  // Words are recognised by their address in Counts.words, which must not be changed or
  // reallocated while these pointers are in use.
  std::set<const aWordTagCounts *> frequent(byFrequency.begin(),
                                            byFrequency.begin() + std::min(UncompactedWords, byFrequency.size()));
  aTaggerFiles files;
  std::vector<const aWordTagCounts *> compacted;
  for (const aWordTagCounts &word : Counts.words) {  // byte order, as the lookup needs
    if (std::any_of(word.word.begin(), word.word.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
      continue;  // a line end or tab would split the line
    const int32_t code = hash_code(word.word.c_str());
    // The table is keyed by code alone, so words with an invalid or shared code must be spelled
    // out. Words with three or more tags and the most frequent ones are spelled out to keep their
    // counts exact to rounding.
    const bool uncompacted = code == invalidHashCode || codeUses[code] > 1 || word.counts.size() >= 3 ||
                             frequent.count(&word) != 0;
    if (uncompacted)
      files.uncompacted += word.word + '\t' + EntryText(word.counts) + '\n';
    else
      compacted.push_back(&word);
  }
  files.compacted = CompactedFile(compacted);
  files.nGrams = NGramFile(Counts.trigrams, files.nGramClamps);
  files.endings = EndingsFile(Counts.words);
  return files;
}
