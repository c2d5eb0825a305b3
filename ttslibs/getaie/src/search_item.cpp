/*
 * Wraps phonemes of the tree in light search items that carry a definition and neighbours of their
 * own, so symbols and sequences can be tried without changing the tree. An item answers for its
 * symbol itself and passes questions of timing, stress and syllable to the wrapped phoneme. The
 * container creates and owns the items and links them into two-way chains. Alternative chains hang
 * from an item as a separate one-way list.
 */
#include "getaie/search_item.h"

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/message.h"

namespace {

// Callers use the checked pointer right after the call, so this must not return.
[[noreturn]] void RaiseMissing(uint16_t Number, const char* Text) {
  anException(NULLError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE)).raise();
}

}  // namespace

anAIESearchItem::anAIESearchItem(aFastContainer* Container, const aPhonemeDefinition* Definition,
                                 anAbstractPhoneme* Wrapped)
    : containerField(Container), definitionField(Definition), wrappedField(Wrapped) {}

void anAIESearchItem::assignDefinition(char symbol) {
  // The inventory is reached through the wrapped phoneme; without one the old definition stays.
  if (wrappedField != nullptr)
    definitionField = aPhonemeInventory::definitionIn(wrappedField->phonemeInventory(), symbol);
}

uint32_t anAIESearchItem::burstDuration() const {
  return wrappedField != nullptr ? wrappedField->burstDuration() : UndefinedTiming;
}

uint32_t anAIESearchItem::closureDuration() const {
  return wrappedField != nullptr ? wrappedField->closureDuration() : UndefinedTiming;
}

uint32_t anAIESearchItem::duration() const {
  return wrappedField != nullptr ? wrappedField->duration() : UndefinedTiming;
}

uint32_t anAIESearchItem::endTime() const {
  return wrappedField != nullptr ? wrappedField->endTime() : UndefinedTiming;
}

uint32_t anAIESearchItem::startTime() const {
  return wrappedField != nullptr ? wrappedField->startTime() : UndefinedTiming;
}

// Only unlinks the item: its memory stays with the container and the wrapped phoneme is untouched.
// Its own links are cleared, so a caller that walks on must fetch the neighbour first, as
// applyRightSide does.
void anAIESearchItem::deleteAbstractPhoneme() {
  if (previousField != nullptr) previousField->nextField = nextField;
  if (nextField != nullptr) nextField->previousField = previousField;
  previousField = nextField = nullptr;
}

bool anAIESearchItem::endsSyllable() const { return wrappedField != nullptr && wrappedField->endsSyllable(); }
bool anAIESearchItem::endsWord() const { return wrappedField != nullptr && wrappedField->endsWord(); }
bool anAIESearchItem::startsWord() const { return wrappedField != nullptr && wrappedField->startsWord(); }

anAbstractPhoneme* anAIESearchItem::insertAbstractPhoneme(char symbol, anInsertionPosition where,
                                                          aPhonemePlacementMethod) {
  if (containerField == nullptr) RaiseMissing(39001, "no container was set");
  const aPhonemeDefinition* definition = aPhonemeInventory::definitionIn(phonemeInventory(), symbol);
  // The new item shares this item's wrapped phoneme and therefore reports the same timing and
  // syllable.
  anAIESearchItem* item = containerField->make(definition, wrappedField);
  if (where == beforeInsertionPosition)
    aFastContainer::linkBefore(*this, *item);
  else
    aFastContainer::linkAfter(*this, *item);
  return item;
}

aMinorPhrase* anAIESearchItem::minorPhrase() const {
  return wrappedField != nullptr ? wrappedField->minorPhrase() : nullptr;
}

// Asks the wrapped phoneme first, so the original symbol can still be found after assignDefinition
// has changed this item's own.
const aPhonemeDefinition* anAIESearchItem::originalDefinition() const {
  return wrappedField != nullptr ? wrappedField->originalDefinition() : definitionField;
}

aPhonemeInventory* anAIESearchItem::phonemeInventory() const {
  return wrappedField != nullptr ? wrappedField->phonemeInventory() : nullptr;
}

void anAIESearchItem::print(std::ostream& stream, const std::string&, bool) const { stream << symbol(); }

