#pragma once
// The units a voice's unit-selection files place in its inventory, checked
// when the synthesizer is set up: an inventory cut short, or another voice's
// inventory, would otherwise open and lose units while speaking.

#include "cppbase/astring.h"

class aResLPCAIEInventory;

// Every unit that the index and context files beside the inventory (its
// name with ".ndx" and ".ctx" in place of its extension) place must lie
// whole inside the inventory: 10162 (dataError) names the inventory and the
// first unit that does not. Files that are missing or unreadable are left
// to unit selection, which names them itself.
void CheckPlacedUnits(const aResLPCAIEInventory &Inventory, const aString &InventoryName);
