#include "engdata/american_dictionary_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "engdata/american_pronunciation.h"
#include "engdata/compound_parts.h"
#include "engfe/pronounce/american_dictionaries.h"
#include "engfe/morphology/rhyming_tables.h"

namespace {

bool IsDictionarySpelling(const std::string &Word) {
  return !Word.empty() && Word[0] >= 'a' && Word[0] <= 'z' &&
         std::all_of(Word.begin(), Word.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; });
}

// The tag of a reading: the lexicon's part of speech as a dictionary tag letter.
std::string TagOf(const std::string &PartOfSpeech) {
  if (PartOfSpeech == "n" || PartOfSpeech == "v" || PartOfSpeech == "j") return "/" + PartOfSpeech;
  return "";
}

void PutLittleEndian(std::string &Bytes, uint32_t Value, size_t Width) {
  for (size_t b = 0; b < Width; ++b) Bytes += static_cast<char>(Value >> (8 * b) & 0xFF);
}

// The index word of a spelling's first three letters.
size_t IndexOf(const std::string &Spelling) {
  const auto letter = [&](size_t at) -> size_t {
    if (at >= Spelling.size() || Spelling[at] <= 96) return 0;
    return std::min<size_t>(static_cast<size_t>(Spelling[at] - 'a' + 1), 26);
  };
  const size_t c1 = Spelling[0] > 'a' ? std::min<size_t>(static_cast<size_t>(Spelling[0] - 'a'), 25) : 0;
  return 729 * c1 + 27 * letter(1) + letter(2);
}

std::string IndexTable(const std::vector<std::pair<std::string, size_t>> &Lines, size_t End) {
  // Each word's value places a walk at or before the first line of its
  // prefix; a prefix without lines starts where the next one does.
  std::vector<size_t> first(AmericanDictionaryFiles::indexWords, End);
  for (const auto &[spelling, offset] : Lines) {
    size_t &place = first[IndexOf(spelling)];
    place = std::min(place, offset);
  }
  for (size_t i = first.size() - 1; i > 0; --i) first[i - 1] = std::min(first[i - 1], first[i]);
  std::string bytes;
  // A walk skips to the end of the line it lands in, so it must land
  // before the line's first byte: a line that began on a 64-byte step was
  // never found.
  for (size_t offset : first)
    PutLittleEndian(bytes, static_cast<uint32_t>(std::min<size_t>(offset == 0 ? 2 : (offset - 1) / 64 + 2, 0xFFFF)), 2);
  return bytes;
}

// Writes the lines of each list into its part from the list's start, the
// shortest spellings first, leaving the two zero elements that end a walk
// before the next list's start (or the part's end).
void FillLists(std::vector<uint32_t> &Part, const std::vector<uint16_t> &Starts,
               std::map<uint16_t, std::vector<std::pair<std::string, size_t>>> &Lists) {
  std::vector<uint16_t> sorted(Starts);
  sorted.erase(std::remove(sorted.begin(), sorted.end(), 0), sorted.end());
  std::sort(sorted.begin(), sorted.end());
  for (auto &[start, lines] : Lists) {
    const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
    const size_t room = (next == sorted.end() ? Part.size() : *next) - start;
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first.size() < b.first.size(); });
    for (size_t i = 0; i < lines.size() && i + 2 < room; ++i) Part[start + i] = static_cast<uint32_t>(lines[i].second);
  }
}

