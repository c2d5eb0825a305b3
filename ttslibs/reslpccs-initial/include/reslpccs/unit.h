#pragma once
// One recorded unit of the residual-LPC inventory, read in place: segment
// table, source pitchmarks, residual samples and one parameter row per
// pitchmark (unvoiced flag, N line spectral frequency codes, gain code).

#include <cstdint>

#include "reslpccs/inventory.h"

class aResLPCUnit {
 public:
  // Takes the unit at Offset; false (and nothing taken) when any part of it
  // lies outside the inventory, it has fewer than two pitchmarks, its
  // pitchmarks do not increase inside the residual, or a segment start or
  // closure end lies past the residual.
  bool enter(const aResLPCAIEInventory& Inventory, uint32_t Offset);

  uint32_t offset() const { return offsetField; }
  uint16_t coefficientCount() const { return n; }
  uint16_t segmentCount() const { return segmentsField; }
  uint16_t pitchmarkCount() const { return pitchmarksField; }
  uint16_t residualCount() const { return residualField; }
  // x(s) for s up to S; y(s) for s below S.
  uint16_t segmentStart(unsigned s) const { return word(6 + 4 * s); }
  uint16_t closureEnd(unsigned s) const { return word(8 + 4 * s); }
  uint16_t pitchmark(unsigned i) const { return word(pitchmarkOffsetField + 2 * i); }
  int16_t residual(unsigned i) const { return static_cast<int16_t>(word(residualOffsetField + 2 * i)); }
  uint16_t unvoiced(unsigned i) const { return word(rowOffset(i)); }
  uint16_t code(unsigned i, unsigned k) const { return word(rowOffset(i) + 2 + 2 * k); }
  uint16_t gainCode(unsigned i) const { return word(rowOffset(i) + 2 + 2 * n); }
  // Closure and burst lengths of segment s; 0 for a segment beyond the
  // table and for a part whose bounds run backwards.
  void segmentPartLengths(unsigned s, uint32_t& Closure, uint32_t& Burst) const;
  // Residual samples [From, From + Count) into Out, in host order.
  void copyResidual(unsigned From, unsigned Count, int16_t* Out) const;

 private:
  uint16_t word(uint32_t At) const { return ReadOrderedShort(base + At, native); }
  uint32_t rowOffset(unsigned i) const { return rowsOffsetField + 2 * (n + 2) * i; }

  const uint8_t* base = nullptr;
  bool native = true;
  uint16_t n = 0;
  uint32_t offsetField = 0;
  uint16_t segmentsField = 0, pitchmarksField = 0, residualField = 0;
  uint32_t pitchmarkOffsetField = 0, residualOffsetField = 0, rowsOffsetField = 0;
};
