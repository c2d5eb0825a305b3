// The token actions of the substitution rule scanner: a state machine over
// one rule line, repairs and rejections with their messages, and the
// building of each accepted rule.
#include "notation/substitution_rule_scanner.h"

#include <iostream>
#include <stdexcept>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "notation/substitution_rule_file.h"

namespace {

// Turns the tokens of a rule file into substitution rules, one line at a time. A keyword opens a
// rule, and the element and separator tokens then move stateField through the left and the right
// side. An element is held pending until a separator or the line end finishes it and puts it in
// leftField or rightField. At the line end processRule judges the state in which the line stopped,
// and buildRule checks the sides, derives the actions and adds the rule to the set. Most slips are
// repaired with a message and clear cleanField, which decides whether the finished rule counts as
// clean or repaired.
const char* const stateNames[] = {nullptr,
                                  "beforeKeywordState",
                                  "beforeLeftSideElementState",
                                  "afterLeftSideElementState",
                                  "beforeLeftSideFeatureState",
                                  "afterLeftSideFeatureState",
                                  "beforeRightSideElementState",
                                  "afterRightSideElementState",
                                  "beforeRightSideFeatureState",
                                  "afterRightSideFeatureState"};
const char* const lineKindNames[] = {"nothingRead", "EXISTS", "NOT_FOUND", "notARule"};

// Tone, stress, boundary and mark features: a phone has none of them.
bool IncompatibleWithPhone(aPhonemeFeature feature) {
  switch (feature) {
    case isFallingTone:
    case isHighTone:
    case isLowTone:
    case isRisingTone:
    case isTone:
    case isToneBearingUnit:
    case isStressed:
    case isPrimaryStress:
    case isSecondaryStress:
    case isTertiaryStress:
    case isAccentualPhraseBoundary:
    case isBoundary:
    case isIntermediatePhraseBoundary:
    case isNuclear:
    case isSyllableEnd: return true;
    default: return false;
  }
}

// Kinds that carry no data are equal by kind alone, so an anyElement on the right repeats an
// anyElement on the left.
bool SameElement(const aSubstitutionRuleElement& a, const aSubstitutionRuleElement& b) {
  if (a.kind() != b.kind()) return false;
  if (a.kind() == phonemeElement) return a.symbol() == b.symbol();
  if (a.kind() == featureSetElement) return a.featureSet() == b.featureSet();
  return true;
}

}  // namespace

std::string RuleStateImage(aRuleState state) {
  // The count of 10 includes the empty slot 0. A new state needs its name at the index of its
  // value and a larger count here.
  return EnumerationImage("aRuleState", stateNames, 10, state);
}

std::string RuleLineKindImage(aRuleLineKind kind) {
  return EnumerationImage("aRuleLineKind", lineKindNames, 4, kind);
}

aSubstitutionRuleScanner::aSubstitutionRuleScanner(std::istream& input, std::ostream& echo,
                                                   const aPhonemeInventory& inventory,
                                                   aSubstitutionRuleSet& ruleSet,
                                                   aMessageList& messages, bool trace)
    : srflexerFlexLexer(&input, &echo),
      inventoryField(inventory),
      ruleSetField(ruleSet),
      messagesField(messages),
      traceField(trace) {}

// Flex's own version prints the text and ends the process. Throwing unwinds the stack instead, so
// SRFLexer can release its lock and the file and raise 26623.
void aSubstitutionRuleScanner::LexerError(const char* message) {
  // The reader turns this into its own message once the file is released.
  throw std::runtime_error(message == nullptr ? "scanner failure" : message);
}

// ---- bookkeeping ------------------------------------------------------------------

void aSubstitutionRuleScanner::countMatch(int length) {
  // Keeps the column where the token starts before moving past it, because report needs the start.
  // At column 1, a token of length 3 leaves tokenColumnField at 1 and columnField at 4.
  tokenColumnField = columnField;
  columnField += static_cast<uint32_t>(length);
  if (traceField && length > 0)
    std::cerr << "[SRFLexer] " << lineField << '.' << tokenColumnField << ": "
              << std::string(YYText(), static_cast<std::size_t>(length)) << std::endl;
}

