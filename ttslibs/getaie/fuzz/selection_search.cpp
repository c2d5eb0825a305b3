// Fuzz target: the index-tree search and the context choice over tables
// read from untrusted bytes (links may run in circles).
#include <cstdint>

#include "cppbase/message_list.h"
#include "fuzz_tables.h"
#include "getaie/inventory_search.h"
#include "timed_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  aCtxTable contexts;
  aNdxTable index;
  if (!ReadFuzzedTables(Data, Size, contexts, index)) return 0;

  // The tree is built on the first input that loads and reused afterwards; the tables, search
  // object and messages are new for each input.
  static aTimedTreeBuilder* builder = nullptr;
  static aMinorPhrase* minor = nullptr;
  if (builder == nullptr) {
    builder = new aTimedTreeBuilder;
    minor = builder->minorPhrase(0, 900,
                                 {aTimedWord{{{'a', 100, 80}, {'n', 180, 80}, {'t', 260, 80}}, 0, 1},
                                  aTimedWord{{{'h', 340, 80}, {'a', 420, 80}}, 1, 1}});
  }
  aMessageList messages(true);
  aSelectionControlObject search(&index);
  search.setMessages(&messages);
  anAIESearchResult result;
  unsigned sum = index.root('*') != nullptr ? 1 : 0;
  // The end test sits at the bottom so that the final silence is also used as a starting point
  // before the loop stops.
  for (anAbstractPhoneme* p = &minor->initialSilence();; p = p->nextAbstractPhoneme()) {
    sum += search.searchInventory(p, &minor->finalSilence(), result, false) ? result.count : 0;
    // Must come before searchSymbols, which replaces the chain that unitName reads.
    sum += search.unitName().length();
    sum += search.searchSymbols("a*", p, result) ? result.count : 0;
    if (p == &minor->finalSilence()) break;
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
