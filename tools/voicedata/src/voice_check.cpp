/*
 * Loads a voice's inventory, context table and index, then tries to enter the units the index
 * leads to, answering with an empty string or a sentence about the first failure. The index is
 * read against the contexts already loaded, so that order is fixed.
 */
#include "voicedata/voice_check.h"

#include <fstream>
#include <memory>

#include "getaie/context_table.h"
#include "getaie/index_table.h"
#include "reslpccs/inventory.h"
#include "reslpccs/unit.h"

namespace {

// Every unit reachable from Item enters; the first failure's offset, or 0.
uint32_t FirstBadUnit(const aResLPCAIEInventory& Inventory, const aNdxTableItem* Item) {
  for (; Item != nullptr; Item = Item->nextSibling()) {
    aResLPCUnit unit;
    if (Item->hasUnit() && !unit.enter(Inventory, Item->offsetField)) return Item->offset();
    // Contexts are linked lists of lists: nextLeft steps between left entries, and each left entry
    // heads a chain of right entries. Only the right entries' offsets are entered.
    for (const CITEM* left = Item->firstContext; left != nullptr; left = left->nextLeft)
      for (const CITEM* right = left->right; right != nullptr; right = right->right)
        if (!unit.enter(Inventory, right->offsetField)) return right->offsetField;
    // The loop walks siblings and recursion takes only the children, so the stack grows with the
    // tree's depth, not its breadth.
    if (const uint32_t bad = FirstBadUnit(Inventory, Item->firstChild()); bad != 0) return bad;
  }
  return 0;
}

}  // namespace

std::string CheckVoiceFiles(const std::string& Inventory, const std::string& Index, const std::string& Context) {
  const std::unique_ptr<aResLPCAIEInventory> inventory =
      buildResLPCInventory(anInventoryFileNames(aString(Inventory.c_str()), aString()));
  if (!inventory) return "the inventory does not build";
  aCtxTable contexts;
  std::ifstream contextStream(Context, std::ios::binary);
  contexts.read(contextStream);
  if (!contexts.hasStatus(loadedTableStatus)) return "the context table does not load";
  aNdxTable index;
  std::ifstream indexStream(Index, std::ios::binary);
  if (!index.read(indexStream, &contexts)) return "the index table does not load";
  if (index.root('*') == nullptr) return "the index has no silence root";
  if (const uint32_t bad = FirstBadUnit(*inventory, index.top()); bad != 0)
    return "the unit at " + std::to_string(bad) + " does not enter";
  return std::string();
}