void aSubstitutionRuleScanner::enterState(aRuleState state) {
  if (traceField && state != stateField)
    std::cerr << "Entered " << RuleStateImage(state) << std::endl;
  stateField = state;
}

void aSubstitutionRuleScanner::issue(uint16_t number, std::string insert1, std::string insert2,
                                     std::string insert3) {
  // A zeroed or junk file would otherwise give a message per byte.
  if (issuedField == maximumIssues)
    messagesField.addMessage(SubstitutionRuleFileMessage(26646, UnsignedImage(maximumIssues)));
  // The counter keeps rising after the limit. The first issue over it adds 26646 in its own place,
  // and later ones add nothing, so 26646 appears once. Counters and cleanField are kept by the
  // callers and do not depend on this.
  if (issuedField++ >= maximumIssues) return;
  messagesField.addMessage(SubstitutionRuleFileMessage(number, std::move(insert1),
                                                       std::move(insert2), std::move(insert3)));
}

// A repair at the current token: the token is ignored, the rule goes on.
void aSubstitutionRuleScanner::report(uint16_t number, std::string insert3) {
  // These texts take the position first and the line second. Messages with the line first must
  // call issue directly and clear cleanField themselves.
  issue(number, UnsignedImage(tokenColumnField), UnsignedImage(lineField), std::move(insert3));
  cleanField = false;
}

// A rule dropped at its line end.
void aSubstitutionRuleScanner::reject(uint16_t number, std::string insert2) {
  // These texts begin with the rule's line and have no position, since the fault belongs to the
  // whole rule.
  issue(number, UnsignedImage(ruleLineField), std::move(insert2));
  ++countersField.rejectedRules;
}

bool aSubstitutionRuleScanner::onLeftSide() const { return readingLeftSideField; }

// ---- both start conditions ----------------------------------------------------------

void aSubstitutionRuleScanner::blanks() {}

void aSubstitutionRuleScanner::controlCharacter(unsigned char character) {
  report(26602, CharacterImage(static_cast<char>(character)));
  ++countersField.lexicalErrors;
}

void aSubstitutionRuleScanner::lineEnd() {
  if (traceField) std::cerr << "[SRFLexer] -- end of statement --" << std::endl;
  // The rule must be processed before the resets below, because buildRule still needs the line
  // kind and the messages need the rule's state. Blank lines and comment lines only advance the
  // line number.
  if (lineKindField == existsLine || lineKindField == notFoundLine) processRule();
  conditionField = keywordScan;
  enterState(beforeKeywordState);
  ++lineField;
  columnField = 1;
  lineKindField = nothingReadLine;
}

int aSubstitutionRuleScanner::endOfInput() {
  // A last line without a line break still holds an open rule. After a proper line break the kind
  // is back to nothingReadLine, so the rule is not processed twice.
  if (lineKindField == existsLine || lineKindField == notFoundLine) lineEnd();
  return 0;
}

void aSubstitutionRuleScanner::ruleKeyword(aRuleLineKind kind) {
  // Only the first thing on a line can open a rule; a keyword behind a comment changes nothing.
  // Everything below clears what the previous rule left behind.
  if (lineKindField != nothingReadLine) return;
  leftField.clear();
  rightField.clear();
  readingLeftSideField = true;
  commaSeenField = false;
  elementPendingField = false;
  cleanField = true;
  ruleLineField = lineField;
  lineKindField = kind;
  conditionField = ruleBodyScan;
  enterState(beforeLeftSideElementState);
}

void aSubstitutionRuleScanner::commentText() {
  // A comment behind a rule leaves the kind alone, so the rule is still processed at the line end.
  if (lineKindField == nothingReadLine) lineKindField = notARuleLine;
}

// ---- elements -----------------------------------------------------------------------

void aSubstitutionRuleScanner::startElement(aSubstitutionRuleElementKind kind, char symbol,
                                            aRuleState next) {
  // Overwrites the pending element, so an earlier one must have been finished before this call.
  elementPendingField = true;
  pendingKindField = kind;
  pendingSymbolField = symbol;
  pendingFeaturesField.clear();
  enterState(next);
}

