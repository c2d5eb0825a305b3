// The working context of the tokenizer: the status record every procedural
// finite-state operation of its owner reports through.
#pragma once
#include "fsm/fsm.h"

class aTokenizeDataBlock {
 public:
  aTokenizeDataBlock() : status{nullptr, 0, 0} {}
  virtual ~aTokenizeDataBlock();
  aTokenizeDataBlock(const aTokenizeDataBlock&) = delete;
  aTokenizeDataBlock& operator=(const aTokenizeDataBlock&) = delete;

  FSMStatus status;
};
