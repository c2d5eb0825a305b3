// The phrase tables of accent assignment: their order, how a list of
// phrases becomes a table, and the two cue-phrase tables.
#include <algorithm>
#include <vector>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/phrasing/accent_tables.h"

namespace {

// Orders two words without regard to Latin-1 case. The bytes are compared unsigned, so accented
// letters sort after the ASCII ones whatever the signedness of char, and a word sorts before its
// own extensions because its terminator is the smallest byte.
int CompareWords(const char *A, const char *B) {
  for (;; ++A, ++B) {
    const auto a = static_cast<unsigned char>(Latin1LowerCase(*A)), b = static_cast<unsigned char>(Latin1LowerCase(*B));
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

} // namespace

// Sorting by state first keeps all transitions out of one state next to each other.
bool comparePhraseEntries(const aPhraseTransition &A, const aPhraseTransition &B) {
  if (A.state != B.state) return A.state < B.state;
  return CompareWords(A.word, B.word) < 0;
}

std::vector<aPhraseTransition> BuildPhraseTable(std::initializer_list<std::initializer_list<const char *>> Phrases) {
  std::vector<aPhraseTransition> table;
  uint16_t states = 1;
  for (const auto &phrase : Phrases) {
    uint16_t state = 0;
    std::size_t left = phrase.size();
    for (const char *word : phrase) {
      auto it = std::find_if(table.begin(), table.end(), [&](const aPhraseTransition &t) {
        return t.state == state && CompareWords(t.word, word) == 0;
      });
      // Phrases share their common beginnings, with state 0 as the start. In CuePhrases "first"
      // gets state 4 and is marked final; "first of all" then reuses that entry and adds "of" to
      // state 5 and "all" to state 6, which is final.
      if (it == table.end()) it = table.insert(table.end(), aPhraseTransition{state, word, states++, 0});
      if (--left == 0) it->final = 1;
      state = it->next;
    }
  }
  // Sorting is left to the end because the search above is linear. It breaks no link, since next
  // holds a state number, not a position.
  std::sort(table.begin(), table.end(), comparePhraseEntries);
  return table;
}

aPhraseTable AccentData::ReturnCuePhrases() {
  static const std::vector<aPhraseTransition> table = BuildPhraseTable({
      {"anyhow"}, {"anyway"}, {"but", "anyway"}, {"by", "the", "way"}, {"fine"}, {"in", "any", "case"},
      {"incidentally"}, {"now", "back", "to"}, {"o", "k"}, {"ok"}, {"okay"}, {"oops"},
  });
  return table;
}

aPhraseTable AccentData::CuePhrases() {
  static const std::vector<aPhraseTransition> table = BuildPhraseTable({
      {"and"}, {"but"}, {"finally"}, {"first"}, {"first", "of", "all"}, {"for", "example"}, {"furthermore"},
      {"in", "the", "first", "place"}, {"moreover"}, {"next"}, {"now"}, {"right"}, {"second"}, {"so"},
      {"that", "reminds", "me"}, {"therefore"}, {"to", "wit"}, {"well"}, {"y'", "know"},
  });
  return table;
}
