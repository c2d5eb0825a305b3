// What a text is about, from cue words: each "topic_NAME" class of the rules
// lists the words that tell a topic ("pressure", "isobars" for weather;
// "goal", "league" for sport). The words of each sentence are looked up
// before the rules run, so a rule may read a form by the topic of the text
// so far ("988 mb" millibars in a weather report). A bit per topic, set
// once and kept until the text ends: no allocation, one folded copy of
// each word and a binary search per topic not yet seen.

#include <cstring>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/text/englex.h"
#include "engfe/text/engpars.h"

namespace {

constexpr uint32_t cueWordFlags = PROPER | COMMON | CAPLET | ACRONYM;
constexpr std::size_t longestCue = 31;

}  // namespace

void engpars::rankTopics() {
  topicCount = 0;
  topicsField = 0;
  if (dataField == nullptr) return;
  const std::size_t prefix = std::strlen(pars::topicClassPrefix);
  // Ranked by class index, as the rule compiler numbers them; the symbols
  // are in name order.
  for (uint32_t index = 0; index < dataField->classHeader.size() && topicCount < pars::topicLimit; ++index)
    for (const aPARSSymbol& symbol : dataField->classSymbols)
      if (symbol.value == index && std::strncmp(symbol.name, pars::topicClassPrefix, prefix) == 0) {
        topicClasses[++topicCount] = index;
        break;
      }
}

void engpars::noteTopics() {
  if (topicCount == 0) return;
  const uint64_t all = ((uint64_t{1} << topicCount) - 1) << 1;
  char folded[longestCue + 1];
  for (aCDSWord* word = lexField.firstRWord; word != nullptr && word != &lexField.sentinel; word = word->rnext) {
    if ((topicsField & all) == all) return;
    const char* text = word->orthography;
    if (text == nullptr || (word->tokflags & cueWordFlags) == 0) continue;
    std::size_t length = 0;
    for (; text[length] != '\0' && length < longestCue; ++length) folded[length] = Latin1LowerCase(text[length]);
    if (text[length] != '\0') continue;
    folded[length] = '\0';
    for (uint32_t rank = 1; rank <= topicCount; ++rank)
      if ((topicsField >> rank & 1) == 0 && findMember(folded, topicClasses[rank]) >= 0)
        topicsField |= uint64_t{1} << rank;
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