// The rhyme lists of the first part and the pair lists of the second, as
// the built-in start tables place them; the third part has none.
std::string RhymingDictionary(const std::vector<std::pair<std::string, size_t>> &Lines) {
  const aRhymeStartTables &starts = BuiltInRhymeStarts();
  std::vector<uint32_t> first(AmericanDictionaryFiles::rhymingFirst, 0);
  std::vector<uint32_t> second(AmericanDictionaryFiles::rhymingSecond, 0);
  std::map<uint16_t, std::vector<std::pair<std::string, size_t>>> byRhyme, byPair;
  for (const auto &[spelling, offset] : Lines) {
    aRhymePosition position;
    const int rhyme = RhymeIndex(spelling.c_str(), &position);
    if (rhyme == 0) continue;
    if (starts.rhymeStart[rhyme] != 0) byRhyme[starts.rhymeStart[rhyme]].emplace_back(spelling, offset);
    const char *letters = spelling.c_str() + position.firstRhymeLetter;
    const int vowel = VowelClass(letters[0]);
    if (vowel == 0 || letters[1] < 'a' || letters[1] > 'z') continue;
    const uint16_t start = starts.pairStart[vowel - 1][letters[1] - 'a'];
    if (start != 0) byPair[start].emplace_back(spelling, offset);
  }
  FillLists(first, std::vector<uint16_t>(starts.rhymeStart, starts.rhymeStart + aRhymeStartTables::rhymeCount), byRhyme);
  std::vector<uint16_t> pairStarts;
  for (int vowel = 0; vowel < 5; ++vowel)
    pairStarts.insert(pairStarts.end(), starts.pairStart[vowel], starts.pairStart[vowel] + 26);
  FillLists(second, pairStarts, byPair);
  std::string bytes;
  for (uint32_t element : first) PutLittleEndian(bytes, element, 4);
  for (uint32_t element : second) PutLittleEndian(bytes, element, 4);
  for (int i = 0; i < AmericanDictionaryFiles::rhymingThird; ++i) PutLittleEndian(bytes, 0, 4);
  return bytes;
}

} // namespace

anAmericanDictionaryFiles AmericanDictionaryKit(const std::vector<aCmuEntry> &Entries) {
  std::map<std::string, std::vector<std::string>> readings;  // byte order
  const aCompoundParts parts = CompoundParts(Entries, compoundPartPartners);
  for (const aCmuEntry &entry : Entries) {
    if (!IsDictionarySpelling(entry.word)) continue;
    const auto pronunciation = AmericanPronunciation(entry);
    if (!pronunciation) continue;
    std::string tag = TagOf(entry.partOfSpeech);
    const bool first = parts.first.count(entry.word) > 0, second = parts.second.count(entry.word) > 0;
    if (first || second) tag = (tag.empty() ? "/" : tag) + (first ? ">" : "") + (second ? "<" : "");
    const std::string reading = *pronunciation + tag;
    std::vector<std::string> &known = readings[entry.word];
    if (std::find(known.begin(), known.end(), reading) == known.end()) known.push_back(reading);
  }
  // A first part's reading in compounds goes last, with the first
  // reading's tags and ">>" (the compound step's mark; no tag a search asks
  // for prefers it there).
  // A second part's goes last with "<<".
  const auto addReading = [&](const std::string &Part, const std::string &Reading, const char *Mark) {
    const auto line = readings.find(Part);
    if (line == readings.end()) return;
    const std::string &own = line->second.front();
    std::string tags = own.substr(std::min(own.find('/'), own.size()));
    tags.erase(std::remove_if(tags.begin(), tags.end(), [](char c) { return c == '>' || c == '<'; }), tags.end());
    line->second.push_back(Reading + (tags.empty() ? "/" : tags) + Mark);
  };
  for (const auto &[part, reading] : parts.firstReadings) addReading(part, reading, ">>");
  for (const auto &[part, reading] : parts.secondReadings) addReading(part, reading, "<<");
  anAmericanDictionaryFiles files;
  std::vector<std::pair<std::string, size_t>> lines;
  for (const auto &[spelling, known] : readings) {
    lines.emplace_back(spelling, files.main.size());
    files.main += spelling;
    for (const std::string &reading : known) files.main += " " + reading;
    files.main += '\n';
  }
  files.index = IndexTable(lines, files.main.size());
  files.rhyming = RhymingDictionary(lines);
  return files;
}