void aSubstitutionRuleScanner::phonemeCharacterToken(char character) {
  // An element may start only at the beginning of a side or after a separator. Two characters in a
  // row therefore keep the first and report the second.
  if (stateField == beforeLeftSideElementState)
    startElement(phonemeElement, character, afterLeftSideElementState);
  else if (stateField == beforeRightSideElementState)
    startElement(phonemeElement, character, afterRightSideElementState);
  else
    report(26618, std::string(1, character));
}

void aSubstitutionRuleScanner::anyElementToken() {
  if (stateField == beforeLeftSideElementState)
    startElement(anyElement, 0, afterLeftSideElementState);
  else if (stateField == beforeRightSideElementState)
    startElement(anyElement, 0, afterRightSideElementState);
  else
    report(26603);
}

void aSubstitutionRuleScanner::nullElementToken() {
  // Accepted on the right side only, where it marks a deletion. The two message numbers tell an
  // element at a proper place on the left side from one that is misplaced.
  if (stateField == beforeRightSideElementState)
    startElement(nullElement, 0, afterRightSideElementState);
  else
    report(stateField == beforeLeftSideElementState ? 26604 : 26605);
}

void aSubstitutionRuleScanner::oldElementToken() {
  if (stateField == beforeRightSideElementState)
    startElement(oldElement, 0, afterRightSideElementState);
  else
    report(stateField == beforeLeftSideElementState ? 26606 : 26607);
}

void aSubstitutionRuleScanner::finishElement() {
  if (elementPendingField) processElement();
}

void aSubstitutionRuleScanner::processElement() {
  if (pendingKindField < phonemeElement || pendingKindField > nullElement)
    RaiseSubstitutionRuleFileError(controlFlowError, 26626,
                                   SubstitutionRuleElementKindImage(pendingKindField));
  bool keep = true;
  // A dropped element does not undo the state change, so the rule reads on as if it were there. If
  // the left side consists of one tone feature, 26645 refuses the feature, 26625 drops the empty
  // set, and buildRule later rejects the rule with 26634.
  if (pendingKindField == phonemeElement &&
      inventoryField.findDefinition(pendingSymbolField) == nullptr) {
    report(26624, std::string(1, pendingSymbolField));
    keep = false;
  } else if (pendingKindField == featureSetElement && pendingFeaturesField.isEmpty()) {
    report(26625);
    keep = false;
  }
  if (keep)
    (readingLeftSideField ? leftField : rightField)
        .emplace_back(pendingKindField, noAction,
                      pendingKindField == phonemeElement ? pendingSymbolField : '\0',
                      pendingFeaturesField.highWord(), pendingFeaturesField.lowWord());
  elementPendingField = false;
  pendingSymbolField = 0;
  pendingFeaturesField.clear();
}

void aSubstitutionRuleScanner::featureToken(const char* text, int length) {
  aPhonemeFeature feature;
  // feature is set only when the lookup succeeds, so it must not be used outside this branch.
  if (PhonemeFeatureFromKeyword(text, static_cast<std::size_t>(length), feature))
    processFeature(feature, std::string(text, static_cast<std::size_t>(length)));
}

void aSubstitutionRuleScanner::processFeature(aPhonemeFeature feature, const std::string& text) {
  const std::string line = UnsignedImage(lineField);
  switch (stateField) {
    case beforeLeftSideElementState:
      startElement(featureSetElement, 0, afterLeftSideFeatureState);
      break;
    case beforeRightSideElementState:
      startElement(featureSetElement, 0, afterRightSideFeatureState);
      break;
    case afterLeftSideElementState:
    case afterRightSideElementState: {
      const bool left = stateField == afterLeftSideElementState;
      // A feature directly after a plain element lacks its hyphen. The earlier element is finished
      // first, since startElement would otherwise overwrite it, and the feature opens a new set.
      issue(left ? 26641 : 26642, line, text);
      cleanField = false;
      finishElement();
      startElement(featureSetElement, 0,
                   left ? afterLeftSideFeatureState : afterRightSideFeatureState);
      break;
    }
    case beforeLeftSideFeatureState: enterState(afterLeftSideFeatureState); break;
    case beforeRightSideFeatureState: enterState(afterRightSideFeatureState); break;
    case afterLeftSideFeatureState:
    case afterRightSideFeatureState:
      // Two features without a bar between them: the second joins the same pending set as if the
      // bar had been there.
      issue(stateField == afterLeftSideFeatureState ? 26639 : 26640, line, text);
      cleanField = false;
      break;
    default:
      RaiseSubstitutionRuleFileError(controlFlowError, 26643, RuleLineKindImage(lineKindField));
  }
  // By now the state is settled and a set is pending. A repeated or unsuitable feature is left
  // out, but the rest of the set stays usable.
  if (pendingFeaturesField.contains(feature)) {
    issue(26644, line, text);
    cleanField = false;
  } else if (IncompatibleWithPhone(feature)) {
    issue(26645, line, text);
    cleanField = false;
  } else {
    pendingFeaturesField.insert(feature);
  }
}

