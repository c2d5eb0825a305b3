// Writes the search columns of the endings table, derived from its
// spellings, as C++ arrays for endings_table.cpp. Run by the build.
//
// Entries are ordered by their last letter, longest first (ties: the higher
// number first). The next ending of an entry is the first later entry of
// its last letter that fits every word the entry fits. The search lists
// hold, per last two letters of a word, the entries that can fit it in
// that order, so the first that fits is the word's longest ending.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t count = 2603;
constexpr std::string_view spellings[count] = {
#include "endings/endings_table_spellings.inc"
};

struct aKnownRow {
  uint16_t number;
  std::string_view tags, pronunciation, derivedTags;
  uint32_t flags;
};
constexpr aKnownRow knownRows[] = {
#include "endings/endings_table_rows.inc"
#ifdef TTS_DERIVED_ENDINGS
#include "endings_table_derived_rows.inc"
#endif
};
constexpr uint32_t pluralBit = 0x200;

bool IsPlainVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }
bool IsVowelDigit(char c) { return c >= '0' && c <= '4'; }
bool IsClassFiveLetter(char c) { return std::string_view("bdfhklmptvwz").find(c) != std::string_view::npos; }

// A spelling character that fits every letter another one fits.
bool Covers(char wider, char narrower) {
  if (wider == narrower) return true;
  if (IsVowelDigit(wider)) return IsPlainVowel(narrower) || IsVowelDigit(narrower);
  if (wider == '5') return IsClassFiveLetter(narrower);
  return false;
}

bool Subsumes(std::string_view wider, std::string_view narrower) {
  if (wider.size() > narrower.size()) return false;
  for (std::size_t i = 1; i <= wider.size(); ++i)
    if (!Covers(wider[wider.size() - i], narrower[narrower.size() - i])) return false;
  return true;
}

void Write(std::FILE* out, const char* name, const uint16_t* values, std::size_t n) {
  std::fprintf(out, "constexpr uint16_t %s[%zu] = {", name, n);
  for (std::size_t i = 0; i < n; ++i) std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n   " : " ", values[i]);
  std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  // The letters the search compares: a plural ending leaves its final "s"
  // to the word's plural.
  std::array<std::string_view, count + 1> compared{};
  for (uint16_t e = 1; e <= count; ++e) compared[e] = spellings[e - 1];
  for (const aKnownRow& row : knownRows)
    if ((row.flags & pluralBit) != 0) compared[row.number].remove_suffix(1);
  std::vector<uint16_t> order;
  for (uint16_t e = 1; e <= count; ++e) {
    const std::string_view s = compared[e];
    if (!s.empty() && s.find('\\') == std::string_view::npos && s.back() >= 'a' && s.back() <= 'z')
      order.push_back(e);
  }
  auto last = [&](uint16_t e) { return compared[e].back(); };
  std::sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) {
    if (last(a) != last(b)) return last(a) < last(b);
    if (compared[a].size() != compared[b].size()) return compared[a].size() > compared[b].size();
    return a > b;
  });
  std::array<uint16_t, count + 1> nextToTry{}, nextEnding{};
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    if (last(order[i + 1]) == last(order[i])) nextToTry[order[i]] = order[i + 1];
  for (const uint16_t e : order)
    for (uint16_t f = nextToTry[e]; f != 0; f = nextToTry[f])
      if (Subsumes(compared[f], compared[e])) {
        nextEnding[e] = f;
        break;
      }
  // The search reads one list per last two letters of the word (the second
  // "letter" 26 when the word has only one): every entry that can fit such
  // a word, longest first, so that the first one that fits is the longest.
  constexpr int seconds = 27;
  std::vector<std::vector<uint16_t>> buckets(26 * seconds);
  auto fits = [](char spelling, char letter, char last) {
    if (spelling == letter) return true;
    if (IsVowelDigit(spelling))
      return IsPlainVowel(letter) || (letter == 'y' && !IsPlainVowel(last) && last != 'y');
    return spelling == '5' && IsClassFiveLetter(letter);
  };
  for (const uint16_t e : order) {
    const std::string_view s = compared[e];
    const char lastLetter = s.back();
    for (int second = 0; second < seconds; ++second) {
      const bool in = s.size() == 1 || (second < 26 && fits(s[s.size() - 2], static_cast<char>('a' + second), lastLetter));
      if (in) buckets[(lastLetter - 'a') * seconds + second].push_back(e);
    }
  }
  std::vector<uint16_t> bucketStart, bucketEntries;
  for (const auto& bucket : buckets) {
    bucketStart.push_back(static_cast<uint16_t>(bucketEntries.size()));
    bucketEntries.insert(bucketEntries.end(), bucket.begin(), bucket.end());
  }
  bucketStart.push_back(static_cast<uint16_t>(bucketEntries.size()));

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Generated by engfe_endings_columns from the endings' spellings.\n");
  Write(out, "derivedNextEnding", nextEnding.data(), nextEnding.size());
  Write(out, "derivedBucketStart", bucketStart.data(), bucketStart.size());
  Write(out, "derivedBucketEntries", bucketEntries.data(), bucketEntries.size());
  return std::fclose(out) == 0 ? 0 : 1;
}
