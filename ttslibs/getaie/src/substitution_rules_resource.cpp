/*
 * Loads substitution rule sets and shares them through resource holders, so users of the same rule
 * and phoneme files get the same set. bind turns the file names into a key and asks for the
 * holder; the callback it passes along parses the rules when a holder has to be built. Having no
 * rule file is a valid state with a key of its own and a null set.
 */
#include "getaie/substitution_rules_resource.h"

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/data_file.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "mldurcom/resource_holder.h"

namespace {

// Key with the identities of the rule and phoneme-definition files: a file
// replaced on disk is read anew.
aString SharedName(const aString& Key, const aSubstitutionRulesFileName& Names) {
  if (Names.path().isEmpty() || Names.phonemes() == nullptr) return Key;
  return WithDataFileIdentity(WithDataFileIdentity(Key, Names.path()), Names.phonemes()->pathName());
}

}  // namespace

aString aSubstitutionRulesFileName::resourceKey() const {
  if (pathField.isEmpty()) return aString("GetAIE.SubstitutionRulesEmptyName");
  aString key, definitions;
  // An empty key means failure, unlike the fixed key above for an empty path.
  if (inventoryField == nullptr || !FullPathName(key, pathField) ||
      !FullPathName(definitions, inventoryField->pathName()))
    return aString();
  key += ".";
  key += definitions;
  return key;
}

std::unique_ptr<aSubstitutionRuleSet> aSubstitutionRulesFileName::create() const {
  if (pathField.isEmpty()) return nullptr;
  aMessageList discarded;
  // The inventory may be dereferenced because bind stops on the empty key that a null inventory
  // produces.
  return std::make_unique<aSubstitutionRuleSet>(pathField, *inventoryField,
                                                messagesField != nullptr ? *messagesField : discarded, false, false);
}

const aString& aSubstitutionRulesResource::resourceType() {
  static const aString type("GetAIE.SubstitutionRulesResource");
  return type;
}

bool aSubstitutionRulesResource::bind(const aSubstitutionRulesFileName& Names) {
  // Cleared first, so a failed bind does not leave the former set in use.
  ruleSetField = nullptr;
  keyField = aString();
  const aString key = Names.resourceKey();
  if (key.isEmpty()) return false;
  // The entry of no rule file holds a holder of no set: it is recorded
  // like any other, so channels without rules share it.
  const aHolderBuildFunction build = [](void* Context) -> aResourceHolder* {
    std::unique_ptr<aSubstitutionRuleSet> set = static_cast<const aSubstitutionRulesFileName*>(Context)->create();
    auto holder = std::make_unique<aResourceHolder>(set.get());
    // Released only once the holder exists; if making the holder throws, the set is still freed.
    set.release();
    return holder.release();
  };
  aResourceHolder* holder =
      BindResourceHolder(handleField, resourceType(), SharedName(key, Names), build, const_cast<aSubstitutionRulesFileName*>(&Names),
                         &ReleaseHeldObject<aSubstitutionRuleSet>);
  if (holder == nullptr) return false;
  ruleSetField = static_cast<const aSubstitutionRuleSet*>(holder->get());
  // Keeps the plain key, without the file identities that SharedName adds.
  keyField = key;
  return true;
}
