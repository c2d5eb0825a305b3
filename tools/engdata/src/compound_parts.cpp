#include "engdata/compound_parts.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "engdata/american_pronunciation.h"

namespace {

bool IsMark(char c) { return c == '"' || c == '.' || c == ',' || c == '-'; }

// A reading without its stress and syllable marks, and where in it a
// stressed syllable (primary or secondary) begins.
struct aPlainReading {
  std::string phonemes;
  std::vector<size_t> stressed;
  bool operator<(const aPlainReading &Other) const { return phonemes < Other.phonemes; }
};

aPlainReading Plain(const std::string &Marked) {
  aPlainReading plain;
  for (char c : Marked)
    if (!IsMark(c)) plain.phonemes += c;
    else if (c == '"' || c == '.') plain.stressed.push_back(plain.phonemes.size());
  return plain;
}

// Whether each part has a stressed syllable of its own: one before the
// join and a later one that begins at most two consonants before it
// ("bla.kWt").
bool StressedOnBothSides(const aPlainReading &Reading, size_t Join) {
  return Reading.stressed.size() >= 2 && Reading.stressed.front() < Join && Reading.stressed.back() + 2 >= Join;
}

constexpr std::string_view vowelCodes = "aeiouAEIOUWY^&@>R";

bool IsVowel(char c) { return vowelCodes.find(c) != std::string_view::npos; }

// Whether a part's reading in a compound is its own reading with other
// vowels only ("tele" "telE" read "tel&" in "telecast").
bool VowelsDiffer(const std::string &Said, const std::string &Own) {
  if (Said.size() != Own.size()) return false;
  for (size_t i = 0; i < Said.size(); ++i)
    if (Said[i] != Own[i] && !(IsVowel(Said[i]) && IsVowel(Own[i]))) return false;
  return true;
}

// Where the Phonemes-th phoneme of a marked reading ends.
size_t MarkedSplit(const std::string &Marked, size_t Phonemes) {
  size_t at = 0;
  for (size_t seen = 0; at < Marked.size() && seen < Phonemes; ++at)
    if (!IsMark(Marked[at])) ++seen;
  return at;
}

// The marked reading up to the Phonemes-th phoneme, without the marks that
// open the next syllable.
std::string MarkedHead(const std::string &Marked, size_t Phonemes) {
  return Marked.substr(0, MarkedSplit(Marked, Phonemes));
}

// The marked reading after the Phonemes-th phoneme, with the marks that
// open its first syllable.
std::string MarkedTail(const std::string &Marked, size_t Phonemes) {
  return Marked.substr(MarkedSplit(Marked, Phonemes));
}

// Stress and phonemes of a marked reading; both kinds of unstressed
// syllable break read alike.
std::string StressKey(std::string Marked) {
  std::replace(Marked.begin(), Marked.end(), ',', '-');
  return Marked;
}

size_t Syllables(const std::string &Phonemes) {
  return static_cast<size_t>(std::count_if(Phonemes.begin(), Phonemes.end(), IsVowel));
}

}  // namespace

