#pragma once
// The abstract root of every processing module's per-channel data block. It
// lives here, below the packet library, so that the front-end base of this
// library can derive from it.
#include <cstdint>

class aModuleParameterBlock {
 public:
  virtual ~aModuleParameterBlock() = default;
  // The sampling rate the module's samples are made at, fixed by its data
  // (a voice's inventory); 0 when it makes whatever rate it is given.
  virtual uint32_t madeSamplingRate() const { return 0; }

 protected:
  aModuleParameterBlock() = default;
  aModuleParameterBlock(const aModuleParameterBlock&) = default;
  aModuleParameterBlock& operator=(const aModuleParameterBlock&) = default;
};
