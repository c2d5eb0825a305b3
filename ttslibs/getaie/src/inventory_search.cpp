/*
 * Matches a run of phonemes against the index tree, one phoneme after another, and picks the unit
 * to use for it. On an open search each hit adds one candidate, chosen by the neighbours of the
 * stretch so far, and the deepest candidate that has a unit wins. An exact search looks only at
 * the last node matched and leaves the shared chain, candidates and item container alone. Items
 * from an open search or from makeSearchItems last until either of them recycles the container.
 */
#include "getaie/inventory_search.h"

#include "common/phonemes/phoneme_inventory.h"
#include "cataie/inventory.h"
#include "common/tree/phrases.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

// The symbol of P's current definition; 0 for no phoneme (a missing
// neighbour, which every symbol set contains).
char CurrentSymbol(const anAbstractPhoneme* P) {
  return P != nullptr && P->definition() != nullptr ? P->definition()->symbol() : 0;
}

bool IsTreeInitialSilence(const anAbstractPhoneme* P) {
  const aMinorPhrase* minor = P->minorPhrase();
  return minor != nullptr && P == &minor->initialSilence() && minor->previousNodeField == nullptr;
}

bool IsTreeFinalSilence(const anAbstractPhoneme* P) {
  const aMinorPhrase* minor = P->minorPhrase();
  return minor != nullptr && P == &minor->finalSilence() && minor->nextNodeField == nullptr;
}

// The tree's first and last silences have no neighbour beyond them, and a
// neighbour that is one of them counts as missing.
char LeftNeighbour(const anAbstractPhoneme* First) {
  if (IsTreeInitialSilence(First)) return 0;
  const anAbstractPhoneme* left = First->previousAbstractPhoneme();
  return left != nullptr && !IsTreeInitialSilence(left) ? CurrentSymbol(left) : 0;
}

char RightNeighbour(const anAbstractPhoneme* Last) {
  if (IsTreeFinalSilence(Last)) return 0;
  const anAbstractPhoneme* right = Last->nextAbstractPhoneme();
  return right != nullptr && !IsTreeFinalSilence(right) ? CurrentSymbol(right) : 0;
}

}  // namespace

// A node matches by its own symbol, or as a boundary passed on the way into a word. In the second
// case Node moves on to the child with P's current symbol, so one phoneme uses up two levels: for
// a boundary node with child 'a' and a word starting with 'a', the search continues below 'a'. On
// false, Node is unchanged.
bool aSelectionControlObject::matchNode(const anAbstractPhoneme& P, const aNdxTableItem*& Node) const {
  if (P.synthesisDefinition()->symbol() == Node->symbol) return true;
  const aPhonemeInventory* inventory = P.phonemeInventory();
  const aPhonemeDefinition* nodeDefinition = inventory != nullptr ? inventory->findDefinition(Node->symbol) : nullptr;
  if (nodeDefinition == nullptr || !nodeDefinition->hasFeature(isBoundary) || !P.startsWord()) return false;
  const char current = CurrentSymbol(&P);
  const uint32_t limit = tableField->itemCount();
  uint32_t steps = 0;
  for (const aNdxTableItem* child = Node->firstChild(); child != nullptr && steps < limit;
       child = child->nextSibling(), ++steps) {
    if (child->symbol == current) {
      Node = child;
      return true;
    }
  }
  return false;
}

// Records linked by nextLeft are tested against the left neighbour, and each heads a chain of
// records tested against the right one. If the chain of a fitting left record has no fit, the
// search resumes at the next left record. When no left record fits, the right chain of the record
// where that pass began is still tried. After that the node itself serves as the datum without
// context.
const anAbstractAIEDatum* aSelectionControlObject::FindInvInfo(const aNdxTableItem& Node, char Left, char Right) {
  // Chains are bounded by the number of records: a cyclic file ends here.
  const uint32_t limit = 1u << 16;
  const aCtxTableItem* start = Node.firstContext;
  uint32_t steps = 0;
  while (true) {
    const aCtxTableItem* left = start;
    while (left != nullptr && !left->containsSymbol(Left) && ++steps < limit)
      left = static_cast<const aCtxTableItem*>(left->nextLeft);
    const aCtxTableItem* from = left != nullptr && steps < limit ? left : start;
    for (const aCtxTableItem* right = from != nullptr ? static_cast<const aCtxTableItem*>(from->right) : nullptr;
         right != nullptr && ++steps < limit; right = static_cast<const aCtxTableItem*>(right->right))
      if (right->containsSymbol(Right)) return right;
    // Each move along the left chain counts too: a record whose left link
    // comes back to itself would otherwise loop here without a step.
    if (left == nullptr || ++steps >= limit) return &Node;
    start = static_cast<const aCtxTableItem*>(left->nextLeft);
  }
}

// Drops candidates without a unit from the deep end. What remains in the list is as long as the
// picked unit: of three candidates where the third has offset 0, the second is returned and the
// size is 2.
const anAbstractAIEDatum* aSelectionControlObject::pickCandidate() {
  while (!candidatesField.empty() && (candidatesField.back() == nullptr || candidatesField.back()->offset() == 0 ||
                                      candidatesField.back()->length() == 0))
    candidatesField.pop_back();
  return candidatesField.empty() ? nullptr : candidatesField.back();
}

void aSelectionControlObject::storeInventoryInfo(const aNdxTableItem& Node, anAbstractPhoneme* First,
                                                 anAbstractPhoneme* Last) {
  const anAbstractAIEDatum* candidate = nullptr;
  try {
    candidate = FindInvInfo(Node, LeftNeighbour(First), RightNeighbour(Last));
  } catch (...) {
    // The unit still counts at this depth, without a datum.
    if (messagesField == nullptr) throw;
    messagesField->addMessage(aMessage(39303, fatalErrorSeverity,
                                       "[getaie.aieselection.StoreInventoryInfo]. call to FindInvInfo caused an "
                                       "unexpected exception",
                                       TTS_HERE));
  }
  // Pushed even when null, because the size of the list must equal the number of hits.
  candidatesField.push_back(candidate);
}

