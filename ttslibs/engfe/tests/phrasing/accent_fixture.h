#pragma once
// An accenter over its own stores, with rule and thesaurus tables that each
// test chooses, and the trace and messages it writes.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/phrasing/accent_assignment.h"
#include "tagging/tagged_sentence.h"

class anAccentFixture : public ::testing::Test, protected aSentenceUnitState {
protected:
  static aPhraseStructureElement Text(const char *Word, aChartTextKind Kind) {
    return {Word, Kind, NoChartCategory, 0, nullptr};
  }
  static aPhraseStructureElement Category(aPartOfSpeechTag Tag, uint8_t Subcategory = 0) {
    return {nullptr, NoChartText, static_cast<uint8_t>(Tag), Subcategory, nullptr};
  }
  static aPhraseStructureElement Name(const char *Text) { return {nullptr, NoChartText, NoChartCategory, 0, Text}; }

  void useRules(std::initializer_list<BinaryPhraseStructureRule> Rules) {
    rules = PreparePhraseStructureRules(Rules);
    accenter.rules = rules;
  }

  // One sentence through the chart and the accents.
  void run(const std::vector<aTaggedWordSpec> &Specs) {
    sentence.build(Specs);
    accenter.execute();
  }

  static bool HasInfo(const aCDSWord &Word, uint16_t Flag) { return (Word.accent_info.flags & Flag) != 0; }

  engaccnt accenter{stores, debugFlags, trace, messageList};
  std::vector<BinaryPhraseStructureRule> rules;
};
