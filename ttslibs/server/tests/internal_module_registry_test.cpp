// The internal-module registry: exact, case-sensitive lookup; only modules
// built into the engine are found.
#include <gtest/gtest.h>

#include <cctype>

#include "server/internal_module_registry.h"

namespace {

aPacket* EchoModule(aModuleParameterBlock*, aPacket* packet) { return packet; }

TEST(InternalModuleRegistryTest, RegisteredModulesKeepTheContract) {
  registerInternalModules();
  const std::size_t count = theInternalModuleRegistry.size();
  registerInternalModules();
  EXPECT_EQ(theInternalModuleRegistry.size(), count);  // a second call changes nothing
  for (const auto& [name, entries] : theInternalModuleRegistry) {
    EXPECT_EQ(entries.fourthEntry, nullptr) << name;
    EXPECT_NE(entries.setupEntry, nullptr) << name;
    EXPECT_NE(entries.moduleEntry, nullptr) << name;
    // Comparing addresses shows that lookup returns the registry's own entry, not a copy.
    EXPECT_EQ(findInternalModule(name), &entries) << name;
    std::string capitalised = name;
    // The cast matters because toupper is undefined for negative char values. A name must start
    // with a lower-case letter, or it would stay unchanged and be found.
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
    EXPECT_EQ(findInternalModule(capitalised), nullptr) << name;
  }
}

// The rule on chains knows every module the engine makes: each has its
// place, under its own name.
TEST(InternalModuleRegistryTest, EveryRegisteredModuleHasItsPlaceInAChain) {
  anInternalModuleRegistry others;
  // Leaves the global map empty, so the size and names checked below come from registration alone.
  others.swap(theInternalModuleRegistry);  // what other tests entered
  registerInternalModules();
  EXPECT_GE(theInternalModuleRegistry.size(), 15u);
  for (const auto& [name, entries] : theInternalModuleRegistry) {
    const aModuleKind* kind = findModuleKind(name);
    ASSERT_NE(kind, nullptr) << name;
    EXPECT_EQ(kind->name, name);
    EXPECT_LT(kind->stage, moduleStageCount) << name;
  }
  EXPECT_EQ(findModuleKind("echotest"), nullptr);
  theInternalModuleRegistry.swap(others);
  // After the swap back, others holds the fresh registrations; emplace adds only names that are
  // absent and keeps existing entries.
  for (const auto& [name, entries] : others) theInternalModuleRegistry.emplace(name, entries);
}

TEST(InternalModuleRegistryTest, LookupIsExactAndCaseSensitive) {
  registerInternalModules();
  EXPECT_EQ(findInternalModule("no such module"), nullptr);
  EXPECT_EQ(findInternalModule(""), nullptr);

  theInternalModuleRegistry.emplace("echotest", aModuleFunctionSet(nullptr, EchoModule, nullptr));
  const aModuleFunctionSet* found = findInternalModule("echotest");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->moduleEntry, &EchoModule);
  EXPECT_EQ(found->controlEntry, nullptr);
  EXPECT_EQ(findInternalModule("Echotest"), nullptr);
  EXPECT_EQ(findInternalModule("echotes"), nullptr);
  EXPECT_EQ(findInternalModule("echotest "), nullptr);
  theInternalModuleRegistry.erase("echotest");
}

}  // namespace
