#pragma once
// The substitution rule scanner: a flex scanner (prefix "srflexer") whose
// rule actions check each rule line against the phoneme inventory, repair
// or reject it with a message, derive its right side's actions and add the
// rule to the set. The whole reading context lives in the scanner object.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/notation/substitution_rules.h"
#include "common/phonemes/phoneme_features.h"

#ifndef SUBSTITUTION_RULE_SCANNER_GENERATED
#undef yyFlexLexer
#define yyFlexLexer srflexerFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

class aMessageList;
class aPhonemeInventory;

// What the current line turned out to be.
enum aRuleLineKind : uint32_t {
  nothingReadLine = 0,
  existsLine = 1,
  notFoundLine = 2,
  notARuleLine = 3
};

enum aRuleState : uint32_t {
  beforeKeywordState = 1,
  beforeLeftSideElementState,
  afterLeftSideElementState,
  beforeLeftSideFeatureState,
  afterLeftSideFeatureState,
  beforeRightSideElementState,
  afterRightSideElementState,
  beforeRightSideFeatureState,
  afterRightSideFeatureState
};

// The scanner's start conditions, numbered as the scanner declares them.
enum aRuleScan : int { keywordScan = 0, ruleBodyScan = 1 };

std::string RuleStateImage(aRuleState state);
std::string RuleLineKindImage(aRuleLineKind kind);

struct aRuleCounters {
  unsigned rules = 0;
  unsigned lexicalErrors = 0;
  unsigned repairedRules = 0;
  unsigned rejectedRules = 0;
  unsigned cleanRules = 0;
};

class aSubstitutionRuleScanner : public srflexerFlexLexer {
 public:
  aSubstitutionRuleScanner(std::istream& input, std::ostream& echo,
                           const aPhonemeInventory& inventory, aSubstitutionRuleSet& ruleSet,
                           aMessageList& messages, bool trace);

  // Scans the whole input.
  int yylex() override;

  const aRuleCounters& counters() const { return countersField; }

 protected:
  // A flex failure becomes a thrown exception instead of ending the process.
  void LexerError(const char* message) override;

 private:
  // Called by the rules; each may change `conditionField`.
  void countMatch(int length);
  void blanks();
  void controlCharacter(unsigned char character);
  void lineEnd();
  int endOfInput();
  void ruleKeyword(aRuleLineKind kind);
  void commentText();
  void anyElementToken();
  void nullElementToken();
  void oldElementToken();
  void featureToken(const char* text, int length);
  void arrowToken();
  void barToken();
  void commaToken();
  void hyphenToken();
  void phonemeCharacterToken(char character);

  void processElement();
  void finishElement();
  void processFeature(aPhonemeFeature feature, const std::string& text);
  void processRule();
  bool buildRule();
  bool deriveActions();
  void startElement(aSubstitutionRuleElementKind kind, char symbol, aRuleState next);

  void enterState(aRuleState state);
  void report(uint16_t number, std::string insert3 = std::string());
  void issue(uint16_t number, std::string insert1, std::string insert2 = std::string(),
             std::string insert3 = std::string());
  void reject(uint16_t number, std::string insert2 = std::string());
  bool onLeftSide() const;

  const aPhonemeInventory& inventoryField;
  aSubstitutionRuleSet& ruleSetField;
  aMessageList& messagesField;
  bool traceField;
  int conditionField = keywordScan;

  aRuleState stateField = beforeKeywordState;
  aRuleLineKind lineKindField = nothingReadLine;
  bool cleanField = true;
  uint32_t issuedField = 0;
  static constexpr uint32_t maximumIssues = 100;
  uint32_t lineField = 1;
  uint32_t columnField = 1;
  uint32_t tokenColumnField = 1;
  uint32_t ruleLineField = 1;
  bool elementPendingField = false;
  aSubstitutionRuleElementKind pendingKindField = phonemeElement;
  char pendingSymbolField = 0;
  aPhonemeFeatureSet pendingFeaturesField;
  bool readingLeftSideField = true;
  bool commaSeenField = false;
  std::vector<aSubstitutionRuleElement> leftField;
  std::vector<aSubstitutionRuleElement> rightField;
  aRuleCounters countersField;
};
