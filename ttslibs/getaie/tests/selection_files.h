// Hand-made index and context files for the tests, in the host's byte
// order or the other one.
#pragma once

#include <string>
#include <vector>

#include "inventory_files.h"

struct anIndexRecord {
  char symbol;
  uint32_t child = 0, sibling = 0;
  uint32_t offset = 0;
  uint16_t length = 0, levels = 0;
  uint32_t context = 0;
};

inline aTestFileWriter IndexFile(const std::vector<anIndexRecord>& Records, bool Swapped = false) {
  aTestFileWriter w(Swapped);
  for (const anIndexRecord& r : Records) {
    w.bytes.push_back(static_cast<uint8_t>(r.symbol));
    w.bytes.push_back(0);
    w.word16(r.length);
    w.word16(r.levels);
    w.word16(0);
    w.word32(r.child);
    w.word32(r.sibling);
    w.word32(r.offset);
    w.word32(r.context);
  }
  return w;
}

struct aContextRecord {
  uint32_t set = 0;  // pool offset
  uint16_t length = 0, levels = 0;
  uint32_t offset = 0, nextLeft = 0, right = 0;
};

// Pool: the sets joined with NULs after a leading NUL (offset 0 = no set).
inline aTestFileWriter ContextFile(const std::vector<aContextRecord>& Records, const std::string& Pool,
                                   bool Swapped = false) {
  aTestFileWriter w(Swapped);
  w.word32(static_cast<uint32_t>(Records.size()));
  w.word32(static_cast<uint32_t>(Pool.size()));
  for (const aContextRecord& r : Records) {
    w.word32(r.set);
    w.word16(r.length);
    w.word16(r.levels);
    w.word32(r.offset);
    w.word32(r.nextLeft);
    w.word32(r.right);
  }
  w.bytes.insert(w.bytes.end(), Pool.begin(), Pool.end());
  return w;
}

// A tree with the silence root and the units *-*, *-a, a-*, a-b (levels 1):
//   0 '*' (child 1, sibling 4)   1 '*' unit 100 (sibling 2)   2 'a' unit 200 (sibling 3)
//   3 'b' unit 250               4 'a' (child 5)   5 '*' unit 300 (sibling 6)   6 'b' unit 400
inline std::vector<anIndexRecord> SmallTree() {
  return {{'*', 1, 4},
          {'*', 0, 2, 100, 10, 1},
          {'a', 0, 3, 200, 10, 1},
          {'b', 0, 0, 250, 10, 1},
          {'a', 5, 0},
          {'*', 0, 6, 300, 10, 1},
          {'b', 0, 0, 400, 10, 1}};
}

