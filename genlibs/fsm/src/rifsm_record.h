// The row-indexed machine's class data.
#pragma once
#include <cstdint>

#include "fsm/cfsmcontainers.h"
#include "fsm/fsm.h"

class anFSMArcListCache;
class aPerThreadArcListArray;

struct RiFsmRecord {
  int32_t header[12];
  DSBitVec* finals;
  DSVec* costs;   // float32 costs, or null
  DSVec* pairs;   // 32-bit label pairs, or null
  RiMAT* matrix;
  DSPtVec* inputEpsilons;
  DSPtVec* outputEpsilons;
  void* costLookup;  // building path only; never made here
  void* pairLookup;
  anFSMArcListCache* cache;
  aPerThreadArcListArray* perThread;
  FSMArc* looseList;  // the last list handed out when neither owner exists

  int32_t numStates() const { return header[3]; }
  int32_t flags() const { return header[9]; }
};
