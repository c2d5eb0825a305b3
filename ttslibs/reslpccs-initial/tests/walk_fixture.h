// A data block over the walk trees' inventory, for the walk and module tests.
#pragma once

#include <memory>
#include <sstream>

#include "reslpccs/data_block.h"
#include "walk_tree.h"

class aWalkFixture : public aWalkTree {
 public:
  explicit aWalkFixture(uint32_t BookmarkMask = 1, uint16_t Frames = 2) {
    settings.inventoryName = aString(inventoryPath.c_str());
    settings.audioFormat = 0x12103E80;  // 16-bit linear, 16000 Hz: 16 samples per ms
    settings.bookmarkMask = BookmarkMask;
    settings.frameCount = Frames;
  }

  aResLPCCatSynthDataBlock& block() {
    if (!blockField) {
      blockField = std::make_unique<aResLPCCatSynthDataBlock>(settings);
      blockField->setTraceStream(trace);
    }
    return *blockField;
  }

  aResLPCSettings settings;
  std::ostringstream trace;

 private:
  std::unique_ptr<aResLPCCatSynthDataBlock> blockField;
};