aStressLevel anAIESearchItem::stressLevel() const {
  return wrappedField != nullptr ? wrappedField->stressLevel() : unstressed;
}

aSyllable* anAIESearchItem::syllable() const { return wrappedField != nullptr ? wrappedField->syllable() : nullptr; }

char anAIESearchItem::symbol() const { return definitionField != nullptr ? definitionField->symbol() : 0; }

// Without a definition this is a string of one zero character, not an empty string.
std::string anAIESearchItem::symbolImage() const { return std::string(1, symbol()); }

void anAIESearchItem::addDerived(anAIESearchItem* Chain) {
  if (Chain == nullptr) RaiseMissing(39002, "expecting valid pointer to child");
  // Walking the address of each link lets an empty list need no special case. A chain may be added
  // once only: a second time would link it to itself and the next walk would not end.
  anAIESearchItem** slot = &firstDerivedField;
  while (*slot != nullptr) slot = &(*slot)->nextDerivedField;
  *slot = Chain;
}

// Items are handed out from blocks that stay where they are when the block list grows, so earlier
// item pointers remain valid. With a block size of 64, item 130 would be slot 2 of block 2.
anAIESearchItem* aFastContainer::make(const aPhonemeDefinition* Definition, anAbstractPhoneme* Wrapped) {
  if (usedField == blocksField.size() * blockSize)
    blocksField.push_back(std::make_unique<anAIESearchItem[]>(blockSize));
  anAIESearchItem& item = blocksField[usedField / blockSize][usedField % blockSize];
  ++usedField;
  item = anAIESearchItem(this, Definition, Wrapped);
  return &item;
}

anAIESearchItem* aFastContainer::copyOf(anAbstractPhoneme& P) {
  // A search item is copied from its own definition and wrapped phoneme; wrapping it again would
  // put a second layer between the copy and the tree.
  if (auto* item = dynamic_cast<anAIESearchItem*>(&P)) {
    anAIESearchItem* copy = make(item->definitionField, item->wrappedField);
    copy->matched = item->matched;
    return copy;
  }
  return make(P.synthesisDefinition(), &P);
}

// Copies from Head to the end, leaving out whatever precedes Head and the derived chains. A null
// Head gives null.
anAIESearchItem* aFastContainer::copyChain(const anAIESearchItem* Head) {
  anAIESearchItem* head = nullptr;
  anAIESearchItem* last = nullptr;
  for (const anAIESearchItem* item = Head; item != nullptr; item = item->nextField) {
    anAIESearchItem* copy = copyOf(const_cast<anAIESearchItem&>(*item));
    if (last != nullptr)
      linkAfter(*last, *copy);
    else
      head = copy;
    last = copy;
  }
  return head;
}

// Item must not be in a chain, since its old neighbours are not mended. Its links are set first
// because Anchor's old successor is lost once Anchor points to Item.
void aFastContainer::linkAfter(anAIESearchItem& Anchor, anAIESearchItem& Item) {
  Item.previousField = &Anchor;
  Item.nextField = Anchor.nextField;
  if (Anchor.nextField != nullptr) Anchor.nextField->previousField = &Item;
  Anchor.nextField = &Item;
}

void aFastContainer::linkBefore(anAIESearchItem& Anchor, anAIESearchItem& Item) {
  Item.nextField = &Anchor;
  Item.previousField = Anchor.previousField;
  if (Anchor.previousField != nullptr) Anchor.previousField->nextField = &Item;
  Anchor.previousField = &Item;
}

// Needed after linkBefore, which can put an item ahead of the one the caller holds as head.
anAIESearchItem* ChainHead(anAIESearchItem* Item) {
  while (Item != nullptr && Item->previous() != nullptr) Item = Item->previous();
  return Item;
}

bool SameSymbols(const anAIESearchItem* A, const anAIESearchItem* B) {
  for (; A != nullptr && B != nullptr; A = A->next(), B = B->next())
    if (A->symbol() != B->symbol()) return false;
  // Both chains must end together: "a-n" and "a" differ, two null chains are equal.
  return A == nullptr && B == nullptr;
}
