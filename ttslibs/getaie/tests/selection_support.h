// Trees, inventories and item listings for the selection tests.
#pragma once

#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "getaie/index_table_resource.h"
#include "inventory_files.h"
#include "timed_tree.h"
#include "unit_index_file.h"

struct anItem {
  unsigned kind;
  uint32_t set;
  std::string name;
  uint32_t offset;
  bool operator==(const anItem&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const anItem& i) {
  return out << "{" << i.kind << ", 0x" << std::hex << i.set << std::dec << ", " << i.name << ", " << i.offset << "}";
}

inline std::vector<anItem> Items(const anAbstractPhoneme& P) {
  std::vector<anItem> items;
  for (const anAIESelectionItem* i = P.firstAIESelectionItem(); i != nullptr;
       i = i == P.lastAIESelectionItem() ? nullptr : static_cast<const anAIESelectionItem*>(i->nextNode()))
    items.push_back({i->selectionKind(), i->readActionSet().word(), i->name().text(), i->datum().offset()});
  return items;
}

// The source tests' symbols ('#' boundary, '*' silence, 'a' vowel, 'n'
// sonorant, 't' stop, 'h' consonant) and: 's' voiceless and 'z' voiced
// fricatives, 'c' an affricate spoken through its insertion string "ntts",
// 'e' a vowel, '\'' the primary stress mark; Extra, when not 0, one more
// consonant.
inline aPhonemeInventory* MakeSelectionInventory(char Extra = 0, const char* Path = "selection.phondef") {
  aPhonemeDefinitionFileResult result;
  const auto add = [&](char symbol, std::initializer_list<aPhonemeFeature> features, bool isPhone = true,
                       const char* insertion = "") {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features) set.insert(feature);
    result.definitions[static_cast<unsigned char>(symbol)] =
        std::make_unique<aPhonemeDefinition>(0, 1.0f, 80, set, isPhone, insertion, symbol, nullptr, nullptr);
    ++result.phonemeDefinitions;
  };
  add('#', {isBoundary}, false);
  add('*', {isSilence});
  add('a', {isVowel, isSonorant, isVoiced});
  add('e', {isVowel, isSonorant, isVoiced});
  add('n', {isConsonant, isSonorant, isVoiced});
  add('t', {isConsonant, isStop});
  add('h', {isConsonant});
  add('s', {isConsonant, isFricative});
  add('z', {isConsonant, isFricative, isVoiced});
  add('c', {isConsonant, isStop, isFricative}, true, "ntts");
  add('\'', {isStressed}, false);
  if (Extra != 0) add(Extra, {isConsonant});
  result.language = "test";
  return new aPhonemeInventory(aString(Path), result);
}

// Minor phrases of one word over the selection inventory, bound to index
// files made from unit names.
class aSelectionFixture {
 public:
  aSelectionFixture() { builder.tree = std::make_unique<aTTSTree>(100, MakeSelectionInventory(), maleVoice); }

  void bind(const std::vector<std::string>& Units) {
    const std::string path = SaveUnitIndexFile(Units, "ndx012345m.ndx");
    if (!tables.bind(anIndexTableFileNames(aString(), aString(path.c_str())))) throw std::runtime_error(path);
  }
  // Each phoneme lasts Duration ms.
  aMinorPhrase* phrase(const std::string& Symbols, uint32_t Duration = 80) {
    aTimedWord word;
    uint32_t t = 100;
    for (char s : Symbols) {
      word.phonemes.push_back({s, t, Duration});
      t += Duration;
    }
    word.sonorantStart = 0;
    word.sonorantEnd = Symbols.size() - 1;
    aMinorPhrase* minor = builder.minorPhrase(0, t + 100, {word});
    builder.tree->setMessageHandler(&messages);
    return minor;
  }
  // The phrase's sounds from its initial to its final silence.
  static std::vector<anAbstractPhoneme*> Sounds(aMinorPhrase& Minor) {
    std::vector<anAbstractPhoneme*> all;
    for (anAbstractPhoneme* p = &Minor.initialSilence();; p = p->nextAbstractPhoneme()) {
      all.push_back(p);
      if (p == &Minor.finalSilence()) break;
    }
    return all;
  }
  // The symbols of the phrase's phonemes (silences left out).
  static std::string Spelling(aMinorPhrase& Minor) {
    std::string symbols;
    for (aPhoneme* p = Minor.firstPhoneme();; p = static_cast<aPhoneme*>(p->nextNode())) {
      symbols += p->symbol();
      if (p == Minor.lastPhoneme()) break;
    }
    return symbols;
  }
  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> result;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next()) result.push_back(m->messageNumber());
    return result;
  }

  anIndexTableResource tables;
  aTimedTreeBuilder builder;
  aMessageList messages{true};
};
