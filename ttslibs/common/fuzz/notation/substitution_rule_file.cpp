// Reads arbitrary bytes as a substitution rule file. Every file gives a
// complete set or a numbered failure; the set's lists and counts agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "../fuzz_input_file.h"
#include "../fuzz_inventory.h"
#include "common/notation/substitution_rules.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

unsigned Walk(aSubstitutionRule* first, aSubstitutionRule* last) {
  unsigned count = 1;
  for (aSubstitutionRule* rule = first; rule != last; rule = rule->nextRule()) {
    if (rule->leftSideCount() == 0 || rule->rightSideCount() < rule->leftSideCount()) std::abort();
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::unique_ptr<aPhonemeInventory> inventory(Inventory());
  const std::string& path = WriteInput("subrules-fuzz-", data, size);
  aMessageList messages(true);
  try {
    aSubstitutionRuleSet set(aString(path), *inventory, messages, false, false);
    if (!set.isValid()) std::abort();
    if (set.existsRules() > 0 && Walk(set.firstExistsRule(), set.lastExistsRule()) != set.existsRules())
      std::abort();
    if (set.notFoundRules() > 0 &&
        Walk(set.firstNotFoundRule(), set.lastNotFoundRule()) != set.notFoundRules())
      std::abort();
  } catch (const anException& failure) {
    // A numbered failure (26623 when the scanner itself gave up).
    if (failure.message().severity() != fatalErrorSeverity) std::abort();
  }
  aMessageList formatted(true);
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    formatted.formatMessage(*m, true);
  return 0;
}
