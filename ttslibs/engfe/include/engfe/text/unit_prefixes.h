#pragma once
// Units written with an SI prefix or the micro sign that the abbreviation
// table does not list one by one ("mmol", "hPa", "GW", "\xB5s"): the
// prefix's word joined to the unit's.

#include <cstddef>

// The expansion of a unit symbol in the table's form ("millimole:s",
// "micro_amp:s"), written into out; false when the symbol is no such unit
// or out is too small. The symbol's case counts ("mW" milli, "MW" mega).
bool PrefixedUnitExpansion(const char* symbol, char* out, std::size_t size);