// Last must be reachable from First, as the walk follows next links without a null test.
// Result.node is written only on success, but count and index are set on both outcomes.
bool aSelectionControlObject::searchInventory(anAbstractPhoneme* First, anAbstractPhoneme* Last,
                                              anAIESearchResult& Result, bool Exact) {
  const uint32_t limit = tableField->itemCount();
  const aNdxTableItem* node = tableField->top();
  const aNdxTableItem* matched = nullptr;
  unsigned count = 0;
  if (!Exact) {
    // Skipped for an exact search, whose phonemes may themselves be items of this container.
    containerField.recycle();
    chainField = nullptr;
    candidatesField.clear();
  }
  anAbstractPhoneme* p = First;
  while (true) {
    bool hit = false;
    for (uint32_t steps = 0; node != nullptr && steps < limit; ++steps) {
      if ((hit = matchNode(*p, node))) break;
      node = node->nextSibling();
    }
    if (hit) {
      ++count;
      matched = node;
      node = node->firstChild();
    } else {
      node = nullptr;
    }
    if (!Exact) {
      appendSearchItem(*p)->matched = hit;
      if (hit) storeInventoryInfo(*matched, First, p);
    }
    if (node == nullptr || p == Last || count >= limit) break;
    p = p->nextAbstractPhoneme();
  }
  unsigned found = 0;
  if (Exact) {
    // A shorter match is not tried here: if the last node matched has no unit, the search fails
    // even if an earlier one had.
    if (matched != nullptr && matched->hasUnit()) {
      found = count;
      Result.node = matched;
    }
  } else if (count == 0) {
    // Nothing matched, so p is still First. Its successor joins the chain to give the substitution
    // rules two items to work on; findMatch removes it again if they find nothing.
    if (!IsTreeFinalSilence(p))
      if (anAbstractPhoneme* next = p->nextAbstractPhoneme()) appendSearchItem(*next);
  } else if (!(count == 1 && First != Last)) {
    // A single hit when a longer stretch was asked for doesn't get here and counts as not found,
    // which lets findMatch turn to the rules.
    if (const anAbstractAIEDatum* picked = pickCandidate()) {
      Result.node = picked;
      found = static_cast<unsigned>(candidatesField.size());
    }
  }
  Result.count = found;
  Result.index = found > 1 ? 1 : 0;
  return found != 0;
}

anAIESearchItem* aSelectionControlObject::makeSearchItems(std::string_view Symbols, anAbstractPhoneme* P) {
  containerField.recycle();
  chainField = nullptr;
  anAIESearchItem* last = nullptr;
  for (char symbol : Symbols) {
    anAIESearchItem* item =
        containerField.make(aPhonemeInventory::definitionIn(P->phonemeInventory(), symbol), P);
    if (last != nullptr)
      aFastContainer::linkAfter(*last, *item);
    else
      chainField = item;
    last = item;
  }
  return chainField;
}

anAIESearchItem* aSelectionControlObject::appendSearchItem(anAbstractPhoneme& P) {
  anAIESearchItem* item = containerField.copyOf(P);
  if (chainField == nullptr) return chainField = item;
  anAIESearchItem* last = chainField;
  while (last->next() != nullptr) last = last->next();
  aFastContainer::linkAfter(*last, *item);
  return item;
}

bool aSelectionControlObject::searchSymbols(std::string_view Symbols, anAbstractPhoneme* P,
                                            anAIESearchResult& Result) {
  anAIESearchItem* last = makeSearchItems(Symbols, P);
  while (last->next() != nullptr) last = last->next();
  // The search has to be exact, since an open one would recycle the items just made. Symbols must
  // not be empty, or there is no head to start from.
  return searchInventory(chainField, last, Result, true);
}

// Spells the chain up to its last matched item, including unmatched ones before it: a matched, b
// not, c matched, d not gives "a-b-c". If none is matched, the whole chain is spelled.
aString aSelectionControlObject::unitName(const anAIESearchItem* Head) {
  const anAIESearchItem* end = nullptr;
  for (const anAIESearchItem* item = Head; item != nullptr; item = item->next())
    if (item->matched) end = item;
  aString name;
  for (const anAIESearchItem* item = Head; item != nullptr; item = item->next()) {
    if (item != Head) name += '-';
    name += item->symbol();
    if (item == end) break;
  }
  return name;
}

// Derives the file names for the other gender and binds them in place of the current ones. Both
// files are tested first, and bind replaces its fields only once it has a new pair, so a failure
// leaves the old tables in use. After success, fetch the index table from Tables again.
bool aSelectionControlObject::changeTableGender(anIndexTableResource& Tables, aVoiceGender Gender, char Wildcard,
                                                aMessageList& Messages) {
  aNdxTable* table = Tables.indexTable();
  if (table == nullptr) return false;
  if (table->genderCode() == Gender) return true;
  try {
    const anIndexTableFileNames& names = Tables.names();
    aString index, context;
    if (!InventoryNameForGender(names.index(), Gender, index) || !isReadableFile(index)) return false;
    if (!names.context().isEmpty() &&
        (!InventoryNameForGender(names.context(), Gender, context) || !isReadableFile(context)))
      return false;
    return Tables.bind(anIndexTableFileNames(context, index, Wildcard));
  } catch (const anException& e) {
    e.report(Messages);
  } catch (...) {
    Messages.addMessage(aMessage(39203, errorSeverity, "cannot find a file.", TTS_HERE));
  }
  return false;
}
