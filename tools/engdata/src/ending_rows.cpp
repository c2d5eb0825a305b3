#include "engdata/ending_rows.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "endings/join_list.h"
#include "engdata/american_pronunciation.h"

namespace {

// A word's phones with, for vowels, whether their syllable is stressed.
struct aSounds {
  std::vector<std::string> phones;
  std::vector<int> stress;  // -1 consonant, 0 unstressed vowel, 1 stressed vowel
  char tag = '\0';
};

aSounds SoundsOf(const aCmuEntry &Entry) {
  aSounds sounds;
  for (const aCmuSyllable &syllable : Entry.syllables)
    for (const std::string &phone : syllable.phones) {
      sounds.phones.push_back(phone);
      sounds.stress.push_back(IsCmuVowelPhone(phone) ? (syllable.stressed ? 1 : 0) : -1);
    }
  const std::string &pos = Entry.partOfSpeech;
  sounds.tag = pos == "n" || pos == "v" || pos == "j" ? pos[0] : '\0';
  return sounds;
}

bool IsVowelSymbol(char Symbol) { return std::string_view("&^ao>WIeRAiEOYuU@").find(Symbol) != std::string_view::npos; }

bool IsLetters(std::string_view Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The stems a word with the ending cut off may have come from.
std::vector<std::string> Stems(const std::string &Cut) {
  std::vector<std::string> stems{Cut, Cut + "e"};
  const size_t n = Cut.size();
  if (n >= 2 && Cut[n - 1] == 'i') stems.push_back(Cut.substr(0, n - 1) + "y");
  if (n >= 3 && Cut[n - 1] == Cut[n - 2] && std::string_view("bdgklmnprtz").find(Cut[n - 1]) != std::string_view::npos)
    stems.push_back(Cut.substr(0, n - 1));
  return stems;
}

// The join makes a past tense's "t" after a voiceless consonant and "id"
// after "t" or "d" of the ending's "d", and "ly" after "l" one "l": the row
// holds the sound they come from.
std::string JoinedSound(std::string_view Spelling, const std::string &Sound) {
  if (Spelling == "ed" && (Sound == "t" || Sound == "id" || Sound == "&d")) return "d";
  // After a stem's "l" the join rule drops the ending's ("really", "fully").
  if (Spelling == "ly" && Sound == ",E") return ",lE";
  return Sound;
}

// Whether a join rule fits the spelling: the rule then fits the stem's
// end to the ending (a past tense's "t" or "id", a syllabic "l" before "y").
bool HasJoinRule(std::string_view Spelling) {
  const std::string spelled = std::string(Spelling) + " ";
  std::string_view list = endingJoins::joinList;
  while (!list.empty()) {
    const size_t bar = list.find('|');
    const std::string_view key = list.substr(0, bar);
    if (spelled.compare(0, key.size(), key) == 0) return true;
    list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
  }
  return false;
}

template <typename aKey> aKey MostFrequent(const std::map<aKey, size_t> &Counts, size_t *Count = nullptr) {
  aKey best{};
  size_t most = 0;
  for (const auto &[key, count] : Counts)
    if (count > most) most = count, best = key;
  if (Count != nullptr) *Count = most;
  return best;
}

struct aTally {
  std::map<std::string, size_t> sounds;
  std::map<char, size_t> stemTags, derivedTags;
  size_t pairs = 0;
};

} // namespace

std::vector<anEndingRow> DeriveEndingRows(const std::vector<aCmuEntry> &Lexicon,
                                          const std::vector<std::string_view> &Spellings,
                                          const std::set<uint16_t> &Skip, const std::map<std::string, bool> &Chosen,
                                          size_t MinimumPairs) {
  // Each word's readings, the first first.
  std::unordered_map<std::string, std::vector<aSounds>> words;
  for (const aCmuEntry &entry : Lexicon)
    if (IsLetters(entry.word)) words[entry.word].push_back(SoundsOf(entry));
  // Endings by spelling; a longer word's ending is looked up at every cut.
  std::unordered_map<std::string_view, uint16_t> byspelling;
  size_t longest = 0;
  for (size_t e = 0; e < Spellings.size(); ++e) {
    const auto number = static_cast<uint16_t>(e + 1);
    if (Skip.count(number) != 0 || Spellings[e].size() < 2 || !IsLetters(Spellings[e])) continue;
    byspelling.try_emplace(Spellings[e], number);
    longest = std::max(longest, Spellings[e].size());
  }
  std::map<uint16_t, aTally> tallies;
  for (const auto &[word, readings] : words) {
    const aSounds &sounds = readings.front();
    for (size_t length = 2; length <= longest && length + 2 < word.size(); ++length) {
      const std::string_view spelling = std::string_view(word).substr(word.size() - length);
      const auto ending = byspelling.find(spelling);
      if (ending == byspelling.end()) continue;
      for (const std::string &stem : Stems(word.substr(0, word.size() - length))) {
        const auto base = words.find(stem);
        if (base == words.end()) continue;
        // The stem's reading the word begins with ("estimated" the verb's).
        const auto reading = std::find_if(base->second.begin(), base->second.end(), [&](const aSounds &b) {
          return b.phones.size() < sounds.phones.size() &&
                 std::equal(b.phones.begin(), b.phones.end(), sounds.phones.begin()) &&
                 std::equal(b.stress.begin(), b.stress.end(), sounds.stress.begin());
        });
        if (reading == base->second.end()) continue;
        const aSounds &b = *reading;
        const size_t n = b.phones.size();
        // The ending must leave the stress where the stem has it.
        if (std::find(sounds.stress.begin() + static_cast<long>(n), sounds.stress.end(), 1) != sounds.stress.end())
          continue;
        aCmuEntry added{"", "nil", {{{sounds.phones.begin() + static_cast<long>(n), sounds.phones.end()}, false}}};
        const auto symbols = AmericanPronunciation(added);
        if (!symbols) continue;
        aTally &tally = tallies[ending->second];
        ++tally.pairs;
        ++tally.sounds[JoinedSound(Spellings[ending->second - 1], *symbols)];
        if (b.tag != '\0') ++tally.stemTags[b.tag];
        if (sounds.tag != '\0') ++tally.derivedTags[sounds.tag];
        break;
      }
    }
  }
  std::vector<anEndingRow> rows;
  for (const auto &[number, tally] : tallies) {
    size_t count = 0;
    const std::string sound = MostFrequent(tally.sounds, &count);
    // Most pairs must agree on the sound.
    if (tally.pairs < MinimumPairs || 5 * count < 4 * tally.pairs) continue;
    // An ending that begins with a vowel changes the stem's end (a mute
    // "e", a doubled consonant, a syllabic consonant), and one that ends
    // in a vowel leaves the stem's last syllable open ("cady" is no "cad"
    // and "y"): those are taken only where measured to help.
    const size_t first = sound.find_first_not_of(",");
    if (first == std::string::npos) continue;
    const auto chosen = Chosen.find(std::string(Spellings[number - 1]));
    if (chosen != Chosen.end() && !chosen->second) continue;
    if ((IsVowelSymbol(sound[first]) || IsVowelSymbol(sound.back())) && chosen == Chosen.end()) continue;
    anEndingRow row;
    row.number = number;
    row.pronunciation = sound;
    // A stem tag picks among the readings of a stem that has several (only
    // those carry tags): the one most pairs with a tagged stem took.
    size_t tagged = 0, anyTag = 0;
    const char stemTag = MostFrequent(tally.stemTags, &tagged);
    for (const auto &[tag, n] : tally.stemTags) anyTag += n;
    if (tagged >= 3 && 3 * tagged >= 2 * anyTag) row.tags = std::string(1, stemTag);
    const char derivedTag = MostFrequent(tally.derivedTags, &tagged);
    if (2 * tagged >= tally.pairs) row.derivedTags = std::string(1, derivedTag);
    // The search sets a word's final "s" apart and looks for the ending
    // before it: an ending spelled with a final "s" is found that way.
    row.flags = derivedEndingFlags | (Spellings[number - 1].back() == 's' ? finalSFlag : 0) |
                (HasJoinRule(Spellings[number - 1]) ? endingJoins::joinRuleFlag : 0);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::map<std::string, bool> ParseEndingChoices(std::string_view Text) {
  std::map<std::string, bool> chosen;
  size_t at = 0;
  while (at < Text.size()) {
    size_t end = Text.find('\n', at);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view choice = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    if (choice == "in" || choice == "out") chosen[std::string(line.substr(0, tab))] = choice == "in";
  }
  return chosen;
}

std::string EndingRowsInclude(const std::vector<anEndingRow> &Rows) {
  std::string text;
  char flags[16];
  for (const anEndingRow &row : Rows) {
    std::snprintf(flags, sizeof flags, "0x%08X", static_cast<unsigned>(row.flags));
    text += "    {" + std::to_string(row.number) + ", \"" + row.tags + "\", \"" + row.pronunciation + "\", \"" +
            row.derivedTags + "\", " + flags + "},\n";
  }
  return text;
}
