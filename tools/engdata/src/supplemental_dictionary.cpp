#include "engdata/supplemental_dictionary.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "engdata/american_pronunciation.h"
#include "engdata/text_lines.h"

namespace {

// Lower-case entries of the American homograph table. Its capitalised
// entries (names such as "Nice" or "Said") match mid-sentence only when
// capitalised, so the dictionary keeps the common word.
constexpr std::array<std::string_view, 33> ContextHomographs{
    "a",         "ado",     "akin",    "axes",     "bases",  "bass",     "cage",   "chevy",  "close",
    "copyread",  "cordoba", "does",    "lead",     "lima",   "lives",    "mare",   "misread",
    "oblige",    "outread", "overread", "polka",   "proofread", "putting", "read",  "reread",
    "routed",    "row",     "sake",    "tear",     "unread", "villa",    "winds",  "won"};

// The dictionary's tag letter of a lexicon part of speech; NUL for none.
char TagLetter(std::string_view PartOfSpeech) {
  if (PartOfSpeech == "n") return 'n';
  if (PartOfSpeech == "v") return 'v';
  if (PartOfSpeech == "j") return 'j';
  if (PartOfSpeech == "dt") return 'A';
  return '\0';
}

// Readings the lexicon lacks: the noun "wound" (an injury) beside the past
// of "wind", the bird "dove" beside the past of "dive", both of which the
// lexicon gives untagged; "missus", the title "Mrs." is read as; "whereof"
// of contracts ("in witness whereof"), which the letter rules misread; the
// British spellings of "liter" and "milliliter" and "proverb", which the
// older lexicon lacks.
constexpr std::array<std::array<std::string_view, 3>, 12> AddedReadings{{
    {"dove", "n", "d ah v"},
    {"dove", "v", "d ow v"},
    {"litre", "n", "l iy - t er"},
    {"litres", "n", "l iy - t er z"},
    {"millilitre", "n", "m ih - l ah - l iy - t er"},
    {"millilitres", "n", "m ih - l ah - l iy - t er z"},
    {"proverb", "n", "p r aa - v er b"},
    {"proverbs", "n", "p r aa - v er b z"},
    {"missus", "n", "m ih - s ih z"},
    {"whereof", "", "w eh r - ah v"},
    {"wound", "n", "w uw n d"},
    {"wound", "v", "w aw n d"},
}};

// Readings the lexicon gets wrong, in place of its own: the adjective
// "minute" (tiny), which it says like the noun. Syllables split by "-",
// the first stressed.
constexpr std::array<std::array<std::string_view, 3>, 1> CorrectedReadings{{
    {"minute", "j", "m ay - n uw t"},
}};

// The names of Greek and Coptic letters that the shared narrowing table
// spells (genlibs/cppbase/src/utf8_text.cpp) and the lexicon lacks, in its
// line form, as English says them: the letter rules read "eta" as "etta",
// "xi" as "zee", "digamma" and "heta" with other vowels. Added only where
// the lexicon has no reading of its own.
constexpr std::array<std::string_view, 16> LetterNameLines{
    R"(("dei" nil (((d ey) 1))))",
    R"(("digamma" nil (((d ay) 0) ((g ae) 1) ((m ax) 0))))",
    R"(("eta" nil (((ey) 1) ((t ax) 0))))",
    R"(("fei" nil (((f ey) 1))))",
    R"(("gangia" nil (((g ae n) 1) ((jh ax) 0))))",
    R"(("heta" nil (((hh ey) 1) ((t ax) 0))))",
    R"(("khei" nil (((k ey) 1))))",
    R"(("koppa" nil (((k aa) 1) ((p ax) 0))))",
    R"(("omicron" nil (((aa) 1) ((m ax) 0) ((k r aa n) 0))))",
    R"(("sampi" nil (((s ae m) 1) ((p iy) 0))))",
    R"(("shei" nil (((sh ey) 1))))",
    R"(("sho" nil (((sh ow) 1))))",
    R"(("tau" nil (((t aw) 1))))",
    R"(("upsilon" nil (((uw p) 1) ((s ax) 0) ((l aa n) 0))))",
    R"(("xi" nil (((z ay) 1))))",
    R"(("yot" nil (((y aa t) 1))))",
};

// An entry of the word, part of speech and phones.
aCmuEntry ListedEntry(std::string_view Word, std::string_view PartOfSpeech, std::string_view Phones) {
  aCmuEntry entry{std::string(Word), std::string(PartOfSpeech), {{{}, true}}};
  for (size_t at = 0; at < Phones.size();) {
    const size_t end = std::min(Phones.find(' ', at), Phones.size());
    if (Phones.substr(at, end - at) == "-")
      entry.syllables.emplace_back();
    else
      entry.syllables.back().phones.emplace_back(Phones.substr(at, end - at));
    at = end + 1;
  }
  return entry;
}

const aCmuEntry &Corrected(const aCmuEntry &Entry, aCmuEntry &Scratch) {
  for (const auto &[word, tag, phones] : CorrectedReadings)
    if (word == Entry.word && tag == Entry.partOfSpeech) return Scratch = ListedEntry(word, tag, phones);
  return Entry;
}

struct aReading {
  char tag;
  std::string pronunciation;
};

} // namespace

