// The accenter's replaceable built-in data: phrase-structure rules, the
// compound-stress thesaurus tables and the phrasal verbs. This source holds
// the listed examples and the complete category-pair list; a fuller table of
// the same form replaces it without other changes. Rules may come in any
// order (they are sorted once when shared); word tables are sorted by text.
#include <array>
#include <vector>

#include "engfe/phrasing/accent_tables.h"
#include "engfe/tagging/part_of_speech_tag.h"

namespace {

using E = aPhraseStructureElement;

constexpr E Text(const char *Word, aChartTextKind Kind) { return {Word, Kind, NoChartCategory, 0, nullptr}; }
constexpr E Category(aPartOfSpeechTag Tag, uint8_t Subcategory = 0) {
  return {nullptr, NoChartText, static_cast<uint8_t>(Tag), Subcategory, nullptr};
}
constexpr E Name(const char *Name) { return {nullptr, NoChartText, NoChartCategory, 0, Name}; }
constexpr E None{};

constexpr uint8_t NoCategory = NoChartCategory;

const BinaryPhraseStructureRule rules[] = {
    // Listed compounds: the lower-cased left word and the right word's lemma.
    {Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"},
    {Text("dollar", LowerCaseText), Text("bill", LemmaText), K_NN, 1, "LISTED"},
    // Capitalised words that name what they belong to.
    {None, Text("Avenue", WrittenText), NoCategory, 0, "RIGHTSTREET"},
    {None, Text("Congressman", WrittenText), NoCategory, 0, "POLITICS"},
    {None, Text("Christmas", WrittenText), NoCategory, 0, "TIMEEXP"},
    // Names, categories and texts combined.
    {Name("BEEF"), Name("BISCUIT"), K_NN, 1, "FLAVOR&CONFECT"},
    {Category(K_NN), Category(K_NN), K_NN, 0, nullptr},
    {Name("COLOR"), Category(K_NN), K_NN, 1, "COLORED"},
    {Category(K_NN), Text("blues", LowerCaseText), NoCategory, 0, "BLUES"},
    {Text("a", LowerCaseText), Name("MEASURE"), K_CD, 2, "MP"},
    {Category(K_NN), Name("RIGHTSTREET"), NoCategory, 0, "STREETNAME"},
};

// The category pairs, row by row (first category, second, weight).
constexpr aRogetCategoryPair pairs[] = {
    {180, 172, 9},   {180, 191, 14},  {180, 742, 12}, {278, 788, -12}, {378, 231, 14}, {414, 74, -15},
    {462, 464, -8},  {656, 74, -17},  {656, 748, -9}, {657, 657, -9},  {730, 788, -13}, {781, 557, 6},
    {788, 55, -9},   {788, 192, 9},   {788, 557, 8},  {788, 656, -3},  {800, 748, 3},  {800, 788, -5},
    {827, 748, -9},
};

constexpr std::size_t categoryCount = 1043;

constexpr std::array<int16_t, categoryCount> rowStarts = [] {
  std::array<int16_t, categoryCount> starts{};
  for (auto &start : starts) start = -1;
  for (std::size_t i = std::size(pairs); i-- > 0;) starts[pairs[i].first] = static_cast<int16_t>(i);
  return starts;
}();

constexpr aRogetCategoryName names[] = {
    {1, "EXISTENCE"},
    {2, "NONEXISTENCE"},
    {3, "SUBSTANTIALITY"},
    {55, "PART"},
    {74, "ASSEMBLAGE"},
    {172, "INFLUENCE"},
    {180, "REGION"},
    {191, "ABODE,_HABITAT"},
    {192, "ROOM"},
    {231, "CLOTHING"},
    {278, "AVIATION"},
    {378, "MATERIALS"},
    {414, "ANIMALS,_INSECTS"},
    {462, "MUSIC"},
    {464, "MUSICIAN"},
    {557, "INFORMATION"},
    {656, "BUSINESS,_OCCUPATION"},
    {657, "WAY"},
    {730, "HINDRANCE"},
    {742, "LEGISLATURE,_GOVERNMENT_ORGANIZATION"},
    {748, "DIRECTOR"},
    {781, "DEPUTY,_AGENT"},
    {788, "ASSOCIATION"},
    {800, "COMBATANT"},
    {827, "COMMERCE,_ECONOMICS"},
};

} // namespace

std::span<const BinaryPhraseStructureRule> AccentData::PhraseStructureRules() { return rules; }

const aRogetTables &AccentData::Roget() {
  static const aRogetTables tables{{}, {}, {}, names, rowStarts, pairs};
  return tables;
}

aPhraseTable AccentData::PhrasalVerbs() {
  static const std::vector<aPhraseTransition> table = BuildPhraseTable({
      {"add", "up"},
      {"argue", "out", "of"},
      {"back", "up"},
      {"fit", "in", "with"},
      {"get", "out", "of"},
      {"give", "up"},
      {"pick", "up"},
      {"put", "up", "to"},
      {"set", "off"},
      {"take", "away", "from"},
      {"turn", "away", "from"},
      {"turn", "down"},
      {"write", "off"},
  });
  return table;
}
