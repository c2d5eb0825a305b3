/*
 * Ties one result of unit selection to the sound it was chosen for. Each item keeps its own copy
 * of the inventory position, while the sound reaches its items through a first and a last pointer;
 * aPhoneme and aSilencePhoneme both carry such a pair. The two constructors take the same values
 * except that one also takes a name.
 */
#pragma once
// The acoustic inventory element selection item: one unit chosen for a
// phoneme (or a silence) by unit selection.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/aie_datum.h"
#include "common/tree/tree_node.h"
#include "cppbase/astring.h"
#include "cppbase/flag_set.h"

class aPhoneme;

// Read actions are unit selection's own; the node only stores them.
enum aReadAction : uint32_t {};
using aReadActionSet = aFlagSet<aReadAction, aReadAction(31)>;

class anAIESelectionItem : public aTreeNode {
 public:
  // Held by value as three integers, so the item does not depend on the lifetime of the datum
  // passed to a constructor.
  anAIEDatum datumField;
  aString nameField;
  // A silence is not an aPhoneme, so this link cannot lead from an item back to an
  // aSilencePhoneme. phoneme() returns it unchecked.
  aPhoneme* phonemeField;
  aReadActionSet readActionSetField;
  anAIESelectionKind selectionKindField;
  uint16_t stateLevelsField;

  anAIESelectionItem(aTTSTree* tree, aPhoneme* phoneme,
                     anAIESelectionKind selectionKind, uint16_t stateLevels,
                     aReadActionSet readActionSet,
                     const anAbstractAIEDatum& datum);
  anAIESelectionItem(aTTSTree* tree, aPhoneme* phoneme, const aString& name,
                     anAIESelectionKind selectionKind, uint16_t stateLevels,
                     aReadActionSet readActionSet,
                     const anAbstractAIEDatum& datum);
  ~anAIESelectionItem() override;

  const anAIEDatum& datum() const { return datumField; }
  const aString& name() const { return nameField; }
  aPhoneme* phoneme() const { return phonemeField; }
  aReadActionSet readActionSet() const { return readActionSetField; }
  anAIESelectionKind selectionKind() const { return selectionKindField; }
  uint16_t stateLevels() const { return stateLevelsField; }

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