aCompoundParts CompoundParts(const std::vector<aCmuEntry> &Entries, size_t Partners) {
  std::map<std::string, std::set<aPlainReading>> readings;
  std::map<std::string, std::map<std::string, std::string>> marked;  // word: plain to marked
  for (const aCmuEntry &entry : Entries)
    if (const auto reading = AmericanPronunciation(entry)) {
      aPlainReading plain = Plain(*reading);
      marked[entry.word].emplace(plain.phonemes, *reading);
      readings[entry.word].insert(std::move(plain));
    }
  // How a first part of two syllables or more reads in the compounds it
  // begins, by its marked reading there: its own, or with other vowels or
  // stress ("tele" "te,lE" as "te-l&" in "telecast", "inter" as "in-tR").
  std::map<std::string, std::map<std::string, std::pair<size_t, std::string>>> headReadings;
  // How a second part reads after a first part read as its own, stressed
  // or not ("fell" as "f&l" in "grenfell").
  std::map<std::string, std::map<std::string, std::pair<size_t, std::string>>> tailReadings;
  // Each part with the other parts it joins, as a first and as a second
  // part; a part of two letters only beside one of three or more.
  std::map<std::string, std::set<std::string>> before, after;
  for (const auto &[word, said] : readings)
    for (size_t split = 2; split + 2 <= word.size(); ++split) {
      const std::string first = word.substr(0, split), second = word.substr(split);
      if (first.size() + second.size() < 5) continue;
      const auto a = readings.find(first), b = readings.find(second);
      if (a == readings.end() || b == readings.end()) continue;
      // The two readings one after the other, each part with a stress of
      // its own: "key" + "board", not "see" + "ing".
      bool joined = false;
      std::string head, tail;
      for (const aPlainReading &whole : said)
        for (const aPlainReading &x : a->second)
          for (const aPlainReading &y : b->second) {
            const size_t join = x.phonemes.size();
            if (whole.phonemes.size() != join + y.phonemes.size()) continue;
            if (tail.empty() && first.size() >= 3 && second.size() >= 3 && whole.phonemes.compare(0, join, x.phonemes) == 0 &&
                VowelsDiffer(whole.phonemes.substr(join), y.phonemes))
              tail = MarkedTail(marked[word][whole.phonemes], join);
            if (!StressedOnBothSides(whole, join)) continue;
            if (whole.phonemes.compare(join, std::string::npos, y.phonemes) != 0) continue;
            if (whole.phonemes.compare(0, join, x.phonemes) == 0) joined = true;
            if (head.empty() && Syllables(x.phonemes) >= 2 && VowelsDiffer(whole.phonemes.substr(0, join), x.phonemes))
              head = MarkedHead(marked[word][whole.phonemes], join);
          }
      if (!head.empty()) {
        auto &[count, example] = headReadings[first][StressKey(head)];
        ++count;
        example = head;
      }
      if (!tail.empty()) {
        auto &[count, example] = tailReadings[second][StressKey(tail)];
        ++count;
        example = tail;
      }
      if (!joined) continue;
      before[first].insert(second);
      after[second].insert(first);
    }
  aCompoundParts parts;
  for (const auto &[part, others] : before)
    if (others.size() >= Partners) parts.first.insert(part);
  for (const auto &[part, others] : after)
    if (others.size() >= Partners) parts.second.insert(part);
  // A reading other than the part's own, in enough compounds and in three
  // times as many as its own (geo- is read both ways: left alone).
  for (const auto &[part, heads] : headReadings) {
    size_t own = 0;
    for (const auto &[plain, reading] : marked[part]) {
      const auto it = heads.find(StressKey(reading));
      if (it != heads.end()) own = std::max(own, it->second.first);
    }
    const std::pair<size_t, std::string> *best = nullptr;
    for (const auto &[key, seen] : heads)
      if (best == nullptr || seen.first > best->first) best = &seen;
    // A stress mark after the last vowel opens the next part's syllable
    // ("biz-ni.s" of "business" + "phones"): no reading of the part.
    const size_t lastVowel = best->second.find_last_of(vowelCodes);
    const bool stressAfter = best->second.find_first_of("\".", lastVowel) != std::string::npos;
    if (best->first >= Partners && best->first >= 3 * own && marked[part].size() == 1 && !stressAfter &&
        StressKey(marked[part].begin()->second) != StressKey(best->second) && best->second.find('"') != std::string::npos)
      parts.firstReadings.emplace(part, best->second);
  }
  // A second part read with other vowels and no primary stress, in enough
  // compounds and three times as many as with its own phonemes.
  for (const auto &[part, tails] : tailReadings) {
    if (marked[part].size() != 1) continue;
    const std::string own = marked[part].begin()->first;
    size_t ownCount = 0;
    const std::pair<size_t, std::string> *best = nullptr;
    for (const auto &[key, seen] : tails)
      if (Plain(seen.second).phonemes == own) ownCount += seen.first;
      else if (best == nullptr || seen.first > best->first) best = &seen;
    if (best != nullptr && best->first >= Partners && best->first >= 3 * ownCount &&
        best->second.find('"') == std::string::npos)
      parts.secondReadings.emplace(part, best->second);
  }
  return parts;
}