bool IsDictionaryWord(std::string_view Word) {
  // An elision's apostrophe comes first ("'tis").
  if (Word.size() > 1 && Word[0] == '\'') Word.remove_prefix(1);
  if (Word.empty() || Word[0] < 'a' || Word[0] > 'z') return false;
  return std::all_of(Word.begin(), Word.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == '\'' || c == '-'; });
}

bool IsContextHomograph(std::string_view Word) {
  return std::binary_search(ContextHomographs.begin(), ContextHomographs.end(), Word);
}

std::string SupplementalDictionaryText(const std::vector<aCmuEntry> &Entries, std::string_view Notice,
                                       const aReadingFrequency &Frequency) {
  std::map<std::string, std::vector<aReading>> words;  // byte order, as the engine sorts
  aCmuEntry scratch;
  for (const aCmuEntry &entry : Entries) {
    if (!IsDictionaryWord(entry.word) || IsContextHomograph(entry.word)) continue;
    auto pronunciation = AmericanPronunciation(Corrected(entry, scratch));
    if (!pronunciation) continue;
    words[entry.word].push_back({TagLetter(entry.partOfSpeech), std::move(*pronunciation)});
  }
  for (std::string_view line : LetterNameLines) {
    const std::optional<aCmuEntry> name = ParseCmuLine(line);
    if (!name || words.count(name->word) != 0) continue;
    if (auto pronunciation = AmericanPronunciation(*name))
      words[name->word].push_back({'\0', std::move(*pronunciation)});
  }
  for (const auto &[word, tag, phones] : AddedReadings)
    if (auto pronunciation = AmericanPronunciation(ListedEntry(word, tag, phones)))
      words[std::string(word)].push_back({TagLetter(tag), std::move(*pronunciation)});
  std::string text;
  ForEachLine(Notice, [&](std::string_view Line, unsigned) {
    text += "// ";
    // The dictionary's reader warns about control characters (tabs too)
    // even in comments.
    for (char c : Line) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\t')
        text += ' ';
      else
        text += byte < ' ' || (byte >= 0x7F && byte <= 0x9F) ? '?' : c;
    }
    text += '\n';
  });
  for (const auto &[word, readings] : words) {
    const std::string &first = readings.front().pronunciation;
    const bool alike =
        std::all_of(readings.begin(), readings.end(), [&first](const aReading &r) { return r.pronunciation == first; });
    if (alike) {
      text += word + ' ' + first + '\n';
      continue;
    }
    const aReading *fallback = &readings.front();
    double most = -1;
    for (const aReading &reading : readings) {
      const double frequency = Frequency && reading.tag != '\0' ? Frequency(word, reading.tag) : 0;
      if (frequency > most) {
        most = frequency;
        fallback = &reading;
      }
    }
    text += word + ' ' + fallback->pronunciation + '\n';
    std::map<char, const std::string *> tagged;  // first reading of each tag, by tag letter
    for (const aReading &reading : readings)
      if (reading.tag != '\0') tagged.emplace(reading.tag, &reading.pronunciation);
    // An adjective or adverb the lexicon does not tell apart sounds like
    // the noun ("close to", "come close"), an adverb like the adjective
    // ("live" broadcast, sing "live"); the fallback may be the verb's.
    if (tagged.count('n') != 0 && tagged.count('v') != 0) tagged.emplace('j', tagged['n']);
    if (tagged.count('j') != 0 && tagged.count('v') != 0) tagged.emplace('D', tagged['j']);
    for (const auto &[tag, pronunciation] : tagged) text += word + '$' + tag + ' ' + *pronunciation + '\n';
  }
  return text;
}
