#include "getaie/inventory_search.h"

#include "common/phoneme_inventory.h"
#include "cataie/inventory.h"
#include "common/phrases.h"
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

bool MatchSymbol(char Synthesis, char Current, bool StartsWord, const aPhonemeInventory* Inventory,
                 const aNdxTableItem*& Node, uint32_t Limit) {
  if (Synthesis == Node->symbol) return true;
  const aPhonemeDefinition* nodeDefinition =
      Inventory != nullptr ? Inventory->findDefinition(Node->symbol) : nullptr;
  if (nodeDefinition == nullptr || !nodeDefinition->hasFeature(isBoundary) || !StartsWord) return false;
  uint32_t steps = 0;
  for (const aNdxTableItem* child = Node->firstChild(); child != nullptr && steps < Limit;
       child = child->nextSibling(), ++steps) {
    if (child->symbol == Current) {
      Node = child;
      return true;
    }
  }
  return false;
}

}  // namespace

bool aSelectionControlObject::matchNode(const anAbstractPhoneme& P, const aNdxTableItem*& Node) {
  return MatchSymbol(P.synthesisDefinition()->symbol(), CurrentSymbol(&P), P.startsWord(), P.phonemeInventory(), Node,
                     UINT32_MAX);
}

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
    if (left == nullptr || steps >= limit) return &Node;
    start = static_cast<const aCtxTableItem*>(left->nextLeft);
  }
}

const anAbstractAIEDatum* aSelectionControlObject::pickCandidate() {
  while (!candidatesField.empty() && (candidatesField.back() == nullptr || candidatesField.back()->offset() == 0 ||
                                      candidatesField.back()->length() == 0))
    candidatesField.pop_back();
  return candidatesField.empty() ? nullptr : candidatesField.back();
}

bool aSelectionControlObject::searchInventory(anAbstractPhoneme* First, anAbstractPhoneme* Last,
                                              anAIESearchResult& Result, bool Exact) {
  const uint32_t limit = tableField->itemCount();
  const aNdxTableItem* node = tableField->top();
  const aNdxTableItem* matched = nullptr;
  unsigned count = 0;
  if (!Exact) {
    chainField.clear();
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
      chainField.push_back({p->synthesisDefinition()->symbol(), hit});
      if (hit) candidatesField.push_back(FindInvInfo(*matched, LeftNeighbour(First), RightNeighbour(p)));
    }
    if (node == nullptr || p == Last || count >= limit) break;
    p = p->nextAbstractPhoneme();
  }
  unsigned found = 0;
  if (Exact) {
    if (matched != nullptr && matched->hasUnit()) {
      found = count;
      Result.node = matched;
    }
  } else if (count == 0) {
    if (!IsTreeFinalSilence(p))
      if (anAbstractPhoneme* next = p->nextAbstractPhoneme()) chainField.push_back({next->synthesisDefinition()->symbol(), false});
  } else if (!(count == 1 && First != Last)) {
    if (const anAbstractAIEDatum* picked = pickCandidate()) {
      Result.node = picked;
      found = static_cast<unsigned>(candidatesField.size());
    }
  }
  Result.count = found;
  Result.index = found > 1 ? 1 : 0;
  return found != 0;
}

bool aSelectionControlObject::searchSymbols(const std::string& Symbols, anAbstractPhoneme* P,
                                            anAIESearchResult& Result) {
  const uint32_t limit = tableField->itemCount();
  const aNdxTableItem* node = tableField->top();
  const aNdxTableItem* matched = nullptr;
  unsigned count = 0;
  chainField.clear();
  for (char symbol : Symbols) {
    bool hit = false;
    for (uint32_t steps = 0; node != nullptr && steps < limit; ++steps) {
      if ((hit = MatchSymbol(symbol, symbol, P->startsWord(), P->phonemeInventory(), node, limit))) break;
      node = node->nextSibling();
    }
    chainField.push_back({symbol, false});
    if (!hit) break;
    ++count;
    matched = node;
    node = node->firstChild();
  }
  for (char symbol : Symbols.substr(chainField.size())) chainField.push_back({symbol, false});
  const bool found = matched != nullptr && matched->hasUnit();
  Result.count = found ? count : 0;
  if (found) Result.node = matched;
  Result.index = Result.count > 1 ? 1 : 0;
  return found;
}

aString aSelectionControlObject::unitName() const {
  size_t end = chainField.size();
  while (end > 0 && !chainField[end - 1].matched) --end;
  if (end == 0) end = chainField.size();
  std::string name;
  for (size_t i = 0; i < end; ++i) {
    if (i != 0) name += '-';
    name += chainField[i].symbol;
  }
  return aString(name.c_str());
}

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
