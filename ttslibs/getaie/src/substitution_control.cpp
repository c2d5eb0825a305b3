#include "getaie/substitution_control.h"

#include "common/phonemes/phoneme_inventory.h"

namespace {

const aPhonemeDefinition& ElementDefinition(const anAbstractPhoneme& P, const aSubstitutionRuleElement& E) {
  return *aPhonemeInventory::definitionIn(P.phonemeInventory(), E.symbol());
}

// Boundaries and stress marks describe the phoneme at the position rather
// than take a place of their own.
bool StaysInPlace(const aPhonemeDefinition& D) {
  return D.hasFeature(isBoundary) || (D.hasFeature(isStressed) && !D.isPhone());
}

}  // namespace

void aSubstitionControlObject::start(const aSubstitutionRule& Rule, anAbstractPhoneme* First, anAbstractPhoneme* Last) {
  ruleField = &Rule;
  firstField = startField = endField = positionField = First;
  lastField = Last;
}

bool aSubstitionControlObject::matchLeftSide() {
  positionField = startField = firstField;
  const unsigned count = ruleField->leftSideCount();
  for (unsigned k = 0; k < count; ++k) {
    const aSubstitutionRuleElement& e = ruleField->leftSide()[k];
    const anAbstractPhoneme& p = *positionField;
    bool matched = false;
    bool moves = true;
    switch (e.kind()) {
      case phonemeElement: {
        const aPhonemeDefinition& d = ElementDefinition(p, e);
        moves = !StaysInPlace(d);
        matched = p.synthesisDefinition()->symbol() == e.symbol() || (d.hasFeature(isBoundary) && p.endsWord()) ||
                  (d.hasFeature(isStressed) && !d.isPhone() && p.stressLevel() == primaryStress);
        break;
      }
      case featureSetElement:
        matched = p.synthesisDefinition()->phonemeFeatureSet().includes(e.featureSet());
        break;
      case anyElement:
        matched = true;
        break;
      case oldElement:
      case nullElement:
        break;
    }
    endField = positionField;
    if (!matched) return false;
    if (k + 1 == count) return true;
    if (moves) {
      if (positionField == lastField) return false;
      positionField = positionField->nextAbstractPhoneme();
    }
  }
  return false;
}

bool aSubstitionControlObject::applyRightSide() {
  positionField = startField;
  const unsigned count = ruleField->rightSideCount();
  for (unsigned k = 0; k < count; ++k) {
    const aSubstitutionRuleElement& e = ruleField->rightSide()[k];
    anAbstractPhoneme* p = positionField;
    if (e.kind() == nullElement) {
      if (p == endField) {
        // The stretch loses its end; deleting its only phoneme leaves it
        // empty, marked by the phoneme before it on both sides.
        endField = p->previousAbstractPhoneme();
        if (p == startField) startField = endField;
        p->deleteAbstractPhoneme();
        return true;
      }
      positionField = p->nextAbstractPhoneme();
      if (p == startField) startField = positionField;
      p->deleteAbstractPhoneme();
      continue;
    }
    if (e.action() == insertAction) {
      // The new phoneme takes the place before the position, which then
      // moves on to the phoneme it stood on.
      // An inserted OLD repeats the position's original phoneme.
      const char symbol = e.kind() == oldElement ? p->originalDefinition()->symbol() : e.symbol();
      anAbstractPhoneme* inserted = p->insertAbstractPhoneme(symbol, beforeInsertionPosition, placeInSameSegment);
      if (p == startField) startField = inserted;
      continue;
    }
    if (e.action() == substituteAction) {
      if (e.kind() == phonemeElement)
        p->assignDefinition(e.symbol());
      else if (e.kind() == oldElement)
        p->assignDefinition(p->originalDefinition()->symbol());
    }
    if (e.kind() == phonemeElement && StaysInPlace(ElementDefinition(*p, e))) continue;
    if (p == endField) return true;
    positionField = p->nextAbstractPhoneme();
  }
  return true;
}
