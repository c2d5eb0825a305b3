/*
 * Opens one unit at a byte offset of the inventory table, and reads residual samples and part
 * lengths from it. The unit points into the table without copying, so the table must outlive it. A
 * successful enter comes first, as it checks the layout the other methods index by.
 */
#include "reslpccs/unit.h"

#include <cstring>

bool aResLPCUnit::enter(const aResLPCAIEInventory& Inventory, uint32_t Offset) {
  const aResLPCAIEInventoryTable& table = Inventory.table;
  const uint64_t size = table.size();
  if (table.data() == nullptr || uint64_t(Offset) + 6 > size) return false;
  aResLPCUnit unit;
  unit.base = table.data() + Offset;
  unit.native = table.nativeByteOrder();
  unit.n = Inventory.headerParameter();
  unit.offsetField = Offset;
  unit.segmentsField = unit.word(0);
  unit.pitchmarksField = unit.word(2);
  unit.residualField = unit.word(4);
  const uint64_t s = unit.segmentsField, p = unit.pitchmarksField, r = unit.residualField;
  if (p < 2) return false;
  // With s=1, p=2, r=8 and n=16 the parts start at 12, 16 and 32, and the unit ends at 104. The
  // sums are 64-bit, so a large Offset cannot wrap past the size check.
  const uint64_t pitchmarks = 6 + 2 * (2 * s + 1);
  const uint64_t residual = pitchmarks + 2 * p;
  const uint64_t rows = residual + 2 * r;
  const uint64_t end = rows + 2 * p * (uint64_t(unit.n) + 2);
  if (uint64_t(Offset) + end > size) return false;
  unit.pitchmarkOffsetField = static_cast<uint32_t>(pitchmarks);
  unit.residualOffsetField = static_cast<uint32_t>(residual);
  unit.rowsOffsetField = static_cast<uint32_t>(rows);
  for (unsigned i = 0; i < p; ++i) {
    const uint16_t mark = unit.pitchmark(i);
    if (mark > r || (i > 0 && mark <= unit.pitchmark(i - 1))) return false;
  }
  // Segment bounds are places in the residual: one past it is a table of
  // another unit or none, whose parts would be timed from nothing.
  for (unsigned i = 0; i <= s; ++i)
    if (unit.segmentStart(i) > r || (i < s && unit.closureEnd(i) > r)) return false;
  *this = unit;
  return true;
}

void aResLPCUnit::copyResidual(unsigned From, unsigned Count, int16_t* Out) const {
  // An inventory in the host's order is copied as it is.
  if (native && Count > 0) {
    std::memcpy(Out, base + residualOffsetField + 2 * From, 2 * size_t(Count));
    return;
  }
  for (unsigned i = 0; i < Count; ++i) Out[i] = residual(From + i);
}

// A bound of 0 means absent. Bounds 0, 100 and 300 in segment 0 give a closure of 100 and a burst
// of 200. Without a start, a later segment's closure runs from the previous closure end.
void aResLPCUnit::segmentPartLengths(unsigned s, uint32_t& Closure, uint32_t& Burst) const {
  Closure = Burst = 0;
  if (s >= segmentsField) return;
  auto span = [](int32_t from, int32_t to) { return to > from ? uint32_t(to - from) : 0u; };
  const int32_t x = segmentStart(s), y = closureEnd(s), next = segmentStart(s + 1);
  if (y != 0) Closure = span(x != 0 ? x : (s > 0 ? closureEnd(s - 1) : 0), y);
  if (next != 0) Burst = span(y != 0 ? y : x, next);
}