// ---- separators -----------------------------------------------------------------------

void aSubstitutionRuleScanner::arrowToken() {
  // The arrow is valid once, after a complete left element. Finishing that element must come
  // before the side is switched, or it would land in rightField.
  if (stateField == afterLeftSideElementState || stateField == afterLeftSideFeatureState) {
    finishElement();
    readingLeftSideField = false;
    enterState(beforeRightSideElementState);
    return;
  }
  report(26608);
  ++countersField.rejectedRules;
  // The rule is already counted as rejected, so the line stops being a rule; otherwise lineEnd
  // would process it and count it again.
  lineKindField = notARuleLine;
}

void aSubstitutionRuleScanner::hyphenToken() {
  // A hyphen ends an element on either side. Directly after a separator or a bar it is reported
  // and the state stays as it was.
  switch (stateField) {
    case afterLeftSideElementState:
    case afterLeftSideFeatureState:
      finishElement();
      enterState(beforeLeftSideElementState);
      break;
    case afterRightSideElementState:
    case afterRightSideFeatureState:
      finishElement();
      enterState(beforeRightSideElementState);
      break;
    case beforeLeftSideElementState:
    case beforeRightSideElementState: report(26616); break;
    default: report(26617); break;
  }
}

void aSubstitutionRuleScanner::commaToken() {
  switch (stateField) {
    case afterRightSideElementState:
    case afterRightSideFeatureState:
      finishElement();
      // A second comma on the right side is reported but still separates the elements, just as a
      // hyphen would.
      if (commaSeenField) report(26612);
      commaSeenField = true;
      enterState(beforeRightSideElementState);
      break;
    case beforeLeftSideElementState:
    case beforeRightSideElementState: report(26613); break;
    case afterLeftSideElementState:
    case afterLeftSideFeatureState: report(26614); break;
    default: report(26615); break;
  }
}

void aSubstitutionRuleScanner::barToken() {
  // A bar is valid only behind a feature and keeps the pending set open, so the next feature joins
  // that set rather than starting an element.
  switch (stateField) {
    case afterLeftSideFeatureState: enterState(beforeLeftSideFeatureState); break;
    case afterRightSideFeatureState: enterState(beforeRightSideFeatureState); break;
    case beforeLeftSideFeatureState:
    case beforeRightSideFeatureState: report(26609); break;
    case beforeLeftSideElementState:
    case beforeRightSideElementState: report(26610); break;
    default: report(26611); break;
  }
}

// ---- the rule at its line end -----------------------------------------------------------

void aSubstitutionRuleScanner::processRule() {
  // The last element has no separator behind it, so it is finished here. The state then shows what
  // the line ended with: states of the left side mean that no arrow was accepted.
  finishElement();
  switch (stateField) {
    case beforeLeftSideElementState: reject(26627); return;
    case beforeLeftSideFeatureState: reject(26628); return;
    case afterLeftSideElementState:
    case afterLeftSideFeatureState: reject(26632); return;
    case beforeRightSideElementState:
      // This state follows both the arrow and a trailing separator. With nothing stored there is
      // no right side and the rule is rejected; with at least one element the trailing separator
      // is ignored and the rule is kept.
      if (rightField.empty()) {
        reject(26630);
        return;
      }
      issue(26629, UnsignedImage(ruleLineField));
      cleanField = false;
      break;
    case beforeRightSideFeatureState:
      issue(26631, UnsignedImage(ruleLineField));
      cleanField = false;
      break;
    case afterRightSideElementState:
    case afterRightSideFeatureState: break;
    default:
      RaiseSubstitutionRuleFileError(controlFlowError, 26633, RuleLineKindImage(lineKindField),
                                     RuleStateImage(stateField));
  }
  buildRule();
}

