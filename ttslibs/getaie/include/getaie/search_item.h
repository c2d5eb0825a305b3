#pragma once
// Search items: copies of phonemes, chained like phonemes, that the
// selection may rewrite with substitution rules without touching the tree.
// They live in a container that recycles its blocks from search to search.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/tree/abstract_phoneme.h"

class aFastContainer;

class anAIESearchItem : public anAbstractPhoneme {
 public:
  anAIESearchItem() = default;
  // A fresh item of Definition that wraps Wrapped (timing, word and
  // syllable structure and the inventory come from it; may be null).
  anAIESearchItem(aFastContainer* Container, const aPhonemeDefinition* Definition, anAbstractPhoneme* Wrapped);

  void assignBurstDuration(uint32_t) override {}
  void assignClosureDuration(uint32_t) override {}
  void assignDefinition(char symbol) override;
  void assignDuration(uint32_t) override {}
  uint32_t burstDuration() const override;
  uint32_t closureDuration() const override;
  const aPhonemeDefinition* definition() const override { return definitionField; }
  void deleteAbstractPhoneme() override;
  uint32_t duration() const override;
  bool endsSyllable() const override;
  bool endsWord() const override;
  uint32_t endTime() const override;
  anAIESelectionItem* firstAIESelectionItem() const override { return nullptr; }
  // 39001 for an item outside a container.
  anAbstractPhoneme* insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                           aPhonemePlacementMethod method) override;
  anAIESelectionItem* lastAIESelectionItem() const override { return nullptr; }
  aMinorPhrase* minorPhrase() const override;
  anAbstractPhoneme* nextAbstractPhoneme() const override { return nextField; }
  const aPhonemeDefinition* originalDefinition() const override;
  aPhonemeInventory* phonemeInventory() const override;
  anAbstractPhoneme* previousAbstractPhoneme() const override { return previousField; }
  void print(std::ostream& stream, const std::string& indentation, bool printAddresses) const override;
  bool startsWord() const override;
  uint32_t startTime() const override;
  aStressLevel stressLevel() const override;
  aSyllable* syllable() const override;
  char symbol() const override;
  std::string symbolImage() const override;
  const aPhonemeDefinition* synthesisDefinition() const override { return definitionField; }

  anAIESearchItem* next() const { return nextField; }
  anAIESearchItem* previous() const { return previousField; }
  anAbstractPhoneme* wrapped() const { return wrappedField; }
  bool matched = false;

  // Chains derived from the chain this item heads: the first one, and the
  // next one derived from the same chain. AddDerived raises 39002 for none.
  anAIESearchItem* firstDerived() const { return firstDerivedField; }
  anAIESearchItem* nextDerived() const { return nextDerivedField; }
  void addDerived(anAIESearchItem* Chain);

 private:
  friend class aFastContainer;

  aFastContainer* containerField = nullptr;
  anAIESearchItem* nextField = nullptr;
  anAIESearchItem* previousField = nullptr;
  anAIESearchItem* firstDerivedField = nullptr;
  anAIESearchItem* nextDerivedField = nullptr;
  const aPhonemeDefinition* definitionField = nullptr;
  anAbstractPhoneme* wrappedField = nullptr;
};

// Search items allocated in blocks. Items handed out stay valid until
// recycle(), which makes every block available again without freeing it.
class aFastContainer {
 public:
  anAIESearchItem* make(const aPhonemeDefinition* Definition, anAbstractPhoneme* Wrapped);
  // A new item for P: a copy of a search item, or one wrapping a phoneme
  // with its synthesis definition. Unlinked.
  anAIESearchItem* copyOf(anAbstractPhoneme& P);
  // A copy of the chain that starts at Head, items in order; its head.
  anAIESearchItem* copyChain(const anAIESearchItem* Head);
  // Links Item after Anchor (or before it).
  static void linkAfter(anAIESearchItem& Anchor, anAIESearchItem& Item);
  static void linkBefore(anAIESearchItem& Anchor, anAIESearchItem& Item);
  void recycle() { usedField = 0; }

 private:
  static constexpr size_t blockSize = 64;
  std::vector<std::unique_ptr<anAIESearchItem[]>> blocksField;
  size_t usedField = 0;
};

// The first item of the chain that holds Item.
anAIESearchItem* ChainHead(anAIESearchItem* Item);
// True when the chains from A and from B spell the same symbols.
bool SameSymbols(const anAIESearchItem* A, const anAIESearchItem* B);
