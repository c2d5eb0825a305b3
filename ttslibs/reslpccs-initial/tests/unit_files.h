// A residual-LPC inventory holding one hand-made unit, for the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "inventory_files.h"
#include "reslpccs/inventory.h"

struct aUnitLayout {
  std::vector<uint16_t> header{1, 3, 10};       // S, P, R
  std::vector<uint16_t> segments{0, 4, 10};     // x0, y0, x1
  std::vector<uint16_t> pitchmarks{2, 5, 9};
  std::vector<uint16_t> unvoiced;  // empty: odd rows unvoiced
  size_t dropBytes = 0;
};

// An inventory of N = 4 holding the units one after the other from offset
// 16; residual sample i is 100 + i, row i holds flag i % 2 (or the layout's
// flag), codes 10 i + k and gain 1000 + i. Offsets receives each unit's offset.
inline std::string SaveUnitsInventory(const std::vector<aUnitLayout>& Units, bool swapped,
                                      std::vector<uint32_t>* Offsets = nullptr) {
  aTestFileWriter w(swapped);
  w.word32(16000);
  w.word32(16000);
  w.word32(0);
  w.word32(4);
  for (const aUnitLayout& u : Units) {
    if (Offsets != nullptr) Offsets->push_back(static_cast<uint32_t>(w.bytes.size()));
    for (uint16_t v : u.header) w.word16(v);
    for (uint16_t v : u.segments) w.word16(v);
    for (uint16_t v : u.pitchmarks) w.word16(v);
    for (uint16_t i = 0; i < u.header[2]; ++i) w.word16(static_cast<uint16_t>(100 + i));
    for (uint16_t i = 0; i < u.header[1]; ++i) {
      w.word16(u.unvoiced.empty() ? i % 2 : u.unvoiced[i]);
      for (uint16_t k = 0; k < 4; ++k) w.word16(static_cast<uint16_t>(10 * i + k));
      w.word16(static_cast<uint16_t>(1000 + i));
    }
    w.bytes.resize(w.bytes.size() - u.dropBytes);
  }
  const std::string path = FreshTestFolder() + "/unit.inv";
  w.save(path);
  return path;
}

// The inventory of one unit at offset 16.
inline std::unique_ptr<aResLPCAIEInventory> UnitInventory(const aUnitLayout& u, bool swapped) {
  const std::string path = SaveUnitsInventory({u}, swapped);
  return buildResLPCInventory(anInventoryFileNames(aString(path.c_str()), aString()));
}
