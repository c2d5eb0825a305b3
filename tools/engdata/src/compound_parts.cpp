#include "engdata/compound_parts.h"

#include <map>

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

}  // namespace

aCompoundParts CompoundParts(const std::vector<aCmuEntry> &Entries, size_t Partners) {
  std::map<std::string, std::set<aPlainReading>> readings;
  for (const aCmuEntry &entry : Entries)
    if (const auto marked = AmericanPronunciation(entry)) readings[entry.word].insert(Plain(*marked));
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
      for (const aPlainReading &whole : said)
        for (const aPlainReading &x : a->second)
          for (const aPlainReading &y : b->second) {
            const size_t join = x.phonemes.size();
            joined = joined || (whole.phonemes == x.phonemes + y.phonemes && StressedOnBothSides(whole, join));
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
  return parts;
}