bool aSubstitutionRuleScanner::buildRule() {
  if (leftField.empty()) {
    reject(26634);
    return false;
  }
  if (rightField.empty()) {
    reject(26635);
    return false;
  }
  // deriveActions subtracts the left size from the right one as unsigned numbers, so this check
  // must come before it. Deletions are written as explicit null elements, which keeps the right
  // side at least as long as the left.
  if (rightField.size() < leftField.size()) {
    reject(26636);
    return false;
  }
  if (lineKindField != existsLine && lineKindField != notFoundLine)
    RaiseSubstitutionRuleFileError(controlFlowError, 26637, RuleLineKindImage(lineKindField));
  // Writes the actions into rightField, so it has to run before the sides are copied. When it
  // fails it has already rejected the rule.
  if (!deriveActions()) return false;

  const auto copy = [](const std::vector<aSubstitutionRuleElement>& side) {
    if (side.empty()) RaiseSubstitutionRuleFileError(emptyVectorError, 26619);
    auto* elements = new aSubstitutionRuleElement[side.size()];
    std::copy(side.begin(), side.end(), elements);
    return elements;
  };
  // The rule receives newly allocated copies, because leftField and rightField are cleared for the
  // next rule.
  auto* rule = new aSubstitutionRule(lineKindField == existsLine ? existsRule : notFoundRule,
                                     static_cast<unsigned>(leftField.size()), copy(leftField),
                                     static_cast<unsigned>(rightField.size()), copy(rightField));
  try {
    ruleSetField.add(rule);
  } catch (...) {
    // Once add has returned, the pointer is left to the set; only when it throws is the rule
    // deleted here.
    delete rule;
    throw;
  }
  if (traceField)
    std::cerr << "[SRFLexer] Rule built: " << leftField.size() << " left, " << rightField.size()
              << " right elements" << std::endl;
  ++countersField.rules;
  // Any repair on the line, even one whose message was held back by the limit, makes this a
  // repaired rule.
  ++(cleanField ? countersField.cleanRules : countersField.repairedRules);
  return true;
}

// Pairs the right elements with the left ones: a repeat, a substitute, an
// insertion while the right side has elements to spare, or a deletion.
bool aSubstitutionRuleScanner::deriveActions() {
  // cursor is the next unpaired left element and surplus the number of insertions still possible
  // before it. With left a, b and right a, x, b the surplus is 1: a repeats, x is inserted and
  // uses the surplus up, and b repeats. With right a, x the surplus is 0, so x substitutes b.
  std::size_t cursor = 0;
  std::size_t surplus = rightField.size() - leftField.size();
  for (std::size_t i = 0; i < rightField.size(); ++i) {
    aSubstitutionRuleElement& element = rightField[i];
    if (element.kind() < phonemeElement || element.kind() > nullElement)
      RaiseSubstitutionRuleFileError(controlFlowError, 26601,
                                     SubstitutionRuleElementKindImage(element.kind()));
    if (element.kind() == nullElement) {
      // A deletion must consume a phoneme character. One that meets another kind of element, or
      // comes after the left side is used up, rejects the rule; the message counts elements from
      // 1.
      if (cursor >= leftField.size() || leftField[cursor].kind() != phonemeElement) {
        reject(26638, UnsignedImage(static_cast<uint32_t>(i + 1)));
        return false;
      }
      element.assignAction(deleteAction);
      ++cursor;
    } else if (cursor >= leftField.size()) {
      element.assignAction(insertAction);
    } else if (SameElement(element, leftField[cursor])) {
      element.assignAction(noAction);
      ++cursor;
    } else if (surplus > 0) {
      element.assignAction(insertAction);
      --surplus;
    } else {
      element.assignAction(substituteAction);
      ++cursor;
    }
  }
  return true;
}
