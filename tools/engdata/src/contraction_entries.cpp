#include "engdata/contraction_entries.h"

#include <algorithm>
#include <string>

namespace {

// Contractions in the lexicon's line form, as the lexicon says them: those
// whose vowel the addenda reduce or change, and common ones they lack,
// elisions among them.
constexpr std::string_view kitContractionLines[] = {
    R"(("aren't" v (((aa r) 1) ((ax n t) 0))))",
    R"(("they're" v (((dh eh r) 1))))",
    R"(("there's" v (((dh eh r z) 1))))",
    R"(("there'll" v (((dh eh) 1) ((r ax l) 0))))",
    R"(("there'd" v (((dh eh r d) 1))))",
    R"(("how'd" v (((hh aw d) 1))))",
    R"(("that'd" v (((dh ae) 1) ((t ih d) 0))))",
    R"(("what'd" v (((w ah) 1) ((t ih d) 0))))",
    R"(("where'd" v (((w eh r d) 1))))",
    R"(("who're" v (((hh uw) 1) ((er) 0))))",
    R"(("must've" v (((m ah s) 1) ((t ih v) 0))))",
    R"(("oughtn't" v (((ao) 1) ((t ax n t) 0))))",
    R"(("o'clock" v (((ax) 0) ((k l aa k) 1))))",
    R"(("ma'am" v (((m ae m) 1))))",
    // Elisions with a leading apostrophe: "'cause", "'em", "'til".
    R"(("'bout" nil (((b aw t) 1))))",
    R"(("'cause" nil (((k ax z) 0))))",
    R"(("'course" nil (((k ao r s) 1))))",
    R"(("'cuse" nil (((k y uw z) 1))))",
    R"(("'em" nil (((ax m) 0))))",
    R"(("'frisco" nil (((f r ih s) 1) ((k ow) 0))))",
    R"(("'gain" nil (((g eh n) 1))))",
    R"(("'kay" nil (((k ey) 1))))",
    R"(("'n" nil (((ax n) 0))))",
    R"(("'round" nil (((r aw n d) 1))))",
    R"(("'til" nil (((t ih l) 1))))",
    R"(("'tis" nil (((t ih z) 1))))",
    R"(("'twas" nil (((t w ah z) 1))))",
};

bool EndsWith(std::string_view Text, std::string_view End) {
  return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

} // namespace

void GiveSyllabicEndingItsVowel(aCmuEntry &Entry) {
  // The syllabic sound's place from the end of the last syllable: n in "n't"
  // before its t, l in "'ll" last.
  size_t fromEnd = 0;
  std::string_view sound;
  if (EndsWith(Entry.word, "n't")) {
    fromEnd = 2;
    sound = "n";
  } else if (EndsWith(Entry.word, "'ll")) {
    fromEnd = 1;
    sound = "l";
  }
  if (fromEnd == 0 || Entry.syllables.empty()) return;
  std::vector<std::string> &phones = Entry.syllables.back().phones;
  if (phones.size() < fromEnd + 2) return;
  const size_t syllabic = phones.size() - fromEnd;
  if (phones[syllabic] != sound || (fromEnd == 2 && phones.back() != "t")) return;
  // After a vowel (don't, we'll, weren't) the sound closes the syllable.
  if (IsCmuVowelPhone(phones[syllabic - 1])) return;
  const auto at = [&](size_t Index) { return phones.begin() + static_cast<std::ptrdiff_t>(Index); };
  if (std::none_of(phones.begin(), at(syllabic - 1), IsCmuVowelPhone)) return;
  aCmuSyllable ending;
  ending.phones.push_back("ax");
  ending.phones.insert(ending.phones.end(), at(syllabic), phones.end());
  phones.resize(syllabic);
  Entry.syllables.push_back(std::move(ending));
}

std::vector<aCmuEntry> KitContractions(std::string_view AddendaText) {
  std::vector<aCmuEntry> entries = LexiconAddendaContractions(AddendaText);
  // Without the addenda the kit has no contractions to mend or complete.
  if (entries.empty()) return entries;
  for (aCmuEntry &entry : entries) GiveSyllabicEndingItsVowel(entry);
  for (std::string_view line : kitContractionLines) {
    std::optional<aCmuEntry> own = ParseCmuLine(line);
    if (!own) continue;
    std::erase_if(entries, [&](const aCmuEntry &entry) { return entry.word == own->word; });
    entries.push_back(std::move(*own));
  }
  return entries;
}
