// What a text is about, from cue words: each "topic_NAME" class of the rules
// lists the words that tell a topic ("pressure", "isobars" for weather;
// "goal", "league" for sport). The words of each sentence are looked up
// before the rules run, so a rule may read a form by the topic of the text
// so far ("988 mb" millibars in a weather report). A bit per topic, set
// once and kept until the text ends; "topic_dayfirst" is told by a date
// written day first rather than by a word. The cues of all topics are gathered
// into one table when the rules are taken: a word costs a folded copy and a
// binary search among the cues of its first letter, and no allocation.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/text/englex.h"
#include "engfe/text/engpars.h"
#include "text/word_list_text.h"

namespace {

constexpr uint32_t cueWordFlags = PROPER | COMMON | CAPLET | ACRONYM;
constexpr std::size_t longestCue = 31;
constexpr const char* dayFirstTopic = "topic_dayfirst";

// Digits from low to high, at most two of them.
bool SmallNumber(const char* text, int low, int high) {
  if (!AllDigits(text) || std::strlen(text) > 2) return false;
  const int value = std::atoi(text);
  return value >= low && value <= high;
}

// "31/03/2026", "31/03/26": a day past twelve, a month and a year, slashes
// written close (the texts of five words in a row).
bool DayFirstDate(const char* const (&texts)[5]) {
  const std::size_t year = std::strlen(texts[4]);
  return SmallNumber(texts[0], 13, 31) && std::strcmp(texts[1], "/") == 0 && SmallNumber(texts[2], 1, 12) &&
         std::strcmp(texts[3], "/") == 0 && AllDigits(texts[4]) && (year == 2 || year == 4);
}

}  // namespace

void engpars::rankTopics() {
  topicCount = 0;
  topicsField = 0;
  dayFirstRank = 0;
  cues.clear();
  std::fill(std::begin(cuesFrom), std::end(cuesFrom), 0);
  if (dataField == nullptr) return;
  const std::size_t prefix = std::strlen(pars::topicClassPrefix);
  // Ranked by class index, as the rule compiler numbers them; the symbols
  // are in name order.
  for (uint32_t index = 0; index < dataField->classHeader.size() && topicCount < pars::topicLimit; ++index)
    for (const aPARSSymbol& symbol : dataField->classSymbols)
      if (symbol.value == index && std::strncmp(symbol.name, pars::topicClassPrefix, prefix) == 0) {
        topicClasses[++topicCount] = index;
        if (strnlen(symbol.name, sizeof symbol.name) == std::strlen(dayFirstTopic) &&
            std::strncmp(symbol.name, dayFirstTopic, sizeof symbol.name) == 0)
          dayFirstRank = topicCount;
        break;
      }
  for (uint32_t rank = 1; rank <= topicCount; ++rank) {
    const uint32_t header = dataField->classHeader[topicClasses[rank]];
    const int32_t first = pars::LowHalf(header), count = pars::HighHalf(header);
    for (int32_t m = first; m < first + count; ++m)
      cues.push_back({dataField->pool.data() + pars::LowHalf(dataField->classSection[static_cast<uint32_t>(m)]), rank});
  }
  std::sort(cues.begin(), cues.end(), [](const aCue& x, const aCue& y) { return std::strcmp(x.text, y.text) < 0; });
  for (uint32_t c = 0, at = 0; c <= 256; ++c) {
    while (at < cues.size() && static_cast<unsigned char>(cues[at].text[0]) < c) ++at;
    cuesFrom[c] = at;
  }
}

void engpars::noteDayFirstDate() {
  if (dayFirstRank == 0 || topicHolds(dayFirstRank)) return;
  for (const aCDSWord* word = lexField.firstRWord; word != nullptr && word != &lexField.sentinel; word = word->rnext) {
    if (word->orthography == nullptr || !IsDigit(word->orthography[0])) continue;
    const char* texts[5] = {};
    const aCDSWord* at = word;
    int n = 0;
    for (; n < 5 && at != nullptr && at != &lexField.sentinel && at->orthography != nullptr; ++n, at = at->next)
      texts[n] = at->orthography;
    if (n == 5 && DayFirstDate(texts)) {
      topicsField |= uint64_t{1} << dayFirstRank;
      return;
    }
  }
}

void engpars::noteTopics() {
  if (topicCount == 0) return;
  noteDayFirstDate();
  const uint64_t all = ((uint64_t{1} << topicCount) - 1) << 1;
  char folded[longestCue + 1];
  for (aCDSWord* word = lexField.firstRWord; word != nullptr && word != &lexField.sentinel; word = word->rnext) {
    if ((topicsField & all) == all) return;
    const char* text = word->orthography;
    if (text == nullptr || (word->tokflags & cueWordFlags) == 0) continue;
    const auto letter = static_cast<unsigned char>(Latin1LowerCase(text[0]));
    uint32_t low = cuesFrom[letter], high = cuesFrom[letter + 1];
    if (low == high) continue;
    std::size_t length = 0;
    for (; text[length] != '\0' && length < longestCue; ++length) folded[length] = Latin1LowerCase(text[length]);
    if (text[length] != '\0') continue;
    folded[length] = '\0';
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      const int order = std::strcmp(folded, cues[middle].text);
      if (order == 0) {
        // A cue of several topics stands in the table once for each.
        uint32_t first = middle;
        while (first > cuesFrom[letter] && std::strcmp(cues[first - 1].text, folded) == 0) --first;
        for (uint32_t c = first; c < cuesFrom[letter + 1] && std::strcmp(cues[c].text, folded) == 0; ++c)
          topicsField |= uint64_t{1} << cues[c].rank;
        break;
      }
      if (order < 0)
        high = middle;
      else
        low = middle + 1;
    }
  }
}

bool engpars::aboutTopic(std::string_view name) const {
  if (dataField == nullptr) return false;
  const std::size_t prefix = std::strlen(pars::topicClassPrefix);
  for (uint32_t rank = 1; rank <= topicCount; ++rank)
    for (const aPARSSymbol& symbol : dataField->classSymbols) {
      if (symbol.value != topicClasses[rank]) continue;
      const std::string_view symbolName(symbol.name, strnlen(symbol.name, sizeof symbol.name));
      if (symbolName.size() == prefix + name.size() && symbolName.substr(prefix) == name) return topicHolds(rank);
    }
  return false;
}
